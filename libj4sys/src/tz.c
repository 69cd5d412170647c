/* System clock and time zone. Zone names come from the setup screens, so each one must name a file
 * inside the zone database before the local-time link or the clock file is touched. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_time.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <bsd/string.h>

#define ZONEINFO "/usr/share/zoneinfo"
#define CLOCK_FILE "/etc/sysconfig/clock"
#define LOCALTIME "/etc/localtime"
#define CLOCK_LINE_MAX 80   /* 79 characters and the NUL */
#define CLOCK_FILE_MAX 4096 /* a few lines; what lies there beyond it (a device, a wrong file) is refused */

const char* j4sys_root_or_empty(void);

static j4sys_settime_hook_t settime_hook;
static void* settime_ctx;

void j4sys_set_settime_hook(j4sys_settime_hook_t hook, void* ctx) {
    settime_ctx = ctx;
    settime_hook = hook;
}

/* With a system root (a test or the emulated run) the machine's clock belongs to the host: the setting
 * is asked of the platform daemons, which on such a run only record it. */
static int request_clock(time_t t) {
    char command[64];
    int status;

    snprintf(command, sizeof command, "date -s @%lld", (long long)t);
    status = j4sys_system(command);
    if (status < 0) {
        j4sys_syslog(LOG_ERR, "j4sys_system(%s): %d", command, status);
        return status;
    }
    if (status != 0) {
        j4sys_syslog(LOG_ERR, "%s: status %d", command, status);
        return -EIO;
    }
    return 0;
}

static int set_clock(time_t t) {
    struct timespec ts = {t, 0};
    if (settime_hook)
        return settime_hook(&ts, settime_ctx);
    if (j4sys_no_fallback())
        return request_clock(t);
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "clock_settime(%lld): %m", (long long)t);
        return -e;
    }
    return 0;
}

time_t j4sys_set_tm(const struct tm* tm) {
    struct tm cur;
    time_t now, t;
    int r;

    if (!tm)
        return -EFAULT;
    now = time(NULL);
    if (!localtime_r(&now, &cur)) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "localtime_r");
        return -e;
    }
    cur.tm_sec = tm->tm_sec;
    cur.tm_min = tm->tm_min;
    cur.tm_hour = tm->tm_hour;
    cur.tm_mday = tm->tm_mday;
    cur.tm_mon = tm->tm_mon;
    cur.tm_year = tm->tm_year;
    t = mktime(&cur);
    if (t == (time_t)-1)
        return -EINVAL;
    r = set_clock(t);
    return r < 0 ? r : t;
}

time_t j4sys_set_time(const time_t* seconds) {
    int r;
    if (!seconds)
        return -EFAULT;
    r = set_clock(*seconds);
    return r < 0 ? r : *seconds;
}

time_t j4sys_get_time(time_t* seconds) {
    struct timespec ts;
    if (clock_gettime(CLOCK_REALTIME, &ts) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "clock_gettime");
        return -e;
    }
    if (seconds)
        *seconds = ts.tv_sec;
    return ts.tv_sec;
}

ssize_t j4sys_get_current_timezone_offset(char* text, size_t size) {
    struct tm tm;
    time_t now;

    if (!text || size == 0)
        return 0;
    now = time(NULL);
    if (!localtime_r(&now, &tm)) {
        j4sys_syslog(LOG_ERR, "%s: %m", "localtime_r");
        return 0;
    }
    return (ssize_t)strftime(text, size, "%z", &tm);
}

/* The clock file whole, when it is a regular file of a clock file's size: 0, or a negative errno value
 * (logged). */
static int read_clock_file(const char* path, char** content, size_t* clen) {
    int r = j4sys_read_file_bounded(path, CLOCK_FILE_MAX, content, clen);
    if (r < 0) {
        errno = -r;
        j4sys_syslog(LOG_ERR, "read(\"%s\"): %m", path);
    }
    return r;
}

/* The next piece of the content as fgets gives it: up to 79 characters, or through the line feed. */
static int clock_piece(const char* content, size_t clen, size_t* pos, char* piece) {
    size_t n = 0;
    if (*pos >= clen)
        return 0;
    while (*pos < clen && n < CLOCK_LINE_MAX - 1) {
        char c = content[(*pos)++];
        piece[n++] = c;
        if (c == '\n')
            break;
    }
    piece[n] = '\0';
    return 1;
}

ssize_t j4sys_get_current_timezone(char* text, size_t size) {
    char path[PATH_MAX];
    char line[CLOCK_LINE_MAX];
    const char* zone = NULL;
    char* content = NULL;
    size_t clen = 0, pos = 0;
    ssize_t len = 0;

    if (!text)
        return 0;
    if (j4sys_syspath(path, sizeof path, CLOCK_FILE) < 0)
        return 0;
    if (read_clock_file(path, &content, &clen) < 0)
        return 0;
    while (clock_piece(content, clen, &pos, line)) {
        char* p = strstr(line, "ZONE=\"");
        char* q;
        if (!p)
            continue;
        p += 6;
        q = strrchr(p, '"');
        if (q)
            *q = '\0';
        else
            p[strcspn(p, "\n")] = '\0';
        zone = p;
        break;
    }
    if (zone)
        len = (ssize_t)strlcpy(text, zone, size);
    free(content);
    return len;
}

/* An absolute link inside the database that leaves it (Debian's "localtime" points at
 * /etc/localtime) would make the local-time link point at itself. */
static int zone_links_stay_inside(const char* zone) {
    char path[PATH_MAX], target[PATH_MAX];
    size_t base = strlen(ZONEINFO);
    const char* p = zone;

    if (base + 1 + strlen(zone) >= sizeof path)
        return 0;
    memcpy(path, ZONEINFO, base);
    path[base] = '\0';
    while (*p) {
        size_t n = strcspn(p, "/");
        struct stat st;
        ssize_t tl;
        strncat(path, "/", sizeof path - strlen(path) - 1);
        strncat(path, p, n);
        p += n;
        if (*p == '/')
            p++;
        if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode))
            continue;
        tl = readlink(path, target, sizeof target - 1);
        if (tl < 0)
            return 0;
        target[tl] = '\0';
        if (target[0] == '/' && strncmp(target, ZONEINFO "/", base + 1) != 0)
            return 0;
    }
    return 1;
}

/* Each component of the name is a plain name (no ".", "..", empty part or control character) and
 * the name is relative. */
static int zone_name_ok(const char* zone) {
    char part[NAME_MAX + 1];
    const char* p = zone;

    if (!*zone || *zone == '/')
        return 0;
    for (;;) {
        size_t n = strcspn(p, "/");
        if (n > NAME_MAX)
            return 0;
        memcpy(part, p, n);
        part[n] = '\0';
        if (j4sys_name_check(part, NAME_MAX) != 0)
            return 0;
        if (p[n] == '\0')
            return 1;
        p += n + 1;
    }
}

/* 0 for a usable zone name; a name that cannot be a file of the database counts as a missing one. */
static int check_zone(const char* zone) {
    if (!zone)
        return -EFAULT;
    if (!zone_name_ok(zone)) {
        j4sys_syslog(LOG_ERR, "%s: not a zone name", zone);
        return -ENOENT;
    }
    return 0;
}

/* Replaces the link in one step: a temporary link beside it, renamed over it. */
static int replace_link(const char* link_path, const char* target) {
    char tmp[PATH_MAX];

    if ((size_t)snprintf(tmp, sizeof tmp, "%s.new", link_path) >= sizeof tmp)
        return -ENAMETOOLONG;
    if (unlink(tmp) != 0 && errno != ENOENT) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "unlink(%s): %m", tmp);
        return -e;
    }
    if (symlink(target, tmp) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "symlink(%s, %s): %m", target, tmp);
        return -e;
    }
    if (rename(tmp, link_path) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "rename(%s, %s): %m", tmp, link_path);
        unlink(tmp);
        return -e;
    }
    return 0;
}

/* 0 when zone names a time zone file inside the database (path gets its path), else a negative errno
 * value, logged unless quiet. */
static int zone_file(const char* zone, char* path, size_t size, int quiet) {
    char magic[4];
    ssize_t n;
    int fd;

    if (!zone || !zone_name_ok(zone)) {
        if (!quiet && zone)
            j4sys_syslog(LOG_ERR, "%s: not a zone name", zone);
        return zone ? -ENOENT : -EFAULT;
    }
    if ((size_t)snprintf(path, size, ZONEINFO "/%s", zone) >= size)
        return -ENAMETOOLONG;
    fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        int e = errno;
        if (!quiet)
            j4sys_syslog(LOG_ERR, "open(%s): %m", path);
        return -e;
    }
    n = read(fd, magic, sizeof magic);
    if (n != (ssize_t)sizeof magic) {
        int e = n < 0 ? errno : EIO;
        errno = e;
        if (!quiet)
            j4sys_syslog(LOG_ERR, "read(%s): %m", path);
        close(fd);
        return -e;
    }
    close(fd);
    if (memcmp(magic, "TZif", 4) != 0 || !j4sys_path_within(ZONEINFO, path) ||
        !zone_links_stay_inside(zone)) {
        if (!quiet)
            j4sys_syslog(LOG_ERR, "%s: is not tzfile", path);
        return -ENOENT;
    }
    return 0;
}

int j4sys_is_timezone(const char* zone) {
    char path[PATH_MAX];
    return zone_file(zone, path, sizeof path, 1) == 0;
}

int tz_link(const char* zone) {
    char path[PATH_MAX], link_path[PATH_MAX];
    int r;

    if ((r = check_zone(zone)) < 0)
        return r;
    if ((r = zone_file(zone, path, sizeof path, 0)) < 0)
        return r;
    if (j4sys_syspath(link_path, sizeof link_path, LOCALTIME) < 0)
        return -ENAMETOOLONG;
    return replace_link(link_path, path);
}

int tz_write(const char* zone) {
    char path[PATH_MAX];
    char line[CLOCK_LINE_MAX];
    char piece[CLOCK_LINE_MAX];
    char *content = NULL, *old = NULL;
    size_t clen = 0, olen = 0, pos = 0;
    int replaced = 0;
    FILE* mem;
    int r;

    if ((r = check_zone(zone)) < 0)
        return r;
    if (j4sys_syspath(path, sizeof path, CLOCK_FILE) < 0)
        return -ENAMETOOLONG;
    /* the line is cut to 79 characters like every line of the file */
    snprintf(line, sizeof line, zone[0] == '"' ? "ZONE=%s\n" : "ZONE=\"%s\"\n", zone);

    if ((r = read_clock_file(path, &old, &olen)) < 0)
        return r;
    mem = open_memstream(&content, &clen);
    if (!mem) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "open_memstream");
        free(old);
        return -e;
    }
    while (clock_piece(old, olen, &pos, piece)) {
        if (strstr(piece, "ZONE=")) {
            fputs(line, mem);
            replaced = 1;
        } else {
            fputs(piece, mem);
        }
    }
    free(old);
    if (!replaced) {
        fflush(mem);
        /* a last line without its line feed must not run into the zone line */
        if (clen > 0 && content[clen - 1] != '\n')
            fputc('\n', mem);
        fputs(line, mem);
    }
    if (fclose(mem) != 0) {
        free(content);
        return -ENOMEM;
    }
    r = j4sys_write_file_atomic(path, content, clen, 0644);
    free(content);
    return r;
}

int j4sys_follow_timezone(void) {
    char link_path[PATH_MAX], target[PATH_MAX];
    const char* tz = getenv("TZ");
    const char* zone;
    ssize_t n;

    if (!*j4sys_root_or_empty() || j4sys_syspath(link_path, sizeof link_path, LOCALTIME) < 0)
        return 0;
    n = readlink(link_path, target, sizeof target - 1);
    if (n <= 0)
        return 0;
    target[n] = '\0';
    if (strncmp(target, ZONEINFO "/", strlen(ZONEINFO) + 1) != 0)
        return 0;
    zone = target + strlen(ZONEINFO) + 1;
    if (!zone_name_ok(zone) || (tz && strcmp(tz, zone) == 0))
        return 0;
    if (setenv("TZ", zone, 1) != 0)
        return 0;
    tzset();
    return 1;
}

int j4sys_set_timezone(const char* zone) {
    char link_path[PATH_MAX], old[PATH_MAX];
    ssize_t old_len = -1;
    int had_none = 0;
    int r;

    if ((r = check_zone(zone)) < 0)
        return r;
    if (j4sys_syspath(link_path, sizeof link_path, LOCALTIME) >= 0) {
        old_len = readlink(link_path, old, sizeof old - 1);
        had_none = old_len < 0 && errno == ENOENT;
    }
    r = tz_link(zone);
    if (r < 0)
        return r;
    r = tz_write(zone);
    if (r < 0) {
        /* keep the link and the clock file naming the same zone */
        if (old_len >= 0) {
            old[old_len] = '\0';
            replace_link(link_path, old);
        } else if (had_none) {
            unlink(link_path);
        }
        return r;
    }
    if (setenv("TZ", zone, 1) == 0)
        tzset();
    return 0;
}
