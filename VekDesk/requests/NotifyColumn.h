#pragma once
// The column of desktop notifications that a main window keeps: stacked
// upwards from the bottom right corner of the work area, oldest at the
// bottom, each mapped to the peer it speaks for (null for requests and
// notices). When the column is full the oldest goes first.
#include <cstddef>
#include <utility>
#include <vector>

#include "StoreRecords.h"
#include "WinDefs.h"

class CNotifyDlg;

class NotifyColumn {
public:
    // Makes and shows a new notification at the top of the column, for the
    // caller to fill.
    CNotifyDlg* Open(strPeerInfo* peer);
    // The notification shown for the peer; null when none.
    CNotifyDlg* FindFor(const strPeerInfo* peer) const;
    // A notification announced that it closes: it leaves the column and the
    // rest close up from the bottom.
    void OnClosed(const CNotifyDlg* toast);
    // Closes every notification at once, as when the main window goes away.
    void CloseAll();

    std::size_t Count() const { return entries_.size(); }
    // From the bottom (the oldest) up.
    CNotifyDlg* At(std::size_t slot) const { return entries_[slot].toast; }
    // How many fit above each other in the work area.
    static std::size_t Capacity();

private:
    struct Entry {
        CNotifyDlg* toast;
        strPeerInfo* peer;
        HWND handle;
    };
    // Drops the entries whose toast has gone without telling the column, so
    // none is ever touched after it deleted itself.
    void ForgetVanished();
    void CloseOldest();
    void Restack();
    static void PlaceAt(CNotifyDlg& toast, std::size_t slot);

    std::vector<Entry> entries_;
    // Every toast opened, with its handle: one that left the column may still
    // be fading out.
    std::vector<std::pair<CNotifyDlg*, HWND>> opened_;
};
