// An in-memory byte queue between codec stages: a write-side stream record, the read-side record
// right after it, and the queue's state. Ahead of the ring lies a lead of chunk - 1 bytes, so that a
// request crossing the end of the ring is still served as one contiguous region. Nothing locks: the
// two sides are used by one thread at a time, or under the user's lock.
#pragma once

#include <mediacodec/bufstream.h>

#include <cstdint>

struct fifo_struct {
    uint8_t* block;
    uint32_t total;      // bytes of the block: lead + capacity
    uint32_t sampleSize; // always 1
    uint32_t lead;       // L: the ring starts here
    uint32_t readPos;
    uint32_t writePos;
    uint32_t end; // E = L + capacity
    uint32_t lastRequest;
};

struct fifo_buf_struct {
    bufstream_tt write; // producer side, flags 1
    bufstream_tt read;  // consumer side, flags 0
    fifo_struct* fifo;
};

class BufFifo {
public:
    // Null when the memory is short or capacity < chunk (requests may be up to chunk - 1 bytes).
    static fifo_buf_struct* newFifoBuf(unsigned capacity, unsigned chunk);
    static void freeFifoBuf(fifo_buf_struct* fifo);

    static uint32_t fifoWUsableBytes(bufstream_tt* bs);
    static uint8_t* fifoWRequest(bufstream_tt* bs, uint32_t n);
    static uint32_t fifoWConfirm(bufstream_tt* bs, uint32_t n);
    static uint32_t fifoWCopyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n);
    static uint32_t fifoWChunkSize(bufstream_tt* bs);
    static uint32_t fifoWAuxInfo(bufstream_tt* bs, uint32_t offs, uint32_t id, void* info, uint32_t size);
    static void fifoWDone(bufstream_tt* bs, int32_t abort);

    static uint32_t fifoRUsableBytes(bufstream_tt* bs);
    static uint8_t* fifoRRequest(bufstream_tt* bs, uint32_t n);
    static uint32_t fifoRConfirm(bufstream_tt* bs, uint32_t n);
    static uint32_t fifoRCopyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n);
    static uint32_t fifoRChunkSize(bufstream_tt* bs);
    static uint32_t fifoRAuxInfo(bufstream_tt* bs, uint32_t offs, uint32_t id, void* info, uint32_t size);
    static void fifoRDone(bufstream_tt* bs, int32_t abort);
};
