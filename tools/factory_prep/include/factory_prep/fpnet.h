// The factory tool's network module: the multi-interface form of the library's network code. It
// handles every interface of the unit, keeps four IPv6 addresses and three DNS servers per record and
// writes the gateway and DNS keys so that exactly one interface (or none) carries them. Its records
// and functions live in their own namespace, apart from libj4sys's single-interface ones of the same
// names. Results follow the library's network convention: 0 or a positive errno value unless said.
#pragma once

#include <j4sys_net.h> // net_mode_t, edit_t and the one configuration-file rewrite `edit`

#include <cstddef>
#include <cstdint>
#include <netinet/in.h>

namespace fpnet {

struct j4sys_v4 {
    char enable;
    char addr[16];
    char broadaddr[16];
    char netmask[16]; // dotted, or a prefix length as a number (the checks convert it)
    int8_t prefix;
    net_mode_t mode;
};

struct j4sys_v6addr {
    char addr[46];
    int prefixlen;
    char scope[8]; // "global", "link" or "site"
};

struct j4sys_v6 {
    char enable;
    j4sys_v6addr a[4]; // [0] first global or site address, [1] link-local, [2] [3] further globals
    net_mode_t mode;
};

struct j4sys_netif {
    uint8_t index;
    char name[16];
    char linkup;
    char hwaddr[18];
    j4sys_v4 v4;
    j4sys_v6 v6;
};

struct j4sys_dns {
    char domain[1025];
    char server[3][46];
    char iface[16]; // the interface whose file carries the DNS keys
    net_mode_t mode;
};

struct j4sys_gw4 {
    char iface[16];
    char addr[16];
    net_mode_t mode;
};

struct j4sys_gw6 {
    char iface[16];
    char addr[46]; // a link-local gateway carries "%" and its interface
    net_mode_t mode;
};

typedef char ifname_t[16];

// ---- records, interface list ----
int j4sys_get_ifname_list(ifname_t** pifn);
int ifname_compare(const char* a, const char* b);
int get_default_ifname(char* name);
// Forgets the default interface (tests only; the program fills it once).
void reset_default_ifname();
const char* mode2str(net_mode_t mode);

// ---- writers ----
int j4sys_set_netif(const char* if_name, j4sys_netif* nif);
int j4sys_set_ipv4_default_gateway(const char* gateway);
int j4sys_set_ipv4_default_gateway2(j4sys_gw4* gw);
int j4sys_set_ipv6_default_gateway(const char* gateway);
int j4sys_set_ipv6_default_gateway2(j4sys_gw6* gw);
int j4sys_set_dns_settings(j4sys_dns* dns);

// ---- readers ----
int is_sysctl_on(const char* file);
int get_mode(const char* name, net_mode_t* v4, net_mode_t* v6);
int j4sys_get_netif(const char* name, j4sys_netif* nif);
int j4sys_get_dns_settings(j4sys_dns* dns);
int j4sys_get_ipv4_default_gateway2(j4sys_gw4* gw);
int j4sys_get_ipv4_default_gateway(char* str);
int j4sys_get_ipv6_default_gateway2(j4sys_gw6* gw);
int j4sys_get_ipv6_default_gateway(char* str);
long long strtoui(const char* text, int base);

// ---- settings checks: 0 or a finding code (0x100 per interface position + item * 16 + kind) ----
int ipv6_check(sockaddr_in6* sin6, char* addr, int factor);
int j4sys_address_check(j4sys_netif* nif, char* gw4, char* gw6, j4sys_dns* dns, char* hostname);
int j4sys_address_check2(j4sys_netif* nif, int count, j4sys_gw4* gw4, j4sys_gw6* gw6, j4sys_dns* dns,
                         char* hostname);

// ---- restart and report ----
// HOSTNAME of the network file into name (empty when there is none); 0, or the open error.
int get_sysconfig_hostname(char* name, size_t len);
int j4sys_network_restart();
void print_network_info(int restart_ok);
// The nine-character mode summary of the report and of the second settings check (10 bytes out).
void mode_summary(char* out, const j4sys_netif* n1, const j4sys_netif* n2, const j4sys_gw4* gw4,
                  const j4sys_gw6* gw6, const j4sys_dns* dns);

} // namespace fpnet
