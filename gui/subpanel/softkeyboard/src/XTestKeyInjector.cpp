#include <softkeyboard/KeyEvent.h>
#include <softkeyboard/XTestKeyInjector.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <j4sys.h>

#include <syslog.h>

#include <cstdlib>
#include <cstring>

XTestKeyInjector::XTestKeyInjector() {
    m_display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        j4sys_syslog(LOG_ERR, "%s", "the X server has no XTest extension");
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

XTestKeyInjector::~XTestKeyInjector() {
    if (m_display)
        XCloseDisplay(m_display);
}

void XTestKeyInjector::kbdms_send_button_event(unsigned short code, int value) {
    if (!m_display)
        return;
    XTestFakeKeyEvent(m_display, code + 8u, value ? True : False, CurrentTime);
    XFlush(m_display);
}

std::unique_ptr<IKeyInjector> makeKeyInjector() {
    const char* choice = std::getenv("SOFTKEYBOARD_KEY_OUTPUT");
    if (!choice || std::strcmp(choice, "xtest") != 0) {
        auto uinput = std::make_unique<KeyEvent>();
        if (uinput->isOpen())
            return uinput;
    }
    return std::make_unique<XTestKeyInjector>();
}
