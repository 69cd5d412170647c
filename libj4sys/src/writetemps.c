/* The temporaries of the atomic writer (".<name>.XXXXXX" beside the target): a writer cut short
 * between the temporary's creation and its rename leaves one behind, and each start removes those of
 * the folders its writers write. Folders are made durable the same way the writer does it. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "steps.h"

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

/* What a sweep removes: the atomic writer's temporaries (prefix NULL), or the files whose names begin
 * with prefix (a writer's twins, renamed in only once whole). */
static int swept(const char *name, const char *prefix)
{
    if (!prefix)
        return j4sys_is_write_temporary(name);
    return strncmp(name, prefix, strlen(prefix)) == 0 && name[strlen(prefix)] != '\0';
}

/* One file a cut left in the folder dfd (shown as shown), removed and logged: 1, or 0 when it stays. */
int remove_left(int dfd, const char *shown, const char *name)
{
    if (unlinkat(dfd, name, 0) != 0) {
        /* Gone since the sweep looked: its writer, whose write was in flight, has renamed it in (or
         * another program's sweep took it). Nothing was left and nothing failed. */
        if (errno != ENOENT)
            j4sys_syslog(LOG_ERR, "unlink(%s/%s): %m", shown, name);
        return 0;
    }
    j4sys_syslog(LOG_WARNING, "removed %s/%s, left by a write that was cut short", shown, name);
    return 1;
}
J4SYS_STEP_FOR_TESTS(remove_left);

/* The files some process holds open, read from /proc once a sweep meets its first candidate: a
 * temporary that is open is a write in flight (another program saving while this one starts), not one
 * a cut left. The writer keeps its temporary open until it has renamed it, so a temporary that nobody
 * holds is an orphan. Processes whose descriptors cannot be read (another user's) count as holding
 * nothing. Each descriptor's inode number comes from its fdinfo, which asks no file system: a stat
 * through the descriptor would wait on a FUSE daemon that hangs. Only a descriptor whose inode number
 * is a candidate's is looked at through its link, for its device. */
struct held_fd {
    unsigned long long ino;
    int pid, fd;
};
struct open_files {
    struct held_fd *fds;
    size_t count;
    int read;
};

static int by_ino(const void *a, const void *b)
{
    const struct held_fd *x = a, *y = b;
    return x->ino < y->ino ? -1 : x->ino > y->ino;
}

/* The inode number in a descriptor's fdinfo (its "ino:" line, Linux 5.14 on); 0 when it has none. */
static unsigned long long fdinfo_ino(int fdinfo_dir, const char *fd)
{
    char text[512];
    unsigned long long ino = 0;
    const char *line;
    ssize_t n;
    int f = openat(fdinfo_dir, fd, O_RDONLY | O_CLOEXEC);

    if (f < 0)
        return 0;
    n = read(f, text, sizeof text - 1);
    close(f);
    if (n <= 0)
        return 0;
    text[n] = '\0';
    line = strstr(text, "\nino:");
    if (line)
        ino = strtoull(line + 5, NULL, 10);
    return ino;
}

static void read_open_files(struct open_files *held)
{
    size_t capacity = 0;
    DIR *procs = opendir("/proc");
    struct dirent *p;

    held->read = 1;
    if (!procs)
        return;
    while ((p = readdir(procs)) != NULL) {
        char path[sizeof "/proc//fdinfo" + sizeof p->d_name];
        DIR *fds;
        struct dirent *f;
        int info;

        if (p->d_name[0] < '0' || p->d_name[0] > '9')
            continue;
        snprintf(path, sizeof path, "/proc/%s/fdinfo", p->d_name);
        fds = opendir(path);
        if (!fds)
            continue;
        info = dirfd(fds);
        while ((f = readdir(fds)) != NULL) {
            if (f->d_name[0] < '0' || f->d_name[0] > '9')
                continue;
            if (held->count == capacity) {
                size_t more = capacity ? 2 * capacity : 256;
                struct held_fd *grown = realloc(held->fds, more * sizeof *grown);
                if (!grown)
                    break;
                held->fds = grown;
                capacity = more;
            }
            held->fds[held->count].ino = fdinfo_ino(info, f->d_name);
            held->fds[held->count].pid = atoi(p->d_name);
            held->fds[held->count].fd = atoi(f->d_name);
            ++held->count;
        }
        closedir(fds);
    }
    closedir(procs);
    if (held->count)
        qsort(held->fds, held->count, sizeof *held->fds, by_ino);
}

/* Whether the descriptor is the file st describes (through its link: the one file system call). */
static int same_file(const struct held_fd *h, const struct stat *st)
{
    char path[64];
    struct stat there;

    snprintf(path, sizeof path, "/proc/%d/fd/%d", h->pid, h->fd);
    return stat(path, &there) == 0 && there.st_dev == st->st_dev && there.st_ino == st->st_ino;
}

static int is_open(struct open_files *held, const struct stat *st)
{
    size_t lo = 0, hi, i;

    if (!held->read)
        read_open_files(held);
    /* The first entry whose inode number is not below the candidate's; an entry without one (an older
     * kernel's fdinfo) sorts first and is looked at through its link. */
    hi = held->count;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (held->fds[mid].ino < (unsigned long long)st->st_ino)
            lo = mid + 1;
        else
            hi = mid;
    }
    for (i = lo; i < held->count && held->fds[i].ino == (unsigned long long)st->st_ino; ++i)
        if (same_file(&held->fds[i], st))
            return 1;
    for (i = 0; i < held->count && held->fds[i].ino == 0; ++i)
        if (same_file(&held->fds[i], st))
            return 1;
    return 0;
}

/* What one sweep removes and where it goes. */
struct sweep_job {
    const char *prefix;         /* the twins' prefix, or NULL for the atomic writer's temporaries */
    int recurse;                /* into the folders below as well */
    size_t top_len;             /* the length of the top folder's name, with which every path shown begins */
    const char *const *skipped; /* folders below the top one left out (relative paths), or NULL */
};

static int skipped_folder(const struct sweep_job *job, const char *shown)
{
    const char *const *s;
    const char *relative = shown + job->top_len + 1;

    for (s = job->skipped; s && *s; ++s)
        if (strcmp(*s, relative) == 0)
            return 1;
    return 0;
}

/* Sweeps the folder open at dfd (taken and closed), listing it once: its candidates are looked at and
 * removed, and the sweep goes down into each folder in it. Which files are held open is read from /proc
 * once per folder, at its first candidate, as near as can be to the removals it decides. */
static int sweep(int dfd, const char *shown, const struct sweep_job *job, int depth)
{
    DIR *dir = fdopendir(dfd);
    struct open_files held = {NULL, 0, 0};
    struct dirent *e;
    int removed = 0;

    if (!dir) {
        int r = -errno;
        close(dfd);
        return r;
    }
    while ((e = readdir(dir)) != NULL) {
        struct stat st;
        int folder;

        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        /* Only a name a temporary could have is looked at closer, and an entry of a type the file
         * system does not give: a folder of thousands of files costs no call for each (the data folder
         * at the lists' maxima held some 20,000, looked at once each at every start before the first
         * reply). A folder the listing names as one is opened without a look first: the open itself
         * refuses a link (O_NOFOLLOW) and whatever is not a folder (O_DIRECTORY). */
        if (swept(e->d_name, job->prefix) || (job->recurse && e->d_type == DT_UNKNOWN)) {
            if (fstatat(dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISREG(st.st_mode) && swept(e->d_name, job->prefix)) {
                if (is_open(&held, &st))
                    j4sys_syslog(LOG_INFO, "%s/%s is kept: a running program is writing it", shown,
                                 e->d_name);
                else
                    removed += remove_left(dirfd(dir), shown, e->d_name);
                continue;
            }
            folder = S_ISDIR(st.st_mode);
        } else {
            folder = e->d_type == DT_DIR;
        }
        if (job->recurse && folder && depth < MAX_DEPTH) {
            char *path = NULL;

            if (asprintf(&path, "%s/%s", shown, e->d_name) < 0)
                continue;
            if (!skipped_folder(job, path)) {
                int sub = openat(dirfd(dir), e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0) {
                    int r = sweep(sub, path, job, depth + 1);
                    if (r > 0)
                        removed += r;
                }
            }
            free(path);
        }
    }
    free(held.fds);
    if (removed > 0)
        fsync(dirfd(dir));
    closedir(dir);
    return removed;
}

static int sweep_folder(const char *folder, const char *prefix, int recurse, const char *const *skipped)
{
    struct sweep_job job;
    int dfd;

    if (!folder)
        return -EFAULT;
    job.prefix = prefix;
    job.recurse = recurse;
    job.top_len = strlen(folder);
    job.skipped = skipped;
    dfd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0)
        return -errno;
    return sweep(dfd, folder, &job, 0);
}

int j4sys_remove_write_temporaries(const char *folder, int recurse)
{
    return sweep_folder(folder, NULL, recurse, NULL);
}

int j4sys_remove_write_temporaries_except(const char *folder, const char *const *skipped)
{
    return sweep_folder(folder, NULL, 1, skipped);
}

int j4sys_remove_write_twins(const char *folder, const char *prefix, int recurse)
{
    if (!prefix || !*prefix)
        return -EINVAL;
    return sweep_folder(folder, prefix, recurse, NULL);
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
