// A fader move on the sub panel's mixer tab to its "Em 201: SetAudioC" packet on the real back-end's
// emulated card, against the same level sent by a panel played by the Python frame peer straight to
// the audio mixer service (13); 100 moves each, one of each in turn, in the same run, ten rounds of
// ten turns each giving one ratio of the summed times. The card takes a command in at its next vsync,
// so a move's time is up to that vsync, or a frame more when the command came too late for it. Every
// move therefore starts at the same point of a frame, 1 ms after a vsync, and is timed to the card's
// own time stamp on its packet line: where in the frame a move starts, and how soon this process
// reads the line back (the tab's own drawing runs on the thread that reads it), fall the same way on
// both sides. The peer's side also carries the pipe into the peer (one hop more than the tab's).
// Prints the figure line with the median of the rounds' ratios and their quartiles; goal at most 1.25.
#include <subpanelaudio/AudioMixerMain.h>
#include <subpanelaudio/SubUIAudioMixerController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <vxtoolkit/VXSlider.h>

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <xvfb/QtEnvironment.h>

#include <subpaneltest/RealBackEndPeer.h>

#include <QApplication>

#include <benchfigure/RatioRounds.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 10;
constexpr int kTurns = 10;
// Turns before the rounds: the card's frame grid is known from their packets.
constexpr int kWarmUpTurns = 4;
// Where in the card's frame every move starts.
constexpr long long kStartPhaseUs = 1000;
constexpr long long kStartSlackUs = 500;

long long wallUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The emulated card's vsync period, as the emulation takes it (QIRA_SYSTEM_V_FREQ, 1-120 Hz).
long long framePeriodUs() {
    const char* text = std::getenv("QIRA_SYSTEM_V_FREQ");
    const long hz = text ? std::strtol(text, nullptr, 10) : 0;
    return hz >= 1 && hz <= 120 ? 1000000 / hz : 16666;
}

// The card's frame grid, from its packet lines: each line carries the frame count and the
// microseconds of the wall clock's second at which the card took the packet in. A packet is taken in
// at or after its frame's vsync, so the earliest "time - count x period" seen is a vsync.
class CardFrames {
public:
    // The card's time of a packet line read at readUs (the second is the reading's or the one before);
    // false for a line without the time stamp.
    bool take(const QByteArray& line, long long readUs, long long& cardUs) {
        const int at = line.indexOf("SetAudioC:Vd");
        unsigned frame = 0;
        int micros = -1;
        if (at < 0 || std::sscanf(line.constData() + at + 12, "%u,%dus", &frame, &micros) != 2 ||
            micros < 0 || micros > 999999)
            return false;
        cardUs = readUs / 1000000 * 1000000 + micros;
        if (cardUs > readUs)
            cardUs -= 1000000;
        const long long vsync = cardUs - static_cast<long long>(frame) * mPeriod;
        if (!mKnown || vsync < mVsync)
            mVsync = vsync;
        mKnown = true;
        return true;
    }
    bool known() const { return mKnown; }
    // The first point at the phase from a vsync that is not before t.
    long long nextAt(long long t, long long phase) const {
        const long long since = t - phase - mVsync;
        return mVsync + phase + (since <= 0 ? 0 : (since + mPeriod - 1) / mPeriod * mPeriod);
    }
    // Frames from the one t0 lies in to the one t1 lies in.
    long long framesBetween(long long t0, long long t1) const {
        return (t1 - mVsync) / mPeriod - (t0 - mVsync) / mPeriod;
    }

private:
    const long long mPeriod = framePeriodUs();
    long long mVsync = 0;
    bool mKnown = false;
};

// Runs the events that wait (the tab's drawing of the last move among them), then waits without
// running events for the next point at the start phase, and gives the time the move starts at, so
// that neither side's move starts behind the other's drawing. A point overshot by more than
// kStartSlackUs (the waiting thread woke late, or lost its processor, on a busy machine) is given up
// for the next frame's: every move starts within that slack of the phase.
long long startAtPhase(const CardFrames& card) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    long long now = wallUs();
    if (!card.known())
        return now;
    for (int tries = 0;; ++tries) {
        const long long at = card.nextAt(now, kStartPhaseUs);
        for (now = wallUs(); now < at; now = wallUs())
            if (at - now > 2000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (now - at <= kStartSlackUs || tries == 10)
            return now;
    }
}

void BM_FaderToPacket(benchmark::State& state) {
    for (auto _ : state) {
        RealPeer peer;
        if (peer.base() <= 0) {
            state.SkipWithError("the real back-end did not start");
            return;
        }
        PTC::setIdentityBase(peer.base());
        SubPanelFactory factory;
        factory.initialize();
        SubUIAudioMixerController mixer;
        mixer.setSubPanelFactory(&factory);
        QElapsedTimer t;
        t.start();
        while (mixer.clientId() == -1 && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QFont font;
        AudioMixerMain tab(&font, nullptr);
        tab.loadAudioMixerController(&mixer);
        tab.show();
        VXSLider* fader = tab.channelFader(0);
        peer.waitLine([](const QByteArray&) { return false; }, 1000);

        CardFrames card;
        // One move: from its start at the frame's phase to the card's time of its packet, in us (-1:
        // no packet); missed counts the frames after the first that it took.
        auto timeMove = [&](const std::function<void()>& act, int& missed) -> double {
            const int before = peer.packets().size();
            QByteArray line;
            const long long start = startAtPhase(card);
            act();
            if (!peer.waitLine([&](const QByteArray& l) {
                    if (l.startsWith("packet "))
                        line = l;
                    return peer.packets().size() > before;
                }))
                return -1;
            long long cardUs = 0;
            if (!card.take(line, wallUs(), cardUs))
                return -1;
            missed += static_cast<int>(std::max(0LL, card.framesBetween(start, cardUs) - 1));
            return static_cast<double>(cardUs - start);
        };
        int move = 0;
        auto turn = [&](double& ours, double& direct, int& oursMissed, int& directMissed) {
            const int level = move++ % 2 ? 150 : 100;
            const double a = timeMove([&] { fader->setValue(level); }, oursMissed);
            const double b =
                timeMove([&] { peer.command("direct 0 " + QByteArray::number(level == 100 ? 120 : 170)); },
                         directMissed);
            if (a < 0 || b < 0)
                return false;
            ours += a;
            direct += b;
            return true;
        };

        for (int i = 0; i < kWarmUpTurns; ++i) {
            double a = 0, b = 0;
            int ma = 0, mb = 0;
            if (!turn(a, b, ma, mb)) {
                state.SkipWithError("a move gave no packet with the card's time stamp");
                return;
            }
        }
        benchfigure::RatioRounds figure(benchfigure::Goal::atMost(1.25));
        for (int r = 0; r < kRounds; ++r) {
            double ours = 0, direct = 0;
            int oursMissed = 0, directMissed = 0;
            for (int i = 0; i < kTurns; ++i) {
                if (!turn(ours, direct, oursMissed, directMissed)) {
                    state.SkipWithError("a move gave no packet with the card's time stamp");
                    return;
                }
            }
            figure.add(ours / kTurns, direct / kTurns);
            std::printf(
                "round %d: tab %.0f us, peer %.0f us a move, ratio %.2f (frames missed: tab %d, peer %d)\n",
                r + 1, ours / kTurns, direct / kTurns, ours / direct, oursMissed, directMissed);
        }
        state.counters["ratio"] = figure.ratio().median;
        figure.print(
            "fader move on the mixer tab to its card packet, us (peer: a ptcpeer panel's direct request "
            "to 13)",
            0);
    }
}

BENCHMARK(BM_FaderToPacket)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    testing_support::TempRootGuard root;
    xvfb::QtEnvironment env;
    env.SetUp();
    if (xvfb::XvfbEnvironment::display().empty()) {
        std::fprintf(stderr, "mixer_fader_bench: %s\n", xvfb::XvfbEnvironment::skipReason().c_str());
        env.TearDown();
        return 0;
    }
    j4sys_init();
    INIT_LOGGING(L"subpanelaudio");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_exit();
    env.TearDown();
    return 0;
}
