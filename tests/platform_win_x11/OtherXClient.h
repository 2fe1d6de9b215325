#pragma once
// Another program on the test's X display: presses keys through XTest, reads
// the keyboard state, and grabs keys with Ctrl+Alt on the root window.
#include <cstdint>
#include <vector>

struct xcb_connection_t;

class OtherXClient {
public:
    static constexpr std::uint32_t kControlL = 0xFFE3;
    static constexpr std::uint32_t kAltL = 0xFFE9;
    static constexpr std::uint32_t kCapsLock = 0xFFE5;
    static constexpr std::uint32_t kNumLock = 0xFF7F;

    OtherXClient();
    ~OtherXClient();
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    // The keyboard's modifier and lock state as the server has it now.
    std::uint16_t Modifiers() const;
    // Presses the keys (by key symbol) in order and releases them in reverse.
    void Chord(const std::vector<std::uint32_t>& keySyms);
    // True when this client could grab Ctrl+Alt and the key; it lets go at once.
    bool CanGrab(std::uint32_t keySym);
    bool Grab(std::uint32_t keySym);
    void Release(std::uint32_t keySym);

private:
    std::uint8_t KeyCode(std::uint32_t keySym) const;
    void Fake(std::uint8_t type, std::uint32_t keySym);

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
};
