#include "CPictureEx.h"

BOOL CPictureEx::Load(LPCTSTR path) { return path && player_.Load(path); }

void CPictureEx::UnLoad() { player_.Unload(); }

BOOL CPictureEx::Draw() {
    if (!player_.Play(*this)) return FALSE;
    player_.SetPaused(!IsWindowVisible());
    return TRUE;
}

// A hidden animation (a pane that has loaded, a pane behind another tab)
// would wake the program on every frame for nothing.
void CPictureEx::OnShowWindow(BOOL show, UINT status) {
    CStatic::OnShowWindow(show, status);
    player_.SetPaused(!show);
}
