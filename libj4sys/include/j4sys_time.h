/* libj4sys: system clock and time zone. The zone is stored as the distribution stores it: the link
 * $QV_ROOT/etc/localtime to a file of /usr/share/zoneinfo/ and the line ZONE="<name>" in
 * $QV_ROOT/etc/sysconfig/clock. */
#ifndef J4SYS_TIME_H
#define J4SYS_TIME_H

#include <sys/types.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Setting the clock: on the box itself (no system root) clock_settime; whenever j4sys_no_fallback()
 * is 1 the request "date -s @<seconds>" goes to the command service instead, so a test or the
 * emulated run never changes the host's clock (its negative result, or -EIO for a non-zero status).
 *
 * Sets the clock to the local time whose first six fields (seconds to years since 1900) come from
 * tm, the rest from the current local time. The new time in seconds; -EFAULT without tm, -EINVAL
 * when mktime cannot convert it, the negative errno when the clock refuses it. */
time_t j4sys_set_tm(const struct tm* tm);
/* Sets the clock to *seconds (microseconds 0): the same value, -EFAULT without an argument, or the
 * negative errno. */
time_t j4sys_set_time(const time_t* seconds);
/* The current time (also stored through seconds when given), or the negative errno. */
time_t j4sys_get_time(time_t* seconds);

/* The current offset of local time from UTC as "+0900" into text; its length, 0 without a buffer. */
ssize_t j4sys_get_current_timezone_offset(char* text, size_t size);
/* The zone name from the clock file into text (truncated); its full length, 0 when there is no
 * buffer, no file or no zone line, or the file cannot be read (it is not a regular file of a clock
 * file's size, 4 KiB at most). */
ssize_t j4sys_get_current_timezone(char* text, size_t size);
/* 1 when zone names a time zone of the zone database (a plain relative name whose file is a tzfile
 * inside it), else 0. */
int j4sys_is_timezone(const char* zone);
/* Sets the zone (link, clock file, TZ of this process): 0, or a negative value. A name that is not a
 * file of the zone database (leading "/", a "." or ".." component, a control character, a link out
 * of the database) gives -ENOENT and changes nothing. */
int j4sys_set_timezone(const char* zone);
/* With a system root (a test or the emulated run) this process's local time follows the zone of that
 * root, as on the box every process follows /etc/localtime: when $QV_ROOT/etc/localtime links to a file
 * of the zone database and TZ names another zone, TZ becomes that zone. 1 when TZ changed, 0 when there
 * is no root, no link or nothing to change. j4sys_init calls it; a program showing a clock calls it
 * before reading the time to follow a zone changed since. */
int j4sys_follow_timezone(void);
/* The two steps of j4sys_set_timezone: point the local-time link at the zone file; write the zone
 * line into the clock file (through the atomic writer, mode 0644). */
int tz_link(const char* zone);
int tz_write(const char* zone);

/* Test hook: when set, the clock is set through the hook (0 or a negative errno) instead of
 * clock_settime or the command service. Pass NULL to restore. */
typedef int (*j4sys_settime_hook_t)(const struct timespec* ts, void* ctx);
void j4sys_set_settime_hook(j4sys_settime_hook_t hook, void* ctx);

#ifdef __cplusplus
}
#endif

#endif
