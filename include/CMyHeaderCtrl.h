#pragma once
// The skinned column header of a list: a list hands over its header with
// SubclassWindow(list.GetHeaderCtrl()->m_hWnd). The header picture
// ("Skin\Default\headbmp.bmp" unless another is given) is stretched under
// the whole band; each column shows its title over it, with a thin line at
// its right edge. A missing picture leaves the band white.
#include "CHeaderCtrl.h"
#include "SkinPicture.h"

class CMyHeaderCtrl : public CHeaderCtrl {
public:
    CMyHeaderCtrl();
    // A file of the skin folder, such as "headbmp.bmp".
    void SetHeadBitmap(const CString& name);

protected:
    void OnAttached() override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }

private:
    void LoadPicture();
    void DrawTitle(CDC& dc, int index);

    CString pictureName_;
    SkinPicture picture_;
};
