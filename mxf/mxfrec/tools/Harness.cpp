// mxfrec-harness: records one MXF file through the library's exported interface, as the recording
// service does, on whatever card library the process loaded.
//
//   mxfrec-harness [--frames N] [--preset P] [--start HH:MM:SS;FF] [--stop graceful|immediate|at-once]
//                  [--format F] [--channels N] [--anc] FILE
//
// The per-frame callback stops the recording once N frames are reported (graceful: the encoder's
// remaining pictures still reach the file; immediate: both sides end at once); "at-once" stops right
// after the start. Prints "frames=<reported> result=<initialize/start result> error=<code> <text>".
#include <mxfrec/IControl.h>

#include <boost/make_shared.hpp>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Run {
    boost::shared_ptr<MxfRec::IControl> control;
    int limit = 300;
    bool immediate = false;
    std::atomic<bool> stopped{false};
    std::atomic<int> frames{0};
};

Run* g_run = nullptr;

int onFrame(boost::shared_ptr<MxfRec::_RecCallBackParam> param) {
    if (!param || g_run == nullptr)
        return 0;
    g_run->frames = param->frames;
    if (param->frames >= g_run->limit && !g_run->stopped.exchange(true))
        g_run->control->stop(g_run->immediate); // from inside the callback, as the service does
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: mxfrec-harness [--frames N] [--preset P] [--start HH:MM:SS;FF] "
                         "[--stop graceful|immediate|at-once] [--format F] [--channels N] [--anc] FILE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    Run run;
    int preset = 1, format = 2, channels = -1;
    bool anc = false, atOnce = false;
    std::string start = "01:00:00;00", path;
    for (int i = 1; i < argc; ++i) {
        std::string const a = argv[i];
        auto next = [&]() -> char const* { return i + 1 < argc ? argv[++i] : nullptr; };
        char const* v = nullptr;
        if (a == "--frames" && (v = next()))
            run.limit = std::atoi(v);
        else if (a == "--preset" && (v = next()))
            preset = std::atoi(v);
        else if (a == "--start" && (v = next()))
            start = v;
        else if (a == "--format" && (v = next()))
            format = std::atoi(v);
        else if (a == "--channels" && (v = next()))
            channels = std::atoi(v);
        else if (a == "--anc")
            anc = true;
        else if (a == "--stop" && (v = next())) {
            std::string const k = v;
            if (k == "immediate")
                run.immediate = true;
            else if (k == "at-once")
                atOnce = true;
            else if (k != "graceful")
                return usage();
        } else if (!a.empty() && a[0] != '-' && path.empty())
            path = a;
        else
            return usage();
    }
    if (path.empty())
        return usage();

    run.control = createInstance(-1, format);
    g_run = &run;
    MxfRec::IControl& c = *run.control;
    c.setPresetMode(preset);
    if (channels >= 0 || anc) {
        MxfRec::MxfWrapInfo info;
        c.getSettings(&info);
        if (channels >= 0)
            info.channelCount = channels;
        info.hasANCData = anc;
        c.setSettings(&info);
    }
    c.clearLastError();
    auto param = boost::make_shared<MxfRec::_RecCallBackParam>();
    c.setCallback(&onFrame, param);

    cmn::timecode tc(cmn::frame_mode(cmn::FRAME_MODE_29D));
    tc.frame = tc.mode.mode ? tc.mode.mode->string_to_frame(start) : -1;
    int result = c.initialize(path);
    if (result == 0)
        result = c.start(tc);
    if (result == 0 && atOnce)
        c.stop(true);
    int state = 0;
    if (result == 0)
        while (c.sync(-1, &state) == MxfRec::TIMEDOUT) {
        }
    c.setCallback(nullptr, {});
    std::string message;
    int const code = c.getLastError(message);
    std::printf("frames=%d result=%d state=%d error=%d %s\n", run.frames.load(), result, state, code,
                message.c_str());
    run.control.reset();
    g_run = nullptr;
    return result == 0 ? 0 : 1;
}
