/*
 * Provides the helpers for the file-transfer chat tests. LocalOpener takes over the desktop's
 * opening of file: URLs and records each path it is asked to open in `opened`. SetUp points the
 * client's ini at the local server's file port, logs the peer operator on and adds him as a
 * colleague. The other helpers drive the chat page by sending it WM_COMMAND or WM_NOTIFY directly,
 * build the offer frames the server would relay, and read the display's text and link formatting
 * back.
 */
#include "ChatFilesFixture.h"

#include <QApplication>
#include <QDesktopServices>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>

#include "CFileDialog.h"
#include "CMsgProc.h"
#include "CMyRichEditCtrl.h"
#include "EventWait.h"
#include "IniFile.h"
#include "MsgCodes.h"
#include "ScreenBitmap.h"
#include "TestProgramFolder.h"

// Qt calls the slot by its name "Open", so Open must stay Q_INVOKABLE; a scheme has one handler,
// so a second LocalOpener replaces the first.
LocalOpener::LocalOpener() { QDesktopServices::setUrlHandler("file", this, "Open"); }

LocalOpener::~LocalOpener() { QDesktopServices::unsetUrlHandler("file"); }

void ChatFilesTest::SetUp() {
    ChatServerTest::SetUp();
    // The client reads the file server's address and TCP port from this ini, so it is written
    // before the peer logs on.
    sys::IniFile ini(TestProgramFolder::Path() / "VekClient.ini");
    ASSERT_TRUE(ini.WriteA("File", "FileIP", "127.0.0.1"));
    ASSERT_TRUE(ini.WriteInt("File", "FilePortTCP", server.FilePort()));
    ASSERT_TRUE(peer.LogOn(server.TcpPort()));
    colleague = AddColleague(kPeerId, L"李四");
}

void ChatFilesTest::SendWithButton(const std::filesystem::path& file) {
    // The path is queued before the command, so the file dialog opened by the send-file button
    // returns it without waiting for a user.
    CFileDialog::AnswerNext(file.wstring().c_str());
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND_FILE);
}

void ChatFilesTest::ColleagueOffers(const std::filesystem::path& file, const std::string& name) {
    peerParcel.ConfigureColleague(server, kPeerId, kOwnId, 0, file, LONGLONG(std::filesystem::file_size(file)));
    ASSERT_EQ(peerParcel->Start(0), S_OK);
    ASSERT_NE(peerParcel.WaitFor(PARCEL_OFFERED), -1);
    // The frame is our own id as Int32, the character "5", the size as Int32, the name and a
    // closing NUL byte.
    ASSERT_TRUE(peer.Send(MSG_SEND_FILE_USER, Int32(kOwnId) + "5" + Int32(int(std::filesystem::file_size(file))) +
                                                  name + std::string(1, '\0')));
}

std::string ChatFilesTest::VisitorOffer(const strWebInfo& visitor, const std::string& name, int size) const {
    // The fields are site id, a zero, the visitor's key, the size and the name, followed by a 0x02
    // separator and "x".
    return Int32(visitor.siteId) + Int32(0) + Key(visitor.visitorId) + Int32(size) + name + "\x02" + "x";
}

void ChatFilesTest::ClickLink(const wchar_t* text, int length) {
    auto* display = dynamic_cast<CMyRichEditCtrl*>(page->GetDlgItem(CChatDlg::IDC_DISPLAY));
    ASSERT_NE(display, nullptr);
    const LONG at = display->FindLast(text);
    ASSERT_GE(at, 0) << "no link";
    ENLINK link;
    link.nmhdr.hwndFrom = display->GetSafeHwnd();
    link.nmhdr.idFrom = CChatDlg::IDC_DISPLAY;
    link.nmhdr.code = EN_LINK;
    link.msg = WM_LBUTTONDOWN;
    // The range spans `length` characters from the match: text found at 120 with length 4 gives
    // 120 to 124.
    link.chrg = CHARRANGE{at, at + length};
    page->SendMessage(WM_NOTIFY, CChatDlg::IDC_DISPLAY, reinterpret_cast<LPARAM>(&link));
}

bool ChatFilesTest::ShowsLink(const wchar_t* text) const {
    auto* display = dynamic_cast<CMyRichEditCtrl*>(page->GetDlgItem(CChatDlg::IDC_DISPLAY));
    const LONG at = display ? display->FindLast(text) : -1;
    if (at < 0) return false;
    // Only the first character's format is read, and the selection is changed back before
    // returning.
    display->SetSel(at, at + 1);
    CHARFORMAT2W format;
    display->GetSelectionCharFormat(format);
    display->SetSel(-1, -1);
    return (format.dwEffects & CFE_LINK) != 0;
}

bool ChatFilesTest::DisplayShows(const wchar_t* text) {
    return PumpUntil([&] { return DisplayText().Find(text) != -1; });
}

std::string ChatFilesTest::ColleagueGetsControl() {
    const std::optional<std::string> frame = peer.Next(MSG_SEND_FILE_USER, 20000);
    // The first five bytes of the frame are dropped; when no frame comes within the limit, the
    // result is an empty string.
    return frame ? frame->substr(5) : std::string();
}

void ChatFilesTest::CaptureScreen() {
    // A plain dark cyan screen saved as the screen copy gives the capture a known picture.
    QImage screen(1920, 1080, QImage::Format_RGB32);
    screen.fill(Qt::darkCyan);
    const std::filesystem::path picture = TestProgramFolder::Path() / "screen.png";
    ASSERT_TRUE(screen.save(QString::fromStdString(picture.string())));
    SetScreenCopyOverride(picture.wstring().c_str());
    // The zero timer fires only when the event loop turns, which happens inside the capture
    // command sent below, so the gestures find the capture window already shown.
    QTimer::singleShot(0, [] {
        // The capture window is the one that covers the screen.
        QWidget* capture = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->size() == QSize(1920, 1080)) capture = top;
        ASSERT_NE(capture, nullptr);
        const auto mouse = [capture](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, capture->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(capture, &event);
        };
        // The drag runs from 100,100 to 300,250, and the double-click at 200,200 falls inside the
        // cut area.
        mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
        mouse(QEvent::MouseMove, {300, 250}, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, {300, 250}, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, {200, 200}, Qt::LeftButton);
    });
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_CAPTURE);
    // The override is cleared once the command returns, so later captures no longer read the saved
    // picture.
    SetScreenCopyOverride(nullptr);
}

bool ChatFilesTest::WaitsForAPicture() const {
    return DisplayText().Find(L"当前正在传输图片中，请稍等......") != -1;
}
