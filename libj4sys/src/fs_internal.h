/* Helpers shared by the file-system and USB sources of the library (not exported in a header). */
#ifndef J4SYS_FS_INTERNAL_H
#define J4SYS_FS_INTERNAL_H

/* 1 when mount_point holds path on a "/" boundary. */
__attribute__((visibility("hidden"))) int j4sys_mount_point_holds(const char *mount_point, const char *path);
/* 1 when the device text of a mount entry names the canonical device (the entry resolved too). */
__attribute__((visibility("hidden"))) int j4sys_same_device(const char *canonical, const char *entry_dev);

#endif
