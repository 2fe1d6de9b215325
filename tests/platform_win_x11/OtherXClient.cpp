#include "OtherXClient.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include "X11HotKeys.h"
#include "XvfbMain.h"

namespace {

constexpr std::uint16_t kMask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

// Without the test's display (its tests skip) the client stays unconnected.
OtherXClient::OtherXClient() : connection_(xcb_connect(TestDisplay().Name().toLatin1().constData(), nullptr)) {
    if (!xcb_connection_has_error(connection_)) root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

OtherXClient::~OtherXClient() { xcb_disconnect(connection_); }

std::uint8_t OtherXClient::KeyCode(std::uint32_t keySym) const {
    return X11HotKeys::FindKeyCode(connection_, keySym);
}

std::uint16_t OtherXClient::Modifiers() const {
    Reply<xcb_query_pointer_reply_t> pointer{
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr), &std::free};
    return pointer ? pointer->mask : 0;
}

void OtherXClient::Chord(const std::vector<std::uint32_t>& keySyms) {
    for (std::uint32_t keySym : keySyms) Fake(XCB_KEY_PRESS, keySym);
    for (auto it = keySyms.rbegin(); it != keySyms.rend(); ++it) Fake(XCB_KEY_RELEASE, *it);
    xcb_flush(connection_);
}

void OtherXClient::Fake(std::uint8_t type, std::uint32_t keySym) {
    xcb_test_fake_input(connection_, type, KeyCode(keySym), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

bool OtherXClient::CanGrab(std::uint32_t keySym) {
    if (!Grab(keySym)) return false;
    Release(keySym);
    return true;
}

bool OtherXClient::Grab(std::uint32_t keySym) {
    const xcb_void_cookie_t cookie =
        xcb_grab_key_checked(connection_, 0, root_, kMask, KeyCode(keySym), XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    Reply<xcb_generic_error_t> error{xcb_request_check(connection_, cookie), &std::free};
    return !error;
}

void OtherXClient::Release(std::uint32_t keySym) {
    xcb_ungrab_key(connection_, KeyCode(keySym), root_, kMask);
    xcb_flush(connection_);
}
