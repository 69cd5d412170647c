/* libj4sys network settings: the records that carry them, the key=value configuration file editor
 * and its writers, the validation of a proposed setting, the readers of the live network state, the
 * restart of the network service and the routing netlink client.
 * Unlike the rest of the library, most functions here return 0 or a positive errno value. */
#ifndef J4SYS_NET_H
#define J4SYS_NET_H

#include <netinet/in.h>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    J4SYS_NET_OFF = 0,
    J4SYS_NET_MANUAL = 1,
    J4SYS_NET_DHCP = 2,
    J4SYS_NET_AUTO = 3,
} net_mode_t;

typedef struct {
    char enable;
    char addr[16];
    char broadaddr[16];
    char netmask[16];
    net_mode_t mode;
} j4sys_v4;

typedef struct {
    char addr[46];
    int prefixlen;
    char scope[8];
} j4sys_v6addr;

typedef struct {
    char enable;
    j4sys_v6addr a[3]; /* [0] first global/site address, [1] link-local, [2] a further global one */
    net_mode_t mode;
} j4sys_v6;

typedef struct {
    char name[16];
    char linkup;
    char hwaddr[18];
    j4sys_v4 v4;
    j4sys_v6 v6;
} j4sys_netif;

typedef struct {
    char domain[1025];
    char server[2][46];
    net_mode_t mode;
} j4sys_dns;

/* ---- configuration files ---- */

enum { REPLACE = 0, DELETE = 1 };

typedef struct {
    int op;
    const char* key;
    const char* value;
} edit_t;

/* Applies n changes to the key=value file at path (a full path; created with its folder when
 * missing). Comment and blank lines are dropped, every line of a key is changed (replaced or
 * deleted), keys not met are appended. The file is replaced atomically with mode 0644. >= 0 or a negative errno. */
int edit(const char* path, edit_t* param, unsigned n);
/* 0 when the interface exists ("eth0" and "eth1" always do), ENODEV when not, negative errno when
 * the interface list cannot be read. */
int if_name_check(const char* if_name);

int j4sys_set_netif(const char* if_name, j4sys_netif* nif);
int j4sys_set_dns_settings(j4sys_dns* dns);
int j4sys_set_ipv4_default_gateway(char* gateway);
int j4sys_set_ipv6_default_gateway(char* gateway);
int j4sys_set_hostname(const char* str);

/* ---- validation: 0x100 + field * 16 + reason ---- */

#define J4SYS_CHK_IPV4_ADDR 0x110
#define J4SYS_CHK_IPV4_MASK 0x120
#define J4SYS_CHK_IPV4_GW 0x130
#define J4SYS_CHK_DNS_DOMAIN 0x140
#define J4SYS_CHK_DNS_PRIMARY 0x150
#define J4SYS_CHK_DNS_SECONDARY 0x160
#define J4SYS_CHK_IPV6_ADDR 0x170
#define J4SYS_CHK_IPV6_PREFIX 0x180
#define J4SYS_CHK_IPV6_GW 0x190
#define J4SYS_CHK_HOSTNAME 0x1a0
#define J4SYS_CHK_IFACE 0x1b0

int j4sys_address_check(j4sys_netif* nif, char* gw4, char* gw6, j4sys_dns* dns, char* hostname);
int fqdn_check(const char* fqdn);
int ipv4_check(struct sockaddr_in* sin, char* addr, size_t len, int code);
int ipv6_check(struct sockaddr_in6* sin6, char* addr, int code);
int dns4_addr_check(j4sys_netif* nif, j4sys_dns* dns, char* gw4, struct sockaddr_in* sin, in_addr_t addr,
                    in_addr_t mask, int code);
int dns6_addr_check(j4sys_netif* nif, j4sys_dns* dns, char* gw6, struct sockaddr_in6* sin6,
                    struct in6_addr* a6, struct in6_addr* m6, int code);
int sa2str(struct sockaddr* sa, socklen_t salen, char* str, size_t len, char* label);
const char* mode2str(net_mode_t mode);

/* ---- live network state and restart ---- */

/* The interface's addresses, flags and MAC from the kernel (entries named if_name itself or its alias
 * labels "if_name:N"; never another interface whose name begins the same), its modes from the files. */
int j4sys_get_netif(const char* if_name, j4sys_netif* nif);
int get_mode(const char* name, net_mode_t* v4, net_mode_t* v6);
int is_sysctl_on(char* file);
int j4sys_get_dns_settings(j4sys_dns* dns);
int j4sys_get_ipv4_default_gateway(char* str);
int j4sys_get_ipv6_default_gateway(char* str);
int j4sys_get_hostname(char* str);
int j4sys_set_hostname_immediately(const char* hostname);
int j4sys_network_restart(void);

/* ---- routing netlink ---- */

extern int rtnl_fd;
extern int rtnl_seq;

int rtnl_open(void);
int rtnl_req(void);
ssize_t rtnl_res(unsigned char* buf, size_t size);
int rtnl_parse(unsigned char* buf, int msglen);
int rtnl_close(void);

#ifdef __cplusplus
}
#endif

#endif
