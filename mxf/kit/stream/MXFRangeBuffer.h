// The memory of a random reader's edit-unit requests, and where it reads from: one range of the file
// read into it at a time, kept from one request to the next. In a header of its own so that a
// request's read is prepared inline in the request (MXFRandomReader::beginRange).
#pragma once

#include "KLVMemoryReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <sys/types.h>

// Where edit-unit reads take their bytes from: a positional read of the file the stream reads, so that
// a request costs one read of its own byte range. Without one they come through the stream.
class MXFRangeSource {
public:
    virtual ~MXFRangeSource();
    // Up to n bytes at offset; fewer only at the end of the file. Failures throw.
    virtual std::size_t readAt(uint64_t offset, char* data, std::size_t n) = 0;
    // The file's size, or -1 when unknown.
    virtual int64_t size() = 0;
    // A descriptor whose pread reads what readAt reads (-1: none), for a caller that reads a range
    // with it itself; readRest then reads on from `done` bytes in, as readAt would have gone on from
    // a pread that stopped there (a short read, or none for a failed one).
    virtual int descriptor() { return -1; }
    virtual std::size_t readRest(uint64_t offset, char* data, std::size_t n, std::size_t done);
};

// The bytes of one edit-unit request, fetched from a range source: the request's own range in one
// read (up to MaxChunk), further bytes a chunk at a time should an element run past it or the range
// run to the end of the stream. Positions are those of the file, so locators, stop positions and
// error offsets read as they would on the file. The memory is kept from one request to the next and
// never cleared: every byte handed on was read into it first.
class MXFRangeBuffer : public KLVMemorySource {
public:
    static constexpr std::size_t MaxChunk = std::size_t(16) << 20;
    static constexpr std::size_t MinChunk = std::size_t(64) << 10;
    static constexpr std::size_t OpenChunk = std::size_t(1) << 20;

    // Starts at `at` in the source's file; the first read ends at `stop` (-1: unknown). With
    // `rethrow`, a failed read throws as it came (a stream that throws on badbit); otherwise the bytes
    // end there, as they do for a stream that swallows the failure.
    [[gnu::always_inline]] void load(MXFRangeSource& source, uint64_t at, int64_t stop, bool rethrow) {
        source_ = &source;
        stop_ = stop;
        base_ = at;
        loaded_ = 0;
        rethrow_ = rethrow;
        broken_ = false;
        ahead_ = false;
        handed_ = false;
        // Nearly always empty already: cleared without making and dropping an empty one.
        if (failure_)
            failure_ = nullptr;
    }

    // A range's first fetch made ahead of its reader (MXFRandomReader::fetchRange), as fetch makes it
    // after a load: null where the source failed, the failure kept. Once handed on, the reader's
    // first fetch at `at` gets what this one got, a range cut short by the end of the file too, or
    // the same failure, without reading again.
    [[gnu::always_inline]] char const* readAhead(MXFRangeSource& source, uint64_t at, uint64_t stop,
                                                 bool rethrow, std::size_t& size) {
        std::size_t const want = loadAhead(source, at, stop, rethrow);
        try {
            loaded_ = source.readAt(at, storage_.get(), want);
        } catch (...) {
            failed();
        }
        return ahead(size);
    }
    // readAhead in three: its load and the room for the read (the count to read), the read made
    // by the caller (into memory()), and what the read got, as readAt would have returned it (a
    // pread's short or failed read read on by readRest, which may throw as readAt).
    [[gnu::always_inline]] std::size_t loadAhead(MXFRangeSource& source, uint64_t at, uint64_t stop,
                                                 bool rethrow) {
        load(source, at, int64_t(stop), rethrow);
        std::size_t const want =
            std::max<std::size_t>(std::size_t(std::min<uint64_t>(stop - at, MaxChunk)), 16);
        if (capacity_ < want)
            grow(want);
        return want;
    }
    char* memory() { return storage_.get(); }
    [[gnu::always_inline]] char const* readAheadOn(uint64_t at, std::size_t want, ssize_t got,
                                                   std::size_t& size) {
        if (got == ssize_t(want) || got == 0)
            loaded_ = std::size_t(got);
        else
            readRest(at, want, got);
        return ahead(size);
    }
    // A pread that read short, or failed (got < 0), read on by the source as readAt would have.
    [[gnu::noinline]] void readRest(uint64_t at, std::size_t want, ssize_t got);
    void handOn() { handed_ = ahead_; }
    // The read ahead failed: the failure kept, to be thrown where the reader fetches, when it throws.
    [[gnu::noinline, gnu::cold]] void failed() {
        broken_ = true;
        if (rethrow_)
            failure_ = std::current_exception();
    }
    [[gnu::always_inline]] char const* ahead(std::size_t& size) {
        ahead_ = true;
        size = loaded_;
        return failure_ ? nullptr : storage_.get();
    }
    bool handedAt(uint64_t at, int64_t stop) const { return handed_ && base_ == at && stop_ == stop; }

    char const* fetch(uint64_t at, std::size_t n, std::size_t& size) override;
    int64_t size() override;

private:
    [[gnu::noinline]] void grow(std::size_t want) {
        // Page-aligned, as the page cache's bytes are, so that the kernel copies whole cache lines
        // into it.
        std::size_t const size = (want + PageSize - 1) / PageSize * PageSize;
        storage_.reset(static_cast<char*>(std::aligned_alloc(PageSize, size)));
        if (!storage_)
            throw std::bad_alloc();
        capacity_ = size;
    }

    MXFRangeSource* source_ = nullptr;
    static constexpr std::size_t PageSize = 4096;
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> storage_;
    std::size_t capacity_ = 0;
    uint64_t base_ = 0;
    std::size_t loaded_ = 0;
    int64_t stop_ = -1;
    bool rethrow_ = false;
    bool broken_ = false;
    bool ahead_ = false;
    bool handed_ = false;
    std::exception_ptr failure_;
};
