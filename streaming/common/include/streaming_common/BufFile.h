// A buffered file writer behind a stream record: confirmed bytes gather in a buffer, copied bytes go
// straight to the file. It can continue in numbered files (rec.mp4, rec001.mp4, rec002.mp4, ...) and,
// when switched on by the producer, fix up DVD navigation packs in place when it is done.
#pragma once

#include <mediacodec/bufstream.h>

#include <cstdint>

class BufFile {
public:
    // Creates or truncates path; null when it cannot be created or memory is short. The callback is
    // not used.
    static bufstream_tt* openFileBufWrite(const char* path, unsigned size, void (*displayError)(char*));
    // done (with abort), then free.
    static void closeFileBuf(bufstream_tt* bs, int abort);
    // 0, or -1 when the file cannot be flushed.
    static int flushBuf(bufstream_tt* bs);

    static uint32_t fwUsableBytes(bufstream_tt* bs);
    static uint8_t* fwRequest(bufstream_tt* bs, uint32_t n);
    static uint32_t fwConfirm(bufstream_tt* bs, uint32_t n);
    static uint32_t fwCopyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n);
    static uint32_t fwChunkSize(bufstream_tt* bs);
    static uint32_t fwAuxInfo(bufstream_tt* bs, uint32_t offs, uint32_t id, void* info, uint32_t size);
    static int32_t fwSplit(bufstream_tt* bs);
    static void fwDone(bufstream_tt* bs, int32_t abort);
    static void fwFree(bufstream_tt* bs);
};
