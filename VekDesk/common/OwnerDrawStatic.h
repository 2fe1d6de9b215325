#pragma once
// A static that its class draws, as SS_OWNERDRAW makes one: every paint
// reaches DrawItem with the paint DC and the client rectangle.
#include "CStatic.h"

class OwnerDrawStatic : public CStatic {
public:
    virtual void DrawItem(LPDRAWITEMSTRUCT item) = 0;

protected:
    void OnPaint() override;
};
