/* File systems: the kernel's mount list, which mount holds a path, free and total space, and the
 * sizes of block devices from sysfs. Live kernel files are read through j4sys_livepath. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_fs.h"
#include "fs_internal.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/vfs.h>
#include <syslog.h>
#include <unistd.h>

#include <bsd/string.h>

/* Reads the live mount list into a table and answers questions from it: which mount holds a path,
   with what device and type, and whether a device is mounted somewhere. get_mtab builds a fresh
   table per call, and whoever called it frees it; nothing is cached or shared between calls. Path
   lookups sort the table so that the first match is the innermost mount, while lookups by mount
   point compare for equality in kernel order. Sizes come from statfs for file systems and from
   sysfs for block devices. Failures come back as negative errno values, and 0 from a text lookup
   means nothing matched. */
#define MTAB_LINE 8192

/* Returns the full length of the text without its terminator, even when it did not fit, so a
   result of size or more means truncation. "ext4" into 3 bytes stores "ex" and returns 4. A null
   buf just asks for the length. */
static ssize_t copy_out(char *buf, size_t size, const char *text)
{
    if (!buf)
        return (ssize_t)strlen(text);
    return (ssize_t)strlcpy(buf, text, size);
}

/* Counts the lines in a first pass, allocates, then fills in a second. Returns the number of
   entries or a negative errno; *array is NULL unless the result is positive, and the caller frees
   it. */
int get_mtab(mtab_t **array)
{
    char file[PATH_MAX];
    char line[MTAB_LINE];
    FILE *f;
    mtab_t *tab;
    int lines = 0, n = 0;

    if (!array)
        return -EFAULT;
    *array = NULL;
    if (j4sys_livepath(file, sizeof file, "/proc/mounts") < 0)
        return -ENAMETOOLONG;
    f = fopen(file, "re");
    if (!f) {
        /* Saved before logging, because the log call may itself change errno. */
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: fopen(%s): %m", "get_mtab", file);
        return -e;
    }
    while (fgets(line, sizeof line, f))
        lines++;
    /* At least one element is requested, since calloc may answer a zero count with NULL, which
       would look like a failed allocation. */
    tab = calloc(lines ? (size_t)lines : 1, sizeof *tab);
    if (!tab) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "calloc(%d, %zu): %m", lines, sizeof *tab);
        fclose(f);
        return -e;
    }
    rewind(f);
    /* The list can grow between the two passes (a mount in between): never fill more entries than
     * were allocated, and count only the entries actually filled. */
    while (n < lines && fgets(line, sizeof line, f)) {
        char *field[8], *save = NULL, *tok;
        int k = 0;
        for (tok = strtok_r(line, " \t\n", &save); tok && k < 8; tok = strtok_r(NULL, " \t\n", &save))
            field[k++] = tok;
        /* A line without device, mount point and type ends the list; the entries before it are
           kept. */
        if (k < 3)
            break;
        /* n is not advanced here, so the next line reuses the slot and the count can end up below
           the number of lines. */
        if (strcmp(field[2], "rootfs") == 0)
            continue;
        strlcpy(tab[n].devname, field[0], sizeof tab[n].devname);
        strlcpy(tab[n].path, field[1], sizeof tab[n].path);
        strlcpy(tab[n].type, field[2], sizeof tab[n].type);
        n++;
    }
    fclose(f);
    if (n == 0) {
        free(tab);
        tab = NULL;
    }
    *array = tab;
    return n;
}

/* Longer mount points first, so the innermost mount that holds a path is met first. */
static int compar(const void *a, const void *b)
{
    /* The swapped arguments give descending order. strcmp ranks a prefix below the longer text, so
       /media/usb comes before /media, and / comes after both. */
    return strcmp(((const mtab_t *)b)->path, ((const mtab_t *)a)->path);
}

/* A mount point holds a path only when the path continues after it with "/" or ends there:
 * /media/usb does not hold /media/usb2/x. */
int j4sys_mount_point_holds(const char *mount_point, const char *path)
{
    size_t lm = strlen(mount_point);
    if (lm == 0 || strncmp(path, mount_point, lm) != 0)
        return 0;
    /* The last test is for a mount point that itself ends in a slash, above all "/": for /etc the
       character after the match is already "e". */
    return path[lm] == '\0' || path[lm] == '/' || mount_point[lm - 1] == '/';
}

/* The sorted mount list and the entry holding path (or NULL); the caller frees *tab. */
static int find_holding_mount(const char *path, mtab_t **tab, const mtab_t **hit)
{
    int n = get_mtab(tab);
    *hit = NULL;
    if (n <= 0)
        return n;
    /* *hit points into this table, so sort before searching and use the hit before the table is
       freed. */
    qsort(*tab, (size_t)n, sizeof **tab, compar);
    for (int i = 0; i < n; i++)
        if (j4sys_mount_point_holds((*tab)[i].path, path)) {
            *hit = &(*tab)[i];
            break;
        }
    return n;
}

/* Device (want_dev) or type of the mount that holds path. */
static ssize_t holding_field(const char *path, char *buf, size_t size, int want_dev)
{
    mtab_t *tab = NULL;
    const mtab_t *hit;
    ssize_t r;

    if (!path)
        return -EFAULT;
    r = find_holding_mount(path, &tab, &hit);
    if (r < 0)
        return r;
    /* r still holds the mount count here, so each branch has to replace it. A device that starts
       with a slash is resolved through its links; names such as "tmpfs" are no paths and are
       copied as they stand. */
    if (!hit)
        r = 0;
    else if (!want_dev)
        r = copy_out(buf, size, hit->type);
    else if (hit->devname[0] == '/')
        r = j4sys_expand_path(buf, hit->devname, size);
    else
        r = copy_out(buf, size, hit->devname);
    free(tab);
    return r;
}

ssize_t j4sys_fs_devname(const char *path, char *devname, size_t size)
{
    return holding_field(path, devname, size, 1);
}

/* Resolves the device of the mount that holds path, then searches the by-id folder for a link
   leading to it. The result is the link's own path, or 0 when the device is not below /dev or no
   link matches. */
ssize_t j4sys_fs_devname_byid(const char *path, char *devname, size_t size)
{
    char dev[4096], byid[PATH_MAX], devdir[PATH_MAX], link[PATH_MAX], target[PATH_MAX];
    const char *want;
    DIR *d;
    struct dirent *e;
    ssize_t r;
    size_t ldev;

    r = j4sys_fs_devname(path, dev, sizeof dev);
    if (r <= 0)
        return r;
    if (j4sys_livepath(byid, sizeof byid, "/dev/disk/by-id") < 0 ||
        j4sys_livepath(devdir, sizeof devdir, "/dev/") < 0)
        return -ENAMETOOLONG;
    /* The device manager's links are relative ("../../sdb1"): compare below /dev. */
    ldev = strlen(devdir);
    if (strncmp(dev, devdir, ldev) != 0)
        return 0;
    /* For /dev/sdb1 this leaves "sdb1", the part that follows "../../" in a link's target. */
    want = dev + ldev;

    d = opendir(byid);
    if (!d) {
        int e2 = errno;
        j4sys_syslog(LOG_ERR, "opendir(%s): %m", byid);
        return -e2;
    }
    r = 0;
    for (;;) {
        ssize_t n;
        /* readdir returns NULL both at the end and on an error; clearing errno first is what tells
           them apart. */
        errno = 0;
        e = readdir(d);
        if (!e) {
            if (errno) {
                r = -errno;
                j4sys_syslog(LOG_ERR, "%s: readdir_r(%s): %m", "dev2id", byid);
            }
            break;
        }
        if (e->d_name[0] == '.')
            continue;
        if (snprintf(link, sizeof link, "%s/%s", byid, e->d_name) >= (int)sizeof link)
            continue;
        /* readlink adds no terminator, so one byte is kept back for it. */
        n = readlink(link, target, sizeof target - 1);
        if (n < 0) {
            r = -errno;
            j4sys_syslog(LOG_ERR, "%s: readlink(%s): %m", "dev2id", link);
            break;
        }
        target[n] = '\0';
        /* The length test keeps target + 6 inside the text. A device may have several links; the
           first in directory order wins. */
        if (n > 6 && strcmp(target + 6, want) == 0) {
            r = copy_out(devname, size, link);
            break;
        }
    }
    closedir(d);
    return r;
}

ssize_t j4sys_fs_type_path(const char *path, char *type, size_t size)
{
    return holding_field(path, type, size, 0);
}

/* Needs the mount point itself, unlike j4sys_fs_type_path, which accepts a path below it. Returns
   0 when nothing is mounted exactly there. */
ssize_t j4sys_fs_type(const char *mount_point, char *type, size_t size)
{
    mtab_t *tab = NULL;
    int n;
    ssize_t r = 0;

    if (!mount_point)
        return -EFAULT;
    n = get_mtab(&tab);
    if (n < 0)
        return n;
    for (int i = 0; i < n; i++)
        if (strcmp(tab[i].path, mount_point) == 0) {
            r = copy_out(type, size, tab[i].type);
            break;
        }
    free(tab);
    return r;
}

/* canonical must already have been through realpath, since just the entry's side is resolved here.
   An entry that no longer resolves counts as a different device, not as an error. */
int j4sys_same_device(const char *canonical, const char *entry_dev)
{
    char *real;
    int same;

    if (strcmp(canonical, entry_dev) == 0)
        return 1;
    /* The kernel lists a device by the path it was mounted with (a by-id link when this library
     * mounted it), so resolve that side as well. */
    if (entry_dev[0] != '/')
        return 0;
    real = realpath(entry_dev, NULL);
    if (!real)
        return 0;
    same = strcmp(canonical, real) == 0;
    free(real);
    return same;
}

/* A null device asks whether anything is mounted at mount_point. Otherwise the device is resolved
   once, and the search goes on past entries with the same mount point but another device. */
int j4sys_fs_is_mounted(const char *device, const char *mount_point)
{
    mtab_t *tab = NULL;
    char *canon = NULL;
    int n, r = 0;

    if (!mount_point)
        return -EFAULT;
    n = get_mtab(&tab);
    if (n < 0)
        return n;
    if (device) {
        canon = realpath(device, NULL);
        if (!canon) {
            int e = errno;
            j4sys_syslog(LOG_ERR, "realpath(%s, NULL): %m", device);
            free(tab);
            return -e;
        }
    }
    for (int i = 0; i < n && !r; i++)
        if (strcmp(tab[i].path, mount_point) == 0 && (!canon || j4sys_same_device(canon, tab[i].devname)))
            r = 1;
    free(canon);
    free(tab);
    return r;
}

/* Block size times the free blocks (the superuser's reserve included) or the total blocks. */
static int64_t statfs_bytes(const char *path, int total)
{
    struct statfs s;
    if (!path)
        return -EFAULT;
    if (statfs(path, &s) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "statfs(%s): %m", path);
        return -e;
    }
    /* Both factors are widened before multiplying: 4096 bytes times 1,000,000 blocks is already
       beyond a signed 32-bit range. */
    return (int64_t)s.f_bsize * (int64_t)(total ? s.f_blocks : s.f_bfree);
}

int64_t j4sys_fs_remain(const char *path)
{
    return statfs_bytes(path, 0);
}

int64_t j4sys_disk_remain(const char *path)
{
    return statfs_bytes(path, 0);
}

int64_t j4sys_fs_size(const char *path)
{
    return statfs_bytes(path, 1);
}

/* The path must exist, because realpath resolves it on disk. The length returned follows copy_out,
   so a null dest asks for the size needed. */
ssize_t j4sys_expand_path(char *dest, const char *src, size_t size)
{
    char *real;
    ssize_t r;

    if (!src)
        return -EFAULT;
    real = realpath(src, NULL);
    if (!real) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "realpath(%s, NULL): %m", src);
        return -e;
    }
    if (real[0] != '/') {
        char cwd[PATH_MAX], *full;
        if (!getcwd(cwd, sizeof cwd)) {
            int e = errno;
            j4sys_syslog(LOG_ERR, "%s: %m", "getcwd");
            free(real);
            return -e;
        }
        if (asprintf(&full, "%s/%s", cwd, real) < 0) {
            free(real);
            return -ENOMEM;
        }
        free(real);
        real = full;
    }
    r = copy_out(dest, size, real);
    free(real);
    return r;
}

/* sysfs counts in units of 512 bytes whatever the device's own block size: 1953525168 becomes
   1000204886016 bytes. An empty file gives 0. */
int64_t sys_block_size(const char *sysfs_path)
{
    char line[64];
    FILE *f;
    int64_t bytes = 0;

    if (!sysfs_path)
        return -EFAULT;
    f = fopen(sysfs_path, "re");
    if (!f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "fopen(%s): %m", sysfs_path);
        return -e;
    }
    if (fgets(line, sizeof line, f)) {
        unsigned long long sectors = strtoull(line, NULL, 10);
        /* 2^54 sectors times 512 would be 2^63, one more than int64_t holds, so counts from there
           on are capped. */
        bytes = sectors >= (1ULL << 54) ? INT64_MAX : (int64_t)(sectors * 512ULL);
    }
    fclose(f);
    j4sys_syslog(LOG_INFO, "%s: %" PRId64, sysfs_path, bytes);
    return bytes;
}

int64_t j4sys_get_devsize(const char *path)
{
    char real[4096], file[PATH_MAX], rel[PATH_MAX];
    const char *slash;
    char *name;
    ssize_t r;
    int64_t size;

    if (!path)
        return -EFAULT;
    r = j4sys_expand_path(real, path, sizeof real);
    if (r == 0)
        return -ENOENT;
    if (r < 0)
        return r;
    slash = strrchr(real, '/');
    name = strndup(slash ? slash + 1 : real, 4096);
    if (!name) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "strndup(%s, %d): %m", real, 4096);
        return -e;
    }
    /* "sda1" has a digit in fourth place and is read from /sys/block/sda/sda1/size; "sda" ends
       there and is read from /sys/block/sda/size. Testing name[2] first keeps the read of name[3]
       inside a short name. */
    int sd_part =
        (name[0] == 'h' || name[0] == 's') && name[1] == 'd' && name[2] && isdigit((unsigned char)name[3]);
    if (sd_part)
        snprintf(rel, sizeof rel, "%s/%.3s/%s/size", "/sys/block", name, name);
    else
        snprintf(rel, sizeof rel, "%s/%s/size", "/sys/block", name);
    if (j4sys_livepath(file, sizeof file, rel) < 0) {
        free(name);
        return -ENAMETOOLONG;
    }
    /* Partitions of other kinds of disk (loop0p1, mmcblk0p1, nvme0n1p1) are not directly below
     * /sys/block; the class folder lists every block device and partition by name. */
    if (!sd_part && access(file, F_OK) != 0) {
        char cls[PATH_MAX];
        snprintf(rel, sizeof rel, "%s/%s/size", "/sys/class/block", name);
        if (j4sys_livepath(cls, sizeof cls, rel) >= 0 && access(cls, F_OK) == 0)
            strlcpy(file, cls, sizeof file);
    }
    free(name);
    size = sys_block_size(file);
    return size;
}
