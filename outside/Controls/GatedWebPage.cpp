#include "GatedWebPage.h"

#include <QWebChannel>

GatedWebPage::GatedWebPage(QObject* parent) : QWebEnginePage(parent) {}

void GatedWebPage::Expose(const QString& name, QObject* object, ServerPageOrigins origins) {
    if (!channel_) channel_ = new QWebChannel(this);
    channel_->registerObject(name, object);
    origins_ = std::move(origins);
    AttachChannelFor(url());
}

bool GatedWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    if (isMainFrame) AttachChannelFor(url);
    return true;
}

void GatedWebPage::AttachChannelFor(const QUrl& url) {
    QWebChannel* allowed = channel_ && origins_.Allows(url) ? channel_ : nullptr;
    if (webChannel() != allowed) setWebChannel(allowed);
}
