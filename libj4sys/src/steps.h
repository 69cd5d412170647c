/* Internal steps of the library that no process may call: hidden from the processes that load the
 * library, so that their short names cannot meet a namesake there. The library's own tests reach
 * them under the prefixed names "j4sys_step_<name>" (build the test with J4SYS_TEST_STEPS defined
 * and call the short names). */
#ifndef J4SYS_STEPS_H
#define J4SYS_STEPS_H

#include "j4sys_card.h"
#include "j4sys_update.h"
#include "j4sys_usb.h"

#ifdef __cplusplus
extern "C" {
#endif

#ifdef J4SYS_TEST_STEPS
#define J4SYS_STEP
#define blkid_lowprobe j4sys_step_blkid_lowprobe
#define mtab_umount j4sys_step_mtab_umount
#define zerofill j4sys_step_zerofill
#define parted j4sys_step_parted
#define sfdisk_print_id j4sys_step_sfdisk_print_id
#define get_repodir j4sys_step_get_repodir
#define run_scripts j4sys_step_run_scripts
#define update_yum j4sys_step_update_yum
#define get_firmware_version j4sys_step_get_firmware_version
#define get_firmware_package_version j4sys_step_get_firmware_package_version
#define get_avio_status j4sys_step_get_avio_status
#define get_avio_config j4sys_step_get_avio_config
#define remove_left j4sys_step_remove_left
#else
#define J4SYS_STEP __attribute__((visibility("hidden")))
/* Gives the tests the step under its prefixed name (placed after the step's definition). */
#define J4SYS_STEP_FOR_TESTS(name)                                                                           \
    extern __typeof(name) j4sys_step_##name __attribute__((alias(#name), visibility("default")))
#endif

/* USB storage. */
J4SYS_STEP int blkid_lowprobe(const char* device, blkid_lpr_t* result);
/* Removes the line of directory from the root's /etc/mtab under an exclusive file lock. */
J4SYS_STEP int mtab_umount(const char* directory);
/* Zeroes the first 32 KiB (64 blocks of 512 bytes) of device. */
J4SYS_STEP int zerofill(const char* device);
/* New label (GPT when gpt != 0, else MBR) with one primary partition over the whole disk. */
J4SYS_STEP int parted(j4sys_usb* usb, int gpt);
/* Partition id (MBR type byte) of partition number of disk; 0xee when the disk has a GPT label;
 * -1 when sfdisk fails. */
J4SYS_STEP int sfdisk_print_id(const char* disk, int number);

/* Software update. */
J4SYS_STEP ssize_t get_repodir(void);
J4SYS_STEP int run_scripts(const char* which);
J4SYS_STEP int update_yum(const char* command);
J4SYS_STEP ssize_t get_firmware_version(const char* slot, char* text, size_t size);
J4SYS_STEP ssize_t get_firmware_package_version(char* text, size_t size);

/* Write temporaries: removes one that a cut left in the folder dfd (shown as shown); 1 when removed. */
J4SYS_STEP int remove_left(int dfd, const char* shown, const char* name);

/* Card status. */
J4SYS_STEP int get_avio_status(void);
J4SYS_STEP int get_avio_config(void);

#ifdef __cplusplus
}
#endif

#endif
