/* Network configuration files: the key=value editor every writer uses, and the writers of the
 * interface file, the IPv6 kernel flags, the DNS keys, the DHCP client request file, the default
 * gateways and the persistent host name. Nothing here takes effect before the network restart. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_net.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <syslog.h>
#include <unistd.h>

#include <bsd/string.h>

/* Turns requested network settings into lists of key changes and merges each list into the
   KEY=value file it belongs to. A writer resolves the path with sys_file, fills an edit_t array
   with ADD, passes values that came from the caller through changes_safe, and hands the array to
   edit, which rebuilds the file in memory and replaces it in one step. The interface writer also
   updates the kernel flag file and then clears stored default gateways for automatic modes, so one
   call can touch several files in a fixed order. No state is kept between calls. edit reports a
   negative errno, which the writers turn positive. */
static const char sc_ns[] = "/etc/sysconfig/network-scripts/ifcfg-";
static const char sc_nw[] = "/etc/sysconfig/network";
static const char sysctl[] = "/etc/sysctl.d/orvanta";
static const char dhclient_conf[] = "/etc/dhcp/dhclient.d/orvanta.conf";
/* The list leaves out the name server and domain options, so a client that uses it does not
   request them. */
static const char dhclient_line[] =
    "request subnet-mask, broadcast-address, time-offset, routers, host-name;\n";

/* Bounds both the read buffer and a written line: fgets takes at most 8191 bytes at a time, and
   edit cuts an overlong new line to that same length. */
#define LINE_MAX_BYTES 8192

/* One prepared change. An array of these ends at the first entry whose kv is NULL, so every loop
   over it runs without a count. */
typedef struct {
    /* Length of the key including its "=", so that "DNS1=" cannot match a line that starts with
       "DNS10=". */
    size_t klen;
    char* kv;
    /* Set once a line of the file matched; a replacement still unset at the end of the file is
       appended. */
    int done;
    int delete;
} work_t;

/* Stops at the first NULL kv, so it also releases an array that was only partly filled when an
   error came up. */
static void free_work(work_t* w) {
    if (!w)
        return;
    for (work_t* p = w; p->kv; p++)
        free(p->kv);
    free(w);
}

/* A key or value with a line feed would add lines of its own to the file. */
static int has_line_feed(const char* s) {
    return s && strchr(s, '\n') != NULL;
}

/* Applies n changes to the file at path and returns 0 or a negative errno. The new content is
   collected in a memory stream and written only if every earlier step succeeded, so a refused key
   or a read error leaves the old file as it was. Each key should appear once in param: only the
   first matching entry is marked done, and a second replacement of that key would be appended as
   an extra line. */
int edit(const char* path, edit_t* param, unsigned n) {
    char *dir, *slash, *out = NULL;
    size_t outlen = 0;
    work_t* work;
    FILE *in, *mem;
    char line[LINE_MAX_BYTES];
    int r = 0;

    if (!path || !param)
        return -EFAULT;

    dir = strndup(path, 4096);
    if (!dir)
        return -errno;
    slash = strrchr(dir, '/');
    /* A slash at the very start means the file sits in the root directory, and no slash means the
       current one; neither needs a directory created. */
    if (slash && slash != dir) {
        *slash = '\0';
        if (j4sys_mkdir(dir, 0755) != 0) {
            r = errno ? -errno : -EIO;
            free(dir);
            return r;
        }
    }
    free(dir);

    /* The extra zeroed entry is the end mark that the loops and free_work rely on. */
    work = calloc(n + 1, sizeof *work);
    if (!work) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "calloc(%d, %d): %m", (int)(n + 1), (int)sizeof *work);
        return r;
    }
    for (unsigned i = 0; i < n; i++) {
        const char* key = param[i].key ? param[i].key : "";
        /* The value of a deletion is ignored, so its kv is just "KEY=" and a line feed, used for
           matching and never written. */
        const char* value = param[i].op == DELETE || !param[i].value ? "" : param[i].value;
        if (!*key || has_line_feed(key) || has_line_feed(value)) {
            j4sys_syslog(LOG_ERR, "edit(%s): key \"%s\": line feed or empty key refused", path, key);
            free_work(work);
            return -EINVAL;
        }
        if (asprintf(&work[i].kv, "%s=%s\n", key, value) < 0) {
            r = -errno;
            /* asprintf leaves the pointer undefined on failure; NULL makes this entry the end mark
               for free_work. */
            work[i].kv = NULL;
            j4sys_syslog(LOG_ERR, "asprintf(\"%s=%s\\n\"): %m", key, value);
            free_work(work);
            return r;
        }
        if (strlen(work[i].kv) > LINE_MAX_BYTES) {
            j4sys_syslog(LOG_WARNING, "\"%s\": too long", work[i].kv);
            /* The cut line keeps a line feed as its last character, at index 8190, so the next key
               still starts on its own line. */
            work[i].kv[LINE_MAX_BYTES - 2] = '\n';
            work[i].kv[LINE_MAX_BYTES - 1] = '\0';
        }
        work[i].klen = strlen(key) + 1;
        work[i].delete = param[i].op == DELETE;
    }

    mem = open_memstream(&out, &outlen);
    if (!mem) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "open_memstream");
        free_work(work);
        return r;
    }
    /* Only a regular file of a configuration's size is edited: a pipe in its place would hold the open,
     * a device (a link to /dev/zero) would be copied into memory without end. */
    in = j4sys_fopen_stored(path, 65536);
    /* A missing file is read as an empty one, so the result holds just the replacements and the
       file is created. */
    if (!in && errno == ENOENT)
        in = fopen("/dev/null", "re");
    if (!in) {
        r = -errno;
        j4sys_syslog(LOG_ERR, "fopen(\"%s\", \"r\"): %m", path);
        fclose(mem);
        free(out);
        free_work(work);
        return r;
    }

    while (fgets(line, sizeof line, in)) {
        const char* put = line;
        size_t l;
        /* Blank lines and lines starting with "#" are not copied, so they are gone after the first
           edit. */
        if (line[0] == '\n' || line[0] == '#')
            continue;
        /* Every line of a key is changed, not only the first: the network scripts source the file,
         * so a later duplicate line would otherwise win over the value asked for. */
        for (work_t* w = work; w->kv; w++) {
            if (strncmp(line, w->kv, w->klen) != 0)
                continue;
            w->done = 1;
            put = w->delete ? NULL : w->kv;
            break;
        }
        if (!put)
            continue;
        fputs(put, mem);
        /* A last line without its line feed would run into the keys appended after it. */
        l = strlen(put);
        /* Only a copied line can lack its line feed, as replacements carry their own. The feof
           test tells a true last line from a piece of a line longer than the buffer, which must
           not be split. */
        if (put == line && l > 0 && put[l - 1] != '\n' && feof(in))
            fputc('\n', mem);
    }
    if (ferror(in)) {
        r = -(errno ? errno : EIO);
        j4sys_syslog(LOG_ERR, "fgets(%s): %m", path);
    }
    fclose(in);
    for (work_t* w = work; w->kv; w++)
        if (!w->done && !w->delete)
            fputs(w->kv, mem);
    /* Closing the stream is what makes out and outlen final, so it has to come before the write; a
       memory shortage during the buffered output can also show up here. */
    if (fclose(mem) != 0 && r == 0) {
        r = -(errno ? errno : ENOMEM);
        j4sys_syslog(LOG_ERR, "%s: %m", "fclose(memstream)");
    }
    free_work(work);
    if (r == 0) {
        r = j4sys_write_file_atomic(path, out, outlen, 0644);
        if (r < 0)
            j4sys_syslog(LOG_ERR, "write(%s): %s", path, strerror(-r));
    }
    /* The stream's buffer belongs to the caller and outlives fclose. */
    free(out);
    return r;
}

/* Returns 0 for a usable interface name. Failures come back with either sign, so callers have to
   test for nonzero rather than for a negative value. */
int if_name_check(const char* if_name) {
    char path[4096];
    char line[512];
    FILE* f;
    int found = 0;

    if (!if_name)
        return EFAULT;
    /* These two names are accepted without looking at the kernel's list, so they can be configured
       while the device is absent. */
    if (strcmp(if_name, "eth0") == 0 || strcmp(if_name, "eth1") == 0)
        return 0;
    if (j4sys_livepath(path, sizeof path, "/proc/net/dev") < 0)
        return -ENAMETOOLONG;
    f = fopen(path, "re");
    if (!f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: fopen(%s): %m", "if_name_check", path);
        return -e;
    }
    while (!found && fgets(line, sizeof line, f)) {
        char* save = NULL;
        /* The colon counts as a separator, so a line such as "  eth2: 1500 ..." yields "eth2",
           which is then compared as a whole name. */
        char* first = strtok_r(line, " :\t\n", &save);
        if (first && strcmp(first, if_name) == 0)
            found = 1;
    }
    fclose(f);
    if (!found) {
        j4sys_syslog(LOG_ERR, "%s: %s: No such Device", "if_name_check", if_name);
        return ENODEV;
    }
    return 0;
}

/* The interface and network files are sourced by the network scripts' shell: a value is only
 * written when it is a plain word of address, mask, name and zone characters. */
static int shell_safe(const char* key, const char* value) {
    for (const unsigned char* p = (const unsigned char*)value; p && *p; p++) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))
            continue;
        if (strchr("._:%/-", *p))
            continue;
        j4sys_syslog(LOG_ERR, "%s: value refused (not a plain word): %s", key, value);
        return 0;
    }
    return 1;
}

/* Deletions are skipped because their values never reach the file. */
static int changes_safe(const edit_t* c, unsigned n) {
    for (unsigned i = 0; i < n; i++)
        if (c[i].op == REPLACE && !shell_safe(c[i].key, c[i].value))
            return 0;
    return 1;
}

/* Joins the two parts, abs2 being optional, and maps the result to its place under the system
   root. A path that does not fit is an error, never a shortened path. */
static int sys_file(char* buf, size_t len, const char* abs1, const char* abs2) {
    char tmp[4096];
    if (strlcpy(tmp, abs1, sizeof tmp) >= sizeof tmp ||
        strlcat(tmp, abs2 ? abs2 : "", sizeof tmp) >= sizeof tmp)
        return -ENAMETOOLONG;
    return j4sys_syspath(buf, len, tmp) < 0 ? -ENAMETOOLONG : 0;
}

/* Applies the changes to the file and turns a failure into the writers' positive errno. */
static int write_changes(const char* path, edit_t* c, unsigned n) {
    int r = edit(path, c, n);
    if (r < 0) {
        j4sys_syslog(LOG_ERR, "edit(%s): failed", path);
        return -r;
    }
    return 0;
}

/* Appends one change and advances n. Only the pointers are stored, so key and value buffers must
   stay alive and unchanged until edit has run; the array bound is not checked. */
#define ADD(c, n, o, k, v) ((c)[(n)].op = (o), (c)[(n)].key = (k), (c)[(n)].value = (v), (n)++)

int j4sys_set_netif(const char* if_name, j4sys_netif* nif) {
    char path[4096];
    /* Room for 45 address characters, "/", a three-digit prefix length and the terminator: 45 + 1
       + 3 + 1 = 50. */
    char v6addr[50];
    char k_dis[80], k_auto[80], k_ra[80];
    /* The fullest list has 15 entries: 5 common ones, 4 for IPv4, 2 more deletions and 4 for IPv6.
       A new key has to be counted against the 16. */
    edit_t c[16];
    unsigned n = 0;
    int r;

    if (!if_name || !nif)
        return EFAULT;
    r = if_name_check(if_name);
    if (r != 0)
        return r;
    if (sys_file(path, sizeof path, sc_ns, if_name) < 0)
        return ENAMETOOLONG;

    /* The default gateway is kept in the general network file by set_network_key, so a copy in the
       interface file is removed. */
    ADD(c, n, DELETE, "GATEWAY", "");
    ADD(c, n, DELETE, "PREFIX", "");
    ADD(c, n, DELETE, "UUID", "");
    ADD(c, n, DELETE, "HWADDR", "");
    ADD(c, n, REPLACE, "NM_CONTROLLED", "no");
    /* With both protocols off only ONBOOT changes here; BOOTPROTO, IPADDR and NETMASK keep their
       old lines, and get_mode still reads IPv4 as off because ONBOOT is not "yes". */
    if (nif->v4.mode == J4SYS_NET_OFF && nif->v6.mode == J4SYS_NET_OFF) {
        ADD(c, n, REPLACE, "ONBOOT", "no");
        j4sys_syslog(LOG_INFO, "IPv4: OFF");
    } else if (nif->v4.mode == J4SYS_NET_OFF) {
        /* The interface must come up for IPv6. BOOTPROTO=none without an IPADDR is the combination
           get_mode reads back as IPv4 off. */
        ADD(c, n, REPLACE, "ONBOOT", "yes");
        ADD(c, n, REPLACE, "BOOTPROTO", "none");
        ADD(c, n, DELETE, "IPADDR", "");
        ADD(c, n, DELETE, "NETMASK", "");
        j4sys_syslog(LOG_INFO, "IPv4: OFF");
    } else if (nif->v4.mode == J4SYS_NET_MANUAL) {
        ADD(c, n, REPLACE, "ONBOOT", "yes");
        ADD(c, n, REPLACE, "BOOTPROTO", "none");
        ADD(c, n, REPLACE, "IPADDR", nif->v4.addr);
        ADD(c, n, REPLACE, "NETMASK", nif->v4.netmask);
        j4sys_syslog(LOG_INFO, "IPv4: %s, %s", nif->v4.addr, nif->v4.netmask);
    } else {
        ADD(c, n, REPLACE, "ONBOOT", "yes");
        ADD(c, n, REPLACE, "BOOTPROTO", "dhcp");
        ADD(c, n, DELETE, "IPADDR", "");
        ADD(c, n, DELETE, "NETMASK", "");
        j4sys_syslog(LOG_INFO, "IPv4: DHCP");
    }
    ADD(c, n, DELETE, "IPV6FORWARDING", "");
    ADD(c, n, DELETE, "IPV6_ROUTER", "");
    switch (nif->v6.mode) {
    case J4SYS_NET_OFF:
        ADD(c, n, REPLACE, "IPV6INIT", "no");
        ADD(c, n, REPLACE, "IPV6_AUTOCONF", "no");
        ADD(c, n, DELETE, "IPV6ADDR", "");
        ADD(c, n, DELETE, "DHCPV6C", "");
        j4sys_syslog(LOG_INFO, "IPv6: OFF");
        break;
    case J4SYS_NET_MANUAL:
        snprintf(v6addr, sizeof v6addr, "%.45s/%d", nif->v6.a[0].addr, nif->v6.a[0].prefixlen);
        ADD(c, n, REPLACE, "IPV6INIT", "yes");
        ADD(c, n, REPLACE, "IPV6_AUTOCONF", "no");
        ADD(c, n, REPLACE, "IPV6ADDR", v6addr);
        ADD(c, n, DELETE, "DHCPV6C", "");
        j4sys_syslog(LOG_INFO, "IPv6: %s/%d", nif->v6.a[0].addr, nif->v6.a[0].prefixlen);
        break;
    case J4SYS_NET_DHCP:
        ADD(c, n, REPLACE, "IPV6INIT", "yes");
        ADD(c, n, REPLACE, "IPV6_AUTOCONF", "yes");
        ADD(c, n, DELETE, "IPV6ADDR", "");
        ADD(c, n, REPLACE, "DHCPV6C", "yes");
        j4sys_syslog(LOG_INFO, "IPv6: DHCP");
        break;
    default:
        ADD(c, n, REPLACE, "IPV6INIT", "yes");
        ADD(c, n, REPLACE, "IPV6_AUTOCONF", "yes");
        ADD(c, n, DELETE, "IPV6ADDR", "");
        ADD(c, n, DELETE, "DHCPV6C", "");
        j4sys_syslog(LOG_INFO, "IPv6: AUTO");
        break;
    }
    /* Checked before the first write, so a refused value leaves all the files untouched. */
    if (!changes_safe(c, n))
        return EINVAL;
    r = write_changes(path, c, n);
    if (r != 0)
        return r;

    if (sys_file(path, sizeof path, sysctl, NULL) < 0)
        return ENAMETOOLONG;
    /* The space that ends the key and the one that starts the value produce
       "net.ipv6.conf.eth0.disable_ipv6 = 1". The space is part of the match, so a line written
       without it counts as another key. */
    snprintf(k_dis, sizeof k_dis, "net.ipv6.conf.%s.disable_ipv6 ", if_name);
    snprintf(k_auto, sizeof k_auto, "net.ipv6.conf.%s.autoconf ", if_name);
    snprintf(k_ra, sizeof k_ra, "net.ipv6.conf.%s.accept_ra_pinfo ", if_name);
    n = 0;
    switch (nif->v6.mode) {
    case J4SYS_NET_OFF:
        /* The autoconf and accept_ra_pinfo lines stay as they were, since IPv6 is disabled as a
           whole. */
        ADD(c, n, REPLACE, k_dis, " 1");
        break;
    case J4SYS_NET_MANUAL:
        ADD(c, n, REPLACE, k_dis, " 0");
        ADD(c, n, REPLACE, k_auto, " 0");
        ADD(c, n, REPLACE, k_ra, " 0");
        break;
    default:
        ADD(c, n, REPLACE, k_dis, " 0");
        ADD(c, n, REPLACE, k_auto, " 1");
        ADD(c, n, REPLACE, k_ra, " 1");
        break;
    }
    /* These values are constants and skip changes_safe, which would refuse their leading space. If
       this write fails, the interface file has already been changed. */
    r = write_changes(path, c, n);
    if (r != 0)
        return r;

    /* NULL deletes the stored gateway, so one left from a manual setup does not remain beside the
       automatic configuration. */
    if (nif->v4.mode == J4SYS_NET_DHCP) {
        r = j4sys_set_ipv4_default_gateway(NULL);
        if (r != 0)
            return r;
    }
    if (nif->v6.mode == J4SYS_NET_DHCP || nif->v6.mode == J4SYS_NET_AUTO)
        return j4sys_set_ipv6_default_gateway(NULL);
    return 0;
}

/* Stores the DNS mode in the eth0 file, whichever interface is in use. The mode is not saved as
   such: j4sys_get_dns_settings derives it from PEERDNS and DOMAIN. */
int j4sys_set_dns_settings(j4sys_dns* dns) {
    char path[4096];
    edit_t c[4];
    unsigned n = 0;
    int r;

    if (!dns)
        return EFAULT;
    if (sys_file(path, sizeof path, sc_ns, "eth0") < 0)
        return ENAMETOOLONG;
    switch (dns->mode) {
    case J4SYS_NET_OFF:
    case J4SYS_NET_DHCP:
        ADD(c, n, REPLACE, "PEERDNS", dns->mode == J4SYS_NET_OFF ? "no" : "yes");
        ADD(c, n, DELETE, "DOMAIN", "");
        ADD(c, n, DELETE, "DNS1", "");
        ADD(c, n, DELETE, "DNS2", "");
        j4sys_syslog(LOG_INFO, dns->mode == J4SYS_NET_OFF ? "DNS OFF" : "DNS DHCP");
        break;
    default:
        /* Manual mode needs a first server; the call ends here before anything is written. */
        if (dns->server[0][0] == '\0')
            return -2;
        ADD(c, n, REPLACE, "PEERDNS", "yes");
        /* Written even when the domain is empty, because the mere presence of a DOMAIN line makes
           j4sys_get_dns_settings report manual mode. */
        ADD(c, n, REPLACE, "DOMAIN", dns->domain);
        ADD(c, n, REPLACE, "DNS1", dns->server[0]);
        if (dns->server[1][0])
            ADD(c, n, REPLACE, "DNS2", dns->server[1]);
        else
            ADD(c, n, DELETE, "DNS2", "");
        j4sys_syslog(LOG_INFO, "DNS %s, %s, %s", dns->domain, dns->server[0], dns->server[1]);
        break;
    }
    if (!changes_safe(c, n))
        return EINVAL;
    r = edit(path, c, n);
    if (r < 0) {
        j4sys_syslog(LOG_ERR, "%s", "param: failed");
        return -r;
    }

    /* The request file only tells the DHCP client not to ask for name servers; a failure with it
     * leaves the DNS keys written and is only logged. */
    if (sys_file(path, sizeof path, dhclient_conf, NULL) < 0)
        return 0;
    /* Under DHCP the name servers should come from the lease, so the restricting request file is
       removed; its absence is no error. */
    if (dns->mode == J4SYS_NET_DHCP) {
        if (unlink(path) != 0 && errno != ENOENT)
            j4sys_syslog(LOG_ERR, "unlink(%s): %m", path);
    } else {
        char dir[4096];
        strlcpy(dir, path, sizeof dir);
        *strrchr(dir, '/') = '\0';
        if (j4sys_mkdir(dir, 0755) != 0 ||
            (r = j4sys_write_file_atomic(path, dhclient_line, strlen(dhclient_line), 0644)) != 0)
            j4sys_syslog(LOG_ERR, "fopen(%s, \"w\"): %m", path);
    }
    return 0;
}

/* Sets one key of the general network file, or deletes it when value is NULL or empty. log_fmt
   must contain exactly one %s, which receives the value. */
static int set_network_key(const char* key, const char* value, const char* log_fmt, const char* log_none) {
    char path[4096];
    edit_t c[1];
    unsigned n = 0;

    if (sys_file(path, sizeof path, sc_nw, NULL) < 0)
        return ENAMETOOLONG;
    if (value && *value) {
        ADD(c, n, REPLACE, key, value);
        j4sys_syslog(LOG_INFO, log_fmt, value);
        if (!changes_safe(c, n))
            return EINVAL;
    } else {
        ADD(c, n, DELETE, key, "");
        j4sys_syslog(LOG_INFO, "%s", log_none);
    }
    return write_changes(path, c, n);
}

int j4sys_set_ipv4_default_gateway(char* gateway) {
    return set_network_key("GATEWAY", gateway, "IPv4 GW %s", "IPv4 GW none");
}

int j4sys_set_ipv6_default_gateway(char* gateway) {
    return set_network_key("IPV6_DEFAULTGW", gateway, "IPv6 GW %s", "IPv6 GW none");
}

/* Changes only the stored name. j4sys_set_hostname_immediately calls this before it sets the
   running name, and j4sys_network_restart reads the stored HOSTNAME back and applies it. */
int j4sys_set_hostname(const char* str) {
    char name[1026];
    char path[4096];
    edit_t c[1];
    unsigned n = 0;

    /* NULL and the empty string both become "localhost"; a longer name is cut to 1025 characters. */
    strlcpy(name, str && *str ? str : "localhost", sizeof name);
    if (strlen(name) > 1025)
        name[1025] = '\0';
    j4sys_syslog(LOG_INFO, "hostname: %s", name);
    if (sys_file(path, sizeof path, sc_nw, NULL) < 0)
        return ENAMETOOLONG;
    ADD(c, n, REPLACE, "HOSTNAME", name);
    if (!changes_safe(c, n))
        return EINVAL;
    return write_changes(path, c, n);
}
