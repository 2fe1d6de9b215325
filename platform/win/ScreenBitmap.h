#pragma once
// The screen as a bitmap, parts of bitmaps, their pixel rows as a 24-bit
// bottom-up DIB holds them, and a bitmap on the clipboard. Handles are
// CBitmap handles: freed with DeleteBitmap or owned by a CBitmap.
#include <functional>
#include <vector>

#include "WinDefs.h"

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// The whole primary screen as it shows now; null when it cannot be read.
HBITMAP CopyScreenBitmap();
// Tests: the picture file that stands for the screen from now on; null
// returns to the real screen.
void SetScreenCopyOverride(const wchar_t* pictureFile);
// A new bitmap of `rect` (within the source) of `source`; null when empty.
HBITMAP CopyBitmapRect(HBITMAP source, const RECT& rect);
// The colour of one pixel; CLR_INVALID outside the bitmap.
COLORREF GetBitmapPixel(HBITMAP bitmap, int x, int y);
// The rows of the bitmap, last row first, 3 bytes a pixel (blue, green,
// red), each row padded to a multiple of 4 bytes. FALSE for a null bitmap.
BOOL GetDIBRows24(HBITMAP bitmap, std::vector<BYTE>& rows);
// Puts a copy of the bitmap on the clipboard.
BOOL SetClipboardBitmap(HBITMAP bitmap);
