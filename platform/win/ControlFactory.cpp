/*
 * Maps a window-class name to a function that makes the matching control object, comparing names
 * without regard to case. The table starts with the six stock classes, and Register adds an entry
 * or replaces one. Make looks up a name and gives a plain CWnd when it finds none.
 */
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

// The table is built on first call, so a Register that runs while another source file is being
// statically initialised still finds it ready.
std::map<std::wstring, ControlFactory::Maker>& MakersByClass() {
    static std::map<std::wstring, ControlFactory::Maker> makers = {
        {L"button", ControlFactory::MakerOf<CButton>()},
        {L"static", ControlFactory::MakerOf<CStatic>()},
        {L"edit", ControlFactory::MakerOf<CEdit>()},
        {L"listbox", ControlFactory::MakerOf<CListBox>()},
        {L"combobox", ControlFactory::MakerOf<CComboBox>()},
        {L"msctls_progress32", ControlFactory::MakerOf<CProgressCtrl>()},
    };
    return makers;
}

}  // namespace

bool ControlFactory::Register(const std::wstring& className, Maker maker) {
    MakersByClass()[Lower(className)] = std::move(maker);
    return true;
}

std::unique_ptr<CWnd> ControlFactory::Make(const std::wstring& className) {
    const auto it = MakersByClass().find(Lower(className));
    return it == MakersByClass().end() ? std::make_unique<CWnd>() : it->second();
}
