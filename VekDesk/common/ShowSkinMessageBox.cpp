#include "common/ShowSkinMessageBox.h"

#include "common/CMsgDlg.h"

int ShowSkinMessageBox(HWND owner, const CString& text, const CString& caption, UINT flags, int timeOut) {
    if (const auto answer = CMsgDlg::TakeAnswer({text, caption, flags})) return *answer;
    CMsgDlg box(CWnd::FromHandlePermanent(owner));
    box.m_caption = caption;
    box.m_text = text;
    box.m_flags = flags;
    box.m_owner = owner;
    box.m_timeOut = timeOut;
    return static_cast<int>(box.DoModal());
}
