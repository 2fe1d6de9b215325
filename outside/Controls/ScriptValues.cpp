#include "ScriptValues.h"

#include <QVariantMap>
#include <cmath>
#include <limits>

#include "ScriptFunction.h"

namespace script_values {

namespace {

constexpr const char* kFunctionKey = "scriptFunction";

bool IsNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

HRESULT WholeNumber(const QVariant& value, VARIANT* out) {
    const double number = value.toDouble();
    if (std::trunc(number) != number || number < std::numeric_limits<LONG>::min() ||
        number > std::numeric_limits<LONG>::max())
        return DISP_E_TYPEMISMATCH;
    out->vt = VT_I4;
    out->lVal = static_cast<LONG>(number);
    return S_OK;
}

HRESULT Text(const QString& text, VARIANT* out) {
    const std::wstring wide = text.toStdWString();
    out->bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (!out->bstrVal) return E_OUTOFMEMORY;
    out->vt = VT_BSTR;
    return S_OK;
}

HRESULT PageFunction(const QVariantMap& handle, DispatchChannelObject* owner, VARIANT* out) {
    const QVariant id = handle.value(kFunctionKey);
    if (handle.size() != 1 || !IsNumber(id) || std::trunc(id.toDouble()) != id.toDouble()) return DISP_E_TYPEMISMATCH;
    out->vt = VT_DISPATCH;
    out->pdispVal = new ScriptFunction(owner, id.toInt());
    return S_OK;
}

}  // namespace

HRESULT ToVariant(const QVariant& value, DispatchChannelObject* owner, VARIANT* out) {
    if (value.isNull()) return S_OK;
    if (IsNumber(value)) return WholeNumber(value, out);
    switch (value.typeId()) {
    case QMetaType::QString: return Text(value.toString(), out);
    case QMetaType::Bool:
        out->vt = VT_BOOL;
        out->boolVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    case QMetaType::QVariantMap: return PageFunction(value.toMap(), owner, out);
    default: return DISP_E_TYPEMISMATCH;
    }
}

QVariant FromVariant(const VARIANT& value) {
    switch (value.vt) {
    case VT_I2: return int(value.iVal);
    case VT_I4: return int(value.lVal);
    case VT_INT: return value.intVal;
    case VT_BOOL: return value.boolVal != VARIANT_FALSE;
    case VT_BSTR: return QString::fromWCharArray(value.bstrVal, static_cast<qsizetype>(SysStringLen(value.bstrVal)));
    default: return QVariant();
    }
}

}  // namespace script_values
