#pragma once
// Another web site than the server's: a second local server serving a page of
// its own, /foreign.html, addressed by another host name than the server's
// pages (localhost, not 127.0.0.1), so that the browser engine takes it for
// another site and shows it in a renderer process of its own, a frame of it
// too. From its first script on, every millisecond and as it goes, that page
// sends the bridge raw Qt WebChannel calls, without the channel's handshake:
// through whatever transport it finds, and through the page events of the
// client's own scripts, as a page that read them would. window.rawSent counts
// its rounds; inside a frame it posts the count to the page around it. With
// "?box" in its address the calls include MessageBoxEx; with "?reload=N" it
// loads again a tenth of a second after each load until it has loaded N
// times, and sessionStorage.loads counts its loads.
#include <QString>

#include "VekServerProcess.h"

class ForeignSite {
public:
    // The calls each round sends, as Comm would receive them.
    static constexpr const wchar_t* kSupervise = L"Fire_SuperviseUser(VKEY-F,1002,1001,chat-f,257)";
    static constexpr const wchar_t* kView = L"OpenViewChat2KnowBaseWin(66)";
    static constexpr const wchar_t* kTab = L"Fire_ChangeTab(3,6,6)";
    static constexpr const wchar_t* kBox = L"Fire_MessageBoxEx(外站的话,Vekora,0)";

    // True in the page once it has been sending for a while: some hundred
    // rounds, or a few where the page is not shown (its timers then run once a
    // second).
    static QString SentForAWhile(int roundsBefore = 0);
    // True in a page holding the foreign page in a frame (HoldInAFrame) once
    // the frame has been sending for a while.
    static QString FrameSentForAWhile();

    ~ForeignSite();
    bool Start();
    // http://localhost:<port><path>, or another host's name for the same
    // server: another origin.
    QString Address(const QString& path, const char* host = "localhost") const;
    // A script that puts /foreign.html<query> in a frame of the page it runs
    // in; window.frameSent there counts the frame's rounds.
    QString HoldInAFrame(const QString& query = "") const;
    // A script that defines sendRawCalls(), one round of the calls.
    static QString RawCallsScript();

private:
    VekServerProcess server_;
};
