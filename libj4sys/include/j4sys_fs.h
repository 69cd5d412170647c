/* libj4sys: file systems, the mount table and block devices.
 * Live kernel state ("/proc/mounts", "/sys/block", "/dev/disk/by-id") is read through j4sys_livepath,
 * so tests point it at fixture trees with J4SYS_LIVE_ROOT. Results follow j4sys.h: text functions copy
 * with strlcpy semantics and return the full length (only the length when the buffer is NULL), 0 when
 * nothing is found, a negative errno value on failure. */
#ifndef J4SYS_FS_H
#define J4SYS_FS_H

#include <stddef.h>
#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One entry of the kernel's mount list, fields copied as they stand (octal escapes not decoded). */
typedef struct mtab {
    char path[4096];    /* mount point */
    char type[16];      /* file-system type, cut to 15 characters */
    char devname[4096]; /* mounted device or source */
} mtab_t;

/* Reads the mount list into *array (allocated, the caller frees it; NULL when empty).
 * Returns the number of entries ("rootfs" lines left out) or a negative errno value. */
int get_mtab(mtab_t **array);

/* Device that holds path (the mount point is matched on a "/" boundary; a device path is
 * canonicalised, so by-uuid links come back as the real device). */
ssize_t j4sys_fs_devname(const char *path, char *devname, size_t size);
/* The "/dev/disk/by-id" path of that device. */
ssize_t j4sys_fs_devname_byid(const char *path, char *devname, size_t size);
/* File-system type of the mount that holds path. */
ssize_t j4sys_fs_type_path(const char *path, char *type, size_t size);
/* File-system type of the mount point given exactly (no trailing-slash tolerance). */
ssize_t j4sys_fs_type(const char *mount_point, char *type, size_t size);
/* 1 when mount_point is mounted (from device, when one is given; both sides are compared
 * canonically), 0 when not, negative errno on failure. */
int j4sys_fs_is_mounted(const char *device, const char *mount_point);

/* Free bytes (superuser reserve included) and total bytes of the file system holding path. */
int64_t j4sys_fs_remain(const char *path);
int64_t j4sys_disk_remain(const char *path);
int64_t j4sys_fs_size(const char *path);

/* Absolute canonical path of src; dest may be NULL to ask for the length only. */
ssize_t j4sys_expand_path(char *dest, const char *src, size_t size);

/* Size in bytes of the block device or partition that path (or a link to it) names. */
int64_t j4sys_get_devsize(const char *path);
/* Reads a sysfs size file (512-byte sectors) and returns bytes. */
int64_t sys_block_size(const char *sysfs_path);

#ifdef __cplusplus
}
#endif

#endif
