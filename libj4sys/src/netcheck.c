/* Validation of a proposed network setting before it is written: every field against the others,
 * rewritten into canonical text. A failure names the first bad field and the reason in one code,
 * 0x100 + field * 16 + reason. No name is ever looked up: only numeric addresses are accepted. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_net.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <syslog.h>

#include <bsd/string.h>

/* Checks a proposed network setting field by field and stops at the first failure.
   j4sys_address_check runs the interface name, IPv4, IPv6, DNS and host name in that order,
   because the DNS checks need the address and mask that the IPv4 and IPv6 steps hand on. Each
   address is parsed to binary, tested, and written back over the caller's text in canonical form,
   so a setting that fails later may already be partly rewritten. Results are 0, a field code plus
   one of these reasons, or an error number from the system or resolver functions. */
enum {
    R_MISSING = 1,
    R_PATTERN = 2,
    R_UNREACHABLE = 3,
    R_SYNTAX = 4,
    R_NETWORK = 5,
    R_BROADCAST = 6,
    R_RANGE = 7,
    R_RESERVED = 8,
    R_NODEV = 9,
};

/* Indexed by the field number inside a code, so the order must match the codes. Entries 1 to 10
   can be reached through check_args. */
static const char* const label[13] = {
    "",
    "IPv4 address",
    "IPv4 netmask",
    "IPv4 defautl gateway ",
    "DNS domain",
    "DNS primary server",
    "DNS secondary server",
    "IPv6 address",
    "IPv6 prefixlen",
    "IPv6 default gateway",
    "hostname",
    "",
    "",
};

/* Undoes the code's layout: 0x122 minus 0x100 is 0x22, and dropping the low four bits, the reason,
   leaves field 2, the netmask. */
static int field_of(int code) {
    return (code - 0x100) >> 4;
}

static void same_as(const char* what, const char* other, const char* addr) {
    j4sys_syslog(LOG_ERR, "%s address is the same as %s address: %s", what, other, addr);
}

static void unreachable(const char* what, const char* addr) {
    j4sys_syslog(LOG_ERR, "%s address is unreachable: %s", what, addr);
}

const char* mode2str(net_mode_t mode) {
    switch (mode) {
    case J4SYS_NET_OFF:
        return "Off";
    case J4SYS_NET_MANUAL:
        return "Manual";
    case J4SYS_NET_DHCP:
        return "DHCP";
    case J4SYS_NET_AUTO:
        return "Auto";
    }
    /* A value outside the four modes gives an empty text instead of NULL, so the result can go
       straight into a "%s". */
    return "";
}

/* Returns 0 or -1. Lengths are checked on a copy, because strtok_r writes into its input, and
   characters on the original. An empty name passes, so callers that need a name test for that
   themselves. */
int fqdn_check(const char* fqdn) {
    size_t len, max;
    char *copy, *save = NULL, *tok;
    int idx = 0;
    char prev = 0;

    if (!fqdn)
        return -1;
    len = strlen(fqdn);
    /* A closing dot marks the root and is allowed one character more. */
    max = len > 0 && fqdn[len - 1] == '.' ? 255 : 254;
    if (len > max) {
        j4sys_syslog(LOG_ERR, "%s: too long: %d", fqdn, (int)len);
        return -1;
    }
    copy = strdup(fqdn);
    if (!copy)
        return -1;
    /* strtok_r skips empty labels, so "a..b" is not noticed here; the character loop below refuses
       it. */
    for (tok = strtok_r(copy, ".", &save); tok && idx < 127; tok = strtok_r(NULL, ".", &save), idx++) {
        size_t l = strlen(tok);
        if (l >= 64) {
            j4sys_syslog(LOG_ERR, "%s: label[%d] \"%s\" is too long (%d)", fqdn, idx, tok, (int)l);
            free(copy);
            return -1;
        }
    }
    free(copy);

    if (fqdn[0] == '-' || fqdn[0] == '.')
        return -1;
    for (const char* p = fqdn; *p; p++) {
        char ch = *p;
        int alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        if (!alnum && ch != '.' && ch != '-')
            return -1;
        /* No dot or dash may directly follow another, which rules out empty labels, labels that
           start with a dash, and a dash before a dot. */
        if ((ch == '.' || ch == '-') && (prev == '.' || prev == '-'))
            return -1;
        prev = ch;
    }
    return 0;
}

/* Writes the address as numeric text and never asks a name server. A system error comes back as a
   positive errno, other resolver errors as a negative number, which keeps the latter apart from
   the positive field codes. */
int sa2str(struct sockaddr* sa, socklen_t salen, char* str, size_t len, char* lbl) {
    int r = getnameinfo(sa, salen, str, (socklen_t)len, NULL, 0, NI_NUMERICHOST);
    if (r == 0)
        return 0;
    if (r == EAI_SYSTEM) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: getnameinfo: %m", lbl ? lbl : "");
        return e;
    }
    j4sys_syslog(LOG_ERR, "%s: getnameinfo: %s", lbl ? lbl : "", gai_strerror(r));
    /* The sign of the EAI values depends on the C library; glibc's are negative already. */
    return r < 0 ? r : -r;
}

/* Numeric parse of one address of the given family; 0, code + 1 or a positive errno. */
static int parse_numeric(int family, const char* text, void* sa, size_t salen, const char* lbl, int code) {
    struct addrinfo hints, *res = NULL;
    int r;

    memset(&hints, 0, sizeof hints);
    hints.ai_family = family;
    /* With this flag a host name is an error instead of a query, so the check cannot hang on the
       network. */
    hints.ai_flags = AI_NUMERICHOST;
    r = getaddrinfo(text, NULL, &hints, &res);
    if (r == EAI_SYSTEM) {
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %s: %m", lbl, text);
        /* A zero errno must not be returned as it is, since callers would take it for success. */
        return e ? e : EIO;
    }
    if (r != 0) {
        j4sys_syslog(LOG_ERR, "%s: %s: %s", lbl, text, gai_strerror(r));
        return code + R_MISSING;
    }
    /* Guards the copy below, which writes as many bytes as the resolver reports. */
    if (res->ai_addrlen > salen) {
        freeaddrinfo(res);
        return code + R_MISSING;
    }
    memset(sa, 0, salen);
    memcpy(sa, res->ai_addr, res->ai_addrlen);
    freeaddrinfo(res);
    return 0;
}

/* The field's label for the messages; EINVAL for a code outside the fields 1 to 10, EFAULT (logged)
 * without a socket address or a text. */
static int check_args(const void* sa, const char* addr, int code, const char** lbl) {
    int f = field_of(code);
    if (f < 1 || f > 10)
        return EINVAL;
    *lbl = label[f];
    if (!sa || !addr) {
        /* Set by hand so that "%m" in the message has an error to print. */
        errno = EFAULT;
        j4sys_syslog(LOG_ERR, !sa ? "%s: sa: %m" : "%s: str: %m", *lbl);
        return EFAULT;
    }
    return 0;
}

/* Parses addr, refuses reserved addresses, then overwrites addr with the canonical dotted form.
   The parse is finished before the text is replaced, so one buffer serves as input and output. */
int ipv4_check(struct sockaddr_in* sin, char* addr, size_t len, int code) {
    const char* lbl;
    uint32_t a;
    int r = check_args(sin, addr, code, &lbl);

    if (r != 0)
        return r;
    r = parse_numeric(AF_INET, addr, sin, sizeof *sin, lbl, code);
    if (r != 0)
        return r;
    if (code != J4SYS_CHK_IPV4_MASK) {
        a = ntohl(sin->sin_addr.s_addr);
        if (a == 0 || (a >> 24) == 127 || a >= 0xe0000000u) {
            j4sys_syslog(LOG_ERR, "%s: %s: reserved address", lbl, addr);
            return code + R_RESERVED;
        }
    }
    return sa2str((struct sockaddr*)sin, sizeof *sin, addr, len, (char*)lbl);
}

static int is_link_local6(const struct in6_addr* a) {
    /* Matches fe80::/10: the first byte is fe and the top two bits of the second are 10, so fe80
       to febf pass and fec0 does not. */
    return a->s6_addr[0] == 0xfe && (a->s6_addr[1] & 0xc0) == 0x80;
}

/* Accepts link-local, global unicast (2000::/3) and unique local (fc00::/7) addresses and refuses
   the rest, among them ::, ::1 and multicast. addr is rewritten in place and must have room for 46
   bytes. */
int ipv6_check(struct sockaddr_in6* sin6, char* addr, int code) {
    const char* lbl;
    const unsigned char* b;
    int r = check_args(sin6, addr, code, &lbl);

    if (r != 0)
        return r;
    r = parse_numeric(AF_INET6, addr, sin6, sizeof *sin6, lbl, code);
    if (r != 0)
        return r;
    b = sin6->sin6_addr.s6_addr;
    if (is_link_local6(&sin6->sin6_addr)) {
        /* The appliance has one port: a link-local address always belongs to eth0. */
        struct sockaddr_in6 eth0;
        /* Parsing a fixed address with "%eth0" is a way to get the interface's index. It replaces
           a zone given by the user; if the parse fails, the scope stays as it was. */
        if (parse_numeric(AF_INET6, "fe80::1%eth0", &eth0, sizeof eth0, "", 0x100) == 0)
            sin6->sin6_scope_id = eth0.sin6_scope_id;
    } else if (b[0] == 0xfe) {
        j4sys_syslog(LOG_ERR, "%s: %s: reserved address", lbl, addr);
        return code + R_RESERVED;
    } else if ((b[0] & 0xe0) == 0x20 || (b[0] & 0xfe) == 0xfc) {
        /* A zone only means something on a link-local address; it would end up in the files. */
        sin6->sin6_scope_id = 0;
    } else {
        j4sys_syslog(LOG_ERR, "%s: %s: reserved address", lbl, addr);
        return code + R_RESERVED;
    }
    return sa2str((struct sockaddr*)sin6, sizeof *sin6, addr, 46, (char*)lbl);
}

static void mask6(struct in6_addr* m, int prefixlen) {
    memset(m, 0, sizeof *m);
    /* For a prefix of 60 the first seven bytes become ff and four bits remain: 0xff shifted left
       by 4 and cut to a byte is f0. The bytes after it stay zero from the memset. */
    for (int i = 0; i < 16 && prefixlen > 0; i++, prefixlen -= 8)
        m->s6_addr[i] = prefixlen >= 8 ? 0xff : (unsigned char)(0xff << (8 - prefixlen));
}

static void and6(struct in6_addr* out, const struct in6_addr* a, const struct in6_addr* m) {
    for (int i = 0; i < 16; i++)
        out->s6_addr[i] = a->s6_addr[i] & m->s6_addr[i];
}

static int eq6(const struct in6_addr* a, const struct in6_addr* b) {
    return memcmp(a, b, sizeof *a) == 0;
}

/* Checks one IPv4 name server against the interface's address and mask, both in network byte
   order. Unless IPv4 is set by hand, check_ipv4 hands in zeros for both; the subnet tests then
   find nothing to refuse, and the mode test below decides. */
int dns4_addr_check(j4sys_netif* nif, j4sys_dns* dns, char* gw4, struct sockaddr_in* sin, in_addr_t addr,
                    in_addr_t mask, int code) {
    int n = code == J4SYS_CHK_DNS_SECONDARY ? 1 : 0;
    char lbl[32];
    uint32_t s, a = ntohl(addr), m = ntohl(mask);
    int r;

    r = ipv4_check(sin, dns->server[n], sizeof dns->server[n], code);
    if (r != 0)
        return r;
    snprintf(lbl, sizeof lbl, "DNS server[%d]", n);
    s = ntohl(sin->sin_addr.s_addr);
    /* A mask of all ones has no host bits, so the network and broadcast tests would have no
       meaning. */
    if (m != 0xffffffffu) {
        if ((s & ~m) == 0) {
            same_as(lbl, "network", dns->server[n]);
            return code + R_NETWORK;
        }
        if (s == ((a & m) | ~m)) {
            same_as(lbl, "broadcast", dns->server[n]);
            return code + R_BROADCAST;
        }
    }
    if (nif->v4.mode == J4SYS_NET_OFF) {
        j4sys_syslog(LOG_ERR, "Although IPv4 is OFF, DNS server[%d] is IPv4 address: %s", n, dns->server[n]);
        return code + R_UNREACHABLE;
    }
    /* Without a gateway the server must be in the interface's own subnet. With one, any server
       counts as reachable. */
    if ((!gw4 || !*gw4) && ((s ^ a) & m) != 0) {
        unreachable(lbl, dns->server[n]);
        return code + R_UNREACHABLE;
    }
    return 0;
}

/* The IPv6 counterpart of dns4_addr_check, without a broadcast test because IPv6 has no broadcast.
   Outside manual mode the mask is all zeros, so both masked addresses below are :: and the subnet
   comparison passes. */
int dns6_addr_check(j4sys_netif* nif, j4sys_dns* dns, char* gw6, struct sockaddr_in6* sin6,
                    struct in6_addr* a6, struct in6_addr* m6, int code) {
    int n = code == J4SYS_CHK_DNS_SECONDARY ? 1 : 0;
    char lbl[32];
    struct in6_addr net, snet;
    int r;

    r = ipv6_check(sin6, dns->server[n], code);
    if (r != 0)
        return r;
    snprintf(lbl, sizeof lbl, "DNS server[%d]", n);
    and6(&net, a6, m6);
    if (eq6(&sin6->sin6_addr, &net)) {
        same_as(lbl, "network", dns->server[n]);
        return code + R_NETWORK;
    }
    if (nif->v6.mode == J4SYS_NET_OFF) {
        j4sys_syslog(LOG_ERR, "Although IPv6 is OFF, DNS server[%d] is IPv6 address: %s", n, dns->server[n]);
        return code + R_UNREACHABLE;
    }
    and6(&snet, &sin6->sin6_addr, m6);
    if ((!gw6 || !*gw6) && !eq6(&snet, &net)) {
        unreachable(lbl, dns->server[n]);
        return code + R_UNREACHABLE;
    }
    return 0;
}

/* A netmask given as a prefix length ("24") is rewritten into the mask it stands for; only a text of
 * digits alone counts, so that "8.0.0.0" is checked as the mask it is. */
static void prefix_to_mask(char* netmask, size_t len) {
    char* end;
    unsigned long bits;

    /* strtoul would accept leading blanks and a sign, so the first character must be a digit. */
    if (netmask[0] < '0' || netmask[0] > '9')
        return;
    errno = 0;
    bits = strtoul(netmask, &end, 10);
    if (*end != '\0' || errno != 0 || bits > 32)
        return;
    /* "24" becomes 0xffffff00, which ipv4_check parses as a number and rewrites to 255.255.255.0.
       Zero is treated apart because shifting a 32-bit value by 32 is undefined in C. */
    snprintf(netmask, len, "0x%08x", bits == 0 ? 0u : (uint32_t)(0xffffffffu << (32 - bits)));
}

/* Checks the IPv4 part and fills in the broadcast address. The address and mask are handed on just
   when a manual setting passes; otherwise they stay zero, which the DNS check relies on. */
static int check_ipv4(j4sys_netif* nif, char* gw4, in_addr_t* if_addr, in_addr_t* if_mask) {
    struct sockaddr_in sa, sm, sg;
    uint32_t a, m, bcast, g;
    int r, host;

    *if_addr = 0;
    *if_mask = 0;
    if (nif->v4.mode == J4SYS_NET_OFF)
        return 0;
    if (nif->v4.mode != J4SYS_NET_MANUAL) {
        /* With an automatic mode there is no address to compare with yet, so a given gateway is
           checked on its own. */
        if (gw4[0])
            return ipv4_check(&sg, gw4, 16, J4SYS_CHK_IPV4_GW);
        return 0;
    }

    r = ipv4_check(&sa, nif->v4.addr, sizeof nif->v4.addr, J4SYS_CHK_IPV4_ADDR);
    if (r != 0)
        return r;
    prefix_to_mask(nif->v4.netmask, sizeof nif->v4.netmask);
    r = ipv4_check(&sm, nif->v4.netmask, sizeof nif->v4.netmask, J4SYS_CHK_IPV4_MASK);
    if (r != 0)
        return r;
    a = ntohl(sa.sin_addr.s_addr);
    m = ntohl(sm.sin_addr.s_addr);
    if (m != 0 && (m | ((m & -m) - 1)) != 0xffffffffu) {
        j4sys_syslog(LOG_ERR, "wrang bit pattern: %s(%08x)", nif->v4.netmask, m);
        return J4SYS_CHK_IPV4_MASK + R_PATTERN;
    }
    /* With a mask of all ones the host part is empty, so the network test would refuse every
       address; it is skipped and the address serves as its own broadcast. */
    host = m == 0xffffffffu;
    if (host) {
        bcast = a;
    } else {
        if ((a & ~m) == 0) {
            same_as("IP", "network", nif->v4.addr);
            return J4SYS_CHK_IPV4_ADDR + R_NETWORK;
        }
        bcast = (a & m) | ~m;
        if (a == bcast) {
            same_as("IP", "broadcast", nif->v4.addr);
            return J4SYS_CHK_IPV4_ADDR + R_BROADCAST;
        }
    }
    {
        struct sockaddr_in sb = sa;
        sb.sin_addr.s_addr = htonl(bcast);
        r = sa2str((struct sockaddr*)&sb, sizeof sb, nif->v4.broadaddr, sizeof nif->v4.broadaddr,
                   "broadaddr");
        if (r != 0)
            return r;
    }
    if (gw4[0]) {
        r = ipv4_check(&sg, gw4, 16, J4SYS_CHK_IPV4_GW);
        if (r != 0)
            return r;
        g = ntohl(sg.sin_addr.s_addr);
        if (((g ^ a) & m) != 0) {
            unreachable("gateway", gw4);
            return J4SYS_CHK_IPV4_GW + R_UNREACHABLE;
        }
        if (!host) {
            if ((g & ~m) == 0) {
                same_as("gateway", "network", gw4);
                return J4SYS_CHK_IPV4_GW + R_NETWORK;
            }
            if (g == bcast) {
                same_as("gateway", "broadcast", gw4);
                return J4SYS_CHK_IPV4_GW + R_BROADCAST;
            }
        }
    }
    *if_addr = sa.sin_addr.s_addr;
    *if_mask = sm.sin_addr.s_addr;
    return 0;
}

/* Works like check_ipv4, using the first address entry. Outside manual mode both results stay zero
   and a given gateway is checked on its own. */
static int check_ipv6(j4sys_netif* nif, char* gw6, struct in6_addr* if_addr, struct in6_addr* if_mask) {
    struct sockaddr_in6 sa, sg;
    struct in6_addr net, gnet;
    int r;

    memset(if_addr, 0, sizeof *if_addr);
    memset(if_mask, 0, sizeof *if_mask);
    if (nif->v6.mode == J4SYS_NET_OFF)
        return 0;
    if (nif->v6.mode != J4SYS_NET_MANUAL) {
        if (gw6[0])
            return ipv6_check(&sg, gw6, J4SYS_CHK_IPV6_GW);
        return 0;
    }

    r = ipv6_check(&sa, nif->v6.a[0].addr, J4SYS_CHK_IPV6_ADDR);
    if (r != 0)
        return r;
    /* Must come before mask6, which would quietly turn 200 into a full mask and -1 into an empty
       one. */
    if (nif->v6.a[0].prefixlen > 128 || nif->v6.a[0].prefixlen < 0)
        return J4SYS_CHK_IPV6_PREFIX + R_RANGE;
    mask6(if_mask, nif->v6.a[0].prefixlen);
    and6(&net, &sa.sin6_addr, if_mask);
    if (eq6(&net, &sa.sin6_addr)) {
        same_as("IPv6", "network", nif->v6.a[0].addr);
        return J4SYS_CHK_IPV6_ADDR + R_NETWORK;
    }
    if (gw6[0]) {
        r = ipv6_check(&sg, gw6, J4SYS_CHK_IPV6_GW);
        if (r != 0)
            return r;
        /* ipv6_check has just put the gateway into canonical text, so the prefix can be compared
           as lower-case characters. A link-local gateway is reached directly on the port whatever
           the interface's subnet is, so the subnet tests apply to other gateways. */
        if (strncmp(gw6, "fe80:", 5) == 0) {
            if (!strchr(gw6, '%'))
                strlcat(gw6, "%eth0", 46);
        } else {
            if (eq6(&sg.sin6_addr, &net)) {
                same_as("IPv6 gateway", "network", gw6);
                return J4SYS_CHK_IPV6_GW + R_NETWORK;
            }
            and6(&gnet, &sg.sin6_addr, if_mask);
            if (!eq6(&gnet, &net)) {
                unreachable("IPv6 gateway", gw6);
                return J4SYS_CHK_IPV6_GW + R_UNREACHABLE;
            }
        }
    }
    *if_addr = sa.sin6_addr;
    return 0;
}

static int check_dns_server(j4sys_netif* nif, j4sys_dns* dns, char* gw4, char* gw6, in_addr_t a4,
                            in_addr_t m4, struct in6_addr* a6, struct in6_addr* m6, int code) {
    int n = code == J4SYS_CHK_DNS_SECONDARY ? 1 : 0;
    /* IPv6 text contains a colon and dotted IPv4 does not, so the text itself chooses the family. */
    if (strchr(dns->server[n], ':')) {
        struct sockaddr_in6 s6;
        return dns6_addr_check(nif, dns, gw6, &s6, a6, m6, code);
    } else {
        struct sockaddr_in s4;
        return dns4_addr_check(nif, dns, gw4, &s4, a4, m4, code);
    }
}

/* All five pointers are required, and the texts behind them are both input and output. Besides
   canonical addresses, a success can leave a changed DNS mode, a cleared secondary server or a
   filled-in host name, so the caller should write out the structures as they are afterwards. */
int j4sys_address_check(j4sys_netif* nif, char* gw4, char* gw6, j4sys_dns* dns, char* hostname) {
    in_addr_t a4, m4;
    struct in6_addr a6, m6;
    int r;

    if (!nif || !gw4 || !gw6 || !dns || !hostname)
        return EFAULT;
    j4sys_syslog(LOG_INFO, "%s: start (%s, %s, %s)", "j4sys_address_check", mode2str(nif->v4.mode),
                 mode2str(dns->mode), mode2str(nif->v6.mode));

    if (if_name_check(nif->name) != 0)
        return J4SYS_CHK_IFACE + R_NODEV;
    r = check_ipv4(nif, gw4, &a4, &m4);
    if (r != 0)
        return r;
    r = check_ipv6(nif, gw6, &a6, &m6);
    if (r != 0)
        return r;

    if (nif->v4.mode == J4SYS_NET_OFF && nif->v6.mode == J4SYS_NET_OFF) {
        j4sys_syslog(LOG_WARNING, "Since both setup of IPv4 and IPv6 was OFF, DNS also turns OFF a setup.");
        dns->mode = J4SYS_NET_OFF;
    }
    /* Name servers can come from DHCP just when one of the two families uses it; the automatic
       IPv6 mode does not count. The setting is switched off with a warning, not refused. */
    if (dns->mode == J4SYS_NET_DHCP && nif->v4.mode != J4SYS_NET_DHCP && nif->v6.mode != J4SYS_NET_DHCP) {
        j4sys_syslog(LOG_WARNING,
                     "A setup of DNS was set to DHCP although neither of IPv4 and IPv6 of the setup "
                     "was DHCP. DNS setting is fallback to OFF.");
        dns->mode = J4SYS_NET_OFF;
    }

    if (dns->mode == J4SYS_NET_MANUAL) {
        if (dns->domain[0] && fqdn_check(dns->domain) != 0)
            return J4SYS_CHK_DNS_DOMAIN + R_SYNTAX;
        /* Manual DNS needs a primary server, while the domain and the secondary server may be
           empty. */
        if (!dns->server[0][0])
            return J4SYS_CHK_DNS_PRIMARY + R_MISSING;
        r = check_dns_server(nif, dns, gw4, gw6, a4, m4, &a6, &m6, J4SYS_CHK_DNS_PRIMARY);
        if (r != 0)
            return r;
        if (dns->server[1][0]) {
            /* A secondary server equal to the primary is dropped without an error. The primary is
               already in canonical form at this point. */
            if (strncmp(dns->server[1], dns->server[0], sizeof dns->server[0]) == 0) {
                dns->server[1][0] = '\0';
            } else {
                r = check_dns_server(nif, dns, gw4, gw6, a4, m4, &a6, &m6, J4SYS_CHK_DNS_SECONDARY);
                if (r != 0)
                    return r;
            }
        }
    }

    if (!hostname[0]) {
        j4sys_syslog(LOG_WARNING, "Since hostname is empty, set \"localhost\"");
        /* The caller's buffer must hold at least 10 bytes for this text. */
        strcpy(hostname, "localhost");
    }
    /* fqdn_check allows a far longer name, but Linux limits a host name to 64 characters. */
    if (fqdn_check(hostname) != 0 || strlen(hostname) > 64)
        return J4SYS_CHK_HOSTNAME + R_SYNTAX;

    j4sys_syslog(LOG_INFO, "%s: OK (%s, %s, %s)", "j4sys_address_check", mode2str(nif->v4.mode),
                 mode2str(dns->mode), mode2str(nif->v6.mode));
    return 0;
}
