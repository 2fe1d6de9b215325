#include "VisitorRequests.h"

#include <vector>

#include "WireFrame.h"

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kRequestKeyAt = 8;
constexpr std::size_t kRequestTextAt = kRequestKeyAt + 2 * kKeyBytes;
constexpr std::size_t kAcceptKeyAt = 4;
constexpr std::size_t kAcceptTextAt = kAcceptKeyAt + 2 * kKeyBytes;
constexpr std::size_t kHandOverTextAt = 4 + kKeyBytes + 1;
constexpr char kField = 0x02;

std::vector<std::string> Fields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(kField, start)) != std::string_view::npos; start = end + 1) {
        fields.emplace_back(text.substr(start, end - start));
    }
    fields.emplace_back(text.substr(start));
    return fields;
}

std::string FieldOr(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? fields[index] : std::string();
}

}  // namespace

void VisitorRequests::Note(std::string_view request) {
    if (request.size() < kRequestTextAt) return;
    const std::vector<std::string> texts = Fields(request.substr(kRequestTextAt));
    requests_[KeyAt(request, kRequestKeyAt)] =
        Request{WireFrame::ReadInt32(request, 0), KeyAt(request, kRequestKeyAt + kKeyBytes), FieldOr(texts, 0),
                FieldOr(texts, 1), FieldOr(texts, 2)};
}

std::optional<std::string> VisitorRequests::WebDialog(std::string_view accept, char state) const {
    if (accept.size() < kAcceptTextAt) return std::nullopt;
    const std::string key = KeyAt(accept, kAcceptKeyAt);
    const std::vector<std::string> texts = Fields(accept.substr(kAcceptTextAt));
    const auto known = requests_.find(key);
    const Request request = known != requests_.end()
                                ? known->second
                                : Request{WireFrame::ReadInt32(accept, 0), KeyAt(accept, kAcceptKeyAt + kKeyBytes),
                                          FieldOr(texts, 0), FieldOr(texts, 1), std::string()};
    return Head(request.siteId, key) + state + request.name + kField + request.thirdText + kField +
           request.secondKey + kField + request.firstText;
}

std::optional<std::string> VisitorRequests::TurnDialog(std::string_view handOver) {
    if (handOver.size() < kHandOverTextAt || handOver[kHandOverTextAt - 1] != kField) return std::nullopt;
    return Head(WireFrame::ReadInt32(handOver, 0), KeyAt(handOver, 4)) + kField +
           std::string(handOver.substr(kHandOverTextAt));
}

std::string VisitorRequests::ChatRequest(const std::string& key, std::int32_t siteId, const std::string& name,
                                         const std::string& thirdText) const {
    const auto known = requests_.find(key);
    const Request request = known != requests_.end() ? known->second : Request{siteId, {}, {}, name, thirdText};
    std::string secondKey = request.secondKey;
    secondKey.resize(kKeyBytes, '\0');
    return Head(request.siteId, key) + secondKey + request.firstText + kField + request.name + kField +
           request.thirdText;
}

// A zero-padded key field, up to its first zero byte.
std::string VisitorRequests::KeyAt(std::string_view payload, std::size_t offset) {
    const std::string_view field = payload.substr(offset, kKeyBytes);
    return std::string(field.substr(0, field.find('\0')));
}

std::string VisitorRequests::Head(std::int32_t siteId, const std::string& key) {
    std::string head;
    WireFrame::AppendInt32(head, siteId);
    head.append(4, '\0');
    std::string padded = key;
    padded.resize(kKeyBytes, '\0');
    return head + padded;
}
