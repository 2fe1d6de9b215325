// CChatDlg: the robot line and switch, the countdown to the robot's answer,
// learning from the operator's answers, and the timed auto-replies.
#include "chat/CChatDlg.h"
#include "chat/CRobotDlg.h"
#include "chat/RobotKnowledge.h"
#include "CInfoMgr.h"
#include "common/CTextInfo.h"
#include "common/LabelFit.h"
#include "CUtility.h"
#include "main/OperatorInfoFile.h"
#include "main/VekDeskMessages.h"

namespace {

constexpr UINT kRobotTickMs = 1000;
const wchar_t* const kRobotStateText = L"机器人开启壮态：自动回复";

}  // namespace

// Bit 0 of the robot state switches the robot on.
bool CChatDlg::RobotOn() { return (CInfoMgr::Instance()->RobotState & 1) != 0; }

void CChatDlg::UpdateRobotLine() {
    if (!Visitor()) return;
    const bool on = RobotOn();
    m_stcRobotState.SetWindowText(kRobotStateText);
    LabelFit::GrowToText(m_stcRobotState);
    Show(m_stcRobotIcon, on);
    Show(m_stcRobotState, on);
    m_btnRobot.SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
    // Before the page's first size there is nothing to lay out.
    if (!m_rcLayout.IsRectEmpty()) LayoutSidePanel();
    Invalidate();
}

void CChatDlg::SetRobotState(int state) {
    CInfoMgr& store = *CInfoMgr::Instance();
    CUtility::Instance()->WriteIniInt("Robot", "State", state, OperatorInfoFile(store.GetUserId()).File().c_str());
    store.RobotState = state;
    SendWindowMsg(WM_ROBOT_STATE_CHANGED, 0, 0);
    UpdateRobotLine();
}

void CChatDlg::SetRobotCountdown(bool on) {
    if ((m_bCountdownActive != 0) == on) return;
    m_bCountdownActive = on;
    if (!on) HaltRobotCountdown();
    LayoutSidePanel();
}

void CChatDlg::StartRobotCountdown() {
    m_nRobotCountdown = CInfoMgr::Instance()->RobotTime;
    SetTimer(TIMER_ROBOT, kRobotTickMs);
}

void CChatDlg::HaltRobotCountdown() {
    KillTimer(TIMER_ROBOT);
    m_stcRobotLine.SetWindowText(L"");
}

void CChatDlg::StopRobotCountdown() {
    SetRobotCountdown(false);
    HaltRobotCountdown();
}

// The line counts the robot time down; on the last tick the panel's first
// answer goes out on its own, past whatever the operator is typing. An
// answer the rate rule refuses is tried again on the next tick.
void CChatDlg::OnRobotTick() {
    StopAutoReplies();
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    if (!me || me->state != 1) return StopRobotCountdown();
    if (m_nRobotCountdown > 1) {
        --m_nRobotCountdown;
        m_stcRobotLine.SetWindowText(CTextInfo::Instance()->Fill(CTextInfo::UT0109, m_nRobotCountdown));
        return;
    }
    CListCtrl& answers = m_pRobotDlg->GetAnswerList();
    if (answers.GetItemCount() == 0) return;
    CString answer = answers.GetItemText(0, 0);
    answer.Trim();
    if (answer.IsEmpty()) return;
    const LineSent result = SendLine(answer, false);
    if (result != LineSent::Sent && result != LineSent::TooSoon) StopRobotCountdown();
}

void CChatDlg::LearnAnswer(const CString& question, const CString& answer) {
    RobotKnowledge::Learn(question.str(), answer.str());
}

void CChatDlg::InsertInputText(const CString& text) {
    m_editInput.ReplaceSel(text, FALSE);
    m_editInput.SetFocus();
}

// ---------------------------------------------------------------- auto-replies

// Each fires once; neither is shown or logged.
void CChatDlg::OnAutoReplyTimer(UINT_PTR id) {
    StopAutoReplies();
    const strAutoreply& autoReply = CInfoMgr::Instance()->GetAutoReply();
    if (autoReply.enabled && Visitor())
        SendUnshownToVisitor(id == TIMER_AUTO_REPLY_1 ? autoReply.text1.c_str() : autoReply.text2.c_str());
}

void CChatDlg::StopAutoReplies() {
    KillTimer(TIMER_AUTO_REPLY_1);
    KillTimer(TIMER_AUTO_REPLY_2);
}

// The conversation was ended, blocked or handed over: neither the robot nor
// the auto-replies answer the visitor any more, until the visitor's
// conversation is opened again.
void CChatDlg::EndAutomaticAnswers() {
    m_bDialogEnded = true;
    StopRobotCountdown();
    StopAutoReplies();
}
