// Shared pieces of the demuxer and decoder tests: the fixtures, running ffmpeg and ffprobe, a stream
// record that keeps every unit a demuxer writes, and the three demuxers behind one face.
#pragma once

#include <mediacodec/demux.h>

#include <fixtures/TempRoot.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace mediatest {

inline const std::string Fixtures = MEDIACODEC_FIXTURES;
// Both program names are paths, because runProgram hands them to execv, which does not search
// PATH.
inline const std::string Ffmpeg = MEDIACODEC_FFMPEG;
inline const std::string Ffprobe = MEDIACODEC_FFPROBE;

// Runs a program (no shell) and returns its standard output; status gets the exit status.
inline std::string runProgram(const std::vector<std::string>& argv, int* status = nullptr) {
    int out[2];
    // With no pipe nothing is started: the text is empty and status keeps the value the caller
    // gave it, so a caller that checks status should preset it to a failure such as -1.
    if (pipe(out) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's standard output becomes the pipe's write end. Both original descriptors are
        // closed after that, as descriptor 1 is now the copy in use; standard error still goes
        // where the parent's goes.
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        // execv wants pointers to non-const characters but does not write through them. The
        // pointers borrow argv's strings, which stay alive in the child until the new program
        // replaces it.
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv failed. _exit leaves at once, without running the exit handlers
        // or flushing the stdio buffers the child copied from the test process; 127 is the shell's
        // code for a command not found.
        _exit(127);
    }
    // The parent must drop its own write end, or the read loop below would never see the end of
    // the stream and would hang after the child had exited.
    close(out[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
        text.append(buf, size_t(n));
    close(out[0]);
    int st = 0;
    // Waiting comes after the output is read to its end: a child that fills the pipe blocks until
    // somebody reads, so waiting first could lock both. A child ended by a signal has no exit
    // status and is reported as -1.
    waitpid(pid, &st, 0);
    if (status)
        *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return text;
}

// Stream buffer iterators take the bytes as they are, without skipping white space. A file that
// cannot be opened gives an empty vector, so callers compare the size before they index.
inline std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Asks ffprobe for one entry and reads the number at the start of its output; p=0 drops the
// section name that would otherwise stand before it. An empty select asks without naming a stream.
// No output gives NAN, which fails any ordinary comparison, while text that is not a number gives
// 0 from atof.
inline double probeNumber(const std::string& file, const std::string& select, const std::string& entry) {
    std::vector<std::string> argv = {Ffprobe, "-v", "error"};
    if (!select.empty()) {
        argv.push_back("-select_streams");
        argv.push_back(select);
    }
    argv.insert(argv.end(), {"-show_entries", entry, "-of", "csv=p=0", file});
    const std::string out = runProgram(argv);
    return out.empty() ? NAN : std::atof(out.c_str());
}

// Peak signal-to-noise ratio in dB over n bytes, with 255 as the peak. When every byte is off by
// 1, se equals n and the result is 10 * log10(65025), about 48.1; a limit of 35 allows a mean
// squared error of about 20.6.
inline double psnr(const uint8_t* a, const uint8_t* b, size_t n) {
    double se = 0;
    for (size_t i = 0; i < n; ++i) {
        const double d = double(a[i]) - double(b[i]);
        se += d * d;
    }
    // Equal buffers (or n of 0) would divide by zero, so they get a value above any real limit.
    if (se == 0)
        return 1000;
    return 10 * std::log10(255.0 * 255.0 * double(n) / se);
}

// One finished unit: the bytes gathered since the previous chunk info, and the info that closed
// it.
struct Unit {
    std::vector<uint8_t> bytes;
    dmux_chunk_info info;
};

// A stream record that keeps each unit written into it, up to a capacity per unit.
class Collector {
public:
    // The callbacks are lambdas without captures, so that they convert to plain function pointers;
    // each finds its collector again through Buf_IO_struct. The whole buffer (8 MiB by default) is
    // allocated here and does not grow, so pointers given out by request stay good.
    explicit Collector(uint32_t capacity = 8u << 20) : mCapacity(capacity), mBuffer(capacity) {
        std::memset(&mBs, 0, sizeof mBs);
        mBs.Buf_IO_struct = this;
        mBs.usable_bytes = [](bufstream_tt* bs) { return self(bs)->mCapacity - self(bs)->mIdx; };
        mBs.chunksize = [](bufstream_tt* bs) { return self(bs)->mCapacity; };
        mBs.request = [](bufstream_tt* bs, uint32_t n) -> uint8_t* {
            Collector* c = self(bs);
            // The sum is made in 64 bits so that a large n cannot wrap past the check. A request
            // that does not fit gets null, and one that does moves nothing: mIdx advances only in
            // confirm.
            return uint64_t(c->mIdx) + n <= c->mCapacity ? c->mBuffer.data() + c->mIdx : nullptr;
        };
        mBs.confirm = [](bufstream_tt* bs, uint32_t n) {
            Collector* c = self(bs);
            // Clamped to the room left, so mIdx never passes mCapacity; the caller learns from the
            // returned count how much was taken.
            n = std::min(n, c->mCapacity - c->mIdx);
            c->mIdx += n;
            return n;
        };
        mBs.copybytes = [](bufstream_tt* bs, uint8_t* p, uint32_t n) {
            Collector* c = self(bs);
            // A copy larger than the room left is cut short, not refused. With 100 bytes free, a
            // copy of 150 stores 100 and returns 100.
            n = std::min(n, c->mCapacity - c->mIdx);
            std::memcpy(c->mBuffer.data() + c->mIdx, p, n);
            c->mIdx += n;
            return n;
        };
        mBs.auxinfo = [](bufstream_tt* bs, uint32_t, uint32_t id, void* p, uint32_t) -> uint32_t {
            Collector* c = self(bs);
            // The chunk info ends a unit, so it has to arrive after the unit's bytes. Other ids
            // are accepted and ignored.
            if (id == DMUX_CHUNK_INFO && p) {
                Unit u;
                u.bytes.assign(c->mBuffer.begin(), c->mBuffer.begin() + c->mIdx);
                std::memcpy(&u.info, p, sizeof u.info);
                if (c->keep)
                    c->units.push_back(std::move(u));
                // Counted even when keep is false, so that a long run can count units without
                // holding their bytes. Resetting mIdx then lets the next unit reuse the buffer
                // from its start.
                ++c->count;
                c->mIdx = 0;
            }
            return 0;
        };
    }
    // mBs holds a pointer to this object, so a copy's callbacks would write into the original.
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;
    bufstream_tt* bs() { return &mBs; }

    std::vector<Unit> units;
    size_t count = 0;
    bool keep = true;

private:
    static Collector* self(bufstream_tt* bs) { return static_cast<Collector*>(bs->Buf_IO_struct); }
    bufstream_tt mBs;
    uint32_t mCapacity;
    uint32_t mIdx = 0;
    std::vector<uint8_t> mBuffer;
};

enum class Family { Mp4, Mxf, Mp2 };

// What a test reads of one stream, whatever the family.
struct StreamFacts {
    int32_t mediaType = 0;
    mc_video_format_t video{};
    mc_audio_format_t audio{};
    int64_t durationNs = 0; // the family's duration, in ns
    int64_t first = 0;      // first time, 27 MHz
    int32_t id = 0;
    int32_t frameLayout = 0;
};

// The three demuxers behind one face, the way the file sources drive them.
class AnyDemuxer {
public:
    // Sets the handle of one family only. The other methods choose their branch by testing mp4,
    // then mxf, and take mp2 for the rest; they do not look at family.
    explicit AnyDemuxer(Family f) : family(f) {
        if (f == Family::Mp4)
            mp4 = mp4DemuxNew(nullptr, nullptr, nullptr);
        else if (f == Family::Mxf)
            mxf = mxfDemuxNew(nullptr, nullptr, nullptr);
        else
            mp2 = mp2DemuxNew(nullptr, nullptr, nullptr);
    }
    ~AnyDemuxer() {
        if (mp4) {
            // The parser goes first, since freeing it needs the demuxer, then the file is closed,
            // and the demuxer itself is freed last.
            mp4DemuxFreeParser(mp4, parser);
            mp4DemuxClose(mp4);
            mp4DemuxFree(mp4);
        }
        if (mxf) {
            mxfDemuxFreeParser(mxf, parser);
            mxfDemuxClose(mxf);
            mxfDemuxFree(mxf);
        }
        if (mp2) {
            mp2DemuxFreeParser(mp2, parser);
            mp2DemuxClose(mp2);
            mp2DemuxFree(mp2);
        }
    }
    // A copy would free the same handles a second time.
    AnyDemuxer(const AnyDemuxer&) = delete;
    AnyDemuxer& operator=(const AnyDemuxer&) = delete;

    // Opens and describes the file; -1 when any step fails.
    int open(const std::string& path) {
        if (mp4) {
            mp4dmux_file_info fi;
            if (mp4DemuxOpen(mp4, nullptr, path.c_str()) || mp4DemuxGetFileInfo(mp4, &fi))
                return -1;
            for (int i = 0; i < fi.stream_count; ++i) {
                auto f = std::make_unique<mp4dmux_stream_format_tt>();
                mp4dmux_stream_info si;
                if (mp4DemuxGetStreamFormat(mp4, f.get(), i) || mp4DemuxGetStreamInfo(mp4, &si, i))
                    return -1;
                StreamFacts s = facts(f->format, f->video, f->audio);
                s.first = f->first_timestamp;
                s.id = si.ID;
                // The frame time is in units of 100 ns, hence the factor 100: 250 samples of
                // 400000 (25 per second) give 10000000000 ns, or 10 s. A stream that is not video
                // has a zeroed video record here, so its duration comes out as 0.
                s.durationNs = f->sample_count * s.video.avg_time_per_frame * 100;
                streams.push_back(s);
            }
        } else if (mxf) {
            mxfdmux_file_info fi;
            if (mxfDemuxOpen(mxf, nullptr, path.c_str()) || mxfDemuxGetFileInfo(mxf, &fi))
                return -1;
            for (int i = 0; i < fi.stream_count; ++i) {
                auto f = std::make_unique<mxfdmux_stream_format_tt>();
                mxfdmux_stream_info si;
                if (mxfDemuxGetStreamFormat(mxf, f.get(), i) || mxfDemuxGetStreamInfo(mxf, &si, i))
                    return -1;
                StreamFacts s = facts(f->format, f->video, f->audio);
                s.first = f->origin;
                s.id = f->ID;
                s.frameLayout = f->frame_layout;
                editUnits.push_back(f->duration);
                streams.push_back(s);
            }
            // MXF durations are counted in edit units, and their length is taken from the first
            // stream's frame time, so this waits until all streams are read. The first stream must
            // be the video one; otherwise its frame time is 0 and so is every duration.
            for (size_t i = 0; i < streams.size(); ++i)
                streams[i].durationNs = editUnits[i] * streams[0].video.avg_time_per_frame * 100;
        } else {
            mp2dmux_file_info_t fi;
            mp2dmux_program_info_t pi;
            if (mp2DemuxOpen(mp2, nullptr, path.c_str()) || mp2DemuxGetFileInfo(mp2, &fi) ||
                mp2DemuxGetProgramInfo(mp2, &pi, 0))
                return -1;
            for (int i = 0; i < pi.stream_count; ++i) {
                auto f = std::make_unique<mp2dmux_stream_format_t>();
                if (mp2DemuxGetStreamFormat(mp2, f.get(), 0, i))
                    return -1;
                StreamFacts s = facts(f->format, f->video, f->audio);
                s.first = f->first_pts;
                s.id = f->elementary_PID;
                // 27 MHz ticks to ns: 27000000 * 1000 / 27 = 1000000000. Multiplying first keeps
                // the fraction that dividing first would lose.
                s.durationNs = f->duration * 1000 / 27;
                streams.push_back(s);
            }
        }
        return 0;
    }

    // A parser with the given streams added, each into its own collector.
    int prepare(const std::vector<int>& ids, std::vector<std::unique_ptr<Collector>>& out) {
        if (mp4) {
            mp4dmux_parser_settings ps{};
            ps.annexb_output = 1;
            ps.add_amr_header = 1;
            parser = mp4DemuxNewParser(mp4, &ps);
        } else if (mxf) {
            mxfdmux_parser_settings ps{};
            parser = mxfDemuxNewParser(mxf, &ps);
        } else {
            mp2dmux_parser_settings_t ps{};
            parser = mp2DemuxNewParser(mp2, &ps);
        }
        if (!parser)
            return -1;
        for (int id : ids) {
            // Each collector lives on the heap because ss.bs points into it: when out grows, only
            // the owning pointers move. Collectors are appended in the order of ids, so out and
            // ids match index by index if out came in empty.
            out.push_back(std::make_unique<Collector>());
            int r;
            if (mp4) {
                mp4dmux_stream_settings ss{};
                ss.stream_num = id;
                ss.bs = out.back()->bs();
                r = mp4DemuxAddStream(mp4, parser, &ss);
            } else if (mxf) {
                mxfdmux_stream_settings ss{};
                ss.stream_num = id;
                ss.bs = out.back()->bs();
                r = mxfDemuxAddStream(mxf, parser, &ss);
            } else {
                mp2dmux_stream_settings_t ss{};
                ss.stream_idx = id;
                ss.bs = out.back()->bs();
                r = mp2DemuxAddStream(mp2, parser, &ss);
            }
            if (r)
                return -1;
            first.push_back(id);
        }
        return 0;
    }

    int32_t push() {
        return mp4 ? mp4DemuxPush(mp4, parser) : mxf ? mxfDemuxPush(mxf, parser) : mp2DemuxPush(mp2, parser);
    }

    // Pushes to the end (or the step limit); the count of steps, -1 on an error.
    long pushAll(long limit = 1000000) {
        // A positive result means there is more, 0 the end and a negative one an error. Three
        // positive pushes followed by a 0 return 3; reaching the limit returns the limit itself.
        long steps = 0;
        for (; steps < limit; ++steps) {
            const int32_t r = push();
            if (r == 0)
                return steps;
            if (r < 0)
                return -1;
        }
        return steps;
    }

    // Seeks the first added stream to t ns from its start; the resume point (27 MHz) or -1.
    int64_t seekNs(int64_t t) {
        // at() throws if no stream was prepared, instead of reading past the vectors.
        const StreamFacts& s = streams.at(size_t(first.at(0)));
        if (mp4) {
            mp4dmux_seek_info si{};
            si.parser_num = parser;
            si.stream_num = first[0];
            // ns to a sample index, rounded down: 2 s at 400000 per frame is 2000000000 / 40000000
            // = 50. The stream must be video, since its frame time is the divisor.
            si.seek_sample = t / (s.video.avg_time_per_frame * 100);
            return mp4DemuxSeek(mp4, &si) == 0 ? si.ref_PTS : -1;
        }
        if (mxf) {
            mxfdmux_seek_settings_t si{};
            // ns to 27 MHz ticks, counted from the stream's own first time: 1 s adds 1000000000 *
            // 27 / 1000 = 27000000. This call names the parser but no stream.
            si.start_pos = s.first + t * 27 / 1000;
            si.seek_flags = MXF_SEEK_POSITION;
            return mxfDemuxSetPositions(mxf, parser, &si) == 0 ? si.ref_time : -1;
        }
        mp2dmux_seek_settings_t si{};
        si.parser_num = parser;
        si.stream_idx = first[0];
        si.seek_time = s.first + t * 27 / 1000;
        return mp2DemuxSeekTime(mp2, &si) == 0 ? si.ref_time : -1;
    }

    Family family;
    mp4dmux_tt* mp4 = nullptr;
    mxfdmux_tt* mxf = nullptr;
    mp2dmux_tt* mp2 = nullptr;
    int32_t parser = 0;
    std::vector<StreamFacts> streams;
    // Filled by open for MXF only, one entry for each entry of streams.
    std::vector<int64_t> editUnits;
    std::vector<int> first;

private:
    // pFormat tells which of the two records is in use by pointing at it, so the test compares
    // addresses. The arguments must therefore refer into the library's own format record, not to
    // copies; if neither matches, both stay zeroed.
    static StreamFacts facts(const mc_stream_format& f, const mc_video_format_t& v, const mc_audio_format_t& a) {
        StreamFacts s;
        s.mediaType = f.stream_mediatype;
        if (f.pFormat == &v)
            s.video = v;
        if (f.pFormat == &a)
            s.audio = a;
        return s;
    }
};

} // namespace mediatest
