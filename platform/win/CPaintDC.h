#pragma once
#include "CDC.h"

class CWnd;

// The DC a window draws with while it handles WM_PAINT; elsewhere it draws
// nothing.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
};
