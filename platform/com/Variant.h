#pragma once
// VARIANT: a tagged value as automation passes it, with the types that our
// scripts and components exchange.
#include "Bstr.h"
#include "ComResult.h"

struct IUnknown;
struct IDispatch;

using VARTYPE = unsigned short;
using VARIANT_BOOL = short;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

constexpr VARTYPE VT_EMPTY = 0;
constexpr VARTYPE VT_NULL = 1;
constexpr VARTYPE VT_I2 = 2;
constexpr VARTYPE VT_I4 = 3;
constexpr VARTYPE VT_BSTR = 8;
constexpr VARTYPE VT_DISPATCH = 9;
constexpr VARTYPE VT_BOOL = 11;
constexpr VARTYPE VT_VARIANT = 12;
constexpr VARTYPE VT_UNKNOWN = 13;
constexpr VARTYPE VT_I8 = 20;
constexpr VARTYPE VT_INT = 22;
// Combined with a type: the variant points at a value it does not own.
constexpr VARTYPE VT_BYREF = 0x4000;

struct VARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        short iVal;
        LONG lVal;
        int intVal;
        LONGLONG llVal;
        VARIANT_BOOL boolVal;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        short* piVal;
        LONG* plVal;
        int* pintVal;
        LONGLONG* pllVal;
        VARIANT_BOOL* pboolVal;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        VARIANT* pvarVal;
        void* byref;
    };
};
using VARIANTARG = VARIANT;

// Sets the variant to VT_EMPTY without looking at what it held.
void VariantInit(VARIANT* variant);
// Frees what the variant owns (a BSTR, an interface reference) and empties it.
// DISP_E_BADVARTYPE for a type this layer does not know, leaving it untouched.
HRESULT VariantClear(VARIANT* variant);
// Clears `dest`, then makes it an independent copy of `source`: a new BSTR,
// another reference to an interface; a by-reference variant copies the pointer.
HRESULT VariantCopy(VARIANT* dest, const VARIANT* source);
// Converts `source` (followed when by reference) to `type` into `dest`, which
// may be `source` itself. Conversions: to VT_BSTR and to VT_I4 from the empty,
// integer, boolean and string types, and to VT_I8 from the empty, integer and
// boolean types, besides the identity.
// DISP_E_TYPEMISMATCH when the value has no such form, DISP_E_OVERFLOW when a
// number does not fit. `flags` is accepted for the familiar signature and unused.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, unsigned short flags, VARTYPE type);
