// How the key pad's presses reach the X server: one press or release of a Linux input event code
// (X key code = event code + 8). The product types through a uinput virtual keyboard (KeyEvent); under
// Xvfb, which reads no input devices, and wherever no uinput node opens, through XTest.
#pragma once

#include <memory>

class IKeyInjector {
public:
    virtual ~IKeyInjector() = default;
    // value 1 presses, 0 releases.
    virtual void kbdms_send_button_event(unsigned short code, int value) = 0;
};

// The injector the setting chooses: SOFTKEYBOARD_KEY_OUTPUT=xtest (tests, ./run.sh under Xvfb) takes
// XTest; otherwise uinput, falling back to XTest when no uinput node opens.
std::unique_ptr<IKeyInjector> makeKeyInjector();
