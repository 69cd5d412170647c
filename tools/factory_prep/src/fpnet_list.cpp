// The unit's interface list in its natural order (eth2 before eth10), the default interface and the
// helpers every part of the network module shares.
#include "fpnet_internal.h"

#include <j4sys.h>
#include <j4sys_nap.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <net/if.h>
#include <syslog.h>

namespace fpnet {

const char kIfcfg[] = "/etc/sysconfig/network-scripts/ifcfg-";
const char kNetwork[] = "/etc/sysconfig/network";
const char kSysctl[] = "/etc/sysctl.d/orvanta";
const char kResolv[] = "/etc/resolv.conf";

std::string sys_path(const char* abs, const char* tail) {
    std::string full = std::string(abs) + (tail ? tail : "");
    if (full.size() >= 4096)
        return {};
    char buf[4096];
    if (j4sys_syspath(buf, sizeof buf, full.c_str()) < 0)
        return {};
    return buf;
}

std::string live_path(const std::string& abs) {
    char buf[4096];
    if (abs.size() >= sizeof buf || j4sys_livepath(buf, sizeof buf, abs.c_str()) < 0)
        return {};
    return buf;
}

int rewrite(const std::string& path, edit_t* ops, unsigned n, bool quiet) {
    if (path.empty()) {
        if (!quiet)
            j4sys_syslog(LOG_ERR, "edit(%s): failed", "(path too long)");
        return ENAMETOOLONG;
    }
    int r = edit(path.c_str(), ops, n);
    if (r < 0) {
        if (!quiet)
            j4sys_syslog(LOG_ERR, "edit(%s): failed", path.c_str());
        return -r;
    }
    return 0;
}

bool kernel_knows(const char* name) {
    return name && if_nametoindex(name) != 0;
}

void nap_seconds(int seconds) {
    struct timespec ts = {seconds, 0};
    j4sys_nap(&ts);
}

namespace {

// The decimal number that begins at s (its digits are consumed, at most up to end).
unsigned long number_at(const char* s, size_t& i, size_t end) {
    unsigned long v = 0;
    while (i < end && isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + static_cast<unsigned long>(s[i] - '0');
        ++i;
    }
    return v;
}

int sign_of(long long d) {
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

int by_name(const void* a, const void* b) {
    return ifname_compare(static_cast<const char*>(a), static_cast<const char*>(b));
}

bool kept(const char* name) {
    return strcmp(name, "lo") != 0 && strncmp(name, "virbr", 5) != 0;
}

uint8_t cached_index = 0;
char cached_name[16] = "";

} // namespace

int ifname_compare(const char* a, const char* b) {
    const size_t kMax = 16;
    size_t i = 0, j = 0;
    while (i < kMax && j < kMax) {
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        bool da = isdigit(ca) != 0, db = isdigit(cb) != 0;
        if (da && db) {
            unsigned long na = number_at(a, i, kMax), nb = number_at(b, j, kMax);
            if (na != nb)
                return sign_of(static_cast<long long>(na) - static_cast<long long>(nb));
            continue;
        }
        if (da || db) {
            size_t k = da ? i : j;
            const char* s = da ? a : b;
            unsigned long n = number_at(s, k, kMax);
            long long d =
                da ? static_cast<long long>(n) - cb : static_cast<long long>(ca) - static_cast<long long>(n);
            if (d != 0)
                return sign_of(d);
        }
        if (ca != cb || ca == 0)
            return ca - cb;
        ++i;
        ++j;
    }
    return 0;
}

int j4sys_get_ifname_list(ifname_t** pifn) {
    struct if_nameindex* list = if_nameindex();
    if (!list) {
        j4sys_syslog(LOG_ERR, "%s: %m", "if_nameindex");
        return 0;
    }
    int count = 0;
    for (struct if_nameindex* p = list; p->if_index != 0 && p->if_name; ++p)
        if (kept(p->if_name))
            ++count;
    if (count > 0 && pifn) {
        ifname_t* names = static_cast<ifname_t*>(calloc(static_cast<size_t>(count), sizeof(ifname_t)));
        if (!names) {
            j4sys_syslog(LOG_ERR, "*pifn = calloc(%d, %d): %m", count, static_cast<int>(sizeof(ifname_t)));
            if_freenameindex(list);
            return 0;
        }
        int k = 0;
        for (struct if_nameindex* p = list; p->if_index != 0 && p->if_name; ++p) {
            if (!kept(p->if_name))
                continue;
            strncpy(names[k], p->if_name, sizeof(ifname_t) - 1);
            names[k][sizeof(ifname_t) - 1] = '\0';
            ++k;
        }
        qsort(names, static_cast<size_t>(count), sizeof(ifname_t), by_name);
        *pifn = names;
    }
    if_freenameindex(list);
    return count;
}

std::vector<std::string> ifname_list() {
    ifname_t* names = nullptr;
    int n = j4sys_get_ifname_list(&names);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(names[i]);
    free(names);
    return out;
}

int get_default_ifname(char* name) {
    if (cached_index == 0) {
        for (const char* candidate : {"eth0", "enp0s25"}) {
            unsigned idx = if_nametoindex(candidate);
            if (idx != 0) {
                cached_index = static_cast<uint8_t>(idx);
                copy_field(cached_name, candidate);
                break;
            }
        }
    }
    if (cached_index == 0) {
        std::vector<std::string> list = ifname_list();
        if (!list.empty()) {
            cached_index = static_cast<uint8_t>(if_nametoindex(list[0].c_str()));
            copy_field(cached_name, list[0].c_str());
        }
    }
    if (cached_index != 0 && name)
        strncpy(name, cached_name, 16);
    return cached_index;
}

void reset_default_ifname() {
    cached_index = 0;
    cached_name[0] = '\0';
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
    return "";
}

} // namespace fpnet
