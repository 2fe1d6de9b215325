#pragma once
// How a conversation container makes the chat window of a peer: made,
// created inside the tab strip at `place`, or null when it could not be. The
// containers make CChatDlg windows unless a test hands them another maker.
#include <functional>

#include "CRect.h"
#include "StoreRecords.h"

class CWnd;

class ChatPaneMaker {
public:
    using Maker = std::function<CWnd*(CWnd& strip, strPeerInfo* peer, const CRect& place)>;

    static CWnd* MakeChatDlg(CWnd& strip, strPeerInfo* peer, const CRect& place);
};
