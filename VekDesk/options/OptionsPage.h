#pragma once
// What every page of the options window shares: a child dialog of 431 x 427
// at (147, 26) with its background picture and the labels drawn over it, the
// save (9102) and cancel (9090) buttons, Enter and Escape swallowed, frames
// sent through the options window and the operator's own info.ini.
#include <string>
#include <string_view>
#include <vector>

#include "CDefaultButton.h"
#include "CDialog.h"
#include "CPaint.h"
#include "DialogTemplate.h"
#include "SkinPicture.h"

class CSetSystemDlg;

class OptionsPage : public CDialog {
public:
    static constexpr int IDC_SAVE = 9102;
    static constexpr int IDC_CANCEL = 9090;
    static constexpr int LEFT = 147;
    static constexpr int TOP = 26;
    static constexpr int WIDTH = 431;
    static constexpr int HEIGHT = 427;

    // A text the page's picture would carry; drawn at (x, y).
    struct Label {
        const wchar_t* text;
        int x;
        int y;
    };

    // Registers a page template: a child of the page size with these
    // controls, then, unless the page has its own row of buttons, the save
    // and cancel buttons. True, for load time.
    static bool RegisterTemplate(UINT templateId, std::vector<ControlTemplate> controls, bool saveAndCancel = true);
    // A control of a page template at its place.
    static ControlTemplate Control(int id, const wchar_t* className, DWORD style, RECT place,
                                   const wchar_t* text = L"");

    // The operator's settings file, "<own user id>\info.ini".
    static std::string InfoFileName();

    // Creates the page from its template inside the options window, hidden.
    bool CreateIn(CSetSystemDlg& options);

protected:
    // The frame of the pages' edit boxes.
    static constexpr COLORREF EDIT_BORDER_COLOUR = 0xAEA9A6;

    // A text's length as the limits of the pages count it.
    static int Length(const CString& text);

    OptionsPage(UINT templateId, const wchar_t* background, std::vector<Label> labels, UINT closeDelayMs);

    // Button 9102.
    virtual void Save() = 0;
    // The page's own commands; true when taken.
    virtual bool OnPageCommand(int id) { return false; }

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

    CSetSystemDlg& Options() const { return *options_; }
    // The skinned message box of the page: caption "Vekora", no time-out.
    int ShowMessage(const CString& text, UINT flags = MB_ICONEXCLAMATION);
    // Gives the field the focus with all its text selected.
    void FocusAll(int id);
    CString FieldText(int id) const;
    // Trimmed at both ends.
    CString TrimmedText(int id) const;
    bool IsChecked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
    void Check(int id, bool checked) { CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED); }
    void Enable(int id, bool enabled);
    // A button of the bottom row at x.
    void SkinButton(CDefaultButton& button, int id, const wchar_t* text, int x);

    CDefaultButton m_btnSave;
    CDefaultButton m_btnCancel;

private:
    const wchar_t* background_;
    std::vector<Label> labels_;
    UINT closeDelayMs_;
    SkinPicture picture_;
    CSetSystemDlg* options_ = nullptr;
};
