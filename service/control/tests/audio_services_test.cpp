// The audio services and the camera snapshot service on the real registry, the board played by the
// device-controller fakes: per setter the journal, the stored value and the saved file (read by
// xmllint), nothing at all for an unregistered client or a channel out of range, the board's status
// back to the panels, solo, PFL, the oscillator routing, a failed save, and snapshot deletion that
// keeps the same number on another camera.
#include "ControlRoot.h"

#include <svccontrol/AudioAccessController.h>
#include <svccontrol/AudioInputListController.h>
#include <svccontrol/AudioInstantStartController.h>
#include <svccontrol/AudioMixerController.h>
#include <svccontrol/AudioSetupController.h>
#include <svccontrol/SnapShotController.h>

#include <svcdata/IAudioAccessData.h>
#include <svcdata/IAudioInputListData.h>
#include <svcdata/IAudioInstantStartData.h>
#include <svcdata/IAudioMixerData.h>
#include <svcdata/IAudioSettingListManager.h>
#include <svcdata/IAudioSetupData.h>
#include <svcdata/ICurrentStatusListManager.h>
#include <svcdata/IProjectCameraSsListManager.h>
#include <svcdata/IProjectSceneListManager.h>
#include <svcdata/SceneItemReaders.h>
#include <svcdata/SnapShotEdits.h>
#include <svcdata/StatusFields.h>

#include <functional>
#include <sstream>

using namespace controltest;

namespace {

using Lines = std::vector<std::string>;
constexpr int kStranger = 77; // a client id nobody registered

// Returns the file's bytes unchanged. A file that cannot be opened gives an empty string, which is
// why SetUp asserts that both saved files were found.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The panel of the audio services: its client id and every notice as a journal line.
class AudioPanel : public IAudioAccessControllerCallBack,
                   public IAudioAccessControllerNotify,
                   public IAudioMixerControllerCallBack,
                   public IAudioMixerControllerNotify,
                   public IAudioInputListControllerCallBack,
                   public IAudioInstantStartControllerCallBack,
                   public IAudioSetupControllerCallBack {
public:
    // As with RecordingPanel, the journal belongs to the fakes and is only referenced here.
    explicit AudioPanel(device_fakes::DeviceJournal& j) : mJournal(j) {}
    int clientID = 0;
    // One override serves the callback interfaces of all five services, and each registration
    // overwrites the id. Unlike RecordingPanel it adds no journal line.
    void getClientID(int id) override { clientID = id; }
    // Writes the values in array order, one per channel: 1, 2, 3, 4 becomes "gain 1 2 3 4".
    void getAccessGainReductionNotify(LAAudioDefine::_tagGainReduction r) override {
        std::string s;
        for (float v : r.gainReduction)
            s += " " + device_fakes::journalArg(v);
        add("gain" + s);
    }
    // The order is number left, number right, peak left, peak right, which differs from the order
    // of the bytes in the board's status.
    void AudioIsUpdate(LAAudioDefine::_tagPGMLightValue v) override {
        add("meter " + std::to_string(v.monitorNumberL) + " " + std::to_string(v.monitorNumberR) + " " +
            std::to_string(v.monitorPeakL) + " " + std::to_string(v.monitorPeakR));
    }
    void AudioMonitorObjectIsUpdate(int object) override { add("monitor " + std::to_string(object)); }

private:
    // Uses the same "panel<id>." prefix and the same journal as the device fakes, so the order
    // between a notice and a board command can be checked.
    void add(const std::string& s) { mJournal.add("panel" + std::to_string(clientID) + "." + s); }
    device_fakes::DeviceJournal& mJournal;
};

// Puts the five audio services on one registry with one panel registered at each of them. Both
// settings files are saved once in SetUp, so a test can compare file bytes before and after a
// call.
class AudioServices : public ControlRoot {
public:
    void SetUp() override {
        ControlRoot::SetUp();
        // The assertion in the base SetUp ends only that function; without this check the lines
        // below would use a registry or fakes that are not ready.
        if (HasFatalFailure())
            return;
        access.reset(new AudioAccessController(registry()));
        mixer.reset(new AudioMixerController(registry()));
        inputList.reset(new AudioInputListController(registry()));
        instant.reset(new AudioInstantStartController(registry()));
        setupCtl.reset(new AudioSetupController(registry()));
        panel.reset(new AudioPanel(fakes->journal));
        access->registerCallBack(panel.get());
        mixer->registerCallBack(panel.get());
        inputList->registerCallBack(panel.get());
        instant->registerCallBack(panel.get());
        setupCtl->registerCallBack(panel.get());
        // Many tests pass the literal client id 1, so this value is a precondition for them and
        // not just a check of the registration.
        ASSERT_EQ(panel->clientID, 1);
        // Saving here makes both files exist and puts them in the form the managers themselves
        // write. A later difference in the bytes then comes from the call under test.
        ASSERT_TRUE(registry()->getAudioSettingInstance()->save());
        ASSERT_TRUE(registry()->getCurrentStatusInstance()->save());
        audioFile = find("AudioB.xml");
        statusFile = find("CurrentStatusB.xml");
        ASSERT_FALSE(audioFile.empty());
        ASSERT_FALSE(statusFile.empty());
        // Drops whatever the construction and registrations recorded, so each test starts from an
        // empty journal.
        fakes->journal.clear();
    }
    void TearDown() override {
        // The write fault is lifted first, so that it cannot reach the cleanup below or the next
        // test if a test ended with it still on.
        j4sys_fault_write_after(-1);
        // The services were built on the registry, so they have to be gone before the base
        // TearDown cleans it up.
        access.reset();
        mixer.reset();
        inputList.reset();
        instant.reset();
        setupCtl.reset();
        ControlRoot::TearDown();
    }
    // Searches the temporary root and skips paths below a share directory, where the factory sets
    // were staged, so that only the working copy is found. The iteration order is unspecified, so
    // the name must be unique among the remaining files. Returns an empty path if there is no
    // match.
    std::filesystem::path find(const std::string& name) {
        for (auto& e : std::filesystem::recursive_directory_iterator(tempRoot.root()))
            if (e.path().filename() == name && e.path().string().find("/share/") == std::string::npos)
                return e.path();
        return {};
    }
    static bool xmlWellFormed(const std::filesystem::path& p) {
        // Needs xmllint on the PATH: if it is absent, the shell returns a nonzero status and the
        // result is false. Only well-formedness is checked, not the content. The quotes allow
        // spaces in the path.
        return std::system(("xmllint --noout '" + p.string() + "' 2>/dev/null").c_str()) == 0;
    }
    IAudioAccessData* accessData() { return registry()->getAudioAccessDataInstance(); }
    IAudioSetupData* setupData() { return registry()->getAudioSetupDataInstance(); }
    ICurrentStatusListManager* status() { return registry()->getCurrentStatusInstance(); }
    // Reads one status field as a double. The start value -999 makes a read that delivers nothing
    // stand out, because no test expects it.
    double field(StatusFields::Field f, int index = 0) {
        double v = -999;
        StatusFields::get(status(), f, index, v);
        return v;
    }

    std::unique_ptr<AudioAccessController> access;
    std::unique_ptr<AudioMixerController> mixer;
    std::unique_ptr<AudioInputListController> inputList;
    std::unique_ptr<AudioInstantStartController> instant;
    std::unique_ptr<AudioSetupController> setupCtl;
    std::unique_ptr<AudioPanel> panel;
    std::filesystem::path audioFile, statusFile;
};

// One setter: the request for a client, what the board must be sent, and the stored value.
struct SetterCase {
    // This also becomes the name of the generated test, so it must be unique in the list and
    // consist of letters, digits and underscores only.
    std::string name;
    // The client id is a parameter so that the same request can run once as the registered panel
    // and once as a stranger.
    std::function<void(AudioServices&, int client)> call;
    // The complete journal expected after the call. An empty list means that the board must be
    // sent nothing, and a line ending in "*" is compared only up to the star.
    Lines board;
    // Reads the value back through the registry and not through the service. Flags and enum types
    // are converted to double, so on is 1 and off is 0.
    std::function<double(AudioServices&)> stored;
    // Must differ from the value in the factory data, because the test asserts this before it
    // makes the call.
    double expected;
    bool statusFile = false; // saved into the panel status instead of the audio settings
};

// Builds a request for one channel. Requests carry their own client id, and the services decide by
// it whether to act.
LAAudioDefine::_tagChannelValue value(int ch, float v, int client) {
    LAAudioDefine::_tagChannelValue r;
    r.faderNumber = ch, r.value = v, r.clientID = client;
    return r;
}
LAAudioDefine::_tagChannelSwitch flag(int ch, bool on, int client) {
    LAAudioDefine::_tagChannelSwitch r;
    r.faderNumber = ch, r.isOn = on, r.clientID = client;
    return r;
}

// A float setter of the access service and the stored value it changes.
using AccessOp = void (AudioAccessController::*)(LAAudioDefine::_tagChannelValue);
using AccessGet = float (IAudioAccessData::*)(int) const;
// Builds a case for channel 2 with 21.5, a value float holds exactly, so the comparison as double
// needs no tolerance. The device name is passed separately because the two spellings can differ:
// setLimterCompressorAttack on the service is setLimiterCompressorAttack on the board.
SetterCase accessFloat(const std::string& name, AccessOp op, const std::string& device, AccessGet get) {
    // The lambdas capture only member pointers and get the fixture as an argument. The .get() is
    // needed because unique_ptr has no ->* operator.
    return {name,
            [op](AudioServices& t, int c) { (t.access.get()->*op)(value(2, 21.5f, c)); },
            {"audio." + device + " 2 21.5"},
            [get](AudioServices& t) -> double { return (t.accessData()->*get)(2); },
            21.5};
}
using SetupSwitchOp = void (AudioSetupController::*)(LAAudioDefine::_tagChannelSwitch);
using SetupSwitchGet = bool (IAudioSetupData::*)(int) const;
// Builds a case that switches channel 4 off, so it works only for flags whose stored value starts
// as on. The board line ends in "4 0" and the stored value reads 0.
SetterCase setupSwitch(const std::string& name, SetupSwitchOp op, const std::string& device,
                       SetupSwitchGet get) {
    return {name,
            [op](AudioServices& t, int c) { (t.setupCtl.get()->*op)(flag(4, false, c)); },
            {"audio." + device + " 4 0"},
            [get](AudioServices& t) -> double { return (t.setupData()->*get)(4); },
            0};
}
using SetupTypeOp = void (AudioSetupController::*)(LAAudioDefine::_tagChannelType);
using SetupTypeGet = LAAudioDefine::_emINPUTASSIGNTYPE (IAudioSetupData::*)(int) const;
// Builds a case that gives channel 3 the input type 11. The number is expected unchanged both in
// the board line and in the stored enum.
SetterCase setupType(const std::string& name, SetupTypeOp op, const std::string& device, SetupTypeGet get) {
    return {name,
            [op](AudioServices& t, int c) {
                LAAudioDefine::_tagChannelType r;
                r.faderNumber = 3, r.type = 11, r.clientID = c;
                (t.setupCtl.get()->*op)(r);
            },
            {"audio." + device + " 3 11"},
            [get](AudioServices& t) -> double { return (t.setupData()->*get)(3); },
            11};
}
using SetupLevelOp = void (AudioSetupController::*)(LAAudioDefine::_tagLevelValue);
using SetupLevelGet = float (IAudioSetupData::*)() const;
// Builds a case for a level that belongs to no channel: the board line has the value as its only
// argument, and 3.0 is written as "3".
SetterCase setupLevel(const std::string& name, SetupLevelOp op, const std::string& device,
                      SetupLevelGet get) {
    return {name,
            [op](AudioServices& t, int c) {
                LAAudioDefine::_tagLevelValue r;
                r.level = 3.0f, r.clientID = c;
                (t.setupCtl.get()->*op)(r);
            },
            {"audio." + device + " 3"},
            [get](AudioServices& t) -> double { return (t.setupData()->*get)(); },
            3};
}

// The list is built when the parameterized tests are registered, before any fixture exists.
// Entries may therefore not touch the registry here, only inside their lambdas.
std::vector<SetterCase> setterCases() {
    using A = AudioServices;
    using AC = AudioAccessController;
    using AD = IAudioAccessData;
    using SC = AudioSetupController;
    using SD = IAudioSetupData;
    // Setters of the same shape use the builders above. The others are written out because their
    // request type, channel or stored form differs. To add a setter, add an entry here, and both
    // parameterized tests cover it.
    return {
        accessFloat("EQHighLevel", &AC::setEQHighLevel, "setEQHighLevel", &AD::getHighLevel),
        accessFloat("EQMiddleFreq", &AC::setEQMiddleFreq, "setEQMiddleFreq", &AD::getMiddleFreq),
        accessFloat("EQMiddleLevel", &AC::setEQMiddleLevel, "setEQMiddleLevel", &AD::getMiddleLevel),
        accessFloat("EQLowFreq", &AC::setEQLowFreq, "setEQLowFreq", &AD::getLowFreq),
        accessFloat("EQLowLevel", &AC::setEQLowLevel, "setEQLowLevel", &AD::getLowLevel),
        accessFloat("LcThresHold", &AC::setLimterCompressorThresHold, "setLimiterCompressorThresHold",
                    &AD::getLcThreshold),
        accessFloat("LcAttack", &AC::setLimterCompressorAttack, "setLimiterCompressorAttack",
                    &AD::getLcAttack),
        accessFloat("LcRelease", &AC::setLimterCompressorRelease, "setLimiterCompressorRelease",
                    &AD::getLcRelease),
        accessFloat("ExpThresHold", &AC::setExpanderThresHold, "setExpanderThresHold", &AD::getExpThreshold),
        accessFloat("ExpAttack", &AC::setExpanderAttack, "setExpanderAttack", &AD::getExpAttack),
        accessFloat("ExpRelease", &AC::setExpanderRelease, "setExpanderRelease", &AD::getExpRelease),
        accessFloat("ExpRatio", &AC::setExpanderRatio, "setExpanderRatio", &AD::getExpRatio),
        accessFloat("Pan", &AC::setPanValue, "setPanValue", &AD::getPanValue),
        {"HighCut",
         [](A& t, int c) { t.access->setFilterHighCut(flag(1, true, c)); },
         {"audio.setFilterHighCut 1 1"},
         [](A& t) -> double { return t.accessData()->getHighCut(1); },
         1},
        {"LowCut",
         [](A& t, int c) { t.access->setFiterLowCut(flag(0, true, c)); },
         {"audio.setFiterLowCut 0 1"},
         [](A& t) -> double { return t.accessData()->getLowCut(0); },
         1},
        {"ExpanderOff",
         [](A& t, int c) {
             // The stored value is the type number 2 and not an on/off flag, so a setter that kept
             // only a flag would fail here.
             LAAudioDefine::_tagExpOff r;
             r.faderNumber = 1, r.expanderType = 2, r.clientID = c;
             t.access->setExpanderOff(r);
         },
         {"audio.setExpanderOff 1 2"},
         [](A& t) -> double { return t.accessData()->getExpanderType(1); },
         2},
        {"GainReductionFromAPanelsStatus",
         [](A& t, int c) {
             LAAudioDefine::_tagDeviceStatusSenseReturn r;
             r.clientID = c;
             // Channel n is read from byte 9 + 2n, so bytes 9, 11, 13 and 15 serve channels 0 to
             // 3. The case reads channel 2, which is byte 13, and 255 has to come back as 255.
             // Nothing is sent, since the values come from a status.
             r.statusBytes[9] = 10, r.statusBytes[11] = 0, r.statusBytes[13] = 255, r.statusBytes[15] = 7;
             t.access->setXMLimterSignleValue(r);
         },
         {},
         [](A& t) -> double { return t.accessData()->getGainReduction(2); },
         255},
        {"PGMFader",
         [](A& t, int c) {
             LAAudioDefine::_tagLevelValue r;
             // The fraction shows that the stored PGM level keeps its decimals. The board line is
             // left open after the operation name because it also lists the other faders, which
             // depend on the stored status.
             r.level = 201.5f, r.clientID = c;
             t.mixer->setPGMoutFaderLevel(r);
         },
         {"audio.setCustomFaderLevel " + std::string("*")},
         [](A& t) -> double { return t.registry()->getAudioMixerDataInstance()->getPGMFaderLevel(); },
         201.5},
        {"MonitorLevel",
         [](A& t, int c) {
             LAAudioDefine::_tagLevelValue r;
             // The board gets 77.9, while the panel status holds whole numbers: 77.9 is cut to 77
             // and not rounded to 78.
             r.level = 77.9f, r.clientID = c;
             t.mixer->setMoniterLevel(r);
         },
         {"audio.setMoniterLevel 77.9"},
         [](A& t) -> double { return t.field(StatusFields::MonLevel); },
         77,
         true},
        {"ChannelStatus",
         [](A& t, int c) {
             LAAudioDefine::_tagChannelStatus r;
             // Channel 5 is the highest channel the mixer requests here use. The flag goes into
             // the panel status and so into the other file.
             r.faderNumber = 5, r.isOn = true, r.clientID = c;
             t.mixer->setChannelStatus(r);
         },
         {"audio.setChannelStatus 5 1"},
         [](A& t) -> double { return t.field(StatusFields::FaderAssigned, 5); },
         1,
         true},
        setupType("InputLType", &SC::setInputLType, "setInputLType", &SD::getTypeInputL),
        setupType("InputRType", &SC::setInputRType, "setInputRType", &SD::getTypeInputR),
        setupSwitch("IsPGMOut", &SC::setIsPGMOut, "setIsPGMOut", &SD::getInputIsPGMOut),
        setupSwitch("MIXOut", &SC::setMIXOut, "setMIXOut", &SD::getInputIsMIXOut),
        setupLevel("PGMOutputDelay", &SC::setPGMOutputDelay, "setPGMOutputDelay", &SD::getPGMOutDelay),
        setupLevel("MIXOutputDelay", &SC::setMIXOutputDelay, "setMIXOutputDelay", &SD::getMIXOutDelay),
        setupLevel("OSCLevel", &SC::setOSCLevel, "setOSCLevel", &SD::getOSCLevel),
        {"EQOnOff",
         [](A& t, int c) { t.access->setEQOnOff(flag(2, true, c)); },
         {"audio.setEQOnOff 2 1"},
         [](A& t) -> double { return t.accessData()->getEQEnable(2); },
         1},
        {"EQHighFreq",
         [](A& t, int c) { t.access->setEQHighFreq(value(1, 7.5f, c)); },
         {"audio.setEQHighFreq 1 7.5"},
         [](A& t) -> double { return t.accessData()->getHighFreq(1); },
         7.5},
        {"LimiterOff",
         [](A& t, int c) {
             LAAudioDefine::_tagLcOff r;
             // As with the expander, the type number itself is stored and sent, here 2 for channel
             // 3.
             r.faderNumber = 3, r.limitterType = 2, r.clientID = c;
             t.access->setLimterCompressorOff(r);
         },
         {"audio.setLimiterCompressorOff 3 2"},
         [](A& t) -> double { return t.accessData()->getLimtterType(3); },
         2},
        {"ExpanderRange",
         [](A& t, int c) { t.access->setExpanderRange(value(0, 3.25f, c)); },
         {"audio.setExpanderRange 0 3.25"},
         [](A& t) -> double { return t.accessData()->getExpRange(0); },
         3.25},
        {"Trim",
         [](A& t, int c) { t.access->setInputTrimValue(value(3, 12.5f, c)); },
         {"audio.setInputTrimValue 3 12.5"},
         [](A& t) -> double { return t.accessData()->getTrimValue(3); },
         12.5},
        {"GainReductionStoredOnly",
         [](A& t, int c) {
             LAAudioDefine::_tagLcSignleValue r;
             // The value is only kept for the panels: channel 2 stores 7 and the board line list
             // stays empty.
             r.faderNumber = 2, r.value = 7, r.clientID = c;
             t.access->setLimterCompressorSignleValue(r);
         },
         {},
         [](A& t) -> double { return t.accessData()->getGainReduction(2); },
         7},
        {"MixOutFader",
         [](A& t, int c) {
             LAAudioDefine::_tagLevelValue r;
             r.level = 99.0f, r.clientID = c;
             t.mixer->setMixOutFaderLevel(r);
         },
         {"audio.setMixOutFaderLevel 99"},
         [](A& t) -> double { return t.registry()->getAudioMixerDataInstance()->getMIXFaderLevel(); },
         99},
        {"InstantStartStoresAndSendsNothing",
         [](A& t, int c) {
             LAAudioDefine::_tagFaderLevel r;
             // The request names input 3, but the stored level is read back without an input
             // number.
             r.level = 55.0f, r.inputNumber = 3, r.clientID = c;
             t.instant->setFaderLevel(r);
         },
         {},
         [](A& t) -> double { return t.registry()->getAudioInstantStartDataInstance()->getInstantLevel(); },
         55},
        {"FaderDelayStoredBoardUnchanged",
         [](A& t, int c) { t.setupCtl->setFaderDelay(value(5, 4.0f, c)); },
         {"audio.setFaderDelay 5 4"},
         [](A& t) -> double { return t.setupData()->getInputDelay(5); },
         4},
        {"MicLineLevel",
         [](A& t, int c) {
             LAAudioDefine::_tagChannelType r;
             // The channel and the type number go to the board in this order, giving "1 2".
             r.faderNumber = 1, r.type = 2, r.clientID = c;
             t.setupCtl->setMICORLINELevel(r);
         },
         {"audio.setMICORLINELevel 1 2"},
         [](A& t) -> double { return t.setupData()->getMicOrLineLevel(1); },
         2},
        {"OscillatorFrequency",
         [](A& t, int c) {
             LAAudioDefine::_tagIntValue r;
             r.value = 3, r.clientID = c;
             t.setupCtl->setOSCFreq(r);
         },
         {"audio.setOSCFreq 3"},
         [](A& t) -> double { return t.setupData()->getOSCFreq(); },
         3},
        {"EmbeddedAudioStatusOnly",
         [](A& t, int c) {
             LAAudioDefine::_tagEmbeddedAudio r;
             // The assignment is only a status entry for input 2: it is saved into the status file
             // and the board gets nothing.
             r.isAssigned = true, r.clientID = c, r.inputNumber = 2;
             t.inputList->setEmbeddedAudio(r);
         },
         {},
         [](A& t) -> double { return t.field(StatusFields::EmbeddedAssigned, 2); },
         1,
         true},
        {"EmbeddedLevelToIncomingRecording",
         [](A& t, int c) {
             LAAudioDefine::_tagFaderLevel r;
             // Input 4 gets 150.9. Both the board and the status get 150, cut and not rounded, and
             // the first argument of the board line is 0 and not the input number.
             r.level = 150.9f, r.inputNumber = 4, r.clientID = c;
             t.inputList->setFaderLevel(r);
         },
         {"audio.setIncomRecLevel 0 150"},
         [](A& t) -> double { return t.field(StatusFields::EmbeddedLevel, 4); },
         150,
         true},
    };
}

// Runs on the audio fixture with one SetterCase per test. Each entry passes through both tests
// below, each time with a new temporary root.
class Setters : public AudioServices, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(Setters, RegisteredClientSendsStoresAndSaves) {
    const SetterCase& c = GetParam();
    // A case saves into just one of the two files, so the change has to be looked for in the right
    // one.
    const auto file = c.statusFile ? statusFile : audioFile;
    const std::string before = readAll(file);
    // If the value were already the expected one, the checks below would pass without the setter
    // doing anything, so the test stops here.
    ASSERT_NE(c.stored(*this), c.expected) << "the case must change the stored value";
    c.call(*this, panel->clientID);
    Lines board = journal();
    // A line ending "*" stands for any arguments (the fader record depends on the stored faders).
    for (size_t i = 0; i < board.size() && i < c.board.size(); ++i)
        if (!c.board[i].empty() && c.board[i].back() == '*' &&
            board[i].rfind(c.board[i].substr(0, c.board[i].size() - 1), 0) == 0)
            board[i] = c.board[i];
    // Matched wildcard lines were replaced by their pattern above, so this compares the number and
    // order of all lines as well as their text.
    EXPECT_EQ(board, c.board);
    // Exact comparison works because the values that keep a fraction, such as 21.5 or 3.25, are
    // exact in float.
    EXPECT_DOUBLE_EQ(c.stored(*this), c.expected);
    EXPECT_NE(readAll(file), before) << "the change was not saved";
    EXPECT_TRUE(xmlWellFormed(file));
}

TEST_P(Setters, UnregisteredClientChangesNothing) {
    const SetterCase& c = GetParam();
    const double stored = c.stored(*this);
    // Both files are compared here, whichever one the case would save to, so a write to the wrong
    // file shows as well.
    const std::string audio = readAll(audioFile), status = readAll(statusFile);
    c.call(*this, kStranger);
    // The client check has to come before the board is addressed, not just before the value is
    // stored.
    EXPECT_TRUE(journal().empty());
    EXPECT_DOUBLE_EQ(c.stored(*this), stored);
    EXPECT_EQ(readAll(audioFile), audio);
    EXPECT_EQ(readAll(statusFile), status);
}

// The generator uses the case's own name in place of an index, so a failure names the setter.
INSTANTIATE_TEST_SUITE_P(Audio, Setters, ::testing::ValuesIn(setterCases()),
                         [](const ::testing::TestParamInfo<SetterCase>& i) { return i.param.name; });

// Channels outside each record's range: nothing sent, stored or saved.
TEST_F(AudioServices, ChannelsOutOfRangeAreRefused) {
    const std::string audio = readAll(audioFile), status = readAll(statusFile);
    // The client id is 1 in all of these calls, which is registered, so the refusal can come only
    // from the channel number. The access calls use 4 and -1, just outside channels 0 to 3.
    const std::vector<std::function<void()>> calls = {
        [&] { access->setEQHighFreq(value(4, 1.0f, 1)); },
        [&] { access->setPanValue(value(-1, 1.0f, 1)); },
        [&] { access->setEQOnOff(flag(4, true, 1)); },
        [&] {
            LAAudioDefine::_tagCustomFaderLevel r;
            // Channel 6 is one above 5, the highest number the other tests use with this setter.
            r.faderNumber = 6, r.level = 10, r.clientID = 1;
            mixer->setCustomFaderLevel(r);
        },
        [&] {
            LAAudioDefine::_tagChannelStatus r;
            // The lower bound needs its own call, because a check against the upper bound alone
            // would let -1 through.
            r.faderNumber = -1, r.isOn = true, r.clientID = 1;
            mixer->setChannelStatus(r);
        },
        [&] { setupCtl->setIsPGMOut(flag(6, true, 1)); },
        [&] { setupCtl->setFaderDelay(value(6, 2.0f, 1)); },
        [&] {
            LAAudioDefine::_tagFaderLevel r;
            r.level = 10, r.inputNumber = 6, r.clientID = 1;
            inputList->setFaderLevel(r);
        },
    };
    for (auto& call : calls)
        call();
    // The checks run once after all calls, so a failure shows that a call was let through, but the
    // journal line has to tell which one.
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(readAll(audioFile), audio);
    EXPECT_EQ(readAll(statusFile), status);
}

TEST_F(AudioServices, DeviceStatusReachesEveryNotifyClientAsFloats) {
    // A second panel at the access service only. It is the second registration there and gets
    // client id 2, as the expected "panel2." lines show.
    AudioPanel second(fakes->journal);
    access->registerCallBack(&second);
    _tagAudioAccessControllerNotify n1{panel.get(), panel->clientID};
    _tagAudioAccessControllerNotify n2{&second, second.clientID};
    // Client 2 is registered first on purpose: the expected journal still lists panel1 before
    // panel2, so the notices do not follow the order of registration.
    access->registerNotify(n2);
    access->registerNotify(n1);
    // Registering a notify writes a journal line of its own, as the next test shows, so it is
    // removed before the status arrives.
    fakes->journal.clear();
    AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn s;
    // One value for each channel, in every second byte from 9: byte 15 holds 4 and ends up as
    // channel 3.
    s.data[9] = 1, s.data[11] = 2, s.data[13] = 3, s.data[15] = 4;
    access->deviceAudioNotify(s);
    EXPECT_EQ(journal(), (Lines{"panel1.gain 1 2 3 4", "panel2.gain 1 2 3 4"}));
    // The status is also stored in the registry, not just passed on to the panels.
    EXPECT_FLOAT_EQ(accessData()->getGainReduction(3), 4.0f);
}

TEST_F(AudioServices, RegisteringANullNotifyStillTakesTheAccessStatus) {
    // The service still has to register itself for the board's status although this client has no
    // notify object.
    access->registerNotify(_tagAudioAccessControllerNotify{nullptr, 5});
    EXPECT_EQ(journal(), (Lines{"audio.registerAccessDeviceReturn set"}));
}

TEST_F(AudioServices, MixerStatusStoresMonitorNumbersAndTellsTheMeters) {
    mixer->registerNotify(_tagAudioMixerManagerNotify{panel.get(), panel->clientID});
    fakes->journal.clear();
    AUDIO_DEVICE_RETURN::DeviceStatusSenseReturn s;
    // The left side comes first in the bytes: 11 and 22 are number and peak on the left, 33 and 44
    // on the right. The panel line groups the numbers before the peaks, which gives "11 33 22 44".
    s.data[1] = 11, s.data[2] = 22, s.data[3] = 33, s.data[4] = 44;
    mixer->deviceAudioNotify(s);
    EXPECT_EQ(journal(), (Lines{"panel1.meter 11 33 22 44"}));
    EXPECT_EQ(registry()->getAudioMixerDataInstance()->getMonitorNumberR(), 33);
}

TEST_F(AudioServices, CustomFaderFiveSendsItsLevelAndFaderSixOnlyStores) {
    // Fader 0 and the PGM level get known values, so their places in the sent record can be
    // recognised: the first entry is 10 and the sixth is 180, cut from 180.9.
    ASSERT_TRUE(StatusFields::set(status(), StatusFields::FaderLevel, 0, 10));
    registry()->getAudioMixerDataInstance()->setPGMFaderLevel(180.9f);
    LAAudioDefine::_tagCustomFaderLevel r;
    // Fader numbers count from 0, so 4 is the fifth fader. Its level 120.7 is stored and sent as
    // 120.
    r.faderNumber = 4, r.level = 120.7f, r.clientID = 1;
    mixer->setCustomFaderLevel(r);
    // The record has seven entries: faders 0 to 4, the PGM level and a last entry that is 0.
    // Faders 1 to 3 are read from the status because the factory data decides them.
    EXPECT_EQ(journal(),
              (Lines{"audio.setCustomFaderLevel 10," +
                     std::to_string(static_cast<int>(field(StatusFields::FaderLevel, 1))) + "," +
                     std::to_string(static_cast<int>(field(StatusFields::FaderLevel, 2))) + "," +
                     std::to_string(static_cast<int>(field(StatusFields::FaderLevel, 3))) + ",120,180,0"}));
    EXPECT_EQ(field(StatusFields::FaderLevel, 4), 120);
    fakes->journal.clear();
    const double fader6 = field(StatusFields::FaderLevel, 5);
    // Guards the check below: if the sixth fader already stood at 120, storing it would prove
    // nothing.
    ASSERT_NE(fader6, 120);
    // Composed before the second call, so it describes the record as the board last got it.
    const std::string sentBefore =
        "audio.setCustomFaderLevel 10," +
        std::to_string(static_cast<int>(field(StatusFields::FaderLevel, 1))) + "," +
        std::to_string(static_cast<int>(field(StatusFields::FaderLevel, 2))) + "," +
        std::to_string(static_cast<int>(field(StatusFields::FaderLevel, 3))) + ",120,180,0";
    r.faderNumber = 5;
    mixer->setCustomFaderLevel(r);
    // The record is sent again for the sixth fader, with the same content as before: its new level
    // appears only in the status, and the last entry stays 0.
    EXPECT_EQ(journal(), (Lines{sentBefore}));
    EXPECT_EQ(field(StatusFields::FaderLevel, 5), 120);
    EXPECT_EQ(field(StatusFields::FaderLevel, 4), 120);
}

TEST_F(AudioServices, PflTellsMonitorTwoThenTheLastObjectSet) {
    mixer->registerNotify(_tagAudioMixerManagerNotify{panel.get(), panel->clientID});
    LAAudioDefine::_tagPLFStatus pfl;
    pfl.clientID = 1;
    // Index 2 is the third place in the board's text, hence "0010".
    pfl.pflStatus[2] = true;
    fakes->journal.clear();
    mixer->setPLFStatus(pfl);
    pfl.pflStatus[2] = false;
    mixer->setPLFStatus(pfl);
    // The panel is told before the board is addressed. While the flag is on, the monitor object is
    // 2; when it goes off, the panel gets back the object set last, which is still 0 at this
    // point.
    EXPECT_EQ(journal(), (Lines{"panel1.monitor 2", "audio.setPLFStatus 0010", "panel1.monitor 0",
                                "audio.setPLFStatus 0000"}));
    LAAudioDefine::_tagMoniterObject object;
    object.monitorObject = 1, object.clientID = 1;
    mixer->setMoniterObject(object);
    fakes->journal.clear();
    // All flags are off in this request, so the notice has to carry the object just set, 1 and no
    // longer 0.
    mixer->setPLFStatus(pfl);
    EXPECT_EQ(journal(), (Lines{"panel1.monitor 1", "audio.setPLFStatus 0000"}));
    // The stored monitor type is the one chosen by setMoniterObject; the PFL request does not
    // replace it.
    EXPECT_EQ(field(StatusFields::MonType), 1);
}

TEST_F(AudioServices, MonitorNumbersAreTakenFromAnyCaller) {
    LAAudioDefine::_tagIntValue r;
    // The stranger's id is used because this setter, unlike those in the case list, does not check
    // the client.
    r.value = 9, r.clientID = kStranger;
    mixer->setMoniterLLevel(r);
    EXPECT_EQ(registry()->getAudioMixerDataInstance()->getMonitorNumberL(), 9);
}

TEST_F(AudioServices, SoloMutesFadersOneToFourAndOffLeavesThem) {
    // All four faders are switched on first, so that the muting below is a visible change.
    for (int f = 0; f < 4; ++f)
        ASSERT_TRUE(StatusFields::set(status(), StatusFields::FaderAssigned, f, 1));
    LAAudioDefine::_tagSwitchValue solo;
    solo.isOn = true, solo.clientID = 1;
    inputList->setSCENESOLO(solo);
    const Lines j = journal();
    // Has to be fatal, because the lines below index the journal up to j[6].
    ASSERT_EQ(j.size(), 7u) << ::testing::PrintToString(j);
    EXPECT_EQ(j[0], "audio.setSCENESOLO 1");
    // Channel 4 is opened and gets its level before channels 0 to 3 are muted, and the order of
    // the journal lines fixes this.
    EXPECT_EQ(j[1], "audio.setChannelStatus 4 1");
    // The rest of the record depends on the other stored faders, so only its operation and the
    // level 194 are checked.
    EXPECT_EQ(j[2].rfind("audio.setCustomFaderLevel ", 0), 0u);
    EXPECT_NE(j[2].find(",194,"), std::string::npos);
    EXPECT_EQ((Lines{j[3], j[4], j[5], j[6]}),
              (Lines{"audio.setChannelStatus 0 0", "audio.setChannelStatus 1 0", "audio.setChannelStatus 2 0",
                     "audio.setChannelStatus 3 0"}));
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(field(StatusFields::FaderAssigned, f), 0) << f;
    EXPECT_EQ(field(StatusFields::FaderAssigned, 4), 1);
    EXPECT_EQ(field(StatusFields::FaderLevel, 4), 194);
    EXPECT_TRUE(registry()->getAudioInputListDataInstance()->getSOLOStatus());
    fakes->journal.clear();
    solo.isOn = false;
    inputList->setSCENESOLO(solo);
    // Switching solo off closes channel 4 and sends nothing for the other four. They stay muted,
    // as the loop below confirms, and have to be switched on again by a request of their own.
    EXPECT_EQ(journal(), (Lines{"audio.setSCENESOLO 0", "audio.setChannelStatus 4 0"}));
    for (int f = 0; f < 4; ++f)
        EXPECT_EQ(field(StatusFields::FaderAssigned, f), 0) << f;
    EXPECT_FALSE(registry()->getAudioInputListDataInstance()->getSOLOStatus());
}

TEST_F(AudioServices, OscillatorRoutingKeepsTheOtherOutputsStoredFlag) {
    // The two flags start different, so that a setter which wrote its own flag to both, or lost
    // the other, would be noticed.
    setupData()->setIsMIXOut(true);
    setupData()->setIsPGMOut(false);
    LAAudioDefine::_tagSwitchValue r;
    r.isOn = true, r.clientID = 1;
    setupCtl->setUsePGM(r);
    // The first digit is the PGM flag and the second the MIX flag. PGM is switched on while MIX is
    // stored as on, giving "11"; switching MIX off later gives "10".
    EXPECT_EQ(journal(), (Lines{"audio.setOSCOut 11"}));
    EXPECT_TRUE(setupData()->getIsPGMOut());
    EXPECT_TRUE(setupData()->getIsMIXOut());
    fakes->journal.clear();
    r.isOn = false;
    setupCtl->setUseMIX(r);
    EXPECT_EQ(journal(), (Lines{"audio.setOSCOut 10"}));
    EXPECT_TRUE(setupData()->getIsPGMOut());
    EXPECT_FALSE(setupData()->getIsMIXOut());
}

TEST_F(AudioServices, RowsWithoutLastingEffectChangeNothingStored) {
    const std::string audio = readAll(audioFile);
    setupCtl->setFaderUseMIXOutputDelay(flag(1, true, 1));
    LAAudioDefine::_tagChannelNumber no;
    no.faderNumber = 1, no.value = 3, no.clientID = 1;
    setupCtl->setAudioNo(no);
    // Both requests do reach the board, so the unchanged file below is not the result of a
    // refusal.
    EXPECT_EQ(journal(), (Lines{"audio.setFaderUseMIXOutputDelay 1 1", "audio.setAudioNo 1 3"}));
    EXPECT_EQ(readAll(audioFile), audio);
}

TEST_F(AudioServices, FaderNameIsStoredWithTheBoardUntouched) {
    LAAudioDefine::_tagFaderName r;
    r.faderNumber = 5, r.name = L"Guest mic", r.clientID = 1;
    // Channel 5 is the highest fader of the setup record. The name is data for the panels only, so
    // the journal stays empty.
    setupCtl->setFaderName(r);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(setupData()->getInputChannelAssignFaderName(5), L"Guest mic");
    // Looks for the name in the file itself, which shows that the setter saved and did not just
    // change the value in memory.
    EXPECT_NE(readAll(audioFile).find("Guest mic"), std::string::npos);
}

TEST_F(AudioServices, AFailedSavePutsTheStoredValueBack) {
    // Sets and saves a known value first, so that both the value in memory and the file have a
    // state to return to.
    accessData()->setHighFreq(1, 3.0f);
    ASSERT_TRUE(registry()->getAudioSettingInstance()->save());
    const std::string audio = readAll(audioFile);
    fakes->journal.clear();
    // The fault covers the setter only and is lifted right after it, so the comparison below reads
    // the files normally.
    j4sys_fault_write_after(0);
    access->setEQHighFreq(value(1, 9.0f, 1));
    j4sys_fault_write_after(-1);
    // The board is sent the new value before the save is tried, and no second line follows when
    // the save fails: only the stored value goes back from 9 to 3.
    EXPECT_EQ(journal(), (Lines{"audio.setEQHighFreq 1 9"}));
    EXPECT_FLOAT_EQ(accessData()->getHighFreq(1), 3.0f);
    EXPECT_EQ(readAll(audioFile), audio);
}

// Snapshots: cameras 1 and 2 feed inputs on ports 0 and 1.
class SnapShots : public ControlRoot {
protected:
    void SetUp() override {
        ControlRoot::SetUp();
        if (HasFatalFailure())
            return;
        // The service gets the registry only; the camera it acts on is chosen later through
        // selectCamID.
        service.reset(new SnapShotController(registry()));
        list = registry()->getProjectCameraSerializerInstance();
        scenes = registry()->getProjectSceneSerializerInstance();
        for (int camera : {0, 1, 2})
            ASSERT_TRUE(SnapShotEdits::add(list, camera, 3, L"s" + std::to_wstring(camera)));
        // Port 0 is controlled by camera 1 and port 1 by camera 2. Together with an input's port
        // this tells the service which camera feeds the input.
        setup()->setRemoteControl(0, SystemSetupDef::SYSTEM_VISCA1);
        setup()->setRemoteControl(1, SystemSetupDef::SYSTEM_VISCA2);
        // The video inputs of ports 0 and 1 keep the ids 1001 and 1002.
        for (int port : {0, 1}) {
            SceneItemReaders::InputInfo info;
            // Confirms that the factory data really has these inputs on these ports: 1001 on port
            // 0 and 1002 on port 1. The deletion tests depend on that link.
            ASSERT_TRUE(SceneItemReaders::readInput(registry()->getProjectInputSerializerInstance(),
                                                    1001 + port, info));
            ASSERT_EQ(info.port, port);
        }
        // From here on inputA stands for a picture of camera 1 and inputB for one of camera 2.
        inputA = 1001;
        inputB = 1002;
        fakes->journal.clear();
    }
    void TearDown() override {
        service.reset();
        ControlRoot::TearDown();
    }
    // Fails the test if the snapshot does not exist, so a result of false cannot silently stand
    // for a missing entry.
    bool isEmpty(int camera, int id) {
        std::wstring name;
        bool empty = false;
        EXPECT_TRUE(SnapShotEdits::read(list, camera, id, name, empty));
        return empty;
    }
    std::wstring nameOf(int camera, int id) {
        std::wstring name;
        bool empty = false;
        SnapShotEdits::read(list, camera, id, name, empty);
        return name;
    }
    std::unique_ptr<SnapShotController> service;
    // Both lists belong to the registry and are valid only until the base TearDown cleans it up.
    IProjectCameraSsListManager* list = nullptr;
    IProjectSceneListManager* scenes = nullptr;
    int inputA = -1, inputB = -1;
};

TEST_F(SnapShots, BeforeAnySelectionTheServiceActsOnCameraZero) {
    EXPECT_EQ(service->selectedCamera(), 0);
    CameraCtrl::tagRenameSnapShot rename;
    // An empty name is accepted like any other: snapshot 3 of camera 0 goes from "s0" to empty,
    // while the snapshot with the same number on camera 1 keeps "s1".
    rename.snapshotID = 3, rename.name = L"";
    service->renameSnapShot(rename);
    EXPECT_EQ(nameOf(0, 3), L"");
    EXPECT_EQ(nameOf(1, 3), L"s1");
    // Camera 0 has no camera settings: a save changes nothing and sends nothing.
    CameraCtrl::tagSaveSnapShot save;
    save.snapshotID = 3;
    service->saveSnapShot(save);
    // The snapshot stays marked as empty because the save is refused before the list is changed.
    EXPECT_TRUE(isEmpty(0, 3));
    EXPECT_TRUE(journal().empty());
}

TEST_F(SnapShots, SaveMarksTheSnapshotAndHasTheCameraStoreIt) {
    CameraCtrl::tagSelectCamID select;
    select.camID = 1;
    service->selectCamID(select);
    CameraCtrl::tagSaveSnapShot save;
    save.snapshotID = 3;
    service->saveSnapShot(save);
    EXPECT_FALSE(isEmpty(1, 3));
    // Camera 2 has a snapshot with the same number; it must not be marked by a save for camera 1.
    EXPECT_TRUE(isEmpty(2, 3));
    EXPECT_EQ(journal(), (Lines{"camera.saveCameraSnapShot 1 3"}));
    save.snapshotID = 9; // no such snapshot
    fakes->journal.clear();
    service->saveSnapShot(save);
    EXPECT_TRUE(journal().empty());
}

TEST_F(SnapShots, DeleteClearsOnlyReferencesFedByTheSelectedCamera) {
    SnapShotEdits::SceneSnapshots fromA, fromB, mixed;
    // Each layer of a scene pairs an input with a snapshot number. The number alone does not tell
    // the camera, so all three scenes use 3 and differ only in their inputs.
    fromA.bgInput = inputA, fromA.bg = 3;
    fromB.bgInput = inputB, fromB.bg = 3;
    mixed.bgInput = inputA, mixed.bg = 3, mixed.fg1Input = inputB, mixed.fg1 = 3, mixed.fg2Input = inputA,
    mixed.fg2 = 3;
    const int s1 = SnapShotEdits::addScene(scenes, fromA);
    const int s2 = SnapShotEdits::addScene(scenes, fromB);
    const int s3 = SnapShotEdits::addScene(scenes, mixed);
    ASSERT_GT(s1, 0);
    ASSERT_GT(s2, 0);
    ASSERT_GT(s3, 0);
    CameraCtrl::tagSelectCamID select;
    select.camID = 1;
    service->selectCamID(select);
    CameraCtrl::tagDeleteSnapShot del;
    del.snapshotID = 3;
    service->deleteSnapShot(del);
    // The entry is still readable after the deletion, so deleting leaves an empty slot in the list
    // and does not remove it.
    EXPECT_TRUE(isEmpty(1, 3));
    EXPECT_EQ(journal(), (Lines{"camera.delCameraSnapShot 1 3"}));
    SnapShotEdits::SceneSnapshots r;
    ASSERT_TRUE(SnapShotEdits::readScene(scenes, s1, r));
    // The value -1 means that the layer refers to no snapshot.
    EXPECT_EQ(r.bg, -1);
    ASSERT_TRUE(SnapShotEdits::readScene(scenes, s2, r));
    EXPECT_EQ(r.bg, 3) << "snapshot 3 of camera 2 stays";
    ASSERT_TRUE(SnapShotEdits::readScene(scenes, s3, r));
    // The layers are decided one by one: background and second foreground are fed by camera 1 and
    // go to -1, while the first foreground is fed by camera 2 and keeps its 3.
    EXPECT_EQ(r.bg, -1);
    EXPECT_EQ(r.fg1, 3);
    EXPECT_EQ(r.fg2, -1);
}

// A list that cannot be stored keeps the snapshot as it was, and the camera is not asked.
TEST_F(SnapShots, AFailedSavePutsTheSnapshotBackAndAsksNoCamera) {
    CameraCtrl::tagSelectCamID select;
    select.camID = 1;
    service->selectCamID(select);
    SnapShotEdits::SceneSnapshots fromA;
    fromA.bgInput = inputA, fromA.bg = 3;
    // This scene refers to the snapshot, so the test can see whether a failed deletion also leaves
    // the scenes as they were.
    const int scene = SnapShotEdits::addScene(scenes, fromA);
    ASSERT_GT(scene, 0);

    CameraCtrl::tagSaveSnapShot save;
    save.snapshotID = 3;
    CameraCtrl::tagRenameSnapShot rename;
    rename.snapshotID = 3, rename.name = L"renamed";
    CameraCtrl::tagDeleteSnapShot del;
    del.snapshotID = 3;

    // Save and rename run under the same fault. Each has to restore its own change: the empty mark
    // for the first and the name "s1" for the second.
    j4sys_fault_write_after(0);
    service->saveSnapShot(save);
    service->renameSnapShot(rename);
    j4sys_fault_write_after(-1);
    EXPECT_TRUE(isEmpty(1, 3));
    EXPECT_EQ(nameOf(1, 3), L"s1");
    // The camera is asked only after the list has been stored, the reverse of the audio setters,
    // where the board comes first.
    EXPECT_TRUE(journal().empty());

    // This save succeeds, so the snapshot is now in use and a deletion that took effect would be
    // visible.
    service->saveSnapShot(save);
    ASSERT_FALSE(isEmpty(1, 3));
    fakes->journal.clear();
    j4sys_fault_write_after(0);
    service->deleteSnapShot(del);
    j4sys_fault_write_after(-1);
    EXPECT_FALSE(isEmpty(1, 3));
    EXPECT_TRUE(journal().empty());
    SnapShotEdits::SceneSnapshots r;
    ASSERT_TRUE(SnapShotEdits::readScene(scenes, scene, r));
    // The reference in the scene is kept together with the snapshot, so the two still agree after
    // the failed deletion.
    EXPECT_EQ(r.bg, 3);
}

} // namespace
