// CChatDlg: handing a visitor's conversation over to a colleague, blocking
// the visitor, and ending the conversation.
#include <cstdlib>
#include <cstring>

#include "CFrameReader.h"
#include "chat/CChatDlg.h"
#include "chat/HandOverPayloads.h"
#include "CInfoMgr.h"
#include "common/CTextInfo.h"
#include "common/ShowSkinMessageBox.h"
#include "CUtility.h"
#include "MsgCodes.h"
#include "requests/CDivertDlg.h"

namespace {

// Offsets into a turn frame: the visitor key checked by IsOwnVisitor starts at byte 8, and the
// target colleague's id, as text, at byte 41.
constexpr int kTurnKeyOffset = 8;
constexpr int kTurnTargetOffset = 41;
const wchar_t* const kPlainCaption = L"Vek";

}  // namespace

// Only a visitor's page can hand over; a refusal shows in a modal box. The dialog is created on
// the heap and deleted here only when Create fails; once it is shown, this method keeps no pointer
// to it.
void CChatDlg::OnDivertButton() {
    if (!Visitor()) return;
    if (const wchar_t* refusal = DivertRefusal()) {
        MessageBox(refusal, kPlainCaption, MB_ICONEXCLAMATION);
        return;
    }
    auto* dialog = new CDivertDlg(this);
    if (!dialog->Create(CDivertDlg::IDD, this)) {
        delete dialog;
        return;
    }
    dialog->ShowWindow(SW_SHOW);
}

// Why a hand-over cannot start now; null when it can.
const wchar_t* CChatDlg::DivertRefusal() const {
    // Checked in order: the file strip, a picture in transfer (m_nPictureIdle zero), an incoming
    // file not yet taken or cancelled, and remote assistance.
    if (m_bFileStripShown) return L"发送文件中，不能转接！";
    if (!m_nPictureIdle) return L"当前正在传输图片，不能转接！";
    if (m_nIncomingFilePending) return L"请先接收或取消当前文件传输，才能转接！";
    if (m_nRemoteActive) return L"请先取消远程协助，才能转接！";
    return nullptr;
}

// The refusal check runs before the question and again after a yes, because the box is modal and
// the colleague's state can change while it is open. Passing the first check means FindUser
// returned a user, which the question text needs.
void CChatDlg::TransferDialog(int userId) {
    const strWebInfo* visitor = Visitor();
    if (!visitor) return;
    if (const CString refusal = TransferRefusal(userId); !refusal.IsEmpty()) return AppendMessage(0, refusal);
    const strUserInfo* target = CInfoMgr::Instance()->FindUser(userId);
    const CString question = CTextInfo::Instance()->Fill(CTextInfo::MT1009, target->name.c_str());
    if (ShowSkinMessageBox(m_hWnd, question, kMessageCaption, MB_YESNO | MB_ICONQUESTION, 0) != IDYES) return;
    // The colleague may have gone while the box was open.
    if (const CString refusal = TransferRefusal(userId); !refusal.IsEmpty()) return AppendMessage(0, refusal);
    // Today's stored rows form the transcript; when there are none, the whole display text,
    // converted to narrow text, is sent instead.
    HandOverPayloads::Transcript transcript{LoadTodayTranscript(), {}};
    if (transcript.rows.empty()) transcript.display = CUtility::Instance()->WToC(DisplayWholeText().str());
    // Once the hand-over payload is sent, automatic answers and supervision of this conversation
    // are ended.
    SendPayload(MSG_DIVERT, HandOverPayloads::Divert(*visitor, userId, transcript));
    EndAutomaticAnswers();
    EndSupervision();
}

// Why the conversation cannot go to that colleague now; empty when it can.
CString CChatDlg::TransferRefusal(int userId) const {
    // An id missing from the store gets a refusal that names the id; a colleague whose state is 0
    // gets the stored text instead.
    const strUserInfo* target = CInfoMgr::Instance()->FindUser(userId);
    if (!target) return (L"坐席" + std::to_wstring(userId) + L"不在座席列表中，不能转接").c_str();
    if (target->state == 0) return CTextInfo::Instance()->Get(CTextInfo::MT0102);
    return CString();
}

// Returns false when the frame is not for this page's visitor or has nothing from byte 41 on. The
// id text is parsed with atoi, so text that is not a number gives 0. It returns true even when the
// hand-over is then refused or declined.
bool CChatDlg::OnTurnDialog(const CFrameReader& frame) {
    if (!IsOwnVisitor(frame, kTurnKeyOffset) || !frame.HasPayload(kTurnTargetOffset)) return false;
    TransferDialog(std::atoi(std::string(frame.TextFrom(kTurnTargetOffset)).c_str()));
    return true;
}

// Only after a yes is the block payload sent; automatic answers end, but supervision is not ended
// here.
void CChatDlg::BlockVisitor() {
    const strWebInfo* visitor = Visitor();
    if (!visitor) return;
    if (ShowSkinMessageBox(m_hWnd, CTextInfo::Instance()->Get(CTextInfo::MT0109), kMessageCaption, MB_YESNO | MB_ICONQUESTION,
                           0) != IDYES)
        return;
    SendPayload(MSG_BLOCK_WEB, HandOverPayloads::BlockWeb(*visitor));
    EndAutomaticAnswers();
}

// Sends the interrupt notice, ends automatic answers and supervision, then writes a closing line
// into the display.
void CChatDlg::EndVisitorDialog() {
    if (!Visitor()) return;
    SendInterruptDialog();
    EndAutomaticAnswers();
    EndSupervision();
    AppendMessage(0, L"本次通话终止");
}

// The variant used on exit sends the notice and ends automatic answers, but leaves supervision and
// the display alone; it returns true in every case.
bool CChatDlg::EndVisitorDialogOnExit() {
    if (!Visitor()) return true;
    SendInterruptDialog();
    EndAutomaticAnswers();
    return true;
}

// Visitor() is dereferenced without a check, so callers must ensure this is a visitor's page; both
// callers here check first. The payload carries the visitor and this user's own id.
void CChatDlg::SendInterruptDialog() {
    SendPayload(MSG_INTERRUPT_DIALOG, HandOverPayloads::InterruptDialog(*Visitor(), CInfoMgr::Instance()->GetUserId()));
}
