#include <j4avio_seam/DriverPort.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace j4avio {

DriverPort::~DriverPort() = default;

int DriverPort::open(const char* path, int flags) {
    return ::open(path, flags);
}
int DriverPort::close(int fd) {
    return ::close(fd);
}
int DriverPort::ioctl(int fd, unsigned long request, void* arg) {
    return ::ioctl(fd, request, arg);
}
off_t DriverPort::lseek(int fd, off_t offset, int whence) {
    return ::lseek(fd, offset, whence);
}
ssize_t DriverPort::read(int fd, void* buffer, size_t size) {
    return ::read(fd, buffer, size);
}
ssize_t DriverPort::write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}
int DriverPort::epollCreate(int size) {
    return ::epoll_create(size);
}
int DriverPort::epollCtl(int epfd, int op, int fd, epoll_event* event) {
    return ::epoll_ctl(epfd, op, fd, event);
}
int DriverPort::epollWait(int epfd, epoll_event* events, int maxEvents, int timeoutMs) {
    return ::epoll_wait(epfd, events, maxEvents, timeoutMs);
}

std::chrono::microseconds DriverPort::waitLength(std::chrono::microseconds nominal) {
    return nominal;
}

void DriverPort::pause(std::chrono::microseconds nominal) {
    std::this_thread::sleep_for(waitLength(nominal));
}

std::int64_t DriverPort::nowMicros() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<std::int64_t>(tv.tv_sec) * 1000000 + tv.tv_usec;
}

namespace {
DriverPort& systemPort() {
    static DriverPort port;
    return port;
}
std::atomic<DriverPort*> g_port{nullptr};
} // namespace

// Exported, so that a diagnostic tool loading the library reaches the driver through the same port.
__attribute__((visibility("default"))) DriverPort& driverPort() {
    DriverPort* p = g_port.load(std::memory_order_acquire);
    return p ? *p : systemPort();
}

DriverPort* setDriverPort(DriverPort* port) {
    return g_port.exchange(port, std::memory_order_acq_rel);
}

} // namespace j4avio
