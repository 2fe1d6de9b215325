#pragma once
// The screen capture: the screen frozen when the window is made, shown whole
// in a topmost window, where the operator draws and adjusts a selection; a
// double click inside it saves the selection as a 24-bit BMP named by a new
// GUID under "CatchScreen\" (and puts it on the clipboard) and ends with
// IDOK. Right click or Escape drops the selection, or leaves without one.
#include "CDialog.h"
#include "CEdit.h"
#include "CRectTracker.h"

class CCatchScreenDlg : public CDialog {
public:
    enum { IDD = 9080 };
    enum Control : int { IDC_TIPS = 9211 };

    explicit CCatchScreenDlg(CWnd* parent = nullptr);
    ~CCatchScreenDlg() override;

    // The part of the screen in `rect`, clipped to it; null for an empty one.
    // With `frozen` the pixels come from the frozen screen and go to the
    // clipboard too. Free it with DeleteBitmap.
    HBITMAP CopyScreenToBitmap(const RECT* rect, bool frozen);
    // Writes a 24-bit BMP; false for no bitmap, one of at most 10 x 10
    // pixels, or a file that cannot be written.
    static bool SaveBitmapToFile(HBITMAP bitmap, const wchar_t* path);

    // The file saved, or tried; read after IDOK.
    CString m_strFilePath;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message) override;
    void OnCancel() override;

private:
    void DropSelection();
    void Repaint();
    void ShowTips(CPoint point);
    void DrawInfoBox(CDC& dc, const CRect& selection) const;
    static CSize InfoBoxSize(CDC& dc, const CString (&lines)[6]);
    void Save();

    int m_nScreenWidth;
    int m_nScreenHeight;
    int m_nInfoShown = 0;
    int m_nSelecting = 0;
    int m_nHasSelection = 0;
    CPoint m_ptStart;
    CRectTracker m_tracker;
    HBITMAP m_hFrozen = nullptr;
    CEdit m_editTips;
    // The part of the selection a drag moves, and where the drag was last.
    int m_nDragHit = CRectTracker::hitNothing;
    CPoint m_ptDrag;
    CPoint m_ptCursor;
};
