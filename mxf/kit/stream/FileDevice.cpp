#include <wtqx/FileDevice.h>

#include "WriteBack.h"

#include <utf8conv/Utf8.h>

#include <boost/iostreams/constants.hpp>
#include <boost/make_shared.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace wtqx {

namespace {

std::streamsize const ReadCap = 1048576;
std::streamsize const WriteBufferSize = 1048576;
// A stream over a seekable device keeps its putback area in the one buffer it reads and writes
// with, so the device asks for that much less: the stream then hands the kernel whole mebibytes at
// offsets that are multiples of a mebibyte, as dd with bs=1M does, not a mebibyte and 4 bytes that
// leave every write's first and last pages shared with its neighbours.
std::streamsize const WriteStreamBuffer = WriteBufferSize - boost::iostreams::default_pback_buffer_size;

[[noreturn]] void fail(char const* text) {
    throw std::ios_base::failure(text);
}

} // namespace

class file_device::impl {
public:
    explicit impl(std::ios_base::openmode mode, int flags)
        : mode_(mode), flags_(flags), fd_(-1), alignment_(512), optimalBufferSize_(65536), storageSize_(0),
          bufferStart_(nullptr), bufferSize_(0), logical_(0), filePosition_(0), writtenEnd_(0) {}

    ~impl() {
        // The write-back's last start returns before the descriptor it uses is closed.
        writeBack_.reset();
        if (fd_ != -1)
            ::close(fd_);
    }

    void open(std::string const& path) {
        bool const in = (mode_ & std::ios_base::in) != 0;
        bool const out = (mode_ & std::ios_base::out) != 0;
        int how;
        if (in && out)
            how = O_RDWR;
        else if (out)
            how = O_WRONLY | O_CREAT | O_TRUNC;
        else if (in)
            how = O_RDONLY;
        else
            fail("bad openmode");
        int fd;
        do
            fd = ::open(path.c_str(), how | O_CLOEXEC, 0666);
        while (fd == -1 && errno == EINTR);
        if (fd == -1)
            fail("bad open");
        fd_ = fd;
        alignment_ = 512;
        // A writer's stream hands the kernel its buffer whole: at 64 KiB a write paid the page
        // cache's per-call block reservation several times over what 1 MiB calls pay.
        optimalBufferSize_ = (out && !in) ? WriteStreamBuffer : 65536;
        // Each hint is its own advice; when both access patterns are asked for, sequential wins
        // because it is given last.
        if (flags_ & alignedReads)
            ::posix_fadvise(fd_, 0, 0, POSIX_FADV_NOREUSE);
        if (flags_ & randomAccess)
            ::posix_fadvise(fd_, 0, 0, POSIX_FADV_RANDOM);
        if (flags_ & sequentialAccess)
            ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
        // A sequential writer starts the write-back of what it wrote in steps, so the medium works
        // while the writer does and a final fsync waits only for the last step. The starts are made
        // on a thread of the device's own: started in the write call, each waited there for the block
        // layer's write-back throttle, up to 88 ms beside other writers of the same disk.
        if ((flags_ & sequentialAccess) && out && !in) {
            try {
                writeBack_ = std::make_unique<WriteBack>(WriteBack::kernelStart(fd_));
            } catch (std::system_error const&) {
                // Without a thread the fsync writes it all, as for a writer opened without the hint.
            }
        }
    }

    void close() {
        // The thread's last start returns before the descriptor it uses is closed; the steps it has
        // not started are the caller's fsync's.
        writeBack_.reset();
        int const fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            fail("bad close");
    }

    bool isOpen() const { return fd_ != -1; }
    int descriptor() const { return fd_; }

    void moveTo(int64_t position) {
        if (filePosition_ == position)
            return;
        off_t const at = ::lseek(fd_, static_cast<off_t>(position), SEEK_SET);
        if (at == static_cast<off_t>(-1) || at != static_cast<off_t>(position))
            fail("bad seek");
        filePosition_ = position;
    }

    ssize_t readOnce(char* data, std::size_t n) {
        ssize_t got;
        do
            got = ::read(fd_, data, n);
        while (got == -1 && errno == EINTR);
        if (got < 0)
            fail("bad read");
        return got;
    }

    ssize_t readOnceAt(char* data, std::size_t n, int64_t at) {
        ssize_t got;
        do
            got = ::pread(fd_, data, n, static_cast<off_t>(at));
        while (got == -1 && errno == EINTR);
        if (got < 0)
            fail("bad read");
        return got;
    }

    std::streamsize readAt(std::streamoff offset, char* data, std::streamsize n) {
        if (offset < 0)
            fail("bad seek");
        if (n <= 0)
            return 0;
        return readOnceAt(data, static_cast<std::size_t>(n), offset);
    }

    std::streamsize read(char* data, std::streamsize n) {
        if (n <= 0)
            return 0;
        std::streamsize const limit =
            (flags_ & smallReads) ? static_cast<std::streamsize>(alignment_) : ReadCap;
        std::streamsize const want = n < limit ? n : limit;
        if (!(flags_ & alignedReads)) {
            // A positional read leaves the descriptor's offset alone: one call where a seek and a
            // read were two, which random access pays on every request.
            if (logical_ < 0)
                fail("bad seek");
            ssize_t const got = readOnceAt(data, static_cast<std::size_t>(want), logical_);
            if (got == 0)
                return -1;
            logical_ += got;
            return got;
        }
        if (logical_ < 0)
            fail("bad seek");
        int64_t const a = alignment_ != 0 ? logical_ - logical_ % static_cast<int64_t>(alignment_) : logical_;
        moveTo(a);
        std::size_t const k = static_cast<std::size_t>(logical_ - a);
        std::size_t count = static_cast<std::size_t>(want) + k;
        if (alignment_ != 0 && count % alignment_ != 0)
            count += alignment_ - count % alignment_;
        if (bufferSize_ < count) {
            if (alignment_ == 0 || (alignment_ & (alignment_ - 1)) != 0)
                fail("bad alignment (not a power of 2)");
            storage_.reset(new char[alignment_ + count]);
            storageSize_ = alignment_ + count;
            uintptr_t const raw = reinterpret_cast<uintptr_t>(storage_.get());
            uintptr_t const aligned = (raw + alignment_ - 1) & ~static_cast<uintptr_t>(alignment_ - 1);
            bufferStart_ = storage_.get() + (aligned - raw);
            bufferSize_ = count;
        }
        ssize_t const got = readOnce(bufferStart_, count);
        filePosition_ += got;
        if (got <= static_cast<ssize_t>(k))
            return -1;
        std::size_t const available = static_cast<std::size_t>(got) - k;
        std::size_t const copied =
            static_cast<std::size_t>(n) < available ? static_cast<std::size_t>(n) : available;
        std::memcpy(data, bufferStart_ + k, copied);
        logical_ += static_cast<int64_t>(copied);
        return static_cast<std::streamsize>(copied);
    }

    std::streamsize write(char const* data, std::streamsize n) {
        moveTo(logical_);
        if (n <= 0)
            return 0;
        ssize_t put;
        do
            put = ::write(fd_, data, static_cast<std::size_t>(n));
        while (put == -1 && errno == EINTR);
        if (put < 0)
            fail("bad write");
        logical_ += put;
        filePosition_ += put;
        if (logical_ > writtenEnd_)
            writtenEnd_ = logical_;
        if (writeBack_)
            writeBack_->written(writtenEnd_);
        return put;
    }

    int64_t size() const {
        if ((mode_ & std::ios_base::out) && !(mode_ & std::ios_base::in))
            return writtenEnd_;
        struct stat st;
        if (::fstat(fd_, &st) != 0)
            fail("bad seek");
        return static_cast<int64_t>(st.st_size);
    }

    std::streampos seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way) {
        if (way == std::ios_base::beg)
            logical_ = off;
        else if (way == std::ios_base::cur)
            logical_ += off;
        else if (way == std::ios_base::end)
            logical_ = size() + off;
        // The position is kept even when negative, so that the next read or write fails too.
        if (logical_ < 0)
            fail("bad seek");
        return boost::iostreams::offset_to_position(logical_);
    }

    void truncate() {
        if (::ftruncate(fd_, static_cast<off_t>(logical_)) != 0)
            fail("bad truncate");
    }

    std::streamsize optimalBufferSize() const { return optimalBufferSize_; }
    int flags() const { return flags_; }
    int hints(int value, int mask) {
        int const previous = flags_;
        int const changeable = mask & ~0xFE;
        flags_ = (flags_ & ~changeable) | (value & changeable);
        return previous;
    }

private:
    std::ios_base::openmode mode_;
    int flags_;
    int fd_;
    std::size_t alignment_;
    std::streamsize optimalBufferSize_;
    std::unique_ptr<char[]> storage_;
    std::size_t storageSize_;
    char* bufferStart_;
    std::size_t bufferSize_;
    int64_t logical_;
    int64_t filePosition_;
    int64_t writtenEnd_;
    std::unique_ptr<WriteBack> writeBack_; // a sequential writer's, while the file is open
};

namespace {

std::string narrowPath(std::wstring const& path) {
    std::string out;
    if (!utf8::ws2s(path, out))
        fail("bad path");
    return out;
}

} // namespace

file_device::file_device() = default;
file_device::~file_device() = default;

void file_device::open(std::string const& path, std::ios_base::openmode mode, int hints) {
    boost::shared_ptr<impl> next = boost::make_shared<impl>(mode, hints & ~partialFile);
    next->open(path);
    impl_ = next;
}

void file_device::open(std::wstring const& path, std::ios_base::openmode mode, int hints) {
    open(narrowPath(path), mode, hints);
}

void file_device::open(std::streamoff, std::streamoff, std::string const& path, std::ios_base::openmode mode,
                       int hints) {
    boost::shared_ptr<impl> next = boost::make_shared<impl>(mode, hints & ~partialFile);
    next->open(path);
    fail("partial mode not implemented");
}

void file_device::open(std::streamoff offset, std::streamoff length, std::wstring const& path,
                       std::ios_base::openmode mode, int hints) {
    open(offset, length, narrowPath(path), mode, hints);
}

void file_device::close() {
    if (!impl_)
        return;
    boost::shared_ptr<impl> held;
    held.swap(impl_);
    if (held->isOpen())
        held->close();
}

bool file_device::is_open() const {
    return impl_ && impl_->isOpen();
}

// Made inline: every positional read of a random reader's request passes here.
[[gnu::hot]] inline file_device::impl& file_device::checked() const {
    if (!(impl_ && impl_->isOpen()))
        fail("not open");
    return *impl_;
}

std::streamsize file_device::read(char* data, std::streamsize n) {
    return checked().read(data, n);
}

[[gnu::hot]] std::streamsize file_device::read_at(std::streamoff offset, char* data, std::streamsize n) {
    return checked().readAt(offset, data, n);
}

[[gnu::hot]] int file_device::read_descriptor() const {
    return impl_ ? impl_->descriptor() : -1;
}

std::streamsize file_device::write(char const* data, std::streamsize n) {
    return checked().write(data, n);
}

std::streampos file_device::seek(boost::iostreams::stream_offset off, std::ios_base::seekdir way) {
    return checked().seek(off, way);
}

void file_device::truncate() {
    checked().truncate();
}

std::streamsize file_device::optimal_buffer_size() const {
    return checked().optimalBufferSize();
}

int file_device::hints() const {
    return checked().flags();
}

int file_device::hints(int value, int mask) {
    return checked().hints(value, mask);
}

} // namespace wtqx
