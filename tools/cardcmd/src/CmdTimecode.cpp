// The card's system timecode: preset from a frame count and frame mode, read back from every board,
// and followed frame by frame across the next drop-frame minute boundary.
#include <cardcmd/CCommandIf.h>
#include <cardcmd/CardCmd.h>

#include <cmn/timecode.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

const cmn::timecode_mode* modeFor(int rate, bool drop) {
    return cmn::frame_mode::select_mode(rate, drop ? 1 : 0);
}

std::string textOf(const cmn::timecode& tc) {
    if (tc.frame == -1)
        return "--:--:--:--";
    if (!tc.mode.mode)
        return "";
    return tc.mode.mode->frame_to_string(tc.frame);
}

bool validReading(const cmn::timecode& tc) {
    return tc.frame != -1 && tc.mode.mode && tc.mode.mode->is_valid_tc(tc.mode.mode->frame_to_tc(tc.frame));
}

std::uint32_t bcdOf(const cmn::timecode& tc) {
    if (tc.frame == -1)
        return 0xFFFFFFFF;
    if (!tc.mode.mode)
        return 0;
    return static_cast<std::uint32_t>(tc.mode.mode->frame_to_tc(tc.frame).value);
}

int bcdValue(std::uint32_t b) {
    return static_cast<int>((b >> 4 & 0xF) * 10 + (b & 0xF));
}

// How long the watch waits for a frame sync before it reads the time code itself: a board whose syncs
// stopped (or a library that never calls) is still read, and a read error still ends the watch.
constexpr std::chrono::milliseconds kQuietSync{100};

struct Reading {
    int err;
    cmn::timecode tc;
};

// The frames the drop-frame watch follows. The library's time code is one cached value that moves on
// at every frame, so a console that only polls it misses a frame whenever it is kept from running for
// two frames (a loaded machine, a terminal held with XOFF). Instead every frame sync reads that
// frame's time code on the library's sync thread and queues it; the console takes the readings in
// order whenever it runs. Every read, on either thread, is made under the queue's lock, so the queue
// order is the order of the reads.
class FrameFeed {
public:
    FrameFeed(J4Avio::IJ4AvioSystem* sys, const cmn::timecode& last) : m_sys(sys), m_last{0, last} {
        m_param.parameter = this;
        m_registered = m_sys->SetFsync(&FrameFeed::onSync, &m_param, 1) == 0;
        // The frame of the moment, as the watch began before: the syncs bring the ones after it.
        std::lock_guard<std::mutex> lock(m_mutex);
        read(true);
    }
    // The library calls no client it has removed once SetFsync returns, so the queue outlives every call.
    ~FrameFeed() {
        if (m_registered)
            m_sys->SetFsync(&FrameFeed::onSync, &m_param, 0);
    }
    FrameFeed(const FrameFeed&) = delete;
    FrameFeed& operator=(const FrameFeed&) = delete;

    // The next reading: a queued frame, or (no sync registered, or none for kQuietSync) a read of its own.
    Reading next() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (m_queue.empty()) {
            if (!m_registered || !m_ready.wait_for(lock, kQuietSync, [this] { return !m_queue.empty(); }))
                read(true);
        }
        Reading r = m_queue.front();
        m_queue.pop_front();
        return r;
    }

private:
    // On the library's sync thread: nothing may escape into it, and nothing here writes to the terminal,
    // which the operator may be holding.
    static int onSync(CallBackParam* p) {
        try {
            auto* self = static_cast<FrameFeed*>(p->parameter);
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->read(false);
            self->m_ready.notify_one();
            return 0;
        } catch (...) {
            return -1;
        }
    }

    // Both fields of a frame give the same reading: it is queued once. A read of the console's own is
    // always queued, so that a frozen board's watch goes on reading as before.
    void read(bool own) {
        Reading r = m_last;
        r.err = m_sys->GetTimeCode(&r.tc);
        const bool same = r.err == m_last.err && r.tc.frame == m_last.tc.frame &&
                          r.tc.mode.mode == m_last.tc.mode.mode && r.tc.mode.scale == m_last.tc.mode.scale;
        m_last = r;
        if (own || !same)
            m_queue.push_back(r);
    }

    J4Avio::IJ4AvioSystem* m_sys;
    CallBackParam m_param{};
    bool m_registered = false;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Reading> m_queue;
    Reading m_last;
};

} // namespace

int CCommandIf::ReadSystemTimecode(int board, int check) {
    boost::shared_ptr<J4Avio::IJ4AvioSystem> sys = GetSystemResource(board, nullptr);
    if (!sys)
        return 1;
    cmn::timecode reading(cmn::frame_mode(30, false, 1000));
    int err = sys->GetTimeCode(&reading);
    for (int tries = 0; tries < 10; ++tries) {
        cmn::timecode expected = reading;
        const cmn::timecode_mode* m = expected.mode.mode;
        expected.frame = m ? m->normalize(expected.frame + 1) : 0;
        std::this_thread::sleep_until(std::chrono::steady_clock::now() +
                                      std::chrono::milliseconds(m_TimecodeSettle));
        err = sys->GetTimeCode(&reading);
        if (validReading(reading) && validReading(expected) &&
            reading.mode.mode->normalize_sign(reading.frame) ==
                expected.mode.mode->normalize_sign(expected.frame))
            break;
    }
    const std::uint32_t bcd = bcdOf(reading);
    printf("Get system timecode: slot=%d device=%s err=%x valid %d tc=%s bin=%02x:%02x:%02x:%02x\n", board,
           BoardNameOfSlot(board), static_cast<unsigned>(err), validReading(reading) ? 1 : 0,
           textOf(reading).c_str(), static_cast<int>(static_cast<signed char>(bcd >> 24)),
           static_cast<int>(static_cast<signed char>(bcd >> 16)),
           static_cast<int>(static_cast<signed char>(bcd >> 8)),
           static_cast<int>(static_cast<signed char>(bcd)));
    const cmn::timecode_mode* m = reading.mode.mode;
    printf("fps=%d denominator=%d drop=%d\n", m ? m->fps : 0, reading.mode.scale,
           m ? static_cast<int>(m->get_drop()) : 0);
    if (check == 0)
        return err;

    enum { Waiting, Before, After } state = Waiting;
    int lastSeconds = -1, lastFrames = -1;
    FrameFeed feed(sys.get(), reading);
    for (;;) {
        const Reading next = feed.next();
        err = next.err;
        reading = next.tc;
        if (err != 0) {
            printf("Get system timecode: slot=%d device=%s %s err=%x\n", board, BoardNameOfSlot(board),
                   textOf(reading).c_str(), static_cast<unsigned>(err));
            return err;
        }
        const std::uint32_t b = bcdOf(reading);
        const int frames = static_cast<int>(b & 0xFF), seconds = static_cast<int>(b >> 8 & 0xFF),
                  minutes = static_cast<int>(b >> 16 & 0xFF);
        const cmn::timecode_mode* mode = reading.mode.mode;
        auto printFrame = [&]() {
            if (frames != lastFrames) {
                printf("%s\n", textOf(reading).c_str());
                lastFrames = frames;
            }
        };
        if (state == Waiting) {
            const bool near = (minutes & 0xF) != 9 && seconds == 0x59 &&
                              (!mode || bcdValue(static_cast<std::uint32_t>(frames)) + 5 >= mode->fps);
            if (!near) {
                if (seconds != lastSeconds) {
                    printf("%s\n", textOf(reading).c_str());
                    lastSeconds = seconds;
                }
                continue;
            }
            state = Before;
        }
        printFrame();
        if (state == Before) {
            if (frames > 5)
                continue;
            if (frames == 5)
                return err;
            state = After;
            continue;
        }
        if (frames > 4)
            return err;
    }
}

int CCommandIf::CmdSetTc(int argc, char** argv) {
    if (argc < 2 || strncmp(argv[1], "help", 4) == 0) {
        static const UsageOption options[] = {
            {"-rate", "frame rate          : 24, 25, *30, 50, 60"},
            {"-1000", "clock 1000/1000 flag: defalt( 1000=25, 50 / *1001=24(23.98),30(29.97),60(59.94) )"},
            {"-ndf", "none drop frame flag: none drop frame (it is valid when clock is set 59.94 and 29.27)"},
        };
        PrintUsage(argv[0], options, 3);
        return 1;
    }
    const long count = ParseNumber(argv[1]);
    int rate = 30;
    int clock = -1;
    int drop = -1;
    for (int i = 2; i < argc; ++i) {
        if (strcmp(argv[i], "-rate") == 0 && i + 1 < argc) {
            rate = static_cast<int>(ParseNumber(argv[++i]));
        } else if (strcmp(argv[i], "-1000") == 0) {
            clock = 1000;
        } else if (strcmp(argv[i], "-ndf") == 0) {
            drop = 0;
        } else {
            printf("Invalid Option %s\n", argv[i]);
            return 3;
        }
    }
    if (clock < 0)
        clock = rate == 30 || rate == 24 || rate == 60 ? 1001 : 1000;
    if (drop < 0)
        drop = rate == 30 || rate == 60 ? 1 : 0;
    const cmn::timecode_mode* mode = nullptr;
    if (drop)
        mode = rate == 30 || rate == 60 ? modeFor(rate, true) : nullptr;
    else if (rate == 24 || rate == 25 || rate == 30 || rate == 50 || rate == 60)
        mode = modeFor(rate, false);
    if (!mode) {
        printf("Invalid frame mode (FrameRate=%d 1000/1001=%d DropFrame=%d)\n", rate, clock == 1001 ? 1 : 0,
               drop);
        return 4;
    }
    if (!m_Lib)
        return 0;
    const long day = mode->get_day();
    const int frames = static_cast<int>(((count % day) + day) % day);
    cmn::timecode value(cmn::frame_mode(rate, drop != 0, clock));
    value.frame = frames;
    const int err = m_Lib->SetTimeCode(value);
    printf("Set system timecode: %s err=%x\n", mode->frame_to_string(frames).c_str(),
           static_cast<unsigned>(err));
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
    for (int board = 0; board < 4; ++board)
        ReadSystemTimecode(board, 0);
    return 0;
}

int CCommandIf::CmdGetTc(int argc, char** argv) {
    const int board = ParseSlotOption(argc, argv);
    if (board < 0)
        return 2;
    if (argc >= 2 && strncmp(argv[1], "help", 4) == 0) {
        static const UsageOption options[] = {
            {"-df_chk", "Check drop frame : *0=no check, other=wait DF position"}};
        PrintUsage(argv[0], options, 1);
        return 0;
    }
    int check = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "-df_chk") == 0 && i + 1 < argc)
            check = static_cast<int>(ParseNumber(argv[++i]));
        else
            printf("Invalid Option %s\n", argv[i]);
    }
    return ReadSystemTimecode(board, check);
}
