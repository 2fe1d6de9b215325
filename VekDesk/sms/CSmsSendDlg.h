#pragma once
// The send page of the SMS window (template 9041), "短信群发": colleagues with
// a number in a tree of check boxes, typed numbers, the recipient list (at
// most 50) and the text, sent with MSG_SMS_SEND. The server's answer, if any,
// is not waited for: "发送完成！" says that the request went out, and a send
// the link refused keeps the text.
#include <string>
#include <string_view>
#include <vector>

#include "CDefaultButton.h"
#include "CListBox.h"
#include "CMyEdit.h"
#include "CTreeCtrl.h"
#include "sms/SmsPage.h"

class CSmsSendDlg : public SmsPage {
public:
    enum { IDD = 9041 };
    enum Control : int {
        IDC_SEATS = 9044,
        IDC_SEND = 9084,
        IDC_NUMBER = 9097,
        IDC_REMOVE = 9135,
        IDC_ADD_TYPED = 9136,
        IDC_TEXT = 9142,
        IDC_RECIPIENTS = 9184,
        IDC_ADD_SEATS = 10001,
    };
    static constexpr int MAX_RECIPIENTS = 50;

    explicit CSmsSendDlg(CWnd* parent);

    // The seat list of MSG_GET_SMS_INFO (8-bit, from its byte 20).
    void FillSeats(std::string_view text);
    void AddSeatNumbers();
    void AddTypedNumbers();
    void RemoveNumber();
    void SendSms();
    void ShowControls(BOOL show) override;

    std::vector<std::wstring> Recipients() const;

    CTreeCtrl m_treeSeats;
    CListBox m_listNumbers;
    CMyEdit m_editNumber;
    CMyEdit m_editText;
    CDefaultButton m_btnAddSeats;
    CDefaultButton m_btnRemove;
    CDefaultButton m_btnAddTyped;
    CDefaultButton m_btnSend;
    CDefaultButton m_btnClose;
    std::vector<std::wstring> m_seats;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void OnSeatClick();
    // The seat's number: what follows the first 0x03 of its entry.
    static std::wstring SeatNumber(const std::wstring& entry);
    bool Holds(const std::wstring& number) const;
    // Adds a checked seat's number; false when the list is full.
    bool AddSeat(HTREEITEM seat);
    // Adds a typed piece; false when the list is full.
    bool AddTyped(const std::wstring& piece);
};
