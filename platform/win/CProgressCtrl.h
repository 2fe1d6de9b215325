#pragma once
#include "CWnd.h"

class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    int SetPos(int position);
    int GetPos() const;
    int SetStep(int step);
    int StepIt();

protected:
    // The PBM_ messages do what the members of the same names do.
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    QWidget* CreateWidget(QWidget* parent, DWORD style) override;
    bool ErasesBackground() const override { return false; }

private:
    int step_ = 10;
};
