// The take through the next-video service on the real registry: one table of takes, each with the
// exact ordered journal of the device controllers and the panel's reply; then registration, the
// take-finish and signal notices, direct mode and the audio preview.
#include "ControlRoot.h"

#include <j4sys_capture/LogCapture.h>
#include <svcdata/SceneItemReaders.h>

#include <functional>
#include <iostream>

using namespace controltest;

namespace {

using Lines = std::vector<std::string>;

// The parts are appended in the order given. An empty part adds nothing, which lets a case leave
// out a step by passing an empty list.
Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
Lines times(int n, const std::string& line) {
    // The parentheses matter: they pick the constructor that makes n copies of the line.
    return Lines(n, line);
}

// The steps every take shares, split where the cases differ.
Lines head(int bg, int kind, const std::string& status = "100000") {
    // Kind is 0 for a mix, 1 for a wipe and 2 for a cut. In the status text the first place is the
    // background, the second foreground 1, the fourth title 1 and the fifth title 2. The
    // setKeyerOn and setKeyerOff lines use another order, with title 1 first, logo 1 third and
    // logo 2 fourth, so the two texts must not be mixed up.
    return {"utility.setGPIOData 0", "switch.selectBGXpt " + std::to_string(bg) + " 0 1",
            "switch.setTransitionType 0 " + std::to_string(kind), "switch.setNextTransition " + status};
}
Lines start(int frames) {
    // The vertical sync wait and the first-field wait both come before the transition starts. A
    // cut runs through the same call with 0 frames.
    return {"switch.needWaitOnceVsync", "switch.needWait1stField",
            "switch.autoTransitionStart 0 " + std::to_string(frames)};
}
// The AUX route of a scene whose AUX gives no source of its own: assignment 2 with source 6, which
// is black.
const Lines kNoAux = {"switch.setAuxAssign 2", "switch.selectAux 6"};
// A cut waits four fields after the AUX and frame-memory steps and before the take finish. A mix
// or wipe has no such wait at that place.
const Lines kCutWait = times(4, "switch.needWaitOnceVsync");
const Lines kFinish = {"switch.takeFinish"};

// The name doubles as the test's parameter name, so it must be unique and hold only letters,
// digits and underscores. The arrangement is stored as a function because the table is built
// before any test has set up its registry.
struct TakeCase {
    std::string name;
    std::function<void(ControlRoot&)> arrange; // after PGM = input 1001 and NEXT = input 1002, mix, left
    bool cut;                                  // cut() instead of take()
    Lines expected;
};

// Rates: left 1.5 s, middle 2.0 s, right 0.5 s.
void rates(ControlRoot&) {
    // Each rate is kept as whole seconds and tenths in two separate settings, so 1 and 5 make 1.5
    // s.
    ISystemSetup* s = IDataListManager::getInstance()->getSystemSetupInstance();
    s->setLeftRateFront(1), s->setLeftRateBack(5);
    s->setMiddleRateFront(2), s->setMiddleRateBack(0);
    s->setRightRateFront(0), s->setRightRateBack(5);
}

// The registry is asked at each call and no pointer is kept, since the arrangements that use these
// accessors are created long before the test in which they run.
INextSceneManager* nextState() {
    return IDataListManager::getInstance()->getNextSceneInstance();
}
INextSceneManager* pgmState() {
    return IDataListManager::getInstance()->getPGMSceneInstance();
}
ISystemSetup* sysSetup() {
    return IDataListManager::getInstance()->getSystemSetupInstance();
}

// The frame count sent to the board depends on the system format, but the panel's number does not.
// The left rate of 1.5 s runs 75 frames in format 0, and the panel is still told 90.
TakeCase mixCase(int speed, int format, int frames, const std::string& panel) {
    return {"Mix_speed" + std::to_string(speed) + "_format" + std::to_string(format),
            [speed, format](ControlRoot&) {
                sysSetup()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(format));
                nextState()->setTransSpeed(static_cast<SceneCommonDefine::emTranslationType>(speed));
            },
            false, join({head(1, 0), start(frames), kNoAux, kFinish, {"panel1.takeMixCallBack " + panel}})};
}

TakeCase wipeCase(int transition, int speed, int format, int frames, const std::string& panel) {
    // Transitions 3 to 6 are the wipes with a pattern and map to patterns 1 to 4. The same number
    // goes to the board before the start and to the panel in the reply.
    const int pattern = transition - 2;
    return {"Wipe_transition" + std::to_string(transition) + "_speed" + std::to_string(speed) + "_format" +
                std::to_string(format),
            [=](ControlRoot&) {
                sysSetup()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(format));
                nextState()->setTransSpeed(static_cast<SceneCommonDefine::emTranslationType>(speed));
                nextState()->setTransType(transition);
            },
            false,
            join({head(1, 1),
                  {"switch.setTransWipePattern " + std::to_string(pattern)},
                  start(frames),
                  kNoAux,
                  kFinish,
                  {"panel1.takeWipeCallBack " + panel + " " + std::to_string(pattern)}})};
}

// Puts what NEXT shows now on air with a cut (its journal is cleared by the test afterwards).
void onAir(ControlRoot& r) {
    // The first panel is the one the table test adds before it calls the arrangement, so its
    // client id is already valid here.
    r.controller->cut(r.panels[0]->clientID);
}

void addStillCases(std::vector<TakeCase>& cases) {
    // Two different stills are never mixed: the take becomes a cut (and replies as one).
    cases.push_back({"ForcedCutBetweenTwoStills",
                     [](ControlRoot& r) {
                         // The first still has to be on air before NEXT moves to the second,
                         // otherwise PGM would hold input 1001 and the pair would not be two
                         // stills. Although take() is called, the journal shows kind 2, 0 frames,
                         // the cut's four waits and the cut reply.
                         const int a = r.addStillInput("StillA"), b = r.addStillInput("StillB");
                         nextState()->selectInput(a);
                         onAir(r);
                         nextState()->selectInput(b);
                     },
                     false,
                     join({head(11, 2),
                           start(0),
                           kNoAux,
                           {"switch.setFrameMemoryOutput 2 5"},
                           kCutWait,
                           kFinish,
                           {"panel1.takeCutCallBack"}})});
    cases.push_back({"SameStillKeepsTheMix",
                     [](ControlRoot& r) {
                         // NEXT is left alone after the cut, so both sides hold the same still and
                         // the mix survives. The frame-memory output for the background is still
                         // written.
                         const int a = r.addStillInput("StillA");
                         nextState()->selectInput(a);
                         onAir(r);
                     },
                     false,
                     join({head(11, 0),
                           start(90),
                           kNoAux,
                           {"switch.setFrameMemoryOutput 2 5"},
                           kFinish,
                           {"panel1.takeMixCallBack 90"}})});
    cases.push_back({"StillToVideoKeepsTheMix",
                     [](ControlRoot& r) {
                         // Only the incoming side counts for frame memory: the still is on PGM,
                         // NEXT shows source 2, and no setFrameMemoryOutput line is expected.
                         nextState()->selectInput(r.addStillInput("StillA"));
                         onAir(r);
                         nextState()->selectInput(1003);
                     },
                     false, join({head(2, 0), start(90), kNoAux, kFinish, {"panel1.takeMixCallBack 90"}})});
}

// A luminance-key title on input port 3 (no frame memory), clip 0.1, gain 0.2, density 90.
int showTitle1(ControlRoot& r) {
    // The title is added to its layer's list first, as selecting it needs the returned id.
    // Selection and display are set in the system setup, so PGM does not have the title until a
    // take or cut brings it there. Called alone, this makes a toggled title; followed by onAir, it
    // makes an unchanged one.
    const int t = r.addTitle(KeyDefine::TITLE1, SceneCommonDefine::TitleType_input, 3, {0.1f, 0.2f, 90.0f});
    sysSetup()->setTitleSelected(KeyDefine::TITLE1, t);
    sysSetup()->setIsTitleDisplay(KeyDefine::TITLE1, true);
    return t;
}
int showLogo1(ControlRoot& r) {
    // The two values are the logo's position. As with the title, the logo counts as toggled until
    // it has been put on air.
    const int l = r.addLogo(KeyDefine::LOGO1, 0.1f, 0.2f);
    sysSetup()->setLogoSelected(KeyDefine::LOGO1, l);
    sysSetup()->setIsLogoDisplay(KeyDefine::LOGO1, true);
    return l;
}

// In the journals copyKeyer 1 is foreground 1, 3 and 4 are titles 1 and 2, and 5 and 6 are logos 1
// and 2. Frame-memory outputs are numbered differently: 0 and 1 for the titles, 2 for the
// background, 4 and 5 for the logos.
void addKeyerCases(std::vector<TakeCase>& cases) {
    // A title toggled on at a mix dissolves with the background (next-transition status).
    cases.push_back({"TitleToggledFollowsTheBackground", [](ControlRoot& r) { showTitle1(r); }, false,
                     join({head(1, 0, "100100"),
                           start(90),
                           {"switch.copyKeyer 3"},
                           kNoAux,
                           kFinish,
                           {"panel1.takeMixCallBack 90"}})});
    // The toggled title joins the transition through the same status as in a mix. Its keyer is
    // copied right after the start, so the cut's four waits come after the copy.
    cases.push_back({"TitleToggledAtACut", [](ControlRoot& r) { showTitle1(r); }, true,
                     join({head(1, 2, "100100"),
                           start(0),
                           {"switch.copyKeyer 3"},
                           kNoAux,
                           kCutWait,
                           kFinish,
                           {"panel1.takeCutCallBack"}})});
    // The same title with the same clip, gain and density on both sides: nothing for its keyer.
    cases.push_back({"SameTitleUntouched",
                     [](ControlRoot& r) {
                         showTitle1(r);
                         onAir(r);
                     },
                     false, join({head(1, 0), start(90), kNoAux, kFinish, {"panel1.takeMixCallBack 90"}})});
    // A gain difference above 0.000001 is a change: off before, on after the transition.
    cases.push_back({"TitleGainChangedSwitchedOffAndOn",
                     [](ControlRoot& r) {
                         showTitle1(r);
                         onAir(r);
                         // The change is made on the PGM side, leaving the system setup and the
                         // title list as they were. The title shows on both sides, so it is no
                         // part of the status. Its keyer goes off, is copied, and comes on again
                         // only after the AUX step.
                         pgmState()->copyTitleProperty(KeyDefine::TITLE1, {0.1f, 0.2f + 0.00001f, 90.0f});
                     },
                     false,
                     join({head(1, 0),
                           start(90),
                           {"switch.setKeyerOff 100000 0 1", "switch.copyKeyer 3"},
                           kNoAux,
                           {"switch.setKeyerOn 100000 0 1"},
                           kFinish,
                           {"panel1.takeMixCallBack 90"}})});
    cases.push_back({"TitleGainWithinTheToleranceUntouched",
                     [](ControlRoot& r) {
                         showTitle1(r);
                         onAir(r);
                         // Floats near 0.2 lie about 0.000000015 apart, so adding 0.0000001 really
                         // gives another value. The case therefore tests the tolerance and not
                         // plain equality.
                         pgmState()->copyTitleProperty(KeyDefine::TITLE1, {0.1f, 0.2f + 0.0000001f, 90.0f});
                     },
                     false, join({head(1, 0), start(90), kNoAux, kFinish, {"panel1.takeMixCallBack 90"}})});
    // At a cut the keyers follow the background even when changed; the changed title is copied.
    cases.push_back({"TitleGainChangedAtACutFollows",
                     [](ControlRoot& r) {
                         showTitle1(r);
                         onAir(r);
                         // The gain differs by 0.3, far beyond the tolerance, yet no setKeyerOff
                         // or setKeyerOn line is expected as in the mix. Only the copy remains.
                         pgmState()->copyTitleProperty(KeyDefine::TITLE1, {0.1f, 0.5f, 90.0f});
                     },
                     true,
                     join({head(1, 2),
                           start(0),
                           {"switch.copyKeyer 3"},
                           kNoAux,
                           kCutWait,
                           kFinish,
                           {"panel1.takeCutCallBack"}})});
    // A logo is switched by its own keyer in every case, titles following or not.
    cases.push_back(
        {"LogoToggledSwitchedIn", [](ControlRoot& r) { showLogo1(r); }, false,
         join({head(1, 0),
               start(90),
               kNoAux,
               {"switch.copyKeyer 5", "switch.setFrameMemoryOutput 4 9", "switch.setKeyerOn 001000 0 1"},
               kFinish,
               {"panel1.takeMixCallBack 90"}})});
    // Here the logo's keyer comes on only after the four waits, while in the mix above it comes on
    // straight after the frame-memory output is set.
    cases.push_back({"LogoToggledAtACut", [](ControlRoot& r) { showLogo1(r); }, true,
                     join({head(1, 2),
                           start(0),
                           kNoAux,
                           {"switch.copyKeyer 5", "switch.setFrameMemoryOutput 4 9"},
                           kCutWait,
                           {"switch.setKeyerOn 001000 0 1"},
                           kFinish,
                           {"panel1.takeCutCallBack"}})});
    cases.push_back({"LogoMovedSwitchedOffAndOnWhileTitlesFollow",
                     [](ControlRoot& r) {
                         // Title and logo are both put on air and then only the logo's PGM
                         // position is changed. The unchanged title must leave no line at all, and
                         // the logo's off, copy, memory and on steps stay together after the AUX
                         // step.
                         showTitle1(r);
                         showLogo1(r);
                         onAir(r);
                         pgmState()->copyLogoProperty(KeyDefine::LOGO1, 0.5f, 0.5f);
                     },
                     false,
                     join({head(1, 0),
                           start(90),
                           kNoAux,
                           {"switch.setKeyerOff 001000 0 1", "switch.copyKeyer 5",
                            "switch.setFrameMemoryOutput 4 9", "switch.setKeyerOn 001000 0 1"},
                           kFinish,
                           {"panel1.takeMixCallBack 90"}})});
    // With an effect on NEXT the sequence waits four fields after the keyer copies.
    // (Effect 1 of the factory data keys foreground 1 on: it dissolves with the background and is copied.)
    cases.push_back({"EffectPresentWaitsFourFields", [](ControlRoot&) { nextState()->selectEffect(1); },
                     false,
                     join({head(1, 0, "110000"),
                           start(90),
                           {"switch.copyKeyer 1"},
                           times(4, "switch.needWaitOnceVsync"),
                           kNoAux,
                           kFinish,
                           {"panel1.takeMixCallBack 90"}})});
}

// The given lines take the place of kNoAux. The media-player case also passes its audio steps
// here, which works because audio follows the AUX step directly and precedes the take finish.
TakeCase auxCase(const std::string& name, int type, int input, Lines aux) {
    return {"Aux_" + name, [type, input](ControlRoot& r) { nextState()->selectAux(r.addAux(type, input)); },
            false, join({head(1, 0), start(90), aux, kFinish, {"panel1.takeMixCallBack 90"}})};
}

// Assignments 0 and 1 need no source, so selectAux follows only assignment 2. An input AUX with
// port -1 and the two title kinds end on source 6, the same lines as black itself. The colour bar
// gives 7 although its port is -1.
void addAuxCases(std::vector<TakeCase>& cases) {
    cases.push_back(auxCase("Programme", SceneCommonDefine::AUX_PGM, -1, {"switch.setAuxAssign 0"}));
    cases.push_back(auxCase("Clean", SceneCommonDefine::AUX_CLEAN, -1, {"switch.setAuxAssign 1"}));
    cases.push_back(
        auxCase("Input", SceneCommonDefine::AUX_INPUT, 4, {"switch.setAuxAssign 2", "switch.selectAux 4"}));
    cases.push_back(auxCase("InputWithout", SceneCommonDefine::AUX_INPUT, -1, kNoAux));
    cases.push_back(auxCase("TitlerTitle", SceneCommonDefine::AUX_TITLERESOURCE, -1, kNoAux));
    cases.push_back(auxCase("TitleImage", SceneCommonDefine::AUX_TITLEIMAGE, -1, kNoAux));
    cases.push_back(auxCase("ColourBar", SceneCommonDefine::AUX_COLORBAR, -1,
                            {"switch.setAuxAssign 2", "switch.selectAux 7"}));
    cases.push_back(auxCase("Black", SceneCommonDefine::AUX_BLACK, -1, kNoAux));
}

// A still title on a layer (title image type, no port), shown on NEXT.
void showStillTitle(ControlRoot& r, KeyDefine::TITLE_NO_t layer, int type) {
    const int t = r.addTitle(layer, type, -1, {0.0f, 0.0f, 100.0f});
    sysSetup()->setTitleSelected(layer, t);
    sysSetup()->setIsTitleDisplay(layer, true);
}

// Each listed bank is updated once after the arrangement, which moves it from its base slot to the
// second one. The expected output number is then one higher than in the unflipped case.
TakeCase frameMemoryCase(const std::string& name, std::function<void(ControlRoot&)> arrange,
                         std::vector<int> flips, Lines expected) {
    return {"FrameMemory_" + name,
            [arrange, flips](ControlRoot& r) {
                arrange(r);
                for (int bank : flips)
                    FrameMemoryManager::GetInstance()->updateBank(bank);
            },
            false, expected};
}

void addFrameMemoryCases(std::vector<TakeCase>& cases) {
    using FM = FrameMemoryManager;
    const Lines title1 = {"switch.copyKeyer 3"};
    // The frame-memory lines of a title come after the AUX step, while its keyer copy comes before
    // it. An empty list stands for a title that uses no frame memory.
    auto titleTake = [](const std::string& status, Lines copy, Lines fm) {
        return join(
            {head(1, 0, status), start(90), copy, kNoAux, fm, kFinish, {"panel1.takeMixCallBack 90"}});
    };
    // Each layer is run once on its base slot and once flipped: outputs 1 and 2 for title 1, 3 and
    // 4 for title 2, 11 and 12 for logo 2. Title 1 uses the image type and title 2 the resource
    // type, so both kinds are seen using frame memory.
    for (bool flipped : {false, true}) {
        const std::string tail = flipped ? "Flipped" : "Base";
        const std::vector<int> none;
        cases.push_back(frameMemoryCase(
            "Title1" + tail,
            [](ControlRoot& r) { showStillTitle(r, KeyDefine::TITLE1, SceneCommonDefine::TitleType_image); },
            flipped ? std::vector<int>{FM::BANK_TITLE1} : none,
            titleTake("100100", title1,
                      {std::string("switch.setFrameMemoryOutput 0 ") + (flipped ? "2" : "1")})));
        cases.push_back(frameMemoryCase(
            "Title2" + tail,
            [](ControlRoot& r) {
                showStillTitle(r, KeyDefine::TITLE2, SceneCommonDefine::TitleType_resource);
            },
            flipped ? std::vector<int>{FM::BANK_TITLE2} : none,
            titleTake("100010", {"switch.copyKeyer 4"},
                      {std::string("switch.setFrameMemoryOutput 1 ") + (flipped ? "4" : "3")})));
        cases.push_back(frameMemoryCase(
            "Logo2" + tail,
            [](ControlRoot& r) {
                // The logo does not enter the transition status. Its memory output is written
                // between the keyer copy and the switching on.
                const int l = r.addLogo(KeyDefine::LOGO2, 0.0f, 0.0f);
                sysSetup()->setLogoSelected(KeyDefine::LOGO2, l);
                sysSetup()->setIsLogoDisplay(KeyDefine::LOGO2, true);
            },
            flipped ? std::vector<int>{FM::BANK_LOGO2} : none,
            join({head(1, 0),
                  start(90),
                  kNoAux,
                  {"switch.copyKeyer 6",
                   std::string("switch.setFrameMemoryOutput 5 ") + (flipped ? "12" : "11"),
                   "switch.setKeyerOn 000100 0 1"},
                  kFinish,
                  {"panel1.takeMixCallBack 90"}})));
    }
    // The background bank starts at slot 4, which is output 5. One flip makes it slot 5 and output
    // 6.
    cases.push_back(frameMemoryCase(
        "BackgroundFlipped", [](ControlRoot& r) { nextState()->selectInput(r.addStillInput("StillA")); },
        {FM::BANK_BKGD},
        join({head(11, 0),
              start(90),
              kNoAux,
              {"switch.setFrameMemoryOutput 2 6"},
              kFinish,
              {"panel1.takeMixCallBack 90"}})));
    // A title of another type (input key) uses no frame memory.
    cases.push_back(frameMemoryCase(
        "LuminanceTitleNone", [](ControlRoot& r) { showTitle1(r); }, {}, titleTake("100100", title1, {})));
}

ICurrentStatusListManager* status() {
    return IDataListManager::getInstance()->getCurrentStatusInstance();
}

// Fade-in of input port 1's embedded audio (level 150) over a 90-frame mix: fader 5 to 0, seven audio
// fields, the source routed into fader 5, fader 5 on, then the audio transition over 45 frames.
const Lines kFadeInPort1 = {"audio.setCustomFaderLevel 0,0,0,0,0,0,0",
                            "audio.needWaitOnceVsync",
                            "audio.needWaitOnceVsync",
                            "audio.needWaitOnceVsync",
                            "audio.needWaitOnceVsync",
                            "audio.needWaitOnceVsync",
                            "audio.needWaitOnceVsync",
                            "audio.needWaitOnceVsync",
                            "audio.setInComInputMtx 7 0",
                            "audio.setChannelStatus 4 1",
                            "audio.setTransition 0000100 0,0,0,0,150,0,0 45"};

void addEmbeddedAudioCases(std::vector<TakeCase>& cases) {
    // The audio steps belong between the AUX lines and the take finish, so the finish and the
    // reply are kept together as the common end of these cases.
    const Lines mixTail = {"switch.takeFinish", "panel1.takeMixCallBack 90"};
    cases.push_back({"EmbeddedAudioFadesIn",
                     [](ControlRoot&) { SceneItemReaders::setEmbeddedAudio(status(), 1, true, 150); }, false,
                     join({head(1, 0), start(90), kNoAux, kFadeInPort1, mixTail})});
    cases.push_back({"EmbeddedAudioOfTheSameSourceUntouched",
                     [](ControlRoot& r) {
                         // With the audio status set before the cut, the source and its level are
                         // already playing from PGM. The following take finds no difference and
                         // must not touch the audio board.
                         SceneItemReaders::setEmbeddedAudio(status(), 1, true, 150);
                         onAir(r);
                     },
                     false, join({head(1, 0), start(90), kNoAux, mixTail})});
    cases.push_back(
        {"EmbeddedAudioFadesToZeroOverHalfTheFrames",
         [](ControlRoot& r) {
             // Port 1 is on air with level 150, and NEXT moves to port 2, for which no embedded
             // audio was switched on. Fader 5 goes to 0 over 90 / 2 = 45 frames, with no rerouting
             // and no waits.
             SceneItemReaders::setEmbeddedAudio(status(), 1, true, 150);
             onAir(r);
             nextState()->selectInput(1003);
         },
         false,
         join({head(2, 0), start(90), kNoAux, {"audio.setTransition 0000100 0,0,0,0,0,0,0 45"}, mixTail})});
    // A connector without embedded audio (composite) never plays it, whatever the panel status says.
    cases.push_back({"EmbeddedAudioNeedsAnEmbeddingConnector",
                     [](ControlRoot&) {
                         SceneItemReaders::setEmbeddedAudio(status(), 1, true, 150);
                         // Index 1 is the port of input 1002, the one NEXT shows, so the enabled
                         // status and level above are overruled by the connector.
                         sysSetup()->setConnector(1, SystemSetupDef::SYSTEM_CONNECTOR_COMPOSITE);
                     },
                     false, join({head(1, 0), start(90), kNoAux, mixTail})});
    // An AUX showing a clip plays the media player's audio (194 without a media-player entry).
    cases.push_back(
        auxCase("MediaPlayer", SceneCommonDefine::AUX_MEDIAPLAYER_MOVIE, -1,
                {"switch.setAuxAssign 2", "switch.selectAux 8", "audio.setCustomFaderLevel 0,0,0,0,0,0,0",
                 "audio.needWaitOnceVsync", "audio.needWaitOnceVsync", "audio.needWaitOnceVsync",
                 "audio.needWaitOnceVsync", "audio.needWaitOnceVsync", "audio.needWaitOnceVsync",
                 "audio.needWaitOnceVsync", "audio.setInComInputMtx 13 0", "audio.setChannelStatus 4 1",
                 "audio.setTransition 0000100 0,0,0,0,194,0,0 45"}));
}

// This runs while the test parameters are being generated, outside any fixture. It may only build
// names, functions and expected lines; whatever needs the registry has to stay inside an
// arrangement.
std::vector<TakeCase> takeCases() {
    std::vector<TakeCase> cases;
    cases.push_back({"Cut", [](ControlRoot&) {}, true,
                     join({head(1, 2), start(0), kNoAux, kCutWait, kFinish, {"panel1.takeCutCallBack"}})});
    // The rates of 1.5, 2.0 and 0.5 s give 75, 100 and 25 frames in format 0, and 90, 120 and 30
    // in format 1. The panel's text is the same for both formats.
    for (int format : {0, 1}) {
        const bool sixty = format == 1;
        cases.push_back(mixCase(1, format, sixty ? 90 : 75, "90"));
        cases.push_back(mixCase(2, format, sixty ? 120 : 100, "120"));
        cases.push_back(mixCase(3, format, sixty ? 30 : 25, "30"));
    }
    for (int transition : {3, 4, 5, 6})
        cases.push_back(wipeCase(transition, 1, 1, 90, "90"));
    // These two wipes vary the speed: 2.0 s in format 0 runs 100 frames and is reported as 120,
    // and 0.5 s in format 1 is 30 for both.
    cases.push_back(wipeCase(5, 2, 0, 100, "120"));
    cases.push_back(wipeCase(6, 3, 1, 30, "30"));
    // A duration that converts to 0 frames runs as a cut; the panel is still told mix, with 0.
    cases.push_back({"MixOfZeroFramesRunsAsCut",
                     [](ControlRoot&) {
                         // The middle rate's tenths are already 0, so clearing the whole part
                         // makes 0.0 s. That is a set rate and is kept as zero, unlike the
                         // negative ones further down.
                         sysSetup()->setMiddleRateFront(0);
                         nextState()->setTransSpeed(SceneCommonDefine::TRANSLATION_MIDDLE);
                     },
                     false,
                     join({head(1, 2), start(0), kNoAux, kCutWait, kFinish, {"panel1.takeMixCallBack 0"}})});
    // A speed outside 1 to 3 has no duration either.
    cases.push_back({"SpeedNoneRunsAsCut",
                     [](ControlRoot&) { nextState()->setTransSpeed(SceneCommonDefine::TRANSLATION_NONE); },
                     false,
                     join({head(1, 2), start(0), kNoAux, kCutWait, kFinish, {"panel1.takeMixCallBack 0"}})});
    // A rate never set (-1, -1, as factory data holds it) or one no picker gives runs the entry's
    // factory rate, the one the panels show: 1.0, 1.5 and 2.0 s.
    struct UnsetRate {
        const char* name;
        SceneCommonDefine::emTranslationType speed;
        // The pair is valid or invalid as a whole. A whole part of -1 with tenths 5 gives 60
        // frames, and 1 with 12 gives 90, not the 132 that 2.2 s would make.
        int whole, tenths;
        int frames;
        const char* panel;
    };
    for (const UnsetRate& u :
         {UnsetRate{"UnsetLeftRateRunsOneSecond", SceneCommonDefine::TRANSLATION_LEFT, -1, -1, 60, "60"},
          UnsetRate{"NegativeWholeLeftRateRunsOneSecond", SceneCommonDefine::TRANSLATION_LEFT, -1, 5, 60,
                    "60"},
          UnsetRate{"TenthsPastNineMiddleRateRunsOneAndAHalf", SceneCommonDefine::TRANSLATION_MIDDLE, 1, 12,
                    90, "90"},
          UnsetRate{"UnsetRightRateRunsTwoSeconds", SceneCommonDefine::TRANSLATION_RIGHT, -1, -1, 120,
                    "120"}}) {
        // The row is captured by value, since the list it comes from is gone when the arrangement
        // runs.
        cases.push_back({u.name,
                         [u](ControlRoot&) {
                             // Format 1 is set explicitly so that the board's frames and the
                             // panel's number agree. The arrangement runs after rates() and
                             // overwrites only the rate under test.
                             sysSetup()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(1));
                             if (u.speed == SceneCommonDefine::TRANSLATION_LEFT)
                                 sysSetup()->setLeftRateFront(u.whole), sysSetup()->setLeftRateBack(u.tenths);
                             else if (u.speed == SceneCommonDefine::TRANSLATION_MIDDLE)
                                 sysSetup()->setMiddleRateFront(u.whole),
                                     sysSetup()->setMiddleRateBack(u.tenths);
                             else
                                 sysSetup()->setRightRateFront(u.whole),
                                     sysSetup()->setRightRateBack(u.tenths);
                             nextState()->setTransSpeed(u.speed);
                         },
                         false,
                         join({head(1, 0),
                               start(u.frames),
                               kNoAux,
                               kFinish,
                               {std::string("panel1.takeMixCallBack ") + u.panel}})});
    }
    // Scene transition 0: a wipe without a pattern; 1: a cut on the board, the reply of the last kind.
    cases.push_back({"WipeOfTransition0HasNoPattern", [](ControlRoot&) { nextState()->setTransType(0); },
                     false, join({head(1, 1), start(90), kNoAux, kFinish, {"panel1.takeWipeCallBack 0 0"}})});
    // The last kind is a cut here only because the table test opens with one. After a mix the same
    // transition is answered as a mix.
    cases.push_back({"Transition1IsACutRepliedWithTheLastKind",
                     [](ControlRoot&) { nextState()->setTransType(1); }, false,
                     join({head(1, 2), start(0), kNoAux, kCutWait, kFinish, {"panel1.takeCutCallBack"}})});
    addStillCases(cases);
    addKeyerCases(cases);
    addAuxCases(cases);
    addFrameMemoryCases(cases);
    addEmbeddedAudioCases(cases);
    return cases;
}

// GoogleTest finds this through the argument's namespace, so it must stay beside TakeCase. Without
// it a failing case would be printed as raw bytes.
void PrintTo(const TakeCase& c, std::ostream* os) {
    *os << c.name;
}

class TakeTable : public ControlRoot, public testing::WithParamInterface<TakeCase> {};

TEST_P(TakeTable, JournalAndReply) {
    makeController();
    RecordingPanel& p = addPanel();
    rates(*this);
    next()->selectInput(1001);
    // This cut puts input 1001 on PGM and also leaves a cut as the last transition kind, which the
    // transition 1 case relies on.
    controller->cut(p.clientID);
    next()->selectInput(1002);
    next()->setTransType(2);
    next()->setTransSpeed(SceneCommonDefine::TRANSLATION_LEFT);
    // The arrangement comes after the defaults so that it can override them, and before the
    // journal is cleared so that its own cuts do not appear in the comparison.
    GetParam().arrange(*this);
    fakes->journal.clear();
    if (GetParam().cut)
        controller->cut(p.clientID);
    else
        controller->take(p.clientID);
    const Lines got = journal();
    // With CONTROL_DUMP set in the environment, the actual journal is printed as quoted lines with
    // commas, in the form the expected tables use.
    if (getenv("CONTROL_DUMP"))
        for (auto& l : got)
            std::cout << "  \"" << l << "\",\n";
    EXPECT_EQ(GetParam().expected, got);
}

// A generator that returned the same name twice would be rejected by GoogleTest, so each case
// needs its own name.
INSTANTIATE_TEST_SUITE_P(Takes, TakeTable, testing::ValuesIn(takeCases()),
                         [](const testing::TestParamInfo<TakeCase>& i) { return i.param.name; });

} // namespace

namespace {

// Black is selected twice, with the second argument 1 and then 0, and a transition of 0 frames is
// run between the waits. Nothing else of a normal take, such as the GPIO or AUX step, is part of
// it.
const Lines kBlack = {"switch.selectBGXpt 6 1 0",        "switch.selectBGXpt 6 0 0",
                      "switch.setNextTransition 100000", "switch.needWaitOnceVsync",
                      "switch.autoTransitionStart 0 0",  "switch.needWaitOnceVsync",
                      "switch.needWaitOnceVsync"};

class Registration : public ControlRoot {
public:
    // Without the notify part the panel is a client that gets replies but no take-stop or signal
    // notices. The returned reference stays valid as more panels are added, because the list holds
    // pointers.
    RecordingPanel& panel(bool withNotify = true) {
        panels.emplace_back(new RecordingPanel(fakes->journal));
        RecordingPanel& p = *panels.back();
        // The callback is registered first because that call hands the panel its client id, which
        // the notify record then needs.
        controller->registerCallBack(&p);
        if (withNotify) {
            tagNextVideoCtrlNotify n;
            n.notify = &p;
            n.clientID = p.clientID;
            controller->registerNotify(n);
        }
        return p;
    }
};

TEST_F(Registration, TheFirstRegistrationBlacksTheProgrammeOnceForTheLifeOfTheBackEnd) {
    makeController();
    next()->selectInput(1002);
    // PGM is given a real input beforehand, so that the selection falling to -1 shows the effect
    // of the first registration.
    pgm()->copyData(next());
    RecordingPanel& a = panel();
    EXPECT_EQ(join({kBlack, {"panel1.getClientID 1", "switch.registerTakeStopNotify set"}}), journal());
    EXPECT_EQ(-1, pgm()->getSelectedInputID());

    fakes->journal.clear();
    RecordingPanel& b = panel();
    EXPECT_EQ((Lines{"panel2.getClientID 2", "switch.registerTakeStopNotify set"}), journal());

    // Every panel leaves (a GUI restart) and one comes back: the air stays as it is.
    pgm()->copyData(next());
    controller->unregisterCallBack(a.clientID), controller->unregisterNotify(a.clientID);
    controller->unregisterCallBack(b.clientID), controller->unregisterNotify(b.clientID);
    fakes->journal.clear();
    panel();
    EXPECT_EQ((Lines{"panel3.getClientID 3", "switch.registerTakeStopNotify set"}), journal());
    EXPECT_EQ(1002, pgm()->getSelectedInputID());
}

TEST_F(Registration, ANullCallbackRegistersNothingButBlacksAndTakesTheTakeFinish) {
    makeController();
    // The null callback uses up the one blackout but no client id, as the next real panel gets id
    // 1 and no black sequence.
    controller->registerCallBack(nullptr);
    EXPECT_EQ(join({kBlack, {"switch.registerTakeStopNotify set"}}), journal());
    fakes->journal.clear();
    panel();
    EXPECT_EQ((Lines{"panel1.getClientID 1", "switch.registerTakeStopNotify set"}), journal());
}

TEST_F(Registration, TakeStopAndSignalsReachEveryNotifyClientInOrderAndNoCallbackOnlyClient) {
    makeController();
    // Both notices are also sent before anyone has registered, when they have nobody to reach and
    // must simply return.
    controller->takeStop();
    controller->controlSignal(SceneCommonDefine::SIGNAL_FANSTOP);
    panel();
    // This panel gets id 2 without a notify entry, which is why the expected lines go from panel 1
    // to panel 3.
    panel(false);
    panel();
    fakes->journal.clear();
    controller->takeStop();
    controller->controlSignal(SceneCommonDefine::SIGNAL_FANSTOP);
    EXPECT_EQ((Lines{"panel1.takeStopNotify", "panel3.takeStopNotify", "panel1.controlSignalNotify 3",
                     "panel3.controlSignalNotify 3"}),
              journal());
}

TEST_F(Registration, AnotherNotifyUnderAKnownIdKeepsTheFirst) {
    makeController();
    RecordingPanel& a = panel();
    RecordingPanel other(fakes->journal);
    other.clientID = 9;
    tagNextVideoCtrlNotify n;
    n.notify = &other;
    // The second notify object is offered under the id that the first panel already holds. After
    // that a null notify is registered under the unused id 5, and the take stop must pass over it.
    n.clientID = a.clientID;
    controller->registerNotify(n);
    n.notify = nullptr;
    n.clientID = 5;
    controller->registerNotify(n);
    fakes->journal.clear();
    controller->takeStop();
    EXPECT_EQ((Lines{"panel1.takeStopNotify"}), journal());
}

TEST_F(Registration, RequestsOfAnUnregisteredClientDoNothing) {
    makeController();
    RecordingPanel& a = panel();
    fakes->journal.clear();
    LogCapture log;
    // The id one above the only registered client belongs to nobody. The log must still hold the
    // entry lines of take and cut, so these are written before the client is checked.
    controller->take(a.clientID + 1);
    controller->cut(a.clientID + 1);
    controller->initialize(a.clientID + 1);
    controller->openDirectMode(a.clientID + 1);
    SceneCommonDefine::tagPreviewMode mode;
    mode.clientID = a.clientID + 1;
    mode.isIntercomOn = true;
    controller->setPreviewMode(mode);
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(controller->isDirectMode());
    EXPECT_TRUE(log.contains("virtual void NextVideoController::take(int32_t) Enter."));
    EXPECT_TRUE(log.contains("virtual void NextVideoController::cut(int32_t) Enter."));
}

TEST_F(Registration, InitializeRepliesAndDirectModeFollowsTheRegisteredClient) {
    makeController();
    RecordingPanel& a = panel();
    fakes->journal.clear();
    controller->initialize(a.clientID);
    EXPECT_EQ((Lines{"panel1.initializeCallBack 1"}), journal());
    controller->openDirectMode(a.clientID);
    EXPECT_TRUE(controller->isDirectMode());
    controller->closeDirectMode(a.clientID);
    EXPECT_FALSE(controller->isDirectMode());
}

class TakeEffects : public Registration {
public:
    RecordingPanel* p = nullptr;
    void SetUp() override {
        Registration::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so the failure has to be
        // checked before going on with an incomplete root.
        if (HasFatalFailure())
            return;
        makeController();
        p = &panel();
        sysSetup()->setLeftRateFront(1), sysSetup()->setLeftRateBack(5);
        // The same starting point as the take table: 1001 on PGM, 1002 on NEXT, a mix at the left
        // rate. The opening cut leaves 2 as the last kind, and the journal starts empty.
        next()->selectInput(1001);
        controller->cut(p->clientID);
        next()->selectInput(1002);
        next()->setTransType(2);
        next()->setTransSpeed(SceneCommonDefine::TRANSLATION_LEFT);
        fakes->journal.clear();
    }
};

TEST_F(TakeEffects, ForcedCutLogsBothEntryLinesAndKeepsTheLastKind) {
    const int a = addStillInput("StillA"), b = addStillInput("StillB");
    next()->selectInput(a);
    controller->cut(p->clientID);
    next()->selectInput(b);
    // The capture begins after the cut that puts the first still on air, so the cut entry line
    // found below must come from the forced cut inside the take.
    LogCapture log;
    controller->take(p->clientID);
    EXPECT_TRUE(log.contains("virtual void NextVideoController::take(int32_t) Enter."));
    EXPECT_TRUE(log.contains("virtual void NextVideoController::cut(int32_t) Enter."));
    EXPECT_TRUE(
        log.contains("void NextVideoController::execTrans(SWITCHER_DEVICE::emTransition_TYPE) bkgdType=2"));
    EXPECT_EQ(2, controller->lastTransitionKind());
    EXPECT_EQ(b, pgm()->getSelectedInputID());
}

TEST_F(TakeEffects, TheLastKindAnswersATakeOfTransition1) {
    // The mix changes the last kind from the set-up's 2 to 0. The following take of transition 1
    // is therefore answered as a mix, where the table's case is answered as a cut.
    controller->take(p->clientID); // a mix
    next()->setTransType(1);
    fakes->journal.clear();
    controller->take(p->clientID);
    // The duration comes from the scene transition, which names no mix now: 0.
    EXPECT_EQ("panel1.takeMixCallBack 0", journal().back());
    EXPECT_EQ(0, controller->lastTransitionKind());
}

TEST_F(TakeEffects, TheTakeCopiesNextToPGMAndOpensTheNextBankCycle) {
    FrameMemoryManager* banks = FrameMemoryManager::GetInstance();
    // Two updates within one cycle move the bank once, from 0 to 1. The update after the take
    // moves it back to 0, which can happen only if the take opened a new cycle; otherwise it would
    // stay at 1.
    banks->updateBank(FrameMemoryManager::BANK_TITLE1);
    banks->updateBank(FrameMemoryManager::BANK_TITLE1);
    EXPECT_EQ(1, banks->getBank(FrameMemoryManager::BANK_TITLE1));
    next()->selectEffect(1);
    controller->take(p->clientID);
    EXPECT_EQ(1002, pgm()->getSelectedInputID());
    EXPECT_TRUE(pgm()->getIsEffectExist());
    EXPECT_TRUE(UcGlobal::IsNextEffectExist());
    banks->updateBank(FrameMemoryManager::BANK_TITLE1);
    EXPECT_EQ(0, banks->getBank(FrameMemoryManager::BANK_TITLE1));
}

TEST_F(TakeEffects, AudioPreviewOfTheMediaPlayerOfTheNextSourceAndOff) {
    SceneCommonDefine::tagPreviewMode mode;
    mode.clientID = p->clientID;
    mode.isIntercomOn = true;
    // With a fixed input the preview plays the media player with level 194 on matrix input 13,
    // although NEXT shows port 1.
    mode.isFixedInput = true;
    controller->setPreviewMode(mode);
    const Lines mediaPlayer = {"audio.setCameraIncomMute 1", "audio.setIncomRecLevel 0 194",
                               "audio.setInComInputMtx 13 1", "audio.setMonitorOutMtx 1"};
    EXPECT_EQ(mediaPlayer, journal());

    // Off uses the same four calls in the same order, each with its resting value. It is expected
    // both when NEXT's source has no audio and when the intercom is switched off.
    const Lines off = {"audio.setCameraIncomMute 0", "audio.setIncomRecLevel 0 0",
                       "audio.setInComInputMtx 0 1", "audio.setMonitorOutMtx 0"};
    mode.isFixedInput = false;
    fakes->journal.clear();
    controller->setPreviewMode(mode); // NEXT's port 1 plays no embedded audio yet
    EXPECT_EQ(off, journal());

    // Once port 1 has embedded audio, the preview uses its level 150 and matrix input 7, the same
    // input number as in the fade-in of a take.
    SceneItemReaders::setEmbeddedAudio(registry()->getCurrentStatusInstance(), 1, true, 150);
    fakes->journal.clear();
    controller->setPreviewMode(mode);
    EXPECT_EQ((Lines{"audio.setCameraIncomMute 1", "audio.setIncomRecLevel 0 150",
                     "audio.setInComInputMtx 7 1", "audio.setMonitorOutMtx 1"}),
              journal());

    // Port 1 could still be heard here, so the off sequence results from the intercom switch
    // alone.
    mode.isIntercomOn = false;
    fakes->journal.clear();
    controller->setPreviewMode(mode);
    EXPECT_EQ(off, journal());
}

} // namespace

namespace {

// Cameras connected at positions 1, 2 and 5; input port 0 is camera 1, port 1 camera 2.
class Tally : public TakeEffects {
public:
    void SetUp() override {
        TakeEffects::SetUp();
        if (HasFatalFailure())
            return;
        for (unsigned camera : {1u, 2u, 5u}) {
            // The message is zeroed first, so the members not set here have a defined value.
            CamMessage::tagCamMessage m{};
            m.type = 3;
            m.camID = camera;
            m.isOn = true;
            CameraNotifyCenter::GetInstance().OnCamMsgReceived(m);
        }
        // The remote control setting links an input port to a camera: port 0 to camera 1 and port
        // 1 to camera 2. Port 2 has none, and camera 5 is connected without belonging to any port.
        sysSetup()->setRemoteControl(0, SystemSetupDef::SYSTEM_VISCA1);
        sysSetup()->setRemoteControl(1, SystemSetupDef::SYSTEM_VISCA2);
        sysSetup()->setRemoteControl(2, SystemSetupDef::SYSTEM_REMOTE_CONTROL_OFF);
    }
    void TearDown() override {
        // The notify center is shared by the whole process, so the connected cameras are removed
        // before the next test.
        CameraNotifyCenter::GetInstance().resetForTest();
        TakeEffects::TearDown();
    }
};

TEST_F(Tally, ThePGMTallyGoesToEveryConnectedCamera) {
    // Each connected camera gets a line, also those that are off, so a light left on earlier is
    // cleared. Camera 5 gets 0 although no port names it.
    controller->updateCameraTally(); // PGM: input 1001, port 0, camera 1
    EXPECT_EQ((Lines{"camera.setTallyStatus 1 1", "camera.setTallyStatus 2 0", "camera.setTallyStatus 5 0"}),
              journal());
}

TEST_F(Tally, ATakeLightsTheNextSceneFirst) {
    controller->take(p->clientID); // NEXT: input 1002, port 1, camera 2
    const Lines got = journal();
    // The size is asserted first because the comparison below takes the first four entries by
    // iterator.
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ((Lines{"camera.setTallyStatus 1 0", "camera.setTallyStatus 2 1", "camera.setTallyStatus 5 0",
                     "utility.setGPIOData 0"}),
              Lines(got.begin(), got.begin() + 4));
    // A port without a camera lights nothing.
    next()->selectInput(1003);
    // PGM now holds 1002, so camera 2 was lit by the first take. Moving to port 2 has to send 0 to
    // it as well as to the others.
    fakes->journal.clear();
    controller->take(p->clientID);
    const Lines again = journal();
    EXPECT_EQ((Lines{"camera.setTallyStatus 1 0", "camera.setTallyStatus 2 0", "camera.setTallyStatus 5 0"}),
              Lines(again.begin(), again.begin() + 3));
}

} // namespace
