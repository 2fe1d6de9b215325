#pragma once
// The two scripts that carry Qt WebChannel messages between a page and the
// client, and decide which documents may use it.
//
// The channel's transport lives in a world of its own, which page scripts
// cannot reach. The relay there, run as each top-level document is created,
// looks at that document's own origin: only a document of one of the allowed
// origins gets its messages carried, both ways. The page side gives such a
// document's scripts the usual qt.webChannelTransport, which talks to the
// relay by DOM events, once the relay says it carries the document. So the
// decision is the document's, whatever the page around it does: a navigation
// requested, redirected, cancelled, turned into a download or stopped leaves
// the document that shows as it was.
#include <QString>
#include <QStringList>
#include <QWebEngineScript>

class ChannelGateScripts {
public:
    // The world the transport is installed in.
    static constexpr quint32 kTransportWorld = QWebEngineScript::ApplicationWorld;

    // The relay, for documents of the origins of `allowed` (addresses whose
    // path is ignored). A document of another origin that tries to send
    // writes one console message, "`refusalMark` <origin>", and nothing else.
    static QWebEngineScript Relay(const QStringList& allowed, const QString& refusalMark);
    // The page's transport, for documents of the same origins whose relay
    // carries them; others get none.
    static QWebEngineScript PageTransport(const QStringList& allowed);
};
