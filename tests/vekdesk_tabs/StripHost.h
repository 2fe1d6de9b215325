#pragma once
// The window that holds a tab strip under test: it records what the strip
// tells it, and copies the skin into the test's program folder.
#include <vector>

#include "CDialog.h"
#include "conversations/CMyTabCtrl.h"
#include "StoreRecords.h"

class StripHost : public CDialog {
public:
    enum { IDD = 60100 };
    struct Told {
        UINT message;
        const strPeerInfo* peer;
    };

    StripHost() : CDialog(IDD, nullptr) {}
    // Creates the host and a 600 x 300 strip with the skin's tab pictures.
    bool Open();
    int Count(UINT message) const;

    CMyTabCtrl strip;
    std::vector<Told> told;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
