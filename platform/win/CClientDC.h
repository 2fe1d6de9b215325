#pragma once
#include "CDC.h"

class CWnd;

// A DC of a window outside its paint: it measures text in the window's font.
// Drawing happens only in WM_PAINT, so outside a paint it draws nothing.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
};
