#pragma once
// Files between the page's operator (1001) and a colleague (1002) or a
// visitor over the local server. The colleague is a second real operator:
// his own link and his own VekParcel instance.
#include <QObject>
#include <QUrl>
#include <filesystem>
#include <string>
#include <vector>

#include "ChatServerFixture.h"
#include "chat/CFileDlg.h"
#include "TestParcel.h"

// Whatever the page hands the desktop's opener for local files.
class LocalOpener : public QObject {
    Q_OBJECT

public:
    LocalOpener();
    ~LocalOpener() override;
    Q_INVOKABLE void Open(const QUrl& url) { opened.push_back(url.toLocalFile().toStdString()); }

    std::vector<std::string> opened;
};

class ChatFilesTest : public ChatServerTest {
protected:
    static constexpr int kPeerId = 1002;

    void SetUp() override;

    // The operator picks `file` with the send button.
    void SendWithButton(const std::filesystem::path& file);
    // The colleague offers `file` as his client does: his component first, then the frame.
    void ColleagueOffers(const std::filesystem::path& file, const std::string& name);
    // A visitor's offer (MSG_SEND_FILE_WEB) as the server sends it.
    std::string VisitorOffer(const strWebInfo& visitor, const std::string& name, int size) const;
    // The operator clicks the link whose text begins at the last `text` in the display.
    void ClickLink(const wchar_t* text, int length);
    // Whether the last `text` in the display begins with a link.
    bool ShowsLink(const wchar_t* text) const;
    bool DisplayShows(const wchar_t* text);
    // The operator cuts a part of a plain screen with the capture button
    // and double-clicks it.
    void CaptureScreen();
    bool WaitsForAPicture() const;
    // The colleague's next file control frame from the operator; its payload.
    std::string ColleagueGetsControl();
    CFileDlg& Panel() const { return *page->GetFilePanel(); }

    TestOperator peer{kPeerId};
    Parcel peerParcel;
    strUserInfo* colleague = nullptr;
};
