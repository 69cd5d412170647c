// The card emulation behind CreateJ4AvioLib as the command layer sees it, with a script around it: the
// resource list can be edited, calls into the card library are counted and recorded, the vertical sync
// is ticked by hand, and the time code the HPS output reports can be made invalid. The test program
// defines CreateJ4AvioLib itself (the emulation's core comes without its exported factory).
#pragma once

#include <avsim/CEmAvioLib.h>
#include <avsim/EmVSync.h>
#include <avsim/EmVideo.h>
#include <avsim/VsyncClock.h>

#include <J4Avio/IJ4AvioLib.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace scripted_card {

// One recorded call. Pointer arguments are stored as 1 for non-null and 0 for null, so a test can
// compare the whole argument list with fixed numbers.
struct Call {
    std::string op;
    std::vector<int> args;
};

// Holds both what a test prescribes and what the card objects saw. ScriptedLib and RecordingVideo
// keep plain pointers to it, so it must live until the handle opened under it has been released.
struct Script {
    int creates = 0; // CreateJ4AvioLib calls
    int createdFormat = -1;
    // Run on each resource list after the emulation has filled it, so it can add, drop or change
    // rows before the command layer searches them.
    std::function<void(std::vector<_J4AvioResource>&)> editRows;
    bool invalidTimeCode = false;
    int timeCodeFrame = 0;
    // Copies of the resource rows as requested, taken before the open is attempted.
    std::vector<_J4AvioResource> openedVideo, openedVSync;
    std::vector<Call> calls;                            // transmit calls on the HPS output, in order
    std::vector<std::vector<unsigned char>> metaBlocks; // header and two planes of each block sent
    // Called on the element's thread once a frame or block has been handed to the card, before the
    // element's call returns (what the card's fields do meanwhile).
    std::function<void()> afterHandOver;
    // Given to every vertical sync opened under this script. A tick() here drives the
    // notifications, and registrations() shows whether they have been released.
    boost::shared_ptr<avsim::VsyncClock> clock{new avsim::VsyncClock(8333, false)};
    // Shared ownership keeps the emulated output readable after the handle is gone. It points at
    // the object inside the RecordingVideo, so calls made through it are not recorded.
    boost::shared_ptr<avsim::EmVideo> video; // the last HPS output opened
    std::mutex lock;

    // Takes the lock itself, so a caller must not hold it: std::mutex is not recursive and the
    // thread would block on itself.
    void record(const char* op, std::vector<int> args) {
        std::lock_guard<std::mutex> guard(lock);
        calls.push_back({op, std::move(args)});
    }
    // Returns copies, so the result can be examined without the lock and does not change when
    // later calls are recorded. It is empty if the operation was never called.
    std::vector<Call> callsOf(const std::string& op) {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.op == op)
                out.push_back(c);
        return out;
    }
};

// The script the next CreateJ4AvioLib uses (null: plain emulation).
Script*& current();

// Stands between the command layer and the emulated output. The transmit calls the tests look at
// are noted and then passed on unchanged; the time code alone is answered from the script without
// asking the emulation.
class RecordingVideo : public J4Avio::IJ4AvioVideo {
public:
    RecordingVideo(boost::shared_ptr<J4Avio::IJ4AvioVideo> inner, Script* s)
        : in(std::move(inner)), script(s) {}

    J4_RESULT GetResourceInfo(_J4AvioResource* p) override { return in->GetResourceInfo(p); }
    J4_RESULT ConfigVideoFormat(int a, int b, int c) override { return in->ConfigVideoFormat(a, b, c); }
    J4_RESULT StartBasebandRx(CALLBACKFUNC f, PCALLBACKPARAM p, int& t, int a, int b, int c, int d, int e,
                              int g) override {
        return in->StartBasebandRx(f, p, t, a, b, c, d, e, g);
    }
    J4_RESULT StopBasebandRx(int a, int b, int c) override { return in->StopBasebandRx(a, b, c); }
    J4_RESULT GetRxData(int a, RxDataInfo* i, int* e, int* r) override { return in->GetRxData(a, i, e, r); }
    J4_RESULT StartBasebandTx(CALLBACKFUNC f, PCALLBACKPARAM p, CALLBACKFUNC af, PCALLBACKPARAM ap, int a,
                              int b) override {
        // Noted before the call is passed on, here and in the other recorded methods, so a call
        // the emulation refuses is listed as well.
        script->record("StartBasebandTx", {f != nullptr, p != nullptr, af != nullptr, ap != nullptr, a, b});
        return in->StartBasebandTx(f, p, af, ap, a, b);
    }
    J4_RESULT StopBasebandTx(int a, int b, int c) override {
        script->record("StopBasebandTx", {a, b, c});
        return in->StopBasebandTx(a, b, c);
    }
    J4_RESULT ConfigFrameMemorySetting(int a, int b, int c, int d, int e, int f) override {
        return in->ConfigFrameMemorySetting(a, b, c, d, e, f);
    }
    J4_RESULT SetFrameMemoryData(unsigned char* d, int s, int* r, int b) override {
        return in->SetFrameMemoryData(d, s, r, b);
    }
    J4_RESULT SetScanFrameMemory(int a, int b) override { return in->SetScanFrameMemory(a, b); }
    J4_RESULT ConfigLOGOSetting(int a, int b, int c, int d, int e, int f) override {
        return in->ConfigLOGOSetting(a, b, c, d, e, f);
    }
    J4_RESULT SetLOGOData(unsigned char* d, int s, int* r, int b) override {
        return in->SetLOGOData(d, s, r, b);
    }
    J4_RESULT SetScanLOGO(int a, int b) override { return in->SetScanLOGO(a, b); }
    J4_RESULT SetMediaFrame(unsigned char* d, int s, int* r, unsigned char* m, unsigned char* a) override {
        return in->SetMediaFrame(d, s, r, m, a);
    }
    J4_RESULT GetTimeCode(cmn::timecode* tc) override {
        script->record("GetTimeCode", {});
        if (tc)
            tc->frame = script->invalidTimeCode ? -1 : script->timeCodeFrame;
        return J4_SUCCESS;
    }
    J4_RESULT SetFsync(CALLBACKFUNC f, PCALLBACKPARAM p, int m) override { return in->SetFsync(f, p, m); }
    J4_RESULT ConfigBasebandFormat(int a, int b, int c, int d, int e, int f) override {
        script->record("ConfigBasebandFormat", {a, b, c, d, e, f});
        return in->ConfigBasebandFormat(a, b, c, d, e, f);
    }
    J4_RESULT ConfigRxMetaAudioMode(int a, int b) override { return in->ConfigRxMetaAudioMode(a, b); }
    J4_RESULT ConfigTxMetaAudioMode(int a, int b, int c) override {
        return in->ConfigTxMetaAudioMode(a, b, c);
    }
    J4_RESULT ConfigVideoMode(VideoSetting* s, int a, int b) override {
        // The setting is stored by value, three members of it, because the caller's structure may
        // be gone when the test looks.
        script->record("ConfigVideoMode", {int(s->option_size), int(s->set_option), s->sdi_tx_src, a, b});
        return in->ConfigVideoMode(s, a, b);
    }
    J4_RESULT ConfigResizeMode(int a, int b, int c, int d, int e) override {
        return in->ConfigResizeMode(a, b, c, d, e);
    }
    J4_RESULT SetFrame(unsigned char* d, int s, int e, int* r, int p, int i, unsigned char* m,
                       unsigned char* a) override {
        script->record("SetFrame", {s, e, r != nullptr, p, i, m != nullptr, a != nullptr});
        const J4_RESULT result = in->SetFrame(d, s, e, r, p, i, m, a);
        // Runs whether or not the emulation accepted the frame, and with the lock free, so the
        // hook may tick the clock or call callsOf().
        if (script->afterHandOver)
            script->afterHandOver();
        return result;
    }
    J4_RESULT SetMetaAudio(unsigned char* m, unsigned char* a, int e, int o, int* r, int i) override {
        script->record("SetMetaAudio", {m != nullptr, a != nullptr, e, o, r != nullptr, i});
        if (a) {
            // The lock is taken after record() has released it and is dropped at the end of this
            // block, before the emulation and the hook run.
            std::lock_guard<std::mutex> guard(script->lock);
            // A copy is needed because the sender can reuse its buffer for the next block. It
            // covers 256 + 2 x 6144 = 12544 bytes, so the block must be at least that long, and
            // planes from the third on are not kept.
            script->metaBlocks.emplace_back(a, a + 256 + 2 * 6144);
        }
        const J4_RESULT result = in->SetMetaAudio(m, a, e, o, r, i);
        if (script->afterHandOver)
            script->afterHandOver();
        return result;
    }

private:
    boost::shared_ptr<J4Avio::IJ4AvioVideo> in;
    Script* script;
};

// Wraps the emulated library and steps in at three points: the resource list, the vertical sync
// and the video output. The other calls go straight to the emulation.
class ScriptedLib : public J4Avio::IJ4AvioLib {
public:
    ScriptedLib(int format, Script* s) : emulation(new avsim::CEmAvioLib(format)), script(s) {}

    J4_RESULT GetResourceList(std::vector<_J4AvioResource>* list) override {
        const J4_RESULT r = emulation->GetResourceList(list);
        // The edit does not touch the result code, which stays the emulation's own.
        if (list && script->editRows)
            script->editRows(*list);
        return r;
    }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> OpenSystemResource(_J4AvioResource* p) override {
        return emulation->OpenSystemResource(p);
    }
    boost::shared_ptr<J4Avio::IJ4AvioVSync> OpenVSyncResource(_J4AvioResource* p) override {
        // The emulation is not asked to open this resource, so its own timing never drives the
        // notifications.
        script->openedVSync.push_back(*p);
        // A vertical sync ticked by the test alone.
        return boost::shared_ptr<J4Avio::IJ4AvioVSync>(new avsim::EmVSync(script->clock));
    }
    boost::shared_ptr<J4Avio::IJ4AvioVideo> OpenVideoResource(_J4AvioResource* p) override {
        script->openedVideo.push_back(*p);
        boost::shared_ptr<J4Avio::IJ4AvioVideo> inner = emulation->OpenVideoResource(p);
        // Null if the opened output is not an EmVideo. A later open replaces the pointer.
        script->video = boost::dynamic_pointer_cast<avsim::EmVideo>(inner);
        return boost::shared_ptr<J4Avio::IJ4AvioVideo>(new RecordingVideo(inner, script));
    }
    boost::shared_ptr<J4Avio::IJ4AvioCodec> OpenCodecResource(_J4AvioResource* p) override {
        return emulation->OpenCodecResource(p);
    }
    boost::shared_ptr<J4Avio::IJ4AvioControl> OpenControlResource(_J4AvioResource* p) override {
        return emulation->OpenControlResource(p);
    }
    J4_RESULT ResetBoard(int slot) override { return emulation->ResetBoard(slot); }
    J4_RESULT SetTimeCode(cmn::timecode tc) override { return emulation->SetTimeCode(tc); }
    J4_RESULT GetVersion(std::vector<std::string>* l) override { return emulation->GetVersion(l); }
    J4_RESULT GetVersion2(std::vector<std::string>* l) override { return emulation->GetVersion2(l); }

private:
    boost::shared_ptr<avsim::CEmAvioLib> emulation;
    Script* script;
};

} // namespace scripted_card
