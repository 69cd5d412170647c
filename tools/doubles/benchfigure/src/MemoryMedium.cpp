#include <benchfigure/MemoryMedium.h>

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace benchfigure {

MemoryMedium::MemoryMedium(std::string const& folder, unsigned long sizeMiB, std::string const& name)
    : path_(folder) {
    auto const failed = [&](char const* what) { error_ = std::string(what) + ": " + std::strerror(errno); };
    if (unshare(CLONE_NEWNS) != 0) {
        failed("a mount namespace of its own (root, and no thread started yet)");
        return;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        failed("private mounts");
        return;
    }
    std::error_code ec;
    bool const existed = fs::is_directory(folder, ec);
    if (!existed && !fs::create_directories(folder, ec)) {
        error_ = "the folder " + folder + ": " + ec.message();
        return;
    }
    made_ = !existed;
    std::string const options = "size=" + std::to_string(sizeMiB) + "m,mode=0700";
    if (mount(name.c_str(), folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        failed("a tmpfs");
        return;
    }
    mounted_ = true;
}

MemoryMedium::~MemoryMedium() {
    if (mounted_)
        umount2(path_.c_str(), MNT_DETACH);
    std::error_code ec;
    if (made_)
        fs::remove(path_, ec);
}

} // namespace benchfigure
