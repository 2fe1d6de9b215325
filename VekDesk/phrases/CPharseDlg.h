#pragma once
// The phrase picker below the knowledge page: the operator's phrases and the
// public ones. For now an empty panel of the size it is told.
#include "CDialog.h"

class CPharseDlg : public CDialog {
public:
    enum { IDD = 9032 };

    explicit CPharseDlg(CWnd* parent) : CDialog(IDD, parent) {}

    // Told before creation.
    int m_width = 0;
    int m_height = 0;
};
