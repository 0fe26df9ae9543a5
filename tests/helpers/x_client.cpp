/*
 * Talks to the X server as a client of its own: it asks a window to close, looks for a window
 * manager and counts windows being mapped. The first two open a connection for each call, while
 * the count keeps one open for the object's life, since events reach only the connection that
 * selected them. Without a display the answers are false and 0.
 */
#include "tests/helpers/x_client.h"

#include <X11/Xlib.h>

namespace support {

bool RequestClose(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &e) != 0;
    XCloseDisplay(display);
    return sent;
}

bool WindowManagerRuns() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // True looks the atom up without creating it, so None means that no client has named it yet.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    if (check != None) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type, &format,
                               &items, &after, &data) == Success)
            found = items > 0;
        if (data) XFree(data);
    }
    XCloseDisplay(display);
    return found;
}

MapWatch::MapWatch() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    // The round trip puts the selection in force before the constructor returns, so maps from then
    // on are counted.
    XSync(display, False);
    display_ = display;
}

MapWatch::~MapWatch() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

int MapWatch::Maps() {
    auto* display = static_cast<Display*>(display_);
    if (!display) return 0;
    XSync(display, False);  // the events of every request before this one are here
    while (XPending(display) > 0) {
        XEvent e;
        XNextEvent(display, &e);
        // The count adds up over calls and is never reset.
        if (e.type == MapNotify) ++maps_;
    }
    return maps_;
}

}  // namespace support
