// Applying the written settings: the kernel host name from the network file, a restart of the
// distribution's network service through the command service, and the report of the state that
// results (up to two interfaces, the default gateways and DNS) in the system log.
#include "fpnet_internal.h"

#include <j4sys.h>
#include <j4sys_cmd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <syslog.h>
#include <unistd.h>

namespace fpnet {

namespace {

// The running host name lives in the kernel; tests that redirect live state get the kernel's
// hostname file under J4SYS_LIVE_ROOT, and a process under a test root never renames the host.
int set_kernel_hostname(const char* name) {
    // The length leaves out the newline added to the file text. A name of 64 characters passes the
    // check below, one of 65 is refused with EINVAL.
    size_t len = strlen(name);
    const char* live = getenv("J4SYS_LIVE_ROOT");
    if (live && *live) {
        std::string path = live_path("/proc/sys/kernel/hostname");
        std::string text = std::string(name) + "\n";
        if (path.empty() || len > 64) {
            errno = path.empty() ? ENAMETOOLONG : EINVAL;
            return -1;
        }
        int r = j4sys_write_file_atomic(path.c_str(), text.data(), text.size(), 0644);
        // The writer's negative result becomes errno here, so every failure leaves as -1 with
        // errno set, as sethostname does, and the caller can log it with %m.
        if (r != 0)
            errno = -r;
        return r == 0 ? 0 : -1;
    }
    // This counts as success: j4sys_network_restart carries on to the service command although the
    // name was only logged.
    if (j4sys_no_fallback()) {
        j4sys_syslog(LOG_INFO, "running host name left as it is under a test root: %s", name);
        return 0;
    }
    return sethostname(name, len);
}

// The sign picks the message table: glibc's resolver errors are negative, errno values positive.
// So -2 is worded by gai_strerror and 6 by strerror.
const char* error_text(int r) {
    return r < 0 ? gai_strerror(r) : strerror(r);
}

// The result is either a fixed word or buf itself, so buf must live as long as the result is used.
// J4SYS_NET_AUTO has a word for IPv6 only; for IPv4 it is printed as a number.
const char* gw_word(net_mode_t m, bool v6, char* buf, size_t len) {
    if (m == J4SYS_NET_MANUAL)
        return "static";
    if (m == J4SYS_NET_DHCP)
        return "dhcp";
    if (v6 && m == J4SYS_NET_AUTO)
        return "auto";
    snprintf(buf, len, "%d", static_cast<int>(m));
    return buf;
}

} // namespace

// A return of 0 means the file could be read, not that a name was found: without a HOSTNAME line,
// name stays empty. A failed open returns the positive errno.
int get_sysconfig_hostname(char* name, size_t len) {
    if (!name || len == 0)
        return 14;
    // Emptied before anything can fail, because j4sys_network_restart ignores the result and looks
    // only at the string.
    name[0] = '\0';
    std::string path = sys_path(kNetwork);
    FILE* f = path.empty() ? nullptr : fopen(path.c_str(), "re");
    if (!f) {
        int e = path.empty() ? ENAMETOOLONG : errno;
        errno = e;
        j4sys_syslog(LOG_ERR, "%s: fopen(%s): %m", "get_sysconfig_hostname", path.c_str());
        return e;
    }
    char line[1035];
    while (fgets(line, sizeof line, f)) {
        if (line[0] == '\n' || line[0] == '#')
            continue;
        // Cutting at the first CR or LF keeps a carriage return out of the value, which would
        // otherwise also hide the closing quote from the test below.
        line[strcspn(line, "\r\n")] = '\0';
        char* eq = strchr(line, '=');
        if (eq)
            *eq = '\0';
        if (!line[0])
            break;
        if (strcmp(line, "HOSTNAME") != 0)
            continue;
        // A bare HOSTNAME without "=" yields the empty string at the end of the line, not a null
        // pointer.
        char* v = eq ? eq + 1 : line + strlen(line);
        size_t vl = strlen(v);
        // One pair of double quotes is dropped, so "vtx310-00123" in quotes gives the plain name.
        // The length test stops a single quote character from counting as both ends.
        if (vl >= 2 && v[0] == '"' && v[vl - 1] == '"') {
            v[vl - 1] = '\0';
            ++v;
        }
        // With the caller's 1025 bytes, cap is 1024. strncpy adds no terminator when the value
        // fills cap, so the next line sets it.
        size_t cap = len - 1 < 1024 ? len - 1 : 1024;
        strncpy(name, v, cap);
        name[cap] = '\0';
        break;
    }
    fclose(f);
    return 0;
}

// Returns 0 on success, a negative errno when the kernel name or the command could not be carried
// out, and otherwise the service's exit code or a settings reader's error.
int j4sys_network_restart() {
    static const char fn[] = "j4sys_network_restart";
    char hostname[1025];
    get_sysconfig_hostname(hostname, sizeof hostname);
    // The library's rule: a unit never runs without a host name.
    if (!hostname[0])
        strcpy(hostname, "localhost");
    if (set_kernel_hostname(hostname) != 0) {
        // Saved at once, since the log call may change errno before it is returned.
        int e = errno;
        j4sys_syslog(LOG_ERR, "%s: sethostname(%s, %d): %m", fn, hostname,
                     static_cast<int>(strlen(hostname)));
        return -e;
    }
    j4sys_dns dns;
    // A failed read returns here, while resolv.conf is still in its place.
    int r = j4sys_get_dns_settings(&dns);
    if (r != 0)
        return r;

    // The service writes resolv.conf anew; it is kept aside until the restart has succeeded, so a
    // failed restart leaves the unit with the name servers it had.
    std::string resolv = sys_path(kResolv);
    std::string aside = resolv + ".restart";
    bool kept = false;
    if (!resolv.empty()) {
        // A missing resolv.conf is no problem and is not logged. With other errors the restart
        // goes ahead, but kept stays false and nothing is put back later.
        if (rename(resolv.c_str(), aside.c_str()) == 0)
            kept = true;
        else if (errno != ENOENT)
            j4sys_syslog(LOG_WARNING, "%s: unlink(/etc/resolv.conf): %m", fn);
    }
    // The rename replaces whatever resolv.conf the service may have written meanwhile. Clearing
    // kept makes a second call do nothing.
    auto give_back = [&] {
        if (kept && rename(aside.c_str(), resolv.c_str()) != 0)
            j4sys_syslog(LOG_ERR, "%s: rename(%s, %s): %m", fn, aside.c_str(), resolv.c_str());
        kept = false;
    };

    static const char* const argv[] = {"service", "network", "restart", nullptr};
    int status = j4sys_system_argv(argv);
    if (status < 0) {
        errno = -status;
        j4sys_syslog(LOG_ERR, "%s: j4sys_system(%s): %m", fn, "service network restart");
        give_back();
        return status;
    }
    char text[1024];
    // A nonzero exit code does not end the function: the old resolv.conf returns, the state is
    // still logged, and the code is returned last.
    int code = str_exit_status(text, sizeof text, 0, "service network restart", status);
    j4sys_syslog(LOG_INFO, "%s: %s", fn, text);
    if (code != 0)
        give_back();
    else if (kept && unlink(aside.c_str()) != 0)
        j4sys_syslog(LOG_WARNING, "%s: unlink(%s): %m", fn, aside.c_str());

    // The buffer is reused to read the running name back, so the log shows what took effect. An
    // error here replaces the service's exit code and skips the report.
    r = j4sys_get_hostname(hostname);
    if (r != 0) {
        j4sys_syslog(LOG_ERR, "j4sys_get_hostname: %s", strerror(r));
        return r;
    }
    j4sys_syslog(LOG_INFO, "hostname: %s", hostname);
    print_network_info(code == 0);
    return code;
}

void print_network_info(int restart_ok) {
    static const char fn[] = "print_network_info";
    std::vector<std::string> names = ifname_list();
    if (names.empty()) {
        j4sys_syslog(LOG_INFO, "%s", "no netif exist");
        return;
    }
    size_t shown = names.size() < 2 ? names.size() : 2;
    j4sys_netif nif[2] = {};
    for (size_t i = 0; i < shown; ++i) {
        // At most ten reads and nine naps for each interface, so two interfaces can hold the
        // report up for 18 naps. After a failed restart each is read once.
        for (int reads = 1; reads <= 10; ++reads) {
            // Cleared before every try, so nothing from an earlier read shows up in the report.
            memset(&nif[i], 0, sizeof nif[i]);
            j4sys_syslog(LOG_DEBUG, "q: %s", names[i].c_str());
            int r = j4sys_get_netif(names[i].c_str(), &nif[i]);
            if (r != 0)
                j4sys_syslog(LOG_ERR, "j4sys_get_netif(%s): %s", names[i].c_str(), error_text(r));
            // A just restarted interface gets its automatic IPv6 address a moment later.
            if (!restart_ok || nif[i].v6.mode == J4SYS_NET_OFF || nif[i].v6.enable || reads == 10)
                break;
            j4sys_syslog(LOG_DEBUG, "%s: retry j4sys_get_netif(%s) %d times", fn, names[i].c_str(), reads);
            nap_seconds(1);
        }
    }
    j4sys_gw4 gw4{};
    j4sys_gw6 gw6{};
    j4sys_dns dns{};
    int r;
    if ((r = j4sys_get_ipv4_default_gateway2(&gw4)) != 0)
        j4sys_syslog(LOG_ERR, "j4sys_get_ipv4_default_gateway2: %s", strerror(r));
    if ((r = j4sys_get_ipv6_default_gateway2(&gw6)) != 0)
        j4sys_syslog(LOG_ERR, "j4sys_get_ipv6_default_gateway2: %s", strerror(r));
    if ((r = j4sys_get_dns_settings(&dns)) != 0)
        j4sys_syslog(LOG_ERR, "j4sys_get_dns_settings: %s", strerror(r));

    char summary[10];
    // With a single interface the second argument is null, which differs from passing an empty,
    // switched-off entry.
    mode_summary(summary, &nif[0], shown > 1 ? &nif[1] : nullptr, &gw4, &gw6, &dns);
    j4sys_syslog(LOG_INFO, "mode: %s", summary);

    for (size_t i = 0; i < shown; ++i) {
        const j4sys_netif& n = nif[i];
        char line[160];
        int len =
            snprintf(line, sizeof line, "%s: %s", names[i].c_str(), n.linkup ? "link up" : "no carrier");
        // snprintf returns the length it wanted, so len can pass the buffer size. From 150, a
        // piece of 20 characters stores 9 and moves len to 170; later calls then do nothing and
        // the size never wraps.
        auto add = [&](const char* fmt, auto... args) {
            if (len >= 0 && static_cast<size_t>(len) < sizeof line)
                len += snprintf(line + len, sizeof line - static_cast<size_t>(len), fmt, args...);
        };
        if (n.hwaddr[0])
            add(", MAC: %s", n.hwaddr);
        // With IPv4 on, link state and MAC get a log line of their own and the addresses start a
        // new one. Without it, IPv6 addresses follow the MAC on the same line.
        if (n.v4.enable) {
            j4sys_syslog(LOG_INFO, "%s", line);
            len = snprintf(line, sizeof line, "%s/%d", n.v4.addr, n.v4.prefix);
        }
        if (n.v6.enable)
            for (const j4sys_v6addr& a : n.v6.a)
                if (a.addr[0])
                    add(", %s/%d", a.addr, a.prefixlen);
        j4sys_syslog(LOG_INFO, "%s", line);
    }

    char line[512], w4[16], w6[16];
    int len;
    if (gw4.mode == J4SYS_NET_OFF)
        len = snprintf(line, sizeof line, "gw4 [off]");
    else
        len = snprintf(line, sizeof line, "gw4 %s (%s) [%s]", gw4.addr, gw4.iface,
                       gw_word(gw4.mode, false, w4, sizeof w4));
    if (gw6.mode == J4SYS_NET_OFF)
        snprintf(line + len, sizeof line - static_cast<size_t>(len), ", gw6 [off]");
    else
        snprintf(line + len, sizeof line - static_cast<size_t>(len), ", gw6 %s (%s) [%s]", gw6.addr,
                 gw6.iface, gw_word(gw6.mode, true, w6, sizeof w6));
    j4sys_syslog(LOG_INFO, "%s", line);

    std::string dnsline = std::string("DNS domain: ") + dns.domain + "  server: ";
    for (int i = 0; i < 3; ++i)
        if (dns.server[i][0])
            dnsline += std::string(i > 0 ? ", " : "") + dns.server[i];
    j4sys_syslog(LOG_INFO, "%s", dnsline.c_str());
}

} // namespace fpnet
