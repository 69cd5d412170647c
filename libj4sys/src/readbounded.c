/* Stored files read whole. What a program finds at a stored file's name may be anything a bad stick, a
 * hand edit or a cut left there: only a regular file is read, and only up to a size the system can ever
 * have written there, so that a folder, a device or a pipe costs a refusal and not a hang or the memory
 * of the process. */
#define _GNU_SOURCE
#include "j4sys.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

int j4sys_read_file_bounded(const char* path, size_t limit, char** data, size_t* len) {
    struct stat st;
    char* buf = NULL;
    size_t have = 0, room = 0;
    int fd, r = 0;

    if (!path || !data || !len)
        return -EFAULT;
    if (limit > ((size_t)-1) / 4)
        return -EINVAL;
    *data = NULL;
    *len = 0;
    /* Not blocking: a pipe in the file's place must not hold the open until a writer comes. */
    fd = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -errno;
    if (fstat(fd, &st) != 0) {
        r = -errno;
        close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return S_ISDIR(st.st_mode) ? -EISDIR : -EINVAL;
    }
    if ((unsigned long long)st.st_size > limit) {
        close(fd);
        return -EFBIG;
    }
    /* The size is the file's at the open; what is read decides (a file may grow while it is read): one
     * byte more than the bound is room enough to see that it is larger. */
    room = (size_t)st.st_size < 4096 ? 4096 : (size_t)st.st_size + 1;
    if (room > limit + 1)
        room = limit + 1;
    buf = malloc(room + 1);
    if (!buf) {
        close(fd);
        return -ENOMEM;
    }
    for (;;) {
        ssize_t got;
        if (have == room) {
            size_t next = room > (limit + 1) / 2 ? limit + 1 : room * 2;
            char* grown = realloc(buf, next + 1);
            if (!grown) {
                r = -ENOMEM;
                break;
            }
            buf = grown;
            room = next;
        }
        got = read(fd, buf + have, room - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            r = -errno;
            break;
        }
        if (got == 0)
            break;
        have += (size_t)got;
        if (have > limit) {
            r = -EFBIG;
            break;
        }
    }
    close(fd);
    if (r < 0) {
        free(buf);
        return r;
    }
    buf[have] = '\0';
    *data = buf;
    *len = have;
    return 0;
}

/* A stream over a buffer that it owns (freed at its close). */
struct stored_stream {
    char* data;
    size_t len, pos;
};

static ssize_t stored_read(void* cookie, char* buf, size_t size) {
    struct stored_stream* s = cookie;
    size_t n = s->len - s->pos < size ? s->len - s->pos : size;
    memcpy(buf, s->data + s->pos, n);
    s->pos += n;
    return (ssize_t)n;
}

static int stored_close(void* cookie) {
    struct stored_stream* s = cookie;
    free(s->data);
    free(s);
    return 0;
}

FILE* j4sys_fopen_stored(const char* path, size_t limit) {
    cookie_io_functions_t io = {stored_read, NULL, NULL, stored_close};
    struct stored_stream* s;
    FILE* f;
    int r;

    s = calloc(1, sizeof *s);
    if (!s) {
        errno = ENOMEM;
        return NULL;
    }
    r = j4sys_read_file_bounded(path, limit, &s->data, &s->len);
    if (r < 0) {
        free(s);
        errno = -r;
        return NULL;
    }
    f = fopencookie(s, "r", io);
    if (!f) {
        int e = errno;
        stored_close(s);
        errno = e;
    }
    return f;
}
