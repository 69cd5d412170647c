// Key output through the XTest extension: what reaches the X server without an input device (Xvfb,
// or a box whose uinput node does not open).
#pragma once

#include <softkeyboard/IKeyInjector.h>

typedef struct _XDisplay Display;

class XTestKeyInjector : public IKeyInjector {
public:
    XTestKeyInjector();
    ~XTestKeyInjector() override;
    XTestKeyInjector(const XTestKeyInjector&) = delete;
    XTestKeyInjector& operator=(const XTestKeyInjector&) = delete;

    void kbdms_send_button_event(unsigned short code, int value) override;
    bool isOpen() const { return m_display != nullptr; }

private:
    Display* m_display = nullptr;
};
