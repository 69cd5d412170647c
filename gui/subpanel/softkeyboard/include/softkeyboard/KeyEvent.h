// The uinput virtual keyboard: the legacy user-device record (1116 bytes) written to the node, then
// every key as a 24-byte input event followed by a synchronisation event.
#pragma once

#include <softkeyboard/IKeyInjector.h>

#include <linux/input.h>
#include <linux/uinput.h>

#include <string>
#include <vector>

class KeyEvent : public IKeyInjector {
public:
    // The device calls KeyEvent makes on its descriptor; tests put a recorder in their place.
    using IoctlFn = int (*)(int fd, unsigned long request, unsigned long argument);

    // Opens "/dev/uinput", else "/dev/input/uinput".
    KeyEvent();
    // Opens the first node of the list that works (a test hands a plain file and an ioctl recorder).
    KeyEvent(std::vector<std::string> nodes, IoctlFn ioctlFn);
    ~KeyEvent() override;
    KeyEvent(const KeyEvent&) = delete;
    KeyEvent& operator=(const KeyEvent&) = delete;

    void kbdms_open_dev();
    int kbdms_init_dev(const char* path);
    void kbdms_send_button_event(unsigned short code, int value) override;
    void kbdms_close_dev();
    bool isOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    uinput_user_dev m_device{};
    input_event m_event{};
    std::vector<std::string> m_nodes;
    IoctlFn m_ioctl;
};

static_assert(sizeof(uinput_user_dev) == 1116, "legacy uinput device record");
static_assert(sizeof(input_event) == 24, "64-bit input event");
