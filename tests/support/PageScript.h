#pragma once
// Runs a script in a browser's page and waits for its answer. An answer that
// comes after the wait gave up lands in what the callback owns, never on the
// stack of a call that has returned.
#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <memory>
#include <optional>

#include "EventWait.h"

namespace PageScript {

// The script's value; an invalid QVariant when none came within maxMs.
inline QVariant Evaluate(QWebEnginePage* page, const QString& script, int maxMs = 10000) {
    const auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
    EventWait::Until([&] { return answer->has_value(); }, maxMs);
    return answer->value_or(QVariant());
}

}  // namespace PageScript
