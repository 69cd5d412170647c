#include <softkeyboard/KeyEvent.h>

#include <j4sys.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
int systemIoctl(int fd, unsigned long request, unsigned long argument) {
    return ::ioctl(fd, request, argument);
}

const char kDeviceName[] = "Orvanta soft keyboard";

// Writes the whole buffer; false on a failed or short write.
bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
} // namespace

KeyEvent::KeyEvent() : KeyEvent({"/dev/uinput", "/dev/input/uinput"}, &systemIoctl) {}

KeyEvent::KeyEvent(std::vector<std::string> nodes, IoctlFn ioctlFn)
    : m_nodes(std::move(nodes)), m_ioctl(ioctlFn ? ioctlFn : &systemIoctl) {
    kbdms_open_dev();
}

KeyEvent::~KeyEvent() {
    kbdms_close_dev();
}

void KeyEvent::kbdms_open_dev() {
    for (const std::string& node : m_nodes)
        if (kbdms_init_dev(node.c_str()) == 0)
            return;
    j4sys_syslog(LOG_ERR, "call kbdms_open_dev failure");
}

int KeyEvent::kbdms_init_dev(const char* path) {
    if (!path) {
        j4sys_syslog(LOG_ERR, "The device is null");
        return -1;
    }
    const int fd = ::open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        j4sys_syslog(LOG_ERR, "open device %s: %m", path);
        return -1;
    }
    std::memset(&m_device, 0, sizeof m_device);
    std::strncpy(m_device.name, kDeviceName, UINPUT_MAX_NAME_SIZE - 1);
    m_device.id.bustype = BUS_USB;
    m_device.id.vendor = 0;
    m_device.id.product = 0;
    m_device.id.version = 4;
    m_ioctl(fd, UI_SET_EVBIT, EV_KEY);
    m_ioctl(fd, UI_SET_EVBIT, EV_REL);
    m_ioctl(fd, UI_SET_RELBIT, REL_X);
    m_ioctl(fd, UI_SET_RELBIT, REL_Y);
    m_ioctl(fd, UI_SET_RELBIT, REL_WHEEL);
    for (unsigned long code = 0; code < 256; ++code)
        m_ioctl(fd, UI_SET_KEYBIT, code);
    for (unsigned long code : {BTN_LEFT, BTN_TOUCH, BTN_LEFT, BTN_MIDDLE, BTN_RIGHT, BTN_FORWARD, BTN_BACK})
        m_ioctl(fd, UI_SET_KEYBIT, code);
    // A device that could not be made is closed, so the next key tries again instead of writing into
    // a descriptor that reaches no device.
    if (!writeAll(fd, &m_device, sizeof m_device) || m_ioctl(fd, UI_DEV_CREATE, 0) < 0) {
        j4sys_syslog(LOG_ERR, "%s: %m", "create uinput device");
        ::close(fd);
        return -1;
    }
    m_fd = fd;
    return 0;
}

void KeyEvent::kbdms_send_button_event(unsigned short code, int value) {
    if (m_fd < 0) {
        j4sys_syslog(LOG_WARNING, "RC : %s please call dbdms_init_dev first", "kbdms_send_button_event");
        kbdms_open_dev();
        return;
    }
    gettimeofday(&m_event.time, nullptr);
    m_event.type = EV_KEY;
    m_event.code = code;
    m_event.value = value;
    input_event sync = m_event;
    sync.type = EV_SYN;
    sync.code = SYN_REPORT;
    sync.value = 0;
    writeAll(m_fd, &m_event, sizeof m_event);
    writeAll(m_fd, &sync, sizeof sync);
}

void KeyEvent::kbdms_close_dev() {
    if (m_fd < 0)
        return;
    m_ioctl(m_fd, UI_DEV_DESTROY, 0);
    ::close(m_fd);
    m_fd = -1;
}
