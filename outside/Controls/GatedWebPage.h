#pragma once
// The page of the browser control. It lets an object reach page scripts
// through Qt WebChannel only while the top-level page comes from one of the
// allowed origins: the channel is attached before each top-level navigation
// (redirects included) commits, and only when its address is allowed.
#include <QPointer>
#include <QWebEnginePage>

#include "ServerPageOrigins.h"

class QWebChannel;

class GatedWebPage : public QWebEnginePage {
public:
    explicit GatedWebPage(QObject* parent);

    // Registers `object` as `name` for pages of `origins`.
    void Expose(const QString& name, QObject* object, ServerPageOrigins origins);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    void AttachChannelFor(const QUrl& url);

    QWebChannel* channel_ = nullptr;
    ServerPageOrigins origins_;
};
