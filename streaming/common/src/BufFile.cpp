/*
 * Writes a byte stream to disk through the function table of a bufstream_tt, gathering requested
 * and confirmed pieces in one memory buffer and passing copied bytes straight to stdio. Calls by
 * id through the auxinfo entry split the output into numbered files and collect navigation data
 * per unit. One FileWriter behind Buf_IO_struct carries the state between the calls. When the
 * stream is done, the last file is closed first; then, if navigation is on and not skipped, the
 * recorded files are reopened by name and the sector of each unit is patched with distances to
 * units that were still unknown when it was written.
 */
#include <streaming_common/BufFile.h>

#include <mediacodec/auxinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Units and table entries beyond this count are dropped without an error return.
constexpr uint32_t kMaxUnits = 50400;
constexpr uint32_t kMaxCells = 999;
// Eight entries of 2 bytes starting at byte 1433 end exactly at 1449, where the subpicture entries
// begin, so a higher limit would make the two tables overlap.
constexpr uint32_t kMaxAudioTables = 8;
// Thirty-two entries of 4 bytes starting at byte 1449 end at 1577, still inside the 2048-byte
// sector buffer.
constexpr uint32_t kMaxSubpicTables = 32;
constexpr uint32_t kSector = 2048;

// One output file's share of the units: the half-open index range from firstUnit to firstUnit +
// units in the vectors of Navigation, which run on across splits.
struct NavRecord {
    uint32_t firstUnit = 0;
    uint32_t units = 0;
    uint32_t videoEnd = 0;
    std::string fileName;
};

struct Navigation {
    bool on = false;
    bool skip = false;
    bool extended = false;
    // Parallel vectors, extended together by AUX_NAV_UNIT, so one unit index is valid in all
    // three.
    std::vector<uint32_t> sector, duration, flags;
    std::vector<NavRecord> records; // in file order; the last one is current
    // Indexed by table, then by unit; the n-th entry pushed into a table belongs to unit n, and a
    // table may be shorter than the unit list.
    std::vector<std::vector<int32_t>> audio;
    std::vector<std::vector<uint32_t>> subpic;
    bool adjustSet = false;
    uint32_t adjust = 0;
    // Unit indices at which cells start; each is the unit count at the time of the call, so the
    // next unit reported opens the cell.
    std::vector<uint32_t> cells;
};

// Owns the open file and the malloc'ed buffer until fwDone releases them. pending never exceeds
// bufferSize, and bytes counts the current file only, including confirmed bytes that have not
// reached the disk.
struct FileWriter {
    FILE* file = nullptr;
    uint8_t* buffer = nullptr;
    uint32_t pending = 0;
    uint32_t bufferSize = 0;
    uint32_t reserved = 0;
    uint32_t chunk = 0;
    uint64_t bytes = 0;
    uint32_t splits = 0;
    std::string name, base, ext;
    Navigation nav;
};

// Gives null once fwDone has cleared Buf_IO_struct, which is what turns later calls on a finished
// stream into no-ops.
FileWriter* writerOf(bufstream_tt* bs) {
    return bs ? static_cast<FileWriter*>(bs->Buf_IO_struct) : nullptr;
}

// Writes the pending bytes; false on a short write (they are dropped either way).
bool flushPending(FileWriter& w) {
    if (w.pending == 0)
        return true;
    const size_t n = w.pending;
    w.pending = 0;
    return std::fwrite(w.buffer, 1, n, w.file) == n;
}

// Stores the high byte first whatever the host order: 0x800000FA becomes 80 00 00 FA.
void putBE32(uint8_t* sector, size_t at, uint32_t v) {
    sector[at] = uint8_t(v >> 24);
    sector[at + 1] = uint8_t(v >> 16);
    sector[at + 2] = uint8_t(v >> 8);
    sector[at + 3] = uint8_t(v);
}

void putBE16(uint8_t* sector, size_t at, uint16_t v) {
    sector[at] = uint8_t(v >> 8);
    sector[at + 1] = uint8_t(v);
}

// The navigation packs of one file, patched in place.
class NavFixup {
public:
    // Keeps references only, so both arguments must outlive the object; fwDone uses it as a
    // temporary.
    NavFixup(const Navigation& nav, const NavRecord& rec) : n(nav), r(rec) {}

    void run() {
        if (r.units == 0)
            return;
        // Update mode keeps the contents, and the file must already be closed by the writer so
        // that all its sectors can be read back.
        FILE* f = std::fopen(r.fileName.c_str(), "r+b");
        if (!f)
            return;
        for (uint32_t i = r.firstUnit; i < r.firstUnit + r.units && i < n.sector.size(); ++i)
            if (!patchUnit(f, i))
                break;
        std::fclose(f);
    }

private:
    bool video(uint32_t k) const { return (n.flags[k] & 1) != 0; }
    // The offset to unit k, seen from unit i: the distance of the start sectors cut to 30 bits, with
    // bit 31 for a unit that holds video.
    uint32_t offsetTo(uint32_t i, uint32_t k) const {
        // The direction is not part of the value; the field it is stored in tells it. From sector
        // 100 to a video unit at 350, or back again, the result is 250 with bit 31 set,
        // 0x800000FA.
        const uint32_t a = n.sector[i], b = n.sector[k];
        const uint32_t d = (a > b ? a - b : b - a) & 0x3FFFFFFF;
        return d | (video(k) ? 0x80000000u : 0);
    }

    // Finds the inclusive unit range that searches from unit i may use: its cell, clipped to this
    // file. With cells at 0 and 40 and a file of units 0 to 99, unit 10 gets 0 to 39 and unit 50
    // gets 40 to 99. With fewer than two cells, or for a unit ahead of the first cell, the range
    // is the whole file.
    void rangeOf(uint32_t i, uint32_t& first, uint32_t& last) const {
        const uint32_t recFirst = r.firstUnit, recLast = r.firstUnit + r.units - 1;
        first = recFirst;
        last = recLast;
        if (n.cells.size() < 2)
            return;
        for (size_t c = 0; c < n.cells.size(); ++c) {
            const uint32_t start = n.cells[c];
            const bool lastCell = c + 1 == n.cells.size();
            const uint32_t stop = lastCell ? recLast : n.cells[c + 1] - 1;
            if (i >= start && i <= stop) {
                first = std::max(start, recFirst);
                last = std::min(stop, recLast);
                return;
            }
        }
    }

    bool patchUnit(FILE* f, uint32_t i) {
        uint8_t s[kSector];
        // Sector numbers count from the start of this file. The product is formed in 64 bits
        // because sector 3000000 already lies at byte 6144000000, beyond 32 bits.
        const long long at = static_cast<long long>(n.sector[i]) * kSector;
        // The whole sector is read, changed in memory and written back, so bytes not patched below
        // keep their values.
        if (fseeko(f, at, SEEK_SET) != 0 || std::fread(s, 1, kSector, f) != kSector)
            return false;
        uint32_t first, last;
        rangeOf(i, first, last);

        putBE32(s, 1079, r.videoEnd);
        if (n.extended) {
            putBE32(s, 147, r.videoEnd);
            putBE32(s, 151, r.videoEnd);
        }
        // 0x3FFFFFFF stands for "no such unit" in this field and in the searches; the last unit of
        // the range has no successor.
        putBE32(s, 1345, i >= last ? 0x3FFFFFFF : offsetTo(i, i + 1));
        putBE32(s, 1265, (i < last && video(i + 1)) ? offsetTo(i, i + 1) : 0xBFFFFFFF);

        // Forward searches: 0.5 s steps, then 10, 30, 60 and 120 s.
        static const uint32_t longTicks[4] = {900000, 2700000, 5400000, 10800000};
        long prevTarget = -1;
        // The fields run downwards: step 1 is at byte 1341 and step 15 at 1285, directly above the
        // four long searches. prevTarget leaves the loop holding the result of step 15, which the
        // first long search needs.
        for (int step = 1; step <= 15; ++step) {
            const long t = forwardTarget(i, last, uint64_t(step) * 45000);
            putBE32(s, 1341 - 4 * (step - 1), t < 0 ? 0x3FFFFFFF : offsetTo(i, uint32_t(t)));
            prevTarget = t;
        }
        static const size_t fwdLong[4] = {1281, 1277, 1273, 1269};
        for (int k = 0; k < 4; ++k) {
            const long t = forwardTarget(i, last, longTicks[k]);
            uint32_t v;
            if (t >= 0) {
                v = offsetTo(i, uint32_t(t));
                // Bit 30 reports that at least one video unit lies strictly between this unit and
                // the target, so a jump would pass over it.
                for (long u = long(i) + 1; u < t; ++u)
                    if (video(uint32_t(u)))
                        v |= 0x40000000;
            } else {
                v = 0x3FFFFFFF;
                // The range ended before this search time. If the previous, shorter search still
                // had a target, video units after that target set bit 30 here as well, giving
                // 0x7FFFFFFF. As prevTarget then becomes -1, at most one of the four fields can
                // get this value.
                if (prevTarget > 0)
                    for (uint32_t u = uint32_t(prevTarget) + 1; u <= last; ++u)
                        if (video(u))
                            v = 0x7FFFFFFF;
            }
            putBE32(s, fwdLong[k], v);
            prevTarget = t;
        }

        putBE32(s, 1349, i <= first ? 0x3FFFFFFF : offsetTo(i, i - 1));
        uint32_t prevVideo = 0xBFFFFFFF;
        // The nearest video unit before this one wins. The index is signed because it has to fall
        // below first to end the loop, and with first at 0 an unsigned one would wrap.
        for (long u = long(i) - 1; u >= long(first); --u)
            if (video(uint32_t(u))) {
                prevVideo = offsetTo(i, uint32_t(u));
                break;
            }
        putBE32(s, 1429, prevVideo);

        // Backward searches, mirrored.
        prevTarget = -1;
        // These fields run upwards, from byte 1353 for step 1 to 1409 for step 15, followed by the
        // four long searches.
        for (int step = 1; step <= 15; ++step) {
            const long t = backwardTarget(i, first, uint64_t(step) * 45000);
            putBE32(s, 1353 + 4 * (step - 1), t < 0 ? 0x3FFFFFFF : offsetTo(i, uint32_t(t)));
            prevTarget = t;
        }
        static const size_t bwdLong[4] = {1413, 1417, 1421, 1425};
        for (int k = 0; k < 4; ++k) {
            const long t = backwardTarget(i, first, longTicks[k]);
            uint32_t v;
            if (t >= 0) {
                v = offsetTo(i, uint32_t(t));
                for (long u = t + 1; u < long(i); ++u)
                    if (video(uint32_t(u)))
                        v |= 0x40000000;
            } else {
                v = 0x3FFFFFFF;
                if (prevTarget > 0)
                    for (long u = long(first); u < prevTarget; ++u)
                        if (video(uint32_t(u)))
                            v = 0x7FFFFFFF;
            }
            putBE32(s, bwdLong[k], v);
            prevTarget = t;
        }

        for (size_t a = 0; a < n.audio.size(); ++a) {
            // A table without an entry for this unit counts as 0, which ends up as 0x7FFF below.
            // The 64-bit type also lets the most negative 32-bit entry be negated without
            // overflow.
            long long v = i < n.audio[a].size() ? n.audio[a][i] : 0;
            uint16_t out = 0;
            if (v < 0) {
                out = 0x8000;
                v = -v;
            } else if (n.adjustSet && n.adjust < v + n.sector[i]) {
                // Entries that point past the adjust sector move back by one: with the unit at
                // sector 100, an entry of 20 and adjust at 110, 120 is beyond 110 and the entry
                // becomes 19.
                v -= 1;
            }
            // Bit 15 carries the sign and the low 15 bits the distance: -5 gives 0x8005. Zero or a
            // distance above 0x7FFF, such as 40000, gives 0x7FFF in the low bits.
            out |= (v >= 1 && v <= 0x7FFF) ? uint16_t(v) : uint16_t(0x7FFF);
            putBE16(s, 1433 + 2 * a, out);
        }
        for (size_t p = 0; p < n.subpic.size(); ++p) {
            // Without an entry the unit's own sector is used, which fails the test below and
            // leaves 0x7FFFFFFF.
            const uint32_t sp = i < n.subpic[p].size() ? n.subpic[p][i] : n.sector[i];
            uint32_t v = 0x7FFFFFFF;
            if (sp < n.sector[i]) {
                long u = long(i) - 1;
                // Walks back to a unit that starts at or before sp, or to the start of the range,
                // and measures from the unit after it. With units at sectors 0, 100, 200 and 300,
                // the last one and sp 150 stop at the unit at 100, so the distance is 300 - 200 =
                // 100, stored as 0x80000064.
                while (u > long(first) && n.sector[uint32_t(u)] > sp)
                    --u;
                const uint32_t from = uint32_t(u) + 1 <= i ? uint32_t(u) + 1 : i;
                v = ((n.sector[i] - n.sector[from]) & 0x7FFFFFFF) | 0x80000000u;
            }
            putBE32(s, 1449 + 4 * p, v);
        }

        // The read moved the position past the sector, and C also demands a positioning call
        // between reading and writing on one update stream.
        return fseeko(f, at, SEEK_SET) == 0 && std::fwrite(s, 1, kSector, f) == kSector;
    }

    // The unit at which the durations from unit i on reach ticks; -1 when the range ends first.
    long forwardTarget(uint32_t i, uint32_t last, uint64_t ticks) const {
        // 64 bits wide, so adding up many 32-bit durations cannot wrap.
        uint64_t sum = 0;
        for (uint32_t u = i; u <= last; ++u) {
            sum += n.duration[u];
            if (sum >= ticks)
                return long(u);
        }
        return -1;
    }
    long backwardTarget(uint32_t i, uint32_t first, uint64_t ticks) const {
        uint64_t sum = 0;
        // Unit i itself does not count. With 45000 ticks per unit, 90000 ticks back from unit 10
        // adds units 9 and 8 and returns 8.
        for (long u = long(i) - 1; u >= long(first); --u) {
            sum += n.duration[uint32_t(u)];
            if (sum >= ticks)
                return u;
        }
        return -1;
    }

    const Navigation& n;
    const NavRecord& r;
};

// Ends the current file and continues in the next numbered one. The pending bytes belong to the
// old file, so they go out before it is closed. Returns -1 if the new file cannot be opened;
// w.file is then null, and request and copybytes refuse further data.
int32_t splitFile(FileWriter& w) {
    flushPending(w);
    if (w.file) {
        std::fclose(w.file);
        w.file = nullptr;
    }
    // The name is taken apart on the first split only, since later w.name already contains a
    // number. "/rec/a.b/movie.mpg" gives the base "/rec/a.b/movie" and ".mpg", so the next files
    // are movie001.mpg and movie002.mpg.
    if (w.splits == 0) {
        // The extension is looked for in the file's own name: a dot in a folder name is no extension,
        // and taking it for one would put the next file into a folder that does not exist.
        const size_t slash = w.name.rfind('/');
        size_t dot = w.name.rfind('.');
        if (dot != std::string::npos && slash != std::string::npos && dot < slash)
            dot = std::string::npos;
        w.base = dot == std::string::npos ? w.name : w.name.substr(0, dot);
        w.ext = dot == std::string::npos ? std::string() : w.name.substr(dot);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%03u", w.splits + 1);
    const std::string next = w.base + number + w.ext;
    w.file = std::fopen(next.c_str(), "wb");
    if (!w.file)
        return -1;
    w.name = next;
    // Counted only after a successful open, so a failed split does not use up a number.
    w.splits += 1;
    w.pending = 0;
    w.bytes = 0;
    if (w.nav.on) {
        NavRecord rec;
        // Units reported from here on belong to the new file.
        rec.firstUnit = static_cast<uint32_t>(w.nav.sector.size());
        rec.fileName = next;
        w.nav.records.push_back(rec);
    }
    return 0;
}

// Copies instead of casting because the caller's pointer need not be aligned; the value is in host
// byte order.
uint32_t readU32(const void* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

} // namespace

// Returns null if any part cannot be had, with nothing left allocated. On success the stream must
// be released through closeFileBuf, or through its done and free entries.
bufstream_tt* BufFile::openFileBufWrite(const char* path, unsigned size, void (*)(char*)) {
    if (!path || size == 0)
        return nullptr;
    auto* bs = static_cast<bufstream_tt*>(std::calloc(1, sizeof(bufstream_tt)));
    auto* w = new (std::nothrow) FileWriter;
    uint8_t* buffer = static_cast<uint8_t*>(std::malloc(size));
    // Opened last, because "wb" empties an existing file and that must not happen when an
    // allocation has failed.
    FILE* file = (bs && w && buffer) ? std::fopen(path, "wb") : nullptr;
    if (!file) {
        std::free(bs);
        delete w;
        std::free(buffer);
        return nullptr;
    }
    w->file = file;
    w->buffer = buffer;
    w->bufferSize = w->chunk = size;
    w->name = path;
    bs->usable_bytes = fwUsableBytes;
    bs->request = fwRequest;
    bs->confirm = fwConfirm;
    bs->copybytes = fwCopyBytes;
    bs->chunksize = fwChunkSize;
    bs->auxinfo = fwAuxInfo;
    bs->split = fwSplit;
    bs->done = fwDone;
    bs->free = fwFree;
    bs->Buf_IO_struct = w;
    return bs;
}

// done releases the FileWriter and free the stream itself, so bs must not be used afterwards.
void BufFile::closeFileBuf(bufstream_tt* bs, int abort) {
    if (!bs)
        return;
    bs->done(bs, abort);
    bs->free(bs);
}

// Hands over what stdio holds; bytes still pending in the writer's own buffer stay there.
int BufFile::flushBuf(bufstream_tt* bs) {
    FileWriter* w = writerOf(bs);
    if (!w || !w->file)
        return -1;
    return std::fflush(w->file) == 0 ? 0 : -1;
}

uint32_t BufFile::fwUsableBytes(bufstream_tt* bs) {
    FileWriter* w = writerOf(bs);
    return w ? w->bufferSize - w->pending : 0;
}

// Returns room for n bytes in a row but reserves nothing; only fwConfirm makes the bytes count. If
// they don't fit behind the pending ones, those are written out and the buffer restarts: with 4096
// bytes and 4000 pending, a request for 200 flushes and returns the start.
uint8_t* BufFile::fwRequest(bufstream_tt* bs, uint32_t n) {
    FileWriter* w = writerOf(bs);
    if (!w || !w->file || n > w->bufferSize)
        return nullptr;
    if (w->pending + n <= w->bufferSize)
        return w->buffer + w->pending;
    if (!flushPending(*w))
        return nullptr;
    return w->buffer;
}

// An n larger than the free space is rejected whole, which keeps pending within the buffer.
uint32_t BufFile::fwConfirm(bufstream_tt* bs, uint32_t n) {
    FileWriter* w = writerOf(bs);
    if (!w || n > w->bufferSize - w->pending)
        return 0;
    w->pending += n;
    w->bytes += n;
    return n;
}

uint32_t BufFile::fwCopyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n) {
    FileWriter* w = writerOf(bs);
    if (!w || !w->file)
        return 0;
    // Earlier confirmed bytes must reach the file before the directly written ones, or the stream
    // order would be lost.
    if (!flushPending(*w))
        return 0;
    // An empty copy therefore works as a plain flush of the pending bytes; BufSeek::bSeekDone
    // relies on this.
    if (n == 0 || !p)
        return 0;
    const size_t written = std::fwrite(p, 1, n, w->file);
    w->bytes += written;
    return written == n ? n : 0;
}

uint32_t BufFile::fwChunkSize(bufstream_tt* bs) {
    FileWriter* w = writerOf(bs);
    return w ? w->bufferSize : 0;
}

uint32_t BufFile::fwAuxInfo(bufstream_tt* bs, uint32_t offs, uint32_t id, void* info, uint32_t size) {
    FileWriter* w = writerOf(bs);
    if (!w)
        return 0;
    Navigation& nav = w->nav;
    // These ids work without navigation; the remaining ones leave through default and reach the
    // second switch only after AUX_NAV_ON.
    switch (id) {
    case mc::AUX_BYTECOUNT:
        if (info && size >= 8)
            std::memcpy(info, &w->bytes, 8);
        return 0;
    case mc::AUX_FLUSH:
        if (w->file)
            std::fflush(w->file);
        return 0;
    case mc::AUX_SPLIT:
        return static_cast<uint32_t>(splitFile(*w));
    case mc::AUX_SPLIT_COUNT:
        if (info && size >= 4)
            std::memcpy(info, &w->splits, 4);
        return 0;
    case mc::AUX_FILENAME:
        // The terminating zero needs a place too, so a name of exactly size characters is refused.
        if (!info || w->name.size() >= size)
            return 0xFFFFFFFFu;
        std::memcpy(info, w->name.c_str(), w->name.size() + 1);
        return 0;
    case mc::AUX_NAV_ON:
        // A repeated call must not add a second record for the same file.
        if (!nav.on) {
            nav.on = true;
            NavRecord rec;
            rec.fileName = w->name;
            nav.records.push_back(rec);
        }
        return 0;
    case mc::AUX_NAV_SKIP:
        // Data is still collected; only the patching in fwDone is left out.
        nav.skip = true;
        return 0;
    case mc::AUX_NAV_EXTENDED:
        nav.extended = true;
        return 0;
    default:
        break;
    }
    // Past this point records holds at least one entry, which the calls to back() below depend on.
    if (!nav.on)
        return 0;
    switch (id) {
    case mc::AUX_NAV_UNIT:
        if (info && size >= 12 && nav.sector.size() < kMaxUnits) {
            const uint8_t* p = static_cast<const uint8_t*>(info);
            // Three consecutive 32-bit words: start sector, duration and flags.
            nav.sector.push_back(readU32(p));
            nav.duration.push_back(readU32(p + 4));
            nav.flags.push_back(readU32(p + 8));
            nav.records.back().units += 1;
        }
        return 0;
    case mc::AUX_NAV_VIDEO_END:
        if (info && size >= 4)
            nav.records.back().videoEnd = readU32(info);
        return 0;
    case mc::AUX_NAV_CELL:
        if (nav.cells.size() < kMaxCells)
            nav.cells.push_back(static_cast<uint32_t>(nav.sector.size()));
        return 0;
    case mc::AUX_NAV_AUDIO_TABLE:
        if (nav.audio.size() >= kMaxAudioTables)
            return 0xFFFFFFFFu;
        nav.audio.emplace_back();
        // This index is what the caller puts in the first word of each entry for the table.
        return static_cast<uint32_t>(nav.audio.size() - 1);
    case mc::AUX_NAV_SUBPIC_TABLE:
        if (nav.subpic.size() >= kMaxSubpicTables)
            return 0xFFFFFFFFu;
        nav.subpic.emplace_back();
        return static_cast<uint32_t>(nav.subpic.size() - 1);
    case mc::AUX_NAV_AUDIO_ENTRY:
    case mc::AUX_NAV_SUBPIC_ENTRY:
        if (info && size == 8) {
            const uint32_t table = readU32(info);
            const uint32_t value = readU32(static_cast<const uint8_t*>(info) + 4);
            if (id == mc::AUX_NAV_AUDIO_ENTRY && table < nav.audio.size() &&
                nav.audio[table].size() < kMaxUnits)
                nav.audio[table].push_back(static_cast<int32_t>(value));
            if (id == mc::AUX_NAV_SUBPIC_ENTRY && table < nav.subpic.size() &&
                nav.subpic[table].size() < kMaxUnits)
                nav.subpic[table].push_back(value);
        }
        return 0;
    case mc::AUX_NAV_AUDIO_ADJUST:
        nav.adjustSet = true;
        // The value comes in offs; info is not read.
        nav.adjust = offs;
        return 0;
    default:
        return 0;
    }
}

int32_t BufFile::fwSplit(bufstream_tt* bs) {
    FileWriter* w = writerOf(bs);
    return w ? splitFile(*w) : -1;
}

// Flushes and closes the current file before the patching reopens it by name, then releases the
// writer. Records of earlier split files are patched here as well, because all units share one
// Navigation.
void BufFile::fwDone(bufstream_tt* bs, int32_t) {
    FileWriter* w = writerOf(bs);
    if (!w)
        return;
    if (w->file) {
        flushPending(*w);
        std::fclose(w->file);
        w->file = nullptr;
    }
    if (w->nav.on && !w->nav.skip)
        for (const NavRecord& rec : w->nav.records)
            NavFixup(w->nav, rec).run();
    std::free(w->buffer);
    delete w;
    bs->Buf_IO_struct = nullptr;
}

void BufFile::fwFree(bufstream_tt* bs) {
    if (!bs)
        return;
    // Finishes a stream whose done was not called, so its data and buffer are not lost.
    if (bs->Buf_IO_struct)
        fwDone(bs, 0);
    std::free(bs);
}
