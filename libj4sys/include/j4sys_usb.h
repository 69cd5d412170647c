/* libj4sys: USB storage devices: listing with libblkid, mounting by file-system type, unmounting,
 * repartitioning and formatting. Tools (mount, exfatmount, fusermount, parted, mkfs.*, sfdisk,
 * udevadm) run through the command service with every word quoted as one literal shell word.
 * Results follow j4sys.h; the exceptions are positive exit codes of the tools and 110 (ETIMEDOUT)
 * when the exFAT daemon does not mount within its wait. */
#ifndef J4SYS_USB_H
#define J4SYS_USB_H

#include <stdint.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One USB device or partition. */
typedef struct j4sys_usb {
    unsigned char mountable; /* 1 when a file system was recognised on it */
    char name[256];          /* by-id entry name without its "usb-": Vendor_Model_123-0:0-part1 */
    char type[16];           /* "vfat", "ntfs", "exfat", "ext4", ...; "" none; "dospart" partitioned disk */
    char path[4096];         /* "/dev/disk/by-id/" + entry name */
    unsigned char part;      /* number after "-part"; 0 for a whole disk */
} j4sys_usb;

/* Result of a low-level probe. */
typedef struct blkid_lpr {
    int64_t size;     /* device size in bytes */
    char version[16]; /* file-system version, such as FAT32 */
    char pttype[16];  /* partition-table type, such as dos or gpt */
} blkid_lpr_t;

/* Fills up to capacity records, sorted by name; a whole disk that has listed partitions is
 * reported as "dospart" and not mountable. Returns the count or a negative errno value. */
int j4sys_usb_list(j4sys_usb *array, int capacity);
/* Mounts usb->path on directory (read-only when writable is 0) by the record's type: vfat, ext*,
 * hfs*, udf and iso9660 with mount(2), ntfs with /bin/mount, exfat with the exfatmount daemon.
 * 0 on success (also when already mounted there), -14, -19 (empty or unknown type), -30 (read-only
 * NTFS), a negative errno of mount(2), a positive exit code, or 110 when exFAT did not show up. */
int j4sys_usb_mount(const j4sys_usb *usb, const char *directory, int writable);
/* Unmounts what is mounted on directory (exactly that mount point); -22 when nothing is. */
int j4sys_usb_umount(const char *directory);
/* Unmounts every listed USB partition wherever it is mounted; the result of the last unmount. */
int j4sys_usb_umount_all(void);
/* Formats the record's device or partition with the file system its type names ("vfat", "ntfs",
 * "hfsplus", "ext2/3/4"). The type is checked before anything is written. A whole disk above 1 GiB
 * (or for hfsplus) gets a new label with one partition first. Returns 0, -14, -19 (bad type), -22,
 * -27 (vfat above 2 TiB), a negative errno value, or the builder's or sfdisk's exit code. */
int j4sys_usb_format(const j4sys_usb *usb);


#ifdef __cplusplus
}
#endif

#endif
