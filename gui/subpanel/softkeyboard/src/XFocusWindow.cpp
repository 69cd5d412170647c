#include <softkeyboard/XFocusWindow.h>

#include <X11/Xlib.h>

namespace skbfocus {
namespace {
// A window gone since it was noted must not end the process through Xlib's default handler.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}
} // namespace

unsigned long focusedWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XCloseDisplay(display);
    return focus == PointerRoot ? 0 : focus;
}

void giveFocus(unsigned long window) {
    if (!window)
        return;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XSync(display, False);
    XErrorHandler previous = XSetErrorHandler(ignoreError);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
        XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
}
} // namespace skbfocus
