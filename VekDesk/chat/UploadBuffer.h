#pragma once
// The conversation as the knowledge-base upload page takes it over: the
// operator's user id (int32), then GBK text: the operator's name, 0x02, the
// peer's name, 0x02, the conversation, NUL. The buffer is the conversation's
// byte length + 1024; the two names share what the id, the separators and
// the NUL leave of those 1024 bytes, each cut at a whole GBK character.
#include <cstdint>
#include <memory>
#include <string_view>

class UploadBuffer {
public:
    static constexpr int SPARE_BYTES = 1024;

    struct Made {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
    };

    static Made Make(std::int32_t userId, std::string_view ownName, std::string_view peerName,
                     std::string_view conversation);
};
