#pragma once
// Values between page scripts (as Qt WebChannel hands them over) and automation.
#include <QVariant>

#include "ComResult.h"
#include "Variant.h"

class DispatchChannelObject;

namespace script_values {

// Fills the empty `out` from a script value: a whole number of 32 bits as
// VT_I4, a text as VT_BSTR, a boolean as VT_BOOL, null as VT_EMPTY, and a page
// function ({"scriptFunction": id}) as VT_DISPATCH that runs it through
// `owner`. DISP_E_TYPEMISMATCH for anything else.
HRESULT ToVariant(const QVariant& value, DispatchChannelObject* owner, VARIANT* out);

// The script value of a number, text or boolean; null for any other type.
QVariant FromVariant(const VARIANT& value);

}  // namespace script_values
