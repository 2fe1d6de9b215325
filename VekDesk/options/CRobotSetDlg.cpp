/*
 * Builds and runs the robot page. A registered control template lays out the switch, the delay
 * field, the question and answer fields and six buttons, and OnInitDialog skins them and fills
 * them from the store through LoadRobot. Each control does its work at its own click through
 * OnPageCommand. The switch and the delay are written both to info.ini [Robot] and to CInfoMgr,
 * teaching goes through RobotKnowledge, and export and import go through KnowledgeFile after the
 * file-dialog and own-database checks. The knowledge editor is a separate window held in editor_;
 * while it is open the options window takes no input, and OnEditorClosed undoes that and reloads
 * the page.
 */
#include "options/CRobotSetDlg.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "CFileDialog.h"
#include "CInfoMgr.h"
#include "CUtility.h"
#include "WideText.h"
#include "chat/RobotKnowledge.h"
#include "common/CTextInfo.h"
#include "common/CUserDatabase.h"
#include "common/PayloadText.h"
#include "common/TemplateControls.h"
#include "main/VekDeskMessages.h"
#include "options/CSetSystemDlg.h"
#include "robot/CRobotEditDlg.h"
#include "robot/KnowledgeFile.h"

namespace {

constexpr COLORREF kRobotSetBorderColour = 0xADABAA;
constexpr COLORREF kSmallButtonTextColour = 0x797777;
const wchar_t* const kKnowledgeFilter = L"Data Files(*.dat)|*.dat||";

using T = TemplateControls;

// Each page button starts as a plain push button; OnInitDialog gives it its skin, text and font
// later.
ControlTemplate RobotSetButton(int id, RECT place) { return OptionsPage::Control(id, L"Button", BS_PUSHBUTTON, place); }

// The question and answer fields wrap and scroll vertically, so long texts stay within the field's
// width.
ControlTemplate TextField(int id, RECT place) {
    return OptionsPage::Control(id, L"Edit", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, place);
}

const bool registeredCRobotSetDlg = OptionsPage::RegisterTemplate(
    CRobotSetDlg::IDD,
    {OptionsPage::Control(CRobotSetDlg::IDC_ROBOT_ON, L"Button", BS_AUTOCHECKBOX, T::At(29, 56, 13, 13)),
     OptionsPage::Control(CRobotSetDlg::IDC_DELAY, L"Edit", ES_AUTOHSCROLL, T::At(105, 80, 52, 18)),
     RobotSetButton(CRobotSetDlg::IDC_SAVE_DELAY, T::At(185, 80, 36, 20)),
     TextField(CRobotSetDlg::IDC_QUESTION, T::At(52, 126, 364, 77)),
     TextField(CRobotSetDlg::IDC_ANSWER, T::At(52, 216, 364, 121)),
     RobotSetButton(CRobotSetDlg::IDC_LEARN, T::At(340, 347, 36, 20)),
     RobotSetButton(CRobotSetDlg::IDC_EDIT, T::At(381, 347, 36, 20)),
     RobotSetButton(CRobotSetDlg::IDC_EXPORT, T::At(200, 397, 72, 26)),
     RobotSetButton(CRobotSetDlg::IDC_IMPORT, T::At(274, 397, 72, 26)),
     RobotSetButton(CRobotSetDlg::IDC_EXIT, T::At(350, 397, 72, 26))},
    false);

// An exact, case-sensitive suffix test: "kb.dat" passes, while "kb" and "kb.DAT" both get ".dat"
// appended by ExportBase.
bool EndsWithDat(const std::wstring& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, L".dat") == 0; }

// The path goes to std::filesystem as UTF-8, and any error from the query counts as the file not
// being there.
bool Exists(const std::wstring& path) {
    std::error_code ignored;
    return std::filesystem::exists(WideText::ToUtf8(path), ignored);
}

// The operator's own database, however the path spells it: exporting onto
// it would replace it, importing it would merge it into itself.
bool IsOwnDatabase(const std::wstring& path) { return CUserDatabase::Instance()->HoldsFile(path); }

// The file the dialog chose; empty when cancelled.
std::wstring ChosenFile(BOOL open, CWnd* parent) {
    // The page asks before it replaces a file, so the dialog does not.
    CFileDialog dialog(open, nullptr, nullptr, OFN_HIDEREADONLY, kKnowledgeFilter, parent);
    // GetPathName is read only after IDOK, so a cancelled dialog gives the empty string that
    // callers test for.
    return dialog.DoModal() == IDOK ? std::wstring(dialog.GetPathName().GetString()) : std::wstring();
}

}  // namespace

CRobotSetDlg::CRobotSetDlg()
    : OptionsPage(IDD, L"BK_RobotSet.bmp",
                  {{L"开启机器人自动应答", 47, 56},
                   {L"自动应答时间", 29, 82},
                   {L"秒", 161, 82},
                   {L"机器人学习", 29, 106},
                   {L"问题：", 14, 128},
                   {L"答案：", 14, 218}},
                  CSetSystemDlg::CLOSE_DELAY_MS) {}

// An editor still open goes with the page.
CRobotSetDlg::~CRobotSetDlg() {
    // editor_ is non-null only between a successful OpenEditor and OnEditorClosed, so a page with
    // no editor open has nothing to tear down.
    if (!editor_) return;
    editor_->ForgetOwner();
    editor_->DestroyWindow();
}

BOOL CRobotSetDlg::OnInitDialog() {
    // The base page is set up first and the controls are subclassed after it; LoadRobot runs last,
    // so it fills controls that are already skinned.
    OptionsPage::OnInitDialog();
    m_chkRobotOn.SubclassDlgItem(IDC_ROBOT_ON, this);
    m_chkRobotOn.SetSkin(L"check");
    const std::pair<CMyEdit*, int> fields[] = {
        {&m_editDelay, IDC_DELAY}, {&m_editQuestion, IDC_QUESTION}, {&m_editAnswer, IDC_ANSWER}};
    for (const auto& [field, id] : fields) {
        field->SubclassDlgItem(id, this);
        field->SetBorderColor(kRobotSetBorderColour);
    }
    SkinSmallButton(m_btnSaveDelay, IDC_SAVE_DELAY, L"确定");
    SkinSmallButton(m_btnLearn, IDC_LEARN, L"添加");
    SkinSmallButton(m_btnEdit, IDC_EDIT, L"修改");
    SkinButton(m_btnExport, IDC_EXPORT, L"导出库", 200);
    SkinButton(m_btnImport, IDC_IMPORT, L"导入库", 274);
    SkinButton(m_btnExit, IDC_EXIT, L"退出", 350);
    LoadRobot();
    return TRUE;
}

void CRobotSetDlg::SkinSmallButton(CDefaultButton& button, int id, const wchar_t* text) {
    button.SubclassDlgItem(id, this);
    button.SetSkin(L"butRobot");
    button.SetTextColor(kSmallButtonTextColour);
    button.SetFont(&CInfoMgr::Instance()->BoldFont);
    button.SetWindowText(text);
    button.SetCursor(LoadCursor(nullptr, IDC_HAND));
}

// Fills the switch from CInfoMgr::RobotState and the delay field from RobotTime as a decimal, e.g.
// 30 shows as "30".
void CRobotSetDlg::LoadRobot() {
    RefreshState();
    SetDlgItemText(IDC_DELAY, std::to_wstring(CInfoMgr::Instance()->RobotTime).c_str());
}

// Only a stored state of exactly 1 ticks the box; 0 or any other value leaves it clear.
void CRobotSetDlg::RefreshState() { Check(IDC_ROBOT_ON, CInfoMgr::Instance()->RobotState == 1); }

// Ids not listed here return false so the caller can handle them. Exit closes the whole options
// window after the shared close delay.
bool CRobotSetDlg::OnPageCommand(int id) {
    switch (id) {
        case IDC_ROBOT_ON: SaveState(); return true;
        case IDC_SAVE_DELAY: SaveTime(); return true;
        case IDC_LEARN: LearnPair(); return true;
        case IDC_EDIT: OpenEditor(); return true;
        case IDC_EXPORT: ExportBase(); return true;
        case IDC_IMPORT: ImportBase(); return true;
        case IDC_EXIT: Options().CloseSoon(CSetSystemDlg::CLOSE_DELAY_MS); return true;
        default: return false;
    }
}

// The ini file is written before the store, and the message goes out last, so anything reacting to
// WM_ROBOT_STATE_CHANGED reads the new state. The options window itself answers that message with
// RefreshState.
void CRobotSetDlg::SaveState() {
    const int state = IsChecked(IDC_ROBOT_ON) ? 1 : 0;
    CUtility::Instance()->WriteIniInt("Robot", "State", state, InfoFileName().c_str());
    CInfoMgr::Instance()->RobotState = state;
    Options().SendWindowMsg(WM_ROBOT_STATE_CHANGED, 0, 0);
}

// The typed number is held to MIN_DELAY..MAX_DELAY (1..120 seconds): "0" becomes 1 and "500"
// becomes 120. In those cases the field is rewritten to show the value actually saved.
void CRobotSetDlg::SaveTime() {
    const int asked = PayloadText::Decimal(CUtility::Instance()->WToC(FieldText(IDC_DELAY).GetString()));
    const int delay = std::clamp(asked, MIN_DELAY, MAX_DELAY);
    if (delay != asked) SetDlgItemText(IDC_DELAY, std::to_wstring(delay).c_str());
    CUtility::Instance()->WriteIniInt("Robot", "Time", delay, InfoFileName().c_str());
    CInfoMgr::Instance()->RobotTime = delay;
    ShowMessage(L"自动应答时间设置成功");
}

// A failed look-up is reported as the failure it is, never as a duplicate.
void CRobotSetDlg::LearnPair() {
    // The checks run in order and the first that fails ends the call: an empty question or answer
    // after trimming, then a question whose knowledge key is shorter than MIN_KEY_LENGTH (2), then
    // either text longer than MAX_TEXT_LENGTH (500) as GetStringLen counts it.
    const std::wstring question = TrimmedText(IDC_QUESTION).GetString();
    const std::wstring answer = TrimmedText(IDC_ANSWER).GetString();
    if (question.empty() || answer.empty()) return static_cast<void>(ShowMessage(CTextInfo::Text(CTextInfo::MT0090)));
    if (RobotKnowledge::KeyOf(question).size() < MIN_KEY_LENGTH)
        return static_cast<void>(ShowMessage(CTextInfo::Text(CTextInfo::MT0079)));
    CUtility& utility = *CUtility::Instance();
    if (utility.GetStringLen(question) > MAX_TEXT_LENGTH || utility.GetStringLen(answer) > MAX_TEXT_LENGTH)
        return static_cast<void>(ShowMessage(CTextInfo::Text(CTextInfo::MT0091)));
    switch (RobotKnowledge::Teach(question, answer)) {
        // Only a newly added pair clears both fields, so a known or failed pair stays on screen to
        // be changed and tried again.
        case RobotKnowledge::Outcome::Added:
            SetDlgItemText(IDC_QUESTION, L"");
            SetDlgItemText(IDC_ANSWER, L"");
            ShowMessage(CTextInfo::Text(CTextInfo::MT0096));
            break;
        case RobotKnowledge::Outcome::Known: ShowMessage(CTextInfo::Text(CTextInfo::MT0095)); break;
        case RobotKnowledge::Outcome::Failed: ShowMessage(CTextInfo::Text(CTextInfo::MT0094)); break;
    }
}

void CRobotSetDlg::OpenEditor() {
    // Only one editor exists at a time: a click while one is open does nothing.
    if (editor_) return;
    editor_ = new CRobotEditDlg(this);
    // When the editor window cannot be made, the object is freed and editor_ is reset. A later
    // click can then try again, and the options window stays enabled.
    if (!editor_->CreateOnDesktop()) {
        delete editor_;
        editor_ = nullptr;
        return;
    }
    // The options window takes no input until OnEditorClosed enables it again.
    Options().EnableWindow(FALSE);
}

// editor_ is cleared first so the destructor does not touch the closed editor; then the switch and
// the delay are reloaded from the store.
void CRobotSetDlg::OnEditorClosed() {
    editor_ = nullptr;
    Options().EnableWindow(TRUE);
    LoadRobot();
}

// The file holds the knowledge tables only: it is written new, never copied
// from the operator's database.
void CRobotSetDlg::ExportBase() {
    std::wstring path = ChosenFile(FALSE, this);
    if (path.empty()) return;
    // The extension is added before the checks, so the own-database test and the overwrite
    // question both see the name that will be written.
    if (!EndsWithDat(path)) path += L".dat";
    // Exporting onto the operator's own database is refused, with EBUSY as the code in the
    // message.
    if (IsOwnDatabase(path))
        return static_cast<void>(ShowMessage(CTextInfo::Instance()->FillHexCode(CTextInfo::MT1003, EBUSY)));
    // An existing file is removed only after the user agrees. A refusal, or a failed removal, ends
    // the export before KnowledgeFile is called.
    if (Exists(path)) {
        if (ShowMessage(CTextInfo::Text(CTextInfo::MT0051), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
        std::error_code removed;
        std::filesystem::remove(WideText::ToUtf8(path), removed);
        if (removed) return static_cast<void>(ShowMessage(CTextInfo::Instance()->FillHexCode(CTextInfo::MT1003, removed.value())));
    }
    // KnowledgeFile::Export gives 0 on success and otherwise a code that is shown in the message.
    const int failure = KnowledgeFile::Export(path);
    ShowMessage(failure == 0 ? CTextInfo::Text(CTextInfo::MT0097) : CTextInfo::Instance()->FillHexCode(CTextInfo::MT1003, failure));
}

void CRobotSetDlg::ImportBase() {
    // The file must exist and must not be the operator's own database; the own-database case gets
    // the same message as a file that holds no knowledge tables.
    const std::wstring path = ChosenFile(TRUE, this);
    if (path.empty()) return;
    if (!Exists(path)) return static_cast<void>(ShowMessage(CTextInfo::Text(CTextInfo::MT0046)));
    if (IsOwnDatabase(path)) return static_cast<void>(ShowMessage(CTextInfo::Text(CTextInfo::MT0050)));
    // Each import outcome has its own message; the page's fields are not reloaded.
    switch (KnowledgeFile::Import(path)) {
        case KnowledgeFile::ImportResult::CannotOpen: ShowMessage(CTextInfo::Text(CTextInfo::MT0047)); break;
        case KnowledgeFile::ImportResult::NotKnowledge: ShowMessage(CTextInfo::Text(CTextInfo::MT0050)); break;
        case KnowledgeFile::ImportResult::Imported: ShowMessage(CTextInfo::Text(CTextInfo::MT0049)); break;
    }
}
