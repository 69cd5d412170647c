/*
 * A byte queue in one block, with a write stream and a read stream over the same state. The ring
 * lies between lead and end; the chunk - 1 bytes before lead are spare room where a region that
 * crosses the ring's end can be laid out in one piece. Either side copies bytes, or requests a
 * region, works on it in place and confirms what it used. The data wraps while writePos is below
 * readPos. Nothing here locks, so callers on different threads must serialise their calls.
 */
#include <streaming_common/BufFifo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

fifo_buf_struct* owner(bufstream_tt* bs) {
    return bs ? static_cast<fifo_buf_struct*>(bs->Buf_IO_struct) : nullptr;
}

fifo_struct* stateOf(bufstream_tt* bs) {
    fifo_buf_struct* f = owner(bs);
    return f ? f->fifo : nullptr;
}

// While the data wraps, this also counts the one byte that the write functions keep free, so a
// request for exactly this many bytes is then refused. A read position at or inside the lead adds
// nothing at the ring start.
uint32_t freeSpace(const fifo_struct& f) {
    if (f.writePos < f.readPos)
        return f.readPos - f.writePos;
    return (f.end - f.writePos) + (f.readPos > f.lead ? f.readPos - f.lead : 0);
}

// With lead 3, end 11, readPos 9 and writePos 5 the data is 2 bytes at the tail plus 2 at the ring
// start, so 4.
uint32_t filled(const fifo_struct& f) {
    if (f.writePos < f.readPos)
        return (f.writePos - f.lead) + (f.end - f.readPos);
    return f.writePos - f.readPos;
}

// Moves the read position past n bytes (at most the filled ones), wrapping from the end of the ring
// to its start. A reader that catches up with a writer parked at the very end stays there too: moved
// to the ring start it would make the emptied queue read as full.
uint32_t consume(fifo_struct& f, uint32_t n) {
    const uint32_t m = std::min(n, filled(f));
    if (f.writePos < f.readPos) {
        const uint32_t toEnd = f.end - f.readPos;
        // With lead 3, end 11 and readPos 9, taking 4 bytes uses the 2 before the end and lands on
        // 3 + 2 = 5.
        f.readPos = m >= toEnd ? f.lead + (m - toEnd) : f.readPos + m;
    } else {
        f.readPos += m;
    }
    return m;
}

} // namespace

// Capacity 8 with chunk 4 gives a block of 11 bytes, the lead in 0-2 and the ring in 3-10. Both
// positions start at the lead, which reads as empty. A zero chunk or one above the capacity gives
// null, as does a failed allocation; the result is released with freeFifoBuf.
fifo_buf_struct* BufFifo::newFifoBuf(unsigned capacity, unsigned chunk) {
    if (chunk == 0 || capacity < chunk)
        return nullptr;
    auto* rec = static_cast<fifo_buf_struct*>(std::calloc(1, sizeof(fifo_buf_struct)));
    auto* f = static_cast<fifo_struct*>(std::calloc(1, sizeof(fifo_struct)));
    uint8_t* block = static_cast<uint8_t*>(std::malloc(size_t(capacity) + chunk - 1));
    if (!rec || !f || !block) {
        std::free(rec);
        std::free(f);
        std::free(block);
        return nullptr;
    }
    f->block = block;
    f->total = capacity + chunk - 1;
    f->sampleSize = 1;
    f->lead = chunk - 1;
    f->end = capacity + chunk - 1;
    f->readPos = f->writePos = f->lastRequest = f->lead;
    rec->fifo = f;

    bufstream_tt& w = rec->write;
    w.usable_bytes = fifoWUsableBytes;
    w.request = fifoWRequest;
    w.confirm = fifoWConfirm;
    w.copybytes = fifoWCopyBytes;
    w.chunksize = fifoWChunkSize;
    w.auxinfo = fifoWAuxInfo;
    w.done = fifoWDone;
    w.flags = 1;
    // Both streams point back to the same record, so either one finds the shared state.
    w.Buf_IO_struct = rec;

    bufstream_tt& r = rec->read;
    r.usable_bytes = fifoRUsableBytes;
    r.request = fifoRRequest;
    r.confirm = fifoRConfirm;
    r.copybytes = fifoRCopyBytes;
    r.chunksize = fifoRChunkSize;
    r.auxinfo = fifoRAuxInfo;
    r.done = fifoRDone;
    r.flags = 0;
    r.Buf_IO_struct = rec;
    return rec;
}

void BufFifo::freeFifoBuf(fifo_buf_struct* rec) {
    if (!rec)
        return;
    if (rec->fifo)
        std::free(rec->fifo->block);
    std::free(rec->fifo);
    std::free(rec);
}

uint32_t BufFifo::fifoWUsableBytes(bufstream_tt* bs) {
    fifo_struct* f = stateOf(bs);
    return f ? freeSpace(*f) : 0;
}

uint8_t* BufFifo::fifoWRequest(bufstream_tt* bs, uint32_t n) {
    fifo_struct* f = stateOf(bs);
    if (!f)
        return nullptr;
    uint32_t start;
    if (f->writePos < f->readPos) {
        // The region must stay short of readPos: if the two positions met, the filled queue would
        // read as empty.
        if (n >= f->readPos - f->writePos)
            return nullptr;
        start = f->writePos;
    } else {
        const uint32_t t = f->end - f->writePos;
        if (t >= n) {
            start = f->writePos;
        } else {
            const uint32_t total = t + (f->readPos > f->lead ? f->readPos - f->lead : 0);
            if (total < n || t >= f->lead)
                return nullptr;
            // The region's first t bytes stand in the lead, the rest at the ring start.
            start = f->lead - t;
        }
    }
    // fifoWConfirm tells from this where the bytes were written, so each confirm needs its own
    // request first, with no fifoWCopyBytes in between.
    f->lastRequest = start;
    return f->block + start;
}

// Publishes n bytes of the last requested region, moving any that were written in the lead to the
// tail of the ring. With lead 3, end 11 and writePos 10, a request for 3 starts at 2; confirming
// all 3 moves the byte at 2 to 10 and sets writePos to 5. n is not checked against the request, so
// the caller must not confirm more than it asked for.
uint32_t BufFifo::fifoWConfirm(bufstream_tt* bs, uint32_t n) {
    fifo_struct* f = stateOf(bs);
    if (!f)
        return 0;
    if (f->lastRequest == f->writePos) {
        f->writePos += n;
    } else if (f->lastRequest + n <= f->lead) {
        std::memmove(f->block + f->writePos, f->block + f->lastRequest, n);
        f->writePos += n;
    } else {
        const uint32_t inLead = f->lead - f->lastRequest;
        std::memmove(f->block + f->writePos, f->block + f->lastRequest, inLead);
        f->writePos = f->lastRequest + n;
    }
    return n;
}

// Takes as many bytes as fit and returns that number, which may be less than n. It needs no
// contiguous space, since it splits the copy at the ring's end.
uint32_t BufFifo::fifoWCopyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n) {
    fifo_struct* f = stateOf(bs);
    if (!f || (!p && n))
        return 0;
    if (f->writePos < f->readPos) {
        const uint32_t c = std::min(n, f->readPos - f->writePos - 1);
        std::memcpy(f->block + f->writePos, p, c);
        f->writePos += c;
        return c;
    }
    if (f->readPos > f->lead) {
        // One byte stays free whenever the data wraps, so that equal positions always mean empty.
        const uint32_t room = (f->end - f->writePos) + (f->readPos - f->lead) - 1;
        // With lead 3, end 11, readPos 6 and writePos 9 the room is 2 + 3 - 1 = 4: two bytes go to
        // the tail, two to the ring start, and writePos stops at 5, one short of readPos.
        const uint32_t c = std::min(n, room);
        const uint32_t first = std::min(c, f->end - f->writePos);
        std::memcpy(f->block + f->writePos, p, first);
        if (c > first) {
            std::memcpy(f->block + f->lead, p + first, c - first);
            f->writePos = f->lead + (c - first);
        } else {
            f->writePos += first;
        }
        return c;
    }
    // The ring start is still unread here, so the writer can only fill up to the end and park
    // there. No byte is held back, because the data does not wrap.
    const uint32_t c = std::min(n, f->end - f->writePos);
    std::memcpy(f->block + f->writePos, p, c);
    f->writePos += c;
    return c;
}

// Reports the lead, one less than the chunk given to newFifoBuf: 3 for a chunk of 4.
uint32_t BufFifo::fifoWChunkSize(bufstream_tt* bs) {
    fifo_struct* f = stateOf(bs);
    return f ? f->lead : 0;
}

uint32_t BufFifo::fifoWAuxInfo(bufstream_tt* bs, uint32_t offs, uint32_t id, void* info, uint32_t size) {
    fifo_buf_struct* rec = owner(bs);
    if (!rec || !rec->read.auxinfo)
        return 0;
    // The consumer may have put its own aux-info operation into the read side.
    return rec->read.auxinfo(&rec->read, offs, id, info, size);
}

void BufFifo::fifoWDone(bufstream_tt*, int32_t) {}

uint32_t BufFifo::fifoRUsableBytes(bufstream_tt* bs) {
    fifo_struct* f = stateOf(bs);
    return f ? filled(*f) : 0;
}

// Returns n contiguous filled bytes without consuming them, or null. Up to chunk bytes fail only
// when fewer are filled; a longer request can also fail because the tail does not fit into the
// lead.
uint8_t* BufFifo::fifoRRequest(bufstream_tt* bs, uint32_t n) {
    fifo_struct* f = stateOf(bs);
    if (!f)
        return nullptr;
    if (f->writePos < f->readPos) {
        const uint32_t t = f->end - f->readPos;
        if (t >= n)
            return f->block + f->readPos;
        if (t > f->lead)
            return nullptr;
        // The bytes before the end move into the lead, right before the ring start.
        std::memmove(f->block + f->lead - t, f->block + f->readPos, t);
        // The data no longer wraps, yet the filled count is unchanged: with lead 3, end 11,
        // readPos 9 and writePos 5, the two tail bytes move to 1 and 2, readPos becomes 1, and 5 -
        // 1 is still 4.
        f->readPos = f->lead - t;
    }
    if (f->writePos - f->readPos < n)
        return nullptr;
    return f->block + f->readPos;
}

uint32_t BufFifo::fifoRConfirm(bufstream_tt* bs, uint32_t n) {
    fifo_struct* f = stateOf(bs);
    return f ? consume(*f, n) : 0;
}

// All or nothing, unlike fifoWCopyBytes: when fifoRRequest cannot supply n bytes in one piece,
// nothing is copied or consumed and the result is 0.
uint32_t BufFifo::fifoRCopyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n) {
    if (!p && n)
        return 0;
    uint8_t* region = fifoRRequest(bs, n);
    if (!region)
        return 0;
    std::memcpy(p, region, n);
    return fifoRConfirm(bs, n);
}

uint32_t BufFifo::fifoRChunkSize(bufstream_tt* bs) {
    fifo_struct* f = stateOf(bs);
    return f ? f->lead : 0;
}

uint32_t BufFifo::fifoRAuxInfo(bufstream_tt*, uint32_t, uint32_t, void*, uint32_t) {
    return 0;
}

void BufFifo::fifoRDone(bufstream_tt*, int32_t) {}
