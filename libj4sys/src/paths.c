/* System paths under the root, checks of names and paths that come from outside, and the one
 * whole-file writer that never leaves a partly written target behind. */
#define _GNU_SOURCE
#include "j4sys.h"

#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <bsd/string.h>

const char *j4sys_root_or_empty(void);

static ssize_t join_path(char *buf, size_t len, const char *root, const char *abs_path)
{
    size_t need;
    if (!buf || !abs_path)
        return -EFAULT;
    need = strlen(root) + strlen(abs_path);
    if (need + 1 > len)
        return -ENAMETOOLONG;
    strlcpy(buf, root, len);
    strlcat(buf, abs_path, len);
    return (ssize_t)need;
}

ssize_t j4sys_syspath(char *buf, size_t len, const char *abs_path)
{
    return join_path(buf, len, j4sys_root_or_empty(), abs_path);
}

ssize_t j4sys_livepath(char *buf, size_t len, const char *abs_path)
{
    const char *live = getenv("J4SYS_LIVE_ROOT");
    return join_path(buf, len, live ? live : "", abs_path);
}

int j4sys_no_fallback(void)
{
    const char *root = getenv("QV_ROOT");
    const char *off = getenv("J4SYS_NO_FALLBACK");
    if (root && *root)
        return 1;
    return off && strcmp(off, "1") == 0;
}

int j4sys_name_check(const char *name, size_t max_len)
{
    size_t n;
    if (!name)
        return -EFAULT;
    if (max_len == 0)
        max_len = 255;
    n = strlen(name);
    if (n == 0 || n > max_len)
        return -EINVAL;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return -EINVAL;
    for (const unsigned char *p = (const unsigned char *)name; *p; p++)
        if (*p == '/' || *p < 0x20 || *p == 0x7f)
            return -EINVAL;
    return 0;
}

/* realpath of the parent folder plus the last component (which need not exist yet); a last component
 * that is itself a symbolic link is resolved too. */
static char *canonical(const char *path)
{
    char *full = realpath(path, NULL);
    char *copy1, *copy2, *parent, *dir, *base, *out;
    size_t need;

    if (full)
        return full;
    if (errno != ENOENT)
        return NULL;
    copy1 = strdup(path);
    copy2 = strdup(path);
    if (!copy1 || !copy2) {
        free(copy1);
        free(copy2);
        return NULL;
    }
    dir = dirname(copy1);
    base = basename(copy2);
    out = NULL;
    if (strcmp(base, ".") != 0 && strcmp(base, "..") != 0 && strcmp(base, "/") != 0) {
        parent = realpath(dir, NULL);
        if (parent) {
            need = strlen(parent) + 1 + strlen(base) + 1;
            out = malloc(need);
            if (out) {
                strlcpy(out, parent, need);
                if (strcmp(parent, "/") != 0)
                    strlcat(out, "/", need);
                strlcat(out, base, need);
            }
            free(parent);
        }
    }
    free(copy1);
    free(copy2);
    return out;
}

int j4sys_path_within(const char *root, const char *path)
{
    char *r, *p;
    size_t rl;
    int inside = 0;

    if (!root || !path || !*root || !*path)
        return 0;
    r = realpath(root, NULL);
    p = canonical(path);
    if (r && p) {
        rl = strlen(r);
        if (strcmp(r, "/") == 0)
            inside = p[0] == '/' && p[1] != '\0';
        else
            inside = strncmp(p, r, rl) == 0 && p[rl] == '/' && p[rl + 1] != '\0';
    }
    free(r);
    free(p);
    return inside;
}

static long fault_after = -1;

void j4sys_fault_write_after(long k) { fault_after = k; }

static int write_all(int fd, const unsigned char *data, size_t len)
{
    size_t done = 0;
    size_t limit = len;
    int injected = 0;

    if (fault_after >= 0 && (size_t)fault_after <= len) {
        limit = (size_t)fault_after;
        injected = 1;
    }
    while (done < limit) {
        ssize_t w = write(fd, data + done, limit - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return -errno;
        }
        done += (size_t)w;
    }
    if (injected) {
        errno = EIO;
        return -EIO;
    }
    return 0;
}

/* The temporary ".<name>.XXXXXX" beside path, created with mode: its descriptor (its name in *tmp,
 * its folder in *dir, both to be freed), or a negative errno value. */
static int open_temporary(const char *path, mode_t mode, char **tmp, char **dir)
{
    char *dcopy, *bcopy, *folder, *base;
    size_t tlen;
    int fd, r;

    *tmp = *dir = NULL;
    dcopy = strdup(path);
    bcopy = strdup(path);
    if (!dcopy || !bcopy) {
        free(dcopy);
        free(bcopy);
        return -ENOMEM;
    }
    folder = dirname(dcopy);
    base = basename(bcopy);
    tlen = strlen(folder) + strlen(base) + 16;
    *tmp = malloc(tlen);
    *dir = strdup(folder);
    if (!*tmp || !*dir) {
        r = -ENOMEM;
        goto failed;
    }
    snprintf(*tmp, tlen, "%s/.%s.XXXXXX", folder, base);
    fd = mkstemp(*tmp);
    if (fd < 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "mkstemp(%s): %m", *tmp);
        goto failed;
    }
    if (fchmod(fd, mode) != 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "fchmod(%s, %04o): %m", *tmp, (unsigned)mode);
        close(fd);
        unlink(*tmp);
        goto failed;
    }
    free(dcopy);
    free(bcopy);
    return fd;
failed:
    free(*tmp);
    free(*dir);
    *tmp = *dir = NULL;
    free(dcopy);
    free(bcopy);
    return r;
}

/* The temporary written (r = 0) or not: synced, renamed over path and closed, then the folder synced;
 * on any failure the temporary is removed. It stays open until it has its final name: a program that
 * starts meanwhile and sweeps the folder takes an open temporary for a write in flight and leaves it.
 * 0 or a negative errno value. */
static int finish_temporary(int fd, int r, char *tmp, char *dir, const char *path)
{
    if (r == 0 && fsync(fd) != 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "fsync(%s): %m", tmp);
    }
    if (r == 0 && rename(tmp, path) != 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "rename(%s, %s): %m", tmp, path);
    }
    if (r != 0)
        unlink(tmp);
    if (close(fd) != 0 && r == 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "close(%s): %m", path);
    }
    if (r == 0)
        j4sys_sync_folder(dir);
    free(tmp);
    free(dir);
    return r;
}

int j4sys_write_file_atomic(const char *path, const void *data, size_t len, mode_t mode)
{
    char *tmp, *dir;
    int fd, r;

    if (!path || (!data && len))
        return -EFAULT;
    fd = open_temporary(path, mode, &tmp, &dir);
    if (fd < 0)
        return fd;
    r = write_all(fd, data, len);
    if (r < 0)
        j4sys_syslog(LOG_ERR, "write(%s): %m", tmp);
    return finish_temporary(fd, r, tmp, dir, path);
}

int j4sys_copy_file_atomic(const char *from, const char *to)
{
    struct stat st;
    char *tmp, *dir;
    int in, fd, r = 0;

    if (!from || !to)
        return -EFAULT;
    in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return -errno;
    if (fstat(in, &st) != 0) {
        r = -errno;
        close(in);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        close(in);
        return -EINVAL;
    }
    fd = open_temporary(to, st.st_mode & 07777, &tmp, &dir);
    if (fd < 0) {
        close(in);
        return fd;
    }
    for (;;) {
        unsigned char buf[65536];
        ssize_t got = read(in, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            r = -errno;
            j4sys_syslog(LOG_ERR, "read(%s): %m", from);
            break;
        }
        if (got == 0)
            break;
        r = write_all(fd, buf, (size_t)got);
        if (r < 0) {
            j4sys_syslog(LOG_ERR, "write(%s): %m", tmp);
            break;
        }
    }
    close(in);
    return finish_temporary(fd, r, tmp, dir, to);
}
