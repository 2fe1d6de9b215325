#pragma once
// The frame side of the local server: logs operators on, relays between
// them, tells them of each other's states, and lets the control interface
// and the demo push frames and read what operators sent.
#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AccountBook.h"
#include "BulletinPost.h"
#include "ConversationRelay.h"
#include "OperatorSession.h"
#include "OptionsRequests.h"
#include "SmsDesk.h"
#include "VisitorRequests.h"

struct ReceivedFrame {
    std::int16_t code = 0;
    std::string payload;
};

class VekServer : public QObject {
    Q_OBJECT

public:
    explicit VekServer(AccountBook accounts, QObject* parent = nullptr);
    ~VekServer() override;

    bool Listen(std::uint16_t port);
    std::uint16_t Port() const;
    const AccountBook& Accounts() const { return accounts_; }
    OptionsRequests& Options() { return options_; }

    // Sends a frame to a logged-on operator; false when nobody is logged on as userId.
    bool Inject(int userId, std::int16_t code, std::string_view payload);
    void InjectToAll(std::int16_t code, std::string_view payload);
    // What the operator sent since the last call (the logon excepted).
    std::vector<ReceivedFrame> TakeReceived(int userId);
    std::vector<int> OnlineUsers() const;
    // What the visitor with that key heard from operators, oldest first.
    std::vector<std::string> VisitorHeard(const std::string& key) const { return conversations_.Heard(key); }
    void VisitorHears(const std::string& key, const std::string& event) { conversations_.Hear(key, event); }
    // A colleague the server plays itself (demo): shown with this state and
    // announced to the operators logged on.
    void SetSimulatedState(int userId, int state);
    // From now on the server closes its end of a link that ended `ms` late,
    // sending nothing meanwhile: a client that leaves (it closes its sending
    // half) waits that long to be let go. The operator is gone at once as
    // before. 0: at once.
    void HoldLeavingLinks(int ms);
    SmsDesk& Sms() { return sms_; }

signals:
    void LoggedOn(int userId);
    void FrameFromOperator(int userId, qint16 code, QByteArray payload);

private:
    void AcceptConnections();
    void ReadFrom(QTcpSocket* socket);
    void Forget(QTcpSocket* socket);
    void Drop(OperatorSession& session, const std::string& why);
    OperatorSession* SessionOf(QTcpSocket* socket) const;
    OperatorSession* SessionOfUser(int userId) const;
    int StateOf(int userId) const;

    void HandleFrame(OperatorSession& session, std::string_view frame);
    void HandleLogon(OperatorSession& session, std::string_view payload);
    void CompleteLogon(OperatorSession& session, const Account& account);
    void HandleOperatorFrame(OperatorSession& session, std::int16_t code, std::string_view payload);
    void RelayToColleague(OperatorSession& sender, std::int16_t code, std::string_view payload);
    void RelayToMembers(OperatorSession& sender, std::int16_t code, std::string_view payload, std::size_t membersAt);
    void ChangeState(OperatorSession& session, std::string_view payload);
    // An accepted chat request: the visitor's chat opens for that operator
    // (MSG_WEB_DIALOG state 1), and the request is gone for the others (0).
    void AnswerAccept(OperatorSession& session, std::string_view payload);
    // A hand-over a page asked for goes back to the operator's chat page of
    // that visitor as MSG_TURN_DIALOG.
    void AnswerHandOver(OperatorSession& session, std::string_view payload);
    // The requests a main window makes after its logon: own details,
    // leave-words, bulletins, auto-reply settings, public phrases.
    void AnswerRequest(OperatorSession& session, std::int16_t code);
    void SendEach(OperatorSession& session, std::int16_t code, const std::vector<std::string>& payloads);
    void AnnounceState(int userId, int state);
    void Record(int userId, std::int16_t code, std::string_view payload);

    AccountBook accounts_;
    QTcpServer listener_;
    std::map<QTcpSocket*, std::unique_ptr<OperatorSession>> sessions_;
    std::map<int, std::deque<ReceivedFrame>> received_;
    std::map<int, int> simulatedStates_;
    std::set<int> loggedOnBefore_;
    int holdLeavingMs_ = 0;
    VisitorRequests visitorRequests_;
    ConversationRelay conversations_{*this, visitorRequests_};
    OptionsRequests options_{accounts_};
    SmsDesk sms_{accounts_};
    BulletinPost bulletins_{*this};
};
