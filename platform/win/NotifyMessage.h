#pragma once
// A control's WM_NOTIFY: the header names the control and the code, the
// control sees it first (OnChildNotify), then its parent gets it.
#include "WinDefs.h"

class CWnd;

LRESULT SendNotify(CWnd& control, NMHDR& header, UINT code);
