/* The temporaries of the atomic writer (".<name>.XXXXXX" beside the target): a writer cut short
 * between the temporary's creation and its rename leaves one behind, and each start removes those of
 * the folders its writers write. Folders are made durable the same way the writer does it. */
#define _GNU_SOURCE
#include "j4sys.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

/* Deeper than any folder the system writes; a loop of bind mounts stops here. */
#define MAX_DEPTH 32

static int is_suffix_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

int j4sys_is_write_temporary(const char *name)
{
    size_t len, i;

    if (!name || name[0] != '.')
        return 0;
    len = strlen(name);
    /* ".", a name of at least one character, ".", six characters */
    if (len < 9 || name[len - 7] != '.')
        return 0;
    for (i = len - 6; i < len; ++i)
        if (!is_suffix_char(name[i]))
            return 0;
    return strchr(name, '/') == NULL;
}

/* What a sweep removes: the atomic writer's temporaries (prefix NULL), or the files whose names begin
 * with prefix (a writer's twins, renamed in only once whole). */
static int swept(const char *name, const char *prefix)
{
    if (!prefix)
        return j4sys_is_write_temporary(name);
    return strncmp(name, prefix, strlen(prefix)) == 0 && name[strlen(prefix)] != '\0';
}

/* One file a cut left in the folder dfd (shown as shown), removed and logged: 1, or 0 when it stays. */
static int remove_left(int dfd, const char *shown, const char *name)
{
    if (unlinkat(dfd, name, 0) != 0) {
        j4sys_syslog(LOG_ERR, "unlink(%s/%s): %m", shown, name);
        return 0;
    }
    j4sys_syslog(LOG_WARNING, "removed %s/%s, left by a write that was cut short", shown, name);
    return 1;
}

/* before: files last written at or after it stay (a writer's own, in flight); 0 for no bound. */
static int sweep(int dfd, const char *shown, const char *prefix, int recurse, time_t before, int depth)
{
    DIR *dir = fdopendir(dfd);
    struct dirent *e;
    int removed = 0;

    if (!dir) {
        int r = -errno;
        close(dfd);
        return r;
    }
    while ((e = readdir(dir)) != NULL) {
        struct stat st;

        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && swept(e->d_name, prefix) && (before == 0 || st.st_mtime < before)) {
            removed += remove_left(dirfd(dir), shown, e->d_name);
        } else if (recurse && S_ISDIR(st.st_mode) && depth < MAX_DEPTH) {
            int sub = openat(dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            char *path = NULL;
            if (sub >= 0 && asprintf(&path, "%s/%s", shown, e->d_name) >= 0) {
                int r = sweep(sub, path, prefix, recurse, before, depth + 1);
                if (r > 0)
                    removed += r;
            } else if (sub >= 0) {
                close(sub);
            }
            free(path);
        }
    }
    if (removed > 0)
        fsync(dirfd(dir));
    closedir(dir);
    return removed;
}

static int sweep_folder(const char *folder, const char *prefix, int recurse, time_t before)
{
    int dfd;

    if (!folder)
        return -EFAULT;
    dfd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return -errno;
    return sweep(dfd, folder, prefix, recurse, before, 0);
}

int j4sys_remove_write_temporaries(const char *folder, int recurse)
{
    return sweep_folder(folder, NULL, recurse, 0);
}

int j4sys_remove_write_temporaries_before(const char *folder, int recurse, time_t before)
{
    return sweep_folder(folder, NULL, recurse, before);
}

int j4sys_remove_write_twins(const char *folder, const char *prefix, int recurse)
{
    if (!prefix || !*prefix)
        return -EINVAL;
    return sweep_folder(folder, prefix, recurse, 0);
}

/* The system files this library writes whole (network, interfaces, kernel settings, the DHCP request,
 * name servers, clock, mount table); a name ending in "-" stands for every file it begins (one per
 * interface). Only their own temporaries go: other programs write in these folders too. */
static const char *const system_files[] = {
    "/etc/sysconfig/network",        "/etc/sysconfig/network-scripts/ifcfg-",
    "/etc/sysctl.d/orvanta",         "/etc/dhcp/dhclient.d/orvanta.conf",
    "/etc/resolv.conf",              "/etc/sysconfig/clock",
    "/etc/mtab",
};

/* Whether name is the writer's temporary of base (or, with a base ending in "-", of a file base
 * begins). */
static int temporary_of(const char *name, const char *base)
{
    size_t blen = strlen(base), len = strlen(name);

    if (!j4sys_is_write_temporary(name) || strncmp(name + 1, base, blen) != 0)
        return 0;
    return base[blen - 1] == '-' ? len > blen + 8 : len == blen + 8;
}

int j4sys_remove_system_write_temporaries(void)
{
    int removed = 0;
    size_t i;

    for (i = 0; i < sizeof system_files / sizeof system_files[0]; ++i) {
        char path[4096], *slash;
        const char *base;
        struct dirent *e;
        DIR *dir;
        int here = 0;

        if (j4sys_syspath(path, sizeof path, system_files[i]) < 0)
            continue;
        slash = strrchr(path, '/');
        *slash = '\0';
        base = slash + 1;
        dir = opendir(path);
        if (!dir)
            continue;
        while ((e = readdir(dir)) != NULL) {
            struct stat st;

            if (!temporary_of(e->d_name, base) ||
                fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
                continue;
            here += remove_left(dirfd(dir), path, e->d_name);
        }
        if (here > 0)
            fsync(dirfd(dir));
        closedir(dir);
        removed += here;
    }
    return removed;
}

int j4sys_sync_folder(const char *folder)
{
    int dfd, r = 0;

    if (!folder)
        return -EFAULT;
    dfd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return -errno;
    if (fsync(dfd) != 0)
        r = -errno;
    close(dfd);
    return r;
}
