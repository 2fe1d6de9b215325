#pragma once
// A stand-in chat window for the conversation containers' tests and for the
// benchmark of the frame pump: a dialog in a tab strip that records what its
// container asks of it, with an input box. Header only, so every program that
// drives a container can use it.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "CDialog.h"
#include "chat/ChatPane.h"
#include "conversations/CIntegratedDlg.h"
#include "CRichEditCtrl.h"
#include "DialogTemplate.h"
#include "StoreRecords.h"

// What the panes of one test were asked; outlives the panes.
struct PaneJournal {
    struct Frame {
        const strPeerInfo* peer;
        std::string bytes;
    };
    std::vector<Frame> frames;
    // Whether a frame holding `part` was handed to the pane of `peer`. Other
    // frames may be handed before and after it, so a test waits for this
    // one rather than for any.
    bool Took(const strPeerInfo* peer, std::string_view part) const {
        return std::any_of(frames.begin(), frames.end(), [&](const Frame& frame) {
            return peer && frame.peer == peer && frame.bytes.find(part) != std::string::npos;
        });
    }
    int closeChatCalls = 0;
    int closeNowCalls = 0;
    int made = 0;
    int deleted = 0;
};

class TestChatPane : public CDialog, public ChatPane {
public:
    enum { IDD = 60945 };
    static constexpr int IDC_INPUT = 100;

    TestChatPane(PaneJournal& journal, strPeerInfo* peerRecord)
        : CDialog(IDD, nullptr), peer(peerRecord), journal_(journal) {
        ++journal_.made;
    }
    // Made, created in `parent` and placed.
    static TestChatPane* Make(PaneJournal& journal, CWnd& parent, strPeerInfo* peer, const CRect& place) {
        auto* pane = new TestChatPane(journal, peer);
        pane->Create(IDD, &parent);
        pane->MoveWindow(&place);
        return pane;
    }
    // A container's maker that makes these.
    static CIntegratedDlg::PaneMaker MakerFor(PaneJournal& journal) {
        return [&journal](CWnd& strip, strPeerInfo* peer, const CRect& place) -> CWnd* {
            return Make(journal, strip, peer, place);
        };
    }

    bool CloseChat() override {
        ++journal_.closeChatCalls;
        const bool closes = !refuseClose;
        // What runs while the operator is asked may end this very pane.
        if (const std::function<void()> asking = std::move(whileAsking)) asking();
        return closes;
    }
    void CloseChatNow() override { ++journal_.closeNowCalls; }
    void HandleForwardedMsg(const char* item, int length) override {
        journal_.frames.push_back({peer, std::string(item, static_cast<size_t>(length))});
    }
    void DoResize() override { ++resized; }
    HWND GetInputWindow() const override { return input.GetSafeHwnd(); }

    CString InputText() const {
        CString text;
        input.GetWindowText(text);
        return text;
    }

    // CloseChat answers false while set, as an operator who says No.
    bool refuseClose = false;
    // Runs inside the next CloseChat, as the event loop of its question would.
    std::function<void()> whileAsking;
    int resized = 0;
    strPeerInfo* peer;
    CRichEditCtrl input;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        input.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 200, 400, 300), this, IDC_INPUT);
        return TRUE;
    }
    void PostNcDestroy() override {
        ++journal_.deleted;
        delete this;
    }

private:
    PaneJournal& journal_;
};

inline const bool testChatPaneRegistered =
    DialogTemplates::Register(DialogTemplate{TestChatPane::IDD, 400, 300, WS_CHILD, 0, L"", {}});
