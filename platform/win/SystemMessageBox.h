#pragma once
// The plain system message box. Tests answer boxes ahead of time: each answer
// queued with AnswerNext ends the next box at once, and the box's text and
// caption are kept for the test to read.
#include <deque>

#include "CString.h"
#include "WinDefs.h"

class CWnd;

class SystemMessageBox {
public:
    static int Show(CWnd* owner, LPCTSTR text, LPCTSTR caption, UINT type);
    static void AnswerNext(int result);
    static CString LastText();
    static CString LastCaption();
    static int ShownCount();

private:
    static std::deque<int>& Answers();
};

int AfxMessageBox(LPCTSTR text, UINT type = MB_OK);
int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
