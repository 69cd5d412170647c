// A wrapper around a file writer that lets the MP4 muxer patch bytes of the finished file in place
// (aux info 0xC0011) and move the header atom, written last, to right after the first atom (0xC0020).
// Every other operation goes to the wrapped writer.
#pragma once

#include <mediacodec/bufstream.h>

#include <cstdint>

class BufSeek {
public:
    // Null when main is null, memory is short, or main does not report its file name.
    static bufstream_tt* bSeekOpenFileBuf(bufstream_tt* main, void (*displayError)(char*));
    // done (with abort), then free. The wrapped writer is closed by its owner afterwards.
    static void bSeekCloseFileBuf(bufstream_tt* bs, int abort);

    static uint32_t bSeekAuxInfo(bufstream_tt* bs, uint32_t offs, uint32_t id, void* info, uint32_t size);
    static void bSeekDone(bufstream_tt* bs, int32_t abort);
    static void bSeekFree(bufstream_tt* bs);

    static constexpr uint64_t kMoveBlock = 0x100000; // the rearrangement moves 1 MiB at a time
};
