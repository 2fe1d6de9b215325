#pragma once
// The lively demo: two colleagues played by the server, who turn busy, away,
// off and on again, and visitors who ask for a chat now and then, type,
// write lines, leave words; bulletins.
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

class VekServer;

class DemoCast : public QObject {
    Q_OBJECT

public:
    struct Visitor {
        std::int32_t siteId;
        const char* key;
        const char* name;  // UTF-8
    };

    // The played visitors carry in their requests and lines the address where
    // they take files, as a real visitor's do.
    DemoCast(VekServer& server, int periodMs, std::string visitorAddress);

private:
    void Tick();
    void AnswerOperator(int userId, qint16 code, const QByteArray& payload);
    void AnswerColleagueLine(int userId, std::string_view payload);
    void NoteTyping(int userId, std::string_view payload);
    void AnswerVisitorLine(int userId, std::string_view payload);
    void ColleagueReplies(int colleagueId, int operatorId);
    void ColleagueTypes(int colleagueId, int operatorId, bool typing);
    // To one operator, or to every operator with kEveryOperator.
    void VisitorReplies(const Visitor& visitor, int operatorId);
    void VisitorTypes(const Visitor& visitor, int operatorId, bool typing);
    void ToOperator(int operatorId, std::int16_t code, const std::string& payload);
    void MoveColleague(int userId, int state);

    // Payload heads of the visitor frames: site and 4 unread bytes; then the key.
    static std::string SiteHead(const Visitor& visitor);
    static std::string VisitorHead(const Visitor& visitor);
    static std::string PaddedKey(const char* key);
    static std::string TimeHeader();
    static const Visitor* FindVisitor(std::string_view key);

    VekServer& server_;
    const std::string visitorAddress_;
    QTimer timer_;
    unsigned step_ = 0;
    unsigned replies_ = 0;
    // Operators who typed to a played visitor since its last answer.
    std::set<std::pair<int, const Visitor*>> typedTo_;

    static constexpr int kEveryOperator = 0;
};
