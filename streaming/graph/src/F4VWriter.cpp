#include <streaming_graph/F4VWriter.h>

#include <streaming_common/BufFile.h>
#include <streaming_common/BufSeek.h>

#include <mediacodec/auxinfo.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kVideoTimescale = 90000;
constexpr uint32_t kAudioTimescale = 48000;
constexpr uint32_t kMovieTimescale = 1000;
// The AAC encoder's priming: its first frame holds this many samples from before the first sampled
// instant and is stamped at that instant. The audio track's edit list starts after them, or every
// reader would play the sound that much behind its pictures.
constexpr int64_t kAudioPriming = 1024;

class Box {
public:
    explicit Box(const char* type, int version = -1, uint32_t flags = 0) {
        u32(0);
        bytes.insert(bytes.end(), type, type + 4);
        if (version >= 0)
            u32((static_cast<uint32_t>(version) << 24) | flags);
    }
    Box& u8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    Box& u16(uint16_t v) { return u8(static_cast<uint8_t>(v >> 8)).u8(static_cast<uint8_t>(v)); }
    Box& u32(uint32_t v) { return u16(static_cast<uint16_t>(v >> 16)).u16(static_cast<uint16_t>(v)); }
    Box& u64(uint64_t v) { return u32(static_cast<uint32_t>(v >> 32)).u32(static_cast<uint32_t>(v)); }
    Box& raw(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
        return *this;
    }
    Box& zeros(size_t n) {
        bytes.insert(bytes.end(), n, 0);
        return *this;
    }
    Box& add(const Box& child) { return raw(child.done().data(), child.bytes.size()); }
    const std::vector<uint8_t>& done() const {
        const uint32_t n = static_cast<uint32_t>(bytes.size());
        auto& b = const_cast<std::vector<uint8_t>&>(bytes);
        b[0] = uint8_t(n >> 24);
        b[1] = uint8_t(n >> 16);
        b[2] = uint8_t(n >> 8);
        b[3] = uint8_t(n);
        return bytes;
    }
    std::vector<uint8_t> bytes;
};

// The identity matrix of mvhd and tkhd.
void matrix(Box& b) {
    const uint32_t m[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (uint32_t v : m)
        b.u32(v);
}

// Splits an Annex B unit into its NAL units (start codes of 3 or 4 bytes).
std::vector<std::pair<const uint8_t*, size_t>> nalUnits(const uint8_t* data, size_t size) {
    std::vector<std::pair<const uint8_t*, size_t>> units;
    size_t i = 0, start = SIZE_MAX;
    while (i + 3 <= size) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if (start != SIZE_MAX) {
                size_t end = i;
                if (end > start && data[end - 1] == 0)
                    --end;
                units.emplace_back(data + start, end - start);
            }
            i += 3;
            start = i;
            continue;
        }
        ++i;
    }
    if (start != SIZE_MAX && start < size)
        units.emplace_back(data + start, size - start);
    return units;
}

int64_t durationOf(const std::vector<int64_t>& dts, int64_t lastDelta) {
    return dts.empty() ? 0 : dts.back() + lastDelta;
}

} // namespace

F4VWriter::~F4VWriter() {
    finish();
}

bool F4VWriter::open(const std::string& path, int width, int height) {
    finish();
    mFile = BufFile::openFileBufWrite(path.c_str(), 65536, nullptr);
    if (!mFile)
        return false;
    mSeek = BufSeek::bSeekOpenFileBuf(mFile, nullptr);
    if (!mSeek) {
        BufFile::closeFileBuf(mFile, 0);
        mFile = nullptr;
        return false;
    }
    mWidth = width;
    mHeight = height;
    mPosition = 0;
    mFailed = false;
    mAudio = Track{};
    mVideo = Track{};
    mSps.clear();
    mPps.clear();
    Box ftyp("ftyp");
    ftyp.raw("f4v ", 4).u32(0).raw("isom", 4).raw("mp42", 4).raw("m4v ", 4).raw("f4v ", 4);
    if (!write(ftyp.done().data(), ftyp.bytes.size()))
        return false;
    mMdatStart = mPosition;
    // A 64-bit mdat header: its size is patched in when the file is finished.
    const uint8_t header[16] = {0, 0, 0, 1, 'm', 'd', 'a', 't', 0, 0, 0, 0, 0, 0, 0, 0};
    return write(header, sizeof header);
}

bool F4VWriter::write(const uint8_t* data, size_t size) {
    if (!mSeek || mFailed)
        return false;
    size_t done = 0;
    while (done < size) {
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(size - done, 1u << 20));
        const uint32_t taken = mSeek->copybytes(mSeek, const_cast<uint8_t*>(data + done), n);
        if (taken != n) {
            mFailed = true;
            return false;
        }
        done += n;
    }
    mPosition += size;
    return true;
}

bool F4VWriter::addAudio(const uint8_t* data, uint32_t size, int64_t ticks) {
    if (!mSeek || mFailed || !data || size == 0)
        return false;
    if (mAudio.first < 0)
        mAudio.first = ticks;
    const uint64_t offset = mPosition;
    if (!write(data, size))
        return false;
    mAudio.offsets.push_back(offset);
    mAudio.sizes.push_back(size);
    mAudio.dts.push_back((ticks - mAudio.first) * kAudioTimescale / 27000000);
    mAudio.cts.push_back(0);
    return true;
}

bool F4VWriter::addVideo(const uint8_t* data, uint32_t size, int64_t dts, int64_t pts, bool key) {
    if (!mSeek || mFailed || !data || size == 0)
        return false;
    std::vector<uint8_t> sample;
    sample.reserve(size + 16);
    for (const auto& nal : nalUnits(data, size)) {
        if (nal.second == 0)
            continue;
        const uint8_t type = nal.first[0] & 0x1F;
        if (type == 7 && mSps.empty())
            mSps.assign(nal.first, nal.first + nal.second);
        if (type == 8 && mPps.empty())
            mPps.assign(nal.first, nal.first + nal.second);
        if (type == 7 || type == 8 || type == 9)
            continue; // parameter sets live in avcC, delimiters nowhere
        const uint32_t n = static_cast<uint32_t>(nal.second);
        const uint8_t length[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
        sample.insert(sample.end(), length, length + 4);
        sample.insert(sample.end(), nal.first, nal.first + nal.second);
    }
    if (sample.empty())
        return true;
    if (mVideo.first < 0)
        mVideo.first = dts;
    const uint64_t offset = mPosition;
    if (!write(sample.data(), sample.size()))
        return false;
    mVideo.offsets.push_back(offset);
    mVideo.sizes.push_back(static_cast<uint32_t>(sample.size()));
    mVideo.dts.push_back((dts - mVideo.first) / 300);
    mVideo.cts.push_back(static_cast<int32_t>((pts - dts) / 300));
    if (key)
        mVideo.keys.push_back(static_cast<uint32_t>(mVideo.sizes.size()));
    return true;
}

std::vector<uint8_t> F4VWriter::buildMoov(uint64_t shift, bool wide) {
    const int64_t videoDelta = mVideo.dts.size() > 1 ? mVideo.dts[1] - mVideo.dts[0] : kVideoTimescale / 25;
    const int64_t audioDelta = 1024;
    const int64_t videoDuration = durationOf(mVideo.dts, videoDelta);
    const int64_t audioDuration = durationOf(mAudio.dts, audioDelta);
    const uint64_t movieDuration =
        std::max<uint64_t>(static_cast<uint64_t>(videoDuration) * kMovieTimescale / kVideoTimescale,
                           static_cast<uint64_t>(audioDuration) * kMovieTimescale / kAudioTimescale);

    Box moov("moov");
    Box mvhd("mvhd", 0);
    mvhd.u32(0)
        .u32(0)
        .u32(kMovieTimescale)
        .u32(static_cast<uint32_t>(movieDuration))
        .u32(0x00010000)
        .u16(0x0100);
    mvhd.zeros(10);
    matrix(mvhd);
    mvhd.zeros(24).u32(3);
    moov.add(mvhd);

    auto trak = [&](const Track& t, bool video, uint32_t id) {
        const uint32_t timescale = video ? kVideoTimescale : kAudioTimescale;
        const int64_t duration = video ? videoDuration : audioDuration;
        const int64_t skipped = !video && duration > kAudioPriming ? kAudioPriming : 0;
        const uint32_t presented =
            static_cast<uint32_t>(static_cast<uint64_t>(duration - skipped) * kMovieTimescale / timescale);
        Box trak("trak");
        Box tkhd("tkhd", 0, 3);
        tkhd.u32(0).u32(0).u32(id).u32(0).u32(presented);
        tkhd.zeros(8).u16(0).u16(video ? 0 : 1).u16(video ? 0 : 0x0100).u16(0);
        matrix(tkhd);
        tkhd.u32(video ? static_cast<uint32_t>(mWidth) << 16 : 0)
            .u32(video ? static_cast<uint32_t>(mHeight) << 16 : 0);
        trak.add(tkhd);
        if (skipped) {
            Box edts("edts");
            Box elst("elst", 0);
            elst.u32(1).u32(presented).u32(static_cast<uint32_t>(skipped)).u16(1).u16(0);
            edts.add(elst);
            trak.add(edts);
        }

        Box mdia("mdia");
        Box mdhd("mdhd", 0);
        mdhd.u32(0).u32(0).u32(timescale).u32(static_cast<uint32_t>(duration)).u16(0x55C4).u16(0);
        mdia.add(mdhd);
        Box hdlr("hdlr", 0);
        hdlr.u32(0).raw(video ? "vide" : "soun", 4).zeros(12);
        const char* name = video ? "VideoHandler" : "SoundHandler";
        hdlr.raw(name, std::strlen(name) + 1);
        mdia.add(hdlr);

        Box minf("minf");
        if (video) {
            Box vmhd("vmhd", 0, 1);
            vmhd.zeros(8);
            minf.add(vmhd);
        } else {
            Box smhd("smhd", 0);
            smhd.zeros(4);
            minf.add(smhd);
        }
        Box dinf("dinf");
        Box dref("dref", 0);
        dref.u32(1).add(Box("url ", 0, 1));
        dinf.add(dref);
        minf.add(dinf);

        Box stbl("stbl");
        Box stsd("stsd", 0);
        stsd.u32(1);
        if (video) {
            Box avc1("avc1");
            avc1.zeros(6)
                .u16(1)
                .zeros(16)
                .u16(static_cast<uint16_t>(mWidth))
                .u16(static_cast<uint16_t>(mHeight));
            avc1.u32(0x00480000).u32(0x00480000).u32(0).u16(1).zeros(32).u16(0x0018).u16(0xFFFF);
            Box avcC("avcC");
            avcC.u8(1)
                .u8(mSps.size() > 1 ? mSps[1] : 0x64)
                .u8(mSps.size() > 2 ? mSps[2] : 0)
                .u8(mSps.size() > 3 ? mSps[3] : 0x1F)
                .u8(0xFF)
                .u8(0xE1);
            avcC.u16(static_cast<uint16_t>(mSps.size())).raw(mSps.data(), mSps.size());
            avcC.u8(1).u16(static_cast<uint16_t>(mPps.size())).raw(mPps.data(), mPps.size());
            avc1.add(avcC);
            stsd.add(avc1);
        } else {
            Box mp4a("mp4a");
            mp4a.zeros(6).u16(1).zeros(8).u16(2).u16(16).u16(0).u16(0).u32(kAudioTimescale << 16);
            Box esds("esds", 0);
            // ES descriptor: decoder configuration (AAC, audio stream), specific info 11 90, SL 2.
            esds.u8(0x03).u8(25).u16(0).u8(0);
            esds.u8(0x04).u8(17).u8(0x40).u8(0x15).u8(0).u16(0).u32(0).u32(0);
            esds.u8(0x05).u8(2).u8(0x11).u8(0x90);
            esds.u8(0x06).u8(1).u8(0x02);
            mp4a.add(esds);
            stsd.add(mp4a);
        }
        stbl.add(stsd);

        // stts: runs of equal deltas.
        Box stts("stts", 0);
        std::vector<std::pair<uint32_t, uint32_t>> runs;
        for (size_t i = 0; i < t.dts.size(); ++i) {
            const int64_t delta =
                i + 1 < t.dts.size() ? t.dts[i + 1] - t.dts[i] : (video ? videoDelta : audioDelta);
            const uint32_t d = static_cast<uint32_t>(std::max<int64_t>(0, delta));
            if (!runs.empty() && runs.back().second == d)
                ++runs.back().first;
            else
                runs.emplace_back(1, d);
        }
        stts.u32(static_cast<uint32_t>(runs.size()));
        for (const auto& r : runs)
            stts.u32(r.first).u32(r.second);
        stbl.add(stts);

        if (std::any_of(t.cts.begin(), t.cts.end(), [](int32_t c) { return c != 0; })) {
            Box ctts("ctts", 1);
            std::vector<std::pair<uint32_t, int32_t>> cruns;
            for (int32_t c : t.cts) {
                if (!cruns.empty() && cruns.back().second == c)
                    ++cruns.back().first;
                else
                    cruns.emplace_back(1, c);
            }
            ctts.u32(static_cast<uint32_t>(cruns.size()));
            for (const auto& r : cruns)
                ctts.u32(r.first).u32(static_cast<uint32_t>(r.second));
            stbl.add(ctts);
        }
        if (video) {
            Box stss("stss", 0);
            stss.u32(static_cast<uint32_t>(t.keys.size()));
            for (uint32_t k : t.keys)
                stss.u32(k);
            stbl.add(stss);
        }
        Box stsc("stsc", 0);
        stsc.u32(1).u32(1).u32(1).u32(1); // one sample per chunk
        stbl.add(stsc);
        Box stsz("stsz", 0);
        stsz.u32(0).u32(static_cast<uint32_t>(t.sizes.size()));
        for (uint32_t s : t.sizes)
            stsz.u32(s);
        stbl.add(stsz);
        Box stco(wide ? "co64" : "stco", 0);
        stco.u32(static_cast<uint32_t>(t.offsets.size()));
        for (uint64_t o : t.offsets) {
            if (wide)
                stco.u64(o + shift);
            else
                stco.u32(static_cast<uint32_t>(o + shift));
        }
        stbl.add(stco);
        minf.add(stbl);
        mdia.add(minf);
        trak.add(mdia);
        return trak;
    };
    uint32_t id = 1;
    if (!mAudio.sizes.empty())
        moov.add(trak(mAudio, false, id++));
    if (!mVideo.sizes.empty())
        moov.add(trak(mVideo, true, id++));
    return moov.done();
}

bool F4VWriter::finish() {
    if (!mSeek)
        return false;
    bool ok = !mFailed;
    const uint64_t mdatEnd = mPosition;
    if (ok) {
        // The offsets are shifted by moov's own size, since moov moves in front of mdat; a file whose
        // shifted offsets pass 4 GiB takes 64-bit chunk offsets.
        const bool wide = mdatEnd + 16 * 1024 * 1024 > 0xFFFFFFFFull;
        std::vector<uint8_t> probe = buildMoov(0, wide);
        std::vector<uint8_t> moov = buildMoov(probe.size(), wide);
        const uint64_t moovOffset = mPosition;
        ok = write(moov.data(), moov.size());
        if (ok) {
            uint8_t size[8];
            const uint64_t mdatSize = mdatEnd - mMdatStart;
            for (int i = 0; i < 8; ++i)
                size[i] = static_cast<uint8_t>(mdatSize >> (56 - 8 * i));
            mc::PatchRecord patch{mMdatStart + 8, size, 8};
            mSeek->auxinfo(mSeek, 0, mc::AUX_PATCH, &patch, sizeof patch);
            mc::AtomRecord atoms{};
            atoms.first = {0, mMdatStart, 0};
            atoms.moved = {moovOffset, moov.size(), 0};
            atoms.data = {mMdatStart, mdatSize, 0};
            mSeek->auxinfo(mSeek, 0, mc::AUX_ATOMS, &atoms, sizeof atoms);
        }
    }
    closeStreams();
    return ok;
}

void F4VWriter::closeStreams() {
    if (mSeek)
        BufSeek::bSeekCloseFileBuf(mSeek, 0);
    if (mFile)
        BufFile::closeFileBuf(mFile, 0);
    mSeek = nullptr;
    mFile = nullptr;
}
