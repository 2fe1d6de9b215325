#pragma once
#include "Bstr.h"

// The decimal number that `text` starts with, after blanks and an optional
// sign; 0 when it starts with none, the nearest LONG when it does not fit.
LONG LeadingNumber(BSTR text);
