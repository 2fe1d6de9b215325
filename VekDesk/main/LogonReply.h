#pragma once
// The text of an accepted logon reply (after its 'Y'), viewed, not copied: the rights letters,
// 0x02, then the operator list: records separated by 0x03, each of the
// fields id, name and state separated by 0x04 (decimal ids and states).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class LogonReply {
public:
    using Record = std::vector<std::string_view>;

    explicit LogonReply(std::string_view text);

    // The rights bits of the letters before the 0x02; nullopt without one.
    std::optional<std::uint32_t> Rights() const;
    // The operator records; none when the reply carries no 0x02.
    std::vector<Record> Operators() const;

    // Letters S R M V D C B J Y H give the bits 0x1 to 0x200, combined;
    // any other character gives nothing.
    static std::uint32_t RightsOf(std::string_view letters);

private:
    std::string_view text_;
    std::size_t separator_;
};
