// Checks of a proposed network setting before it is written: one interface with gateway texts, or an
// array of interfaces with gateway records. A finding is 0x100 per interface position + item * 16 +
// kind; the records are brought into the form the writers expect (dotted masks, broadcast address,
// prefix, DNS interface, duplicate servers dropped, contradictory choices switched off).
#include "fpnet_internal.h"

#include <j4sys.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <syslog.h>
#include <vector>

namespace fpnet {

namespace {

// The kind sits in the low four bits of a finding and is ORed onto a factor whose low four bits
// are zero, so no value may exceed 0xF. Item 1 with kNetAddr gives 0x110 | 5 = 0x115, and the same
// fault on the second interface gives 0x215.
enum Kind {
    kMissing = 1,
    kPattern = 2,
    kUnreachable = 3,
    kSyntax = 4,
    kNetAddr = 5,
    kBroadcast = 6,
    kRange = 7,
    kReserved = 8,
    kNoDev = 9,
    kOverlap = 0xA,
    kModes = 0xB
};

// Indexed by the item number in bits 4 to 7 of a factor, so the order must follow the item codes:
// 0x130 picks entry 3, 0x190 entry 9. Entry 0 only fills the place of an item number that is not
// used. The device item 0xB has no entry, and ipv6_check refuses it before it indexes.
const char* const kLabels[11] = {"",
                                 "IPv4 address",
                                 "IPv4 netmask",
                                 "IPv4 defautl gateway ",
                                 "DNS domain",
                                 "DNS primary server",
                                 "DNS secondary server",
                                 "IPv6 address",
                                 "IPv6 prefixlen",
                                 "IPv6 default gateway",
                                 "hostname"};

void same_as(const char* what, const char* other, const char* addr) {
    j4sys_syslog(LOG_ERR, "%s address is the same as %s address: %s", what, other, addr);
}

void unreachable(const char* what, const char* addr) {
    j4sys_syslog(LOG_ERR, "%s address is unreachable: %s", what, addr);
}

// A finding of the library's IPv4 test moved to the interface's position; system errors stay as
// they are (they lie below 0x100).
int at(int r, int pos) {
    // With pos 0x100, the finding 0x115 becomes 0x215, while an errno such as 22 passes through
    // and cannot be mistaken for a finding.
    return r >= 0x100 ? r + pos : r;
}

// Findings about one interface pass its position. Gateway and DNS server texts belong to no single
// interface and leave pos at 0.
int v4check(sockaddr_in* sin, char* text, size_t len, int factor, int pos = 0) {
    return at(::ipv4_check(sin, text, len, factor), pos);
}

// Host byte order is what lets the callers use plain integer masks such as ~m for the host part;
// htonl is needed again before a result goes back into a sockaddr.
uint32_t v4(const sockaddr_in& s) {
    return ntohl(s.sin_addr.s_addr);
}

// "24" stands for the mask 255.255.255.0 when it is a prefix length the unit accepts.
void prefix_text_to_mask(char* netmask, size_t len, int prefix) {
    // A prefix argument from 8 to 30 wins over the text. With any other value, such as the -1 of
    // the single-interface check, the text decides, and it must be a decimal number from end to
    // end.
    int bits = prefix;
    if (bits < 8 || bits > 30) {
        char* end;
        long v = strtol(netmask, &end, 10);
        bits = netmask[0] && *end == '\0' && v >= 8 && v <= 30 ? static_cast<int>(v) : -1;
    }
    // Text that is no accepted prefix length, a dotted mask for instance, stays untouched for the
    // address parser to judge.
    if (bits < 0)
        return;
    // The shift stays between 2 and 24 because bits lies in 8 to 30, so it never reaches the
    // undefined shift by 32. For 24 it is 0xffffffff << 8 = 0xffffff00, stored as hexadecimal text
    // that the callers then hand to v4check.
    uint32_t m = 0xffffffffu << (32 - bits);
    j4sys_syslog(LOG_DEBUG, "netmask: %d -> 0x%08x", bits, m);
    snprintf(netmask, len, "0x%08x", m);
}

// Counts from the top bit and stops at the first zero, so 0xffffff00 gives 24 and a mask with a
// hole, 0xff00ff00, gives 8. The result is a true prefix length only if contiguous() also holds.
int leading_ones32(uint32_t m) {
    int n = 0;
    while (n < 32 && (m & (0x80000000u >> n)))
        ++n;
    return n;
}

// m & (~m + 1) isolates the lowest set bit, and one less than that covers the zeros below it.
// ORing those in fills the word only when the mask has no hole: 0xffffff00 | 0xff is all ones, but
// 0xff00ff00 | 0xff is 0xff00ffff. A zero mask has no lowest bit and is accepted separately.
bool contiguous(uint32_t m) {
    return m == 0 || (m | ((m & (~m + 1)) - 1)) == 0xffffffffu;
}

// An IPv6 address or mask as plain bytes in network order, so comparing and masking need no byte
// swapping. It starts as all zeros, which the checks use for an interface whose network is not
// known.
struct In6 {
    unsigned char b[16] = {};
    bool operator==(const In6& o) const { return memcmp(b, o.b, 16) == 0; }
    bool operator!=(const In6& o) const { return !(*this == o); }
};

// Whole bytes become 0xff and the last partial byte keeps its upper bits: a length of 10 gives ff,
// then 0xff << 2 cut to a byte... no entry beyond it is set.
In6 mask6(int prefixlen) {
    In6 m;
    for (int i = 0; i < 16 && prefixlen > 0; ++i, prefixlen -= 8)
        m.b[i] = prefixlen >= 8 ? 0xff : static_cast<unsigned char>(0xff << (8 - prefixlen));
    return m;
}

In6 and6(const In6& a, const In6& m) {
    In6 out;
    for (int i = 0; i < 16; ++i)
        out.b[i] = a.b[i] & m.b[i];
    return out;
}

In6 of(const sockaddr_in6& s) {
    In6 out;
    memcpy(out.b, s.sin6_addr.s6_addr, 16);
    return out;
}

// Matches fe80::/10: the second byte may run from 0x80 to 0xbf, since only its top two bits are
// fixed.
bool link_local(const In6& a) {
    return a.b[0] == 0xfe && (a.b[1] & 0xc0) == 0x80;
}

// The system library's DNS server tests, on this module's records.
int dns4_check(const j4sys_netif* nif, j4sys_dns* dns, const char* gw4, sockaddr_in* sin, uint32_t a,
               uint32_t m, int factor) {
    // Turns the factor back into the server's index: 0x150 / 16 - 21 = 0 and 0x160 / 16 - 21 = 1.
    // A factor for another item would index outside the intended servers.
    int n = factor / 16 - 21;
    int r = v4check(sin, dns->server[n], sizeof dns->server[n], factor);
    if (r != 0)
        return r;
    char label[32];
    snprintf(label, sizeof label, "DNS server[%d]", n);
    uint32_t s = v4(*sin);
    // Under an all-ones mask ~m is zero, so the network test below would hold for every server;
    // such a mask has no separate network or broadcast address and skips both tests.
    if (m != 0xffffffffu) {
        if ((s & ~m) == 0) {
            same_as(label, "network", dns->server[n]);
            return factor | kNetAddr;
        }
        if (s == ((a & m) | ~m)) {
            same_as(label, "broadcast", dns->server[n]);
            return factor | kBroadcast;
        }
    }
    if (nif->v4.mode == J4SYS_NET_OFF) {
        j4sys_syslog(LOG_ERR, "Although IPv4 is OFF, DNS server[%d] is IPv4 address: %s", n, dns->server[n]);
        return factor | kUnreachable;
    }
    // Without a gateway the server must share the interface's network bits. For an interface that
    // is not manual, a and m are both 0, the masked difference is 0, and the server passes because
    // its network is not known yet.
    if ((!gw4 || !*gw4) && ((s ^ a) & m) != 0) {
        unreachable(label, dns->server[n]);
        return factor | kUnreachable;
    }
    return 0;
}

// The reachability test compares the server's network part (under the interface's prefix) with
// the interface's network: a server on the interface's own link needs no gateway.
int dns6_check(const j4sys_netif* nif, j4sys_dns* dns, const char* gw6, sockaddr_in6* sin6, const In6& net,
               const In6& mask, int factor) {
    int n = factor / 16 - 21;
    int r = fpnet::ipv6_check(sin6, dns->server[n], factor);
    if (r != 0)
        return r;
    char label[32];
    snprintf(label, sizeof label, "DNS server[%d]", n);
    In6 s = of(*sin6);
    // For an interface that is not manual, net is all zeros, and a server that ipv6_check accepted
    // can no longer equal it.
    if (s == net) {
        same_as(label, "network", dns->server[n]);
        return factor | kNetAddr;
    }
    if (nif->v6.mode == J4SYS_NET_OFF) {
        j4sys_syslog(LOG_ERR, "Although IPv6 is OFF, DNS server[%d] is IPv6 address: %s", n, dns->server[n]);
        return factor | kUnreachable;
    }
    if (gw6 && *gw6)
        return 0;
    // With a zero mask and zero net, as under DHCP or automatic set-up, both sides are zero and
    // the server counts as reachable.
    if (and6(s, mask) != net) {
        unreachable(label, dns->server[n]);
        return factor | kUnreachable;
    }
    return 0;
}

// Changes its argument: an empty name is replaced in place, so the caller's buffer must hold at
// least the ten bytes of "localhost" with its terminator. A name the library refuses, or one
// longer than 64 characters, gives 0x1A4.
int hostname_check(char* hostname) {
    if (!hostname[0]) {
        j4sys_syslog(LOG_WARNING, "Since hostname is empty, set \"localhost\"");
        strcpy(hostname, "localhost");
    }
    if (::fqdn_check(hostname) != 0 || strlen(hostname) > 64)
        return 0x1A0 | kSyntax;
    return 0;
}

// Automatic set-up is a choice for IPv6 only, so for IPv4 it shows as '?', like a value outside
// the enumeration.
char mode_char(net_mode_t m, bool v6) {
    switch (m) {
    case J4SYS_NET_MANUAL:
        return 'M';
    case J4SYS_NET_DHCP:
        return 'D';
    case J4SYS_NET_AUTO:
        return v6 ? 'A' : '?';
    case J4SYS_NET_OFF:
        return '_';
    }
    return '?';
}

// A dynamic gateway shows which interface supplies it, '0' or '1', and '!' when its name is empty
// or fits neither. The iface[0] tests matter because an absent second interface has an empty name,
// which an empty iface would otherwise match.
char gw_char(net_mode_t m, const char* iface, const j4sys_netif& n1, const j4sys_netif& n2, bool v6) {
    if (m == J4SYS_NET_MANUAL)
        return 'M';
    if (m == J4SYS_NET_OFF)
        return '_';
    if (m == J4SYS_NET_DHCP || (v6 && m == J4SYS_NET_AUTO)) {
        if (iface[0] && strncmp(iface, n1.name, 16) == 0)
            return '0';
        if (iface[0] && strncmp(iface, n2.name, 16) == 0)
            return '1';
        return '!';
    }
    return '?';
}

} // namespace

// Positions 0 and 1 are the IPv4 modes of the two interfaces, 2 and 3 their IPv6 modes, 4 and 5
// the gateways, 6 the DNS mode, 7 and 8 the first two servers. "MD__M_M4_" reads: first interface
// manual, second DHCP, IPv6 off, manual IPv4 gateway, no IPv6 gateway, manual DNS with one IPv4
// server.
void mode_summary(char* out, const j4sys_netif* n1, const j4sys_netif* n2, const j4sys_gw4* gw4,
                  const j4sys_gw6* gw6, const j4sys_dns* dns) {
    // Stands in for a null interface, which then shows the characters that a zero mode value maps
    // to.
    static const j4sys_netif cleared{};
    const j4sys_netif& a = n1 ? *n1 : cleared;
    const j4sys_netif& b = n2 ? *n2 : cleared;
    out[0] = mode_char(a.v4.mode, false);
    out[1] = mode_char(b.v4.mode, false);
    out[2] = mode_char(a.v6.mode, true);
    out[3] = mode_char(b.v6.mode, true);
    out[4] = gw4 ? gw_char(gw4->mode, gw4->iface, a, b, false) : '_';
    out[5] = gw6 ? gw_char(gw6->mode, gw6->iface, a, b, true) : '_';
    char d = dns ? mode_char(dns->mode, false) : '_';
    out[6] = d;
    for (int i = 0; i < 2; ++i) {
        // Only manual DNS has servers to describe, by family: a colon marks IPv6. In other modes
        // the mode character is repeated, so the string keeps its length.
        if (dns && dns->mode == J4SYS_NET_MANUAL)
            out[7 + i] = !dns->server[i][0] ? '_' : strchr(dns->server[i], ':') ? '6' : '4';
        else
            out[7 + i] = d;
    }
    out[9] = '\0';
}

// Parses addr, accepts only usable unicast addresses and writes the text back in the library's
// form. addr must therefore be a writable buffer of at least 46 bytes. A finding is built on
// factor without a position; callers that work on an array add it with at().
int ipv6_check(sockaddr_in6* sin6, char* addr, int factor) {
    int item = (factor >> 4) & 0xF;
    if (item < 1 || item > 10)
        return 22;
    const char* label = kLabels[item];
    if (!addr || !sin6) {
        errno = EFAULT;
        j4sys_syslog(LOG_ERR, !addr ? "%s: str: %m" : "%s: sa: %m", label);
        return 14;
    }
    // AI_NUMERICHOST keeps this a pure parse: a host name is refused rather than looked up, so the
    // check does not wait on a name server. A scope such as "%eth0" is resolved into
    // sin6_scope_id.
    addrinfo hints{};
    hints.ai_family = AF_INET6;
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* res = nullptr;
    int r = getaddrinfo(addr, nullptr, &hints, &res);
    if (r == EAI_SYSTEM) {
        // errno is saved before the log call, which may change it; EIO makes sure that a system
        // failure is never returned as 0.
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: %s: %m", label, addr);
        return e ? e : EIO;
    }
    if (r != 0 || !res || res->ai_addrlen > sizeof *sin6) {
        j4sys_syslog(LOG_ERR, "%s: %s: %s", label, addr, r != 0 ? gai_strerror(r) : "bad address");
        if (res)
            freeaddrinfo(res);
        return factor | kMissing;
    }
    memset(sin6, 0, sizeof *sin6);
    memcpy(sin6, res->ai_addr, res->ai_addrlen);
    freeaddrinfo(res);
    In6 a = of(*sin6);
    if (link_local(a)) {
        // The same link-local address can exist on every link, so without a scope it does not say
        // which interface is meant.
        if (sin6->sin6_scope_id == 0) {
            j4sys_syslog(LOG_ERR, "%s: %s: link-local address without scope", label, addr);
            return factor | kMissing;
        }
    } else if ((a.b[0] & 0xe0) != 0x20 && (a.b[0] & 0xfe) != 0xfc) {
        j4sys_syslog(LOG_ERR, "%s: %s: not a unicast address", label, addr);
        return factor | kReserved;
    }
    return ::sa2str(reinterpret_cast<sockaddr*>(sin6), sizeof *sin6, addr, 46, const_cast<char*>(label));
}

// Returns at the first finding, in the order device, IPv4, IPv6, DNS, host name. An empty gateway
// text means no gateway, while a null pointer gives 14. The records are rewritten as the checks
// go, so after a failure some fields may already have changed.
int j4sys_address_check(j4sys_netif* nif, char* gw4, char* gw6, j4sys_dns* dns, char* hostname) {
    static const char fn[] = "j4sys_address_check";
    if (!nif || !gw4 || !gw6 || !dns || !hostname)
        return 14;
    j4sys_syslog(LOG_INFO, "%s: start (%s, %s, %s)", fn, fpnet::mode2str(nif->v4.mode),
                 fpnet::mode2str(dns->mode), fpnet::mode2str(nif->v6.mode));
    if (!kernel_knows(nif->name))
        return 0x1B0 | kNoDev;

    // Both stay 0 unless IPv4 is manual, and dns4_check relies on that to accept servers when the
    // network is not known.
    uint32_t a4 = 0, m4 = 0;
    int r;
    if (nif->v4.mode == J4SYS_NET_MANUAL) {
        sockaddr_in sa{}, sm{};
        if ((r = v4check(&sa, nif->v4.addr, sizeof nif->v4.addr, 0x110)) != 0)
            return r;
        // The prefix of -1 leaves the decision to the netmask text; nif->v4.prefix is a result
        // here, set below from the parsed mask.
        prefix_text_to_mask(nif->v4.netmask, sizeof nif->v4.netmask, -1);
        if ((r = v4check(&sm, nif->v4.netmask, sizeof nif->v4.netmask, 0x120)) != 0)
            return r;
        a4 = v4(sa);
        m4 = v4(sm);
        if (!contiguous(m4)) {
            j4sys_syslog(LOG_ERR, "wrang bit pattern: %s(%08x)", nif->v4.netmask, m4);
            return 0x120 | kPattern;
        }
        nif->v4.prefix = static_cast<int8_t>(leading_ones32(m4));
        uint32_t bcast = a4;
        if (m4 != 0xffffffffu) {
            if ((a4 & ~m4) == 0) {
                same_as("IP", "network", nif->v4.addr);
                return 0x110 | kNetAddr;
            }
            bcast = (a4 & m4) | ~m4;
            if (a4 == bcast) {
                same_as("IP", "broadcast", nif->v4.addr);
                return 0x110 | kBroadcast;
            }
        }
        // Copying sa keeps the address family that v4check filled in; only the address is
        // exchanged before the text is made.
        sockaddr_in sb = sa;
        sb.sin_addr.s_addr = htonl(bcast);
        if ((r = ::sa2str(reinterpret_cast<sockaddr*>(&sb), sizeof sb, nif->v4.broadaddr,
                          sizeof nif->v4.broadaddr, const_cast<char*>("broadaddr"))) != 0)
            return r;
        if (gw4[0]) {
            sockaddr_in sg{};
            if ((r = v4check(&sg, gw4, 16, 0x130)) != 0)
                return r;
            uint32_t g = v4(sg);
            if (((g ^ a4) & m4) != 0) {
                unreachable("gateway", gw4);
                return 0x130 | kUnreachable;
            }
            if (m4 != 0xffffffffu) {
                if ((g & ~m4) == 0) {
                    same_as("gateway", "network", gw4);
                    return 0x130 | kNetAddr;
                }
                if (g == bcast) {
                    same_as("gateway", "broadcast", gw4);
                    return 0x130 | kBroadcast;
                }
            }
        }
    } else if (nif->v4.mode == J4SYS_NET_DHCP && gw4[0]) {
        // The interface's network is unknown before the lease, so only the gateway's own form can
        // be checked.
        sockaddr_in sg{};
        if ((r = v4check(&sg, gw4, 16, 0x130)) != 0)
            return r;
    }

    // Zero unless IPv6 is manual; dns6_check then treats every server as on the link.
    In6 net6, mask6v;
    if (nif->v6.mode == J4SYS_NET_MANUAL) {
        sockaddr_in6 sa{};
        if ((r = fpnet::ipv6_check(&sa, nif->v6.a[0].addr, 0x170)) != 0)
            return r;
        if (nif->v6.a[0].prefixlen > 128 || nif->v6.a[0].prefixlen < 0)
            return 0x180 | kRange;
        mask6v = mask6(nif->v6.a[0].prefixlen);
        net6 = and6(of(sa), mask6v);
        if (net6 == of(sa)) {
            same_as("IPv6", "network", nif->v6.a[0].addr);
            return 0x170 | kNetAddr;
        }
        if (gw6[0]) {
            sockaddr_in6 sg{};
            if ((r = fpnet::ipv6_check(&sg, gw6, 0x190)) != 0)
                return r;
            In6 g = of(sg);
            // A link-local gateway is reached over the link itself, whatever the interface's
            // prefix, so the network comparisons do not apply to it.
            if (!link_local(g)) {
                if (g == net6) {
                    same_as("IPv6 gateway", "network", gw6);
                    return 0x190 | kNetAddr;
                }
                if (and6(g, mask6v) != net6) {
                    unreachable("IPv6 gateway", gw6);
                    return 0x190 | kUnreachable;
                }
            }
        }
    } else if ((nif->v6.mode == J4SYS_NET_DHCP || nif->v6.mode == J4SYS_NET_AUTO) && gw6[0]) {
        sockaddr_in6 sg{};
        if ((r = fpnet::ipv6_check(&sg, gw6, 0x190)) != 0)
            return r;
    }

    // Contradictory DNS choices are switched off here with a warning and the check goes on;
    // j4sys_address_check2 refuses them with 0x14B instead.
    if (nif->v4.mode == J4SYS_NET_OFF && nif->v6.mode == J4SYS_NET_OFF) {
        j4sys_syslog(LOG_WARNING, "Since both setup of IPv4 and IPv6 was OFF, DNS also turns OFF a setup.");
        dns->mode = J4SYS_NET_OFF;
    } else if (dns->mode == J4SYS_NET_DHCP && nif->v4.mode != J4SYS_NET_DHCP &&
               nif->v6.mode != J4SYS_NET_DHCP) {
        j4sys_syslog(LOG_WARNING,
                     "A setup of DNS was set to DHCP although neither of IPv4 and IPv6 of the setup "
                     "was DHCP. DNS setting is fallback to OFF.");
        dns->mode = J4SYS_NET_OFF;
    } else if (dns->mode == J4SYS_NET_MANUAL) {
        if (dns->domain[0] && ::fqdn_check(dns->domain) != 0)
            return 0x140 | kSyntax;
        if (!dns->server[0][0])
            return 0x150 | kMissing;
        for (int n = 0; n < 2; ++n) {
            int factor = n == 0 ? 0x150 : 0x160;
            if (n == 1) {
                if (!dns->server[1][0])
                    break;
                // A second server equal to the first is cleared, not reported, so the writer does
                // not see it twice.
                if (strncmp(dns->server[1], dns->server[0], sizeof dns->server[0]) == 0) {
                    dns->server[1][0] = '\0';
                    break;
                }
            }
            if (strchr(dns->server[n], ':')) {
                sockaddr_in6 s6{};
                r = dns6_check(nif, dns, gw6, &s6, net6, mask6v, factor);
            } else {
                sockaddr_in s4{};
                r = dns4_check(nif, dns, gw4, &s4, a4, m4, factor);
            }
            if (r != 0)
                return r;
        }
    }

    // Set whatever the DNS mode is, as this form has only one interface that could carry the keys.
    copy_field(dns->iface, nif->name);
    dns->iface[sizeof dns->iface - 1] = '\0';
    if ((r = hostname_check(hostname)) != 0)
        return r;
    j4sys_syslog(LOG_INFO, "%s: OK (%s, %s, %s)", fn, fpnet::mode2str(nif->v4.mode),
                 fpnet::mode2str(dns->mode), fpnet::mode2str(nif->v6.mode));
    return 0;
}

namespace {

// One row per interface, at the same index as in nif, in host byte order. Rows of interfaces that
// are not manual stay zero, and a zero mask would match every address, so each loop must test
// manual first.
struct V4Row {
    bool manual = false;
    uint32_t addr = 0, mask = 0, net = 0, bcast = 0;
};
// The IPv6 counterpart of V4Row, with the same rule that manual must be tested before the network
// is used.
struct V6Row {
    bool manual = false;
    In6 addr, mask, net;
};

// The passes depend on each other: the IPv4 rows and counters feed the overlap and gateway tests,
// the IPv6 ones do the same, and the DNS tests need both sets and the accepted gateways. The
// counters tell whether a family is on at all and whether some interface gets its network
// dynamically, in which case reachability cannot be ruled out.
int check2(j4sys_netif* nif, int count, j4sys_gw4* gw4, j4sys_gw6* gw6, j4sys_dns* dns, char* hostname) {
    std::vector<V4Row> t4(static_cast<size_t>(count));
    std::vector<V6Row> t6(static_cast<size_t>(count));
    int r;
    int v4on = 0, v4dhcp = 0, v6on = 0, v6dyn = 0;

    for (int i = 0; i < count; ++i) {
        j4sys_netif& n = nif[i];
        int pos = 0x100 * i;
        // eth1 is accepted even when the kernel does not know it, and the loopback interface is
        // refused although the kernel does. For the second entry the result is 0x1B9 + 0x100 =
        // 0x2B9.
        if (strcmp(n.name, "eth1") != 0 && (!kernel_knows(n.name) || strcmp(n.name, "lo") == 0)) {
            j4sys_syslog(LOG_DEBUG, "nif->name: %s", n.name);
            return (0x1B0 | kNoDev) + pos;
        }
        if (n.v4.mode != J4SYS_NET_OFF)
            ++v4on;
        if (n.v4.mode == J4SYS_NET_DHCP)
            ++v4dhcp;
        if (n.v4.mode != J4SYS_NET_MANUAL)
            continue;
        sockaddr_in sa{}, sm{};
        if ((r = v4check(&sa, n.v4.addr, sizeof n.v4.addr, 0x110, pos)) != 0)
            return r;
        // Here the record's own prefix is passed, so a value from 8 to 30 replaces whatever the
        // netmask text says.
        prefix_text_to_mask(n.v4.netmask, sizeof n.v4.netmask, n.v4.prefix);
        if ((r = v4check(&sm, n.v4.netmask, sizeof n.v4.netmask, 0x120, pos)) != 0)
            return r;
        V4Row& row = t4[static_cast<size_t>(i)];
        row.manual = true;
        row.addr = v4(sa);
        row.mask = v4(sm);
        int ones = leading_ones32(row.mask);
        // Only /8 to /30 pass. That leaves a host part of at least two bits, so the network and
        // broadcast tests below need no exception for an all-ones mask. A mask with a hole, such
        // as 0xff00ff00, counts 8 here and is caught by contiguous() next.
        if (ones == 32 || ones < 8 || ones > 30)
            return (0x120 | 1) + pos;
        n.v4.prefix = static_cast<int8_t>(ones);
        if (!contiguous(row.mask)) {
            j4sys_syslog(LOG_ERR, "wrang bit pattern: %s(%08x)", n.v4.netmask, row.mask);
            return (0x120 | kPattern) + pos;
        }
        row.net = row.addr & row.mask;
        row.bcast = row.net | ~row.mask;
        if (row.addr == row.net) {
            same_as("IP", "network", n.v4.addr);
            return (0x110 | kNetAddr) + pos;
        }
        if (row.addr == row.bcast) {
            same_as("IP", "broadcast", n.v4.addr);
            return (0x110 | kBroadcast) + pos;
        }
        sockaddr_in sb = sa;
        sb.sin_addr.s_addr = htonl(row.bcast);
        if ((r = ::sa2str(reinterpret_cast<sockaddr*>(&sb), sizeof sb, n.v4.broadaddr, sizeof n.v4.broadaddr,
                          const_cast<char*>("broadaddr"))) != 0)
            return r;
    }

    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const V4Row &x = t4[static_cast<size_t>(i)], &y = t4[static_cast<size_t>(j)];
            if (!x.manual || !y.manual)
                continue;
            // Tested before the overlap, which equal addresses would also trigger, so that the log
            // names the real cause. Both return 0x11A without a position, since two interfaces are
            // involved.
            if (x.addr == y.addr) {
                j4sys_syslog(LOG_ERR, "%s and %s is same address: %s", nif[i].name, nif[j].name,
                             nif[i].v4.addr);
                return 0x110 | kOverlap;
            }
            bool ji = (y.addr & x.mask) == x.net, ij = (x.addr & y.mask) == y.net;
            if (ji || ij) {
                if (ji)
                    j4sys_syslog(LOG_DEBUG, "(%08x & %08x) == %08x", y.addr, x.mask, x.net);
                else
                    j4sys_syslog(LOG_DEBUG, "(%08x & %08x) == %08x", x.addr, y.mask, y.net);
                j4sys_syslog(LOG_ERR, "%s/%d and %s/%d have overlapped", nif[i].v4.addr, nif[i].v4.prefix,
                             nif[j].v4.addr, nif[j].v4.prefix);
                return 0x110 | kOverlap;
            }
        }
    }

    // Gives the index in nif, or -1 for an empty or unlisted name. The gateway checks below let an
    // unlisted name pass and only refuse a listed interface whose mode cannot supply a gateway.
    auto find = [&](const char* iface) -> int {
        for (int i = 0; i < count; ++i)
            if (iface[0] && strncmp(iface, nif[i].name, 16) == 0)
                return i;
        return -1;
    };

    bool gw4_accepted = false;
    if (gw4->mode == J4SYS_NET_DHCP) {
        if (!gw4->iface[0])
            return 0x130 | 1;
        int k = find(gw4->iface);
        if (k >= 0 && (nif[k].v4.mode == J4SYS_NET_OFF || nif[k].v4.mode == J4SYS_NET_MANUAL))
            return 0x130 | kModes;
    } else if (gw4->mode != J4SYS_NET_MANUAL || !gw4->addr[0]) {
        // Any other mode, or a manual gateway without an address, counts as no gateway; wiping the
        // record removes leftover names and addresses.
        memset(gw4, 0, sizeof *gw4);
    } else {
        if (v4on == 0)
            return 0x130 | kModes;
        sockaddr_in sg{};
        if ((r = v4check(&sg, gw4->addr, sizeof gw4->addr, 0x130)) != 0)
            return r;
        uint32_t g = v4(sg);
        bool inside = false;
        for (int i = 0; i < count; ++i) {
            const V4Row& row = t4[static_cast<size_t>(i)];
            if (!row.manual)
                continue;
            int pos = 0x100 * i;
            if (g == row.net) {
                same_as("gateway", "network", gw4->addr);
                return (0x130 | kNetAddr) + pos;
            }
            if (g == row.bcast) {
                same_as("gateway", "broadcast", gw4->addr);
                return (0x130 | kBroadcast) + pos;
            }
            // The gateway's interface is taken from the network that holds it, replacing the
            // caller's. The overlap test above leaves at most one manual network that can match.
            if ((g & row.mask) == row.net) {
                copy_field(gw4->iface, nif[i].name);
                inside = true;
            }
        }
        // Outside the manual networks the gateway is still accepted if an interface uses DHCP, as
        // its network is not known at this point.
        if (!inside && v4dhcp == 0) {
            unreachable("gateway", gw4->addr);
            return 0x130 | kUnreachable;
        }
        // Set only for a manual gateway that passed; the DNS tests then accept IPv4 servers
        // outside the interfaces' networks.
        gw4_accepted = true;
    }

    for (int i = 0; i < count; ++i) {
        j4sys_netif& n = nif[i];
        int pos = 0x100 * i;
        if (n.v6.mode != J4SYS_NET_OFF)
            ++v6on;
        // Automatic set-up counts with DHCP here, because in both cases the network is learned
        // later.
        if (n.v6.mode == J4SYS_NET_DHCP || n.v6.mode == J4SYS_NET_AUTO)
            ++v6dyn;
        if (n.v6.mode != J4SYS_NET_MANUAL)
            continue;
        sockaddr_in6 sa{};
        if ((r = fpnet::ipv6_check(&sa, n.v6.a[0].addr, 0x170)) != 0)
            return at(r, pos);
        if (n.v6.a[0].prefixlen > 128 || n.v6.a[0].prefixlen < 0)
            return (0x180 | kRange) + pos;
        V6Row& row = t6[static_cast<size_t>(i)];
        row.manual = true;
        row.addr = of(sa);
        row.mask = mask6(n.v6.a[0].prefixlen);
        row.net = and6(row.addr, row.mask);
        if (row.addr == row.net) {
            same_as("IPv6", "network", n.v6.a[0].addr);
            return (0x170 | kNetAddr) + pos;
        }
    }
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < count; ++j) {
            const V6Row &x = t6[static_cast<size_t>(i)], &y = t6[static_cast<size_t>(j)];
            if (i != j && x.manual && y.manual && and6(x.addr, y.mask) == y.net)
                return 0x170 | kOverlap;
        }

    bool gw6_accepted = false;
    if (gw6->mode == J4SYS_NET_DHCP || gw6->mode == J4SYS_NET_AUTO) {
        if (!gw6->iface[0])
            return 0x190 | 1;
        int k = find(gw6->iface);
        if (k >= 0 && (nif[k].v6.mode == J4SYS_NET_OFF || nif[k].v6.mode == J4SYS_NET_MANUAL))
            return 0x190 | kModes;
    } else if (gw6->mode != J4SYS_NET_MANUAL || !gw6->addr[0]) {
        memset(gw6, 0, sizeof *gw6);
    } else {
        if (v6on == 0)
            return 0x190 | kModes;
        sockaddr_in6 sg{};
        if ((r = fpnet::ipv6_check(&sg, gw6->addr, 0x190)) != 0)
            return r;
        In6 g = of(sg);
        // A link-local gateway is not compared with the interfaces' networks; its scope already
        // names the link.
        if (link_local(g)) {
            if (sg.sin6_scope_id == 0) {
                j4sys_syslog(LOG_ERR,
                             "scope id is not specified although IPv6 gateway is linklocal address: %s",
                             gw6->addr);
                return 0x190 | 1;
            }
        } else {
            bool inside = false;
            for (int i = 0; i < count; ++i) {
                const V6Row& row = t6[static_cast<size_t>(i)];
                if (!row.manual)
                    continue;
                if (g == row.net) {
                    same_as("IPv6 gateway", "network", gw6->addr);
                    return (0x190 | kNetAddr) + 0x100 * i;
                }
                if (and6(g, row.mask) == row.net)
                    inside = true;
            }
            // As for IPv4, an interface with a dynamic network makes it impossible to say that the
            // gateway is out of reach.
            if (!inside && v6dyn == 0) {
                unreachable("IPv6 gateway", gw6->addr);
                return 0x190 | kUnreachable;
            }
        }
        gw6_accepted = true;
    }

    if (v4on == 0 && v6on == 0 && dns->mode != J4SYS_NET_OFF) {
        j4sys_syslog(LOG_ERR, "DNS is enable although all the network interfaces are OFF.");
        return 0x140 | kModes;
    }
    // v6dyn cannot be used here, since it also counts automatic set-up; the lambda looks for DHCP
    // alone. DNS by DHCP with IPv6 merely automatic is therefore refused with 0x14B.
    if (dns->mode == J4SYS_NET_DHCP && v4dhcp == 0 && [&] {
            for (int i = 0; i < count; ++i)
                if (nif[i].v6.mode == J4SYS_NET_DHCP)
                    return false;
            return true;
        }()) {
        j4sys_syslog(LOG_ERR, "A setup of DNS is DHCP although no setup of a network interface is DHCP.");
        return 0x140 | kModes;
    }
    j4sys_syslog(LOG_DEBUG, "dns->mode: %d", dns->mode);
    if (dns->mode == J4SYS_NET_MANUAL) {
        j4sys_syslog(LOG_DEBUG, "domain: %s", dns->domain);
        j4sys_syslog(LOG_DEBUG, "server[0]: %s", dns->server[0]);
        j4sys_syslog(LOG_DEBUG, "server[1]: %s", dns->server[1]);
        if (dns->domain[0] && ::fqdn_check(dns->domain) != 0)
            return 0x140 | kSyntax;
        for (int e = 0; e < 3; ++e) {
            char* server = dns->server[e];
            // A repeated server is dropped and the first mention kept, so a primary given twice
            // stays the primary.
            for (int k = 0; k < e && server[0]; ++k)
                if (strncmp(server, dns->server[k], sizeof dns->server[0]) == 0)
                    server[0] = '\0';
            if (!server[0])
                continue;
            int factor = 0x150 + 16 * e;
            char label[32];
            snprintf(label, sizeof label, "DNS server[%d]", e);
            if (!strchr(server, ':')) {
                sockaddr_in s{};
                if ((r = v4check(&s, server, sizeof dns->server[0], factor)) != 0)
                    return r;
                if (v4on == 0) {
                    unreachable(label, server);
                    return factor | kUnreachable;
                }
                uint32_t a = v4(s);
                bool inside = false;
                for (int i = 0; i < count; ++i) {
                    const V4Row& row = t4[static_cast<size_t>(i)];
                    if (!row.manual)
                        continue;
                    if (a == row.net) {
                        same_as(label, "network", server);
                        return (factor | kNetAddr) + 0x100 * i;
                    }
                    if (a == row.bcast) {
                        same_as(label, "broadcast", server);
                        return (factor | kBroadcast) + 0x100 * i;
                    }
                    if ((a & row.mask) == row.net)
                        inside = true;
                }
                // A server is out of reach only if no manual network holds it, no interface uses
                // DHCP and no manual gateway was accepted. One of the three is enough.
                if (!inside && v4dhcp == 0 && !gw4_accepted) {
                    unreachable(label, server);
                    return factor | kUnreachable;
                }
            } else {
                sockaddr_in6 s{};
                if ((r = fpnet::ipv6_check(&s, server, factor)) != 0)
                    return r;
                if (v6on == 0) {
                    unreachable(label, server);
                    return factor | kUnreachable;
                }
                In6 a = of(s);
                bool inside = false;
                for (int i = 0; i < count; ++i) {
                    const V6Row& row = t6[static_cast<size_t>(i)];
                    if (!row.manual)
                        continue;
                    if (a == row.net) {
                        same_as(label, "network", server);
                        return (factor | kNetAddr) + 0x100 * i;
                    }
                    if (and6(a, row.mask) == row.net)
                        inside = true;
                }
                // The same rule for IPv6, where automatic set-up counts as a dynamic network as
                // well.
                if (!inside && v6dyn == 0 && !gw6_accepted) {
                    unreachable(label, server);
                    return factor | kUnreachable;
                }
            }
        }
        // The writer takes the first two entries as DNS1 and DNS2: the servers left move up.
        int kept = 0;
        // kept never passes e, so a server is copied only towards the front and none is
        // overwritten before it was read. An empty first entry followed by B and C becomes B, C,
        // empty.
        for (int e = 0; e < 3; ++e) {
            if (!dns->server[e][0])
                continue;
            if (kept != e)
                memcpy(dns->server[kept], dns->server[e], sizeof dns->server[0]);
            ++kept;
        }
        for (int e = kept; e < 3; ++e)
            memset(dns->server[e], 0, sizeof dns->server[e]);
        // Tested after the move, so an empty primary is accepted as long as another server is
        // given; only a list with no server left yields 0x151.
        if (!dns->server[0][0])
            return 0x150 | kMissing;
        // Picks the first interface that is on in either family. One exists, because DNS with
        // everything off was refused above.
        for (int i = 0; i < count; ++i)
            if (nif[i].v4.mode != J4SYS_NET_OFF || nif[i].v6.mode != J4SYS_NET_OFF) {
                copy_field(dns->iface, nif[i].name);
                break;
            }
    } else if (dns->mode == J4SYS_NET_DHCP) {
        // The first interface with DHCP in either family carries the keys, as its lease can supply
        // the servers.
        int k = -1;
        for (int i = 0; i < count && k < 0; ++i)
            if (nif[i].v4.mode == J4SYS_NET_DHCP || nif[i].v6.mode == J4SYS_NET_DHCP)
                k = i;
        for (int i = 0; i < count && k < 0; ++i)
            if (nif[i].v6.mode == J4SYS_NET_AUTO)
                k = i;
        if (k >= 0)
            copy_field(dns->iface, nif[k].name);
    }
    j4sys_syslog(LOG_DEBUG, "dns->iface: %s", dns->iface);
    return hostname_check(hostname);
}

} // namespace

// A null pointer or an empty array gives 14, which lies below the findings. The summary covers the
// first two interfaces, while check2 examines all count of them. Wrapping check2 gives its many
// returns one place where the result is logged.
int j4sys_address_check2(j4sys_netif* nif, int count, j4sys_gw4* gw4, j4sys_gw6* gw6, j4sys_dns* dns,
                         char* hostname) {
    if (!nif || count < 1 || !gw4 || !gw6 || !dns || !hostname)
        return 14;
    char summary[10];
    mode_summary(summary, &nif[0], count > 1 ? &nif[1] : nullptr, gw4, gw6, dns);
    j4sys_syslog(LOG_INFO, "%s: mode: %s", "start checking", summary);
    int r = check2(nif, count, gw4, gw6, dns, hostname);
    if (r != 0)
        j4sys_syslog(LOG_ERR, "%s: NG (%#x)", "j4sys_address_check2", r);
    else
        j4sys_syslog(LOG_INFO, "%s: OK", "j4sys_address_check2");
    return r;
}

} // namespace fpnet
