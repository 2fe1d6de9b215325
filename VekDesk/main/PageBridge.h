#pragma once
// The page bridge Comm shown to the scripts of one browser pane, for the
// server's pages only. Each pane that the main windows make is given it.
class CHtmlCtrl;

class PageBridge {
public:
    // Creates Comm by class (there is one per process, so the pane reaches
    // the advised main window) and shows it to the pane's pages as "Comm".
    // False, showing nothing, when Comm cannot be created.
    static bool ExposeTo(CHtmlCtrl& browser);
};
