#pragma once
// The system's file dialog, open or save, modal over its parent.
//
// Tests answer dialogs ahead of time: each answer queued with AnswerNext or
// CancelNext ends the next dialog at once, and what the dialog would have
// shown is kept for the test to read.
#include <deque>
#include <optional>

#include "CString.h"
#include "WinDefs.h"

class CWnd;

constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;

struct OPENFILENAME {
    LPCTSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
};

class CFileDialog {
public:
    // `filter` is "label|patterns|label|patterns||", patterns separated by
    // ';'. A chosen name without an extension gets `defaultExtension`.
    explicit CFileDialog(BOOL openFileDialog, LPCTSTR defaultExtension = nullptr, LPCTSTR fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR filter = nullptr,
                         CWnd* parent = nullptr);

    // IDOK with a chosen file, IDCANCEL otherwise.
    INT_PTR DoModal();
    CString GetPathName() const { return pathName_; }
    // The chosen file's extension, without its dot.
    CString GetFileExt() const;

    OPENFILENAME m_ofn;

    struct Shown {
        BOOL open = FALSE;
        CString title;
        CString fileName;
        CString filter;
        DWORD flags = 0;
    };
    // The path the next dialog returns as chosen.
    static void AnswerNext(const CString& path);
    static void CancelNext();
    static Shown LastShown();
    static int ShownCount();

private:
    static std::deque<std::optional<CString>>& Answers();
    CString WithDefaultExtension(const CString& path) const;
    std::optional<CString> AskUser() const;

    BOOL open_;
    CString defaultExtension_;
    CString fileName_;
    CString filter_;
    CWnd* parent_;
    CString pathName_;
};
