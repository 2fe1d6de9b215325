/*
 * Replaces the brush with a solid fill of the converted colour and always reports success.
 */
#include "CBrush.h"

#include "Colour.h"

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    brush_ = QBrush(Colour::ToQt(colour));
    return TRUE;
}
