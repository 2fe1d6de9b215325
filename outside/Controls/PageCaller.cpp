#include "PageCaller.h"

namespace {
HWND current = nullptr;
}  // namespace

HWND PageCaller::Current() { return current; }

PageCaller::PageCaller(HWND browser) : outer_(current) { current = browser; }

PageCaller::~PageCaller() { current = outer_; }
