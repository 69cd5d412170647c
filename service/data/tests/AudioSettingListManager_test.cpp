// The project's audio mixer settings: defaults, channel checks, AudioB.xml, the older "Audio.xml"
// and the first start without either file.
#include "AudioSettingListManager.h"
#include "ProjectModelRoot.h"
#include <svcdata/IAudioAccessData.h>
#include <svcdata/IAudioInputListData.h>
#include <svcdata/IAudioInstantStartData.h>
#include <svcdata/IAudioMixerData.h>
#include <svcdata/IAudioSetupData.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using namespace LAAudioDefine;
using datatest::readFile;
using datatest::writeFile;

namespace {

// The text with the first occurrence of from replaced (the text unchanged when there is none).
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The text with the first element of that name, start tag to end tag, replaced.
std::string replaceElement(std::string text, const std::string& element, const std::string& to) {
    size_t begin = text.find("<" + element + ">");
    if (begin == std::string::npos)
        begin = text.find("<" + element + " ");
    const std::string end = "</" + element + ">";
    const size_t stop = begin == std::string::npos ? begin : text.find(end, begin);
    if (stop != std::string::npos)
        text.replace(begin, stop + end.size() - begin, to);
    return text;
}

class AudioFiles : public ProjectModelRoot {
protected:
    std::string oldFile() const { return resources() + "/Audio.xml"; }
    std::string bFile() const { return resources() + "/AudioB.xml"; }
    std::string b(const std::string& expr) const {
        return xp(bFile(), "string(/boost_serialization/AudioSettingListManager/" + expr + ")");
    }
    // Replaces the first element of that name in the B file with the given text.
    void replaceInB(const std::string& element, const std::string& replacement) {
        const std::string text = readFile(bFile());
        const std::string changed = replaceElement(text, element, replacement);
        ASSERT_NE(text, changed) << element;
        writeFile(bFile(), changed);
    }
};

// Every member of the five objects set away from its default, channel by channel.
void fillAll(AudioSettingListManager& m) {
    IAudioMixerData* mix = m.getAudioMixerDataInstance();
    mix->setPGMFaderLevel(120);
    mix->setMIXFaderLevel(80);
    mix->setMonitorNumberL(-3);
    mix->setMonitorNumberR(7);
    IAudioInputListData* in = m.getAudioInputListDataInstance();
    in->setEmbeddedAudioStatus(true);
    in->setSOLOStatus(true);
    in->setFaderLevel(12.5f);
    m.getAudioInstantStartDataInstance()->setInstantLevel(-4);
    IAudioSetupData* s = m.getAudioSetupDataInstance();
    for (int c = 0; c < 6; ++c) {
        s->setInputChannelAssignFaderName(c, L"F\u00e9der " + std::to_wstring(c) + L" \u97f3");
        s->setTypeInputL(c, static_cast<_emINPUTASSIGNTYPE>(12 - c));
        s->setTypeInputR(c, static_cast<_emINPUTASSIGNTYPE>(c));
        s->setInputDelay(c, 0.25f * c - 3);
        s->setInputIsPGMOut(c, c % 2 == 0);
        s->setInputIsMIXOut(c, c % 3 == 0);
        s->setMicOrLineLevel(c, static_cast<_emMICORLINE_LEVEL>(c % 3));
        s->setOutputIsPGMOut(c, c % 2 == 1);
        s->setOutputIsMIXOut(c, c == 4);
    }
    s->setPGMOutDelay(1);
    s->setMIXOutDelay(2.5f);
    s->setOSCFreq(FREQ_10KHZ);
    s->setOSCLevel(33);
    s->setIsPGMOut(true);
    s->setIsMIXOut(true);
    IAudioAccessData* a = m.getAudioAccessDataInstance();
    for (int c = 0; c < 4; ++c) {
        const float f = 100.0f + c;
        a->setEQEnable(c, c != 1);
        a->setHighFreq(c, f + 1);
        a->setHighLevel(c, f + 2);
        a->setMiddleFreq(c, f + 3);
        a->setMiddleLevel(c, f + 4);
        a->setLowFreq(c, f + 5);
        a->setLowLevel(c, f + 6);
        a->setHighCut(c, c == 2);
        a->setLowCut(c, c == 3);
        a->setLimtterType(c, static_cast<_emLIMITTER_TYPE>(c));
        a->setLcThreshold(c, f + 7);
        a->setLcAttack(c, f + 8);
        a->setLcRelease(c, f + 9);
        a->setExpanderType(c, static_cast<_emEXPANDER_TYPE>(3 - c));
        a->setExpThreshold(c, f + 10);
        a->setExpAttack(c, f + 11);
        a->setExpRelease(c, f + 12);
        a->setExpRatio(c, f + 13);
        a->setExpRange(c, f + 14);
        a->setGainReduction(c, f + 15);
        a->setGainStatus(c, c == 0);
        a->setTrimValue(c, f + 16);
        a->setPanValue(c, -f);
    }
}

// Everything fillAll set, except the master levels, which never come out of a load.
void expectAllFilled(AudioSettingListManager& m) {
    IAudioMixerData* mix = m.getAudioMixerDataInstance();
    EXPECT_EQ(0.0f, mix->getPGMFaderLevel());
    EXPECT_EQ(0.0f, mix->getMIXFaderLevel());
    EXPECT_EQ(-3, mix->getMonitorNumberL());
    EXPECT_EQ(7, mix->getMonitorNumberR());
    IAudioInputListData* in = m.getAudioInputListDataInstance();
    EXPECT_TRUE(in->getEmbeddedAudioStatus());
    EXPECT_TRUE(in->getSOLOStatus());
    EXPECT_EQ(12.5f, in->getFaderLevel());
    EXPECT_EQ(-4.0f, m.getAudioInstantStartDataInstance()->getInstantLevel());
    IAudioSetupData* s = m.getAudioSetupDataInstance();
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(L"F\u00e9der " + std::to_wstring(c) + L" \u97f3", s->getInputChannelAssignFaderName(c));
        EXPECT_EQ(12 - c, s->getTypeInputL(c));
        EXPECT_EQ(c, s->getTypeInputR(c));
        EXPECT_EQ(0.25f * c - 3, s->getInputDelay(c));
        EXPECT_EQ(c % 2 == 0, s->getInputIsPGMOut(c));
        EXPECT_EQ(c % 3 == 0, s->getInputIsMIXOut(c));
        EXPECT_EQ(c % 3, s->getMicOrLineLevel(c));
        EXPECT_EQ(c % 2 == 1, s->getOutputIsPGMOut(c));
        EXPECT_EQ(c == 4, s->getOutputIsMIXOut(c));
    }
    EXPECT_EQ(1.0f, s->getPGMOutDelay());
    EXPECT_EQ(2.5f, s->getMIXOutDelay());
    EXPECT_EQ(FREQ_10KHZ, s->getOSCFreq());
    EXPECT_EQ(33.0f, s->getOSCLevel());
    EXPECT_TRUE(s->getIsPGMOut());
    EXPECT_TRUE(s->getIsMIXOut());
    IAudioAccessData* a = m.getAudioAccessDataInstance();
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const float f = 100.0f + c;
        EXPECT_EQ(c != 1, a->getEQEnable(c));
        EXPECT_EQ(f + 1, a->getHighFreq(c));
        EXPECT_EQ(f + 2, a->getHighLevel(c));
        EXPECT_EQ(f + 3, a->getMiddleFreq(c));
        EXPECT_EQ(f + 4, a->getMiddleLevel(c));
        EXPECT_EQ(f + 5, a->getLowFreq(c));
        EXPECT_EQ(f + 6, a->getLowLevel(c));
        EXPECT_EQ(c == 2, a->getHighCut(c));
        EXPECT_EQ(c == 3, a->getLowCut(c));
        EXPECT_EQ(c, a->getLimtterType(c));
        EXPECT_EQ(f + 7, a->getLcThreshold(c));
        EXPECT_EQ(f + 8, a->getLcAttack(c));
        EXPECT_EQ(f + 9, a->getLcRelease(c));
        EXPECT_EQ(3 - c, a->getExpanderType(c));
        EXPECT_EQ(f + 10, a->getExpThreshold(c));
        EXPECT_EQ(f + 11, a->getExpAttack(c));
        EXPECT_EQ(f + 12, a->getExpRelease(c));
        EXPECT_EQ(f + 13, a->getExpRatio(c));
        EXPECT_EQ(f + 14, a->getExpRange(c));
        EXPECT_EQ(f + 15, a->getGainReduction(c));
        EXPECT_EQ(c == 0, a->getGainStatus(c));
        EXPECT_EQ(f + 16, a->getTrimValue(c));
        EXPECT_EQ(-f, a->getPanValue(c));
    }
}

void expectDefaults(AudioSettingListManager& m) {
    IAudioMixerData* mix = m.getAudioMixerDataInstance();
    EXPECT_EQ(0.0f, mix->getPGMFaderLevel());
    EXPECT_EQ(0.0f, mix->getMIXFaderLevel());
    EXPECT_EQ(0, mix->getMonitorNumberL());
    EXPECT_EQ(0, mix->getMonitorNumberR());
    EXPECT_FALSE(m.getAudioInputListDataInstance()->getEmbeddedAudioStatus());
    EXPECT_FALSE(m.getAudioInputListDataInstance()->getSOLOStatus());
    EXPECT_EQ(194.0f, m.getAudioInputListDataInstance()->getFaderLevel());
    EXPECT_EQ(15.0f, m.getAudioInstantStartDataInstance()->getInstantLevel());
    IAudioSetupData* s = m.getAudioSetupDataInstance();
    const wchar_t* names[] = {L"MIC1", L"MIC2", L"MIC3", L"MIC4", L"Output", L"Output"};
    const int sources[] = {1, 2, 3, 4, 7, 8};
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(names[c], s->getInputChannelAssignFaderName(c));
        EXPECT_EQ(sources[c], s->getTypeInputL(c));
        EXPECT_EQ(sources[c], s->getTypeInputR(c));
        EXPECT_EQ(15.0f, s->getInputDelay(c));
        EXPECT_TRUE(s->getInputIsPGMOut(c));
        EXPECT_TRUE(s->getInputIsMIXOut(c));
        EXPECT_EQ(MICORLINE_MIDDLE, s->getMicOrLineLevel(c));
        EXPECT_TRUE(s->getOutputIsPGMOut(c));
        EXPECT_TRUE(s->getOutputIsMIXOut(c));
    }
    EXPECT_EQ(8.0f, s->getPGMOutDelay());
    EXPECT_EQ(8.0f, s->getMIXOutDelay());
    EXPECT_EQ(FREQ_OFF, s->getOSCFreq());
    EXPECT_EQ(20.0f, s->getOSCLevel());
    EXPECT_FALSE(s->getIsPGMOut());
    EXPECT_FALSE(s->getIsMIXOut());
    IAudioAccessData* a = m.getAudioAccessDataInstance();
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(a->getEQEnable(c));
        for (float v : {a->getHighFreq(c), a->getHighLevel(c), a->getMiddleFreq(c), a->getMiddleLevel(c),
                        a->getLowFreq(c), a->getLowLevel(c), a->getLcRelease(c), a->getGainReduction(c),
                        a->getExpAttack(c), a->getExpRelease(c), a->getExpRatio(c), a->getExpRange(c),
                        a->getTrimValue(c), a->getPanValue(c)})
            EXPECT_EQ(15.0f, v);
        EXPECT_FALSE(a->getHighCut(c));
        EXPECT_FALSE(a->getLowCut(c));
        EXPECT_EQ(LIMITTER_OFF, a->getLimtterType(c));
        EXPECT_EQ(10.0f, a->getLcThreshold(c));
        EXPECT_EQ(12.0f, a->getLcAttack(c));
        EXPECT_FALSE(a->getGainStatus(c));
        EXPECT_EQ(EXPANDER_OFF, a->getExpanderType(c));
        EXPECT_EQ(10.0f, a->getExpThreshold(c));
    }
}

TEST_F(AudioFiles, FreshContainerHoldsTheDefaults) {
    AudioSettingListManager m;
    expectDefaults(m);
}

// Channels are checked as unsigned numbers; nothing else is checked or clamped.
TEST_F(AudioFiles, ChannelsOutOfRangeReadAsNothingAndStoreNothing) {
    struct Case {
        const char* what;
        std::function<bool(AudioSettingListManager&)> holds;
    };
    auto s = [](AudioSettingListManager& m) { return m.getAudioSetupDataInstance(); };
    auto a = [](AudioSettingListManager& m) { return m.getAudioAccessDataInstance(); };
    const Case cases[] = {
        {"getLimtterType(4) is 3", [&](auto& m) { return a(m)->getLimtterType(4) == 3; }},
        {"getLimtterType(-1) is 3", [&](auto& m) { return a(m)->getLimtterType(-1) == 3; }},
        {"getExpanderType(-1) is 3", [&](auto& m) { return a(m)->getExpanderType(-1) == 3; }},
        {"getExpanderType(4) is 3", [&](auto& m) { return a(m)->getExpanderType(4) == 3; }},
        {"getHighFreq(4) is 0", [&](auto& m) { return a(m)->getHighFreq(4) == 0.0f; }},
        {"getEQEnable(-1) is false", [&](auto& m) { return !a(m)->getEQEnable(-1); }},
        {"getPanValue(-2147483648) is 0",
         [&](auto& m) { return a(m)->getPanValue(-2147483647 - 1) == 0.0f; }},
        {"getTypeInputL(6) is 0", [&](auto& m) { return s(m)->getTypeInputL(6) == 0; }},
        {"getTypeInputR(-1) is 0", [&](auto& m) { return s(m)->getTypeInputR(-1) == 0; }},
        {"getInputChannelAssignFaderName(6) is empty",
         [&](auto& m) { return s(m)->getInputChannelAssignFaderName(6).empty(); }},
        {"getInputDelay(-1) is 0", [&](auto& m) { return s(m)->getInputDelay(-1) == 0.0f; }},
        {"getMicOrLineLevel(6) is 0", [&](auto& m) { return s(m)->getMicOrLineLevel(6) == 0; }},
        {"getOutputIsMIXOut(6) is false", [&](auto& m) { return !s(m)->getOutputIsMIXOut(6); }},
        {"setPanValue(4, 10) fails and stores nothing",
         [&](auto& m) {
             return !a(m)->setPanValue(4, 10) && a(m)->getPanValue(3) == 15.0f &&
                    a(m)->getPanValue(0) == 15.0f;
         }},
        {"setLimtterType(-1, 2) fails",
         [&](auto& m) {
             return !a(m)->setLimtterType(-1, LIMITTER_COMPRESSOR) && a(m)->getLimtterType(0) == 0;
         }},
        {"setInputDelay(6, 1) fails",
         [&](auto& m) { return !s(m)->setInputDelay(6, 1) && s(m)->getInputDelay(5) == 15.0f; }},
        {"setInputChannelAssignFaderName(-1) fails",
         [&](auto& m) {
             return !s(m)->setInputChannelAssignFaderName(-1, L"x") &&
                    s(m)->getInputChannelAssignFaderName(0) == L"MIC1";
         }},
        {"setPanValue(3, 10) stores",
         [&](auto& m) { return a(m)->setPanValue(3, 10) && a(m)->getPanValue(3) == 10.0f; }},
        {"setInputDelay(5, -7.5) stores unclamped",
         [&](auto& m) { return s(m)->setInputDelay(5, -7.5f) && s(m)->getInputDelay(5) == -7.5f; }},
        {"setLimtterType(0, 9) stores an unknown mode",
         [&](auto& m) {
             return a(m)->setLimtterType(0, static_cast<_emLIMITTER_TYPE>(9)) && a(m)->getLimtterType(0) == 9;
         }},
        {"setFaderLevel(1e6) stores unclamped",
         [&](auto& m) {
             return m.getAudioInputListDataInstance()->setFaderLevel(1e6f) &&
                    m.getAudioInputListDataInstance()->getFaderLevel() == 1e6f;
         }},
    };
    for (const Case& c : cases) {
        AudioSettingListManager m;
        EXPECT_TRUE(c.holds(m)) << c.what;
    }
}

TEST_F(AudioFiles, BFileRoundTripsEveryMemberButTheMasterLevels) {
    {
        AudioSettingListManager m;
        ASSERT_TRUE(m.initialize(oldFile()));
        fillAll(m);
        ASSERT_TRUE(m.save());
    }
    ASSERT_TRUE(datatest::xmllintAccepts(bFile()));
    // The file keeps what was saved, master levels included; only a load drops them.
    EXPECT_EQ(120.0,
              xpNum(bFile(), "/boost_serialization/AudioSettingListManager/m_MixerData/m_fPGMFaderLevel"));
    EXPECT_EQ(80.0,
              xpNum(bFile(), "/boost_serialization/AudioSettingListManager/m_MixerData/m_fMIXFaderLevel"));
    EXPECT_EQ("1", xp(bFile(), "string(/boost_serialization/AudioSettingListManager/@version)"));
    EXPECT_EQ("5", xp(bFile(), "count(/boost_serialization/AudioSettingListManager/*)"));
    const char* objects[] = {"m_MixerData", "m_InputListData", "m_InstantStartData", "m_SetupData",
                             "m_AccessData"};
    for (int i = 0; i < 5; ++i) {
        const std::string n = "/boost_serialization/AudioSettingListManager/*[" + std::to_string(i + 1) + "]";
        EXPECT_EQ(objects[i], xp(bFile(), "name(" + n + ")"));
        EXPECT_EQ("0", xp(bFile(), "string(" + n + "/@version)"));
    }
    EXPECT_EQ("15", xp(bFile(), "count(//m_SetupData/*)"));
    EXPECT_EQ("23", xp(bFile(), "count(//m_AccessData/*)"));
    EXPECT_EQ("m_afGainReduction", xp(bFile(), "name(//m_AccessData/*[14])"));
    EXPECT_EQ("m_bGainStatus", xp(bFile(), "name(//m_AccessData/*[15])"));
    EXPECT_EQ("bIsMIXOut", xp(bFile(), "name(//m_SetupData/*[last()])"));
    EXPECT_EQ("6", b("m_SetupData/m_etTypeInputL/count"));
    EXPECT_EQ("6", xp(bFile(), "count(//m_SetupData/m_etTypeInputL/item)"));
    EXPECT_EQ("4", b("m_AccessData/m_afPanValue/count"));
    EXPECT_EQ("7", b("m_SetupData/m_etTypeInputL/item[6]"));
    EXPECT_EQ("F\xC3\xA9"
              "der 5 \xE9\x9F\xB3",
              b("m_SetupData/m_astrFaderName/item[6]"));

    fs::remove(oldFile());
    AudioSettingListManager loaded;
    ASSERT_TRUE(loaded.initialize(oldFile()));
    expectAllFilled(loaded);
    EXPECT_FALSE(fs::exists(oldFile())) << "a readable B file is all a load needs";
}

TEST_F(AudioFiles, StoredMasterLevelsLoadAsZeroAndMonitorNumbersAsStored) {
    {
        AudioSettingListManager m;
        ASSERT_TRUE(m.initialize(oldFile()));
        m.getAudioMixerDataInstance()->setPGMFaderLevel(120);
        m.getAudioMixerDataInstance()->setMIXFaderLevel(80);
        m.getAudioMixerDataInstance()->setMonitorNumberL(5);
        m.getAudioMixerDataInstance()->setMonitorNumberR(9);
        ASSERT_TRUE(m.save());
    }
    AudioSettingListManager m;
    m.getAudioMixerDataInstance()->setPGMFaderLevel(55);
    ASSERT_TRUE(m.initialize(oldFile()));
    EXPECT_EQ(0.0f, m.getAudioMixerDataInstance()->getPGMFaderLevel());
    EXPECT_EQ(0.0f, m.getAudioMixerDataInstance()->getMIXFaderLevel());
    EXPECT_EQ(5, m.getAudioMixerDataInstance()->getMonitorNumberL());
    EXPECT_EQ(9, m.getAudioMixerDataInstance()->getMonitorNumberR());
}

TEST_F(AudioFiles, ArrayCountAboveTheSizeFallsBackToTheOlderFileAndASmallerOneKeepsTheRest) {
    {
        AudioSettingListManager m;
        ASSERT_TRUE(m.initialize(oldFile())); // writes the default older file and the B file
    }
    // The older file the fallback reads: its fader 1 delay tells where the values came from.
    const std::string old = readFile(oldFile());
    const std::string delayed = replaceElement(old, "fader1", "<fader1><assign inputDelay=\"3\" /></fader1>");
    ASSERT_NE(old, delayed);
    writeFile(oldFile(), delayed);
    const std::string bText = readFile(bFile());

    replaceInB("m_afInputDelay", "<m_afInputDelay><count>7</count><item>1</item><item>1</item><item>1</item>"
                                 "<item>1</item><item>1</item><item>1</item><item>1</item></m_afInputDelay>");
    {
        AudioSettingListManager m;
        ASSERT_TRUE(m.initialize(oldFile()));
        EXPECT_EQ(3.0f, m.getAudioSetupDataInstance()->getInputDelay(0));
        EXPECT_EQ(0.0f, m.getAudioSetupDataInstance()->getInputDelay(1));
    }

    writeFile(bFile(), bText);
    replaceInB("m_afInputDelay",
               "<m_afInputDelay><count>2</count><item>4</item><item>5.5</item></m_afInputDelay>");
    AudioSettingListManager m;
    ASSERT_TRUE(m.initialize(oldFile()));
    EXPECT_EQ(4.0f, m.getAudioSetupDataInstance()->getInputDelay(0));
    EXPECT_EQ(5.5f, m.getAudioSetupDataInstance()->getInputDelay(1));
    for (int c = 2; c < 6; ++c)
        EXPECT_EQ(15.0f, m.getAudioSetupDataInstance()->getInputDelay(c)) << c;
    EXPECT_EQ(L"MIC1", m.getAudioSetupDataInstance()->getInputChannelAssignFaderName(0));
}

TEST_F(AudioFiles, ContainerVersionZeroHoldsNoMembersAndVersionTwoIsRefused) {
    {
        AudioSettingListManager m;
        ASSERT_TRUE(m.initialize(oldFile()));
        fillAll(m);
        ASSERT_TRUE(m.save());
    }
    fs::remove(oldFile());
    const std::string filled = readFile(bFile());
    writeFile(bFile(), replaceElement(filled, "AudioSettingListManager",
                                      "<AudioSettingListManager class_id=\"0\" tracking_level=\"0\" "
                                      "version=\"0\"></AudioSettingListManager>"));
    ASSERT_EQ(std::string::npos, readFile(bFile()).find("m_MixerData"));
    {
        AudioSettingListManager m;
        fillAll(m);
        ASSERT_TRUE(m.initialize(oldFile()));
        expectDefaults(m);
    }

    const std::string newer =
        replaceFirst(filled, "tracking_level=\"0\" version=\"1\"", "tracking_level=\"0\" version=\"2\"");
    ASSERT_NE(filled, newer);
    writeFile(bFile(), newer);
    AudioSettingListManager m;
    EXPECT_FALSE(m.initialize(oldFile()));
    EXPECT_EQ(newer, readFile(bFile())) << "an unreadable B file without an older file stays as it is";
    EXPECT_FALSE(fs::exists(oldFile())) << "no default file over settings that exist";
    // The objects' own versions are checked too.
    writeFile(bFile(), replaceFirst(filled, "<m_SetupData class_id=\"4\" tracking_level=\"0\" version=\"0\">",
                                    "<m_SetupData class_id=\"4\" tracking_level=\"0\" version=\"1\">"));
    ASSERT_NE(filled, readFile(bFile()));
    EXPECT_FALSE(m.initialize(oldFile()));
}

TEST_F(AudioFiles, FirstStartWritesTheDefaultOlderFileAndTheBFile) {
    const std::string folder = projects() + "/Fresh/Deeper/ProjectResource";
    ASSERT_FALSE(fs::exists(projects() + "/Fresh"));
    AudioSettingListManager m;
    ASSERT_TRUE(m.initialize(folder + "/Audio.xml"));
    expectDefaults(m);
    const std::string old = folder + "/Audio.xml";
    const std::string bf = folder + "/AudioB.xml";
    ASSERT_TRUE(datatest::xmllintAccepts(old));
    EXPECT_EQ("57", xp(old, "count(//*)"));
    EXPECT_EQ("0", xp(old, "count(//@*)"));
    const char* groups[] = {"fader_number", "AudioInputList", "AudioInstantStart",
                            "SetupOSC",     "OutPutDelay",    "MICORLINE_number"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(groups[i], xp(old, "name(/root/*[" + std::to_string(i + 1) + "])"));
    EXPECT_EQ("fader_MIXOUT", xp(old, "name(/root/fader_number/*[8])"));
    EXPECT_EQ("7", xp(old, "count(/root/fader_number/fader4/*)"));
    EXPECT_EQ("2", xp(old, "count(/root/fader_number/fader5/*)"));
    ASSERT_TRUE(datatest::xmllintAccepts(bf));
    EXPECT_EQ(
        "MIC1",
        xp(bf, "string(/boost_serialization/AudioSettingListManager/m_SetupData/m_astrFaderName/item[1])"));
    EXPECT_EQ(194.0, xpNum(bf, "/boost_serialization/AudioSettingListManager/m_InputListData/m_fFaderLevel"));
    // save() writes to the path initialize was given.
    m.getAudioInstantStartDataInstance()->setInstantLevel(99);
    ASSERT_TRUE(m.save());
    EXPECT_EQ(99.0,
              xpNum(bf, "/boost_serialization/AudioSettingListManager/m_InstantStartData/m_fInstantLevel"));
}

TEST_F(AudioFiles, UnparsableOlderFileFailsAndStaysByteIdentical) {
    const std::string broken = "<?xml version=\"1.0\"?>\n<root><fader_number><fader1><assign name=\"x\"";
    writeFile(oldFile(), broken);
    AudioSettingListManager m;
    EXPECT_FALSE(m.initialize(oldFile()));
    EXPECT_EQ(broken, readFile(oldFile()));
    EXPECT_FALSE(fs::exists(bFile()));
    // save() after a failed initialize still knows its path.
    EXPECT_TRUE(m.save());
    EXPECT_TRUE(fs::exists(bFile()));
}

TEST_F(AudioFiles, FailedSaveReportsFalse) {
    AudioSettingListManager m;
    EXPECT_FALSE(m.save()) << "no path yet";
    ASSERT_TRUE(m.initialize(oldFile()));
    fs::remove_all(resources());
    EXPECT_FALSE(m.save());
}

// ---- the older file ---------------------------------------------------------------------------

// An older "Audio.xml" built from parts; each case changes some of them.
struct OldAudio {
    std::map<std::string, std::string> attrs; // element path -> attribute text
    std::string extraFaders;                  // more children of "fader_number"
    std::string pgmOut;                       // content of "fader_PGMOUT"
    std::string text() const {
        auto a = [&](const std::string& key) {
            auto it = attrs.find(key);
            return it == attrs.end() ? std::string() : " " + it->second;
        };
        std::string faders;
        for (int n = 1; n <= 6; ++n) {
            const std::string f = "fader" + std::to_string(n);
            faders += "<" + f + "><assign" + a(f + "/assign") + "/><output" + a(f + "/output") + "/>";
            if (n <= 4)
                faders += "<eq" + a(f + "/eq") + "/><filter" + a(f + "/filter") + "/><limitter" +
                          a(f + "/limitter") + "/><inputTrim" + a(f + "/inputTrim") + "/><pan" +
                          a(f + "/pan") + "/>";
            faders += "</" + f + ">";
        }
        std::string mic;
        for (int n = 1; n <= 6; ++n)
            mic += "<MICORLINE" + std::to_string(n) + a("MICORLINE" + std::to_string(n)) + "/>";
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<anything><fader_number>" + faders + extraFaders +
               "<fader_PGMOUT>" + pgmOut +
               "</fader_PGMOUT><fader_MIXOUT/></fader_number>"
               "<AudioInputList><AudioInputListData" +
               a("AudioInputListData") + "/></AudioInputList><AudioInstantStart><AudioInstantStartData" +
               a("AudioInstantStartData") + "/></AudioInstantStart><SetupOSC><SetupOSCData" +
               a("SetupOSCData") + "/></SetupOSC><OutPutDelay><output" + a("OutPutDelay/output") +
               "/></OutPutDelay><MICORLINE_number>" + mic + "</MICORLINE_number></anything>\n";
    }
};

struct OldCase {
    const char* name;
    std::function<void(OldAudio&)> change;
    std::function<void(AudioSettingListManager&)> check;
};

class OlderAudioFile : public AudioFiles, public testing::WithParamInterface<OldCase> {};

TEST_P(OlderAudioFile, ReadsAsTheTablesSay) {
    OldAudio file;
    GetParam().change(file);
    writeFile(oldFile(), file.text());
    AudioSettingListManager m;
    m.getAudioMixerDataInstance()->setMonitorNumberL(4);
    ASSERT_TRUE(m.initialize(oldFile()));
    GetParam().check(m);
    EXPECT_EQ(0, m.getAudioMixerDataInstance()->getMonitorNumberL());
    EXPECT_TRUE(fs::exists(bFile())) << "the migration writes the B file";
}

IAudioSetupData* setupOf(AudioSettingListManager& m) {
    return m.getAudioSetupDataInstance();
}
IAudioAccessData* accessOf(AudioSettingListManager& m) {
    return m.getAudioAccessDataInstance();
}

const OldCase kOldCases[] = {
    {"hdmi4", [](OldAudio& f) { f.attrs["fader1/assign"] = "inputL=\"hdmi4\" inputR=\"micorline6\""; },
     [](AudioSettingListManager& m) {
         EXPECT_EQ(INPUT_ASSIGN_HDMI4, setupOf(m)->getTypeInputL(0));
         EXPECT_EQ(INPUT_ASSIGN_MICORLINE6, setupOf(m)->getTypeInputR(0));
     }},
    {"HDMI4_upper_case", [](OldAudio& f) { f.attrs["fader1/assign"] = "inputL=\"HDMI4\" inputR=\"sdi6\""; },
     [](AudioSettingListManager& m) {
         EXPECT_EQ(INPUT_ASSIGN_NONE, setupOf(m)->getTypeInputL(0));
         EXPECT_EQ(INPUT_ASSIGN_SDI6, setupOf(m)->getTypeInputR(0));
     }},
    {"hdmi3_and_unknow", [](OldAudio& f) { f.attrs["fader2/assign"] = "inputL=\"hdmi3\" inputR=\"unknow\""; },
     [](AudioSettingListManager& m) {
         EXPECT_EQ(INPUT_ASSIGN_NONE, setupOf(m)->getTypeInputL(1));
         EXPECT_EQ(INPUT_ASSIGN_NONE, setupOf(m)->getTypeInputR(1));
     }},
    {"micorline_levels",
     [](OldAudio& f) {
         f.attrs["MICORLINE1"] = "level=\"-Low\"";
         f.attrs["MICORLINE2"] = "level=\"Low\"";
         f.attrs["MICORLINE6"] = "level=\"-Middle\"";
     },
     [](AudioSettingListManager& m) {
         EXPECT_EQ(MICORLINE_LOW, setupOf(m)->getMicOrLineLevel(0));
         EXPECT_EQ(MICORLINE_HIGH, setupOf(m)->getMicOrLineLevel(1));
         EXPECT_EQ(MICORLINE_MIDDLE, setupOf(m)->getMicOrLineLevel(5));
     }},
    {"limiter_names",
     [](OldAudio& f) {
         f.attrs["fader1/limitter"] = "type=\"Compressor\" threshold=\"7\" gainReduction=\"9\"";
         f.attrs["fader2/limitter"] = "type=\"\"";
         f.attrs["fader3/limitter"] = "type=\"Limitter\"";
         f.attrs["fader4/limitter"] = "type=\"Off\"";
     },
     [](AudioSettingListManager& m) {
         EXPECT_EQ(LIMITTER_COMPRESSOR, accessOf(m)->getLimtterType(0));
         EXPECT_EQ(7.0f, accessOf(m)->getLcThreshold(0));
         EXPECT_EQ(9.0f, accessOf(m)->getGainReduction(0));
         EXPECT_EQ(LIMITTER_NONE, accessOf(m)->getLimtterType(1));
         EXPECT_EQ(LIMITTER_LIMITTER, accessOf(m)->getLimtterType(2));
         EXPECT_EQ(LIMITTER_OFF, accessOf(m)->getLimtterType(3));
         // What the older file does not hold keeps its value.
         EXPECT_EQ(12.0f, accessOf(m)->getLcAttack(0));
         EXPECT_EQ(10.0f, accessOf(m)->getExpThreshold(0));
     }},
    {"oscillator_1KHZ",
     [](OldAudio& f) {
         f.attrs["SetupOSCData"] = "OSCFreq=\"1KHZ\" OSCLevel=\"21\" OSCOutPGM=\"true\" OSCOutMIX=\"false\"";
     },
     [](AudioSettingListManager& m) {
         EXPECT_EQ(FREQ_1KHZ, setupOf(m)->getOSCFreq());
         EXPECT_EQ(21.0f, setupOf(m)->getOSCLevel());
         EXPECT_TRUE(setupOf(m)->getIsPGMOut());
         EXPECT_FALSE(setupOf(m)->getIsMIXOut());
     }},
    {"oscillator_1kHz", [](OldAudio& f) { f.attrs["SetupOSCData"] = "OSCFreq=\"1kHz\""; },
     [](AudioSettingListManager& m) { EXPECT_EQ(FREQ_OFF, setupOf(m)->getOSCFreq()); }},
    {"numbers",
     [](OldAudio& f) {
         f.attrs["fader1/eq"] = "enable=\"true\" highLevel=\"-3\" highFreq=\"12dB\" lowFreq=\" 8\" "
                                "middleFreq=\"4294967297\" middleLevel=\"x5\"";
         f.attrs["fader1/pan"] = "pan=\"15.9\"";
         f.attrs["fader1/inputTrim"] = "trim=\"-0\"";
         f.attrs["AudioInputListData"] = "FaderLevel=\"\" EmbeddedAudio=\"true\" SCENESOLO=\"1\"";
         f.attrs["AudioInstantStartData"] = "FaderLevel=\"130\"";
         f.attrs["OutPutDelay/output"] = "pgmoutDelay=\"2\" mixoutDelay=\"99999999999\"";
     },
     [](AudioSettingListManager& m) {
         EXPECT_TRUE(accessOf(m)->getEQEnable(0));
         EXPECT_EQ(-3.0f, accessOf(m)->getHighLevel(0));
         EXPECT_EQ(12.0f, accessOf(m)->getHighFreq(0));
         EXPECT_EQ(8.0f, accessOf(m)->getLowFreq(0));
         EXPECT_EQ(1.0f, accessOf(m)->getMiddleFreq(0)); // the low 32 bits of 2^32 + 1
         EXPECT_EQ(0.0f, accessOf(m)->getMiddleLevel(0));
         EXPECT_EQ(15.0f, accessOf(m)->getPanValue(0));
         EXPECT_EQ(0.0f, accessOf(m)->getTrimValue(0));
         EXPECT_EQ(0.0f, m.getAudioInputListDataInstance()->getFaderLevel());
         EXPECT_TRUE(m.getAudioInputListDataInstance()->getEmbeddedAudioStatus());
         EXPECT_FALSE(m.getAudioInputListDataInstance()->getSOLOStatus());
         EXPECT_EQ(130.0f, m.getAudioInstantStartDataInstance()->getInstantLevel());
         EXPECT_EQ(2.0f, setupOf(m)->getPGMOutDelay());
         EXPECT_EQ(static_cast<float>(1215752191), setupOf(m)->getMIXOutDelay()); // 99999999999 mod 2^32
     }},
    {"True_is_false",
     [](OldAudio& f) {
         f.attrs["fader1/assign"] = "pgmout=\"True\" mixout=\"true\" name=\"Gu\xC3\xADtar\"";
         f.attrs["fader1/output"] = "pgmout=\"true\" mixout=\"TRUE\"";
         f.attrs["fader1/filter"] = "highCut=\"true\" lowCut=\"yes\"";
     },
     [](AudioSettingListManager& m) {
         EXPECT_FALSE(setupOf(m)->getInputIsPGMOut(0));
         EXPECT_TRUE(setupOf(m)->getInputIsMIXOut(0));
         EXPECT_TRUE(setupOf(m)->getOutputIsPGMOut(0));
         EXPECT_FALSE(setupOf(m)->getOutputIsMIXOut(0));
         EXPECT_TRUE(accessOf(m)->getHighCut(0));
         EXPECT_FALSE(accessOf(m)->getLowCut(0));
         EXPECT_EQ(L"Gu\u00edtar", setupOf(m)->getInputChannelAssignFaderName(0));
     }},
    {"two_fader1",
     [](OldAudio& f) {
         f.attrs["fader1/assign"] = "name=\"first\"";
         f.extraFaders = "<fader1><assign name=\"second\"/><pan pan=\"3\"/></fader1>";
     },
     [](AudioSettingListManager& m) {
         EXPECT_EQ(L"first", setupOf(m)->getInputChannelAssignFaderName(0));
         EXPECT_EQ(0.0f, accessOf(m)->getPanValue(0));
     }},
    {"content_in_fader_PGMOUT",
     [](OldAudio& f) { f.pgmOut = "<level value=\"120\"/>130<assign name=\"x\" level=\"80\"/>"; },
     [](AudioSettingListManager& m) {
         EXPECT_EQ(0.0f, m.getAudioMixerDataInstance()->getPGMFaderLevel());
         EXPECT_EQ(0.0f, m.getAudioMixerDataInstance()->getMIXFaderLevel());
     }},
};

INSTANTIATE_TEST_SUITE_P(EdgeList, OlderAudioFile, testing::ValuesIn(kOldCases),
                         [](const testing::TestParamInfo<OldCase>& i) { return std::string(i.param.name); });

TEST_F(AudioFiles, OlderFileWithoutFader5FailsAfterStoringTheEarlierValues) {
    OldAudio file;
    for (int n = 1; n <= 6; ++n)
        file.attrs["fader" + std::to_string(n) + "/assign"] =
            "name=\"A" + std::to_string(n) + "\" inputDelay=\"" + std::to_string(n) + "\"";
    file.attrs["fader1/eq"] = "highFreq=\"3\"";
    file.attrs["AudioInputListData"] = "FaderLevel=\"77\"";
    file.attrs["AudioInstantStartData"] = "FaderLevel=\"66\"";
    const std::string text = replaceElement(file.text(), "fader5", "");
    ASSERT_EQ(std::string::npos, text.find("fader5"));
    writeFile(oldFile(), text);

    AudioSettingListManager m;
    EXPECT_FALSE(m.initialize(oldFile()));
    EXPECT_FALSE(fs::exists(bFile()));
    EXPECT_EQ(text, readFile(oldFile()));
    EXPECT_EQ(77.0f, m.getAudioInputListDataInstance()->getFaderLevel());
    EXPECT_EQ(66.0f, m.getAudioInstantStartDataInstance()->getInstantLevel());
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(L"A" + std::to_wstring(c + 1), setupOf(m)->getInputChannelAssignFaderName(c));
        EXPECT_EQ(c + 1.0f, setupOf(m)->getInputDelay(c));
    }
    EXPECT_EQ(L"Output", setupOf(m)->getInputChannelAssignFaderName(4));
    EXPECT_EQ(15.0f, setupOf(m)->getInputDelay(5)) << "fader 6 comes after the missing one";
    EXPECT_EQ(15.0f, accessOf(m)->getHighFreq(0)) << "the access data is not read";
}

TEST_F(AudioFiles, EachRequiredGroupMissingFailsTheOlderFile) {
    for (const std::string group : {"fader_number", "AudioInputList", "AudioInstantStart", "SetupOSC",
                                    "OutPutDelay", "MICORLINE_number"}) {
        fs::remove(bFile());
        const std::string text = replaceElement(OldAudio().text(), group, "");
        ASSERT_EQ(std::string::npos, text.find("<" + group + ">")) << group;
        writeFile(oldFile(), text);
        AudioSettingListManager m;
        EXPECT_FALSE(m.initialize(oldFile())) << group;
        EXPECT_FALSE(fs::exists(bFile())) << group;
    }
}

TEST_F(AudioFiles, DefaultOlderFileReadsAsZeros) {
    {
        AudioSettingListManager first;
        ASSERT_TRUE(first.initialize(oldFile()));
    }
    fs::remove(bFile());
    AudioSettingListManager m;
    fillAll(m);
    ASSERT_TRUE(m.initialize(oldFile()));
    EXPECT_EQ(0.0f, m.getAudioInputListDataInstance()->getFaderLevel());
    EXPECT_EQ(0.0f, m.getAudioInstantStartDataInstance()->getInstantLevel());
    EXPECT_EQ(0, m.getAudioMixerDataInstance()->getMonitorNumberR());
    for (int c = 0; c < 6; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(L"", setupOf(m)->getInputChannelAssignFaderName(c));
        EXPECT_EQ(0, setupOf(m)->getTypeInputL(c));
        EXPECT_EQ(0, setupOf(m)->getTypeInputR(c));
        EXPECT_EQ(0.0f, setupOf(m)->getInputDelay(c));
        EXPECT_FALSE(setupOf(m)->getInputIsPGMOut(c));
        EXPECT_FALSE(setupOf(m)->getInputIsMIXOut(c));
        EXPECT_FALSE(setupOf(m)->getOutputIsPGMOut(c));
        EXPECT_FALSE(setupOf(m)->getOutputIsMIXOut(c));
        EXPECT_EQ(MICORLINE_HIGH, setupOf(m)->getMicOrLineLevel(c));
    }
    EXPECT_EQ(0.0f, setupOf(m)->getPGMOutDelay());
    EXPECT_EQ(0.0f, setupOf(m)->getMIXOutDelay());
    EXPECT_EQ(FREQ_OFF, setupOf(m)->getOSCFreq());
    EXPECT_EQ(0.0f, setupOf(m)->getOSCLevel());
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(accessOf(m)->getEQEnable(c));
        EXPECT_FALSE(accessOf(m)->getHighCut(c));
        EXPECT_FALSE(accessOf(m)->getLowCut(c));
        for (float v :
             {accessOf(m)->getHighFreq(c), accessOf(m)->getHighLevel(c), accessOf(m)->getMiddleFreq(c),
              accessOf(m)->getMiddleLevel(c), accessOf(m)->getLowFreq(c), accessOf(m)->getLowLevel(c),
              accessOf(m)->getLcThreshold(c), accessOf(m)->getGainReduction(c), accessOf(m)->getTrimValue(c),
              accessOf(m)->getPanValue(c)})
            EXPECT_EQ(0.0f, v);
        EXPECT_EQ(LIMITTER_NONE, accessOf(m)->getLimtterType(c));
        // Not in the older file: the constructor defaults the reset gave.
        EXPECT_EQ(12.0f, accessOf(m)->getLcAttack(c));
        EXPECT_EQ(EXPANDER_OFF, accessOf(m)->getExpanderType(c));
    }
}

} // namespace
