// Writers of the multi-interface network settings: one interface's addressing, the default gateways
// and the DNS keys across every interface, so that exactly one interface (or none) carries the
// default route and the name servers. They only write files; the network restart applies them.
#include "fpnet_internal.h"

#include <j4sys.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <syslog.h>
#include <vector>

namespace fpnet {

namespace {

// The network scripts source these files with the shell, so a value that is not a plain word of
// address, mask, name and zone characters would run as a command at the next network start.
bool plain_words(const std::vector<edit_t>& ops) {
    // One bad value refuses the whole list before the file is touched. Deletions carry no value to
    // check, and an empty value passes.
    for (const edit_t& op : ops) {
        if (op.op != REPLACE || !op.value)
            continue;
        // isalnum needs unsigned char values, as a negative char would be outside its range.
        // "fe80::1%eth0" passes, while a space, quote, "$" or ";" is refused. The loop ends before
        // the terminator, which strchr would otherwise find.
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(op.value); *p; ++p) {
            if (isalnum(*p) || strchr("._:%/-", *p))
                continue;
            j4sys_syslog(LOG_ERR, "%s: value refused (not a plain word): %s", op.key, op.value);
            return false;
        }
    }
    return true;
}

// Edits are gathered here and written by one apply call. Only the pointers are stored, so each key
// and value must stay alive and unmoved until then.
struct Ops {
    std::vector<edit_t> v;
    void replace(const char* key, const char* value) { v.push_back(edit_t{REPLACE, key, value}); }
    void remove(const char* key) { v.push_back(edit_t{DELETE, key, ""}); }
};

// The sysctl file is read by sysctl, not sourced; its values are the fixed " 0" and " 1".
int apply(const std::string& path, Ops& ops, bool quiet = false, bool sourced = true) {
    // Refused values give EINVAL without calling rewrite, so the file stays as it was.
    if (sourced && !plain_words(ops.v))
        return EINVAL;
    return rewrite(path, ops.v.data(), static_cast<unsigned>(ops.v.size()), quiet);
}

// Compares at most 16 bytes, the size of a Linux interface name with its terminator. An empty
// iface matches no real interface, which is how "no interface chosen" works in the setters below.
bool same_iface(const char* a, const std::string& b) {
    return strncmp(a, b.c_str(), 16) == 0;
}

} // namespace

// Writes the interface's ifcfg file first and its sysctl keys second. If the second step fails,
// the first is not undone. A null argument or unknown interface returns before either file is
// touched.
int j4sys_set_netif(const char* if_name, j4sys_netif* nif) {
    if (!if_name || !nif)
        return 14;
    if (!kernel_knows(if_name))
        return 6;
    std::string path = sys_path(kIfcfg, if_name);

    Ops ops;
    // GATEWAY goes because j4sys_set_ipv4_default_gateway2 keeps the address in the network file;
    // a leftover PREFIX could contradict the NETMASK written below.
    ops.remove("GATEWAY");
    ops.remove("PREFIX");
    ops.remove("UUID");
    ops.remove("HWADDR");
    ops.replace("NM_CONTROLLED", "no");
    switch (nif->v4.mode) {
    case J4SYS_NET_MANUAL:
        ops.replace("ONBOOT", "yes");
        ops.replace("BOOTPROTO", "none");
        ops.replace("IPADDR", nif->v4.addr);
        ops.replace("NETMASK", nif->v4.netmask);
        j4sys_syslog(LOG_INFO, "IPv4 (%s): %s/%d", if_name, nif->v4.addr, nif->v4.prefix);
        break;
    // IPv4 has no separate automatic mode here, so both values mean DHCP, and the static address
    // keys are removed.
    case J4SYS_NET_DHCP:
    case J4SYS_NET_AUTO:
        ops.replace("ONBOOT", "yes");
        ops.replace("BOOTPROTO", "dhcp");
        ops.remove("IPADDR");
        ops.remove("NETMASK");
        j4sys_syslog(LOG_INFO, "IPv4 (%s): DHCP", if_name);
        break;
    default:
        // With IPv4 off but IPv6 in use, the interface must still come up at boot, only without an
        // IPv4 address.
        if (nif->v6.mode != J4SYS_NET_OFF) {
            ops.replace("ONBOOT", "yes");
            ops.replace("BOOTPROTO", "none");
            ops.remove("IPADDR");
            ops.remove("NETMASK");
        } else {
            // With both families off only ONBOOT changes; BOOTPROTO, IPADDR and NETMASK keep their
            // old values in the file.
            ops.replace("ONBOOT", "no");
        }
        j4sys_syslog(LOG_INFO, "IPv4 (%s): OFF", if_name);
        break;
    }
    ops.remove("IPV6FORWARDING");
    ops.remove("IPV6_ROUTER");
    // Declared outside the switch because ops holds a pointer to it until apply runs. The size
    // fits 45 address characters, "/", three prefix digits and the terminator: 50.
    char v6addr[50];
    switch (nif->v6.mode) {
    case J4SYS_NET_MANUAL:
        snprintf(v6addr, sizeof v6addr, "%.45s/%d", nif->v6.a[0].addr, nif->v6.a[0].prefixlen);
        ops.replace("IPV6INIT", "yes");
        ops.replace("IPV6_AUTOCONF", "no");
        ops.replace("IPV6ADDR", v6addr);
        ops.remove("DHCPV6C");
        j4sys_syslog(LOG_INFO, "IPv6 (%s): %s/%d", if_name, nif->v6.a[0].addr, nif->v6.a[0].prefixlen);
        break;
    // DHCP and AUTO both leave autoconfiguration on; they differ only in whether DHCPV6C is set.
    case J4SYS_NET_DHCP:
        ops.replace("IPV6INIT", "yes");
        ops.replace("IPV6_AUTOCONF", "yes");
        ops.remove("IPV6ADDR");
        ops.replace("DHCPV6C", "yes");
        j4sys_syslog(LOG_INFO, "IPv6 (%s): DHCP", if_name);
        break;
    case J4SYS_NET_AUTO:
        ops.replace("IPV6INIT", "yes");
        ops.replace("IPV6_AUTOCONF", "yes");
        ops.remove("IPV6ADDR");
        ops.remove("DHCPV6C");
        j4sys_syslog(LOG_INFO, "IPv6 (%s): AUTO", if_name);
        break;
    default:
        ops.replace("IPV6INIT", "no");
        ops.replace("IPV6_AUTOCONF", "no");
        ops.remove("IPV6ADDR");
        ops.remove("DHCPV6C");
        j4sys_syslog(LOG_INFO, "IPv6 (%s): OFF", if_name);
        break;
    }
    int r = apply(path, ops);
    if (r != 0)
        return r;

    // The space ending each key and the one starting each value surround the "=", giving
    // "net.ipv6.conf.eth0.disable_ipv6 = 1". A 15-character interface name makes the longest key
    // 46 characters.
    char k_dis[80], k_auto[80], k_ra[80];
    snprintf(k_dis, sizeof k_dis, "net.ipv6.conf.%s.disable_ipv6 ", if_name);
    snprintf(k_auto, sizeof k_auto, "net.ipv6.conf.%s.autoconf ", if_name);
    snprintf(k_ra, sizeof k_ra, "net.ipv6.conf.%s.accept_ra_pinfo ", if_name);
    Ops sysctl;
    // Off writes only the disable key and leaves the other two as they are. DHCP and AUTO share
    // the default branch.
    switch (nif->v6.mode) {
    case J4SYS_NET_OFF:
        sysctl.replace(k_dis, " 1");
        break;
    case J4SYS_NET_MANUAL:
        sysctl.replace(k_dis, " 0");
        sysctl.replace(k_auto, " 0");
        sysctl.replace(k_ra, " 0");
        break;
    default:
        sysctl.replace(k_dis, " 0");
        sysctl.replace(k_auto, " 1");
        sysctl.replace(k_ra, " 1");
        break;
    }
    return apply(sys_path(kSysctl), sysctl, false, false);
}

// Null or empty asks for DHCP but names no interface, so the call below removes GATEWAY and sets
// DEFROUTE=no on every listed interface.
int j4sys_set_ipv4_default_gateway(const char* gateway) {
    j4sys_gw4 gw{};
    if (gateway && *gateway) {
        copy_field(gw.addr, gateway);
        gw.mode = J4SYS_NET_MANUAL;
    } else {
        gw.mode = J4SYS_NET_DHCP;
    }
    return j4sys_set_ipv4_default_gateway2(&gw);
}

// The network file is written first, then each interface's file in turn. The first error returns
// at once and leaves the earlier files changed.
int j4sys_set_ipv4_default_gateway2(j4sys_gw4* gw) {
    if (!gw)
        return 14;
    Ops net;
    if (gw->addr[0]) {
        net.replace("GATEWAY", gw->addr);
        j4sys_syslog(LOG_INFO, "IPv4 GW %s", gw->addr);
    } else {
        net.remove("GATEWAY");
        j4sys_syslog(LOG_INFO, "IPv4 GW %s", gw->mode >= J4SYS_NET_DHCP ? "dhcp" : "none");
    }
    int r = apply(sys_path(kNetwork), net);
    if (r != 0)
        return r;

    for (const std::string& name : ifname_list()) {
        Ops ops;
        // A fixed gateway lifts the restriction on all interfaces. Otherwise only the named one
        // may carry the route: for DHCP on eth1, eth0 gets DEFROUTE=no and eth1 loses the key.
        if (gw->mode == J4SYS_NET_MANUAL || gw->addr[0] || same_iface(gw->iface, name)) {
            ops.remove("DEFROUTE");
            j4sys_syslog(LOG_DEBUG, "%s: delete DEFROUTE", name.c_str());
        } else {
            ops.replace("DEFROUTE", "no");
            j4sys_syslog(LOG_DEBUG, "%s: DEFROUTE=no", name.c_str());
        }
        // Removed from every interface, chosen or not, so the address in the network file has no
        // rival.
        ops.remove("METRIC");
        ops.remove("GATEWAY");
        ops.remove("GATEWAYDEV");
        r = apply(sys_path(kIfcfg, name.c_str()), ops);
        if (r != 0)
            return r;
    }
    return 0;
}

int j4sys_set_ipv6_default_gateway(const char* gateway) {
    j4sys_gw6 gw{};
    if (gateway && *gateway) {
        copy_field(gw.addr, gateway);
        gw.mode = J4SYS_NET_MANUAL;
    } else {
        gw.mode = J4SYS_NET_AUTO;
    }
    return j4sys_set_ipv6_default_gateway2(&gw);
}

// The IPv6 counterpart keeps its per-interface choice in the sysctl file, so a single rewrite
// covers all interfaces.
int j4sys_set_ipv6_default_gateway2(j4sys_gw6* gw) {
    if (!gw)
        return 14;
    Ops net;
    if (gw->addr[0]) {
        net.replace("IPV6_DEFAULTGW", gw->addr);
        j4sys_syslog(LOG_INFO, "IPv6 GW %s", gw->addr);
    } else {
        net.remove("IPV6_DEFAULTGW");
        j4sys_syslog(LOG_INFO, "IPv6 GW %s",
                     gw->mode == J4SYS_NET_DHCP   ? "dhcp"
                     : gw->mode == J4SYS_NET_AUTO ? "auto"
                                                  : "none");
    }
    int r = apply(sys_path(kNetwork), net);
    if (r != 0)
        return r;

    std::vector<std::string> names = ifname_list();
    j4sys_syslog(LOG_DEBUG, "j4sys_get_ifname_list: %d", static_cast<int>(names.size()));
    if (names.empty())
        return 0;
    // One 80-byte slot for each name, allocated in full before the loop: sysctl keeps pointers
    // into it, and growing the vector later would leave them dangling. The second key starts at
    // byte 80.
    std::vector<char> keys(80 * names.size());
    Ops sysctl;
    for (size_t i = 0; i < names.size(); ++i) {
        char* key = &keys[80 * i];
        snprintf(key, 80, "net.ipv6.conf.%s.accept_ra_defrtr ", names[i].c_str());
        // The rule is the same as for DEFROUTE in IPv4, here as 1 or 0 for accepting a default
        // route from router advertisements.
        if (gw->mode == J4SYS_NET_MANUAL || gw->addr[0] || same_iface(gw->iface, names[i])) {
            sysctl.replace(key, " 1");
            j4sys_syslog(LOG_INFO, "IPv6 GW auto (%s)", names[i].c_str());
            j4sys_syslog(LOG_DEBUG, "%s 1", key);
        } else {
            sysctl.replace(key, " 0");
            j4sys_syslog(LOG_DEBUG, "%s 0", key);
        }
    }
    return apply(sys_path(kSysctl), sysctl, false, false);
}

int j4sys_set_dns_settings(j4sys_dns* dns) {
    if (!dns)
        return 14;
    if (dns->mode != J4SYS_NET_OFF && !dns->iface[0])
        return 22;
    // A manual setting without its first server is refused before any file changes, so no interface
    // loses its name servers for a setting that cannot be written.
    bool manual = dns->mode != J4SYS_NET_OFF && dns->mode != J4SYS_NET_DHCP;
    if (manual && !dns->server[0][0])
        return 22;
    std::vector<std::string> names = ifname_list();
    // No interfaces is an error here, unlike in the gateway setters, because these settings live
    // only in the interface files.
    if (names.empty())
        return 6;
    for (const std::string& name : names) {
        std::string path = sys_path(kIfcfg, name.c_str());
        j4sys_syslog(LOG_DEBUG, "%s", path.c_str());
        Ops ops;
        // Only the chosen interface of a manual setting reaches the else branch. All others lose
        // their DNS keys, and PEERDNS stays "yes" only for the chosen interface under DHCP.
        if (!same_iface(dns->iface, name) || dns->mode == J4SYS_NET_OFF || dns->mode == J4SYS_NET_DHCP) {
            bool peer = same_iface(dns->iface, name) && dns->mode == J4SYS_NET_DHCP;
            ops.replace("PEERDNS", peer ? "yes" : "no");
            ops.remove("DOMAIN");
            ops.remove("DNS1");
            ops.remove("DNS2");
            if (!same_iface(dns->iface, name))
                j4sys_syslog(LOG_DEBUG, "PEERDNS=no (%s)", name.c_str());
            else
                j4sys_syslog(LOG_INFO, peer ? "DNS DHCP (%s)" : "DNS OFF (%s)", name.c_str());
        } else {
            ops.replace("PEERDNS", "yes");
            ops.replace("DOMAIN", dns->domain);
            ops.replace("DNS1", dns->server[0]);
            if (dns->server[1][0])
                ops.replace("DNS2", dns->server[1]);
            else
                ops.remove("DNS2");
            j4sys_syslog(LOG_INFO, "DNS %s, %s, %s (%s)", dns->domain, dns->server[0], dns->server[1],
                         name.c_str());
        }
        // An error stops the loop, and interfaces handled before it keep their new settings.
        int r = apply(path, ops, true);
        if (r != 0) {
            j4sys_syslog(LOG_ERR, "%s", "param: failed");
            return r;
        }
    }
    return 0;
}

} // namespace fpnet
