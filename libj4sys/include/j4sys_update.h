/* libj4sys: software update from a package (local package repository, pre and post scripts, group
 * update, firmware of the card's boards), the zip/unzip exit-code texts and the font-cache refresh.
 * The back end runs the steps in this order in one process: j4sys_update_prepare,
 * j4sys_update_unzip, j4sys_update_step1, _step2, _step3. */
#ifndef J4SYS_UPDATE_H
#define J4SYS_UPDATE_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define J4SYS_UPDATE_REPO_FILE "/etc/yum.repos.d/j4.repo"
/* Below QV_PREFIX: */
#define J4SYS_UPDATE_KEY "/share/orvanta/keys/update.pem"
#define J4SYS_FIRMWARE_DIR "/share/orvanta/firmware"

int j4sys_update_cleanup(void);
/* Reads the repository directory, recreates it empty (under QV_ROOT) and cleans yum's cache for it.
 * 0, -200 (no [j4-package] baseurl), -201 (baseurl too short or not a local file URL), -202 (too
 * long), or a negative errno. */
int j4sys_update_prepare(void);
/* Checks the package and unpacks it into the repository directory. Refusals before anything is
 * unpacked: -EFAULT no path, -EINVAL a name other than VTX-310_<version>_update_package.zip or not a
 * regular file (or no prepared repository), -EBADMSG no valid signature "<package>.sig" (SHA-256,
 * key $QV_PREFIX/share/orvanta/keys/update.pem), -ENOKEY no key, -EPERM an entry with an absolute
 * name, a ".." component or a symbolic link, -ENOEXEC not a readable zip archive. Then unzip's exit
 * code (0 on success), a signalled wait status, or a negative errno. */
int j4sys_update_unzip(const char* package);
int j4sys_update_step1(void);
int j4sys_update_step2(void);
int j4sys_update_step3(void);
int j4sys_font_cache_update(void);
const char* j4sys_zip_strerror(int code);
const char* j4sys_unzip_strerror(int code);

/* The package checks of j4sys_update_unzip alone: 0 or the refusal code. */
int j4sys_update_package_check(const char* package);

#ifdef __cplusplus
}
#endif

#endif
