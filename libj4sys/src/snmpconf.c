/* The SNMP agent's configuration file: the com2sec lines that give the communities and manager
 * addresses. Every reader and writer of the file's format is here; the back end asks. */
#define _GNU_SOURCE
#include "cmdlines.h"
#include "j4sys.h"
#include "j4sys_settings.h"
#include "j4sys_snmp.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <syslog.h>

#include <bsd/string.h>

#define SNMPD_CONF "/etc/snmp/snmpd.conf"

static void add_addr(j4sys_snmp_t* info, const char* addr) {
    if (!info->addr1[0]) {
        strlcpy(info->addr1, addr, sizeof info->addr1);
    } else if (strncmp(info->addr1, addr, sizeof info->addr1) != 0) {
        if (!info->addr2[0])
            strlcpy(info->addr2, addr, sizeof info->addr2);
        else if (strncmp(info->addr2, addr, sizeof info->addr2) != 0)
            j4sys_syslog(LOG_WARNING, "%s: info->addr is full", "add_addr");
    }
}

int j4sys_snmp_parse_conf(j4sys_snmp_t* info) {
    char path[4096];
    char line[1024];
    FILE* f;
    int used = 0, any = 0;

    if (!info)
        return EFAULT;
    if (j4sys_syspath(path, sizeof path, SNMPD_CONF) < 0)
        return ENAMETOOLONG;
    /* Only a regular file of a configuration's size is read; every configuration the system writes holds
     * the agent's own local line, so one without any com2sec line is no configuration of the system. */
    f = j4sys_fopen_stored(path, 65536);
    if (!f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %s cannot be read (%m): the communities read as none",
                     "j4sys_snmp_parse_conf", path);
        return e;
    }
    while (fgets(line, sizeof line, f)) {
        char* fld[6];
        if (line[0] == '\n' || line[0] == '#')
            continue;
        if (j4sys_split_fields(line, " \t\n", fld, 6) < 4 || strcmp(fld[0], "com2sec") != 0)
            continue;
        any = 1;
        if (strcmp(fld[1], "VTX-public") == 0)
            strlcpy(info->ro_comm, fld[3], sizeof info->ro_comm);
        else if (strcmp(fld[1], "VTX-admin") == 0)
            strlcpy(info->rw_comm, fld[3], sizeof info->rw_comm);
        else
            continue;
        add_addr(info, fld[2]);
        if (++used >= 4)
            break;
    }
    fclose(f);
    if (!any)
        j4sys_syslog(LOG_ERR, "%s: %s holds no com2sec line: the communities read as none",
                     "j4sys_snmp_parse_conf", path);
    return used > 0 ? 0 : 2;
}

/* A line of at least 8 characters (line feed not counted) that begins with "com2sec". */
static int is_com2sec_line(const char* line, size_t len) {
    return len >= 8 && strncmp(line, "com2sec", 7) == 0;
}

int j4sys_snmp_agent_running(void) {
    /* The agent's init script keeps this lock file while the agent runs. */
    char path[4096];
    struct stat st;

    if (j4sys_syspath(path, sizeof path, "/var/lock/subsys/snmpd") < 0)
        return 0;
    return stat(path, &st) == 0;
}

int j4sys_snmp_count_com2sec(const char* abs_path) {
    char path[4096];
    char* line = NULL;
    size_t cap = 0;
    ssize_t n;
    int count = 0;
    FILE* f;

    if (!abs_path || j4sys_syspath(path, sizeof path, abs_path) < 0)
        return -1;
    f = fopen(path, "re");
    if (!f)
        return -1;
    while ((n = getline(&line, &cap, f)) >= 0) {
        if (n > 0 && line[n - 1] == '\n')
            n--;
        count += is_com2sec_line(line, (size_t)n);
    }
    free(line);
    fclose(f);
    return count;
}

/* A field of a configuration line: not empty, no blank, tab or line break. */
static int one_field(const char* value) {
    return value[0] && !strpbrk(value, " \t\r\n");
}

char* j4sys_snmp_com2sec_block(const j4sys_snmp_t* info) {
    char local[256];
    char* block = NULL;
    size_t size = 0;
    FILE* out;

    if (!info || !one_field(info->ro_comm) || !one_field(info->rw_comm) ||
        (info->addr1[0] && !one_field(info->addr1)) || (info->addr2[0] && !one_field(info->addr2))) {
        errno = EINVAL;
        return NULL;
    }
    j4sys_setting_get(J4SYS_SNMP_LOCAL_COMMUNITY_KEY, J4SYS_SNMP_LOCAL_COMMUNITY_DEFAULT, local,
                      sizeof local);
    out = open_memstream(&block, &size);
    if (!out) {
        explicit_bzero(local, sizeof local);
        return NULL;
    }
    fprintf(out, "com2sec VTX-local 127.0.0.1 %s\n", local);
    explicit_bzero(local, sizeof local);
    /* The markers after eight blanks are comments for the agent. */
    if (info->addr1[0]) {
        fprintf(out, "com2sec VTX-public %s %s        #COM2SEC1RO#\n", info->addr1, info->ro_comm);
        fprintf(out, "com2sec VTX-admin %s %s        #COM2SEC1RW#\n", info->addr1, info->rw_comm);
    }
    if (info->addr2[0]) {
        fprintf(out, "com2sec VTX-public %s %s        #COM2SEC2RO#\n", info->addr2, info->ro_comm);
        fprintf(out, "com2sec VTX-admin %s %s        #COM2SEC2RW#\n", info->addr2, info->rw_comm);
    }
    if (fclose(out) != 0) {
        free(block);
        return NULL;
    }
    return block;
}

char* j4sys_snmp_conf_replace_com2sec(const char* conf, size_t len, const char* block) {
    char* text = NULL;
    size_t size = 0;
    int replaced = 0;
    FILE* out;
    size_t pos = 0;

    if (!conf || !block) {
        errno = EINVAL;
        return NULL;
    }
    out = open_memstream(&text, &size);
    if (!out)
        return NULL;
    while (pos < len) {
        const char* line = conf + pos;
        const char* nl = memchr(line, '\n', len - pos);
        size_t n = nl ? (size_t)(nl - line) : len - pos;
        if (is_com2sec_line(line, n)) {
            /* the first one becomes the block, every later one goes */
            if (!replaced)
                fputs(block, out);
            replaced = 1;
        } else {
            fwrite(line, 1, nl ? n + 1 : n, out);
        }
        pos += nl ? n + 1 : n;
    }
    if (fclose(out) != 0) {
        free(text);
        return NULL;
    }
    return text;
}
