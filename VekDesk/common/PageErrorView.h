#pragma once
// What a window shows in place of a server page that could not be loaded: a
// text and, in its gap, a refresh button that tries the page again.
#include "CButton.h"
#include "CStatic.h"
#include "DialogTemplate.h"

class PageErrorView {
public:
    static constexpr int IDC_TEXT = 9231;
    static constexpr int IDC_REFRESH = 9234;

    // The two controls' entries for a dialog template, hidden.
    static ControlTemplate TextControl();
    static ControlTemplate RefreshControl();
    // Centres the text in `area` and puts the button into the text's gap.
    static void Place(CStatic& text, CButton& refresh, const CRect& area);
    static void Show(CStatic& text, CButton& refresh, int show);
    // Moves the window to the middle of `area`, keeping its size.
    static void CentreIn(CWnd& window, const CRect& area);
};
