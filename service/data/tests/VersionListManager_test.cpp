// Version list: the one attribute read and written back into the existing document, never a new
// file or element, and a failed write reported.
#include "SystemSettingFiles.h"
#include "VersionListManager.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

const std::string kDocument = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                              "<root>\n    <Other keep=\"yes\">text</Other>\n"
                              "    <Version version=\"1.2.0\" build=\"77\" />\n</root>\n";

} // namespace

class VersionListTest : public SystemSettingFiles {
protected:
    std::wstring filePath() const { return wpath("Version.xml"); }
    std::string file() const { return path("Version.xml"); }
};

TEST_F(VersionListTest, ReadsTheAttribute) {
    struct Case {
        const char* what;
        std::string text;
        bool loads;
        std::wstring version;
    } cases[] = {
        {"attribute present", kDocument, true, L"1.2.0"},
        {"any root name", "<data><Version version=\"版 3\"/></data>", true, L"版 3"},
        {"Version without the attribute", "<root><Version/></root>", true, L""},
        {"no Version element", "<root><Other/></root>", true, L""},
        {"not XML", "<root><Version version=\"1\">", false, L"before"},
        {"empty file", "", false, L"before"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        datatest::writeFile(file(), c.text);
        VersionListManager m;
        m.setVersion(L"before");
        EXPECT_EQ(c.loads, m.initialize(filePath()));
        EXPECT_EQ(c.version, m.getVersion());
    }
    std::filesystem::remove(file());
    VersionListManager m;
    EXPECT_FALSE(m.initialize(filePath()));
    EXPECT_FALSE(exists("VersionB.xml"));
}

TEST_F(VersionListTest, SaveSetsTheOneAttributeAndKeepsTheRest) {
    datatest::writeFile(file(), kDocument);
    VersionListManager m;
    ASSERT_TRUE(m.initialize(filePath()));
    ASSERT_TRUE(m.setVersion(L"2.0.1 ß"));
    ASSERT_TRUE(m.save());
    ASSERT_TRUE(datatest::xmllintAccepts(file()));
    EXPECT_EQ("2.0.1 ß", xpath("Version.xml", "string(/root/Version/@version)"));
    EXPECT_EQ("77", xpath("Version.xml", "string(/root/Version/@build)"));
    EXPECT_EQ("yes text", xpath("Version.xml", "concat(/root/Other/@keep, \" \", /root/Other)"));
    EXPECT_EQ("2", xpath("Version.xml", "count(/root/*)"));
    EXPECT_FALSE(exists("VersionB.xml"));

    VersionListManager again;
    ASSERT_TRUE(again.initialize(filePath()));
    EXPECT_EQ(L"2.0.1 ß", again.getVersion());
}

TEST_F(VersionListTest, SaveNeverCreatesTheElementOrTheFile) {
    const std::string text = "<?xml version=\"1.0\" ?>\n<root><Other/></root>\n";
    datatest::writeFile(file(), text);
    VersionListManager m;
    ASSERT_TRUE(m.initialize(filePath()));
    m.setVersion(L"9");
    EXPECT_FALSE(m.save());
    EXPECT_EQ(text, datatest::readFile(file()));

    std::filesystem::remove(file());
    EXPECT_FALSE(m.save());
    EXPECT_FALSE(exists("Version.xml"));
}

TEST_F(VersionListTest, FailedWriteIsReported) {
    datatest::writeFile(file(), kDocument);
    VersionListManager m;
    ASSERT_TRUE(m.initialize(filePath()));
    m.setVersion(L"3.0");
    // Files may grow to no more than a few bytes while saving (this fails for root too).
    struct rlimit old;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = old;
    tiny.rlim_cur = 8;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &tiny));
    const bool saved = m.save();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(kDocument, datatest::readFile(file()));
}
