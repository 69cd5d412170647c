/*
 * Lets a file be changed in memory and written back in one go. The file is opened for reading
 * only; write() and truncate() put changed blocks into blocks_, and read() takes a block from
 * there if present and from the file otherwise. size_ is the length as seen by the user, while
 * kept_ is how much of the stored file still counts: it only shrinks, so bytes once cut off do not
 * come back. Nothing reaches the disk before commit(). OverlayDevice adds a position and makes
 * this usable as a stream device.
 */
#include "Overlay.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Succeeds only when all n bytes have arrived. Short reads continue from where they stopped and
// interrupted calls are repeated; an end of file before n bytes counts as failure.
bool preadAll(int fd, char* s, std::size_t n, std::uint64_t at) {
    while (n > 0) {
        ssize_t const got = ::pread(fd, s, n, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        s += got;
        n -= static_cast<std::size_t>(got);
        at += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool pwriteAll(int fd, char const* s, std::size_t n, std::uint64_t at) {
    while (n > 0) {
        ssize_t const put = ::pwrite(fd, s, n, static_cast<off_t>(at));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        s += put;
        n -= static_cast<std::size_t>(put);
        at += static_cast<std::uint64_t>(put);
    }
    return true;
}

// Test hook: the environment variable MXFSPLICE_TEST_CUT_AFTER=<n> ends the program with SIGKILL, as
// a power cut would, once the commit has made n of its writes (each block, the cut of the length, the
// sync); tests use it to cut a finishing run at every step and salvage the file again.
class CutAfter {
public:
    CutAfter() {
        char const* text = std::getenv("MXFSPLICE_TEST_CUT_AFTER");
        left_ = text && *text ? std::atol(text) : -1;
    }
    void step() {
        // Called ahead of each write, so a value of 2 lets two writes through and kills the
        // program before the third. A negative value, as when the variable is unset, turns the
        // hook off.
        if (left_ >= 0 && left_-- == 0)
            ::raise(SIGKILL);
    }

private:
    long left_;
};

} // namespace

Overlay::Overlay(std::string const& path) : path_(path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        throw std::ios_base::failure("bad open");
    originalSize_ = kept_ = size_ = static_cast<std::uint64_t>(st.st_size);
}

Overlay::~Overlay() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::vector<char>& Overlay::block(std::uint64_t index) {
    auto found = blocks_.find(index);
    if (found != blocks_.end())
        return found->second;
    // Starts as zeros, and only the part below kept_ is loaded. With a Block of 4096 and kept_ at
    // 10000, block 2 starts at 8192, takes 1808 bytes from the file and keeps 2288 zeros.
    std::vector<char> bytes(Block, 0);
    std::uint64_t const start = index * Block;
    if (start < kept_) {
        std::size_t const n = static_cast<std::size_t>(std::min<std::uint64_t>(Block, kept_ - start));
        if (!preadAll(fd_, bytes.data(), n, start))
            throw std::ios_base::failure("bad read");
    }
    return blocks_.emplace(index, std::move(bytes)).first->second;
}

std::streamsize Overlay::read(std::uint64_t at, char* s, std::streamsize n) {
    // A Boost.Iostreams device reports the end of its data with -1, not 0.
    if (at >= size_)
        return -1;
    std::uint64_t const end = std::min<std::uint64_t>(size_, at + static_cast<std::uint64_t>(n));
    std::uint64_t pos = at;
    while (pos < end) {
        std::uint64_t const index = pos / Block;
        std::uint64_t const blockEnd = std::min<std::uint64_t>(end, (index + 1) * Block);
        std::size_t const count = static_cast<std::size_t>(blockEnd - pos);
        // Looked up directly rather than through block(), so that reading adds nothing to blocks_
        // and commit() does not write blocks that were merely read.
        auto const found = blocks_.find(index);
        if (found != blocks_.end()) {
            std::memcpy(s, found->second.data() + (pos - index * Block), count);
        } else {
            // Bytes of the file below the cut, zeros above it (nothing written there yet).
            std::size_t const fromFile =
                pos < kept_ ? static_cast<std::size_t>(std::min<std::uint64_t>(count, kept_ - pos)) : 0;
            if (fromFile > 0 && !preadAll(fd_, s, fromFile, pos))
                throw std::ios_base::failure("bad read");
            std::memset(s + fromFile, 0, count - fromFile);
        }
        s += count;
        pos = blockEnd;
    }
    return static_cast<std::streamsize>(end - at);
}

void Overlay::write(std::uint64_t at, char const* s, std::streamsize n) {
    std::uint64_t const end = at + static_cast<std::uint64_t>(n);
    for (std::uint64_t pos = at; pos < end;) {
        std::uint64_t const index = pos / Block;
        std::uint64_t const blockEnd = std::min<std::uint64_t>(end, (index + 1) * Block);
        // block() loads the old contents first, so bytes around a partial change survive when
        // commit() writes the block whole.
        std::memcpy(block(index).data() + (pos - index * Block), s, static_cast<std::size_t>(blockEnd - pos));
        s += blockEnd - pos;
        pos = blockEnd;
    }
    size_ = std::max(size_, end);
}

void Overlay::truncate(std::uint64_t length) {
    // Growing moves only size_. kept_ stays, so the added range reads as zeros.
    if (length >= size_) {
        size_ = length;
        return;
    }
    // The first block lying wholly past the new end, rounded up: with a Block of 4096, length
    // 10000 gives 3. Blocks from 3 on are dropped and block 2 is zeroed from byte 1808, or its old
    // tail would show again if the file grew later.
    std::uint64_t const first = (length + Block - 1) / Block;
    blocks_.erase(blocks_.lower_bound(first), blocks_.end());
    if (length % Block != 0) {
        std::vector<char>& last = block(length / Block);
        std::fill(last.begin() + static_cast<std::ptrdiff_t>(length % Block), last.end(), 0);
    }
    kept_ = std::min(kept_, length);
    size_ = length;
}

void Overlay::commit() {
    int const fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::ios_base::failure("cannot open the MXF file for writing");
    // The new end first (it lies over the bytes being cut off), then the length, then the changes in
    // front of the cut: the old header and partition packs go last.
    CutAfter cut;
    bool ok = true;
    // The first pass takes blocks that reach past kept_, the second those wholly below it. With a
    // Block of 4096 and kept_ at 10000, blocks 0 and 1 wait for the second pass and block 2 goes
    // in the first. Once a step fails, no further block is written.
    for (bool front : {false, true}) {
        for (auto const& [index, bytes] : blocks_) {
            std::uint64_t const start = index * Block;
            if (!ok || start >= size_ || (start + Block <= kept_) != front)
                continue;
            cut.step();
            // The last block is clipped to size_, so its zero padding does not lengthen the file.
            std::size_t const n = static_cast<std::size_t>(std::min<std::uint64_t>(Block, size_ - start));
            ok = pwriteAll(fd, bytes.data(), n, start);
        }
        if (!front) {
            cut.step();
            ok = ok && ::ftruncate(fd, static_cast<off_t>(size_)) == 0;
        }
    }
    cut.step();
    ok = ok && ::fsync(fd) == 0;
    // close() stands on the left so that it runs even after a failure; its own error also counts,
    // since it may report a write that did not succeed.
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        throw std::ios_base::failure("writing the finished MXF file failed");
}

std::streamsize OverlayDevice::read(char* s, std::streamsize n) {
    std::streamsize const got = overlay_->read(position_, s, n);
    if (got > 0)
        position_ += static_cast<std::uint64_t>(got);
    return got;
}

std::streamsize OverlayDevice::write(char const* s, std::streamsize n) {
    overlay_->write(position_, s, n);
    position_ += static_cast<std::uint64_t>(n);
    return n;
}

std::streampos OverlayDevice::seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way) {
    boost::iostreams::stream_offset base = 0;
    if (way == std::ios_base::cur)
        base = static_cast<boost::iostreams::stream_offset>(position_);
    else if (way == std::ios_base::end)
        base = static_cast<boost::iostreams::stream_offset>(overlay_->size());
    // A target past the end is allowed: a read there returns -1 and a write extends the overlay.
    // With a size of 1000, an offset of -16 from the end gives 984; only a target below 0 is
    // refused, leaving the position as it was.
    boost::iostreams::stream_offset const to = base + off;
    if (to < 0)
        throw std::ios_base::failure("bad seek");
    position_ = static_cast<std::uint64_t>(to);
    return boost::iostreams::offset_to_position(to);
}
