// What the arbiter needs of the soft-keyboard input context to forward key presses: whether the
// keyboard is open, whether the context itself is delivering a key, and a way to hand a key to the
// keyboard's controller. The input context registers itself here; with none registered every key
// press passes to its widget.
#pragma once

#include <string>

class VXKeyForwarding {
public:
    virtual ~VXKeyForwarding() = default;
    virtual bool isSoftKeyboardClosed() const = 0;
    virtual bool isSendingKeyEvent() const = 0;
    virtual bool hasKeyBoardController() const = 0;
    // The six fields of the soft keyboard's key record, in their order.
    virtual void sendKey(int eventType, int key, int modifiers, const std::wstring& text, bool autoRepeat,
                         int nativeVirtualKey) = 0;

    static VXKeyForwarding* current();
    static void setCurrent(VXKeyForwarding* face); // null: none
};
