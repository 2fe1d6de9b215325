/*
 * Registers the 700x600 child template during static initialisation and records what the main
 * window passes in.
 */
#include "CIntegratedDlg.h"

#include "DialogTemplate.h"
#include "VekDeskMessages.h"

namespace {
const bool registered = DialogTemplates::Register(DialogTemplate{CIntegratedDlg::IDD, 700, 600, WS_CHILD, 0, L"", {}});
}  // namespace

LRESULT CIntegratedDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_OPEN_CHAT) {
        // Only the pointer is kept; the peer record stays owned by the sender.
        lastPeer_ = reinterpret_cast<const strPeerInfo*>(wParam);
        return 0;
    }
    if (message == WM_PEER_MESSAGE) {
        const auto* frame = reinterpret_cast<const strPeerFrame*>(lParam);
        lastPeer_ = reinterpret_cast<const strPeerInfo*>(wParam);
        // The frame is copied, length bytes from codeField, so it outlives the message.
        lastFrame_.assign(frame->codeField, static_cast<std::size_t>(frame->length));
        ++framesTaken_;
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
