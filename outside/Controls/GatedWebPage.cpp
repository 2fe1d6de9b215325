#include "GatedWebPage.h"

#include <QUuid>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>

#include "ChannelGateScripts.h"
#include "CUtility.h"

namespace {

// A refusal of an origin already logged within this time is not logged again.
constexpr std::chrono::minutes kRefusalLoggedFor{1};

}  // namespace

GatedWebPage::GatedWebPage(QObject* parent) : QWebEnginePage(parent) {}

void GatedWebPage::Expose(const QString& name, QObject* object, const ServerPageOrigins& origins) {
    if (!channel_) {
        channel_ = new QWebChannel(this);
        setWebChannel(channel_, ChannelGateScripts::kTransportWorld);
    }
    channel_->registerObject(name, object);
    InstallGate(origins);
}

void GatedWebPage::InstallGate(const ServerPageOrigins& origins) {
    // The gate's scripts are the profile's only ones.
    QWebEngineScriptCollection& collection = *profile()->scripts();
    const QStringList allowed = origins.Addresses();
    const QWebEngineScript relay = ChannelGateScripts::Relay(allowed, RefusalMark());
    if (collection.contains(relay)) return;
    collection.clear();
    collection.insert(relay);
    collection.insert(ChannelGateScripts::PageTransport(allowed));
}

const QString& GatedWebPage::RefusalMark() {
    static const QString mark = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return mark;
}

void GatedWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                            const QString& source) {
    if (!message.startsWith(RefusalMark() + QLatin1Char(' '))) {
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
        return;
    }
    const QString origin = message.mid(RefusalMark().size() + 1);
    if (!FirstRefusalInAWhile(origin)) return;
    CUtility::Instance()->WriteToLog(
        (QStringLiteral("Page bridge: a document of %1 called the bridge; it reaches only the server's pages")
             .arg(origin))
            .toStdWString());
}

bool GatedWebPage::FirstRefusalInAWhile(const QString& origin) {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(refusalsLogged_, [&](const auto& logged) { return now - logged.second >= kRefusalLoggedFor; });
    return refusalsLogged_.try_emplace(origin, now).second;
}
