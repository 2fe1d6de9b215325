/*
 * Keeps the toasts in entries_ in slot order, bottom first, and moves them back into place
 * whenever one leaves. A toast deletes itself, so every stored pointer is checked with StillThere,
 * which compares it with the object its saved handle now maps to. ForgetVanished drops the entries
 * that fail this check before Open counts them. opened_ is kept apart from the column order so
 * that CloseAll can also destroy toasts that have left entries_ but are still fading.
 */
#include "requests/NotifyColumn.h"

#include <algorithm>
#include <utility>

#include "requests/CNotifyDlg.h"

namespace {
// A toast deletes itself when it closes; its handle tells whether it is still there.
bool StillThere(const CNotifyDlg* toast, HWND handle) { return CWnd::FromHandle(handle) == toast; }
}  // namespace

CNotifyDlg* NotifyColumn::Open(strPeerInfo* peer) {
    ForgetVanished();
    while (!entries_.empty() && entries_.size() >= Capacity()) CloseOldest();
    auto* toast = new CNotifyDlg(nullptr);
    if (!toast->Create(CNotifyDlg::IDD, nullptr)) {
        delete toast;
        return nullptr;
    }
    entries_.push_back({toast, peer, toast->m_hWnd});
    // Pruning here keeps opened_ from growing with toasts that are already gone.
    std::erase_if(opened_, [](const auto& open) { return !StillThere(open.first, open.second); });
    opened_.emplace_back(toast, toast->m_hWnd);
    // The newest toast takes the top slot, size − 1.
    PlaceAt(*toast, entries_.size() - 1);
    // SW_SHOWNA shows the toast without activating it.
    toast->ShowWindow(SW_SHOWNA);
    return toast;
}

CNotifyDlg* NotifyColumn::FindFor(const strPeerInfo* peer) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [peer](const Entry& entry) {
                                        return entry.peer == peer && StillThere(entry.toast, entry.handle);
                                    });
    return found == entries_.end() ? nullptr : found->toast;
}

void NotifyColumn::OnClosed(const CNotifyDlg* toast) {
    std::erase_if(entries_, [toast](const Entry& entry) { return entry.toast == toast; });
    ForgetVanished();
    Restack();
}

void NotifyColumn::ForgetVanished() {
    std::erase_if(entries_, [](const Entry& entry) { return !StillThere(entry.toast, entry.handle); });
}

void NotifyColumn::CloseAll() {
    entries_.clear();
    // The loop walks the list moved out of opened_, so anything a toast does while DestroyWindow
    // runs cannot change what the loop walks.
    for (const auto& [toast, handle] : std::exchange(opened_, {}))
        if (StillThere(toast, handle)) toast->DestroyWindow();
}

std::size_t NotifyColumn::Capacity() {
    RECT area{};
    GetWorkArea(&area);
    // A 1040-pixel-high work area fits 1040 / 148 = 7 toasts.
    return static_cast<std::size_t>(std::max(0, (area.bottom - area.top) / CNotifyDlg::ROW_HEIGHT));
}

// It leaves the column at once, so the new one takes a place inside the work
// area; its closing announcement then finds nothing to drop.
void NotifyColumn::CloseOldest() {
    CNotifyDlg* oldest = entries_.front().toast;
    entries_.erase(entries_.begin());
    // SendMessage runs the close before it returns, and by then the entry has already left
    // entries_.
    oldest->SendMessage(WM_CLOSE);
    Restack();
}

void NotifyColumn::Restack() {
    for (std::size_t slot = 0; slot < entries_.size(); ++slot) PlaceAt(*entries_[slot].toast, slot);
}

void NotifyColumn::PlaceAt(CNotifyDlg& toast, std::size_t slot) {
    RECT area{};
    GetWorkArea(&area);
    // Slot 0 sits on the work area's bottom edge. With a bottom of 1040, slot 2 starts at 1040 − 3
    // × 148 = 596, and each 146-pixel toast leaves a 2-pixel gap to the next.
    const int top = area.bottom - CNotifyDlg::ROW_HEIGHT * static_cast<int>(slot + 1);
    toast.SetWindowPos(nullptr, area.right - CNotifyDlg::COLUMN_WIDTH, top, CNotifyDlg::WIDTH, CNotifyDlg::HEIGHT,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}
