// What the kernel tells of a loop device and of the processes that hold one, as the root tests and the
// benchmark read it: the bytes the device moved, and whether a daemon still names it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace loopdev {

// Bytes a loop device has read and written, from its stat (512-byte sectors).
struct DevBytes {
    uint64_t read = 0, written = 0;
};
inline DevBytes devBytes(const std::string& dev) {
    std::ifstream in("/sys/block/" + std::filesystem::path(dev).filename().string() + "/stat");
    uint64_t f[7] = {};
    for (auto& x : f)
        in >> x;
    return {f[2] * 512, f[6] * 512};
}

// A process's command line, its words apart by NULs; empty for one that ends while it is read (the
// read fails with ESRCH, which a stream turns into an exception).
inline std::string cmdlineOf(const std::filesystem::path& proc) {
    std::string out;
    int fd = open((proc / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char b[4096];
    ssize_t n;
    while ((n = read(fd, b, sizeof b)) > 0)
        out.append(b, static_cast<size_t>(n));
    close(fd);
    return n < 0 ? std::string() : out;
}

// Whether a process other than this one names dev on its command line (a daemon that went to the
// background ends after its unmount).
inline bool held(const std::string& dev) {
    for (auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = e.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos || std::stoi(pid) == getpid())
            continue;
        std::string cmd = cmdlineOf(e.path());
        for (char& c : cmd)
            if (c == '\0')
                c = ' ';
        if ((cmd + " ").find(" " + dev + " ") != std::string::npos)
            return true;
    }
    return false;
}

} // namespace loopdev
