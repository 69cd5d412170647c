// Readers of the network state: modes from the interface files, addresses from the kernel, default
// gateways from the route tables, DNS from resolv.conf and the interface files. The files this
// system writes are read where its writers put them (under QV_ROOT); kernel state is read live.
#include "fpnet_internal.h"

#include <j4sys.h>

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <syslog.h>

namespace fpnet {

namespace {

struct File {
    FILE* f = nullptr;
    explicit File(const std::string& path) : f(path.empty() ? nullptr : fopen(path.c_str(), "re")) {
        if (path.empty())
            errno = ENAMETOOLONG;
    }
    ~File() {
        if (f)
            fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
};

// "KEY=value": the key up to "=", the value up to the next "=" or line end; a value that begins
// with a double quote runs to the next one.
void split_key_value(char* line, char** key, char** value) {
    line[strcspn(line, "\r\n")] = '\0';
    *key = line;
    char* eq = strchr(line, '=');
    if (!eq) {
        *value = line + strlen(line);
        return;
    }
    *eq = '\0';
    char* v = eq + 1;
    if (*v == '"') {
        ++v;
        char* q = strchr(v, '"');
        if (q)
            *q = '\0';
    } else {
        char* e = strchr(v, '=');
        if (e)
            *e = '\0';
    }
    *value = v;
}

int leading_ones(const unsigned char* bytes, size_t n) {
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        for (int bit = 7; bit >= 0; --bit) {
            if (!(bytes[i] & (1 << bit)))
                return count;
            ++count;
        }
    }
    return count;
}

int to_text(const sockaddr* sa, socklen_t len, char* out, size_t outlen, const char* label) {
    int r = getnameinfo(sa, len, out, static_cast<socklen_t>(outlen), nullptr, 0, NI_NUMERICHOST);
    if (r == 0)
        return 0;
    if (r == EAI_SYSTEM) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: getnameinfo: %m", label);
        return e ? e : EIO;
    }
    j4sys_syslog(LOG_ERR, "%s: getnameinfo: %s", label, gai_strerror(r));
    return EINVAL;
}

bool hex_byte(const char* s, unsigned char* out) {
    char buf[3] = {s[0], s[1], '\0'};
    char* end;
    if (!isxdigit(static_cast<unsigned char>(s[0])) || !isxdigit(static_cast<unsigned char>(s[1])))
        return false;
    *out = static_cast<unsigned char>(strtoul(buf, &end, 16));
    return true;
}

} // namespace

long long strtoui(const char* text, int base) {
    if (!text)
        return -1;
    errno = 0;
    long v = strtol(text, nullptr, base);
    if (errno == ERANGE || v < 0 || v > 4294967295L)
        return -1;
    return v;
}

int is_sysctl_on(const char* file) {
    const int kAttempts = 11;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        FILE* f = file ? fopen(file, "re") : nullptr;
        if (f) {
            char line[16] = "";
            bool on = fgets(line, sizeof line, f) && line[0] == '1';
            fclose(f);
            return on ? 1 : 0;
        }
        // A just restarted network brings the flag files back a moment later.
        if (errno == ENOENT && attempt < kAttempts) {
            j4sys_syslog(LOG_DEBUG, "%s: retry(%s)", "is_sysctl_on", file);
            nap_seconds(1);
            continue;
        }
        j4sys_syslog(LOG_ERR, "%s: fopen(%s): %m", "is_sysctl_on", file ? file : "");
        return -1;
    }
    return -1;
}

int get_mode(const char* name, net_mode_t* v4, net_mode_t* v6) {
    if (!name || !v4 || !v6)
        return 14;
    std::string conf = std::string("/proc/sys/net/ipv6/conf") + "/" + name;
    if (is_sysctl_on(live_path(conf + "/disable_ipv6").c_str()) != 0) {
        *v6 = J4SYS_NET_OFF;
    } else if (is_sysctl_on(live_path(conf + "/autoconf").c_str()) > 0) {
        *v6 = J4SYS_NET_AUTO;
    }
    if (strncmp(name, "virbr", 5) == 0) {
        *v4 = J4SYS_NET_OFF;
        return 0;
    }
    std::string path = sys_path(kIfcfg, name);
    File file(path);
    if (!file.f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: fopen(%s): %m", "get_mode", path.c_str());
        return e;
    }
    bool onboot = false, bootproto_none = strcmp(name, "lo") == 0, ipaddr = false, ipv6addr = false,
         dhcpv6c = false;
    char line[256];
    while (fgets(line, sizeof line, file.f)) {
        if (line[0] == '\n' || line[0] == '#')
            continue;
        char *key, *value;
        split_key_value(line, &key, &value);
        if (strcmp(key, "ONBOOT") == 0 && strcmp(value, "yes") == 0)
            onboot = true;
        else if (strcmp(key, "BOOTPROTO") == 0 && strcmp(value, "none") == 0)
            bootproto_none = true;
        else if (strcmp(key, "IPADDR") == 0)
            ipaddr = true;
        else if (strcmp(key, "IPV6ADDR") == 0)
            ipv6addr = true;
        else if (strcmp(key, "DHCPV6C") == 0 && strcmp(value, "yes") == 0)
            dhcpv6c = true;
    }
    if (!onboot)
        *v4 = J4SYS_NET_OFF;
    else if (!bootproto_none)
        *v4 = J4SYS_NET_DHCP;
    else
        *v4 = ipaddr ? J4SYS_NET_MANUAL : J4SYS_NET_OFF;
    if (dhcpv6c)
        *v6 = J4SYS_NET_DHCP;
    else if (ipv6addr)
        *v6 = J4SYS_NET_MANUAL;
    return 0;
}

int j4sys_get_netif(const char* name, j4sys_netif* nif) {
    if (!name || !nif)
        return 14;
    unsigned index = if_nametoindex(name);
    if (index == 0)
        return 6;
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", "getifaddrs");
        return e;
    }
    nif->v4.enable = 0;
    nif->v6.enable = 0;
    nif->v6.a[0].addr[0] = '\0';
    size_t nlen = strlen(name);
    bool matched = false;
    int r = 0;
    for (struct ifaddrs* p = list; p && r == 0; p = p->ifa_next) {
        if (!p->ifa_name || strncmp(p->ifa_name, name, nlen) != 0 || !p->ifa_addr)
            continue;
        matched = true;
        bool up = (p->ifa_flags & IFF_UP) != 0;
        if (p->ifa_addr->sa_family == AF_PACKET) {
            auto* ll = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
            if (ll->sll_halen >= 6)
                snprintf(nif->hwaddr, sizeof nif->hwaddr, "%02X-%02X-%02X-%02X-%02X-%02X", ll->sll_addr[0],
                         ll->sll_addr[1], ll->sll_addr[2], ll->sll_addr[3], ll->sll_addr[4], ll->sll_addr[5]);
            nif->linkup = up ? 1 : 0;
        } else if (p->ifa_addr->sa_family == AF_INET) {
            nif->v4.enable = up ? 1 : 0;
            r = to_text(p->ifa_addr, sizeof(sockaddr_in), nif->v4.addr, sizeof nif->v4.addr, "addr");
            if (r == 0 && p->ifa_broadaddr && (p->ifa_flags & IFF_BROADCAST))
                r = to_text(p->ifa_broadaddr, sizeof(sockaddr_in), nif->v4.broadaddr,
                            sizeof nif->v4.broadaddr, "broadaddr");
            if (r == 0 && p->ifa_netmask) {
                r = to_text(p->ifa_netmask, sizeof(sockaddr_in), nif->v4.netmask, sizeof nif->v4.netmask,
                            "netmask");
                auto* m = reinterpret_cast<const sockaddr_in*>(p->ifa_netmask);
                nif->v4.prefix = static_cast<int8_t>(
                    leading_ones(reinterpret_cast<const unsigned char*>(&m->sin_addr), 4));
            }
        } else if (p->ifa_addr->sa_family == AF_INET6) {
            auto* a = reinterpret_cast<const sockaddr_in6*>(p->ifa_addr);
            const unsigned char* b = a->sin6_addr.s6_addr;
            int slot;
            const char* scope = "global";
            if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80) {
                slot = 1;
                scope = "link";
            } else if (b[0] == 0xfe && (b[1] & 0xc0) == 0xc0) {
                slot = 0;
                scope = "site";
            } else if (!nif->v6.a[0].addr[0]) {
                slot = 0;
            } else if (!nif->v6.a[2].addr[0]) {
                slot = 2;
            } else {
                slot = 3;
            }
            j4sys_v6addr& s = nif->v6.a[slot];
            r = to_text(p->ifa_addr, sizeof(sockaddr_in6), s.addr, sizeof s.addr, "v6addr");
            copy_field(s.scope, scope);
            s.prefixlen = 0;
            if (p->ifa_netmask) {
                auto* m = reinterpret_cast<const sockaddr_in6*>(p->ifa_netmask);
                s.prefixlen = leading_ones(m->sin6_addr.s6_addr, 16);
            }
            nif->v6.enable = 1;
        }
    }
    freeifaddrs(list);
    if (r != 0)
        return r;
    if (matched) {
        copy_field(nif->name, name);
        nif->index = static_cast<uint8_t>(index);
    } else {
        errno = EINVAL;
    }
    return fpnet::get_mode(name, &nif->v4.mode, &nif->v6.mode);
}

int j4sys_get_dns_settings(j4sys_dns* dns) {
    if (!dns)
        return 14;
    memset(dns, 0, sizeof *dns);
    std::string path = sys_path(kResolv);
    {
        File resolv(path);
        if (!resolv.f) {
            if (errno == ENOENT) {
                dns->mode = J4SYS_NET_OFF;
                return 0;
            }
            int e = errno;
            j4sys_syslog(LOG_ERR, "%s: %m", path.c_str());
            return e;
        }
        char line[256];
        int servers = 0;
        while (fgets(line, sizeof line, resolv.f)) {
            if (line[0] == '#' || line[0] == ';' || line[0] == '\n')
                continue;
            char* save = nullptr;
            char* key = strtok_r(line, " \t\n", &save);
            if (!key)
                continue;
            char* value = strtok_r(nullptr, " \t\n", &save);
            if (!value)
                value = const_cast<char*>("");
            if (strncmp(key, "domain", 6) == 0 || strncmp(key, "search", 6) == 0) {
                copy_field(dns->domain, value);
            } else if (strncmp(key, "nameserver", 10) == 0 && servers < 3) {
                strncpy(dns->server[servers], value, sizeof dns->server[0] - 1);
                ++servers;
            }
        }
    }
    dns->mode = J4SYS_NET_DHCP;
    std::vector<std::string> names = ifname_list();
    if (names.empty()) {
        dns->mode = J4SYS_NET_OFF;
        return 0;
    }
    int walked = 0, no_peer = 0;
    for (const std::string& name : names) {
        std::string ifcfg = sys_path(kIfcfg, name.c_str());
        File file(ifcfg);
        if (!file.f) {
            int e = errno;
            j4sys_syslog(LOG_ERR, "%s: fopen(%s): %m", "j4sys_get_dns_settings", ifcfg.c_str());
            return e;
        }
        bool this_no = false;
        char line[256];
        while (fgets(line, sizeof line, file.f)) {
            if (line[0] == '\n' || line[0] == '#')
                continue;
            char *key, *value;
            split_key_value(line, &key, &value);
            if (strcmp(key, "PEERDNS") == 0 && strcmp(value, "no") == 0)
                this_no = true;
            else if (strcmp(key, "DOMAIN") == 0)
                dns->mode = J4SYS_NET_MANUAL;
        }
        ++walked;
        if (dns->mode != J4SYS_NET_DHCP)
            break;
        if (this_no)
            ++no_peer;
    }
    // Every interface refusing the DHCP server's name servers, with no manual setting anywhere, is
    // what the writer leaves for DNS off; reading it back as DHCP would turn DNS on again.
    if (dns->mode == J4SYS_NET_DHCP && no_peer == walked)
        dns->mode = J4SYS_NET_OFF;
    return 0;
}

int j4sys_get_ipv4_default_gateway2(j4sys_gw4* gw) {
    if (!gw)
        return 14;
    memset(gw->iface, 0, sizeof gw->iface);
    memset(gw->addr, 0, sizeof gw->addr);
    std::string route = live_path("/proc/net/route");
    int result = 0;
    {
        File f(route);
        if (!f.f) {
            int e = errno;
            j4sys_syslog(LOG_ERR, "%s: %m", route.c_str());
            return e;
        }
        char line[512];
        bool found = false;
        while (!found && fgets(line, sizeof line, f.f)) {
            char* fields[11] = {};
            int n = 0;
            char* save = nullptr;
            for (char* t = strtok_r(line, " \t\n", &save); t && n < 11; t = strtok_r(nullptr, " \t\n", &save))
                fields[n++] = t;
            if (n < 8)
                continue;
            char* end;
            unsigned long dest = strtoul(fields[1], &end, 16);
            if (*end || dest != 0)
                continue;
            unsigned long mask = strtoul(fields[7], &end, 16);
            if (*end || mask != 0)
                continue;
            found = true;
            unsigned long g = strtoul(fields[2], &end, 16);
            sockaddr_in sin{};
            sin.sin_family = AF_INET;
            sin.sin_addr.s_addr = static_cast<in_addr_t>(g); // the kernel writes the word in its own order
            if (*end || g > 0xffffffffUL) {
                result = EINVAL;
            } else {
                result = to_text(reinterpret_cast<sockaddr*>(&sin), sizeof sin, gw->addr, sizeof gw->addr,
                                 "gateway");
            }
            if (result == 0) {
                copy_field(gw->iface, fields[0]);
            } else {
                gw->addr[0] = '\0';
                gw->iface[0] = '\0';
            }
        }
    }

    gw->mode = J4SYS_NET_OFF;
    std::string network = sys_path(kNetwork);
    {
        File f(network);
        if (!f.f) {
            int e = errno;
            j4sys_syslog(LOG_ERR, "%s: %m", network.c_str());
            return e;
        }
        char line[1035];
        while (fgets(line, sizeof line, f.f)) {
            if (strncmp(line, "GATEWAY=", 8) == 0) {
                gw->mode = J4SYS_NET_MANUAL;
                return result;
            }
        }
    }
    for (const std::string& name : ifname_list()) {
        std::string ifcfg = sys_path(kIfcfg, name.c_str());
        File f(ifcfg);
        if (!f.f) {
            int e = errno;
            j4sys_syslog(LOG_ERR, "%s: %m", ifcfg.c_str());
            return e;
        }
        bool dhcp = false, noroute = false;
        char line[256];
        while (fgets(line, sizeof line, f.f)) {
            if (strncmp(line, "BOOTPROTO=dhcp", 14) == 0)
                dhcp = true;
            if (strncmp(line, "DEFROUTE=no", 11) == 0)
                noroute = true;
        }
        if (dhcp && !noroute)
            gw->mode = J4SYS_NET_DHCP;
    }
    return result;
}

int j4sys_get_ipv4_default_gateway(char* str) {
    if (!str)
        return 14;
    j4sys_gw4 gw{};
    int r = j4sys_get_ipv4_default_gateway2(&gw);
    if (r != 0) {
        str[0] = '\0';
        return r;
    }
    strncpy(str, gw.addr, 16);
    str[15] = '\0';
    return 0;
}

int j4sys_get_ipv6_default_gateway2(j4sys_gw6* gw) {
    if (!gw)
        return 14;
    memset(gw->iface, 0, sizeof gw->iface);
    memset(gw->addr, 0, sizeof gw->addr);
    std::string route = live_path("/proc/net/ipv6_route");
    File f(route);
    if (!f.f) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %m", route.c_str());
        return e;
    }
    char line[512];
    while (fgets(line, sizeof line, f.f)) {
        char* fields[24] = {};
        int n = 0;
        char* save = nullptr;
        for (char* t = strtok_r(line, " \t\n", &save); t && n < 24; t = strtok_r(nullptr, " \t\n", &save))
            fields[n++] = t;
        if (n < 9 || strcmp(fields[0], "00000000000000000000000000000000") != 0)
            continue;
        char* end;
        unsigned long flags = strtoul(fields[8], &end, 16);
        if ((flags & 3) != 3 || n < 5)
            continue;
        sockaddr_in6 sin6{};
        sin6.sin6_family = AF_INET6;
        bool ok = strlen(fields[4]) == 32;
        for (int i = 0; ok && i < 16; ++i)
            ok = hex_byte(fields[4] + 2 * i, &sin6.sin6_addr.s6_addr[i]);
        int r = ok ? to_text(reinterpret_cast<sockaddr*>(&sin6), sizeof sin6, gw->addr, sizeof gw->addr,
                             "v6gateway")
                   : EINVAL;
        if (r != 0) {
            gw->addr[0] = '\0';
            gw->iface[0] = '\0';
            return r;
        }
        const char* dev = n >= 10 ? fields[9] : "";
        const unsigned char* b = sin6.sin6_addr.s6_addr;
        if (b[0] == 0xfe && (b[1] & 0xc0) == 0x80 && *dev) {
            size_t l = strlen(gw->addr);
            snprintf(gw->addr + l, sizeof gw->addr - l, "%%%s", dev);
        }
        copy_field(gw->iface, dev);
        gw->mode = n >= 7 && strtoul(fields[6], nullptr, 16) == 1 ? J4SYS_NET_MANUAL : J4SYS_NET_AUTO;
        return 0;
    }
    return 0;
}

int j4sys_get_ipv6_default_gateway(char* str) {
    if (!str)
        return 14;
    j4sys_gw6 gw{};
    int r = j4sys_get_ipv6_default_gateway2(&gw);
    if (r != 0) {
        str[0] = '\0';
        return r;
    }
    strncpy(str, gw.addr, 46);
    str[45] = '\0';
    return 0;
}

} // namespace fpnet
