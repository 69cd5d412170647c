// The factory set-up sequence, one step after the other; the first failure ends it.
#include <factory_prep/fpnet.h>
#include <factory_prep/sequence.h>

#include <j4sys.h>
#include <j4sys_card.h>
#include <j4sys_net.h>
#include <j4sys_time.h>
#include <j4sys_update.h>

#include <cstring>

namespace factory_prep {

namespace {

struct Failure {
    const char* step;
    int code;
};

void report(FILE* out, const Failure& f) {
    fprintf(out, "ERROR: %s %s %d\n", "factory_prep", f.step, f.code);
}

const char* zone_of(const char* dest) {
    if (strcmp(dest, "CN") == 0)
        return "Asia/Shanghai";
    if (strcmp(dest, "ZJ") == 0)
        return "Etc/GMT";
    return nullptr;
}

bool factory_init_timezone(const Services& s, FILE* out, Failure* f) {
    char dest[16] = "";
    if (s.get_dest(dest, sizeof dest) < 0) {
        *f = {"factory_init_timezone", 22};
        return false;
    }
    fprintf(out, "dest: %s\n", dest);
    const char* zone = zone_of(dest);
    if (!zone) {
        *f = {"factory_init_timezone", 35};
        return false;
    }
    fprintf(out, "timezone: %s\n", zone);
    if (s.set_timezone(zone) < 0) {
        *f = {"factory_init_timezone", 42};
        return false;
    }
    return true;
}

// The serial gives the host name "vtx310-" and at most its first 8 characters. No serial, or one
// that makes no valid host name, is a failure: the unit would come up as "vtx310-", a name that
// ends with "-" and that every box without a serial would share.
bool factory_make_hostname(const Services& s, FILE* out, Failure* f) {
    char serial[16] = "";
    ssize_t n = s.get_serial(serial, sizeof serial);
    if (n < 0) {
        report(out, {"factory_make_hostname", 53});
        *f = {"factory_init_network", 90};
        return false;
    }
    char hostname[16];
    int len = snprintf(hostname, sizeof hostname, "vtx310-%s", serial);
    // A label may not end with "-" (RFC 1123), which the library's
    // check leaves to its callers.
    bool trailing_dash = len > 0 && hostname[strlen(hostname) - 1] == '-';
    if (n == 0 || len < 0 || !serial[0] || trailing_dash || ::fqdn_check(hostname) != 0) {
        *f = {"factory_init_network", 90};
        return false;
    }
    if (s.set_hostname(hostname) != 0) {
        *f = {"factory_init_network", 94};
        return false;
    }
    return true;
}

bool factory_init_network(const Services& s, FILE* out, Failure* f) {
    fpnet::j4sys_netif nif{};
    if (fpnet::j4sys_set_netif("eth0", &nif) != 0) {
        *f = {"factory_init_network", 74};
        return false;
    }
    if (fpnet::j4sys_set_ipv4_default_gateway(nullptr) != 0) {
        *f = {"factory_init_network", 78};
        return false;
    }
    if (fpnet::j4sys_set_ipv6_default_gateway(nullptr) != 0) {
        *f = {"factory_init_network", 82};
        return false;
    }
    fpnet::j4sys_dns dns{};
    if (fpnet::j4sys_set_dns_settings(&dns) != 0) {
        *f = {"factory_init_network", 86};
        return false;
    }
    return factory_make_hostname(s, out, f);
}

} // namespace

Services library_services() {
    Services s;
    s.init = j4sys_init;
    s.get_dest = j4sys_get_dest;
    s.set_timezone = j4sys_set_timezone;
    s.get_serial = j4sys_get_serial;
    s.set_hostname = j4sys_set_hostname;
    s.font_cache_update = j4sys_font_cache_update;
    s.exit = j4sys_exit;
    return s;
}

int run(const Services& s, FILE* out) {
    Failure f{"main", 0};
    if (s.init() != 0) {
        report(out, {"main", 112});
        return 255;
    }
    bool ok = factory_init_timezone(s, out, &f) && factory_init_network(s, out, &f);
    if (ok && s.font_cache_update() != 0) {
        f = {"main", 125};
        ok = false;
    }
    if (!ok) {
        report(out, f);
        fflush(out);
        return 255;
    }
    s.exit();
    fflush(out);
    return 0;
}

} // namespace factory_prep
