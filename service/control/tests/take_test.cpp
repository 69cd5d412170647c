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

Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}
Lines times(int n, const std::string& line) { return Lines(n, line); }

// The steps every take shares, split where the cases differ.
Lines head(int bg, int kind, const std::string& status = "100000") {
    return {"utility.setGPIOData 0", "switch.selectBGXpt " + std::to_string(bg) + " 0 1",
            "switch.setTransitionType 0 " + std::to_string(kind), "switch.setNextTransition " + status};
}
Lines start(int frames) {
    return {"switch.needWaitOnceVsync", "switch.needWait1stField", "switch.autoTransitionStart 0 " + std::to_string(frames)};
}
const Lines kNoAux = {"switch.setAuxAssign 2", "switch.selectAux 6"};
const Lines kCutWait = times(4, "switch.needWaitOnceVsync");
const Lines kFinish = {"switch.takeFinish"};

struct TakeCase {
    std::string name;
    std::function<void(ControlRoot&)> arrange; // after PGM = input 1001 and NEXT = input 1002, mix, left
    bool cut;                                   // cut() instead of take()
    Lines expected;
};

// Rates: left 1.5 s, middle 2.0 s, right 0.5 s.
void rates(ControlRoot&) {
    ISystemSetup* s = IDataListManager::getInstance()->getSystemSetupInstance();
    s->setLeftRateFront(1), s->setLeftRateBack(5);
    s->setMiddleRateFront(2), s->setMiddleRateBack(0);
    s->setRightRateFront(0), s->setRightRateBack(5);
}

INextSceneManager* nextState() { return IDataListManager::getInstance()->getNextSceneInstance(); }
INextSceneManager* pgmState() { return IDataListManager::getInstance()->getPGMSceneInstance(); }
ISystemSetup* sysSetup() { return IDataListManager::getInstance()->getSystemSetupInstance(); }

TakeCase mixCase(int speed, int format, int frames, const std::string& panel) {
    return {"Mix_speed" + std::to_string(speed) + "_format" + std::to_string(format),
            [speed, format](ControlRoot&) {
                sysSetup()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(format));
                nextState()->setTransSpeed(static_cast<SceneCommonDefine::emTranslationType>(speed));
            },
            false, join({head(1, 0), start(frames), kNoAux, kFinish, {"panel1.takeMixCallBack " + panel}})};
}

TakeCase wipeCase(int transition, int speed, int format, int frames, const std::string& panel) {
    const int pattern = transition - 2;
    return {"Wipe_transition" + std::to_string(transition) + "_speed" + std::to_string(speed) + "_format" +
                std::to_string(format),
            [=](ControlRoot&) {
                sysSetup()->setSystemFormat(static_cast<SystemSetupDef::emSystemFormat>(format));
                nextState()->setTransSpeed(static_cast<SceneCommonDefine::emTranslationType>(speed));
                nextState()->setTransType(transition);
            },
            false,
            join({head(1, 1), {"switch.setTransWipePattern " + std::to_string(pattern)}, start(frames), kNoAux, kFinish,
                  {"panel1.takeWipeCallBack " + panel + " " + std::to_string(pattern)}})};
}

std::vector<TakeCase> takeCases() {
    std::vector<TakeCase> cases;
    cases.push_back({"Cut", [](ControlRoot&) {}, true,
                     join({head(1, 2), start(0), kNoAux, kCutWait, kFinish, {"panel1.takeCutCallBack"}})});
    for (int format : {0, 1}) {
        const bool sixty = format == 1;
        cases.push_back(mixCase(1, format, sixty ? 90 : 75, "90"));
        cases.push_back(mixCase(2, format, sixty ? 120 : 100, "120"));
        cases.push_back(mixCase(3, format, sixty ? 30 : 25, "30"));
    }
    for (int transition : {3, 4, 5, 6})
        cases.push_back(wipeCase(transition, 1, 1, 90, "90"));
    cases.push_back(wipeCase(5, 2, 0, 100, "120"));
    cases.push_back(wipeCase(6, 3, 1, 30, "30"));
    // A duration that converts to 0 frames runs as a cut; the panel is still told mix, with 0.
    cases.push_back({"MixOfZeroFramesRunsAsCut",
                     [](ControlRoot&) { sysSetup()->setMiddleRateFront(0); nextState()->setTransSpeed(SceneCommonDefine::TRANSLATION_MIDDLE); },
                     false, join({head(1, 2), start(0), kNoAux, kCutWait, kFinish, {"panel1.takeMixCallBack 0"}})});
    // A speed outside 1 to 3 has no duration either.
    cases.push_back({"SpeedNoneRunsAsCut",
                     [](ControlRoot&) { nextState()->setTransSpeed(SceneCommonDefine::TRANSLATION_NONE); }, false,
                     join({head(1, 2), start(0), kNoAux, kCutWait, kFinish, {"panel1.takeMixCallBack 0"}})});
    // A rate never set (-1, -1) is no duration, not a negative one the board would refuse.
    cases.push_back({"UnsetRateRunsAsCut",
                     [](ControlRoot&) { sysSetup()->setRightRateFront(-1), sysSetup()->setRightRateBack(-1);
                                        nextState()->setTransSpeed(SceneCommonDefine::TRANSLATION_RIGHT); },
                     false, join({head(1, 2), start(0), kNoAux, kCutWait, kFinish, {"panel1.takeMixCallBack 0"}})});
    // Scene transition 0: a wipe without a pattern; 1: a cut on the board, the reply of the last kind.
    cases.push_back({"WipeOfTransition0HasNoPattern", [](ControlRoot&) { nextState()->setTransType(0); }, false,
                     join({head(1, 1), start(90), kNoAux, kFinish, {"panel1.takeWipeCallBack 0 0"}})});
    cases.push_back({"Transition1IsACutRepliedWithTheLastKind", [](ControlRoot&) { nextState()->setTransType(1); },
                     false, join({head(1, 2), start(0), kNoAux, kCutWait, kFinish, {"panel1.takeCutCallBack"}})});
    return cases;
}

class TakeTable : public ControlRoot, public testing::WithParamInterface<TakeCase> {};

TEST_P(TakeTable, JournalAndReply) {
    makeController();
    RecordingPanel& p = addPanel();
    rates(*this);
    next()->selectInput(1001);
    controller->cut(p.clientID);
    next()->selectInput(1002);
    next()->setTransType(2);
    next()->setTransSpeed(SceneCommonDefine::TRANSLATION_LEFT);
    GetParam().arrange(*this);
    fakes->journal.clear();
    if (GetParam().cut)
        controller->cut(p.clientID);
    else
        controller->take(p.clientID);
    const Lines got = journal();
    if (getenv("CONTROL_DUMP"))
        for (auto& l : got)
            std::cout << "  \"" << l << "\",\n";
    EXPECT_EQ(GetParam().expected, got);
}

INSTANTIATE_TEST_SUITE_P(Takes, TakeTable, testing::ValuesIn(takeCases()),
                         [](const testing::TestParamInfo<TakeCase>& i) { return i.param.name; });

} // namespace
