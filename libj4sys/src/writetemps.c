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

static int sweep(int dfd, const char *shown, int recurse, int depth)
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
        if (S_ISREG(st.st_mode) && j4sys_is_write_temporary(e->d_name)) {
            if (unlinkat(dirfd(dir), e->d_name, 0) == 0) {
                ++removed;
                j4sys_syslog(LOG_WARNING, "removed %s/%s, left by a write that was cut short", shown,
                             e->d_name);
            } else {
                j4sys_syslog(LOG_ERR, "unlink(%s/%s): %m", shown, e->d_name);
            }
        } else if (recurse && S_ISDIR(st.st_mode) && depth < MAX_DEPTH) {
            int sub = openat(dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            char *path = NULL;
            if (sub >= 0 && asprintf(&path, "%s/%s", shown, e->d_name) >= 0) {
                int r = sweep(sub, path, recurse, depth + 1);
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

int j4sys_remove_write_temporaries(const char *folder, int recurse)
{
    int dfd;

    if (!folder)
        return -EFAULT;
    dfd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return -errno;
    return sweep(dfd, folder, recurse, 0);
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
