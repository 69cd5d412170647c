// Helpers the parts of the factory tool's network module share: the system and live paths, the
// network files' names and the key=value rewrite with its failure log.
#pragma once

#include <factory_prep/fpnet.h>

#include <cstring>
#include <string>
#include <vector>

namespace fpnet {

extern const char kIfcfg[];   // "/etc/sysconfig/network-scripts/ifcfg-"
extern const char kNetwork[]; // "/etc/sysconfig/network"
extern const char kSysctl[];  // "/etc/sysctl.d/orvanta"
extern const char kResolv[];  // "/etc/resolv.conf"

// QV_ROOT + abs (+ tail); empty when the path does not fit 4096 bytes.
std::string sys_path(const char* abs, const char* tail = "");
// J4SYS_LIVE_ROOT + abs (the live kernel state); empty when it does not fit.
std::string live_path(const std::string& abs);

// Rewrites path with the operations; 0 or the positive error, logging "edit(%s): failed" unless quiet.
int rewrite(const std::string& path, edit_t* ops, unsigned n, bool quiet = false);

// 1 when the kernel knows the interface.
bool kernel_knows(const char* name);

// One pause of the module (seconds), through the library's pause hook.
void nap_seconds(int seconds);

// Interface list as vector (sorted, without lo and virbr names).
std::vector<std::string> ifname_list();

// Copies text into a fixed field, cut to fit and always terminated.
template <size_t N> void copy_field(char (&dst)[N], const char* src) {
    size_t n = strnlen(src, N - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

} // namespace fpnet
