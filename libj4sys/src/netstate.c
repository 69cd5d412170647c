/* Network state: addresses from the kernel, modes from the configuration files, DNS, default
 * gateways and host name; the immediate host-name change; and the restart of the network service
 * with the wait for its result. Live kernel state is read through j4sys_livepath, the files this
 * system writes through j4sys_syspath. The name servers and the host name are the box's own settings,
 * not kernel state of the namespace it runs in: under a system root (the emulated run, a test's root)
 * they come from the root, never from the host it runs on. */
#define _GNU_SOURCE
#include "cmdlines.h"
#include "j4sys.h"
#include "j4sys_cmd.h"
#include "j4sys_nap.h"
#include "j4sys_net.h"

#include <arpa/inet.h>
#include <errno.h>
#include <ifaddrs.h>
#include <linux/if.h>
#include <linux/if_packet.h>
#include <netdb.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <syslog.h>
#include <unistd.h>

#include <bsd/string.h>

static const char sc_ns[] = "/etc/sysconfig/network-scripts/ifcfg-";
static const char sc_nw[] = "/etc/sysconfig/network";
static const char net_ipv6_conf[] = "/proc/sys/net/ipv6/conf";
static const char resolv_conf[] = "/etc/resolv.conf";

static void nap_seconds(int s) {
    struct timespec ts = {s, 0};
    j4sys_nap(&ts);
}

/* Tests that redirect live state (J4SYS_LIVE_ROOT) keep the running host name and the name servers in
 * that tree too. */
static int live_redirected(void) {
    const char* live = getenv("J4SYS_LIVE_ROOT");
    return live && *live;
}

/* The name servers' file: the redirected live one, else the system root's (the host's own only when the
 * root is the host's, as on the box). */
static ssize_t resolv_path(char* buf, size_t len) {
    return live_redirected() ? j4sys_livepath(buf, len, resolv_conf) : j4sys_syspath(buf, len, resolv_conf);
}

/* Whether an errno of j4sys_fopen_stored says the entry is no configuration file (a folder, a device, a
 * pipe, one too large): read as holding no setting, as an empty file. */
static int refused_as_no_configuration(int e) {
    return e == EISDIR || e == EINVAL || e == EFBIG;
}

/* Splits "KEY=value\n" in place; a value in double quotes is unquoted. NULL when there is no key. */
static char* split_kv(char* line, char** value) {
    char *eq, *v, *end;
    size_t l = strcspn(line, "\n");
    line[l] = '\0';
    eq = strchr(line, '=');
    if (eq)
        *eq = '\0';
    if (line[0] == '\0')
        return NULL;
    v = eq ? eq + 1 : line + strlen(line);
    end = v + strlen(v);
    if (end - v >= 2 && v[0] == '"' && end[-1] == '"') {
        end[-1] = '\0';
        v++;
    }
    *value = v;
    return line;
}

/* The next setting of a "KEY=value" file, blank and comment lines passed over: its key (value in *value),
 * or NULL at the end or at a line that is no setting (where the readers stop). */
static char* next_kv(FILE* f, char* line, int size, char** value) {
    while (fgets(line, size, f)) {
        if (line[0] == '\n' || line[0] == '#')
            continue;
        return split_kv(line, value);
    }
    return NULL;
}

static FILE* open_ifcfg(const char* name, char* path, size_t len) {
    char abs[4096];
    snprintf(abs, sizeof abs, "%s%s", sc_ns, name);
    if (j4sys_syspath(path, len, abs) < 0) {
        errno = ENAMETOOLONG;
        return NULL;
    }
    /* Only a regular file of a configuration's size: a pipe or a device in its place is no configuration. */
    return j4sys_fopen_stored(path, 65536);
}

/* A line of the configuration file: a name of capitals, digits and "_" before its "=". */
static int is_setting(const char* key) {
    if (!*key)
        return 0;
    for (; *key; key++)
        if (!((*key >= 'A' && *key <= 'Z') || (*key >= '0' && *key <= '9') || *key == '_'))
            return 0;
    return 1;
}

int is_sysctl_on(char* file) {
    FILE* f = NULL;
    int c;

    if (!file)
        return -1;
    /* Right after a restart the interface's flag files may not exist yet. */
    for (int tries = 0; tries < 11; tries++) {
        f = fopen(file, "re");
        if (f || errno != ENOENT)
            break;
        if (tries < 10)
            nap_seconds(1);
    }
    if (!f) {
        /* An interface that is not there has no flag files: a state of the box, not a fault. */
        j4sys_syslog(errno == ENOENT ? LOG_INFO : LOG_ERR, "%s: fopen(%s): %m", "is_sysctl_on", file);
        return -1;
    }
    c = fgetc(f);
    fclose(f);
    return c == '1' ? 1 : 0;
}

int get_mode(const char* name, net_mode_t* v4, net_mode_t* v6) {
    char rel[4096], path[4096];
    char line[256];
    FILE* f;
    int onboot = 0, bootproto_none = 0, ipaddr = 0, ipv6addr = 0, dhcpv6c = 0, settings = 0;

    if (!name || !v4 || !v6)
        return EFAULT;

    snprintf(rel, sizeof rel, "%s/%s/disable_ipv6", net_ipv6_conf, name);
    if (j4sys_livepath(path, sizeof path, rel) < 0) {
        j4sys_syslog(LOG_ERR, "asprintf(\"%s/%s/disable_ipv6\"): %s", net_ipv6_conf, name,
                     strerror(ENAMETOOLONG));
        return ENAMETOOLONG;
    }
    if (is_sysctl_on(path) != 0) {
        *v6 = J4SYS_NET_OFF;
    } else {
        snprintf(rel, sizeof rel, "%s/%s/autoconf", net_ipv6_conf, name);
        if (j4sys_livepath(path, sizeof path, rel) < 0) {
            j4sys_syslog(LOG_ERR, "asprintf(\"%s/%s/autoconf\"): %s", net_ipv6_conf, name,
                         strerror(ENAMETOOLONG));
            return ENAMETOOLONG;
        }
        if (is_sysctl_on(path) == 1)
            *v6 = J4SYS_NET_AUTO;
    }

    f = open_ifcfg(name, path, sizeof path);
    if (!f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s cannot be read (%m): no network mode is read from it", path);
        return e;
    }
    for (char *key, *value; (key = next_kv(f, line, sizeof line, &value)) != NULL;) {
        settings += is_setting(key);
        if (strcmp(key, "ONBOOT") == 0)
            onboot = strcmp(value, "yes") == 0;
        else if (strcmp(key, "BOOTPROTO") == 0)
            bootproto_none = strcmp(value, "none") == 0;
        else if (strcmp(key, "IPADDR") == 0)
            ipaddr = 1;
        else if (strcmp(key, "IPV6ADDR") == 0)
            ipv6addr = 1;
        else if (strcmp(key, "DHCPV6C") == 0)
            dhcpv6c = strcmp(value, "yes") == 0;
    }
    fclose(f);
    if (!settings)
        j4sys_syslog(LOG_ERR, "%s holds no setting: the network modes read as off", path);

    *v4 = J4SYS_NET_OFF;
    if (onboot)
        *v4 = bootproto_none ? (ipaddr ? J4SYS_NET_MANUAL : J4SYS_NET_OFF) : J4SYS_NET_DHCP;
    if (dhcpv6c)
        *v6 = J4SYS_NET_DHCP;
    else if (ipv6addr)
        *v6 = J4SYS_NET_MANUAL;
    return 0;
}

static int prefix_bits(const struct in6_addr* m) {
    int bits = 0;
    for (int i = 0; i < 16; i++) {
        unsigned char b = m->s6_addr[i];
        if (b == 0xff) {
            bits += 8;
            continue;
        }
        while (b & 0x80) {
            bits++;
            b <<= 1;
        }
        break;
    }
    return bits;
}

/* An entry belongs to the interface when it carries its name whole, or the name and ":" (the alias
 * labels "eth0:1" of addresses added to it); "eth0-peer", "eth01" and "eth0.5" are other interfaces. */
static int entry_of(const char* entry, const char* if_name, size_t nlen) {
    return strncmp(entry, if_name, nlen) == 0 && (entry[nlen] == '\0' || entry[nlen] == ':');
}

int j4sys_get_netif(const char* if_name, j4sys_netif* nif) {
    struct ifaddrs *list, *ifa;
    size_t nlen;
    int matched = 0, r;

    if (!if_name || !nif)
        return EFAULT;
    r = if_name_check(if_name);
    if (r != 0)
        return r;
    nif->v4.enable = 0;
    nif->v6.enable = 0;
    nif->v6.a[0].addr[0] = '\0';
    if (getifaddrs(&list) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "getifaddrs");
        return e;
    }
    nlen = strlen(if_name);
    for (ifa = list; ifa; ifa = ifa->ifa_next) {
        if (!ifa->ifa_name || !entry_of(ifa->ifa_name, if_name, nlen) || !ifa->ifa_addr)
            continue;
        matched = 1;
        switch (ifa->ifa_addr->sa_family) {
        case AF_INET6: {
            struct sockaddr_in6* s6 = (struct sockaddr_in6*)ifa->ifa_addr;
            const unsigned char* b = s6->sin6_addr.s6_addr;
            j4sys_v6addr* slot;
            const char* scope;
            if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) {
                slot = &nif->v6.a[1];
                scope = "link";
            } else if (b[0] == 0xfe && (b[1] & 0xc0) == 0xc0) {
                slot = &nif->v6.a[0];
                scope = "site";
            } else {
                slot = nif->v6.a[0].addr[0] ? &nif->v6.a[2] : &nif->v6.a[0];
                scope = "global";
            }
            r = sa2str(ifa->ifa_addr, sizeof *s6, slot->addr, sizeof slot->addr, "v6addr");
            if (r != 0) {
                freeifaddrs(list);
                return r;
            }
            strlcpy(slot->scope, scope, sizeof slot->scope);
            slot->prefixlen =
                ifa->ifa_netmask ? prefix_bits(&((struct sockaddr_in6*)ifa->ifa_netmask)->sin6_addr) : 0;
            nif->v6.enable = 1;
            break;
        }
        case AF_PACKET: {
            struct sockaddr_ll* ll = (struct sockaddr_ll*)ifa->ifa_addr;
            const unsigned char* h = ll->sll_addr;
            snprintf(nif->hwaddr, sizeof nif->hwaddr, "%02X-%02X-%02X-%02X-%02X-%02X", h[0], h[1], h[2], h[3],
                     h[4], h[5]);
            nif->linkup = (ifa->ifa_flags & IFF_LOWER_UP) ? 1 : 0;
            break;
        }
        case AF_INET:
            nif->v4.enable = (ifa->ifa_flags & IFF_UP) ? 1 : 0;
            r = sa2str(ifa->ifa_addr, sizeof(struct sockaddr_in), nif->v4.addr, sizeof nif->v4.addr, "addr");
            if (r == 0 && (ifa->ifa_flags & IFF_BROADCAST) && ifa->ifa_broadaddr)
                r = sa2str(ifa->ifa_broadaddr, sizeof(struct sockaddr_in), nif->v4.broadaddr,
                           sizeof nif->v4.broadaddr, "broadaddr");
            if (r == 0 && ifa->ifa_netmask)
                r = sa2str(ifa->ifa_netmask, sizeof(struct sockaddr_in), nif->v4.netmask,
                           sizeof nif->v4.netmask, "netmask");
            if (r != 0) {
                freeifaddrs(list);
                return r;
            }
            break;
        default:
            break;
        }
    }
    freeifaddrs(list);
    if (matched)
        strlcpy(nif->name, if_name, sizeof nif->name);
    else
        errno = EINVAL;
    return get_mode(if_name, &nif->v4.mode, &nif->v6.mode);
}

int j4sys_get_dns_settings(j4sys_dns* dns) {
    char path[4096];
    char line[256];
    FILE* f;
    int servers = 0;

    if (!dns)
        return EFAULT;
    memset(dns, 0, sizeof *dns);
    if (resolv_path(path, sizeof path) < 0)
        return ENAMETOOLONG;
    /* Only a regular file of a configuration's size is read: a pipe in its place would hold the open, a
     * device (a link to /dev/zero) would be read without end. Such a file, or one that names no server and
     * no domain, gives none, as an empty file does, and is named in the log. */
    f = j4sys_fopen_stored(path, 65536);
    if (!f) {
        int e = errno;
        if (e == ENOENT) {
            dns->mode = J4SYS_NET_OFF;
            return 0;
        }
        j4sys_syslog(LOG_ERR, "%s cannot be read (%m): no name server is read from it", path);
        if (!refused_as_no_configuration(e))
            return e;
    } else {
        int named = 0;
        while (fgets(line, sizeof line, f)) {
            char *save = NULL, *key, *value;
            if (line[0] == '#' || line[0] == ';' || line[0] == '\n')
                continue;
            key = strtok_r(line, " \t\n", &save);
            if (!key)
                break;
            value = strtok_r(NULL, " \t\n", &save);
            if (!value)
                value = "";
            if (strcmp(key, "domain") == 0 || strcmp(key, "search") == 0) {
                strlcpy(dns->domain, value, sizeof dns->domain);
                named = 1;
            } else if (strcmp(key, "nameserver") == 0 && servers < 2) {
                strlcpy(dns->server[servers++], value, sizeof dns->server[0]);
                named = 1;
            }
        }
        fclose(f);
        if (!named)
            j4sys_syslog(LOG_WARNING, "%s holds no nameserver or domain line: no name server is read from it",
                         path);
    }

    f = open_ifcfg("eth0", path, sizeof path);
    if (!f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "fopen(%s): %m", path);
        dns->mode = J4SYS_NET_OFF;
        return e;
    }
    dns->mode = J4SYS_NET_DHCP;
    for (char *key, *value; (key = next_kv(f, line, sizeof line, &value)) != NULL;) {
        if (strcmp(key, "PEERDNS") == 0 && strcmp(value, "no") == 0)
            dns->mode = J4SYS_NET_OFF;
        else if (strcmp(key, "DOMAIN") == 0)
            dns->mode = J4SYS_NET_MANUAL;
    }
    fclose(f);
    return 0;
}

static FILE* open_live(const char* abs, char* path, size_t len) {
    if (j4sys_livepath(path, len, abs) < 0) {
        errno = ENAMETOOLONG;
        return NULL;
    }
    return fopen(path, "re");
}

int j4sys_get_ipv4_default_gateway(char* str) {
    char path[4096], line[160];
    FILE* f;
    int r = 0;

    if (!str)
        return EFAULT;
    f = open_live("/proc/net/route", path, sizeof path);
    if (!f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", path);
        return e;
    }
    while (fgets(line, sizeof line, f)) {
        char* fld[8];
        if (j4sys_split_fields(line, " \t\n", fld, 8) < 8 || strtoul(fld[1], NULL, 16) != 0 ||
            strtoul(fld[7], NULL, 16) != 0)
            continue;
        {
            struct sockaddr_in sin;
            memset(&sin, 0, sizeof sin);
            sin.sin_family = AF_INET;
            sin.sin_addr.s_addr = (in_addr_t)strtoul(fld[2], NULL, 16);
            r = sa2str((struct sockaddr*)&sin, sizeof sin, str, 16, "gateway");
            if (r != 0)
                str[0] = '\0';
        }
        break;
    }
    fclose(f);
    return r;
}

int j4sys_get_ipv6_default_gateway(char* str) {
    static const char zeros[] = "00000000000000000000000000000000";
    char path[4096], line[160];
    FILE* f;
    int r = 0;

    if (!str)
        return EFAULT;
    f = open_live("/proc/net/ipv6_route", path, sizeof path);
    if (!f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", path);
        return e;
    }
    while (fgets(line, sizeof line, f)) {
        char* fld[10];
        int n = j4sys_split_fields(line, " \t\n", fld, 10);
        if (n < 9 || (strtoul(fld[8], NULL, 16) & 3) != 3 || strcmp(fld[0], zeros) != 0 ||
            strlen(fld[4]) != 32)
            continue;
        {
            struct sockaddr_in6 s6;
            char group[9];
            memset(&s6, 0, sizeof s6);
            s6.sin6_family = AF_INET6;
            for (int i = 0; i < 4; i++) {
                memcpy(group, fld[4] + 8 * i, 8);
                group[8] = '\0';
                s6.sin6_addr.s6_addr32[i] = htonl((uint32_t)strtoul(group, NULL, 16));
            }
            r = sa2str((struct sockaddr*)&s6, sizeof s6, str, 46, "v6gateway");
            if (r != 0) {
                str[0] = '\0';
            } else if (strncmp(str, "fe80:", 5) == 0 && n >= 10) {
                strlcat(str, "%", 46);
                strlcat(str, fld[9], 46);
            }
        }
        break;
    }
    fclose(f);
    return r;
}

/* First HOSTNAME of the persistent network file: 0, -4 when there is none, or the errno (a missing
 * file logged only when log_missing is set). Only a regular file of a configuration's size is read: a
 * pipe in its place would hold the open, a device (a link to /dev/zero) would be read without end. A
 * file that cannot be read or holds no host name is named in the log, as the host name then falls back. */
static int read_persistent_hostname(char* name, size_t len, int log_missing) {
    char path[4096], line[1035];
    FILE* f;

    if (j4sys_syspath(path, sizeof path, sc_nw) < 0)
        return ENAMETOOLONG;
    f = j4sys_fopen_stored(path, 65536);
    if (!f) {
        int e = errno;
        if (log_missing || e != ENOENT)
            j4sys_syslog(LOG_ERR, "%s cannot be read (%m): no host name is read from it", path);
        return e;
    }
    for (char *key, *value; (key = next_kv(f, line, sizeof line, &value)) != NULL;) {
        if (strcmp(key, "HOSTNAME") == 0) {
            strlcpy(name, value, len);
            fclose(f);
            return 0;
        }
    }
    fclose(f);
    j4sys_syslog(LOG_WARNING, "%s holds no HOSTNAME line: no host name is read from it", path);
    return -4;
}

/* The running host name. Tests that redirect live state read and write it as the kernel's hostname file
 * under J4SYS_LIVE_ROOT. Under a system root without that redirection the host's name is never changed,
 * and it is not the box's either: the running name is the one the box starts with, its persistent name,
 * which every change of the running name writes first ("localhost", as the box's start-up gives it,
 * while the root has none). */
static int running_hostname_get(char* str, size_t len) {
    if (live_redirected()) {
        char path[4096];
        FILE* f = open_live("/proc/sys/kernel/hostname", path, sizeof path);
        if (!f)
            return -1;
        if (!fgets(str, (int)len, f))
            str[0] = '\0';
        fclose(f);
        str[strcspn(str, "\n")] = '\0';
        return 0;
    }
    if (j4sys_no_fallback()) {
        int r = read_persistent_hostname(str, len, 0);
        if (r == ENOENT || r == -4 || refused_as_no_configuration(r) || (r == 0 && !*str))
            strlcpy(str, "localhost", len);
        else if (r != 0) {
            errno = r > 0 ? r : EIO;
            return -1;
        }
        return 0;
    }
    return gethostname(str, len);
}

static int running_hostname_set(const char* name) {
    size_t len = strlen(name);
    if (live_redirected()) {
        char path[4096], buf[80];
        int n;
        if (len > 64) {
            errno = EINVAL;
            return -1;
        }
        if (j4sys_livepath(path, sizeof path, "/proc/sys/kernel/hostname") < 0) {
            errno = ENAMETOOLONG;
            return -1;
        }
        n = snprintf(buf, sizeof buf, "%s\n", name);
        if (j4sys_write_file_atomic(path, buf, (size_t)n, 0644) != 0)
            return -1;
        return 0;
    }
    if (j4sys_no_fallback()) {
        j4sys_syslog(LOG_INFO, "running host name left as it is under a test root: %s", name);
        return 0;
    }
    return sethostname(name, len);
}

int j4sys_get_hostname(char* str) {
    if (!str)
        return EFAULT;
    if (running_hostname_get(str, 1025) != 0)
        return errno;
    str[1024] = '\0';
    return 0;
}

int j4sys_set_hostname_immediately(const char* hostname) {
    static const char fn[] = "j4sys_set_hostname_immediately";
    char current[1025];
    int r;

    if (!hostname)
        return EFAULT;
    /* The persistent writer stores "localhost" for an empty name; the running name follows it. */
    if (!*hostname)
        hostname = "localhost";
    if (fqdn_check(hostname) != 0 || strlen(hostname) > 64) {
        errno = EINVAL;
        j4sys_syslog(LOG_ERR, "%s: hostname(%s) is not correct format: %m", fn, hostname);
        return J4SYS_CHK_HOSTNAME + 4;
    }
    memset(current, 0, sizeof current);
    r = j4sys_get_hostname(current);
    if (r != 0) {
        j4sys_syslog(LOG_ERR, "%s: j4sys_get_hostname: %s", fn, strerror(r));
        return r;
    }
    if (strncmp(current, hostname, sizeof current) == 0) {
        j4sys_syslog(LOG_INFO, "%s: do not set up for the same hostname: %s", fn, hostname);
        return 0;
    }
    r = j4sys_set_hostname(hostname);
    if (r != 0) {
        errno = r;
        j4sys_syslog(LOG_ERR, "%s: j4sys_set_hostname(%s): %m", fn, hostname);
        return r;
    }
    if (running_hostname_set(hostname) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: sethostname(%s, %zd): %m", fn, hostname, (ssize_t)strlen(hostname));
        return e;
    }
    return 0;
}

static void print_network_info(const j4sys_netif* nif, const char* gw4, const char* gw6) {
    char line[160];
    j4sys_dns dns;
    int n;

    n = snprintf(line, sizeof line, "%s: %s", "eth0", nif->linkup ? "link up" : "no carrier");
    if (nif->hwaddr[0] && n >= 0 && (size_t)n < sizeof line)
        snprintf(line + n, sizeof line - n, ", MAC: %s", nif->hwaddr);
    j4sys_syslog(LOG_INFO, "%s", line);

    n = snprintf(line, sizeof line, "IPv4: %s, [%s]", nif->v4.enable ? "enable" : "disable",
                 nif->v4.mode == J4SYS_NET_OFF      ? "OFF"
                 : nif->v4.mode == J4SYS_NET_MANUAL ? "MANUAL"
                                                    : "DHCP");
    if (nif->v4.enable) {
        n += snprintf(line + n, n < (int)sizeof line ? sizeof line - n : 0, ", %s, mask: %s", nif->v4.addr,
                      nif->v4.netmask);
        if (gw4[0] && n < (int)sizeof line)
            snprintf(line + n, sizeof line - n, ", gw: %s", gw4);
    }
    j4sys_syslog(LOG_INFO, "%s", line);

    n = snprintf(line, sizeof line, "IPv6: %s, [%s]", nif->v6.enable ? "enable" : "disable",
                 nif->v6.mode == J4SYS_NET_OFF      ? "OFF"
                 : nif->v6.mode == J4SYS_NET_MANUAL ? "MANUAL"
                 : nif->v6.mode == J4SYS_NET_DHCP   ? "DHCP"
                                                    : "AUTO");
    if (nif->v6.enable) {
        for (int i = 0; i < 2; i++)
            if (nif->v6.a[i].addr[0] && n < (int)sizeof line)
                n +=
                    snprintf(line + n, sizeof line - n, ", %s/%d", nif->v6.a[i].addr, nif->v6.a[i].prefixlen);
        if (gw6[0] && n < (int)sizeof line)
            snprintf(line + n, sizeof line - n, ", gw: %s", gw6);
    }
    j4sys_syslog(LOG_INFO, "%s", line);

    if (j4sys_get_dns_settings(&dns) == 0) {
        n = snprintf(line, sizeof line, "DNS: [%s]",
                     dns.mode == J4SYS_NET_OFF      ? "OFF"
                     : dns.mode == J4SYS_NET_MANUAL ? "MANUAL"
                                                    : "DHCP");
        if (dns.domain[0] && n < (int)sizeof line)
            n += snprintf(line + n, sizeof line - n, ", domain: %s", dns.domain);
        for (int i = 0; i < 2; i++)
            if (dns.server[i][0] && n < (int)sizeof line)
                n += snprintf(line + n, sizeof line - n, ", server: %s", dns.server[i]);
        j4sys_syslog(LOG_INFO, "%s", line);
    }
}

int j4sys_network_restart(void) {
    static const char fn[] = "j4sys_network_restart";
    static const char command[] = "service network restart";
    char hostname[1025], text[256], resolv[4096];
    char gw4[16] = "", gw6[46] = "";
    j4sys_netif nif;
    j4sys_dns dns;
    int r, status, code;

    r = read_persistent_hostname(hostname, sizeof hostname, 1);
    if (r != 0)
        return r;
    if (running_hostname_set(hostname) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: sethostname(%s, %d): %m", fn, hostname, (int)strlen(hostname));
        return -e;
    }
    r = j4sys_get_dns_settings(&dns);
    if (r != 0)
        return r;

    /* The restarted scripts write resolv.conf anew from the configuration (not at all with DNS off). The
     * platform double that answers the restart under a system root writes none, so there the root's file
     * stays. */
    if (live_redirected() || !j4sys_no_fallback()) {
        if (resolv_path(resolv, sizeof resolv) >= 0 && unlink(resolv) != 0 && errno != ENOENT)
            j4sys_syslog(LOG_WARNING, "%s: unlink(/etc/resolv.conf): %m", fn);
    }

    status = j4sys_system(command);
    if (status < 0) {
        j4sys_syslog(LOG_ERR, "%s: j4sys_system(%s): %m", fn, command);
        return status;
    }
    code = str_exit_status(text, sizeof text, 0, command, status);
    j4sys_syslog(LOG_INFO, "%s: %s", fn, text);

    r = j4sys_get_hostname(hostname);
    if (r != 0) {
        j4sys_syslog(LOG_ERR, "j4sys_get_hostname: %s", strerror(r));
        return code;
    }
    j4sys_syslog(LOG_INFO, "hostname: %s", hostname);

    for (int i = 0; i < 10; i++) {
        memset(&nif, 0, sizeof nif);
        r = j4sys_get_netif("eth0", &nif);
        if (r != 0) {
            j4sys_syslog(LOG_ERR, "j4sys_get_netif: %s", strerror(r > 0 ? r : -r));
            return code;
        }
        if (code != 0 || nif.v6.mode == J4SYS_NET_OFF || nif.v6.enable)
            break;
        nap_seconds(1);
    }
    j4sys_get_ipv4_default_gateway(gw4);
    j4sys_get_ipv6_default_gateway(gw6);
    print_network_info(&nif, gw4, gw6);
    if (code != 0 || !nif.v6.enable)
        return code;

    for (int i = 0; i < 10 && !gw6[0]; i++) {
        if (j4sys_get_ipv6_default_gateway(gw6) != 0)
            break;
        if (!gw6[0])
            nap_seconds(1);
    }
    for (int i = 0; i < 10 && !nif.v6.a[0].addr[0]; i++) {
        memset(&nif, 0, sizeof nif);
        if (j4sys_get_netif("eth0", &nif) != 0)
            break;
        if (!nif.v6.a[0].addr[0])
            nap_seconds(1);
    }
    return code;
}
