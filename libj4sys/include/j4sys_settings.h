/* libj4sys: the system configuration file $QV_ROOT/etc/orvanta/system.conf (key=value lines, mode
 * 0600). It holds the settings that would otherwise be built-in passwords (the SNMP communities, the
 * RTMP login); a missing file or key gives the caller's default. */
#ifndef J4SYS_SETTINGS_H
#define J4SYS_SETTINGS_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define J4SYS_SYSTEM_CONF "/etc/orvanta/system.conf"

/* Copies the value of key (or def when the file or the key is missing) into buf with strlcpy
 * semantics. Returns the full length of the value, -EFAULT without key, def or buf, or the negative
 * errno when the file exists but cannot be read. Values are never logged. */
ssize_t j4sys_setting_get(const char* key, const char* def, char* buf, size_t len);

#ifdef __cplusplus
}
#endif

#endif
