#include "ControlFactory.h"

#include <map>

#include "CButton.h"
#include "CComboBox.h"
#include "CEdit.h"
#include "CListBox.h"
#include "CProgressCtrl.h"
#include "CStatic.h"
#include "CWnd.h"

namespace {

std::wstring Lower(std::wstring s) {
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

template <class Control>
ControlFactory::Maker MakerOf() {
    return [] { return std::make_unique<Control>(); };
}

std::map<std::wstring, ControlFactory::Maker>& Registry() {
    static std::map<std::wstring, ControlFactory::Maker> registry = {
        {L"button", MakerOf<CButton>()},
        {L"static", MakerOf<CStatic>()},
        {L"edit", MakerOf<CEdit>()},
        {L"listbox", MakerOf<CListBox>()},
        {L"combobox", MakerOf<CComboBox>()},
        {L"msctls_progress32", MakerOf<CProgressCtrl>()},
    };
    return registry;
}

}  // namespace

bool ControlFactory::Register(const std::wstring& className, Maker maker) {
    Registry()[Lower(className)] = std::move(maker);
    return true;
}

std::unique_ptr<CWnd> ControlFactory::Make(const std::wstring& className) {
    const auto it = Registry().find(Lower(className));
    return it == Registry().end() ? std::make_unique<CWnd>() : it->second();
}
