// A benchmark's medium in memory. Where two programs' file-system work is compared and the machine's
// disk, not the programs, would decide the rounds (a virtual disk whose fsync waits for its host, or
// not, as the host's cache has the blocks), both sides work on a tmpfs instead: the same medium, the
// same work, and nothing of the disk's lottery in the ratio.
#pragma once

#include <string>

namespace benchfigure {

// A tmpfs mounted in a mount namespace of this process's own: the process enters one (its mounts
// made private, so that none of this run's reaches the host or another run), and the tmpfs is
// mounted there, seen by this process and those it starts and by no one else. Needs root, and must
// be made before the process starts a thread (a process with threads cannot enter a namespace of
// its own). ok() tells whether it was mounted, error() why not.
class MemoryMedium {
public:
    // At `folder` (made when missing), `sizeMiB` large, named `name` in the mount table.
    MemoryMedium(std::string const& folder, unsigned long sizeMiB, std::string const& name);
    // Unmounts it, and its files are gone; a folder made for it is removed.
    ~MemoryMedium();
    MemoryMedium(MemoryMedium const&) = delete;
    MemoryMedium& operator=(MemoryMedium const&) = delete;

    bool ok() const { return mounted_; }
    std::string const& error() const { return error_; }
    std::string const& path() const { return path_; }

private:
    std::string path_;
    std::string error_;
    bool made_ = false;
    bool mounted_ = false;
};

} // namespace benchfigure
