/*
 * Keeps the pointer inside a rectangle of a widget, given in device pixels. confine stores the
 * rectangle and, outside Wayland, tries an X11 grab that holds the pointer within an input-only
 * child window; release undoes both, and the destructor calls release. clamp limits a point to the
 * stored rectangle and, when no native grab holds and the session is not Wayland, moves the
 * pointer back itself. Builds without XCB get grab functions that do nothing and report failure,
 * so clamping alone keeps the pointer in.
 */
#include "app/PointerConfiner.h"
#include "app/ScreenPlacement.h"
#include <QCursor>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cmath>

#ifdef TOVANTA_HAVE_XCB
#include "app/XcbLibrary.h"
#endif

namespace app {

namespace {

#ifdef TOVANTA_HAVE_XCB
// Null when there is no application or it does not run on X11; grabNative then gives up and
// releaseNative skips the X calls.
xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif

} // namespace

PointerConfiner::PointerConfiner(QWidget& area)
    : m_area(area)
{
}

PointerConfiner::~PointerConfiner() { release(); }

void PointerConfiner::confine(const QRect& rect)
{
    // Any earlier confinement ends first, so at most one grab exists at a time; an empty rectangle
    // leaves the pointer free.
    release();
    if (rect.isEmpty())
        return;
    m_rect = rect;
    // On Wayland no grab is tried and clamp moves nothing, so only the clamped value is returned
    // to the caller.
    if (!onWaylandSession())
        grabNative(rect);
}

void PointerConfiner::release()
{
    releaseNative();
    m_rect.reset();
}

QPoint PointerConfiner::clamp(QPoint point)
{
    if (!m_rect)
        return point;
    QPoint clamped(std::clamp(point.x(), m_rect->left(), m_rect->right()),
                   std::clamp(point.y(), m_rect->top(), m_rect->bottom()));
    // The pointer is moved only when the point was outside and no native grab already holds it.
    if (clamped != point && !native() && !onWaylandSession())
        movePointerTo(clamped);
    return clamped;
}

// The pointer is placed in Qt's pixels: the nearest such pixel whose device pixel lies in the
// rectangle, so that the event the move makes needs no clamping again.
void PointerConfiner::movePointerTo(QPoint device)
{
    const qreal ratio = m_area.devicePixelRatioF();
    auto inside = [ratio](int v, int low, int high) {
        // Starts from the rounded logical value, steps down while its device pixel is past high
        // and the one below still reaches low, then up while below low. With ratio 2, low 0, high
        // 9 and v 9: 9 / 2 rounds to 5, 5 * 2 = 10 is at least 10, so it drops to 4, whose device
        // pixel 8 is inside.
        int logical = int(std::lround(v / ratio));
        while (logical * ratio >= high + 1 && logical * ratio - ratio >= low)
            --logical;
        while (logical * ratio < low)
            ++logical;
        return logical;
    };
    QPoint logical(inside(device.x(), m_rect->left(), m_rect->right()),
                   inside(device.y(), m_rect->top(), m_rect->bottom()));
    QCursor::setPos(m_area.mapToGlobal(logical));
}

#ifdef TOVANTA_HAVE_XCB

bool PointerConfiner::grabNative(const QRect& rect)
{
    xcb_connection_t* c = x11Connection();
    const XcbLibrary* x = XcbLibrary::get();
    QWidget* top = m_area.window();
    if (!c || !x || !top || !top->windowHandle())
        return false;
    xcb_window_t parent = xcb_window_t(top->winId());
    // X11 windows are placed in device pixels, as the rectangle already is.
    const qreal ratio = m_area.devicePixelRatioF();
    // The area's offset within the top window is in Qt's pixels, so it is scaled by the ratio
    // before the rectangle, already in device pixels, is added.
    const QPoint area = m_area.mapTo(top, QPoint(0, 0));
    const QPoint origin(int(std::lround(area.x() * ratio)) + rect.x(), int(std::lround(area.y() * ratio)) + rect.y());

    // An input-only child selects no events, so pointer events still reach the window under it.
    xcb_window_t box = x->xcb_generate_id(c);
    x->xcb_create_window(c, 0, box, parent, int16_t(origin.x()), int16_t(origin.y()),
                         uint16_t(std::max(1, rect.width())), uint16_t(std::max(1, rect.height())), 0,
                         XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    x->xcb_map_window(c, box);
    const uint16_t mask = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
    auto cookie = x->xcb_grab_pointer(c, 1, parent, mask, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, box, XCB_NONE,
                                      XCB_CURRENT_TIME);
    xcb_grab_pointer_reply_t* reply = x->xcb_grab_pointer_reply(c, cookie, nullptr);
    // The reply is freed with free whether or not the grab succeeded; a null reply counts as a
    // failed grab.
    bool grabbed = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    free(reply);
    // After a failed grab the child window is destroyed, so nothing stays behind and m_native
    // remains 0.
    if (!grabbed) {
        x->xcb_destroy_window(c, box);
        x->xcb_flush(c);
        return false;
    }
    m_native = box;
    x->xcb_flush(c);
    return true;
}

void PointerConfiner::releaseNative()
{
    if (!m_native)
        return;
    const XcbLibrary* x = XcbLibrary::get();
    if (xcb_connection_t* c = x11Connection(); c && x) {
        // The ungrab and destroy happen only when a connection and the library can still be had;
        // m_native is cleared either way.
        x->xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
        x->xcb_destroy_window(c, xcb_window_t(m_native));
        x->xcb_flush(c);
    }
    m_native = 0;
}

#else

bool PointerConfiner::grabNative(const QRect&) { return false; }
void PointerConfiner::releaseNative() {}

#endif

} // namespace app
