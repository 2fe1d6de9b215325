/*
 * Keeps, per visitor key, the last chat request seen on its way to operators, and builds the
 * frames the server answers with when an operator accepts a visitor or a page hands one over. Note
 * stores a request. WebDialog and ChatRequest prefer the stored request's texts and site to what
 * they are given, so a Note for that key must come first for its texts to be used. Every frame
 * starts with an int32 at 0 and carries zero-padded key fields of VISITOR_KEY_BYTES each; KeyAt
 * reads such a field and Head writes one.
 */
#include "VisitorRequests.h"

#include <vector>

#include "MsgCodes.h"
#include "ServerText.h"
#include "StoreRecords.h"
#include "WireFrame.h"

namespace {

// With 32-byte keys, a request's key sits at 8, its second key at 40, and its texts start at 72.
// An accept's texts start at 68. A hand-over's separator is at byte 36, and its text starts at 37.
constexpr std::size_t kRequestKeyAt = 8;
constexpr std::size_t kRequestTextAt = kRequestKeyAt + 2 * VISITOR_KEY_BYTES;
constexpr std::size_t kAcceptKeyAt = 4;
constexpr std::size_t kAcceptTextAt = kAcceptKeyAt + 2 * VISITOR_KEY_BYTES;
constexpr std::size_t kHandOverTextAt = 4 + VISITOR_KEY_BYTES + 1;


}  // namespace

// A later request for the same key replaces the earlier one. Too short a payload is dropped before
// any substr could go past its end.
void VisitorRequests::Note(std::string_view request) {
    if (request.size() < kRequestTextAt) return;
    const std::vector<std::string_view> texts = ServerText::Fields(request.substr(kRequestTextAt));
    requests_[KeyAt(request, kRequestKeyAt)] =
        Request{WireFrame::ReadInt32(request, 0), KeyAt(request, kRequestKeyAt + VISITOR_KEY_BYTES),
                ServerText::FieldAt(texts, 0), ServerText::FieldAt(texts, 1), ServerText::FieldAt(texts, 2)};
}

std::optional<std::string> VisitorRequests::WebDialog(std::string_view accept, char state) const {
    if (accept.size() < kAcceptTextAt) return std::nullopt;
    const std::string key = KeyAt(accept, kAcceptKeyAt);
    const std::vector<std::string_view> texts = ServerText::Fields(accept.substr(kAcceptTextAt));
    const auto known = requests_.find(key);
    // Without a kept request, the site, second key and the first two texts come from the accept,
    // and the third text is empty.
    const Request request = known != requests_.end()
                                ? known->second
                                : Request{WireFrame::ReadInt32(accept, 0),
                                          KeyAt(accept, kAcceptKeyAt + VISITOR_KEY_BYTES),
                                          ServerText::FieldAt(texts, 0), ServerText::FieldAt(texts, 1), std::string()};
    return Head(request.siteId, key) + state + request.name + FIELD_SEPARATOR + request.thirdText + FIELD_SEPARATOR +
           request.secondKey + FIELD_SEPARATOR + request.firstText;
}

std::optional<std::string> VisitorRequests::TurnDialog(std::string_view handOver) {
    // The byte just before the id text must be the separator. Otherwise the hand-over counts as
    // broken.
    if (handOver.size() < kHandOverTextAt || handOver[kHandOverTextAt - 1] != FIELD_SEPARATOR) return std::nullopt;
    // The output equals the input with 4 zero bytes put after the int32 number, because Head adds
    // them.
    return Head(WireFrame::ReadInt32(handOver, 0), KeyAt(handOver, 4)) + FIELD_SEPARATOR +
           std::string(handOver.substr(kHandOverTextAt));
}

std::string VisitorRequests::ChatRequest(const std::string& key, std::int32_t siteId, const std::string& name,
                                         const std::string& thirdText) const {
    const auto known = requests_.find(key);
    // For an unknown key, the second key and the first text are empty, so the frame carries 32
    // zero bytes and then an empty first field.
    const Request request = known != requests_.end() ? known->second : Request{siteId, {}, {}, name, thirdText};
    std::string secondKey = request.secondKey;
    // resize pads a short key with zeros and cuts a longer one, so the texts always begin at the
    // same offset.
    secondKey.resize(VISITOR_KEY_BYTES, '\0');
    return Head(request.siteId, key) + secondKey + request.firstText + FIELD_SEPARATOR + request.name +
           FIELD_SEPARATOR + request.thirdText;
}

// A zero-padded key field, up to its first zero byte.
std::string VisitorRequests::KeyAt(std::string_view payload, std::size_t offset) {
    // The callers check the payload length first, because substr throws when offset is past the
    // end. A field with no zero byte is kept whole, since find returns npos. For example, "abc"
    // followed by zeros gives "abc".
    const std::string_view field = payload.substr(offset, VISITOR_KEY_BYTES);
    return std::string(field.substr(0, field.find('\0')));
}

std::string VisitorRequests::Head(std::int32_t siteId, const std::string& key) {
    std::string head;
    WireFrame::AppendInt32(head, siteId);
    head.append(4, '\0');
    std::string padded = key;
    // A key longer than VISITOR_KEY_BYTES is cut, so the head is always 8 + VISITOR_KEY_BYTES
    // bytes long.
    padded.resize(VISITOR_KEY_BYTES, '\0');
    return head + padded;
}
