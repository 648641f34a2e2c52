// Built only where the xcb headers are installed (TOVANTA_HAVE_XCB).
#ifdef TOVANTA_HAVE_XCB
#include "app/XcbLibrary.h"
#include <dlfcn.h>

namespace app {

namespace {

template <typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Loaded once and never unloaded: Qt holds the same library for the whole run.
const XcbLibrary* load()
{
    static XcbLibrary library;
    void* handle = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    XcbLibrary& x = library;
    const bool all = resolve(handle, "xcb_generate_id", x.xcb_generate_id)
                     && resolve(handle, "xcb_create_window", x.xcb_create_window)
                     && resolve(handle, "xcb_map_window", x.xcb_map_window)
                     && resolve(handle, "xcb_destroy_window", x.xcb_destroy_window)
                     && resolve(handle, "xcb_grab_pointer", x.xcb_grab_pointer)
                     && resolve(handle, "xcb_grab_pointer_reply", x.xcb_grab_pointer_reply)
                     && resolve(handle, "xcb_ungrab_pointer", x.xcb_ungrab_pointer)
                     && resolve(handle, "xcb_flush", x.xcb_flush);
    return all ? &library : nullptr;
}

} // namespace

const XcbLibrary* XcbLibrary::get()
{
    static const XcbLibrary* const library = load();
    return library;
}

} // namespace app

#endif // TOVANTA_HAVE_XCB
