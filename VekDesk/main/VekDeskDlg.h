#pragma once
// The tabbed main window (template 9000): the shared core with a row of tabs
// over the integrated conversation area and six browser panes of the
// server's pages, sized to the work area.
#include <array>
#include <memory>
#include <vector>

#include "CFont.h"
#include "common/CDataDlg.h"
#include "common/CDragDivider.h"
#include "common/CScrollingLabel.h"
#include "conversations/strTabPaneInfo.h"
#include "main/CMainWindowDlg.h"
#include "main/DeskLayout.h"
#include "SkinPicture.h"

class CIntegratedDlg;

class VekDeskDlg : public CMainWindowDlg {
public:
    enum { IDD = 9000 };

    enum OwnTimer : UINT_PTR {
        TIMER_NOTHING = 100,
        TIMER_DESTROY = 101,
    };

    enum Control : int {
        IDC_TAB_TALK = 9001,
        IDC_TAB_CRM = 9003,
        IDC_TAB_DATA = 9004,
        IDC_TAB_SEAT = 9006,
        IDC_TAB_SYS_SET = 9008,
        IDC_TAB_TEL = 9010,
        IDC_TAB_SMS = 9012,
        IDC_CLOSE = 9018,
        IDC_HELP = 9055,
        IDC_TITLE = 9128,
        IDC_MENU = 9157,
        IDC_DIVIDER = 9214,
        IDC_NOTICE_BUTTON = 9216,
        IDC_CHANGE = 9228,
        IDC_NOTICE_LINE = 9230,
        IDC_OPTIONS = 9239,
        IDC_OWN_NAME = 10013,
    };

    VekDeskDlg(CWnd* parent, CData* link);
    ~VekDeskDlg() override;

    // The tab shown first (9001 unless the host asks for another).
    void SetShowDlgID(UINT tabId);
    // The tab row's panes in the order of the tabs, and the tab shown now.
    const std::vector<strTabPaneInfo>& GetTabPanes() const { return tabPanes_; }
    UINT GetCurrentTab() const { return currentTab_; }

    bool OnReadWindowMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    HRESULT Fire_ChangeTab(LONG tabindex, LONG menuLevel1, LONG menuLevel2) override;
    HRESULT Fire_ShowKBDetail(BSTR title, BSTR content, LONG left, LONG top) override;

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
    // The head picture, and the visitor list while it has rows, show the hand.
    bool ShowsHandOver(HWND window) const;
    void CreateDlg();
    // Layout, tabs and painting.
    CSize PlaceFirstTime();
    void BindSkinnedButtons(CDataExchange* dx);
    void CreateBrowserPanes(const DeskLayout& layout);
    void AddTabPane(int tabId, CWnd* pane, const CString& address);
    void ShowFirstTab();
    void SetSkin();
    void SetTabUI();
    DeskLayout Layout() const;
    void PlaceControls();
    void PlaceSideColumn(const DeskLayout& layout);
    void SetWindowRegion();
    void OnTabCommand(UINT tabId);
    void ShowDlg(UINT tabId);
    void PressTabButton(UINT tabId);
    void SetDrawRect(bool noticeStripShown);
    void DoResize(int delta);
    void PaintHeaderBox(CDC& dc, const CRect& box, const CRect& header, const wchar_t* text);
    void SwitchToClassic();

    UINT showDlgId_ = IDC_TAB_TALK;
    UINT currentTab_ = IDC_TAB_TALK;
    std::vector<strTabPaneInfo> tabPanes_;
    std::vector<std::unique_ptr<CDataDlg>> browserPanes_;
    // The colours of the lines under the tab row: the shown tab's.
    std::array<COLORREF, strTabPaneInfo::COLOUR_COUNT> tabColours_;
    std::array<CDefaultButton, 17> skinnedButtons_;
    CDragDivider divider_;
    CScrollingLabel noticeLine_;
    SkinPicture background_;
    CFont headerFont_;
    int treeBottom_ = 0;
    std::unique_ptr<CIntegratedDlg> integrated_;
    bool noticeStripShown_ = false;
};
