/* libj4sys: access to the SNMP agent on the same machine (one string object read or set with the
 * local community) and the communities and manager addresses of its configuration file. */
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

/* Test hook: the agent to talk to, in net-snmp peer form ("udp:127.0.0.1:16161"); NULL restores the
 * agent of the same machine ("localhost"). */
void j4sys_snmp_set_peer(const char* peer);

#ifdef __cplusplus
}
#endif

#endif
