// CChatDlg: supervision of a visitor conversation. On the serving operator's
// side the visitor's page keeps the supervision records of its visitor and
// copies its own lines to their managers; on the manager's side a supervised
// page shows the copies and sends the manager's lines back as copies.
#include <cstdlib>
#include <cstring>

#include "CFrameReader.h"
#include "chat/CChatDlg.h"
#include "chat/ChatClock.h"
#include "chat/ChatLineHeader.h"
#include "chat/SupervisionPayloads.h"
#include "CInfoMgr.h"
#include "CUtility.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"

namespace {

constexpr int kManagerOffset = 0;
constexpr int kKeyOffset = 8;
constexpr int kTextOffset = 41;
constexpr int kCopyTitleIndent = 0;
constexpr int kCopyWordsIndent = 200;
constexpr COLORREF kCopyTitleColour = 0xff0000;

// The chat id, name, time and line of a copy; the line is the rest.
struct strSupervisedCopy {
    std::string_view chatId;
    std::string_view name;
    std::string_view time;
    std::string_view line;
};

strSupervisedCopy ReadCopy(std::string_view text) {
    strSupervisedCopy copy;
    std::string_view* const fields[] = {&copy.chatId, &copy.name, &copy.time};
    for (std::string_view* field : fields) {
        const std::size_t end = text.find(FIELD_SEPARATOR);
        *field = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    copy.line = text;
    return copy;
}

}  // namespace

// ---------------------------------------------------------------- the serving operator's side

bool CChatDlg::OnSuperviseUser(const CFrameReader& frame) {
    const std::optional<std::int32_t> managerId = frame.Int32At(kManagerOffset);
    if (!managerId || !IsOwnVisitor(frame, kKeyOffset)) return false;
    CUtility& utility = *CUtility::Instance();
    const std::string_view text = frame.TextFrom(kTextOffset);
    const std::size_t separator = text.find(FIELD_SEPARATOR);
    const std::wstring chatId = utility.CToW(text.substr(0, separator));
    const bool withMode = separator != std::string_view::npos;
    const int mode = withMode ? std::atoi(std::string(text.substr(separator + 1)).c_str()) : 0;
    CInfoMgr& store = *CInfoMgr::Instance();
    if (supUser* known = store.FindSupUser(chatId)) {
        if (withMode) known->mode = mode;
        return true;
    }
    store.DeleteSupUser(Visitor()->visitorId);
    auto* record = new supUser();
    record->managerId = *managerId;
    std::memcpy(record->visitorId, Visitor()->visitorId, VISITOR_KEY_BYTES);
    if (withMode) {
        record->chatId = chatId;
        record->mode = mode;
    }
    store.InsertSupUser(record);
    return true;
}

// Only the supervisors of this page's visitor get the line, and nobody gets
// a copy of his own line.
void CChatDlg::CopyToSupervisors(const CString& line) {
    const strWebInfo* visitor = Visitor();
    if (!visitor) return;
    const int ownId = CInfoMgr::Instance()->GetUserId();
    for (const supUser* record = CInfoMgr::Instance()->GetListSupUser(); record; record = record->next) {
        if (record->managerId == ownId || strncmp(record->visitorId, visitor->visitorId, VISITOR_KEY_BYTES) != 0)
            continue;
        SendCopy(*record, record->managerId, line);
    }
}

// The conversation is over on this side: later lines go to no supervisor.
void CChatDlg::EndSupervision() {
    if (const strWebInfo* visitor = Visitor()) CInfoMgr::Instance()->DeleteSupUser(visitor->visitorId);
}

// ---------------------------------------------------------------- the manager's side

void CChatDlg::CopyToSupervised(const CString& line) {
    const supUser* record = Supervised();
    if (!record) return;
    if (record->userId != CInfoMgr::Instance()->GetUserId()) SendCopy(*record, record->userId, line);
    if (record->mode != 0) SendCopy(*record, record->webId, line);
}

void CChatDlg::SendCopy(const supUser& record, std::int32_t addressee, const CString& line) {
    CUtility& utility = *CUtility::Instance();
    const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
    SendPayload(MSG_SUPERVISE_CHAT,
                SupervisionPayloads::Chat(addressee, record.visitorId, utility.WToC(record.chatId),
                                          utility.WToC(me ? me->name : std::wstring()),
                                          utility.WToC(ChatLineHeader::DateTime(ChatClock::Now())),
                                          utility.WToC(line.str())));
}

// ---------------------------------------------------------------- copies in

bool CChatDlg::OnSuperviseChat(const CFrameReader& frame) {
    if (!frame.HasPayload(kTextOffset)) return false;
    CUtility& utility = *CUtility::Instance();
    const strSupervisedCopy copy = ReadCopy(frame.TextFrom(kTextOffset));
    const supUser* record = Supervised();
    const bool mine = IsOwnVisitor(frame, kKeyOffset) || (record && record->chatId == utility.CToW(copy.chatId));
    if (!mine) return false;
    SendWindowMsg(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(m_pPeer), 0);
    const CString name = utility.CToW(copy.name).c_str();
    const std::size_t space = copy.time.find(' ');
    const std::string_view time = space == std::string_view::npos ? copy.time : copy.time.substr(space + 1);
    WriteTitle(name + L" " + utility.CToW(time).c_str() + L"\n", kCopyTitleColour, kCopyTitleIndent);
    WriteWords(CString(utility.CToW(copy.line)) + L"\n", kCopyWordsIndent);
    ScrollDisplayToEnd();
    return true;
}
