// The audio manager on the real registry: its replies packed as on the wire and read back by Python's
// msgpack, and what its first reads push to the board (the device-controller fakes' journal).
#include "ManagersRoot.h"

#include <svcmanagers/AudioManager.h>

#include <svcdata/IAudioAccessData.h>
#include <svcdata/IAudioInputListData.h>
#include <svcdata/IAudioSetupData.h>
#include <svcdata/StatusFields.h>

#include <algorithm>

using namespace managerstest;

namespace {

using Lines = std::vector<std::string>;

class Panel : public IAudioManagerCallBack {
public:
    int clientID = 0;
    std::vector<std::pair<std::string, std::string>> replies;
    void getClientID(int id) override { clientID = id; }
    void getAccessDataCallBack(LAAudioDefine::_tagAudioAccessData d) override {
        add("access", packed(&ptc_pack_LAAudioDefine__tagAudioAccessData_wire, d));
    }
    void getInputStantStartDataCallBack(LAAudioDefine::_tagInputInstantStartData d) override {
        add("instant", packed(&ptc_pack_LAAudioDefine__tagInputInstantStartData_wire, d));
    }
    void getInputListDataCallBack(LAAudioDefine::_tagInputListData d) override {
        add("inputList", packed(&ptc_pack_LAAudioDefine__tagInputListData_wire, d));
    }
    void getAudioMixerDataCallBack(LAAudioDefine::_tagAudioMixerData d) override {
        add("mixer", packed(&ptc_pack_LAAudioDefine__tagAudioMixerData_wire, d));
    }
    void getAudioSetupFaderNameCallBack(LAAudioDefine::_tagFaderNameOfAudioSetup d) override {
        add("faderName", packed(&ptc_pack_LAAudioDefine__tagFaderNameOfAudioSetup_wire, d));
    }
    void getAudioSetupInputTypeCallBack(LAAudioDefine::_tagFaderInputTypeOfAudioSetup d) override {
        add("inputType", packed(&ptc_pack_LAAudioDefine__tagFaderInputTypeOfAudioSetup_wire, d));
    }
    void getAudioSetupInputDelayCallBack(LAAudioDefine::_tagFaderInputDelayOfAudioSetup d) override {
        add("inputDelay", packed(&ptc_pack_LAAudioDefine__tagFaderInputDelayOfAudioSetup_wire, d));
    }
    void getAudioSetupFaderOutCallBack(LAAudioDefine::_tagFaderOutOfAudioSetup d) override {
        add("faderOut", packed(&ptc_pack_LAAudioDefine__tagFaderOutOfAudioSetup_wire, d));
    }
    void getAudioSetupOscCallBack(LAAudioDefine::_tagOSCAudioSetup d) override {
        add("osc", packed(&ptc_pack_LAAudioDefine__tagOSCAudioSetup_wire, d));
    }
    void getAudioSetupMicLineCallBack(LAAudioDefine::_tagMICLineAudioSetup d) override {
        add("micLine", packed(&ptc_pack_LAAudioDefine__tagMICLineAudioSetup_wire, d));
    }
    void getInputEmbeddedLevelDataCallBack(LAAudioDefine::_tagInputFaderLevel d) override {
        add("embeddedLevel", packed(&ptc_pack_LAAudioDefine__tagInputFaderLevel_wire, d));
    }

private:
    void add(const std::string& name, std::string bytes) { replies.emplace_back(name, std::move(bytes)); }
};

class AudioManagerTest : public ManagersRoot {
protected:
    void SetUp() override {
        ManagersRoot::SetUp();
        if (HasFatalFailure())
            return;
        AudioManager::resetPushesForTest();
        manager.reset(new AudioManager(registry()));
        manager->registerCallBack(&panel);
        ASSERT_EQ(panel.clientID, 1);
        fakes->journal.clear();
    }
    void TearDown() override {
        manager.reset();
        AudioManager::resetPushesForTest();
        ManagersRoot::TearDown();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (auto& r : panel.replies)
            n.push_back(r.first);
        return n;
    }
    static size_t count(const Lines& lines, const std::string& prefix) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    ICurrentStatusListManager* status() { return registry()->getCurrentStatusInstance(); }

    Panel panel;
    std::unique_ptr<AudioManager> manager;
};

const Lines kSetupOrder = {"faderName", "faderOut", "inputType", "inputDelay", "micLine", "osc"};

TEST_F(AudioManagerTest, TwoSetupReadsGiveSixRepliesEachAndPushOnce) {
    registry()->getAudioSetupDataInstance()->setInputChannelAssignFaderName(2, L"Drums");
    manager->getAudioSetupData(1);
    const Lines first = journal();
    fakes->journal.clear();
    manager->getAudioSetupData(1);
    EXPECT_TRUE(journal().empty()) << "the setup is pushed once";
    Lines twice = kSetupOrder;
    twice.insert(twice.end(), kSetupOrder.begin(), kSetupOrder.end());
    EXPECT_EQ(names(), twice);

    // The board: every fader's setup, fader 5 without its input types, then delays and oscillator.
    EXPECT_EQ(count(first, "audio.setInputLType "), 5u);
    EXPECT_EQ(count(first, "audio.setInputLType 4 "), 0u);
    EXPECT_EQ(count(first, "audio.setInputRType 4 "), 0u);
    EXPECT_EQ(count(first, "audio.setMICORLINELevel "), 6u);
    const Lines tail(first.end() - 5, first.end());
    EXPECT_EQ(tail[0].rfind("audio.setPGMOutputDelay ", 0), 0u);
    EXPECT_EQ(tail[1].rfind("audio.setMIXOutputDelay ", 0), 0u);
    EXPECT_EQ(tail[2].rfind("audio.setOSCFreq ", 0), 0u);
    EXPECT_EQ(tail[3].rfind("audio.setOSCLevel ", 0), 0u);
    EXPECT_EQ(tail[4].rfind("audio.setOSCOut ", 0), 0u);

    // The replies as the panel reads them: item counts and the name.
    const Lines decoded = decode(panel.replies);
    ASSERT_EQ(decoded.size(), 12u);
    EXPECT_NE(decoded[0].find("\"Drums\""), std::string::npos) << decoded[0];
    // The fader-out record: 6 + 6 routing flags, two delays, 6 + 6 output flags, two oscillator flags.
    const std::vector<size_t> items = {6, 28, 12, 6, 6, 2};
    for (size_t i = 0; i < 6; ++i) {
        const std::string& l = decoded[i];
        EXPECT_EQ(l.substr(0, l.find(' ')), kSetupOrder[i]);
        EXPECT_EQ(static_cast<size_t>(std::count(l.begin(), l.end(), ',') + 1), items[i]) << l;
    }
}

TEST_F(AudioManagerTest, FirstAccessReadPushesChannelsZeroToThreeAndChannelFivePanTrim) {
    IAudioAccessData* a = registry()->getAudioAccessDataInstance();
    a->setLcAttack(2, 12.5f);
    LAAudioDefine::_tagGetAccessDataParam p;
    p.clientID = 1, p.faderNumber = 2;
    manager->getAccessData(p);
    const Lines first = journal();
    ASSERT_EQ(first.size(), 4u * 21u + 2u);
    EXPECT_EQ(first[0].rfind("audio.setEQOnOff 0 ", 0), 0u);
    EXPECT_EQ(first[3 * 21].rfind("audio.setEQOnOff 3 ", 0), 0u);
    EXPECT_EQ(first[4 * 21], "audio.setPanValue 5 15");
    EXPECT_EQ(first[4 * 21 + 1], "audio.setInputTrimValue 5 15");
    fakes->journal.clear();
    p.faderNumber = 0;
    manager->getAccessData(p);
    EXPECT_TRUE(journal().empty());

    const Lines decoded = decode(panel.replies);
    ASSERT_EQ(decoded.size(), 2u);
    // faderNumber first, lcAttack 13th, the five reserved values 0.0 before trim and pan.
    EXPECT_EQ(decoded[0].rfind("access [2, ", 0), 0u) << decoded[0];
    EXPECT_NE(decoded[0].find(", 12.5, "), std::string::npos) << decoded[0];
    EXPECT_NE(decoded[0].find("0.0, 0.0, 0.0, 0.0, 0.0"), std::string::npos) << decoded[0];
}

TEST_F(AudioManagerTest, MixerReadSendsChannelStatusOfFadersOneToFiveOnly) {
    ASSERT_TRUE(StatusFields::set(status(), StatusFields::FaderAssigned, 5, 1));
    manager->getAudioMixerData(1);
    const Lines first = journal();
    EXPECT_EQ(count(first, "audio.setChannelStatus "), 5u);
    EXPECT_EQ(count(first, "audio.setChannelStatus 5 "), 0u);
    EXPECT_EQ(first.front().rfind("audio.setCustomFaderLevel ", 0), 0u);
    EXPECT_EQ(first.back().rfind("audio.setMoniterObject ", 0), 0u);
    const Lines decoded = decode(panel.replies);
    ASSERT_EQ(decoded.size(), 1u);
    // Six (assigned, level) pairs, PGM, MIX, monitor level, type, numbers L and R, two zero peaks.
    EXPECT_EQ(std::count(decoded[0].begin(), decoded[0].end(), ',') + 1, 20) << decoded[0];
}

TEST_F(AudioManagerTest, InputListAndEmbeddedLevelsTravelAsByteBlocks) {
    for (int i = 0; i < 6; ++i) {
        StatusFields::set(status(), StatusFields::EmbeddedAssigned, i, i == 1 || i == 4);
        StatusFields::set(status(), StatusFields::EmbeddedLevel, i, i == 0 ? 1 : i == 5 ? -1 : 0);
    }
    registry()->getAudioInputListDataInstance()->setSOLOStatus(false);
    manager->getInputListData(1);
    EXPECT_EQ(journal(), (Lines{"audio.setSCENESOLO 0", "audio.setChannelStatus 4 0"}));
    manager->getInputEmbeddedLevelData(1);
    const Lines decoded = decode(panel.replies);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0], "inputList [0, [0, 1, 0, 0, 1, 0], 6, 6]");
    EXPECT_EQ(decoded[1],
              "embeddedLevel [[1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, 255, "
              "255], 24, 6]");
}

TEST_F(AudioManagerTest, AnUnregisteredReadNeitherRepliesNorPushes) {
    manager->getAudioSetupData(9);
    manager->getAudioMixerData(9);
    LAAudioDefine::_tagGetAccessDataParam p;
    p.clientID = 9;
    manager->getAccessData(p);
    manager->getInputListData(9);
    EXPECT_TRUE(panel.replies.empty());
    EXPECT_TRUE(journal().empty());
    // The flags were left clear: the first registered read still pushes.
    manager->getInputListData(1);
    EXPECT_FALSE(journal().empty());
}

TEST_F(AudioManagerTest, ThePushFlagsLiveForTheProcessNotTheObject) {
    manager->getInputListData(1);
    fakes->journal.clear();
    AudioManager second(registry());
    Panel other;
    second.registerCallBack(&other);
    second.getInputListData(1);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(other.replies.size(), 1u);
}

} // namespace
