// The one way the card library reaches the card's kernel driver. The library never calls open, ioctl,
// lseek, read, write or the epoll calls directly: it goes through the installed port, which is the
// real system calls unless a test has installed its driver double. Every wait and pause of the
// library also takes its length from here, so a test shortens them instead of sleeping through them.
#pragma once

#include <sys/epoll.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>

namespace j4avio {

class DriverPort {
public:
    virtual ~DriverPort();

    virtual int open(const char* path, int flags);
    virtual int close(int fd);
    // Requests pass either a record's address or, for the value requests, the value itself.
    virtual int ioctl(int fd, unsigned long request, void* arg);
    virtual off_t lseek(int fd, off_t offset, int whence);
    virtual ssize_t read(int fd, void* buffer, size_t size);
    virtual ssize_t write(int fd, const void* data, size_t size);
    virtual int epollCreate(int size);
    virtual int epollCtl(int epfd, int op, int fd, epoll_event* event);
    virtual int epollWait(int epfd, epoll_event* events, int maxEvents, int timeoutMs);

    // The length to use for a wait the library specifies as `nominal`.
    virtual std::chrono::microseconds waitLength(std::chrono::microseconds nominal);
    // A pause of nominal length (SLEEP of the library), as waitLength makes it.
    virtual void pause(std::chrono::microseconds nominal);
    // Microseconds of the local wall clock (the error-counter report paces itself on it).
    virtual std::int64_t nowMicros();
};

// The installed port (the system one when none is installed).
DriverPort& driverPort();
// Installs a port (null: the system one) and returns the previous one, or null for the system one.
DriverPort* setDriverPort(DriverPort* port);

// Installs a port for its lifetime.
class ScopedDriverPort {
public:
    explicit ScopedDriverPort(DriverPort& port) : previous_(setDriverPort(&port)) {}
    ~ScopedDriverPort() { setDriverPort(previous_); }
    ScopedDriverPort(const ScopedDriverPort&) = delete;
    ScopedDriverPort& operator=(const ScopedDriverPort&) = delete;

private:
    DriverPort* previous_;
};

} // namespace j4avio
