#pragma once
// The page of the browser control. It shows an object to page scripts
// through Qt WebChannel, and only to documents of the allowed origins: the
// channel stays attached for the page's life, and each document decides by
// its own origin when it is created (ChannelGateScripts). Nothing changes
// while a navigation runs.
//
// The gate's scripts belong to the profile, not to the page. Qt WebEngine
// 6.4 hands a page's own scripts to each of its frames, the renderer keeps
// one copy per process, and a frame that moves to another site's process
// (an iframe of another site) takes that copy with it: every later document
// of the page in that process would run no script at all. The profile's
// scripts are kept per process, apart from any frame.
#include <QString>
#include <QWebEnginePage>
#include <chrono>
#include <map>

#include "ServerPageOrigins.h"

class QWebChannel;

class GatedWebPage : public QWebEnginePage {
public:
    explicit GatedWebPage(QObject* parent);

    // Registers `object` as `name` for documents of `origins`, from the next
    // document on. The origins are the profile's: its pages all decide by the
    // origins given last.
    void Expose(const QString& name, QObject* object, const ServerPageOrigins& origins);

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    void InstallGate(const ServerPageOrigins& origins);
    // Begins the relay's refusals; no page script can know it.
    static const QString& RefusalMark();
    // Whether a refusal of `origin` is the first in a while here: a page
    // that calls again at each load, and loads again and again, would fill
    // the log.
    bool FirstRefusalInAWhile(const QString& origin);

    QWebChannel* channel_ = nullptr;
    // When a refusal of each origin was last logged, for a while.
    std::map<QString, std::chrono::steady_clock::time_point> refusalsLogged_;
};
