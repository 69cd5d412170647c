/* libj4sys: the system utility library every process links.
 * Results: 0 or a non-negative length/count/value on success, a negative errno value on failure
 * (the network functions and j4sys_rm_r return positive errno values). */
#ifndef J4SYS_H
#define J4SYS_H

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- library frame and roots ---- */
extern const char j4sys_version[];
extern const char j4sys_date[];

int j4sys_init(void);
void j4sys_exit(void);
int env_init(void);
void env_free(void);

ssize_t j4sys_getenv_qv_root(char *buf, size_t len);
ssize_t j4sys_getenv_qv_prefix(char *buf, size_t len);
ssize_t j4sys_getenv_qv_data(char *buf, size_t len);

int j4sys_mkdir(const char *path, mode_t mode);
int j4sys_rm_r(const char *path);

/* ---- system log ---- */
extern int j4sys_debug;

/* j4sys_openlog (and the first line, when nothing opened the log) reads J4SYS_LOG_SOCKET: when it names
 * a socket, every line goes there, in the form syslog() sends to /dev/log, to the system logger that
 * listens on it (the emulated run's own); otherwise to the system's syslog(). */
void j4sys_openlog(const char *ident, int option, int facility);
void j4sys_closelog(void);
void j4sys_syslog(int priority, const char *format, ...) __attribute__((format(printf, 2, 3)));
void j4sys_vsyslog(int priority, const char *format, va_list ap) __attribute__((format(printf, 2, 0)));
void hexdump(char *dst, const void *src, int n);
void j4sys_print_backtrace(void);

/* Test hook: when set, every message goes to the hook (priority and the final line as it would reach
 * the system log, "[tid]: text") instead of syslog. Pass NULL to restore normal logging. */
typedef void (*j4sys_log_hook_t)(int priority, const char *line, void *ctx);
void j4sys_set_log_hook(j4sys_log_hook_t hook, void *ctx);

/* ---- system paths, outside names and whole-file writes ---- */

/* QV_ROOT + abs_path into buf (strlcpy semantics); the root is empty before j4sys_init.
 * Returns the full length, or -ENAMETOOLONG when it does not fit, -EFAULT without arguments. */
ssize_t j4sys_syspath(char *buf, size_t len, const char *abs_path);
/* Live kernel state (/proc, /sys, /dev): read at the real path; tests redirect it through the
 * test-only variable J4SYS_LIVE_ROOT. Same results as j4sys_syspath. */
ssize_t j4sys_livepath(char *buf, size_t len, const char *abs_path);
/* 1 when the library must not touch the host directly (QV_ROOT non-empty or J4SYS_NO_FALLBACK=1):
 * direct fallbacks such as system(), popen and an immediate poweroff are then disabled. */
int j4sys_no_fallback(void);

/* One path component received from outside: not empty, at most max_len bytes (255 when 0), no "/",
 * no control character, not "." or "..". 0 when acceptable, -EINVAL otherwise. */
int j4sys_name_check(const char *name, size_t max_len);
/* 1 when path (canonicalised: its parent resolved with realpath, symlinks followed) lies strictly
 * inside root (also canonicalised); 0 when it does not or cannot be resolved. */
int j4sys_path_within(const char *root, const char *path);

/* Writes a whole file atomically: a temporary ".<name>.XXXXXX" beside the target, mode set with
 * fchmod, write, fsync, close, rename over the target, fsync of the folder. 0 on success, negative
 * errno on failure (the temporary file is removed and the target left as it was). */
int j4sys_write_file_atomic(const char *path, const void *data, size_t len, mode_t mode);
/* Copies a regular file whole the same way (the temporary beside the target, its data synced, renamed
 * over the target, the folder synced), with the source's permission bits. 0 or a negative errno value;
 * the target is then left as it was. */
int j4sys_copy_file_atomic(const char *from, const char *to);
/* Test hook: make the next atomic writes fail after writing k bytes (k < 0 turns the fault off). */
void j4sys_fault_write_after(long k);
/* 1 when name (a file name, no folder) has the form of the atomic writer's temporaries: "." + a
 * name + "." + six letters or digits; else 0. */
int j4sys_is_write_temporary(const char *name);
/* Removes what a writer cut short left: the regular files directly in folder whose names have the
 * temporaries' form (symbolic links are never followed), each removal logged; with recurse, in every
 * folder below it as well. The number removed, or a negative errno value when folder cannot be read. */
int j4sys_remove_write_temporaries(const char *folder, int recurse);
/* The same with recurse, leaving out the folders below folder that skipped names (paths relative to
 * folder, such as "tmp/Streaming"; a NULL-terminated list, or NULL for none) and all that is in them:
 * the folders another program sweeps itself. Every other folder is listed once. */
int j4sys_remove_write_temporaries_except(const char *folder, const char *const *skipped);
/* The same for a writer that puts whole files in under a temporary twin's name and renames them in
 * (prefix + the final name, e.g. ".~" or ".new."): the regular files directly in folder (with recurse,
 * below it too) whose names begin with prefix and go on after it. The number removed, or a negative
 * errno value (-EINVAL for an empty prefix). */
int j4sys_remove_write_twins(const char *folder, const char *prefix, int recurse);
/* Removes the temporaries a cut left beside the system files this library writes (under the root, each
 * removal logged), and nothing else in their folders; for the start of the program that changes them.
 * The number removed. */
int j4sys_remove_system_write_temporaries(void);
/* Reads a stored file whole into a new buffer (*data, NUL-terminated beyond its *len bytes; the caller
 * frees it), only when it is a regular file (a link to one is followed) of at most limit bytes. 0, or
 * -EISDIR for a folder, -EINVAL for anything else that is not a regular file (a device, a pipe), -EFBIG
 * for a file larger than limit, another negative errno value when it cannot be opened or read. */
int j4sys_read_file_bounded(const char *path, size_t limit, char **data, size_t *len);
/* The same file as a stream to read (for line readers): NULL with errno set (EISDIR, EINVAL, EFBIG or
 * the error of the open or the read) where j4sys_read_file_bounded refuses it. */
FILE *j4sys_fopen_stored(const char *path, size_t limit);
/* Makes the entries of a folder durable (its names after a create, rename or unlink): 0 or a
 * negative errno value. */
int j4sys_sync_folder(const char *folder);

#ifdef __cplusplus
}
#endif

#endif
