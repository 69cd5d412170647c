/* Formatting of USB storage: an optional new label with one partition (parted), the file-system
 * builder (mkfs.<type>) and the MBR partition id that matches the file system (sfdisk). The type and
 * its builder options are checked before anything is written to the device. */
#define _GNU_SOURCE
#include "fs_internal.h"
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_fs.h"
#include "j4sys_nap.h"
#include "j4sys_usb.h"
#include "steps.h"

#include <ctype.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <bsd/string.h>

#define SIZE_2TIB (1LL << 41)
#define SIZE_1GIB (1LL << 30)
#define ZERO_BLOCKS 64

int zerofill(const char* device) {
    static const char zero[512];
    int fd, r = 0;

    if (!device)
        return -EFAULT;
    fd = open(device, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "open(%s, WRONLY): %m", device);
        return r;
    }
    for (int i = 0; i < ZERO_BLOCKS; i++) {
        ssize_t w = write(fd, zero, sizeof zero);
        if (w != (ssize_t)sizeof zero) {
            if (w >= 0)
                errno = EIO;
            r = -errno;
            j4sys_syslog(LOG_ERR, "%d: write(%s, buf, %d): %m", i, device, (int)sizeof zero);
            break;
        }
    }
    if (r == 0 && fsync(fd) != 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "fsync(%s): %m", device);
    }
    if (close(fd) != 0 && r == 0) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "close(%s): %m", device);
    }
    return r;
}

/* Runs a tool through the command service and logs how it ended: its exit code (256 when it did not
 * exit normally) or a negative errno value when it could not be run. */
static int run_tool(const char* const argv[], const char* name) {
    char text[256];
    char* line = j4sys_shell_join(argv);
    int status;

    if (!line) {
        int r = errno ? -errno : -EINVAL;
        j4sys_syslog(LOG_ERR, "%s: %m", argv[0]);
        return r;
    }
    status = j4sys_system(line);
    if (status < 0) {
        errno = -status;
        j4sys_syslog(LOG_ERR, "%s: %m", line);
        free(line);
        return status;
    }
    free(line);
    status = str_exit_status(text, sizeof text, 0, name, status);
    j4sys_syslog(LOG_INFO, "%s", text);
    return status;
}

int parted(j4sys_usb* usb, int gpt) {
    const char* ptype;
    int r;

    if (!usb)
        return -EFAULT;
    if (usb->part != 0)
        return -EINVAL;
    if (strcmp(usb->type, "vfat") == 0)
        ptype = "fat32";
    else if (strcmp(usb->type, "hfsplus") == 0)
        ptype = "hfs+";
    else
        ptype = usb->type;
    r = zerofill(usb->path);
    if (r < 0) {
        errno = -r;
        j4sys_syslog(LOG_ERR, "zerofill(%s, %d): %m", usb->path, ZERO_BLOCKS);
        return r;
    }
    {
        const char* argv[] = {
            "/sbin/parted", "-s", usb->path, "mklabel", gpt ? "gpt" : "msdos", "mkpart", "primary",
            ptype,          "0%", "100%",    NULL};
        run_tool(argv, "parted");
    }
    {
        const char* argv[] = {"udevadm", "settle", NULL};
        r = run_tool(argv, "udevadm");
    }
    /* the device manager needs a moment to create the links of the new partition */
    {
        const struct timespec settle = {5, 0};
        j4sys_nap(&settle);
    }
    return r;
}

/* The id text of sfdisk: one or two hex digits, or a type GUID on a GPT disk. */
static int parse_id(const char* line) {
    char* end;
    long id;

    while (isspace((unsigned char)*line))
        line++;
    if (strchr(line, '-'))
        return 0xee;
    id = strtol(line, &end, 16);
    while (isspace((unsigned char)*end))
        end++;
    if (end == line || *end || id < 0 || id > 255)
        return -1;
    return (int)id;
}

int sfdisk_print_id(const char* disk, int number) {
    char num[16], text[256];
    char *cmd, *line = NULL, *last = NULL, *before = NULL;
    const char *idline, *statusline;
    size_t cap = 0;
    struct stat st;
    FILE* f;
    int relayed, closed, status, code, r;

    if (!disk)
        return -EFAULT;
    snprintf(num, sizeof num, "%d", number);
    {
        const char* argv[] = {"/sbin/sfdisk", "-f", "-c", disk, num, NULL};
        cmd = j4sys_shell_join(argv);
    }
    if (!cmd) {
        r = errno ? -errno : -EINVAL;
        j4sys_syslog(LOG_ERR, "%s: %m", "sfdisk_print_id");
        return r;
    }
    f = j4sys_popen(cmd, "r");
    if (!f) {
        r = errno ? -errno : -EIO;
        j4sys_syslog(LOG_ERR, "popen(\"%s\", \"re\"): %m", cmd);
        free(cmd);
        return r;
    }
    free(cmd);
    /* A relayed stream ends with the command's wait status; a direct pipe (no command service)
     * does not, and its status comes from the close. */
    relayed = fstat(fileno(f), &st) == 0 && S_ISSOCK(st.st_mode);
    while (getline(&line, &cap, f) > 0) {
        free(before);
        before = last;
        last = strdup(line);
    }
    free(line);
    closed = j4sys_pclose(f);
    if (relayed) {
        statusline = last;
        idline = before;
        status = statusline && isdigit((unsigned char)statusline[0]) ? atoi(statusline) : 0;
    } else {
        statusline = NULL;
        idline = last;
        status = closed;
        closed = closed < 0 ? closed : 0;
    }
    code = str_exit_status(text, sizeof text, 0, "sfdisk", status);
    j4sys_syslog(LOG_INFO, "%s", text);
    r = (code != 0 || closed != 0 || !idline) ? -1 : parse_id(idline);
    (void)statusline;
    free(before);
    free(last);
    return r;
}

/* Builder options by exact type (ext2/3/4 by prefix); the type names the builder program, so it may
 * hold only letters and digits. 0, or -ENODEV for a type this table does not know. */
static int mkfs_options(const char* type, int whole, const char* opt[3]) {
    opt[0] = opt[1] = opt[2] = NULL;
    if (!type[0])
        return -ENODEV;
    for (const char* p = type; *p; p++)
        if (!isalnum((unsigned char)*p))
            return -ENODEV;
    if (strcmp(type, "vfat") == 0) {
        if (whole)
            opt[0] = "-I";
    } else if (strcmp(type, "ntfs") == 0) {
        opt[0] = "-f";
        if (whole)
            opt[1] = "-F";
    } else if (strcmp(type, "hfsplus") == 0) {
    } else if (strncmp(type, "ext", 3) == 0) {
        if (whole)
            opt[0] = "-F";
    } else {
        return -ENODEV;
    }
    return 0;
}

/* The MBR partition id that belongs to the new file system, set when it differs. */
static int set_partition_id(const j4sys_usb* usb) {
    char disk[4096], hex[8], num[8];
    const char* suffix = j4sys_part_suffix(usb->path);
    int want, cur;

    if (!suffix)
        return -EINVAL;
    strlcpy(disk, usb->path, (size_t)(suffix - usb->path) + 1);
    if (sfdisk_print_id(disk, 1) == 0xee) {
        j4sys_syslog(LOG_INFO, "Since GPT is detected on '%s-part%d', a change of ID is not made.", disk,
                     usb->part);
        return 0;
    }
    if (strcmp(usb->type, "vfat") == 0) {
        blkid_lpr_t lpr;
        want = 0x0e;
        if (blkid_lowprobe(usb->path, &lpr) == 0) {
            if (strcmp(lpr.version, "FAT32") == 0)
                want = 0x0c;
            else if (strcmp(lpr.version, "FAT12") == 0)
                want = 0x01;
        }
    } else if (strcmp(usb->type, "hfsplus") == 0) {
        want = 0xaf;
    } else if (strcmp(usb->type, "ntfs") == 0) {
        want = 0x07;
    } else {
        want = 0x83;
    }
    cur = sfdisk_print_id(disk, usb->part);
    if (cur == want) {
        j4sys_syslog(
            LOG_INFO,
            "Since the same partition ID (%02x) is detected on '%s-part%d', a change of ID is not made.", cur,
            disk, usb->part);
        return 0;
    }
    if (cur < 0)
        return cur;
    j4sys_syslog(LOG_INFO, "Partition ID on '%s-part%d' is changed into %02x to %02x.", disk, usb->part, cur,
                 want);
    snprintf(num, sizeof num, "%d", usb->part);
    snprintf(hex, sizeof hex, "%02x", want);
    {
        const char* argv[] = {"/sbin/sfdisk", "-f", "-c", disk, num, hex, NULL};
        return run_tool(argv, "sfdisk");
    }
}

int j4sys_usb_format(const j4sys_usb* in) {
    j4sys_usb usb;
    const char* opt[3];
    char builder[32];
    int64_t size;
    int is_part, label = 0, gpt = 0, whole, r, idr;

    if (!in)
        return -EFAULT;
    usb = *in;
    usb.type[sizeof usb.type - 1] = '\0';
    usb.path[sizeof usb.path - 1] = '\0';
    if (strlen(usb.path) < 5)
        return -EINVAL;

    size = j4sys_get_devsize(usb.path);
    if (size < 0)
        return (int)size;
    if (size > SIZE_2TIB && strcmp(usb.type, "vfat") == 0) {
        j4sys_syslog(LOG_WARNING, "'%s' is too large (%.2fTB) for formatting FAT32", usb.path,
                     (double)size / (double)(1LL << 40));
        return -EFBIG;
    }

    is_part = j4sys_part_suffix(usb.path) != NULL;
    if (!is_part) {
        gpt = size > SIZE_2TIB;
        label = gpt || size > SIZE_1GIB || strncmp(usb.type, "hfsplus", 7) == 0;
    }
    whole = !is_part && !label;
    /* Everything the builder needs is settled before the first byte is written. */
    r = mkfs_options(usb.type, whole, opt);
    if (r < 0) {
        j4sys_syslog(LOG_ERR, "%s: unsupported file-system type for formatting", usb.path);
        return r;
    }
    if (label && strlen(usb.path) + 6 >= sizeof usb.path)
        return -EINVAL;

    if (label) {
        usb.part = 0;
        parted(&usb, gpt);
        usb.part = 1;
        strlcat(usb.path, "-part1", sizeof usb.path);
    } else if (!whole) {
        long n = strtol(j4sys_part_suffix(usb.path) + 5, NULL, 10);
        if (n < 1 || n > 255)
            return -EINVAL;
        usb.part = (unsigned char)n;
    } else {
        usb.part = 0;
        r = zerofill(usb.path);
        if (r < 0) {
            errno = -r;
            j4sys_syslog(LOG_ERR, "zerofill(%s, %d): %m", usb.path, ZERO_BLOCKS);
            return r;
        }
    }

    snprintf(builder, sizeof builder, "/sbin/mkfs.%s", usb.type);
    {
        const char* argv[6];
        int k = 0;
        argv[k++] = builder;
        for (int i = 0; opt[i]; i++)
            argv[k++] = opt[i];
        argv[k++] = usb.path;
        argv[k] = NULL;
        r = run_tool(argv, builder + 6);
    }
    if (gpt || whole)
        return r;

    idr = set_partition_id(&usb);
    return r != 0 ? r : idr;
}

J4SYS_STEP_FOR_TESTS(zerofill);
J4SYS_STEP_FOR_TESTS(parted);
J4SYS_STEP_FOR_TESTS(sfdisk_print_id);
