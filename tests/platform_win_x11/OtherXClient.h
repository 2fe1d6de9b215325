#pragma once
// Another program on the test's X display: presses keys and clicks through
// XTest, reads the keyboard state, grabs keys with Ctrl+Alt on the root
// window, finds a program's windows and asks one to close, as a window
// manager does for its close button or Alt+F4.
#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

class OtherXClient {
public:
    static constexpr std::uint32_t kControlL = 0xFFE3;
    static constexpr std::uint32_t kAltL = 0xFFE9;
    static constexpr std::uint32_t kCapsLock = 0xFFE5;
    static constexpr std::uint32_t kNumLock = 0xFF7F;
    static constexpr std::uint32_t kUp = 0xFF52;
    static constexpr std::uint32_t kReturn = 0xFF0D;

    struct Size {
        int width = 0;
        int height = 0;
    };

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

    // A shown top-level window of the process with that title (UTF-8); 0 when
    // it has none.
    std::uint32_t FindWindow(std::int64_t pid, const std::string& title) const;
    // A shown pop-up of the process (a menu); 0 when none is up.
    std::uint32_t FindPopup(std::int64_t pid) const;
    bool IsShown(std::uint32_t window) const;
    Size SizeOf(std::uint32_t window) const;
    // The window manager's close request: WM_DELETE_WINDOW.
    void AskToClose(std::uint32_t window);
    // Moves the pointer to that point of the window and clicks the left button.
    void Click(std::uint32_t window, int x, int y);

private:
    std::uint8_t KeyCode(std::uint32_t keySym) const;
    void Fake(std::uint8_t type, std::uint32_t keySym);
    std::uint32_t Atom(const char* name) const;
    // The first word of a 32-bit property; 0 when the window has none.
    std::uint32_t Cardinal(std::uint32_t window, const char* property) const;
    std::string Title(std::uint32_t window) const;
    // The shown top-level windows of the process; pop-ups or the others.
    std::vector<std::uint32_t> ShownWindows(std::int64_t pid, bool popups) const;

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
};
