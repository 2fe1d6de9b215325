#include "ChatFilesFixture.h"

#include <QDesktopServices>

#include "CFileDialog.h"
#include "CMsgProc.h"
#include "CMyRichEditCtrl.h"
#include "EventWait.h"
#include "IniFile.h"
#include "MsgCodes.h"
#include "TestProgramFolder.h"

LocalOpener::LocalOpener() { QDesktopServices::setUrlHandler("file", this, "Open"); }

LocalOpener::~LocalOpener() { QDesktopServices::unsetUrlHandler("file"); }

void ChatFilesTest::SetUp() {
    ChatServerTest::SetUp();
    sys::IniFile ini(TestProgramFolder::Path() / "VekClient.ini");
    ASSERT_TRUE(ini.WriteA("File", "FileIP", "127.0.0.1"));
    ASSERT_TRUE(ini.WriteInt("File", "FilePortTCP", server.FilePort()));
    ASSERT_TRUE(peer.LogOn(server.TcpPort()));
    colleague = AddColleague(kPeerId, L"李四");
}

void ChatFilesTest::SendWithButton(const std::filesystem::path& file) {
    CFileDialog::AnswerNext(file.wstring().c_str());
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND_FILE);
}

void ChatFilesTest::ColleagueOffers(const std::filesystem::path& file, const std::string& name) {
    peerParcel.ConfigureColleague(server, kPeerId, kOwnId, 0, file, LONGLONG(std::filesystem::file_size(file)));
    ASSERT_EQ(peerParcel->Start(0), S_OK);
    ASSERT_NE(peerParcel.WaitFor(PARCEL_OFFERED), -1);
    ASSERT_TRUE(peer.Send(MSG_SEND_FILE_USER, Int32(kOwnId) + "5" + Int32(int(std::filesystem::file_size(file))) +
                                                  name + std::string(1, '\0')));
}

std::string ChatFilesTest::VisitorOffer(const strWebInfo& visitor, const std::string& name, int size) const {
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
    link.chrg = CHARRANGE{at, at + length};
    page->SendMessage(WM_NOTIFY, CChatDlg::IDC_DISPLAY, reinterpret_cast<LPARAM>(&link));
}

bool ChatFilesTest::DisplayShows(const wchar_t* text) {
    return PumpUntil([&] { return DisplayText().Find(text) != -1; });
}

std::string ChatFilesTest::ColleagueGetsControl() {
    const std::optional<std::string> frame = peer.Next(MSG_SEND_FILE_USER, 20000);
    return frame ? frame->substr(5) : std::string();
}
