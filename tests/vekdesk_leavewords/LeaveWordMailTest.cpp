// Mail to a visitor: one checked address, URL-encoded, through the one
// opener; anything else is refused with a box.
#include <QDesktopServices>
#include <QObject>
#include <QUrl>

#include "common/CMsgDlg.h"
#include "LeaveWordFixture.h"
#include "leavewords/MailToAddress.h"
#include "main/LocalMessageStore.h"

namespace {

class MailOpener : public QObject {
    Q_OBJECT

public:
    MailOpener() { QDesktopServices::setUrlHandler("mailto", this, "Open"); }
    ~MailOpener() override { QDesktopServices::unsetUrlHandler("mailto"); }
    Q_INVOKABLE void Open(const QUrl& url) { opened.push_back(url.toString(QUrl::FullyEncoded).toStdString()); }

    std::vector<std::string> opened;
};

TEST(MailToAddressTest, OnlyOnePlainAddressMakesAMailAddress) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"zhang@example.com", L"mailto:zhang@example.com"},
        {L"  li.si@mail.example.org ", L"mailto:li.si@mail.example.org"},
        {L"o'brien+tag@example.co.uk", L"mailto:o%27brien%2Btag@example.co.uk"},
        {L"", L"mailto:"},
        {L"   ", L"mailto:"},
        {L"a@example.com?cc=evil@example.net", nullptr},
        {L"a@example.com&body=x", nullptr},
        {L"a@example.com\r\nBcc: evil@example.net", nullptr},
        {L"a@example.com\nx", nullptr},
        {L"a@example.com,b@example.com", nullptr},
        {L"a@example.com;b@example.com", nullptr},
        {L"a%0d%0aBcc:x@example.com", nullptr},
        {L"a b@example.com", nullptr},
        {L"@example.com", nullptr},
        {L"a@", nullptr},
        {L"a@@example.com", nullptr},
        {L"a@example..com", nullptr},
        {L"no-at-sign", nullptr},
        {L"张三@example.com", nullptr},
    };
    for (const auto& [email, expected] : cases) {
        const std::optional<CString> address = MailToAddress::For(email);
        if (!expected) {
            EXPECT_FALSE(address) << CString(email).GetString();
        } else {
            ASSERT_TRUE(address) << CString(email).GetString();
            EXPECT_EQ(*address, CString(expected));
        }
    }
}

TEST_F(LeaveWordTest, MailGoesToTheSelectedRowsAddressOnly) {
    LocalMessageStore::AddLeaveWord({L"2024-03-05 08:00:00", L"Eve", L"eve@example.com?bcc=all@example.net", L"1", L"x"});
    MailOpener opener;
    Open();
    browser->SendMessage(WM_COMMAND, CLeavewordDlg::IDC_MAIL);
    ClickRow(1);
    browser->SendMessage(WM_COMMAND, CLeavewordDlg::IDC_MAIL);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"mailto:", "mailto:li@example.org"}));
    EXPECT_TRUE(CMsgDlg::TakeAnsweredBoxes().empty());

    ClickRow(0);
    CMsgDlg::AnswerNext(IDOK);
    browser->SendMessage(WM_COMMAND, CLeavewordDlg::IDC_MAIL);
    EXPECT_EQ(opener.opened.size(), 2u) << "a hostile address opens nothing";
    const std::vector<CMsgDlg::ShownBox> boxes = CMsgDlg::TakeAnsweredBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, CString(L"EMAIL地址不正确，无法回复邮件！"));
}

}  // namespace

#include "LeaveWordMailTest.moc"
