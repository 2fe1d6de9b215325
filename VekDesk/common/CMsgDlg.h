#pragma once
// The skinned message box: the skin's frame and title, an icon, the text in
// the client's font, OK or Yes and No, and a close button. It sizes itself to
// its text, stays on top and may end itself after a time-out.
#include <deque>
#include <optional>
#include <vector>

#include "CDefaultButton.h"
#include "CDialog.h"
#include "CPaint.h"
#include "CStatic.h"
#include "CTransparentStatic.h"
#include "SkinPicture.h"

class CMsgDlg : public CDialog {
public:
    static constexpr UINT IDD = 9060;
    static constexpr int IDC_ICON = 9204, IDC_CLOSE = 9072, IDC_YES = 9205, IDC_NO = 9206, IDC_TEXT = 9207;
    // What the box returns when its time-out ended it.
    static constexpr int RESULT_TIMED_OUT = IDIGNORE;

    explicit CMsgDlg(CWnd* parent = nullptr);
    ~CMsgDlg() override;

    // The client ends and waits for nobody: every box shown now ends with
    // `result`, and every later one returns it at once without showing.
    static void EndEvery(int result);

    UINT m_flags = MB_OK;
    HWND m_owner = nullptr;
    int m_timeOut = 0;  // milliseconds; 0 or less: none
    CPaint m_paint;
    CString m_caption = L"Vekora";
    CString m_text;  // lines separated by line feeds
    CStatic m_icon;
    CDefaultButton m_close;
    CDefaultButton m_yes;
    CDefaultButton m_no;
    CTransparentStatic m_textLabel;

    // Tests answer boxes in place of the operator: each queued answer is what
    // the next ShowSkinMessageBox returns without showing its box.
    struct ShownBox {
        CString text;
        CString caption;
        UINT flags;
    };
    static void AnswerNext(int result);
    // Once the queued answers are used up, every box returns `result`
    // (nullopt: boxes show again).
    static void AnswerEvery(std::optional<int> result);
    // The next queued answer, if any; the box it answers is recorded.
    static std::optional<int> TakeAnswer(const ShownBox& box);
    // The boxes answered so far, oldest first; the record is emptied.
    static std::vector<ShownBox> TakeAnsweredBoxes();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool IsYesNo() const;
    int YesResult() const;
    CSize MeasureText() const;
    int TextTop() const;
    void PlaceButtons(int width, int height);
    void PlaceBox(int width, int height);
    void PlaceCloseButton(int width);
    void ShowIcon();
    void Paint();

    SkinPicture iconPicture_;
    static std::deque<int> answers_;
    static std::optional<int> standingAnswer_;
    static std::vector<ShownBox> answered_;
    static std::vector<CMsgDlg*> shown_;
};
