/* Preloaded into a program under test: read() and pread() on a regular file larger than EIO_AFTER bytes fails with
 * EIO once it would reach past that offset, as a failing disk does. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

ssize_t read(int fd, void* buffer, size_t n) {
    static ssize_t (*real)(int, void*, size_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
    const char* text = getenv("EIO_AFTER");
    if (text) {
        long long const limit = atoll(text);
        struct stat st;
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > limit) {
            off_t const at = lseek(fd, 0, SEEK_CUR);
            if (at >= 0 && (long long)at + (long long)n > limit) {
                errno = EIO;
                return -1;
            }
        }
    }
    return real(fd, buffer, n);
}

static int beyond(int fd, long long at, size_t n) {
    const char* text = getenv("EIO_AFTER");
    if (!text)
        return 0;
    long long const limit = atoll(text);
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > limit && at + (long long)n > limit;
}

ssize_t pread(int fd, void* buffer, size_t n, off_t at) {
    static ssize_t (*real)(int, void*, size_t, off_t);
    if (!real)
        real = (ssize_t(*)(int, void*, size_t, off_t))dlsym(RTLD_NEXT, "pread");
    if (beyond(fd, (long long)at, n)) {
        errno = EIO;
        return -1;
    }
    return real(fd, buffer, n, at);
}

ssize_t pread64(int fd, void* buffer, size_t n, off_t at) {
    return pread(fd, buffer, n, at);
}
