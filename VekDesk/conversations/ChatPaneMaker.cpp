/*
 * Makes the standard chat window: placement and peer are set before Create makes it a child of the
 * strip.
 */
#include "conversations/ChatPaneMaker.h"

#include "chat/CChatDlg.h"

CWnd* ChatPaneMaker::MakeChatDlg(CWnd& strip, strPeerInfo* peer, const CRect& place) {
    auto* chat = new CChatDlg();
    chat->SetPlacement(place);
    chat->SetPeer(peer);
    return chat->Create(CChatDlg::IDD, &strip) ? chat : nullptr;
}
