/*
 * Reaches windows over X connections of its own, as a separate program would. The free functions
 * open a connection, make their request, close it and answer false where no display opens. The two
 * watches keep theirs from constructor to destructor, because the server delivers selected events
 * only to the connection that asked for them. Their queries sync first, then drain the event queue
 * into a member, so what was seen adds up over the watch's life.
 */
#include "tests/helpers/x_client.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <initializer_list>

namespace support {

namespace {

// The key code of a key by its keysym's name, or 0 where it has none.
KeyCode CodeOf(Display* display, const char* keysym) {
    // Both an unknown name and a keysym that no key carries end as 0. Real key codes start at 8,
    // so 0 can't be mistaken for one.
    const KeySym sym = XStringToKeysym(keysym);
    return sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
}

}  // namespace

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
    // With an empty event mask the server hands the message to the client that created the window,
    // whatever events it selected. The result says only that the request could be encoded, not
    // that the window closed.
    const bool sent = XSendEvent(display, window, False, NoEventMask, &e) != 0;
    XCloseDisplay(display);
    return sent;
}

bool SendKey(unsigned long window, const char* keysym) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const KeyCode code = CodeOf(display, keysym);
    bool sent = code != 0;
    for (const int type : {KeyPress, KeyRelease}) {
        // A key without a code sends nothing, and a failed press isn't followed by a release.
        if (!sent) break;
        XEvent e{};
        e.xkey.type = type;
        e.xkey.display = display;
        e.xkey.window = window;
        e.xkey.root = DefaultRootWindow(display);
        e.xkey.subwindow = None;
        e.xkey.time = CurrentTime;
        e.xkey.same_screen = True;
        e.xkey.keycode = code;
        const long mask = type == KeyPress ? KeyPressMask : KeyReleaseMask;
        sent = XSendEvent(display, window, True, mask, &e) != 0;
    }
    XSync(display, False);  // on their way before the next client's requests
    XCloseDisplay(display);
    return sent;
}

bool KeyDown(const char* keysym) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const KeyCode code = CodeOf(display, keysym);
    char keys[32];
    XQueryKeymap(display, keys);
    XCloseDisplay(display);
    // The keymap has one bit for each of 256 key codes, lowest bit first: code 38 is bit 6 of byte
    // 4.
    return code != 0 && (static_cast<unsigned char>(keys[code / 8]) & (1U << (code % 8))) != 0;
}

KeyPressWatch::KeyPressWatch(unsigned long window) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XSelectInput(display, window, KeyPressMask);
    // Has the selection in force before the constructor returns, so a press made right afterwards
    // isn't missed.
    XSync(display, False);
    display_ = display;
}

KeyPressWatch::~KeyPressWatch() {
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

bool KeyPressWatch::Pressed(const char* keysym) {
    auto* display = static_cast<Display*>(display_);
    if (!display) return false;
    XSync(display, False);  // the events of every request before this one are here
    while (XPending(display) > 0) {
        XEvent e;
        XNextEvent(display, &e);
        // The server sets send_event on whatever comes through XSendEvent, which keeps SendKey's
        // presses out.
        if (e.type == KeyPress && !e.xkey.send_event) pressed_.push_back(e.xkey.keycode);
    }
    const KeyCode code = CodeOf(display, keysym);
    return code != 0 && std::find(pressed_.begin(), pressed_.end(), code) != pressed_.end();
}

bool WindowManagerRuns() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool found = false;
    if (check != None) {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        // One unit is enough, as only presence counts. A missing property also returns Success,
        // but with no items.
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
        // A window unmapped and mapped again counts twice.
        if (e.type == MapNotify) ++maps_;
    }
    return maps_;
}

}  // namespace support
