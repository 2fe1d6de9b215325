#include "VisitorCardRequests.h"

#include <algorithm>

#include "EventWait.h"
#include "MsgCodes.h"
#include "TestOperator.h"
#include "VekServerProcess.h"

const std::vector<std::string>& VisitorCardRequests::Keys() {
    // The server hands each frame out once: keep what came.
    for (const auto& frame : server_.Received(sender_.UserId()))
        if (frame.code == MSG_WEB_INFO) keys_.push_back(frame.payload);
    return keys_;
}

bool VisitorCardRequests::Flush() {
    const size_t markersBefore = CountFor(Marker());
    if (!sender_.Send(MSG_WEB_INFO, Marker())) return false;
    return EventWait::Until([&] { return CountFor(Marker()) > markersBefore; });
}

size_t VisitorCardRequests::CountFor(const std::string& key) {
    const auto& keys = Keys();
    return static_cast<size_t>(std::count(keys.begin(), keys.end(), key));
}
