#include "DispatchChannelObject.h"

#include <QWidget>
#include <string>
#include <vector>

#include "CComVariant.h"
#include "ComInterfaces.h"
#include "CWnd.h"
#include "MessageLoop.h"
#include "PageCaller.h"
#include "ScriptValues.h"

// The arguments travel as one block of VARIANTs that clear themselves.
static_assert(sizeof(CComVariant) == sizeof(VARIANT));

DispatchChannelObject::DispatchChannelObject(IDispatch* object, QObject* parent) : QObject(parent), object_(object) {
    object_->AddRef();
}

DispatchChannelObject::~DispatchChannelObject() { object_->Release(); }

int DispatchChannelObject::call(const QString& name, const QVariantList& arguments) {
    std::wstring memberName = name.toStdWString();
    LPOLESTR names[] = {memberName.data()};
    DISPID member = DISPID_UNKNOWN;
    HRESULT hr = object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
    if (FAILED(hr)) return hr;

    // IDispatch takes the last argument first.
    const auto count = static_cast<UINT>(arguments.size());
    std::vector<CComVariant> block(count);
    for (UINT index = 0; index < count; ++index) {
        hr = script_values::ToVariant(arguments[index], this, &block[count - 1 - index]);
        if (FAILED(hr)) return hr;
    }
    DISPPARAMS params;
    params.rgvarg = block.data();
    params.cArgs = count;
    CComVariant result;
    const PageCaller caller(CallingBrowser());
    return object_->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
}

HWND DispatchChannelObject::CallingBrowser() const {
    const CWnd* browser = MessageLoop::OwnerOf(qobject_cast<const QWidget*>(parent()));
    return browser ? browser->GetSafeHwnd() : nullptr;
}
