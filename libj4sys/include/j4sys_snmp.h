/* libj4sys: access to the SNMP agent on the same machine (one string object read or set with the
 * local community), whether it runs, and the communities and manager addresses of its configuration
 * file: the one place that knows that file's format. */
#ifndef J4SYS_SNMP_H
#define J4SYS_SNMP_H

#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    char ro_comm[256];
    char rw_comm[256];
    char addr1[50];
    char addr2[50];
} j4sys_snmp_t;

/* Setting keys of the system configuration file and their defaults. */
#define J4SYS_SNMP_LOCAL_COMMUNITY_KEY "snmpLocalCommunity"
#define J4SYS_SNMP_LOCAL_COMMUNITY_DEFAULT "ferny"
#define J4SYS_SNMP_RO_COMMUNITY_KEY "snmpDefaultReadOnlyCommunity"
#define J4SYS_SNMP_RO_COMMUNITY_DEFAULT "kestra"
#define J4SYS_SNMP_RW_COMMUNITY_KEY "snmpDefaultReadWriteCommunity"
#define J4SYS_SNMP_RW_COMMUNITY_DEFAULT "wandolt"

/* The value of a string object into res; its length, 0 for another type, -1 no connection or no
 * reply, -2 bad name or other failure, minus the agent's error status. */
ssize_t j4sys_snmpget(const char* name, char* res, size_t len);
/* Sets a string object; the length of the string in the reply, 0, -1, -2, -3 (value not added) or
 * minus the agent's error status. */
ssize_t j4sys_snmpset(const char* name, const char* value);
/* Reads the VTX-public and VTX-admin com2sec lines of the agent configuration: 0, 2 when none was
 * found, or the errno when the file cannot be opened. */
int j4sys_snmp_parse_conf(j4sys_snmp_t* info);

/* 1 when the agent is running (its init script's lock file exists under the system root), else 0. */
int j4sys_snmp_agent_running(void);
/* The number of com2sec lines (lines of at least 8 characters beginning with "com2sec") of the file at
 * abs_path under the system root, or -1 when it cannot be read. */
int j4sys_snmp_count_com2sec(const char* abs_path);
/* The com2sec block of the configuration, ending in a line feed: the VTX-local line from 127.0.0.1
 * with the local community, then for addr1 and addr2, when set, a VTX-public line with ro_comm and a
 * VTX-admin line with rw_comm, each marked "#COM2SEC<n>RO#"/"#COM2SEC<n>RW#". NULL (errno EINVAL)
 * when a community is empty or a value is not one field (blank, tab or line break), or on no memory.
 * The caller frees the text. */
char* j4sys_snmp_com2sec_block(const j4sys_snmp_t* info);
/* The configuration text conf (len bytes) with its first com2sec line replaced by block and every
 * later one dropped; other lines stay as they are, in order. The caller frees the text; NULL on no
 * memory. */
char* j4sys_snmp_conf_replace_com2sec(const char* conf, size_t len, const char* block);

/* Test hook: the agent to talk to, in net-snmp peer form ("udp:127.0.0.1:16161"); NULL restores the
 * agent of the same machine ("localhost"). */
void j4sys_snmp_set_peer(const char* peer);

#ifdef __cplusplus
}
#endif

#endif
