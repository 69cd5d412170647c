// A fader move on the sub panel's mixer tab to its "Em 201: SetAudioC" packet on the real back-end's
// emulated card, against the same level sent by a panel played by the Python frame peer straight to
// the audio mixer service (13); 100 moves each, one of each in turn, in the same run, ten rounds of
// ten turns each giving one ratio of the summed times (a move waits for the next vsync on both sides,
// so that one move's time is a whole number of frames give or take). The peer's side also carries the pipe into the
// peer (one hop more than the tab's). Prints the figure line with the median of the rounds' ratios
// and their quartiles; goal at most 1.25.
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
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 10;
constexpr int kTurns = 10;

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

        benchfigure::RatioRounds figure(benchfigure::Goal::atMost(1.25));
        int move = 0;
        for (int r = 0; r < kRounds; ++r) {
            double ours = 0, direct = 0;
            for (int turn = 0; turn < kTurns; ++turn, ++move) {
                const int level = move % 2 ? 150 : 100;
                int before = peer.packets().size();
                t.restart();
                fader->setValue(level);
                peer.waitLine([&](const QByteArray&) { return peer.packets().size() > before; });
                ours += t.nsecsElapsed() / 1000.0;
                before = peer.packets().size();
                t.restart();
                peer.command("direct 0 " + QByteArray::number(level == 100 ? 120 : 170));
                peer.waitLine([&](const QByteArray&) { return peer.packets().size() > before; });
                direct += t.nsecsElapsed() / 1000.0;
            }
            figure.add(ours / kTurns, direct / kTurns);
            std::printf("round %d: tab %.0f us, peer %.0f us a move, ratio %.2f\n", r + 1, ours / kTurns,
                        direct / kTurns, ours / direct);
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
