#pragma once
// The classic main window (template 9067): the narrow form of the shared
// core, 287 x 574 pixels, with the operator tree or the visitor list, a
// quick-find box under the tree and a row of tool buttons. Its conversations
// open in the chat frame on the desktop; for the server's pages it asks the
// host for the tabbed form's tabs.
//
// The host creates it with `new` after a successful logon (or after the
// tabbed form, which it then resumes with WM_RESUME_LOGON), gives it the
// host window (SetMainpWnd) and calls Create(IDD). It deletes itself once
// destroyed.
#include <array>
#include <memory>

#include "CBitmap.h"
#include "CMyEdit.h"
#include "common/CScrollingLabel.h"
#include "main/CMainWindowDlg.h"

class CClassicFrameDlg;
class CSearchList;

class CClassicDlg : public CMainWindowDlg {
public:
    enum { IDD = 9067 };
    static constexpr int WIDTH = 287;
    static constexpr int HEIGHT = 574;

    enum OwnTimer : UINT_PTR {
        TIMER_SWITCH_FORM = 12,
        TIMER_DESTROY = 100,
    };

    enum Control : int {
        IDC_PREV = 9021,
        IDC_NEXT = 9026,
        IDC_FIND_EDIT = 9033,
        IDC_FIND = 9035,
        IDC_FIND_CLOSE = 9036,
        IDC_CLOSE = 9072,
        IDC_CAPTION = 9119,
        IDC_SMS = 9123,
        IDC_CONTACTS = 9144,
        IDC_VISITORS_TAB = 9145,
        IDC_NOTICE_ICON = 9149,
        IDC_TITLE = 9158,
        IDC_OWN_NAME = 9159,
        IDC_CHANGE = 9206,
        IDC_MENU = 9216,
        IDC_CRM = 10000,
        IDC_DATA = 10001,
        IDC_SEAT = 10002,
        IDC_OPTIONS = 10003,
        IDC_ROBOT = 10004,
        IDC_PHRASES = 10005,
        IDC_NOTICE_LINE = 10013,
    };

    // The placeholder of the quick-find edit.
    static constexpr const wchar_t* FIND_PLACEHOLDER = L"快速查找联系人";

    CClassicDlg(CWnd* parent, CData* link);
    ~CClassicDlg() override;

    void LoadUserTree() override;
    bool OnRead(const char* frame, const int& length) override;
    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Quick find: the matches of the edit's text in the pop-up above it.
    void OnButFind();
    void OnEnChangeFindEdit();
    void OnEnSetfocusEditSearch();
    void OnEnKillfocusEditSearch();

    CSearchList* GetSearchList() const { return searchList_.get(); }
    CClassicFrameDlg* GetChatFrame() const;
    bool IsStripShown() const { return stripShown_ == 1; }

    // The page calls that need the tabbed form's panes or its hand-over do
    // nothing here.
    HRESULT Fire_SuperviseUser(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_InsertDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_InterruptDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT Fire_TurnDialog(BSTR visitorId, BSTR userId, BSTR managerId, BSTR chatId, BSTR webId) override;
    HRESULT OpenChat2KnowBaseWin(LONG userId, BSTR fromName, BSTR toName, BSTR content) override;

protected:
    CWnd* Conversations() const override;
    void ShowNoticeStrip(bool shown) override;
    void OnPeerActivity(const strPeerInfo* peer) override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;

private:
    // Layout.
    void SetSkin();
    void SkinButtons();
    void SkinLabels();
    void SetTapUI();
    void SetSeeNotice(int show);
    void CutNoticeBackground();
    void PlaceTreeAndList();
    CRect Band() const;
    // The contacts view (tree and quick find) or the visitors view (list and
    // auto-accept).
    void ShowView(bool contacts);
    // Commands.
    void OnNoticeCommand();
    void OnWebPageButton(UINT tabId);
    bool ChatFrameVisible() const;
    bool EditCommand(WORD code);
    void OnClose();
    // Quick find.
    void CloseQuickFind();
    void OnFoundColleague(strUserInfo* colleague);
    void PlaceSearchList(int rows);
    int RowsThatFit() const;
    bool IsFindEdit(HWND window) const;
    CString FindText() const;
    // The pop-ups.
    void CreateChatFrame();
    void CreateSearchList();

    int stripShown_ = 0;
    CBitmap background_;
    std::array<CDefaultButton, 21> buttons_;
    CTransparentStatic caption_;
    CMyEdit findEdit_;
    CScrollingLabel noticeLine_;
    CClassicFrameDlg* frame_ = nullptr;
    HWND frameWnd_ = nullptr;
    std::unique_ptr<CSearchList> searchList_;
};
