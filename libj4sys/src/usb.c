/* USB storage: listing the by-id entries of USB devices with their libblkid types, mounting a
 * partition with the mechanism its file system needs, unmounting, and the /etc/mtab clean-up after
 * an NTFS (fuseblk) unmount. */
#define _GNU_SOURCE
#include "fs_internal.h"
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_fs.h"
#include "j4sys_usb.h"
#include "steps.h"

#include <blkid/blkid.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <bsd/string.h>

/* How many quiet seconds the exFAT daemon gets to show up in the mount list. */
#define EXFAT_QUIET_SECONDS 11

const char* j4sys_part_suffix(const char* name) {
    const char* hit = NULL;
    for (const char* p = strstr(name, "-part"); p; p = strstr(p + 1, "-part")) {
        const char* d = p + 5;
        if (*d == '\0')
            continue;
        while (*d >= '0' && *d <= '9')
            d++;
        if (*d == '\0')
            hit = p;
    }
    return hit;
}

int blkid_lowprobe(const char* device, blkid_lpr_t* result) {
    blkid_probe pr;
    const char* value;
    int fd, r;

    if (!device || !result)
        return -EFAULT;
    memset(result, 0, sizeof *result);
    pr = blkid_new_probe();
    if (!pr) {
        j4sys_syslog(LOG_ERR, "%s: blkid_new_probe: %d", device, -1);
        return -1;
    }
    fd = open(device, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "open(%s): %m", device);
        blkid_free_probe(pr);
        return r;
    }
    r = blkid_probe_set_device(pr, fd, 0, 0);
    if (r != 0) {
        j4sys_syslog(LOG_ERR, "%s: blkid_probe_set_device: %d", device, r);
        goto out;
    }
    blkid_probe_enable_superblocks(pr, 1);
    blkid_probe_set_superblocks_flags(pr, BLKID_SUBLKS_TYPE | BLKID_SUBLKS_VERSION);
    blkid_probe_enable_partitions(pr, 1);
    r = blkid_do_safeprobe(pr);
    if (r != 0) {
        j4sys_syslog(LOG_ERR, "%s: blkid_do_safeprobe: %d", device, r);
        goto out;
    }
    result->size = (int64_t)blkid_probe_get_size(pr);
    if (blkid_probe_lookup_value(pr, "VERSION", &value, NULL) == 0)
        strlcpy(result->version, value, sizeof result->version);
    if (blkid_probe_lookup_value(pr, "PTTYPE", &value, NULL) == 0)
        strlcpy(result->pttype, value, sizeof result->pttype);
out:
    close(fd);
    blkid_free_probe(pr);
    return r;
}

static int by_name(const void* a, const void* b) {
    return strcmp(((const j4sys_usb*)a)->name, ((const j4sys_usb*)b)->name);
}

/* Fills rec from a by-id entry; 0 when the entry is dropped. */
static int usb_record(blkid_cache cache, const char* byid, const char* entry, j4sys_usb* rec) {
    const char* suffix;
    char* type;

    memset(rec, 0, sizeof *rec);
    if (snprintf(rec->path, sizeof rec->path, "%s/%s", byid, entry) >= (int)sizeof rec->path)
        return 0;
    strlcpy(rec->name, strlen(entry) > 4 ? entry + 4 : "", sizeof rec->name);
    suffix = j4sys_part_suffix(entry);
    if (suffix) {
        long n = strtol(suffix + 5, NULL, 10);
        /* the record keeps the number in one byte: a larger one cannot be told apart */
        if (n < 1 || n > 255) {
            j4sys_syslog(LOG_WARNING, "%s: partition number out of range: %s", "j4sys_usb_list", entry);
            return 0;
        }
        rec->part = (unsigned char)n;
    }
    type = blkid_get_tag_value(cache, "TYPE", rec->path);
    if (type) {
        strlcpy(rec->type, type, sizeof rec->type);
        rec->mountable = 1;
        free(type);
        return 1;
    }
    if (rec->part != 0) {
        blkid_lpr_t lpr;
        /* a partition that holds further partitions (an extended partition) */
        if (blkid_lowprobe(rec->path, &lpr) == 0 && lpr.pttype[0])
            return 0;
    }
    return 1;
}

int j4sys_usb_list(j4sys_usb* array, int capacity) {
    char byid[PATH_MAX];
    blkid_cache cache;
    DIR* d;
    struct dirent* e;
    int n = 0, err = 0;

    if (capacity < 0)
        return -EINVAL;
    if (!array && capacity > 0)
        return -EFAULT;
    if (j4sys_livepath(byid, sizeof byid, "/dev/disk/by-id") < 0)
        return -ENAMETOOLONG;
    if (blkid_get_cache(&cache, NULL) < 0) {
        j4sys_syslog(LOG_ERR, "%s: blkid_get_cache failed", "j4sys_usb_list");
        return -ENOMEM;
    }
    /* Each listed entry is probed when its type is asked for (blkid_get_tag_value verifies the cached
     * entry, or probes a device it has not seen): the host's other disks are not read. */
    d = opendir(byid);
    if (!d) {
        err = -errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "opendir(\"/dev/disk/by-id\")");
        blkid_put_cache(cache);
        return err;
    }
    for (;;) {
        errno = 0;
        e = readdir(d);
        if (!e) {
            if (errno) {
                err = -errno;
                j4sys_syslog(LOG_ERR, "%s: %m", "readdir_r");
            }
            break;
        }
        if (strncmp(e->d_name, "usb", 3) != 0)
            continue;
        if (n >= capacity)
            break;
        if (usb_record(cache, byid, e->d_name, &array[n]))
            n++;
    }
    if (n > 1)
        qsort(array, (size_t)n, sizeof *array, by_name);
    /* A whole disk whose partitions are listed is not itself mountable. */
    for (int i = 0; i < n; i++) {
        const char* suffix = j4sys_part_suffix(array[i].name);
        size_t len;
        if (!suffix)
            continue;
        len = (size_t)(suffix - array[i].name);
        for (int k = 0; k < n; k++)
            if (strlen(array[k].name) == len && strncmp(array[k].name, array[i].name, len) == 0) {
                array[k].mountable = 0;
                strlcpy(array[k].type, "dospart", sizeof array[k].type);
            }
    }
    closedir(d);
    blkid_put_cache(cache);
    return err ? err : n;
}

int j4sys_status_result(int status) {
    if (status < 0)
        return status;
    if (status & 0x7f)
        return status;
    return (status >> 8) & 0xff;
}

int j4sys_run_words(const char* const argv[], int bg) {
    char *line, *full;
    int r;

    if (!bg)
        return j4sys_system_argv(argv);
    line = j4sys_shell_join(argv);
    if (!line) {
        r = errno ? -errno : -EINVAL;
        j4sys_syslog(LOG_ERR, "%s: %m", argv[0]);
        return r;
    }
    if (asprintf(&full, "%s &", line) < 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "asprintf");
        free(line);
        return r;
    }
    free(line);
    line = full;
    r = j4sys_system(line);
    free(line);
    return r;
}

/* Waits until directory shows in the mount list: the kernel flags the list on every change. */
static int watch_mounts(const char* directory) {
    char file[PATH_MAX];
    struct pollfd p;
    int quiet = 0, result = 0;

    if (j4sys_livepath(file, sizeof file, "/proc/mounts") < 0)
        return ENAMETOOLONG;
    p.fd = open(file, O_RDONLY | O_CLOEXEC);
    if (p.fd < 0) {
        result = errno;
        j4sys_syslog(LOG_ERR, "open(%s): %m", file);
        return result;
    }
    p.events = POLLPRI;
    /* The kernel flags only changes after the open: a daemon that was quicker than that is already
     * in the list. */
    if (j4sys_fs_is_mounted(NULL, directory) == 1) {
        close(p.fd);
        return 0;
    }
    for (;;) {
        int r;
        p.revents = 0;
        r = poll(&p, 1, 1000);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            result = errno;
            j4sys_syslog(LOG_ERR, "select(%s): %m", "/proc/mounts");
            break;
        }
        if (r == 0) {
            if (++quiet >= EXFAT_QUIET_SECONDS) {
                errno = ETIMEDOUT;
                j4sys_syslog(LOG_ERR, "select(%s): %m", "/proc/mounts");
                result = ETIMEDOUT;
                break;
            }
            continue;
        }
        if (j4sys_fs_is_mounted(NULL, directory) == 1) {
            result = 0;
            break;
        }
    }
    close(p.fd);
    return result;
}

int j4sys_usb_mount(const j4sys_usb* usb, const char* directory, int writable) {
    unsigned long flags = MS_RELATIME;
    const char* data = NULL;
    const char* argv[16];
    int k = 0, r;

    if (!usb || !directory)
        return -EFAULT;
    if (usb->type[0] == '\0')
        return -ENODEV;
    if (j4sys_fs_is_mounted(usb->path, directory) == 1) {
        j4sys_syslog(LOG_WARNING, "%s: %s is already mounted on %s", "j4sys_usb_mount", usb->path, directory);
        return 0;
    }
    if (!writable)
        flags |= MS_RDONLY;

    if (strncmp(usb->type, "vfat", 4) == 0) {
        data = "utf8";
    } else if (strncmp(usb->type, "ext", 3) == 0 || strncmp(usb->type, "hfs", 3) == 0 ||
               strncmp(usb->type, "udf", 3) == 0 || strncmp(usb->type, "iso9660", 7) == 0) {
        data = NULL;
    } else if (strncmp(usb->type, "ntfs", 4) == 0) {
        argv[k++] = "/bin/mount";
        argv[k++] = "-t";
        argv[k++] = "ntfs";
        argv[k++] = "-n";
        if (!writable) {
            argv[k++] = "-o";
            argv[k++] = "ro";
        }
        argv[k++] = usb->path;
        argv[k++] = directory;
        argv[k] = NULL;
        r = j4sys_status_result(j4sys_run_words(argv, 0));
        return r == 18 ? -EROFS : r;
    } else if (strncmp(usb->type, "exfat", 5) == 0) {
        argv[k++] = "/usr/bin/exfatmount";
        argv[k++] = "exfat";
        argv[k++] = usb->path;
        argv[k++] = directory;
        argv[k++] = "-o";
        argv[k++] = writable ? "batch_sync,waitonfat,count_free" : "batch_sync,waitonfat,count_free,ro";
        argv[k++] = "--";
        argv[k++] = "-o";
        argv[k++] = "direct_io,hard_remove,nonempty";
        argv[k++] = "-f";
        argv[k] = NULL;
        j4sys_run_words(argv, 1);
        /* The daemon runs on in the background whatever the shell said; only the mount list tells
         * whether it came up. */
        return watch_mounts(directory);
    } else {
        return -ENODEV;
    }

    if (mount(usb->path, directory, usb->type, flags, data) != 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "mount(%s, %s, %s, %#lx, %s): %m", usb->path, directory, usb->type, flags,
                     data ? data : "(null)");
        return r;
    }
    return 0;
}

int mtab_umount(const char* directory) {
    char mtab[PATH_MAX];
    char *line = NULL, *text = NULL;
    size_t cap = 0, size = 0;
    struct stat st;
    FILE *in, *out;
    int r = 0;

    if (!directory)
        return -EFAULT;
    if (j4sys_syspath(mtab, sizeof mtab, "/etc/mtab") < 0)
        return -ENAMETOOLONG;
    /* Where /etc/mtab is the kernel's own list (a link to /proc/self/mounts) the unmount has already
     * removed the line; replacing the link by a file would freeze the table. */
    if (lstat(mtab, &st) == 0 && S_ISLNK(st.st_mode))
        return 0;
    in = fopen(mtab, "re");
    if (!in) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "fopen(/etc/mtab)");
        return r;
    }
    if (flock(fileno(in), LOCK_EX) != 0) {
        r = errno == EINTR ? 0 : -errno;
        if (r)
            j4sys_syslog(LOG_ERR, "%s: %m", "flock(/etc/mtab)");
        fclose(in);
        return r;
    }
    out = open_memstream(&text, &size);
    if (!out) {
        r = -errno;
        fclose(in);
        return r;
    }
    while (getline(&line, &cap, in) > 0) {
        char second[4096];
        /* only the mount point (the second field) decides */
        if (sscanf(line, "%*s %4095s", second) == 1 && strcmp(second, directory) == 0)
            continue;
        fputs(line, out);
    }
    free(line);
    if (ferror(in))
        r = -EIO;
    if (fclose(out) != 0 && r == 0)
        r = -ENOMEM;
    if (r == 0) {
        r = j4sys_write_file_atomic(mtab, text, size, 0644);
        if (r != 0)
            j4sys_syslog(LOG_ERR, "%s: rewrite of /etc/mtab failed: %s", "mtab_umount", strerror(-r));
    }
    free(text);
    fclose(in); /* releases the lock */
    return r;
}

int j4sys_usb_umount(const char* directory) {
    char type[16];
    ssize_t t;

    if (!directory)
        return -EFAULT;
    t = j4sys_fs_type(directory, type, sizeof type);
    if (t < 0)
        return (int)t;
    if (t == 0) {
        j4sys_syslog(LOG_ERR, "%s: %s is not mounted", "j4sys_usb_umount", directory);
        return -EINVAL;
    }
    if (strcmp(type, "fuse.exfatmount") == 0) {
        const char* argv[] = {"/bin/fusermount", "-u", directory, NULL};
        return j4sys_status_result(j4sys_run_words(argv, 0));
    }
    if (umount(directory) != 0) {
        int r = -errno;
        j4sys_syslog(LOG_ERR, "umount(%s): %m", directory);
        return r;
    }
    if (strcmp(type, "fuseblk") == 0)
        return mtab_umount(directory);
    return 0;
}

int j4sys_usb_umount_all(void) {
    j4sys_usb usb[16];
    mtab_t* tab = NULL;
    int n, m, r = 0;

    n = j4sys_usb_list(usb, 16);
    if (n < 0)
        return n;
    m = get_mtab(&tab);
    if (m < 0)
        return m;
    for (int i = 0; i < n; i++) {
        char* dev;
        if (!usb[i].mountable)
            continue;
        dev = realpath(usb[i].path, NULL);
        if (!dev) {
            if (errno == ENOENT)
                continue;
            r = -errno;
            j4sys_syslog(LOG_ERR, "%s: realpath(%s): %m", "j4sys_usb_umount_all", usb[i].path);
            break;
        }
        for (int k = 0; k < m; k++)
            if (j4sys_same_device(dev, tab[k].devname)) {
                j4sys_syslog(LOG_INFO, "%s: %s is mounted on %s. umount it.", "j4sys_usb_umount_all",
                             usb[i].path, tab[k].path);
                r = j4sys_usb_umount(tab[k].path);
            }
        free(dev);
    }
    free(tab);
    return r;
}

J4SYS_STEP_FOR_TESTS(blkid_lowprobe);
J4SYS_STEP_FOR_TESTS(mtab_umount);
