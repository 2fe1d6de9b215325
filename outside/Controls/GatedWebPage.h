#pragma once
// The page of the browser control. It shows an object to page scripts
// through Qt WebChannel, and only to documents of the allowed origins: the
// channel stays attached for the page's life, and each document decides by
// its own origin when it is created (ChannelGateScripts). Nothing changes
// while a navigation runs.
#include <QString>
#include <QWebEnginePage>

#include "ServerPageOrigins.h"

class QWebChannel;

class GatedWebPage : public QWebEnginePage {
public:
    explicit GatedWebPage(QObject* parent);

    // Registers `object` as `name` for documents of `origins`, from the next
    // document on.
    void Expose(const QString& name, QObject* object, const ServerPageOrigins& origins);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void InstallGate(const ServerPageOrigins& origins);

    QWebChannel* channel_ = nullptr;
    // Begins the relay's refusals; no page script can know it.
    const QString refusalMark_;
};
