/*
 * Tests the VARIANT helpers. It covers conversions with VariantChangeType and
 * CComVariant::ChangeType among numbers, booleans, text and 64-bit values, and following VT_BYREF.
 * It also covers how VariantClear and VariantCopy free text and count interface references. The
 * Filler functions fill an empty variant with any kind of value, so one table can mix types.
 * TextOf reads a BSTR by its stored length so embedded NULs take part in comparisons. A
 * RecordingSink on the stack serves as an interface whose reference count shows each AddRef and
 * Release done by clears and copies.
 */
#include "CComVariant.h"
#include "RecordingSink.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Fillers for a fresh (empty) variant, so a table can hold any kind of value.
using Filler = std::function<void(VARIANT&)>;

Filler Short(short value) { return [=](VARIANT& v) { v.vt = VT_I2; v.iVal = value; }; }
Filler Long(LONG value) { return [=](VARIANT& v) { v.vt = VT_I4; v.lVal = value; }; }
Filler Int(int value) { return [=](VARIANT& v) { v.vt = VT_INT; v.intVal = value; }; }
Filler LongLong(LONGLONG value) { return [=](VARIANT& v) { v.vt = VT_I8; v.llVal = value; }; }
Filler Bool(VARIANT_BOOL value) { return [=](VARIANT& v) { v.vt = VT_BOOL; v.boolVal = value; }; }
Filler Text(std::wstring text) {
    return [=](VARIANT& v) {
        v.vt = VT_BSTR;
        // The explicit length keeps embedded NULs, which a length found by scanning for NUL would
        // cut off.
        v.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    };
}
// Relies on the variant being empty already, so the case stays VT_EMPTY.
Filler Empty() { return [](VARIANT&) {}; }
Filler OfType(VARTYPE type) { return [=](VARIANT& v) { v.vt = type; }; }

// The length comes from the BSTR itself, so "a\0b" reads as three units.
std::wstring TextOf(const VARIANT& v) { return std::wstring(v.bstrVal, SysStringLen(v.bstrVal)); }

TEST(ComVariant, ConvertsToText) {
    // VARIANT_TRUE is -1, so booleans become "-1" and "0", and VT_EMPTY becomes empty text. The
    // minimum is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
    const struct {
        Filler fill;
        std::wstring expected;
    } cases[] = {
        {Long(-2147483647 - 1), L"-2147483648"},
        {Short(-7), L"-7"},
        {Int(12), L"12"},
        {Bool(VARIANT_TRUE), L"-1"},
        {Bool(VARIANT_FALSE), L"0"},
        {Empty(), L""},
        {Text(std::wstring(L"a\0b", 3)), std::wstring(L"a\0b", 3)},
    };
    for (const auto& c : cases) {
        CComVariant source;
        c.fill(source);
        CComVariant converted;
        ASSERT_EQ(VariantChangeType(&converted, &source, 0, VT_BSTR), S_OK) << source.vt;
        EXPECT_EQ(converted.vt, VT_BSTR);
        EXPECT_EQ(TextOf(converted), c.expected) << source.vt;
    }
}

// Keeps an explicit length beside the text, so cases such as "1\0" can hold an embedded NUL.
struct ToLongCase {
    const wchar_t* text;
    UINT length;
    HRESULT result;
    LONG value;
};

TEST(ComVariant, ConvertsTextToLong) {
    // Rules shown by the table: surrounding spaces and one sign are accepted, and the value must
    // lie in the 32-bit range. Trailing letters, an embedded NUL, an inner space, empty text and a
    // lone sign are all type mismatches.
    const ToLongCase cases[] = {
        {L"42", 2, S_OK, 42},
        {L"  -17 ", 6, S_OK, -17},
        {L"+5", 2, S_OK, 5},
        {L"2147483647", 10, S_OK, 2147483647},
        {L"-2147483648", 11, S_OK, -2147483647 - 1},
        {L"2147483648", 10, DISP_E_OVERFLOW, 0},
        {L"-99999999999999999999", 21, DISP_E_OVERFLOW, 0},
        {L"12x", 3, DISP_E_TYPEMISMATCH, 0},
        {L"x", 1, DISP_E_TYPEMISMATCH, 0},
        {L"", 0, DISP_E_TYPEMISMATCH, 0},
        {L"-", 1, DISP_E_TYPEMISMATCH, 0},
        {L"1\0", 2, DISP_E_TYPEMISMATCH, 0},
        {L"1 2", 3, DISP_E_TYPEMISMATCH, 0},
    };
    for (const auto& c : cases) {
        const std::wstring text(c.text, c.length);
        CComVariant source;
        Text(text)(source);
        CComVariant converted;
        EXPECT_EQ(VariantChangeType(&converted, &source, 0, VT_I4), c.result) << text.c_str();
        if (c.result != S_OK) {
            // A failed conversion must not write into the destination at all.
            EXPECT_EQ(converted.vt, VT_EMPTY) << "a failed change leaves the destination alone";
            continue;
        }
        EXPECT_EQ(converted.vt, VT_I4);
        EXPECT_EQ(converted.lVal, c.value) << text.c_str();
    }
}

TEST(ComVariant, ConvertsNumbersAndBooleansToLong) {
    const struct {
        Filler fill;
        LONG value;
    } cases[] = {
        {Short(-300), -300},
        {Bool(VARIANT_TRUE), -1},
        {Empty(), 0},
        {Int(77), 77},
    };
    for (const auto& c : cases) {
        CComVariant source;
        c.fill(source);
        CComVariant converted;
        ASSERT_EQ(VariantChangeType(&converted, &source, 0, VT_I4), S_OK) << source.vt;
        EXPECT_EQ(converted.lVal, c.value);
    }
}

// Byte counts beyond 2 GiB travel as VT_I8; they reach a 32-bit long only when they fit.
TEST(ComVariant, ConvertsSixtyFourBitNumbers) {
    // 0x140000000 is 5 × 2^30 = 5368709120, above 2147483647. It cannot become VT_I4 but has a
    // text form.
    const LONGLONG big = 0x140000000LL;
    CComVariant source;
    LongLong(big)(source);
    CComVariant converted;
    EXPECT_EQ(VariantChangeType(&converted, &source, 0, VT_I4), DISP_E_OVERFLOW);
    ASSERT_EQ(VariantChangeType(&converted, &source, 0, VT_BSTR), S_OK);
    EXPECT_EQ(TextOf(converted), L"5368709120");
    // Reuses the same source. -5 fits in 32 bits, so narrowing succeeds.
    LongLong(-5)(source);
    ASSERT_EQ(VariantChangeType(&converted, &source, 0, VT_I4), S_OK);
    EXPECT_EQ(converted.lVal, -5);
    CComVariant small(LONG{-2147483647 - 1});
    // Widening the 32-bit minimum to VT_I8 must keep its sign, giving -2147483648 and not
    // 2147483648.
    ASSERT_EQ(small.ChangeType(VT_I8), S_OK);
    EXPECT_EQ(small.vt, VT_I8);
    EXPECT_EQ(small.llVal, -2147483648LL);
    LONGLONG referred = big;
    CComVariant reference;
    // VT_BYREF makes the variant point at referred. The conversion must read through the pointer
    // even though the type stays VT_I8.
    reference.vt = VT_I8 | VT_BYREF;
    reference.pllVal = &referred;
    ASSERT_EQ(VariantChangeType(&converted, &reference, 0, VT_I8), S_OK);
    EXPECT_EQ(converted.llVal, big);
}

TEST(ComVariant, RefusesValuesWithoutSuchForm) {
    RecordingSink object;
    CComVariant dispatch;
    dispatch.vt = VT_DISPATCH;
    dispatch.pdispVal = &object;
    // The variant now holds the one reference. Failed conversions must take no extra one.
    object.AddRef();
    CComVariant null;
    OfType(VT_NULL)(null);
    for (const VARIANT* source : {static_cast<const VARIANT*>(&dispatch), static_cast<const VARIANT*>(&null)}) {
        CComVariant converted;
        EXPECT_EQ(VariantChangeType(&converted, source, 0, VT_BSTR), DISP_E_TYPEMISMATCH);
        EXPECT_EQ(VariantChangeType(&converted, source, 0, VT_I4), DISP_E_TYPEMISMATCH);
    }
    CComVariant number(LONG{1});
    EXPECT_EQ(number.ChangeType(VT_DISPATCH), DISP_E_TYPEMISMATCH);
    // Only the reference held by dispatch remains, so no failed conversion kept or dropped one.
    EXPECT_EQ(object.references(), 1u);
}

TEST(ComVariant, FollowsReferences) {
    LONG number = 31;
    BSTR text = SysAllocString(L"-8");
    CComVariant inner(L"5");
    const struct {
        VARTYPE type;
        void* target;
        VARTYPE to;
        const wchar_t* expectedText;
        LONG expectedLong;
    } cases[] = {
        {VT_I4, &number, VT_BSTR, L"31", 0},
        {VT_BSTR, &text, VT_I4, nullptr, -8},
        {VT_VARIANT, static_cast<VARIANT*>(&inner), VT_I4, nullptr, 5},
    };
    for (const auto& c : cases) {
        CComVariant reference;
        reference.vt = VT_BYREF | c.type;
        // byref holds the pointer for every case. The VT_VARIANT case points at another variant,
        // whose text "5" must be converted in turn.
        reference.byref = c.target;
        CComVariant converted;
        ASSERT_EQ(VariantChangeType(&converted, &reference, 0, c.to), S_OK);
        if (c.expectedText) {
            EXPECT_EQ(TextOf(converted), c.expectedText);
        } else {
            EXPECT_EQ(converted.lVal, c.expectedLong);
        }
    }
    // The BSTR belongs to the test. Converting through a reference must neither free it nor take
    // it over.
    SysFreeString(text);
}

TEST(ComVariant, ChangesTypeInPlaceFreeingTheOldText) {
    CComVariant value(L"123");
    // Converting in place replaces the text "123" with the number 123 in the same variant.
    ASSERT_EQ(value.ChangeType(VT_I4), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 123);
}

TEST(ComVariant, ClearFreesTextAndReleasesInterfaces) {
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"freed by VariantClear");
    // VariantClear frees the string and sets the type to VT_EMPTY.
    EXPECT_EQ(VariantClear(&text), S_OK);
    EXPECT_EQ(text.vt, VT_EMPTY);

    RecordingSink object;
    VARIANT dispatch;
    VariantInit(&dispatch);
    dispatch.vt = VT_DISPATCH;
    dispatch.pdispVal = &object;
    object.AddRef();
    EXPECT_EQ(VariantClear(&dispatch), S_OK);
    // Clearing released the one reference that the AddRef above took.
    EXPECT_EQ(object.references(), 0u);
    EXPECT_EQ(dispatch.vt, VT_EMPTY);
}

TEST(ComVariant, ClearLeavesWhatItDoesNotOwn) {
    BSTR text = SysAllocString(L"owned by the caller");
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BYREF | VT_BSTR;
    reference.pbstrVal = &text;
    // A referenced string is not owned by the variant, so clearing must leave it alive.
    EXPECT_EQ(VariantClear(&reference), S_OK);
    // "owned by the caller" is 19 characters, so the string is still intact after the clear.
    EXPECT_EQ(SysStringLen(text), 19u);
    SysFreeString(text);

    VARIANT unknownType;
    VariantInit(&unknownType);
    unknownType.vt = 0x77;
    // The type value is one VariantClear does not know. It refuses it and leaves vt unchanged.
    EXPECT_EQ(VariantClear(&unknownType), DISP_E_BADVARTYPE);
    EXPECT_EQ(unknownType.vt, 0x77);
}

TEST(ComVariant, CopyIsIndependent) {
    CComVariant copy;
    {
        CComVariant original;
        Text(std::wstring(L"x\0y", 3))(original);
        ASSERT_EQ(VariantCopy(&copy, &original), S_OK);
        // The copy gets its own BSTR, so it outlives the original, which is destroyed at the end
        // of the block.
        EXPECT_NE(copy.bstrVal, original.bstrVal);
    }
    EXPECT_EQ(TextOf(copy), std::wstring(L"x\0y", 3));

    RecordingSink object;
    {
        CComVariant dispatch;
        dispatch.vt = VT_DISPATCH;
        dispatch.pdispVal = &object;
        object.AddRef();
        // Copying over copy drops its text first. Then the interface gains a reference, giving 2:
        // one held by dispatch and one by copy.
        ASSERT_EQ(VariantCopy(&copy, &dispatch), S_OK);
        EXPECT_EQ(object.references(), 2u);
        // Copying a variant onto itself must leave the reference count unchanged.
        EXPECT_EQ(VariantCopy(&copy, &copy), S_OK);
        EXPECT_EQ(object.references(), 2u);
    }
    // Destroying dispatch at the end of the block gave back its reference, leaving copy's.
    EXPECT_EQ(object.references(), 1u);
    copy.Clear();
    EXPECT_EQ(object.references(), 0u);
}

}  // namespace
