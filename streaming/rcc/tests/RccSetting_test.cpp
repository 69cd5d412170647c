// The settings and their line file: the 24 names, the column-15 form, both line readers, and the
// file written whole with mode 0600.
#include <streaming_rcc/RccSetting.h>

#include "RccEnv.h"

#include <cmnfw/IXMLLoader.h>
#include <fixtures/TempRoot.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using testing_support::TempRootGuard;

// A final newline does not add an empty entry, so 24 lines that each end in one give 24 entries. A
// carriage return stays part of its line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override { rccTestRoot(); }
    // Looks like a guard of the test's own but returns the root shared by the program. Files stay
    // there from one test to the next, so each test writes the files it relies on.
    struct Root {
        std::filesystem::path root() const { return rccTestRoot().root(); }
    } tempRoot;
};

TEST_F(Settings, SavesTwentyFourLinesInColumnFormWithOwnerOnlyMode) {
    RccSetting s;
    s.setAttribute("NOSUCH", "x"); // never added
    const std::string path = (tempRoot.root() / "a.sav").string();
    ASSERT_TRUE(s.save(path));
    const auto l = lines(TempRootGuard::readFile(path));
    ASSERT_EQ(l.size(), 24u);
    // The name is padded to 15 characters: CAPTURE has 7, so 8 spaces follow, and with STOP the
    // line is 19 long.
    EXPECT_EQ(l[0], "CAPTURE        STOP");
    EXPECT_EQ(l[0].size(), 19u);
    EXPECT_EQ(l[1], "PUBLISHER      STOP");
    EXPECT_EQ(l[3], "URL            ");
    // This name fills all 15 columns by itself, so a single space is added and the value starts
    // one column later than elsewhere.
    EXPECT_EQ(l[20], "BUFFERTHRESHOLD 64");
    EXPECT_EQ(l[23], "MAXSESSIONNUM  8");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Settings, NamesAreCaseSensitiveAndUnknownNamesIgnored) {
    RccSetting s;
    EXPECT_EQ(s.getAttribute("PORT"), "4325");
    EXPECT_EQ(s.getAttribute("port"), "");
    s.setAttribute("port", "1");
    EXPECT_EQ(s.getAttribute("PORT"), "4325");
}

TEST_F(Settings, LoadReadsNameAndValueOfEachLine) {
    struct Case {
        const char* line;
        const char* name;
        const char* value;
    } cases[] = {
        {"PORT\t5000\r", "PORT", "5000"},
        {"URL", "URL", ""},
        {"AFILE   /a b/c.f4v", "AFILE", "/a b/c.f4v"},
        {"VWIDTH 1280", "VWIDTH", "1280"},
    };
    for (const Case& c : cases) {
        RccSetting s;
        // URL gets a value first, so the line that holds the bare name URL is seen to clear it and
        // not merely to leave it empty.
        s.setAttribute("URL", "rtmp://x/y");
        const std::string path = (tempRoot.root() / "in.sav").string();
        // The second newline adds a blank line, which must neither end the load in failure nor
        // change a setting.
        TempRootGuard::writeFile(path, std::string(c.line) + "\n\n");
        EXPECT_TRUE(s.load(path)) << c.line;
        EXPECT_EQ(s.getAttribute(c.name), c.value) << c.line;
    }
}

TEST_F(Settings, LoadOfMissingOrEmptyFileFailsAndChangesNothing) {
    RccSetting s;
    EXPECT_FALSE(s.load((tempRoot.root() / "missing.sav").string()));
    const std::string empty = (tempRoot.root() / "empty.sav").string();
    // A file of blank lines holds no setting and counts as empty, so load() reports failure just
    // as for a missing file.
    TempRootGuard::writeFile(empty, "\n\n");
    EXPECT_FALSE(s.load(empty));
    EXPECT_EQ(s.getAttribute("CAPTURE"), "STOP");
}

TEST_F(Settings, LoadStringSkipsReplyCodes) {
    RccSetting s;
    // The leading number is a reply code and is passed over, so PORT is taken as the name and 5000
    // as its value.
    EXPECT_TRUE(s.loadstring("200 PORT 5000\n"));
    EXPECT_EQ(s.getAttribute("PORT"), "5000");
    // One string may hold several replies, separated by tabs or spaces and ended by CRLF or LF.
    EXPECT_TRUE(s.loadstring("236\tVWIDTH\t1280\r\n290 VRATE 25\n"));
    EXPECT_EQ(s.getAttribute("VWIDTH"), "1280");
    EXPECT_EQ(s.getAttribute("VRATE"), "25");
    EXPECT_FALSE(s.loadstring(""));
}

TEST_F(Settings, SaveRoundTripsThroughLoad) {
    RccSetting a, b;
    a.setAttribute("URL", "rtmp://127.0.0.1/live/abc");
    a.setAttribute("AFILE", "/v/a b.f4v");
    const std::string path = (tempRoot.root() / "rt.sav").string();
    ASSERT_TRUE(a.save(path));
    ASSERT_TRUE(b.load(path));
    // Comparing the whole text covers every setting, those left at their initial values as well as
    // the two changed above.
    EXPECT_EQ(b.toText(), a.toText());
}

TEST_F(Settings, SaveToAMissingFolderOrEmptyPathFails) {
    RccSetting s;
    // save() does not create the folder it is given.
    EXPECT_FALSE(s.save((tempRoot.root() / "nofolder" / "x.sav").string()));
    EXPECT_FALSE(s.save(""));
}

TEST_F(Settings, LastDataLivesInTheStreamingTempFolder) {
    const std::string path = rccLastDataPath();
    EXPECT_NE(path.find("/defaultuser/tmp/Streaming/LastData.sav"), std::string::npos) << path;
    // rfind with position 0 can match only at the start, so this asks whether the path begins with
    // the root.
    EXPECT_EQ(path.rfind(tempRoot.root().string(), 0), 0u) << path;
}

// The factory defaults are the settings' own initial values, in an owner-only file.
TEST_F(Settings, FactoryDefaultsMatchTheInitialValues) {
    for (const char* dest : {"DefaultData_ZJ", "DefaultData_CN"}) {
        const std::string file = std::string(FACTORY_STAGE) + "/" + dest +
                                 "/resources/SystemSetting/StreamControlCenterSetting.xml";
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
        IXMLLoader* xml = IXMLLoader::getInstance();
        ASSERT_TRUE(xml->load(file));
        xml->selectRootNode();
        // A fresh object and not the shared one, whose values may have been changed elsewhere in
        // the program.
        RccSetting initial;
        // Eighteen of the 24 names; run states such as CAPTURE and PUBLISHER are not among them.
        for (const char* name : {"PORT", "MAXSESSIONNUM", "URL", "AFILE", "AINPUT", "ACODEC", "ABITRATE",
                                 "ACBITRATE", "ARATE", "VINPUT", "VCODEC", "VBITRATE", "VCBITRATE", "VRATE",
                                 "VCRATE", "VWIDTH", "VVRATE", "BUFFERTHRESHOLD"})
            EXPECT_EQ(xml->getAttribute("DefaultSetting", name), initial.getAttribute(name)) << name;
    }
}

} // namespace
