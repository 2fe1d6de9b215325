#include "OtherXClient.h"

#include <cstdlib>
#include <cstring>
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

// Waits for the server to have taken the ungrab: a flush alone lets another
// client's grab reach the server first, and find the key still held.
void OtherXClient::Release(std::uint32_t keySym) {
    const xcb_void_cookie_t cookie = xcb_ungrab_key_checked(connection_, KeyCode(keySym), root_, kMask);
    std::free(xcb_request_check(connection_, cookie));
}

std::uint32_t OtherXClient::Atom(const char* name) const {
    Reply<xcb_intern_atom_reply_t> atom{
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr),
        &std::free};
    return atom ? atom->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
}

std::uint32_t OtherXClient::Cardinal(std::uint32_t window, const char* property) const {
    Reply<xcb_get_property_reply_t> value{
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 0, window, Atom(property), XCB_ATOM_CARDINAL, 0, 1),
                               nullptr),
        &std::free};
    if (!value || value->format != 32 || xcb_get_property_value_length(value.get()) < 4) return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(value.get()));
}

std::string OtherXClient::Title(std::uint32_t window) const {
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        Reply<xcb_get_property_reply_t> value{
            xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr),
            &std::free};
        if (value && value->format == 8 && xcb_get_property_value_length(value.get()) > 0) {
            return std::string(static_cast<const char*>(xcb_get_property_value(value.get())),
                               static_cast<std::size_t>(xcb_get_property_value_length(value.get())));
        }
    }
    return {};
}

std::vector<std::uint32_t> OtherXClient::ShownWindows(std::int64_t pid, bool popups) const {
    std::vector<std::uint32_t> shown;
    Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr),
                                       &std::free};
    if (!tree) return shown;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes{
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, children[i]), nullptr),
            &std::free};
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        if ((attributes->override_redirect != 0) != popups) continue;
        if (Cardinal(children[i], "_NET_WM_PID") == static_cast<std::uint32_t>(pid)) shown.push_back(children[i]);
    }
    return shown;
}

std::uint32_t OtherXClient::FindWindow(std::int64_t pid, const std::string& title) const {
    for (const std::uint32_t window : ShownWindows(pid, false)) {
        if (Title(window) == title) return window;
    }
    return 0;
}

std::uint32_t OtherXClient::FindPopup(std::int64_t pid) const {
    const std::vector<std::uint32_t> popups = ShownWindows(pid, true);
    return popups.empty() ? 0 : popups.front();
}

bool OtherXClient::IsShown(std::uint32_t window) const {
    Reply<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr),
        &std::free};
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

OtherXClient::Size OtherXClient::SizeOf(std::uint32_t window) const {
    Reply<xcb_get_geometry_reply_t> geometry{
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &std::free};
    return geometry ? Size{geometry->width, geometry->height} : Size{};
}

void OtherXClient::AskToClose(std::uint32_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

void OtherXClient::Click(std::uint32_t window, int x, int y) {
    Reply<xcb_translate_coordinates_reply_t> place{
        xcb_translate_coordinates_reply(connection_,
                                        xcb_translate_coordinates(connection_, window, root_, static_cast<std::int16_t>(x),
                                                                  static_cast<std::int16_t>(y)),
                                        nullptr),
        &std::free};
    if (!place) return;
    xcb_test_fake_input(connection_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, place->dst_x, place->dst_y, 0);
    for (const std::uint8_t type : {XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE}) {
        xcb_test_fake_input(connection_, type, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(connection_);
}
