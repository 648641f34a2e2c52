#pragma once
#include <xcb/xcb.h>

namespace app {

// The few libxcb calls of the pointer grab, reached at run time in the libxcb.so.1 that Qt's
// X11 platform has already loaded: the player itself does not need libxcb to start, so a
// puzzle runs wherever Qt does. Each member is the libxcb function of the same name.
struct XcbLibrary {
    // The loaded functions, or null when libxcb cannot be loaded (then there is no X11 anyway).
    static const XcbLibrary* get();

    decltype(&::xcb_generate_id) xcb_generate_id = nullptr;
    decltype(&::xcb_create_window) xcb_create_window = nullptr;
    decltype(&::xcb_map_window) xcb_map_window = nullptr;
    decltype(&::xcb_destroy_window) xcb_destroy_window = nullptr;
    decltype(&::xcb_grab_pointer) xcb_grab_pointer = nullptr;
    decltype(&::xcb_grab_pointer_reply) xcb_grab_pointer_reply = nullptr;
    decltype(&::xcb_ungrab_pointer) xcb_ungrab_pointer = nullptr;
    decltype(&::xcb_flush) xcb_flush = nullptr;
};

} // namespace app
