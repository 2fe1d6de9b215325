#pragma once
// The payload of a published bulletin (MSG_BULLETIN from the client): the
// text in GBK, 0x02, then one int32 per recipient, little-endian, in
// ascending user-id order. It must fit the publishing buffer whole.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

class BulletinPayload {
public:
    static constexpr std::size_t CAPACITY = 2046;

    // Nullopt when text and recipients do not fit in CAPACITY bytes.
    static std::optional<std::string> Build(const std::string& gbkText, const std::set<std::int32_t>& recipients);
};
