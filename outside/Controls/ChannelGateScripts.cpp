#include "ChannelGateScripts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Whether the running document is of one of `allowed`. The document's
// address must be of its own origin: a sandboxed or an about:blank document
// is of none.
constexpr char kAdmitted[] = R"(
function admitted(allowed) {
  var origin = location.origin;
  if (origin !== self.origin) return false;
  return allowed.some(function (address) {
    try { return new URL(address).origin === origin; } catch (e) { return false; }
  });
}
)";

constexpr char kRelay[] = R"(
(function (allowed, refusalMark) {
  "use strict";
  var transport = self.qt && qt.webChannelTransport;
  if (!transport) return;
  var carried = admitted(allowed);
  var refusalTold = false;
  window.addEventListener("vekchannel:send", function (event) {
    if (carried) {
      if (typeof event.detail === "string") transport.send(event.detail);
    } else if (!refusalTold) {
      refusalTold = true;
      console.warn(refusalMark + " " + location.origin);
    }
  });
  if (!carried) return;
  transport.onmessage = function (message) {
    var data = typeof message.data === "string" ? message.data : JSON.stringify(message.data);
    window.dispatchEvent(new CustomEvent("vekchannel:receive", { detail: data }));
  };
  // Tells the page side, whichever of the two runs first.
  function tellCarried() { window.dispatchEvent(new CustomEvent("vekchannel:carried")); }
  window.addEventListener("vekchannel:hello", tellCarried);
  tellCarried();
})(%1, %2);
)";

// The transport shows only once the relay said it carries this document, so
// a browser without a channel shows none.
constexpr char kPageTransport[] = R"(
(function (allowed) {
  "use strict";
  if (!admitted(allowed)) return;
  var transport = {
    onmessage: null,
    send: function (message) {
      window.dispatchEvent(new CustomEvent("vekchannel:send", { detail: String(message) }));
    }
  };
  function install() {
    window.removeEventListener("vekchannel:carried", install);
    window.addEventListener("vekchannel:receive", function (event) {
      if (typeof transport.onmessage === "function") transport.onmessage({ data: event.detail });
    });
    window.qt = { webChannelTransport: transport };
  }
  window.addEventListener("vekchannel:carried", install);
  window.dispatchEvent(new CustomEvent("vekchannel:hello"));
})(%1);
)";

QString JsonText(const QJsonValue& value) {
    // A lone value is written as the one element of an array.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QWebEngineScript TopLevelScript(const char* name, quint32 world, const QString& source) {
    QWebEngineScript script;
    script.setName(QString::fromLatin1(name));
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    // Wrapped, so that nothing of the gate is left among the page's globals.
    script.setSourceCode(QString::fromLatin1("(function () {") + QString::fromLatin1(kAdmitted) + source +
                         QString::fromLatin1("})();"));
    return script;
}

}  // namespace

QWebEngineScript ChannelGateScripts::Relay(const QStringList& allowed, const QString& refusalMark) {
    const QString source = QString::fromLatin1(kRelay).arg(JsonText(QJsonArray::fromStringList(allowed)),
                                                           JsonText(refusalMark));
    return TopLevelScript("vek-channel-relay", kTransportWorld, source);
}

QWebEngineScript ChannelGateScripts::PageTransport(const QStringList& allowed) {
    const QString source = QString::fromLatin1(kPageTransport).arg(JsonText(QJsonArray::fromStringList(allowed)));
    return TopLevelScript("vek-channel-transport", QWebEngineScript::MainWorld, source);
}
