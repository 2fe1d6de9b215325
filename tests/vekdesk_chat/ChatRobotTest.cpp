// The robot in a visitor's chat page: the answers panel, the countdown to
// the robot's answer, the switch, learning from the operator's answers, and
// the timed auto-replies; over the local server where lines go out.
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include "chat/ChatClock.h"
#include "chat/CRobotDlg.h"
#include "chat/RobotKnowledge.h"
#include "ChatServerFixture.h"
#include "CMenu.h"
#include "common/CMsgDlg.h"
#include "common/CUserDatabase.h"
#include "CUtility.h"
#include "EventWait.h"
#include "Gbk.h"
#include "ListsMouse.h"
#include "main/OperatorInfoFile.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "TestProgramFolder.h"
#include "requests/CDivertDlg.h"
#include "WindowProbe.h"

namespace {

// The question every test asks by default; the seeded knowledge must match it, and the learning
// test checks it is the question stored.
const wchar_t* const kQuestion = L"请问什么时候发货？";
// Seeded with group 5, the largest of the three groups, so it is listed first and is the answer
// the countdown sends by itself.
const wchar_t* const kTopAnswer = L"下单后二十四小时内发货";

// A visitor's page with the robot on, 3 seconds of robot time and a
// knowledge base that answers questions about delivery.
template <class Base>
class RobotPage : public Base {
protected:
    // Robot state 1 has bit 0 set, so the robot is on; robot time 3 means three ticks pass before
    // the answer goes out.
    void SetUp() override {
        Base::SetUp();
        this->store().RobotState = 1;
        this->store().RobotTime = 3;
        // Answers are inserted in group order -1, 0, 5, the reverse of the listed order, so the
        // list's order comes from the groups and not from insertion.
        Seed(L"发货", {{L"学来的答案", -1}, {L"通用答案", 0}, {kTopAnswer, 5}});
        visitor = this->AddVisitor("V1001", L"1_北京访客");
        ASSERT_TRUE(this->Open(visitor));
    }

    // Inserts one question with its matcher key, then links each answer to it through max(PId), so
    // nothing else may insert a question between the two steps. Group -1 is the group the learning
    // tests query for learned rows.
    static void Seed(const std::wstring& question, const std::vector<std::pair<std::wstring, int>>& answers) {
        CUserDatabase& database = *CUserDatabase::Instance();
        const std::wstring key = RobotKnowledge::KeyOf(question);
        database.PrepareCommand("INSERT INTO Problem(Problem, ProblemSpell, GId) VALUES(?,?,0)");
        database.AddParameter("Problem", question, static_cast<long>(question.size()), adVarChar, adParamInput);
        database.AddParameter("ProblemSpell", key, static_cast<long>(key.size()), adVarChar, adParamInput);
        database.ExecuteCommand();
        for (const auto& [answer, group] : answers) {
            // The group is formatted into the statement and only the answer text is bound as a
            // parameter.
            database.PrepareCommand("INSERT INTO Answer(Answer, PId, GId) VALUES(?,(SELECT max(PId) FROM Problem),%d)",
                                    group);
            database.AddParameter("Answer", answer, static_cast<long>(answer.size()), adVarChar, adParamInput);
            database.ExecuteCommand();
        }
    }

    CRobotDlg& Panel() const { return *this->page->GetRobotPanel(); }
    CCellTipListCtrl& Answers() const { return Panel().GetAnswerList(); }
    // Reads column 0 of each row, top to bottom, so the result follows the order the panel shows.
    std::vector<std::wstring> Listed() const {
        std::vector<std::wstring> rows;
        for (int row = 0; row < Answers().GetItemCount(); ++row) rows.push_back(Answers().GetItemText(row, 0).str());
        return rows;
    }
    // The countdown text; it is empty whenever no countdown is running.
    CString RobotLine() const {
        CString text;
        this->page->GetDlgItem(CChatDlg::IDC_ROBOT_LINE)->GetWindowText(text);
        return text;
    }
    // Counts the robot timer among the page's active timers, so a timer that was killed or never
    // set reads as not ticking.
    bool Ticking() const { return this->page->GetActiveTimers().count(CChatDlg::TIMER_ROBOT) == 1; }
    // Delivers the timer message directly, so each call is exactly one second of countdown however
    // much real time has passed.
    void Tick() { this->page->SendMessage(WM_TIMER, CChatDlg::TIMER_ROBOT); }
    // The page shows the line at once; the clock stands past the page's first second.
    void VisitorAsks(const std::wstring& line, int atSecond = 5) {
        // Moves the clock ahead of the page's start before the line arrives; a second question can
        // pass a later second, as the menu test does with 6.
        ChatClock::Set(this->Now() + atSecond);
        ASSERT_TRUE(this->Deliver(MSG_CHAT_WEB, this->VisitorLine(*visitor, line)));
    }
    // Twenty pixels in from the row's left edge keeps the point inside the first column, at the
    // row's vertical centre.
    QPoint RowCentre(int row) const {
        CRect place;
        Answers().GetItemRect(row, &place, LVIR_BOUNDS);
        return QPoint(place.left + 20, place.CenterPoint().y);
    }

    // Set in SetUp and used to open the page and to build the visitor's lines.
    strWebInfo* visitor = nullptr;
};

using ChatRobotTest = RobotPage<ChatPageTest>;

TEST_F(ChatRobotTest, MatchListsAnswersLargestGroupFirstAndCountsDown) {
    EXPECT_TRUE(Visible(CChatDlg::IDC_ROBOT_STATE));
    EXPECT_EQ(static_cast<CButton*>(page->GetDlgItem(CChatDlg::IDC_ROBOT))->GetCheck(), BST_CHECKED);
    // With the robot on, the display starts at 107; with it off, it starts at 77, the 30 pixels
    // the robot's state line takes.
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_DISPLAY).top, 107);
    VisitorAsks(kQuestion);
    // Groups 5, 0 and -1 give this order.
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{kTopAnswer, L"通用答案", L"学来的答案"}));
    EXPECT_TRUE(Panel().IsWindowVisible());
    // While the panel is up, it takes the place of the first side tab.
    EXPECT_FALSE(Visible(CChatDlg::IDC_SIDE_TAB_1));
    EXPECT_TRUE(Ticking());
    // Robot time 3 traced: the first tick leaves 2 seconds, the second leaves 1, and the third
    // sends.
    Tick();
    EXPECT_EQ(RobotLine(), L"将在2秒后自动应答");
    Tick();
    EXPECT_EQ(RobotLine(), L"将在1秒后自动应答");
    EXPECT_EQ(DisplayText().Find(kTopAnswer), -1);
    Tick();
    EXPECT_NE(DisplayText().Find(kTopAnswer), -1);
    // The answer goes straight to the display and never passes through the input.
    EXPECT_TRUE(InputText().IsEmpty());
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(Panel().IsWindowVisible());
    EXPECT_TRUE(RobotLine().IsEmpty());
}

// In the UI font the panel's hint takes more than the two lines it was laid out for.
TEST_F(ChatRobotTest, TheHintAndTheStateLineShowWhole) {
    VisitorAsks(kQuestion);
    ASSERT_TRUE(Panel().IsWindowVisible());
    CWnd& hint = *Panel().GetDlgItem(CRobotDlg::IDC_HINT);
    CRect hintPlace, listPlace;
    hint.GetWindowRect(&hintPlace);
    Answers().GetWindowRect(&listPlace);
    CString hintText;
    hint.GetWindowText(hintText);
    const QFontMetrics hintFont(hint.GetWidget()->font());
    // Word-wrapping at the hint's own width, with a 1000-pixel height limit, gives the height the
    // whole text needs.
    const QRect needed = hintFont.boundingRect(QRect(0, 0, hintPlace.Width(), 1000), Qt::TextWordWrap,
                                               QString::fromStdWString(hintText.str()));
    EXPECT_LE(needed.height(), hintPlace.Height());
    EXPECT_LE(hintPlace.top + needed.height(), listPlace.top) << "the list covers the hint";

    CWnd& state = *page->GetDlgItem(CChatDlg::IDC_ROBOT_STATE);
    CRect statePlace;
    state.GetWindowRect(&statePlace);
    CString stateText;
    state.GetWindowText(stateText);
    // Compares against the text's unwrapped advance, so the state line must fit on one row.
    EXPECT_GE(statePlace.Width(), QFontMetricsF(state.GetWidget()->font()).horizontalAdvance(
                                      QString::fromStdWString(stateText.str())));
}

// Lines the matcher skips: too short, a key under 4 letters, no stored
// question, a system line; and no look-up while the operator is not online.
TEST_F(ChatRobotTest, NoCountdownWithoutAnswersOrWhileNotOnline) {
    for (const wchar_t* line : {L"ab", L"abc", L"how much is it", L"系统消息：访客什么时候发货"}) {
        VisitorAsks(line);
        EXPECT_FALSE(Ticking()) << CUtility::Instance()->WToC(line);
        EXPECT_FALSE(Panel().IsWindowVisible());
        EXPECT_EQ(Answers().GetItemCount(), 0);
    }
    // State 2 takes the operator off online, so even the stored question gets no look-up.
    store().GetMyInfo()->state = 2;
    VisitorAsks(kQuestion);
    EXPECT_FALSE(Ticking());
    EXPECT_EQ(Answers().GetItemCount(), 0);
}

TEST_F(ChatRobotTest, GoingBusyStopsTheCountdownAtTheNextTick) {
    VisitorAsks(kQuestion);
    Tick();
    // The change comes in the middle of the countdown, so each tick must check the state again,
    // not only the first.
    store().GetMyInfo()->state = 2;
    Tick();
    EXPECT_FALSE(Ticking());
    EXPECT_TRUE(RobotLine().IsEmpty());
    EXPECT_FALSE(Panel().IsWindowVisible());
    EXPECT_EQ(DisplayText().Find(kTopAnswer), -1);
}

// A new line that matches nothing ends the countdown; one that matches
// starts it again from the full robot time.
TEST_F(ChatRobotTest, ANewLineRestartsOrEndsTheCountdown) {
    VisitorAsks(kQuestion);
    Tick();
    Tick();
    // This line also holds the stored word, so it matches: after one tick the line shows 2
    // seconds. That is the full 3 less one, not the 1 second left over from the first countdown.
    VisitorAsks(L"还有别的颜色吗？发货快吗");
    Tick();
    EXPECT_EQ(RobotLine(), L"将在2秒后自动应答");
    // A line with no match ends the countdown instead of leaving the old one running.
    VisitorAsks(L"no match at all");
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(Panel().IsWindowVisible());
}

TEST_F(ChatRobotTest, AClickHaltsTheCountdownAndKeepsThePanel) {
    VisitorAsks(kQuestion);
    Tick();
    // Row 1 is the group-0 answer; one click is enough to stop the automatic send.
    ListsMouse::Click(Answers(), RowCentre(1));
    EXPECT_FALSE(Ticking());
    EXPECT_TRUE(RobotLine().IsEmpty());
    EXPECT_TRUE(Panel().IsWindowVisible());
    // All three answers stay, so the operator can still pick one.
    EXPECT_EQ(Answers().GetItemCount(), 3);
}

TEST_F(ChatRobotTest, DoubleClickSendsThatAnswer) {
    VisitorAsks(kQuestion);
    // Sends the row clicked, not the top answer the countdown would have sent.
    ListsMouse::DoubleClick(Answers(), RowCentre(1));
    EXPECT_NE(DisplayText().Find(L"通用答案"), -1);
    EXPECT_EQ(DisplayText().Find(kTopAnswer), -1);
    EXPECT_FALSE(Panel().IsWindowVisible());
}

TEST_F(ChatRobotTest, AnswerMenuSendsOrMovesTheAnswerToTheInput) {
    VisitorAsks(kQuestion);
    // The menu's choice is set before the right click opens it; the result arrives later, hence
    // the wait.
    CMenu::ChooseNext(CRobotDlg::ID_TO_SEND_EDIT);
    ListsMouse::Click(Answers(), RowCentre(2), Qt::RightButton);
    ASSERT_TRUE(EventWait::Until([&] { return !InputText().IsEmpty(); }));
    const CMenu::Shown& shown = CMenu::LastShown();
    ASSERT_EQ(shown.items.size(), 2u);
    EXPECT_EQ(shown.items[0].text, L"直接发送");
    EXPECT_EQ(shown.items[1].text, L"到输入框");
    // Row 2, the group -1 answer, is moved into the input and not sent.
    EXPECT_EQ(InputText(), L"学来的答案");
    EXPECT_FALSE(Panel().IsWindowVisible());
    EXPECT_FALSE(Ticking());
    EXPECT_EQ(DisplayText().Find(L"学来的答案"), -1);

    // Clears the draft so the second check reads only what the second choice does.
    page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(L"");
    // A later second than the first question.
    VisitorAsks(kQuestion, 6);
    CMenu::ChooseNext(CRobotDlg::ID_SEND);
    ListsMouse::Click(Answers(), RowCentre(1), Qt::RightButton);
    ASSERT_TRUE(EventWait::Until([&] { return DisplayText().Find(L"通用答案") != -1; }));
    EXPECT_FALSE(Ticking());
}

// The switch is kept in info.ini and in the store; the line and the check
// box follow it.
TEST_F(ChatRobotTest, RobotSwitchIsSavedAndShown) {
    auto* box = static_cast<CButton*>(page->GetDlgItem(CChatDlg::IDC_ROBOT));
    // The box is set first and the command then sent, as a click would do.
    box->SetCheck(BST_UNCHECKED);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_ROBOT);
    const std::string ini = OperatorInfoFile(kOwnId).File();
    // A default of -1 makes a missing key fail instead of reading as off.
    EXPECT_EQ(CUtility::Instance()->ReadIniInt("Robot", "State", ini.c_str(), -1), 0);
    EXPECT_EQ(store().RobotState, 0);
    EXPECT_FALSE(Visible(CChatDlg::IDC_ROBOT_STATE));
    // With the state line gone, the display moves up to 77.
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_DISPLAY).top, 77);
    VisitorAsks(kQuestion);
    EXPECT_FALSE(Ticking());

    box->SetCheck(BST_CHECKED);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_ROBOT);
    EXPECT_EQ(CUtility::Instance()->ReadIniInt("Robot", "State", ini.c_str(), -1), 1);
    EXPECT_TRUE(Visible(CChatDlg::IDC_ROBOT_STATE));
}

// Only bit 0 switches the robot on.
TEST_F(ChatRobotTest, RobotStateIsReadByItsLowestBit) {
    store().RobotState = 3;
    // The message makes the page read the robot state from the store again.
    page->OnReadWindowMsg(WM_ROBOT_STATE_CHANGED, 0, 0);
    // 3 has bit 0 set, so the robot is on.
    EXPECT_TRUE(Visible(CChatDlg::IDC_ROBOT_STATE));
    EXPECT_EQ(static_cast<CButton*>(page->GetDlgItem(CChatDlg::IDC_ROBOT))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_DISPLAY).top, 107);
    store().RobotState = 2;
    // 2 has bit 0 clear, so the robot is off despite the nonzero value.
    page->OnReadWindowMsg(WM_ROBOT_STATE_CHANGED, 0, 0);
    EXPECT_FALSE(Visible(CChatDlg::IDC_ROBOT_STATE));
    VisitorAsks(kQuestion);
    EXPECT_FALSE(Ticking());
}

// The robot's state line begins with its picture while the robot is on.
TEST_F(ChatRobotTest, RobotLineShowsItsIconWhileTheRobotIsOn) {
    // The page is opened again after the look is copied, so the icon is loaded from the program
    // folder.
    page->DestroyWindow();
    CopyLookToProgramFolder();
    ASSERT_TRUE(Open(visitor));
    CWnd* icon = page->GetDlgItem(CChatDlg::IDC_ROBOT_ICON);
    EXPECT_TRUE(icon->IsWindowVisible());
    // The icon's place is 24 by 19, the bitmap's own size checked below.
    EXPECT_EQ(PlaceOf(CChatDlg::IDC_ROBOT_ICON), CRect(5, 77, 29, 96));
    const QImage picture(QString::fromStdString((TestProgramFolder::Path() / "Skin" / "Default" / "ico_i.bmp").string()));
    ASSERT_EQ(picture.size(), QSize(24, 19));
    // Both images are converted to one format, so only the pixels are compared.
    EXPECT_EQ(icon->GetWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32),
              picture.convertToFormat(QImage::Format_RGB32));

    store().RobotState = 0;
    page->OnReadWindowMsg(WM_ROBOT_STATE_CHANGED, 0, 0);
    EXPECT_FALSE(icon->IsWindowVisible());
}

TEST_F(ChatRobotTest, OperatorAnswerStopsTheCountdownAndIsLearned) {
    // This earlier line must not be the one learned.
    VisitorAsks(L"这个颜色还有货吗");
    VisitorAsks(kQuestion);
    Tick();
    page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(L"今天下午就发");
    // The operator sends in the middle of the countdown; this alone must stop the robot's answer.
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(Panel().IsWindowVisible());
    EXPECT_EQ(DisplayText().Find(kTopAnswer), -1);
    // The line answered is learned, not the one before it; as the longest
    // question now, it answers the next time.
    _RecordsetPtr rows;
    // Exactly one learned question must exist, and it must be the question the operator answered.
    ASSERT_TRUE(CUserDatabase::Instance()->Query(rows, "SELECT Problem FROM Problem WHERE GId=-1"));
    ASSERT_FALSE(rows->EndOfFile());
    EXPECT_EQ(static_cast<std::wstring>(rows->GetCollect(L"Problem")), kQuestion);
    rows->MoveNext();
    EXPECT_TRUE(rows->EndOfFile());
    EXPECT_EQ(RobotKnowledge::AnswersFor(RobotKnowledge::KeyOf(kQuestion)), std::vector<std::wstring>{L"今天下午就发"});
}

// ---------------------------------------------------------------- over the local server

class ChatRobotLoopbackTest : public RobotPage<ChatServerTest> {
protected:
    // The first argument switches the auto-replies; the last test sets it to 0 to stop a fired
    // timer from sending.
    void SetUp() override {
        RobotPage<ChatServerTest>::SetUp();
        store().SetAutoReply(1, 60, L"请稍候", 120, L"还在吗？");
    }
    bool VisitorSays(const std::wstring& line, const wchar_t* shown) {
        // The line goes through the server, then the page's receiver is pumped until the text
        // shows; false on a failed inject or a timeout.
        if (!server.Inject(kOwnId, MSG_CHAT_WEB, VisitorLine(*visitor, line))) return false;
        return PumpUntil([&] { return DisplayText().Find(shown) != -1; });
    }
    // The words of lines to the visitor, without their time header.
    static std::vector<std::wstring> Words(const std::vector<VekServerProcess::Frame>& frames) {
        std::vector<std::wstring> words;
        for (const VekServerProcess::Frame& frame : frames) {
            if (frame.code != MSG_CHAT_WEB) continue;
            // Skips the first 37 bytes and stops at the next 0x02; with no 0x02, substr takes the
            // rest of the payload.
            const std::string line = frame.payload.substr(37, frame.payload.find('\x02', 37) - 37);
            // With no newline, find gives npos, and npos + 1 wraps to 0, so the whole line is
            // kept.
            words.push_back(sys::Gbk::ToWide(line.substr(line.find('\n') + 1)));
        }
        return words;
    }
    // Ending the conversation sends a frame after everything before it.
    std::vector<std::wstring> SentWords() {
        // This ends the conversation, so call it only as a test's last step.
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_END);
        return Words(SentUpTo(MSG_INTERRUPT_DIALOG));
    }
};

TEST_F(ChatRobotLoopbackTest, RobotAnswerReachesTheServerAfterTheRobotTime) {
    ChatClock::Set(Now() + 5);
    // The visitor's line carries its own time header; only the question is waited for in the
    // display.
    ASSERT_TRUE(VisitorSays(std::wstring(L"12:30:09\n") + kQuestion, kQuestion));
    // Three ticks for robot time 3.
    for (int tick = 0; tick < 3; ++tick) Tick();
    const std::vector<std::string> sent = Sent(MSG_CHAT_WEB, 1);
    // Waits for at least one chat frame and checks that the first one holds only the top answer.
    ASSERT_EQ(Words({VekServerProcess::Frame{MSG_CHAT_WEB, sent.at(0)}}), std::vector<std::wstring>{kTopAnswer});
}

// The last tick meets a send the rate rule refuses: the answer leaves once,
// on the next tick, and never passes through the input.
TEST_F(ChatRobotLoopbackTest, RobotAnswerGoesOutOnceWhenTheRateRuleDelaysIt) {
    store().RobotTime = 1;
    // The clock is not moved ahead, so the send at the last tick is refused.
    ChatClock::Set(Now());
    ASSERT_TRUE(VisitorSays(std::wstring(L"12:30:05\n") + kQuestion, kQuestion));
    Tick();
    // With robot time 1, one tick would normally send, yet the refused send keeps the countdown
    // alive.
    EXPECT_TRUE(Ticking());
    EXPECT_TRUE(InputText().IsEmpty());
    // One second later the send is allowed.
    ChatClock::Set(Now() + 1);
    Tick();
    EXPECT_FALSE(Ticking());
    Tick();
    // A single copy, although the countdown tried to send twice.
    EXPECT_EQ(SentWords(), std::vector<std::wstring>{kTopAnswer});
}

// The operator is typing when the countdown ends: the robot's answer goes
// out alone and the draft stays where it was. The robot answered the
// question: neither its own answer nor the draft the operator then sends
// is learned as the answer to it.
TEST_F(ChatRobotLoopbackTest, RobotAnswerGoesAloneAndTheDraftStays) {
    ChatClock::Set(Now() + 5);
    ASSERT_TRUE(VisitorSays(kQuestion, kQuestion));
    Tick();
    auto* input = static_cast<CRichEditCtrl*>(page->GetDlgItem(CChatDlg::IDC_INPUT));
    input->SetWindowText(L"我查一下");
    // The caret is put inside the draft to check that the robot's send does not touch it.
    input->SetSel(2, 2);
    Tick();
    Tick();
    EXPECT_FALSE(Ticking());
    EXPECT_EQ(InputText(), L"我查一下");
    EXPECT_NE(DisplayText().Find(kTopAnswer), -1);
    _RecordsetPtr learned;
    ASSERT_TRUE(CUserDatabase::Instance()->Query(learned, "SELECT Problem FROM Problem WHERE GId=-1"));
    // The robot answered, so no question is learned from it.
    EXPECT_TRUE(learned->EndOfFile()) << "the robot's own answer is not learned";

    // A later second, so the operator's send is not refused by the rate rule.
    ChatClock::Set(Now() + 6);
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    EXPECT_TRUE(InputText().IsEmpty());
    EXPECT_EQ(SentWords(), (std::vector<std::wstring>{kTopAnswer, L"我查一下"}));
    ASSERT_TRUE(CUserDatabase::Instance()->Query(learned, "SELECT Problem FROM Problem WHERE GId=-1"));
    EXPECT_TRUE(learned->EndOfFile()) << "the draft is not learned";
    // The stored answers stay as seeded, in group order 5, 0, -1.
    EXPECT_EQ(RobotKnowledge::AnswersFor(RobotKnowledge::KeyOf(kQuestion)),
              (std::vector<std::wstring>{kTopAnswer, L"通用答案", L"学来的答案"}));
}

// Ending, blocking or handing the conversation over stops the countdown and
// the auto-replies, and neither starts again for the visitor's next line or
// the operator's; the visitor hears only what the operator did. Once the
// visitor's conversation is opened again, the robot answers again.
TEST_F(ChatRobotLoopbackTest, NothingAnswersTheVisitorByItselfOnceTheConversationEnds) {
    TestOperator target{1002};
    // A second operator is logged on, so the hand-over has a target.
    ASSERT_TRUE(target.LogOn(server.TcpPort()));
    AddColleague(1002, L"李工");
    struct Case {
        const char* what;
        UINT message;
        WPARAM wParam;
        bool asks;  // a box asks first, answered Yes
        std::string heard;
    };
    const Case cases[] = {
        {"end", WM_COMMAND, CChatDlg::IDC_END, false, "ended by 1001"},
        {"block", WM_COMMAND, CChatDlg::IDC_BLOCK, true, "blocked by 1001"},
        {"hand-over", WM_DIVERT_TARGET, 1002, true, "handed over by 1001 to 1002"},
    };
    std::vector<std::string> heard;
    // Each clock step takes the next second. The first case uses seconds 5, 6 and 7, the second 8
    // to 10, the third 11 to 13, and the final question 14.
    int second = 5;
    for (const Case& c : cases) {
        const std::wstring asked = L"第" + std::to_wstring(second) + L"问：什么时候发货";
        ChatClock::Set(Now() + second++);
        ASSERT_TRUE(VisitorSays(asked, asked.c_str())) << c.what;
        ASSERT_TRUE(Ticking()) << c.what;
        if (c.asks) CMsgDlg::AnswerNext(IDYES);
        page->SendMessage(c.message, c.wParam);
        // Only block and hand-over ask first; end must show no box.
        EXPECT_EQ(CMsgDlg::TakeAnsweredBoxes().size(), c.asks ? 1u : 0u) << c.what;
        // The visitor's expected record is built in order: each case's event, then the operator's
        // line.
        heard.push_back(c.heard);
        // No robot timer, neither auto-reply timer, no panel and no countdown text.
        const auto quiet = [&] {
            const auto timers = page->GetActiveTimers();
            return !timers.count(CChatDlg::TIMER_ROBOT) && !timers.count(CChatDlg::TIMER_AUTO_REPLY_1) &&
                   !timers.count(CChatDlg::TIMER_AUTO_REPLY_2) && !Panel().IsWindowVisible() && RobotLine().IsEmpty();
        };
        EXPECT_TRUE(quiet()) << c.what;

        const std::wstring again = L"第" + std::to_wstring(second) + L"问：还是发货的事";
        ChatClock::Set(Now() + second++);
        ASSERT_TRUE(VisitorSays(again, again.c_str())) << c.what;
        EXPECT_TRUE(quiet()) << c.what << ": the visitor's next line";
        // The typed text carries the second, so each case's line differs from the others.
        const std::wstring typed = L"稍等" + std::to_wstring(second);
        page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(typed.c_str());
        ChatClock::Set(Now() + second++);
        page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
        EXPECT_TRUE(quiet()) << c.what << ": the operator's line";
        heard.push_back("line 1001 " + QString::fromStdWString(typed).toStdString());

        // The conversation opens again, as the server reports after an accept.
        ASSERT_TRUE(server.Inject(kOwnId, MSG_WEB_DIALOG,
                                  Int32(3) + Int32(0) + Key("V1001") + "1\x02" + Gbk(L"北京访客") + "\x02" "ref\x02\x02"));
        ASSERT_TRUE(PumpUntil([&] { return DisplayText().Find(L"用户打开聊天窗口") != -1; }));
        // Cleared so the next case's wait for the open notice is not met by this case's text.
        page->GetDlgItem(CChatDlg::IDC_DISPLAY)->SetWindowText(L"");
    }
    std::vector<std::string> visitorHeard;
    // Polls until the server has recorded as many lines as expected; the exact list is compared
    // below.
    EventWait::Until([&] { return (visitorHeard = server.VisitorHeard("V1001")).size() >= heard.size(); });
    EXPECT_EQ(visitorHeard, heard);
    const std::wstring last = L"最后一问：什么时候发货";
    ChatClock::Set(Now() + second);
    ASSERT_TRUE(VisitorSays(last, last.c_str()));
    // After the last reopening, the robot counts down again.
    EXPECT_TRUE(Ticking());
}

TEST_F(ChatRobotLoopbackTest, AutoRepliesFollowSilenceAndAreNotShown) {
    // With the robot off, only the auto-reply timers run.
    store().RobotState = 0;
    ChatClock::Set(Now() + 5);
    ASSERT_TRUE(VisitorSays(L"在吗", L"在吗"));
    EXPECT_EQ(page->GetActiveTimers().count(CChatDlg::TIMER_AUTO_REPLY_1), 1u);
    page->SendMessage(WM_TIMER, CChatDlg::TIMER_AUTO_REPLY_1);
    // A fired first reply does not start again by itself.
    EXPECT_EQ(page->GetActiveTimers().count(CChatDlg::TIMER_AUTO_REPLY_1), 0u);
    page->GetDlgItem(CChatDlg::IDC_INPUT)->SetWindowText(L"在的");
    page->SendMessage(WM_COMMAND, CChatDlg::IDC_SEND);
    // The operator's line starts the second reply's timer.
    EXPECT_EQ(page->GetActiveTimers().count(CChatDlg::TIMER_AUTO_REPLY_2), 1u);
    page->SendMessage(WM_TIMER, CChatDlg::TIMER_AUTO_REPLY_2);
    EXPECT_EQ(page->GetActiveTimers().count(CChatDlg::TIMER_AUTO_REPLY_1), 0u);
    // Auto-replies are sent but not shown in the page.
    EXPECT_EQ(DisplayText().Find(L"请稍候"), -1);
    EXPECT_EQ(DisplayText().Find(L"还在吗？"), -1);
    store().SetAutoReply(0, 60, L"请稍候", 120, L"还在吗？");
    page->SendMessage(WM_TIMER, CChatDlg::TIMER_AUTO_REPLY_1);
    // The first reply, the operator's line, and the second reply, in order; the timer fired after
    // the switch went to 0 adds nothing.
    EXPECT_EQ(SentWords(), (std::vector<std::wstring>{L"请稍候", L"在的", L"还在吗？"}));
}

}  // namespace
