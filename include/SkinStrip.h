#pragma once
// A skin strip: a picture of four equal frames side by side, one per state
// of the control that shows it.
#include "SkinPicture.h"

class SkinStrip : public SkinPicture {
public:
    enum Frame { NORMAL = 0, HOVER = 1, PRESSED = 2, DISABLED = 3 };

    // "Skin\Default\<name>.bmp".
    bool LoadSkin(const CString& name) { return Load(L"Skin\\Default\\" + name + L".bmp"); }
    int FrameWidth() const { return GetSize().cx / 4; }
    CRect FrameSource(Frame frame) const {
        return CRect(FrameWidth() * frame, 0, FrameWidth() * (frame + 1), GetSize().cy);
    }
    // Button faces and arrows keep 3 pixels on every side when stretched.
    static constexpr SkinEdges EDGES{3, 3, 3, 3};
    // The text of a disabled skinned control.
    static constexpr COLORREF DISABLED_TEXT = RGB(160, 160, 160);
};
