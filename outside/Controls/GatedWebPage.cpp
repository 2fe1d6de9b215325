#include "GatedWebPage.h"

#include <QUuid>
#include <QWebChannel>
#include <QWebEngineScriptCollection>

#include "ChannelGateScripts.h"
#include "CUtility.h"

GatedWebPage::GatedWebPage(QObject* parent)
    : QWebEnginePage(parent), refusalMark_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

void GatedWebPage::Expose(const QString& name, QObject* object, const ServerPageOrigins& origins) {
    if (!channel_) {
        channel_ = new QWebChannel(this);
        setWebChannel(channel_, ChannelGateScripts::kTransportWorld);
    }
    channel_->registerObject(name, object);
    InstallGate(origins);
}

void GatedWebPage::InstallGate(const ServerPageOrigins& origins) {
    // The gate's scripts are the page's only ones.
    QWebEngineScriptCollection& collection = scripts();
    collection.clear();
    const QStringList allowed = origins.Addresses();
    collection.insert(ChannelGateScripts::Relay(allowed, refusalMark_));
    collection.insert(ChannelGateScripts::PageTransport(allowed));
}

void GatedWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                            const QString& source) {
    if (!message.startsWith(refusalMark_ + QLatin1Char(' '))) {
        QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
        return;
    }
    const QString origin = message.mid(refusalMark_.size() + 1);
    CUtility::Instance()->WriteToLog(
        (QStringLiteral("Page bridge: a document of %1 called the bridge; it reaches only the server's pages")
             .arg(origin))
            .toStdWString());
}
