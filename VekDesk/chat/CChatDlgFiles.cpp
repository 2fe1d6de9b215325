// CChatDlg: files, screen shots and pictures: sending, offers from the peer,
// their links, and pictures in the display.
#include <filesystem>

#include "CFileDialog.h"
#include "chat/CCatchScreenDlg.h"
#include "CFrameReader.h"
#include "CFrameWriter.h"
#include "chat/CChatDlg.h"
#include "chat/CFileDlg.h"
#include "chat/CGroupDlg.h"
#include "chat/ChatClock.h"
#include "chat/ChatLineHeader.h"
#include "chat/ChatMessages.h"
#include "chat/FileNames.h"
#include "CInfoMgr.h"
#include "common/CTextInfo.h"
#include "CUtility.h"
#include "DroppedFiles.h"
#include "main/VekDeskMessages.h"
#include "MsgCodes.h"
#include "ShellOpen.h"
#include "SystemMessageBox.h"
#include "Utf8.h"

namespace {

// Starts and accepts file transfers for the chat page and shows them in the display. Outgoing
// files, dropped files and screen shots pass the same gates: a colleague or visitor peer, a
// present peer, no open strip, and SendRefusal. They then hand path and size to the file panel
// through StartSending. An offer from the peer arrives through OnUserFile or OnWebFile, is re-sent
// to the window as WM_FILE_CONTROL, and ends in TakeOffer. ShowIncomingOffer writes the offer line
// with its save and refuse links, and m_incomingFile.linkPosition ties clicks on those links to
// AnswerIncomingFile. m_nIncomingFilePending blocks new sends until the offer is answered.
constexpr std::int64_t kVisitorLimit = 0x500000;
constexpr std::int64_t kButtonLimit = 0x40000000;
constexpr int kOfferedNameChars = 79;
constexpr int kRefusalBytes = 1024;
constexpr int kRefusalTextBytes = 400;
constexpr int kDropPathChars = 260;
constexpr UINT kPictureWaitMs = 60000;
constexpr int kSubCodeOffset = 8;
constexpr int kColleagueSizeOffset = 9;
constexpr int kColleagueNameOffset = 13;
constexpr int kFileVisitorKeyOffset = 8;
constexpr int kVisitorSizeOffset = 40;
constexpr int kVisitorNameOffset = 44;
constexpr int kFileTitleIndent = 0;
constexpr int kPictureIndent = 200;

const wchar_t* const kBoxCaption = L"Vek";
const wchar_t* const kOfferLinks = L"(另存为:拒绝)";
const wchar_t* const kSaveLink = L"另存为";
const wchar_t* const kRefuseLink = L"拒绝";
const wchar_t* const kOpenLinks = L"打开文件 打开文件夹";
const wchar_t* const kOpenFile = L"打开文件";
const wchar_t* const kOpenFolder = L"打开文件夹";
const wchar_t* const kNoServer = L"连接文件服务器失败！";

// Converts the wide text to UTF-8 and builds the filesystem path from that, so non-ASCII names
// reach std::filesystem intact.
std::filesystem::path FilePathOf(const CString& text) { return sys::Utf8::FromWide(text.str()); }

// Returns -1 when the size cannot be read, for example for a missing file. FileRefusal then
// rejects it through its size <= 0 rule.
std::int64_t FileSize(const CString& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(FilePathOf(path), error);
    return error ? -1 : static_cast<std::int64_t>(size);
}

void WarnBox(HWND owner, const wchar_t* text) { MessageBox(owner, text, kBoxCaption, MB_ICONEXCLAMATION); }

}  // namespace

// ---------------------------------------------------------------- sending

// Why a new transfer may not start now; null when it may.
const wchar_t* CChatDlg::SendRefusal(bool anotherRuns) const {
    // One transfer at a time: a visible panel, a picture still moving, or an unanswered offer each
    // block a new send, checked in that order.
    if (anotherRuns) return L"只能发送一个文件传输！";
    if (m_pFileDlg->m_nBusy && m_pFileDlg->m_nPicture) return L"当前正在传输图片，请稍候再传！";
    if (m_nIncomingFilePending) return L"请先接收或取消当前文件传输！";
    return nullptr;
}

// Why this file is never sent; null when it may go.
const wchar_t* CChatDlg::FileRefusal(const CString& path, std::int64_t size) const {
    if (FileNames::IsRefusedForSending(path.str())) return L"此类型文件存在潜在的不安全因素，不能发送。";
    if (size <= 0) return L"文件大小为0，不能发送！";
    return nullptr;
}

// Group and supervised pages have neither a colleague nor a visitor, so sending files does nothing
// there.
void CChatDlg::SendFile() {
    if (!Colleague() && !Visitor()) return;
    if (IsPeerAbsent()) return AppendMessage(0, CTextInfo::Instance()->Get(CTextInfo::MT0104));
    if (m_pGroupDlg->IsWindowVisible()) return AppendMessage(0, L"正在添加多人对话中，无法进行发送文件");
    if (m_bFileStripShown) return;
    if (const wchar_t* refusal = SendRefusal(m_pFileDlg->IsWindowVisible())) return WarnBox(m_hWnd, refusal);
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, CTextInfo::Instance()->Get(CTextInfo::UT0125), this);
    if (dialog.DoModal() != IDOK) return;
    m_strSentFilePath = dialog.GetPathName();
    m_nSentFileSize = FileSize(m_strSentFilePath);
    // SendRefusal is asked again after the modal file dialog because the page keeps receiving
    // frames while the dialog is open, and an offer or transfer may have begun meanwhile.
    if (const wchar_t* refusal = SendRefusal(m_pFileDlg->IsWindowVisible())) return WarnBox(m_hWnd, refusal);
    if (const wchar_t* refusal = FileRefusal(m_strSentFilePath, m_nSentFileSize)) return WarnBox(m_hWnd, refusal);
    // 0x500000 bytes is 5 MiB for visitors. Because a larger file already returned here, only
    // colleague transfers can reach the 0x40000000 (1 GiB) check below.
    if (Visitor() && m_nSentFileSize > kVisitorLimit) return AppendMessage(0, L"文件过大，大小不能超过5M！");
    if (Visitor()) NotifyVisitorOfFile(FileNames::BaseName(m_strSentFilePath.str()).c_str());
    if (m_nSentFileSize > kButtonLimit) return AppendMessage(0, L"文件过大，大小不能超过1G！");
    if (!StartSending(m_strSentFilePath, m_nSentFileSize)) return WarnBox(m_hWnd, kNoServer);
    // Only picture names are echoed into the display as pictures. Other files show only in the
    // file panel.
    if (FileNames::IsPictureName(m_strSentFilePath.str())) AppendPicture(1, m_strSentFilePath);
}

// Only the first dropped path is used, into a buffer of 260 characters plus the terminator; a
// folder is ignored without a message.
void CChatDlg::SendDroppedFile(const ENDROPFILES* drop) {
    if (!drop || (!Colleague() && !Visitor())) return;
    if (IsPeerAbsent()) return AppendMessage(0, CTextInfo::Instance()->Get(CTextInfo::MT0104));
    if (m_bFileStripShown) return;
    if (const wchar_t* refusal = SendRefusal(m_pFileDlg->IsWindowVisible())) return WarnBox(m_hWnd, refusal);
    wchar_t first[kDropPathChars + 1] = {};
    if (!DragQueryFile(static_cast<HDROP>(drop->hDrop), 0, first, kDropPathChars + 1)) return;
    const CString path = first;
    std::error_code error;
    if (std::filesystem::is_directory(FilePathOf(path), error)) return;
    const std::int64_t size = FileSize(path);
    if (const wchar_t* refusal = FileRefusal(path, size)) return WarnBox(m_hWnd, refusal);
    if (Visitor() && size > kVisitorLimit) return AppendMessage(0, L"文件过大，大小不能超过5M！");
    if (Visitor()) NotifyVisitorOfFile(FileNames::BaseName(path.str()).c_str());
    // Unlike SendFile, a failed connection is reported as a system line in the display, not in a
    // message box.
    if (!StartSending(path, size)) return AppendMessage(0, kNoServer);
    if (FileNames::IsPictureName(path.str())) AppendPicture(1, path);
}

// The capture runs modally; its BMP goes out as a JPEG of the same name.
void CChatDlg::SendScreenShot() {
    if (!Colleague() && !Visitor()) return;
    if (IsPeerAbsent()) return AppendMessage(0, CTextInfo::Instance()->Get(CTextInfo::MT0104));
    if (m_bFileStripShown) return AppendMessage(0, CTextInfo::Instance()->Get(CTextInfo::MT0133));
    // An unanswered offer blocks the capture before it opens. m_nPictureIdle blocks it while a
    // previous shot is still on its way.
    if (m_nIncomingFilePending) return WarnBox(m_hWnd, L"请先接收或取消当前文件传输！");
    if (!m_nPictureIdle) return AppendMessage(0, L"当前正在传输图片中，请稍等......");
    // The flag stays 1 for exactly the span of the modal capture dialog.
    m_nCaptureRunning = 1;
    CCatchScreenDlg capture(this);
    if (capture.DoModal() == IDOK) SendCapturedPicture(capture.m_strFilePath);
    m_nCaptureRunning = 0;
}

// Only a picture on its way holds the next one up: one that cannot be made
// or sent frees the way at once.
void CChatDlg::SendCapturedPicture(const CString& bmp) {
    // The last three characters are replaced, so a path ending in ".bmp" becomes the same path
    // ending in ".jpg"; e.g. "C:\\t\\a.bmp" gives "C:\\t\\a.jpg".
    const CString jpg = CString(bmp.Left(bmp.GetLength() - 3)) + L"jpg";
    const std::string bmpPath = FilePathOf(bmp).string();
    const std::string jpgPath = FilePathOf(jpg).string();
    if (!CUtility::Instance()->Bmp24ToJpg(bmpPath.c_str(), jpgPath.c_str()))
        return AppendMessage(0, CTextInfo::Instance()->Get(CTextInfo::MT0134));
    std::error_code ignored;
    // The BMP is deleted once the JPEG exists, whether or not sending then succeeds.
    std::filesystem::remove(FilePathOf(bmp), ignored);
    if (!StartSending(jpg, FileSize(jpg))) return AppendMessage(0, kNoServer);
    // Only after a successful start is the way closed. It reopens through OnPictureGone, called by
    // the file panel, and the 60000 ms (60 s) timer is armed alongside.
    m_nPictureIdle = 0;
    SetTimer(TIMER_PICTURE, kPictureWaitMs);
    AppendPicture(1, jpg);
}

// The panel's start ends what it carried before, a screen shot still
// connecting too, and then frees the screen shot's wait.
bool CChatDlg::StartSending(const CString& path, std::int64_t size) {
    m_pFileDlg->SetFilePath(path);
    m_pFileDlg->SetFileSize(size);
    m_pFileDlg->FileButton().SetToolTipText(path);
    // The second argument is 0 here and 1 in TakeOffer, which uses the same panel for an incoming
    // offer.
    return m_pFileDlg->StartTransfer(m_pPeer, 0);
}

// The visitor learns that a file comes; the line is neither shown nor logged.
void CChatDlg::NotifyVisitorOfFile(const CString& name) {
    const CString time = ChatLineHeader::ClockTime(ChatClock::Now()).c_str();
    SendToWeb(time + L"\n系统消息：用户正在传送文件" + name + L"，请稍后……");
}

// Reopens the way for SendScreenShot by killing the wait timer and marking pictures idle.
void CChatDlg::OnPictureGone() {
    KillTimer(TIMER_PICTURE);
    m_nPictureIdle = 1;
}

// ---------------------------------------------------------------- offers from the peer

bool CChatDlg::OnUserFile(const CFrameReader& frame) {
    if (!IsOwnColleague(frame)) return false;
    SendWindowMsg(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(m_pPeer), 0);
    // SendMessage runs the handler before it returns, so passing the address of a frame that lives
    // only during this call is valid.
    SendMessage(WM_FILE_CONTROL, reinterpret_cast<WPARAM>(&frame));
    return true;
}

bool CChatDlg::OnWebFile(const CFrameReader& frame) {
    if (!IsOwnVisitor(frame, kFileVisitorKeyOffset)) return false;
    SendWindowMsg(WM_PEER_ACTIVITY, reinterpret_cast<WPARAM>(m_pPeer), 0);
    SendMessage(WM_FILE_CONTROL, reinterpret_cast<WPARAM>(&frame));
    return true;
}

// For a visitor the size is an int32 at byte 40 and the name runs from byte 44 up to the first
// FIELD_SEPARATOR. With no separator, find gives npos and the whole rest is taken. A frame too
// short for the size is dropped.
void CChatDlg::OnFileControl(const CFrameReader& frame) {
    if (Colleague()) return OnColleagueFileControl(frame);
    const std::optional<std::int32_t> size = frame.Int32At(kVisitorSizeOffset);
    if (!Visitor() || !size) return;
    const std::string_view text = frame.BytesFrom(kVisitorNameOffset);
    TakeOffer(*size, text.substr(0, text.find(FIELD_SEPARATOR)));
}

void CChatDlg::OnColleagueFileControl(const CFrameReader& frame) {
    const std::optional<char> subCode = frame.ByteAt(kSubCodeOffset);
    // Sub-code '5' is a new offer; '6' is the peer ending the transfer, the same byte
    // RefuseIncomingFile sends to a colleague.
    if (subCode == '5') {
        if (const std::optional<std::int32_t> size = frame.Int32At(kColleagueSizeOffset))
            TakeOffer(*size, frame.TextFrom(kColleagueNameOffset));
        return;
    }
    if (subCode != '6') return;
    // Clears every piece of offer and transfer state so a new send is no longer blocked. The offer
    // links leave the display only if they were written.
    m_nIncomingFilePending = 0;
    m_pFileDlg->m_nPicture = 0;
    m_pFileDlg->m_nBusy = 0;
    AppendMessage(0, L"对方终止文件传输！");
    m_pFileDlg->ForgetOffer();
    ShowFileStrip(false);
    if (m_incomingFile.linkPosition >= 0) RemoveOfferLinks();
    m_incomingFile = IncomingFile();
}

// The offered name is the peer's: only its base name is kept, at most 79
// characters. The component reports the real size once it has the offer.
void CChatDlg::TakeOffer(std::int64_t size, std::string_view gbkName) {
    // The name is sanitised before truncation; a 100-character name keeps its first 79 characters.
    const std::wstring name = FileNames::SafeOfferedName(CUtility::Instance()->CToW(gbkName));
    m_incomingFile = IncomingFile();
    m_incomingFile.size = size;
    m_incomingFile.name = name.substr(0, kOfferedNameChars).c_str();
    m_pFileDlg->SetFilePath(m_incomingFile.name);
    m_pFileDlg->SetFileSize(size);
    m_pFileDlg->StartTransfer(m_pPeer, 1);
}

// Kind 2 writes the line as the peer's. If the link text cannot be found, no links exist and the
// offer is not marked pending.
void CChatDlg::ShowIncomingOffer(const CString& name) {
    AppendMessage(2, L"给您发送文件：" + name + kOfferLinks);
    const LONG links = m_editDisplay.FindLast(kOfferLinks);
    if (links < 0) return;
    // The link text is 8 characters, "(" + 3 + ":" + 2 + ")". With "(" at 100, linkPosition is
    // 101, the save link spans 101–104, the refuse link 105–107, and RemoveOfferLinks deletes
    // 100–108.
    m_incomingFile.linkPosition = links + 1;
    SetLink(links + 1, links + 4, true);
    SetLink(links + 5, links + 7, true);
    m_nIncomingFilePending = 1;
}

void CChatDlg::ShowReceivedFile(const CString& path) {
    m_strReceivedFile = path;
    AppendMessage(0, L"已保存到\"" + path + L"\"" + kOpenLinks);
    const LONG links = m_editDisplay.FindLast(kOpenLinks);
    if (links < 0) return;
    // "打开文件" is 4 characters at links..links+4; after one space, "打开文件夹" is 5 characters at
    // links+5..links+10.
    SetLink(links, links + 4, true);
    SetLink(links + 5, links + 10, true);
}

void CChatDlg::SetLink(long first, long last, bool link) {
    CHARFORMAT2W format;
    format.dwMask = CFM_LINK;
    // Only CFM_LINK is in the mask, so turning the link off leaves the other character formatting
    // untouched.
    format.dwEffects = link ? CFE_LINK : 0;
    m_editDisplay.SetSel(first, last);
    m_editDisplay.SetSelectionCharFormat(format);
    m_editDisplay.SetSel(-1, -1);
}

// "(另存为:拒绝)" leaves the line once the offer is answered.
void CChatDlg::RemoveOfferLinks() {
    // Steps back one character from linkPosition to the "(" and deletes all 8 characters of the
    // link text.
    const long first = m_incomingFile.linkPosition - 1;
    SetLink(first, first + 8, false);
    m_editDisplay.SetSel(first, first + 8);
    m_editDisplay.ReplaceSel(L"");
    m_editDisplay.SetSel(-1, -1);
}

// ---------------------------------------------------------------- answers and links

// False when the offer still waits: the file could not be saved where the
// operator chose, and he may choose again.
bool CChatDlg::AnswerIncomingFile(int answer) {
    // Pending is cleared while answering and restored only when saving fails, so the offer still
    // blocks other sends. Answer 0 refuses; any other value saves.
    m_nIncomingFilePending = 0;
    if (answer == 0) {
        RefuseIncomingFile();
        return true;
    }
    if (SaveIncomingFile()) return true;
    m_nIncomingFilePending = 1;
    return false;
}

void CChatDlg::RefuseIncomingFile() {
    AppendMessage(0, L"您拒绝了对方发送来的文件(" + m_incomingFile.name + L")");
    if (const strUserInfo* colleague = Colleague()) {
        // A colleague hears only its user id and '6'.
        CFrameWriter frame(5);
        frame.AppendInt32(colleague->userId);
        frame.AppendByte('6');
        Send(MSG_SEND_FILE_USER, frame.Payload(), frame.Length());
    }
    if (const strWebInfo* visitor = Visitor()) {
        // A visitor's refusal carries site id, visitor key and the size clamped to INT32_MAX. Then
        // come the GBK name (at most 400 bytes), the display name and the second request field (at
        // most 200 bytes each), separated by FIELD_SEPARATOR.
        CFrameWriter frame(kRefusalBytes);
        frame.AppendInt32(visitor->siteId);
        frame.AppendBytes(std::string_view(visitor->visitorId, VISITOR_KEY_BYTES));
        frame.AppendInt32(static_cast<std::int32_t>(std::min<std::int64_t>(m_incomingFile.size, INT32_MAX)));
        frame.AppendBytes(FileNames::GbkName(m_incomingFile.name.str(), kRefusalTextBytes));
        frame.AppendByte(FIELD_SEPARATOR);
        frame.AppendBytes(FileNames::GbkName(visitor->displayName.c_str(), kRefusalTextBytes / 2));
        frame.AppendByte(FIELD_SEPARATOR);
        frame.AppendBytes(FileNames::GbkName(visitor->requestField2.c_str(), kRefusalTextBytes / 2));
        Send(MSG_SEND_FILE_WEB, frame.Payload(), frame.Length());
    }
    m_pFileDlg->ForgetOffer();
}

// The file is written new: a name without a dot keeps the offered name's
// extension, and a name that exists is never taken over. False when it
// cannot go where the operator chose: nothing was taken, the offer stands.
bool CChatDlg::SaveIncomingFile() {
    CFileDialog dialog(FALSE, nullptr, m_incomingFile.name, OFN_HIDEREADONLY, L"All Files (*.*)|*.*||", this);
    dialog.m_ofn.lpstrTitle = L"Save As";
    CString chosen = dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
    // Cancelling the save dialog counts as a refusal and returns true, so the links go away.
    if (chosen.IsEmpty()) {
        RefuseIncomingFile();
        return true;
    }
    const std::wstring extension = FileNames::FullExtension(m_incomingFile.name.str());
    // Chosen "C:\\d\\report" with offered "x.pdf" becomes "C:\\d\\report." plus the offered name's
    // extension. A chosen name with any dot keeps its own.
    if (FileNames::BaseName(chosen.str()).find(L'.') == std::wstring::npos && !extension.empty())
        chosen += (L"." + extension).c_str();
    const std::filesystem::path wanted = FilePathOf(chosen);
    const std::filesystem::path free =
        FileNames::FreePath(wanted.parent_path(), FileNames::BaseName(chosen.str()));
    const CString path = sys::Utf8::ToWide(free.string()).c_str();
    m_pFileDlg->SetFilePath(path);
    if (m_incomingFile.linkPosition < 0) return true;
    const HRESULT accepted = m_pFileDlg->AcceptOffer(path);
    // A failure leaves the offer open: false keeps the links in the display so the operator can
    // pick another place.
    if (FAILED(accepted)) {
        AppendMessage(0, CTextInfo::Instance()->Get(CTextInfo::MT0127));
        return false;
    }
    // Any success code other than S_OK shows the file strip.
    if (accepted != S_OK) ShowFileStrip(true);
    return true;
}

void CChatDlg::OnLinkClick(const ENLINK& link) {
    const long offer = m_incomingFile.linkPosition;
    // A click counts as an offer click when it lies within linkPosition..linkPosition+6. A start
    // at linkPosition saves, and one at linkPosition+4 refuses.
    if (offer >= 0 && link.chrg.cpMin >= offer && link.chrg.cpMax <= offer + 6) {
        // A failed save returns before the links are removed, so they can be clicked again.
        if (link.chrg.cpMin == offer && !AnswerIncomingFile(2)) return;
        if (link.chrg.cpMin == offer + 4) AnswerIncomingFile(0);
        RemoveOfferLinks();
        m_incomingFile = IncomingFile();
        return;
    }
    // Any other link is read back from the display, trimmed, and handled by its text.
    CString text;
    m_editDisplay.GetTextRange(link.chrg.cpMin, link.chrg.cpMax, text);
    text.Trim();
    OpenLink(text);
}

// A received file is never run: documents and pictures open in their viewer,
// anything else shows its folder.
void CChatDlg::OpenLink(const CString& text) {
    if (text == kOpenFile) {
        if (m_strReceivedFile.IsEmpty() || !sys::ShellOpen::OpenReceivedFile(FilePathOf(m_strReceivedFile)))
            AppendMessage(0, L"对不起打开文件失败，此文件非法文件");
        return;
    }
    if (text == kOpenFolder) {
        if (!m_strReceivedFile.IsEmpty()) sys::ShellOpen::OpenFolder(FilePathOf(m_strReceivedFile).parent_path());
        return;
    }
    const CString lower = CString(text).MakeLower();
    if (lower.Left(4) == L"http") sys::ShellOpen::Open(text.str());
    if (lower.Left(3) == L"www") sys::ShellOpen::Open((L"http://" + text).str());
}

// ---------------------------------------------------------------- the strip and pictures

void CChatDlg::ShowFileStrip(bool shown) {
    // Nothing is relaid when the strip is already in the wanted state.
    if (static_cast<bool>(m_bFileStripShown) == shown) return;
    m_bFileStripShown = shown ? 1 : 0;
    // LayoutSidePanel works from m_rcLayout, which is filled from the client area if no layout has
    // run yet.
    if (m_rcLayout.IsRectEmpty()) GetClientRect(&m_rcLayout);
    LayoutSidePanel();
    m_pFileDlg->Relayout();
}

void CChatDlg::AppendPicture(int kind, const wchar_t* path) {
    CString name;
    // Kind 1 names the operator, empty if no own info exists. Any other kind needs a colleague or
    // visitor peer, and other pages write nothing.
    if (kind == 1) {
        const strUserInfo* me = CInfoMgr::Instance()->GetMyInfo();
        name = me ? CString(me->name) : CString();
    } else if (Colleague() || Visitor()) {
        name = PeerName();
    } else {
        return;
    }
    const CString time = ChatLineHeader::ClockTime(ChatClock::Now()).c_str();
    WriteTitle(name + L" " + time + L"\n", kind == 1 ? OWN_TITLE_COLOUR : PEER_TITLE_COLOUR, kFileTitleIndent);
    // The picture is indented 200 twips under its title, and the indent returns to 0 afterwards so
    // later lines are unaffected.
    SetIndent(kPictureIndent);
    m_editDisplay.SetSel(-1, -1);
    // If the picture cannot be inserted, its base name stands in its place as text.
    if (!m_editDisplay.InsertPicture(path, L"")) m_editDisplay.SetText(FileNames::BaseName(path).c_str());
    m_editDisplay.SetText(L"\n");
    SetIndent(kFileTitleIndent);
    ScrollDisplayToEnd();
}
