/*
 * Wraps another bufstream_tt and forwards the data calls to it, while byte patches and an atom
 * layout arriving through auxinfo are kept back. When the wrapper is done, it makes the wrapped
 * writer flush, reopens the file by name, writes the patches and then moves an atom from behind
 * the data to right after the first atom. SeekState holds what is collected until then. The
 * wrapped stream is neither finished nor freed here, so it must stay valid until the wrapper is
 * done and be closed separately.
 */
#include <streaming_common/BufSeek.h>

#include <mediacodec/auxinfo.h>

#include <cmnfw/ILogManager.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

const char kModule[] = "StreamingCommon";
constexpr uint32_t kNameField = 2048;
// Atoms that add up to no more than this are moved in one piece.
constexpr uint64_t kSmallAtoms = 5120;

// Holds its own copy of the bytes, so the caller's buffer may be reused as soon as the auxinfo
// call returns.
struct Patch {
    uint64_t offset;
    std::vector<uint8_t> bytes;
};

struct SeekState {
    // Borrowed, not owned.
    bufstream_tt* main = nullptr;
    std::vector<Patch> patches;
    bool haveAtoms = false;
    mc::AtomRecord atoms{};
    std::string fileName;
};

SeekState* stateOf(bufstream_tt* bs) {
    return bs ? static_cast<SeekState*>(bs->Buf_IO_struct) : nullptr;
}

// Like the other forwarders, returns an empty result once bSeekDone has removed the state, so a
// finished wrapper no longer touches the wrapped stream.
uint32_t fwdUsable(bufstream_tt* bs) {
    SeekState* s = stateOf(bs);
    return s ? s->main->usable_bytes(s->main) : 0;
}
uint8_t* fwdRequest(bufstream_tt* bs, uint32_t n) {
    SeekState* s = stateOf(bs);
    return s ? s->main->request(s->main, n) : nullptr;
}
uint32_t fwdConfirm(bufstream_tt* bs, uint32_t n) {
    SeekState* s = stateOf(bs);
    return s ? s->main->confirm(s->main, n) : 0;
}
uint32_t fwdCopy(bufstream_tt* bs, uint8_t* p, uint32_t n) {
    SeekState* s = stateOf(bs);
    return s ? s->main->copybytes(s->main, p, n) : 0;
}
uint32_t fwdChunk(bufstream_tt* bs) {
    SeekState* s = stateOf(bs);
    return s ? s->main->chunksize(s->main) : 0;
}
int32_t fwdSplit(bufstream_tt* bs) {
    SeekState* s = stateOf(bs);
    return s && s->main->split ? s->main->split(s->main) : -1;
}

// Seeking before every access also meets the C rule that an update stream needs a positioning call
// between reading and writing.
bool readAt(FILE* f, uint64_t at, uint8_t* p, size_t n) {
    return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(p, 1, n, f) == n;
}
bool writeAt(FILE* f, uint64_t at, const uint8_t* p, size_t n) {
    return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && std::fwrite(p, 1, n, f) == n;
}

// Moves the atom to move to right after the first atom; everything between them shifts towards the
// end by the moved atom's size, block by block from the back so no byte is overwritten before it is
// read. A region of at most one block (the whole file when the atoms are small, or a move inside the
// first MiB) goes in one piece.
bool rearrange(FILE* f, const mc::AtomRecord& a) {
    // With the first atom at 0 (32 bytes), data at 32 (1000 bytes) and the moved atom at 1032 (200
    // bytes), start is 32: the data ends up at 232 and the moved atom at 32, with the file length
    // unchanged.
    const uint64_t start = a.first.offset + a.first.size; // where the moved atom goes
    const uint64_t moved = a.moved.offset, size = a.moved.size;
    // Accepts only the order first atom, data, moved atom. These checks and the one against the
    // file end come before any write, so a refused layout leaves the file as it was.
    if (size == 0 || moved < start || a.data.offset < start || a.data.offset > moved)
        return false;
    if (fseeko(f, 0, SEEK_END) != 0)
        return false;
    const off_t fileEnd = ftello(f);
    if (fileEnd < 0 || moved + size > static_cast<uint64_t>(fileEnd))
        return false;
    // Saved up front, because the first block shifted lands on the atom's old place.
    std::vector<uint8_t> atom(size);
    if (!readAt(f, moved, atom.data(), size))
        return false;
    const uint64_t total = a.first.size + a.moved.size + a.data.size;
    const uint64_t region = moved - start;
    const uint64_t block = total <= kSmallAtoms ? std::max<uint64_t>(region, 1) : BufSeek::kMoveBlock;
    // At least one byte long, even if the atom already sits at its target and there is nothing to
    // shift.
    std::vector<uint8_t> buf(static_cast<size_t>(std::min(block, std::max<uint64_t>(region, 1))));
    // With start 32, moved 1032 and a block of 400, this copies 632 to 1032, then 232 to 632, then
    // the remaining 200 bytes from 32, each landing size bytes further on.
    for (uint64_t end = moved; end > start;) {
        const uint64_t n = std::min(block, end - start);
        const uint64_t from = end - n;
        if (!readAt(f, from, buf.data(), n) || !writeAt(f, from + size, buf.data(), n))
            return false;
        end = from;
    }
    // The flush is part of the result so that a write error still held back by stdio is reported.
    return writeAt(f, start, atom.data(), size) && std::fflush(f) == 0;
}

} // namespace

// Returns null if main is null, cannot report its file name or memory runs out; main is left
// untouched in these cases. displayError is only logged.
bufstream_tt* BufSeek::bSeekOpenFileBuf(bufstream_tt* main, void (*displayError)(char*)) {
    LOG_EVENT(6, kModule, 200, "bufstream_tt* BufSeek::%s, main_bs = %p, DisplayError = %p\n",
              "bSeekOpenFileBuf", static_cast<void*>(main), reinterpret_cast<void*>(displayError));
    bufstream_tt* bs = nullptr;
    if (main) {
        char name[kNameField] = {0};
        // The name is needed because bSeekDone reopens the file by path; a name that doesn't fit
        // the field makes the call fail.
        if (main->auxinfo && main->auxinfo(main, 0, mc::AUX_FILENAME, name, kNameField) == 0) {
            bs = static_cast<bufstream_tt*>(std::calloc(1, sizeof(bufstream_tt)));
            auto* s = bs ? new (std::nothrow) SeekState : nullptr;
            if (!s) {
                std::free(bs);
                bs = nullptr;
            } else {
                s->main = main;
                s->fileName = name;
                bs->usable_bytes = fwdUsable;
                bs->request = fwdRequest;
                bs->confirm = fwdConfirm;
                bs->copybytes = fwdCopy;
                bs->chunksize = fwdChunk;
                bs->auxinfo = bSeekAuxInfo;
                bs->split = fwdSplit;
                bs->done = bSeekDone;
                bs->free = bSeekFree;
                bs->Buf_IO_struct = s;
            }
        }
    }
    LOG_EVENT(6, kModule, 210, "bufstream_tt* BufSeek::%s, return p = %p\n", "bSeekOpenFileBuf",
              static_cast<void*>(bs));
    return bs;
}

// Closes the wrapper alone; bs is invalid afterwards.
void BufSeek::bSeekCloseFileBuf(bufstream_tt* bs, int abort) {
    LOG_EVENT(6, kModule, 200, "bufstream_tt* BufSeek::%s, bs = %p, Abort = %d\n", "bSeekCloseFileBuf",
              static_cast<void*>(bs), abort);
    if (bs) {
        bs->done(bs, abort);
        bs->free(bs);
    }
    LOG_EVENT(6, kModule, 210, "bufstream_tt* BufSeek::%s\n", "bSeekCloseFileBuf");
}

uint32_t BufSeek::bSeekAuxInfo(bufstream_tt* bs, uint32_t offs, uint32_t id, void* info, uint32_t size) {
    SeekState* s = stateOf(bs);
    if (!s)
        return 0;
    if (id == mc::AUX_PATCH) {
        // A record of any other size is ignored, since its fields could not be read reliably.
        if (size == sizeof(mc::PatchRecord) && info) {
            mc::PatchRecord rec;
            std::memcpy(&rec, info, sizeof rec);
            if (rec.bytes || rec.count == 0)
                s->patches.push_back(
                    Patch{rec.offset, std::vector<uint8_t>(rec.bytes, rec.bytes + rec.count)});
        }
        return 0;
    }
    if (id == mc::AUX_ATOMS) {
        if (info && size > 0) {
            // Cleared first, so a shorter record leaves the missing fields zero; a moved size of 0
            // then makes rearrange refuse. A later record replaces an earlier one.
            s->atoms = mc::AtomRecord{};
            std::memcpy(&s->atoms, info, std::min<size_t>(size, sizeof s->atoms));
            s->haveAtoms = true;
        }
        return 0;
    }
    if (s->main->auxinfo)
        s->main->auxinfo(s->main, offs, id, info, size);
    return 0;
}

// The order matters: flush the wrapped writer, apply the patches, move the atom. Patch offsets
// refer to the layout before the move, so patching afterwards would hit shifted bytes.
void BufSeek::bSeekDone(bufstream_tt* bs, int32_t abort) {
    SeekState* s = stateOf(bs);
    if (!s)
        return;
    // The wrapped writer's buffered bytes go to the file first: written after the patches and the
    // move, they would land behind the rearranged atoms and corrupt the file.
    if (s->main->copybytes)
        s->main->copybytes(s->main, nullptr, 0);
    // The copy above only hands the bytes to the writer's stdio stream; this flush makes them
    // visible to the second handle opened below.
    if (s->main->auxinfo)
        s->main->auxinfo(s->main, 0, mc::AUX_FLUSH, nullptr, 0);

    FILE* f = std::fopen(s->fileName.c_str(), "r+b");
    if (f) {
        if (!abort)
            for (const Patch& p : s->patches)
                if (!writeAt(f, p.offset, p.bytes.data(), p.bytes.size()))
                    break;
        // A refused or failed move is only logged; the caller gets no error.
        if (s->haveAtoms && !rearrange(f, s->atoms))
            LOG_EVENT(6, kModule, 310, "BufSeek::%s: the header atom of %s was not moved\n", "bSeekDone",
                      s->fileName.c_str());
        std::fclose(f);
    }
    delete s;
    // Keeps bSeekFree from finishing the stream a second time.
    bs->Buf_IO_struct = nullptr;
}

void BufSeek::bSeekFree(bufstream_tt* bs) {
    if (!bs)
        return;
    if (bs->Buf_IO_struct)
        bSeekDone(bs, 0);
    std::free(bs);
}
