#include "CToolTipCtrl.h"

#include <QWidget>

BOOL CToolTipCtrl::Create(CWnd*, DWORD) { return TRUE; }

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text) {
    QWidget* widget = tool ? tool->GetWidget() : nullptr;
    if (!widget) return FALSE;
    widget->setToolTip(QString::fromWCharArray(text ? text : L""));
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* tool) { AddTool(tool, text); }
