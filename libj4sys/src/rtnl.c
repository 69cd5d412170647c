/* A minimal routing netlink client: one socket per process, a dump request for the IPv6 interface
 * addresses, and a receiver that walks the reply until the end of the dump. */
#define _GNU_SOURCE
#include "j4sys.h"
#include "j4sys_net.h"

#include <errno.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <string.h>
#include <sys/socket.h>
#include <syslog.h>
#include <time.h>
#include <unistd.h>

/* Asks the kernel for its IPv6 interface addresses and checks that the reply is well formed; no
   address is extracted from it. rtnl_open comes first, because it makes the socket that the other
   calls find in rtnl_fd and seeds rtnl_seq. Then rtnl_req sends one request, rtnl_res receives
   until the dump ends, and rtnl_close gives the socket back. rtnl_parse needs no socket: it walks
   messages that already lie in a buffer. The shared globals carry no lock. */
int rtnl_fd = -1;
int rtnl_seq;

static struct sockaddr_nl rtnl_local;

int rtnl_open(void) {
    static const char fn[] = "rtnl_open";
    int sndbuf = 32768, rcvbuf = 1048576;
    socklen_t alen;
    int r;

    rtnl_fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (rtnl_fd < 0) {
        j4sys_syslog(LOG_ERR, "%s: rtnl socket: %m", fn);
        return -1;
    }
    if ((r = setsockopt(rtnl_fd, SOL_SOCKET, SO_SNDBUF, &sndbuf, sizeof sndbuf)) < 0) {
        j4sys_syslog(LOG_ERR, "%s: setsockopt(SO_SNDBUF): %m", fn);
        goto fail;
    }
    if ((r = setsockopt(rtnl_fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf)) < 0) {
        j4sys_syslog(LOG_ERR, "%s: setsockopt(SO_RCVBUF): %m", fn);
        goto fail;
    }
    /* With nl_pid left at 0 the kernel picks the port id at the bind; getsockname then reads the
       chosen address back into rtnl_local. */
    memset(&rtnl_local, 0, sizeof rtnl_local);
    rtnl_local.nl_family = AF_NETLINK;
    if ((r = bind(rtnl_fd, (struct sockaddr*)&rtnl_local, sizeof rtnl_local)) < 0) {
        j4sys_syslog(LOG_ERR, "%s: bind: %m", fn);
        goto fail;
    }
    alen = sizeof rtnl_local;
    if ((r = getsockname(rtnl_fd, (struct sockaddr*)&rtnl_local, &alen)) < 0) {
        j4sys_syslog(LOG_ERR, "%s: getsockname: %m", fn);
        goto fail;
    }
    if (alen != sizeof rtnl_local) {
        j4sys_syslog(LOG_ERR, "%s: Wrong address length: %d (!= %d)", fn, (int)alen, (int)sizeof rtnl_local);
        r = -1;
        goto fail;
    }
    if (rtnl_local.nl_family != AF_NETLINK)
        j4sys_syslog(LOG_ERR, "%s: Wrong address family: %d", fn, rtnl_local.nl_family);
    /* rtnl_req raises the counter before using it: after a seed of 1000 the first request carries
       1001. */
    rtnl_seq = (int)time(NULL);
    return 0;
fail:
    /* no descriptor is left behind under the old number: a later rtnl_close must not close whatever
     * the process opened under it since */
    close(rtnl_fd);
    rtnl_fd = -1;
    return r;
}

int rtnl_req(void) {
    struct {
        struct nlmsghdr nlh;
        struct rtgenmsg g;
        /* Fills the one-byte rtgenmsg up to netlink's four-byte alignment: 16 + 1 + 3 = 20 bytes,
           which is both nlmsg_len and the return value of a full send. */
        unsigned char pad[3];
    } req;
    struct sockaddr_nl kernel;
    ssize_t n;

    memset(&req, 0, sizeof req);
    req.nlh.nlmsg_len = sizeof req;
    req.nlh.nlmsg_type = RTM_GETADDR;
    /* ROOT and MATCH together ask for a dump, so the reply is the whole table, ended by
       NLMSG_DONE. */
    req.nlh.nlmsg_flags = NLM_F_REQUEST | NLM_F_ROOT | NLM_F_MATCH;
    req.nlh.nlmsg_pid = 0;
    req.nlh.nlmsg_seq = (unsigned)++rtnl_seq;
    req.g.rtgen_family = AF_INET6;
    memset(&kernel, 0, sizeof kernel);
    kernel.nl_family = AF_NETLINK;
    n = sendto(rtnl_fd, &req, sizeof req, 0, (struct sockaddr*)&kernel, sizeof kernel);
    if (n < 0) {
        j4sys_syslog(LOG_ERR, "%s: send: %m", "rtnl_req");
        return -1;
    }
    return (int)n;
}

/* Walks the attributes of one address message; they are only checked, nothing is taken. */
static void walk_attributes(const struct nlmsghdr* h) {
    /* The attributes start behind both aligned headers, at 16 + 8 = 24. */
    size_t off = NLMSG_HDRLEN + NLMSG_ALIGN(sizeof(struct ifaddrmsg));
    while (off + sizeof(struct rtattr) <= h->nlmsg_len) {
        const struct rtattr* a = (const struct rtattr*)((const unsigned char*)h + off);
        /* A length below the attribute header would stall the walk (0 would never advance), and
           one beyond the message would lead it into foreign bytes. */
        if (a->rta_len < sizeof(struct rtattr) || off + a->rta_len > h->nlmsg_len)
            break;
        off += RTA_ALIGN(a->rta_len);
    }
}

/* Blocks until the dump ends. Each datagram overwrites the one before, so at the return buf holds
   only the last. The result is the buffer's size on NLMSG_DONE, not a count of received bytes; 0
   means end of file and a negative value an error. */
ssize_t rtnl_res(unsigned char* buf, size_t size) {
    static const char fn[] = "rtnl_res";
    struct sockaddr_nl from;
    struct iovec iov;
    struct msghdr msg;

    if (!buf)
        return -1;
    for (;;) {
        ssize_t got;
        size_t off = 0;
        iov.iov_base = buf;
        iov.iov_len = size;
        /* Rebuilt for each receive, because recvmsg writes the address length and flags back into
           msg. */
        memset(&msg, 0, sizeof msg);
        msg.msg_name = &from;
        msg.msg_namelen = sizeof from;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        got = recvmsg(rtnl_fd, &msg, 0);
        if (got < 0) {
            if (errno == EAGAIN || errno == EINTR)
                continue;
            j4sys_syslog(LOG_ERR, "%s: rcvmsg: %m", fn);
            return got;
        }
        if (got == 0) {
            j4sys_syslog(LOG_ERR, "%s: EOF on netlink", fn);
            return 0;
        }
        while (off + sizeof(struct nlmsghdr) <= (size_t)got) {
            const struct nlmsghdr* h = (const struct nlmsghdr*)(buf + off);
            size_t remain = (size_t)got - off;
            /* A malformed length ends only this datagram; the outer loop goes on to the next one. */
            if (h->nlmsg_len < sizeof(struct nlmsghdr) || h->nlmsg_len > remain)
                break;
            if (h->nlmsg_type == NLMSG_DONE) {
                j4sys_syslog(LOG_INFO, "%s: nlmsg done", fn);
                return (ssize_t)size;
            }
            if (h->nlmsg_type == NLMSG_ERROR) {
                if (h->nlmsg_len >= NLMSG_LENGTH(sizeof(struct nlmsgerr))) {
                    const struct nlmsgerr* e = NLMSG_DATA(h);
                    /* The kernel sends a negative errno value; turned positive, it lets %m print
                       its text. */
                    errno = -e->error;
                    j4sys_syslog(LOG_ERR, "%s: nlmsg: %m", fn);
                } else {
                    j4sys_syslog(LOG_ERR, "%s: nlmsg: truncated", fn);
                }
                return -1;
            }
            walk_attributes(h);
            /* The next header starts on a four-byte boundary: a message of 21 bytes moves the
               offset by 24. */
            off += NLMSG_ALIGN(h->nlmsg_len);
        }
    }
}

/* Only steps over the message headers and returns 0 whether it reaches the end, NLMSG_DONE or a
   malformed length. */
int rtnl_parse(unsigned char* buf, int msglen) {
    size_t off = 0;
    if (!buf || msglen <= 0)
        return 0;
    while (off + sizeof(struct nlmsghdr) <= (size_t)msglen) {
        const struct nlmsghdr* h = (const struct nlmsghdr*)(buf + off);
        if (h->nlmsg_len < sizeof(struct nlmsghdr) || h->nlmsg_len > (size_t)msglen - off ||
            h->nlmsg_type == NLMSG_DONE)
            break;
        off += NLMSG_ALIGN(h->nlmsg_len);
    }
    return 0;
}

int rtnl_close(void) {
    if (rtnl_fd > 0)
        return close(rtnl_fd);
    return -1;
}
