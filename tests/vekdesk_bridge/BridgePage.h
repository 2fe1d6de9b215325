#pragma once
// A browser pane showing a page of the local server, with Comm exposed to it
// as the main windows expose it, and the client ini naming that server's pages.
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "CHtmlCtrl.h"
#include "VekServerProcess.h"

class BridgePage {
public:
    BridgePage() = default;
    BridgePage(const BridgePage&) = delete;
    BridgePage& operator=(const BridgePage&) = delete;
    ~BridgePage();

    // Starts the server, names its crm page in the client ini and makes the pane.
    bool Start();
    // The server whose pages the pane shows.
    VekServerProcess& Server() { return server_; }
    // Loads and runs scripts in `browser` from now on, instead of the own pane.
    void Use(CHtmlCtrl& browser) { current_ = &browser; }
    // Another pane like the own one, which lives as long as this; null when
    // it could not be made.
    CHtmlCtrl* AnotherPane();
    // Loads the server's bridge page through `host`, from `server` (the
    // ini's own when null); true once it has loaded.
    bool Load(const char* host, const VekServerProcess* server = nullptr);
    // Loads any address; true once it has loaded.
    bool Go(const QString& address);
    // Runs a script in the page and returns its value.
    QVariant Evaluate(const QString& script);
    // Waits until `condition` (a script) is true in the page.
    bool WaitFor(const QString& condition);
    // Runs "Comm.<call>" in the page and waits for the HRESULT it answers.
    std::optional<int> Call(const QString& call);

private:
    // Makes `browser` a pane with Comm exposed.
    bool MakePane(CHtmlCtrl& browser);

    VekServerProcess server_;
    CWnd parent_;
    CHtmlCtrl browser_;
    std::vector<std::unique_ptr<CHtmlCtrl>> otherPanes_;
    CHtmlCtrl* current_ = &browser_;
};
