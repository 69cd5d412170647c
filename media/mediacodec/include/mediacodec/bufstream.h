// The stream record through which codecs, muxers and demuxers exchange bytes with their host: nine
// operations and the implementation's state. A producer or consumer calls the operations; an
// implementation (an in-memory FIFO, a file writer, a seekable wrapper) fills them in and leaves the
// ones it does not provide null.
#pragma once

#include <cstddef>
#include <cstdint>

struct bufstream_tt;
typedef bufstream_tt bufstream;

struct bufstream_tt {
    // Bytes that can be requested, written or read at once.
    uint32_t (*usable_bytes)(bufstream_tt* bs);
    // A contiguous region of numbytes (null when it cannot be served now).
    uint8_t* (*request)(bufstream_tt* bs, uint32_t numbytes);
    // numbytes of the last region are done with; returns the count taken.
    uint32_t (*confirm)(bufstream_tt* bs, uint32_t numbytes);
    // Copies numbytes in (writers) or out (readers); returns the count copied.
    uint32_t (*copybytes)(bufstream_tt* bs, uint8_t* ptr, uint32_t numbytes);
    // The largest request the stream serves.
    uint32_t (*chunksize)(bufstream_tt* bs);
    // Side information: an identifier (mediacodec/auxinfo.h), its record and size; offs carries a
    // position or a small value for identifiers that need one.
    uint32_t (*auxinfo)(bufstream_tt* bs, uint32_t offs, uint32_t info_ID, void* info_ptr,
                        uint32_t info_size);
    // Continues in a new file (writers that number their files).
    int32_t (*split)(bufstream_tt* bs);
    // Ends the stream (abort non-zero: the content is abandoned).
    void (*done)(bufstream_tt* bs, int32_t abort);
    // Releases the record (ending it first when done was not called).
    void (*free)(bufstream_tt* bs);

    void* drive_ptr; // the driver's own fields, never touched by an implementation
    void* drive_ext;
    uint32_t flags;
    uint32_t state;
    uint64_t reserved;
    void* Buf_IO_struct; // the implementation's state
};

static_assert(sizeof(bufstream_tt) == 112, "the stream record is 112 bytes");
static_assert(offsetof(bufstream_tt, Buf_IO_struct) == 104, "the implementation pointer is the last 8 bytes");
