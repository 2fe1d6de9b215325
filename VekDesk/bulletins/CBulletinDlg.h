#pragma once
// The bulletin list (template 9044), "公告": the stored bulletins, newest
// first, unread ones bold; opens one in the viewer, deletes the checked ones
// by their key, and opens the publishing dialog. While open it stores the
// bulletins the server sends, before the main window does, and tells the
// main window on the bus.
#include <string>
#include <string_view>
#include <vector>

#include "bulletins/BulletinTable.h"
#include "CBitmap.h"
#include "CDefaultButton.h"
#include "CFont.h"
#include "CListCtrl.h"
#include "CMyHeaderCtrl.h"
#include "common/ToolWindow.h"

class CFrameReader;
class CNewBulletinDlg;
class CSeeBulletinDlg;

class CBulletinDlg : public ToolWindow {
public:
    enum { IDD = 9044 };
    enum Control : int {
        IDC_TITLE_CLOSE = 9018,
        IDC_CLOSE = 9072,
        IDC_DELETE = 9135,
        IDC_SELECT_ALL = 9142,
        IDC_PUBLISH = 9143,
        IDC_MINIMIZE = 9144,
        IDC_MAXIMIZE = 9145,
        IDC_LIST = 9202,
    };
    static constexpr UINT IDB_SCROLL_SKIN = 9103;
    static constexpr int WIDE_CONTENT = 350;
    static constexpr int NARROW_CONTENT = 333;  // from ROWS_FOR_SCROLL rows on
    static constexpr int ROWS_FOR_SCROLL = 18;

    CBulletinDlg();
    ~CBulletinDlg() override;

    bool OnRead(const char* frame, const int& length) override;

    void LoadBulletin();
    void DeleteChecked();
    void CheckAll();
    void OpenNewBulletinDlg();
    void OpenNewBulletinFor(const std::wstring& name);
    void OpenBulletinViewer(int row);
    void ShowBulletinById(int bulletinId);
    void SaveNewBulletin(const CFrameReader& frame);
    void SaveStoredBulletin(const CFrameReader& frame);

    bool OpenedForOneBulletin() const { return m_bForOneBulletin; }
    CNewBulletinDlg* GetPublishingDlg() const { return m_pNewBulletin; }
    CSeeBulletinDlg* GetViewer() const { return m_pViewer; }
    const std::vector<StoredBulletin>& Rows() const { return m_rows; }

    // What the dialogs it opened tell it.
    void OnPublishingClosed();
    void OnViewerClosed();
    void OnBulletinRead(int bulletinId);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnDestroy() override;
    void PaintContent(CDC& dc) override;

private:
    void SkinControls();
    LRESULT DrawRow(const NMLVCUSTOMDRAW& draw);
    void Stored(const std::wstring& content);
    void Notify(const CFrameReader& frame, int kind);
    void Warn(const CString& text, UINT flags);

    CDefaultButton m_btnMinimize;
    CDefaultButton m_btnMaximize;
    CDefaultButton m_btnSelectAll;
    CDefaultButton m_btnPublish;
    CDefaultButton m_btnDelete;
    CDefaultButton m_btnClose;
    CListCtrl m_list;
    CMyHeaderCtrl m_header;
    CBitmap m_scrollSkin;  // the list's skinned scroll bars
    CFont m_boldFont;
    std::vector<StoredBulletin> m_rows;  // the last load, in list order
    bool m_bForOneBulletin = false;
    CNewBulletinDlg* m_pNewBulletin = nullptr;
    CSeeBulletinDlg* m_pViewer = nullptr;
};
