#pragma once
// A static text drawn without a background, over whatever its parent painted.
#include "CStatic.h"

class CTransparentStatic : public CStatic {
public:
    // Returns the previous colour.
    COLORREF SetTextColor(COLORREF colour);

protected:
    void OnAttached() override;
    void OnPaint() override;

private:
    UINT TextFormat() const;

    COLORREF textColour_ = RGB(0, 0, 0);
};
