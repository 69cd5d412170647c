// System setting list: index bounds, the older file's paths and video inputs, the B file and the
// fall-back to the older file.
#include "SystemSettingFiles.h"
#include "SystemSettingListManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const char* const kPaths = "<CameraSetting path=\"/a/camera.xml\"/><EffectsList path=\"/a/effects.xml\"/>"
                           "<InputSetting path=\"/a/input.xml\"/><LogosList path=\"/a/logos.xml\"/>"
                           "<TitlesList path=\"/a/titles.xml\"/><TransList path=\"/a/trans.xml\"/>"
                           "<streamingList path=\"/a/streaming.xml\"/>";

std::string inputs(bool withFourth) {
    std::string s = "<SystemSetup>";
    for (int n = 1; n <= 6; ++n) {
        if (n == 4 && !withFourth)
            continue;
        s += "<VideoInput" + std::to_string(n) + " port=\" SDI " + std::to_string(n) + "\" name=\"カメラ" +
             std::to_string(n) + "\"/>";
    }
    return s + "</SystemSetup>";
}

void expectPaths(SystemSettingListManager& m) {
    EXPECT_EQ(L"/a/camera.xml", m.getCameraSettingPath());
    EXPECT_EQ(L"/a/effects.xml", m.getEffectsListPath());
    EXPECT_EQ(L"/a/input.xml", m.getInputSettingPath());
    EXPECT_EQ(L"/a/logos.xml", m.getLogosListPath());
    EXPECT_EQ(L"/a/titles.xml", m.getTitlesListPath());
    EXPECT_EQ(L"/a/trans.xml", m.getTransListPath());
    EXPECT_EQ(L"/a/streaming.xml", m.getStreamingListPath());
}

} // namespace

class SystemSettingListTest : public SystemSettingFiles {
protected:
    std::wstring oldPath() const { return wpath("SystemSetting.xml"); }
};

TEST_F(SystemSettingListTest, IndexesOutsideZeroToFiveReadErrorAndAreRefused) {
    SystemSettingListManager m;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(m.setInputPort(i, "p" + std::to_string(i)));
        ASSERT_TRUE(m.setInputName(i, L"n" + std::to_wstring(i)));
    }
    for (int index : {6, -1, 7, 1 << 30, -(1 << 30)}) {
        SCOPED_TRACE(index);
        EXPECT_EQ("error", m.getInputPort(index));
        EXPECT_EQ(L"error", m.getInputName(index));
        EXPECT_FALSE(m.setInputPort(index, "x"));
        EXPECT_FALSE(m.setInputName(index, L"x"));
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ("p" + std::to_string(i), m.getInputPort(i));
        EXPECT_EQ(L"n" + std::to_wstring(i), m.getInputName(i));
    }
}

TEST_F(SystemSettingListTest, FreshObjectIsEmpty) {
    SystemSettingListManager m;
    EXPECT_EQ(L"", m.getCameraSettingPath());
    EXPECT_EQ(L"", m.getStreamingListPath());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ("", m.getInputPort(i));
        EXPECT_EQ(L"", m.getInputName(i));
    }
}

TEST_F(SystemSettingListTest, OlderFiles) {
    struct Case {
        const char* what;
        std::string body;
        bool loads;
        std::function<void(SystemSettingListManager&)> check;
    } cases[] = {
        {"full file: port text kept, name converted", std::string(kPaths) + inputs(true), true,
         [](SystemSettingListManager& m) {
             expectPaths(m);
             EXPECT_EQ(" SDI 1", m.getInputPort(0));
             EXPECT_EQ(L"カメラ6", m.getInputName(5));
         }},
        {"no SystemSetup: false, the paths stay", kPaths, false,
         [](SystemSettingListManager& m) {
             expectPaths(m);
             EXPECT_EQ("", m.getInputPort(0));
         }},
        {"fourth input missing", std::string(kPaths) + inputs(false), true,
         [](SystemSettingListManager& m) {
             EXPECT_EQ("", m.getInputPort(3));
             EXPECT_EQ(L"", m.getInputName(3));
             EXPECT_EQ(" SDI 5", m.getInputPort(4));
         }},
        {"path elements and attributes missing", "<SystemSetup><VideoInput1 name=\"only\"/></SystemSetup>",
         true,
         [](SystemSettingListManager& m) {
             EXPECT_EQ(L"", m.getCameraSettingPath());
             EXPECT_EQ("", m.getInputPort(0));
             EXPECT_EQ(L"only", m.getInputName(0));
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir());
        writeOld("SystemSetting.xml", c.body);
        SystemSettingListManager m;
        EXPECT_EQ(c.loads, m.initialize(oldPath()));
        c.check(m);
        EXPECT_EQ(c.loads, exists("SystemSettingB.xml"));
    }
}

TEST_F(SystemSettingListTest, MissingOrBrokenFilesFail) {
    SystemSettingListManager m;
    EXPECT_FALSE(m.initialize(oldPath()));
    datatest::writeFile(path("SystemSetting.xml"), "<root><SystemSetup>");
    EXPECT_FALSE(m.initialize(oldPath()));
    EXPECT_FALSE(exists("SystemSettingB.xml"));
}

TEST_F(SystemSettingListTest, BFileLayoutAndRoundTrip) {
    writeOld("SystemSetting.xml", std::string(kPaths) + inputs(true));
    {
        SystemSettingListManager m;
        ASSERT_TRUE(m.initialize(oldPath()));
        ASSERT_TRUE(m.setInputName(2, L"Ünïcode"));
        ASSERT_TRUE(m.setInputPort(2, "port & <3>"));
        ASSERT_TRUE(m.save());
    }
    const std::string b = "SystemSettingB.xml";
    ASSERT_TRUE(datatest::xmllintAccepts(path(b)));
    const std::string o = "/boost_serialization/SystemSettingListManager/";
    EXPECT_EQ("mCameraSettingPath", xpath(b, "name(" + o + "*[1])"));
    EXPECT_EQ("mStreamingListPath", xpath(b, "name(" + o + "*[7])"));
    EXPECT_EQ("6", xpath(b, "string(" + o + "mArrayTagInput/count)"));
    EXPECT_EQ("6", xpath(b, "count(" + o + "mArrayTagInput/item)"));
    EXPECT_EQ("strInputPort", xpath(b, "name(" + o + "mArrayTagInput/item[1]/*[1])"));
    EXPECT_EQ("port & <3>", xpath(b, "string(" + o + "mArrayTagInput/item[3]/strInputPort)"));

    // The older file is not read again while the B file is readable.
    writeOld("SystemSetting.xml", "");
    SystemSettingListManager again;
    ASSERT_TRUE(again.initialize(oldPath()));
    expectPaths(again);
    EXPECT_EQ(L"Ünïcode", again.getInputName(2));
    EXPECT_EQ("port & <3>", again.getInputPort(2));
    EXPECT_EQ(" SDI 6", again.getInputPort(5));
}

TEST_F(SystemSettingListTest, BFileWithMoreThanSixInputsFallsBackToTheOlderFile) {
    writeOld("SystemSetting.xml", std::string(kPaths) + inputs(true));
    {
        SystemSettingListManager m;
        ASSERT_TRUE(m.initialize(oldPath()));
        ASSERT_TRUE(m.setInputName(0, L"from B"));
        ASSERT_TRUE(m.save());
    }
    std::string text = datatest::readFile(path("SystemSettingB.xml"));
    const std::string::size_type at = text.find("<count>6</count>");
    ASSERT_NE(std::string::npos, at);
    text.replace(at, 16, "<count>7</count>");
    datatest::writeFile(path("SystemSettingB.xml"), text);

    SystemSettingListManager m;
    ASSERT_TRUE(m.initialize(oldPath()));
    EXPECT_EQ(L"カメラ1", m.getInputName(0));
    EXPECT_EQ("6", xpath("SystemSettingB.xml", "string(//mArrayTagInput/count)"));
}
