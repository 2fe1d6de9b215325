/*
 * Handles the operators' bulletins. Take picks out MSG_GET_BULLETIN and MSG_BULLETIN. Publish
 * checks the layout, stamps the local time and passes the bulletin to VekServer::Inject for each
 * recipient. For any recipient Inject could not reach, it parks the stored form in waiting_.
 */
#include "BulletinPost.h"

#include <QDateTime>
#include <QtGlobal>

#include "MsgCodes.h"
#include "OperatorSession.h"
#include "ServerPayloads.h"
#include "VekServer.h"
#include "WireFrame.h"

namespace {


std::string Now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString(); }

}  // namespace

bool BulletinPost::Take(OperatorSession& session, std::int16_t code, std::string_view payload) {
    if (code == MSG_GET_BULLETIN) {
        // Waiting bulletins are sent again at every asking and are never removed, so each request
        // repeats all of them.
        for (const std::string& waiting : waiting_[session.userId]) session.Send(MSG_GET_BULLETIN, waiting);
        return false;
    }
    if (code != MSG_BULLETIN) return false;
    Publish(session.userId, payload);
    return true;
}

void BulletinPost::Publish(int senderId, std::string_view payload) {
    const std::size_t separator = payload.find(FIELD_SEPARATOR);
    // Rejects empty text, a missing separator, no recipients, or a recipient list whose length is
    // not a multiple of 4. For example, text, 0x02 and 9 bytes is dropped because 9 % 4 is 1.
    if (separator == 0 || separator == std::string_view::npos || payload.size() == separator + 1 ||
        (payload.size() - separator - 1) % 4 != 0) {
        qWarning("vekserver: bulletin of operator %d without its text or recipients; dropped", senderId);
        return;
    }
    const std::string text(payload.substr(0, separator));
    const std::string time = Now();
    const std::string delivered = ServerPayloads::FromColleague(senderId, text + FIELD_SEPARATOR + time);
    const std::string stored = std::to_string(senderId) + FIELD_SEPARATOR + text + FIELD_SEPARATOR + time;
    for (std::size_t at = separator + 1; at < payload.size(); at += 4) {
        const int recipient = WireFrame::ReadInt32(payload, at);
        if (!server_.Inject(recipient, MSG_BULLETIN, delivered)) waiting_[recipient].push_back(stored);
    }
    qInfo("vekserver: bulletin of operator %d published to %zu operators", senderId, (payload.size() - separator - 1) / 4);
}
