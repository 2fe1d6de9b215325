/*
 * Implements the VARIANT operations over a small set of value types and their by-reference forms.
 * IsKnownType gates each public call, so an unsupported tag fails before anything is freed or
 * copied. VariantChangeType first reads through any by-reference chain with Dereferenced, a view
 * that owns nothing. It then builds the converted value in a separate variant through Converted
 * and its helpers, and only then clears and overwrites the destination.
 */
#include "Variant.h"

#include "ComInterfaces.h"

#include <cwctype>
#include <limits>
#include <optional>
#include <string>

namespace {

bool IsKnownValueType(VARTYPE type) {
    switch (type) {
    case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_INT: case VT_I8:
    case VT_BOOL: case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN:
        return true;
    default:
        return false;
    }
}

bool IsKnownType(VARTYPE type) {
    if (!(type & VT_BYREF)) return IsKnownValueType(type);
    const VARTYPE target = type & ~VT_BYREF;
    // A by-reference empty or null has nothing to point at, so VT_BYREF|VT_EMPTY is rejected,
    // while VT_BYREF|VT_VARIANT is accepted and followed later.
    return target == VT_VARIANT || (target != VT_EMPTY && target != VT_NULL && IsKnownValueType(target));
}

// A variant that points at another: the value it refers to, viewed without ownership.
VARIANT Dereferenced(const VARIANT& source) {
    if (!(source.vt & VT_BYREF)) return source;
    VARIANT view;
    VariantInit(&view);
    view.vt = source.vt & ~VT_BYREF;
    switch (view.vt) {
    // Followed recursively, so a chain of by-reference variants ends at the first value that is
    // held directly.
    case VT_VARIANT: return Dereferenced(*source.pvarVal);
    case VT_I2: view.iVal = *source.piVal; break;
    case VT_I4: view.lVal = *source.plVal; break;
    case VT_INT: view.intVal = *source.pintVal; break;
    case VT_I8: view.llVal = *source.pllVal; break;
    case VT_BOOL: view.boolVal = *source.pboolVal; break;
    case VT_BSTR: view.bstrVal = *source.pbstrVal; break;
    case VT_DISPATCH: view.pdispVal = *source.ppdispVal; break;
    case VT_UNKNOWN: view.punkVal = *source.ppunkVal; break;
    }
    return view;
}

std::optional<long long> IntegerOf(const VARIANT& value) {
    switch (value.vt) {
    case VT_EMPTY: return 0;
    case VT_I2: return value.iVal;
    case VT_I4: return value.lVal;
    case VT_INT: return value.intVal;
    case VT_I8: return value.llVal;
    // VARIANT_TRUE is -1, so true becomes -1 and false becomes 0.
    case VT_BOOL: return value.boolVal;
    default: return std::nullopt;
    }
}

// Decimal text with optional surrounding blanks and sign.
HRESULT ParseLong(BSTR text, LONG* result) {
    const std::wstring_view chars(text ? text : L"", SysStringLen(text));
    std::size_t pos = 0;
    const auto skipBlanks = [&] { while (pos < chars.size() && std::iswspace(chars[pos])) ++pos; };
    skipBlanks();
    const bool negative = pos < chars.size() && chars[pos] == L'-';
    if (pos < chars.size() && (chars[pos] == L'-' || chars[pos] == L'+')) ++pos;
    const std::size_t digitsStart = pos;
    long long magnitude = 0;
    bool overflow = false;
    for (; pos < chars.size() && chars[pos] >= L'0' && chars[pos] <= L'9'; ++pos) {
        magnitude = magnitude * 10 + (chars[pos] - L'0');
        // The cap at 2^31 stops the magnitude from growing further but still lets "-2147483648"
        // through: 2147483648 is not above the cap and, once negated, fits LONG. "2147483648"
        // passes this step and then fails the max check below.
        overflow = overflow || magnitude > 0x80000000LL;
        if (overflow) magnitude = 0x80000000LL;
    }
    const bool anyDigit = pos > digitsStart;
    skipBlanks();
    // At least one digit is required, and nothing but blanks may follow it: "  -42 " gives -42,
    // while "", "+" and "4 2" are type mismatches.
    if (!anyDigit || pos != chars.size()) return DISP_E_TYPEMISMATCH;
    const long long value = negative ? -magnitude : magnitude;
    if (overflow || value > std::numeric_limits<LONG>::max()) return DISP_E_OVERFLOW;
    *result = static_cast<LONG>(value);
    return S_OK;
}

HRESULT ToLong(const VARIANT& value, VARIANT* result) {
    // vt is set first so ParseLong can write lVal in place; after a failure the caller discards
    // result, which then holds nothing to free.
    result->vt = VT_I4;
    if (value.vt == VT_BSTR) return ParseLong(value.bstrVal, &result->lVal);
    const auto integer = IntegerOf(value);
    if (!integer) return DISP_E_TYPEMISMATCH;
    if (*integer < std::numeric_limits<LONG>::min() || *integer > std::numeric_limits<LONG>::max())
        return DISP_E_OVERFLOW;
    result->lVal = static_cast<LONG>(*integer);
    return S_OK;
}

HRESULT ToLongLong(const VARIANT& value, VARIANT* result) {
    const auto integer = IntegerOf(value);
    if (!integer) return DISP_E_TYPEMISMATCH;
    result->vt = VT_I8;
    result->llVal = *integer;
    return S_OK;
}

HRESULT ToBstr(const VARIANT& value, VARIANT* result) {
    const auto integer = IntegerOf(value);
    if (!integer) return DISP_E_TYPEMISMATCH;
    // The empty variant becomes the empty string rather than "0", and a true boolean becomes "-1".
    const std::wstring text = value.vt == VT_EMPTY ? std::wstring() : std::to_wstring(*integer);
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return result->bstrVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT Converted(const VARIANT& value, VARTYPE type, VARIANT* result) {
    // The identity case goes through VariantCopy, so result owns its own BSTR or interface
    // reference even though value is a view that owns nothing.
    if (value.vt == type) return VariantCopy(result, &value);
    if (type == VT_I4) return ToLong(value, result);
    if (type == VT_I8) return ToLongLong(value, result);
    if (type == VT_BSTR) return ToBstr(value, result);
    return DISP_E_TYPEMISMATCH;
}

}  // namespace

void VariantInit(VARIANT* variant) {
    variant->vt = VT_EMPTY;
    variant->wReserved1 = variant->wReserved2 = variant->wReserved3 = 0;
    variant->byref = nullptr;
}

HRESULT VariantClear(VARIANT* variant) {
    if (!variant) return E_INVALIDARG;
    if (!IsKnownType(variant->vt)) return DISP_E_BADVARTYPE;
    // Only the exact VT_BSTR, VT_DISPATCH and VT_UNKNOWN own something. A by-reference type
    // matches no case and is only emptied.
    switch (variant->vt) {
    case VT_BSTR:
        SysFreeString(variant->bstrVal);
        break;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        if (variant->punkVal) variant->punkVal->Release();
        break;
    }
    VariantInit(variant);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
    if (!dest || !source) return E_INVALIDARG;
    // Copying onto itself returns before the clear, which would otherwise free the very BSTR or
    // reference that is to be copied.
    if (dest == source) return S_OK;
    if (!IsKnownType(source->vt)) return DISP_E_BADVARTYPE;
    const HRESULT cleared = VariantClear(dest);
    if (FAILED(cleared)) return cleared;
    *dest = *source;
    if (source->vt == VT_BSTR && source->bstrVal) {
        dest->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
        if (!dest->bstrVal) {
            // dest was cleared already, so after a failed allocation it is left empty rather than
            // sharing source's string.
            VariantInit(dest);
            return E_OUTOFMEMORY;
        }
    }
    if ((source->vt == VT_DISPATCH || source->vt == VT_UNKNOWN) && source->punkVal) source->punkVal->AddRef();
    return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, unsigned short flags, VARTYPE type) {
    if (!dest || !source) return E_INVALIDARG;
    if (!IsKnownType(source->vt)) return DISP_E_BADVARTYPE;
    VARIANT result;
    VariantInit(&result);
    // The conversion is built apart from dest before dest is cleared, which is what lets dest be
    // source: converting the BSTR "12" to VT_I4 reads the string before the clear frees it.
    const HRESULT hr = Converted(Dereferenced(*source), type, &result);
    if (FAILED(hr)) return hr;
    const HRESULT cleared = VariantClear(dest);
    if (FAILED(cleared)) {
        VariantClear(&result);
        return cleared;
    }
    *dest = result;
    return S_OK;
}
