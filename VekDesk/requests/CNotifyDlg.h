#pragma once
// A desktop notification (toast) at the bottom right of the work area: a
// leave-word, a bulletin, a new message of a conversation, or a visitor's chat
// request with accept and refuse. It lives 20 seconds, fading, and never takes
// the activation from the window the operator works in. It reports only on
// the bus and deletes itself once its window is gone.
#include <string_view>

#include "CBitmap.h"
#include "CDefaultButton.h"
#include "CDialog.h"
#include "CMsg.h"
#include "common/CMyStatic.h"
#include "CTransparentStatic.h"
#include "requests/CNotifyContent.h"
#include "StoreRecords.h"

class CNotifyDlg : public CDialog, public CMsg {
public:
    enum { IDD = 9089 };
    enum Control : int {
        IDC_TITLE = 9128,
        IDC_CONTENT = 9208,
        IDC_LINE = 9220,
        IDC_COUNTDOWN = 10013,
        IDC_ACCEPT = 9216,
        IDC_REFUSE = 9217,
        IDC_DETAILS = 10000,
        IDC_CLOSE = 9072,
    };
    enum Kind : int {
        KIND_LEAVE_WORD = 0,
        KIND_BULLETIN = 1,
        KIND_NOTICE = 2,
        // Only as an argument of SetContent: a bulletin published just now
        // (MSG_BULLETIN: the sender's int32 id, then the text). The toast then
        // is a bulletin toast.
        KIND_NEW_BULLETIN = 3,
        KIND_CALL_REQUEST = 5,
    };
    enum Timer : UINT_PTR { TIMER_CLOSE = 1, TIMER_LIFE = 2, TIMER_FADE = 3, TIMER_HOVER = 4 };
    static constexpr int WIDTH = 312;
    static constexpr int HEIGHT = 146;
    // Its place in a column: the width and height it takes from the work area.
    static constexpr int COLUMN_WIDTH = 314;
    static constexpr int ROW_HEIGHT = 148;
    static constexpr int LIFE_SECONDS = 20;

    explicit CNotifyDlg(CWnd* parent = nullptr);

    // A leave-word (MSG_GET_LEAVE_WORD text), a stored bulletin
    // (MSG_GET_BULLETIN text) or a new one (KIND_NEW_BULLETIN).
    void SetContent(const int& kind, std::string_view payload);
    // A new line of a conversation (8-bit, NUL-terminated); refills the toast.
    void SetNewMessage(strPeerInfo* peer, const char* line);
    void ShowCallButtons();
    void SetCallRequest(strWebInfo* visitor);
    void SetAlpha(int alpha);

    int GetKind() const { return kind_; }
    int GetBulletinId() const { return bulletinId_; }
    strPeerInfo* GetRecord() const { return record_; }
    int GetAlpha() const { return alpha_; }
    int GetSeconds() const { return seconds_; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnTimer(UINT_PTR id) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void PostNcDestroy() override { delete this; }

private:
    void LayOut();
    void SetLeaveWord(std::string_view text);
    void SetStoredBulletin(std::string_view text);
    void SetNewBulletin(std::string_view payload);
    void ShowLine(const CString& name, const CString& time);
    void ShowContent(const CString& content);
    void OpenWhatItAnnounces();
    void OnAccept();
    void StartClosing();
    void Close();
    void Fade();
    void CheckHover();
    // Whether the toast's peer is still one the store holds.
    bool PeerIsPresent() const;

    int bulletinId_ = 0;
    int kind_ = KIND_NOTICE;
    CBitmap background_;
    HCURSOR handCursor_ = nullptr;
    strPeerInfo* record_ = nullptr;
    int alpha_ = 255;
    int seconds_ = LIFE_SECONDS;
    bool hovering_ = false;
    bool closing_ = false;
    CNotifyContent content_;
    CTransparentStatic line_;
    CTransparentStatic title_;
    CMyStatic countdown_;
    CDefaultButton accept_;
    CDefaultButton refuse_;
    CDefaultButton details_;
    CDefaultButton close_;
};
