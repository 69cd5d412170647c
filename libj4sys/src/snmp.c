/* SNMP access to the agent on the same machine through net-snmp: one string object read or set with
 * the local community. The community is a setting of the system configuration file and is never
 * logged. The agent configuration file itself is read and written in snmpconf.c. */
#define _GNU_SOURCE
#include "cmdlines.h"
#include "j4sys.h"
#include "j4sys_settings.h"
#include "j4sys_snmp.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <syslog.h>

#include <bsd/string.h>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

static const char default_peer[] = "localhost";
static char* peer_override;

void j4sys_snmp_set_peer(const char* peer) {
    free(peer_override);
    peer_override = peer ? strdup(peer) : NULL;
}

static const char* peer_name(void) {
    return peer_override ? peer_override : default_peer;
}

/* The system group objects by name, so that "sysLocation.0" parses even where the MIB files of the
 * agent are not installed (Debian ships without SNMPv2-MIB). */
static const char* system_group_oid(const char* name, char* buf, size_t len) {
    static const struct {
        const char* name;
        int sub;
    } objects[] = {{"sysDescr", 1},   {"sysObjectID", 2}, {"sysUpTime", 3},
                   {"sysContact", 4}, {"sysName", 5},     {"sysLocation", 6}};
    const char* p = name;

    if (strncmp(p, "SNMPv2-MIB::", 12) == 0)
        p += 12;
    for (size_t i = 0; i < sizeof objects / sizeof objects[0]; i++) {
        size_t l = strlen(objects[i].name);
        if (strncmp(p, objects[i].name, l) == 0 && (p[l] == '\0' || p[l] == '.')) {
            snprintf(buf, len, ".1.3.6.1.2.1.1.%d%s", objects[i].sub, p + l);
            return buf;
        }
    }
    return name;
}

const char* j4sys_root_or_empty(void);

/* The SNMP library keeps state files (cert_indexes, ...) in its persistent folder and reads client
 * settings from its configuration folder: under a system root both lie below it, so nothing of the
 * host's /var/lib/snmp or /etc/snmp is written or read. Set before the library initialises (it does
 * so once per process). */
static void snmp_folders(void) {
    char dir[4096];
    const char* root = j4sys_root_or_empty();

    /* a process that has not initialised the library still has its root in the environment */
    if (!root[0])
        root = getenv("QV_ROOT");
    if (!root || !root[0])
        return;
    if ((size_t)snprintf(dir, sizeof dir, "%s/var/lib/snmp", root) < sizeof dir)
        netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, dir);
    if ((size_t)snprintf(dir, sizeof dir, "%s/etc/snmp", root) < sizeof dir)
        netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_CONFIGURATION_DIR, dir);
}

/* Opens the session and parses the object; 0, -1 (no session) or -2 (bad name). */
static int open_session(const char* name, netsnmp_session** ss, oid* objid, size_t* objlen) {
    netsnmp_session session;
    char community[256];
    char numeric[256];
    char* errstr = NULL;
    int liberr, syserr;

    snmp_folders();
    init_snmp("j4sys");
    snmp_sess_init(&session);
    session.version = SNMP_VERSION_1;
    j4sys_setting_get(J4SYS_SNMP_LOCAL_COMMUNITY_KEY, J4SYS_SNMP_LOCAL_COMMUNITY_DEFAULT, community,
                      sizeof community);
    session.community = (u_char*)community;
    session.community_len = strlen(community);
    session.peername = (char*)peer_name();
    *ss = snmp_open(&session);
    explicit_bzero(community, sizeof community);
    if (!*ss) {
        snmp_error(&session, &liberr, &syserr, &errstr);
        j4sys_syslog(LOG_ERR, "snmp_open: %s", errstr ? errstr : "");
        free(errstr);
        return -1;
    }
    *objlen = MAX_OID_LEN;
    if (!snmp_parse_oid(system_group_oid(name, numeric, sizeof numeric), objid, objlen)) {
        snmp_perror(name);
        snmp_close(*ss);
        *ss = NULL;
        return -2;
    }
    return 0;
}

/* Common evaluation of a reply; returns the result and, for an OCTET STRING, its variable. */
static ssize_t evaluate(const char* fn, netsnmp_session* ss, int status, netsnmp_pdu* response,
                        netsnmp_variable_list** string) {
    *string = NULL;
    if (status == STAT_TIMEOUT) {
        j4sys_syslog(LOG_ERR, "%s: timeout: no response from %s", fn, peer_name());
        return -1;
    }
    if (status != STAT_SUCCESS || !response) {
        char* errstr = NULL;
        int liberr, syserr;
        snmp_error(ss, &liberr, &syserr, &errstr);
        if (strcmp(fn, "j4sys_snmpget") == 0)
            j4sys_syslog(LOG_ERR, "snmp: %s", errstr ? errstr : "");
        else
            j4sys_syslog(LOG_ERR, "%s: %s", fn, errstr ? errstr : "");
        free(errstr);
        return -2;
    }
    if (response->errstat != SNMP_ERR_NOERROR) {
        j4sys_syslog(LOG_ERR, "%s: error in packet: %s", fn, snmp_errstring((int)response->errstat));
        return -(ssize_t)response->errstat;
    }
    if (response->variables && response->variables->type == ASN_OCTET_STR)
        *string = response->variables;
    return 0;
}

ssize_t j4sys_snmpget(const char* name, char* res, size_t len) {
    static const char fn[] = "j4sys_snmpget";
    netsnmp_session* ss;
    netsnmp_pdu *pdu, *response = NULL;
    netsnmp_variable_list* var;
    oid objid[MAX_OID_LEN];
    size_t objlen;
    ssize_t r, copied = 0;
    int status;

    if (!name || !res || len == 0)
        return -2;
    r = open_session(name, &ss, objid, &objlen);
    if (r != 0)
        return r;
    pdu = snmp_pdu_create(SNMP_MSG_GET);
    snmp_add_null_var(pdu, objid, objlen);
    res[0] = '\0';
    status = snmp_synch_response(ss, pdu, &response);
    r = evaluate(fn, ss, status, response, &var);
    if (r == 0 && var) {
        size_t n = var->val_len < len - 1 ? var->val_len : len - 1;
        memcpy(res, var->val.string, n);
        res[n] = '\0';
        copied = (ssize_t)n;
        j4sys_syslog(LOG_INFO, "%s: %s = STRING: %s", fn, name, res);
    }
    if (response)
        snmp_free_pdu(response);
    snmp_close(ss);
    return copied ? copied : r;
}

ssize_t j4sys_snmpset(const char* name, const char* value) {
    static const char fn[] = "j4sys_snmpset";
    netsnmp_session* ss;
    netsnmp_pdu *pdu, *response = NULL;
    netsnmp_variable_list* var;
    oid objid[MAX_OID_LEN];
    size_t objlen;
    ssize_t r, got = 0;
    int status;

    if (!name || !value)
        return -2;
    r = open_session(name, &ss, objid, &objlen);
    if (r != 0)
        return r;
    pdu = snmp_pdu_create(SNMP_MSG_SET);
    if (!snmp_pdu_add_variable(pdu, objid, objlen, ASN_OCTET_STR, value, strlen(value))) {
        snmp_perror(name);
        snmp_free_pdu(pdu);
        snmp_close(ss);
        return -3;
    }
    status = snmp_synch_response(ss, pdu, &response);
    r = evaluate(fn, ss, status, response, &var);
    if (r == 0 && var) {
        char* copy = strndup((const char*)var->val.string, var->val_len);
        got = (ssize_t)var->val_len;
        if (copy) {
            j4sys_syslog(LOG_INFO, "%s: %s set to %s", fn, name, copy);
            free(copy);
        }
    }
    if (response)
        snmp_free_pdu(response);
    snmp_close(ss);
    return got ? got : r;
}
