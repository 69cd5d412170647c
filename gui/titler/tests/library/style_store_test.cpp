// The last text style in "TitlerFontPropertySetting.xml": what is written (attribute order, the
// truncated blur) read by xmllint and grep, what loads over the defaults, and a failed write.
#include "LibraryTestSupport.h"

#include <titler/SettingManager.h>

#include <csignal>
#include <fstream>
#include <regex>

#include <sys/resource.h>

using namespace librarytest;

namespace {
class StyleStoreTest : public LibraryTest {
protected:
    fs::path file() const { return systemSetting() / "TitlerFontPropertySetting.xml"; }
    void write(const std::string& xml) { testing_support::TempRootGuard::writeFile(file(), xml); }
};

// The values of a style nobody has touched. After a failed load they show that the style passed in
// was left as it was.
void expectDefaults(const FontStyle& s) {
    EXPECT_EQ(s.getSize(), 96);
    EXPECT_EQ(s.getFamily(), "KDT");
    EXPECT_EQ(s.getColor(), "#FFFFFF");
    EXPECT_EQ(s.getKerning(), 100);
    EXPECT_EQ(s.getAlign(), -1);
    EXPECT_EQ(s.getEdgePoint()->getEdgeColor(), "#000000");
    EXPECT_EQ(s.getEdgePoint()->getEdgeWidth(), 2);
    EXPECT_EQ(s.getShadowPoint()->getShadowColor(), "#123123");
    EXPECT_EQ(s.getShadowPoint()->getShadowDirectionX(), 0);
    EXPECT_EQ(s.getShadowPoint()->getShadowDirectionY(), 0);
    EXPECT_DOUBLE_EQ(s.getShadowPoint()->getShadowBlurRadius(), 18.3);
}
} // namespace

TEST_F(StyleStoreTest, TheStyleIsWrittenInOrderWithAWholeBlurAndReadsBack) {
    // Only some values are set. The blur and the alignment keep their defaults, so the test also
    // covers how 18.3 and -1 are written.
    SettingManager settings;
    ASSERT_EQ(settings.filePath(), file().string());
    FontStyle style;
    style.setFamily("KDT Japanese Pro");
    style.setSize(120);
    style.setBold(1);
    style.setKerning(80);
    TEdge edge;
    edge.setEdgeColor("#C80000");
    edge.setEdgeWidth(5);
    style.setEdgePoint(edge);
    ASSERT_EQ(settings.saveLastTextParameter(&style), 1);
    ASSERT_TRUE(xmllintAccepts(file()));

    // The attribute names in the order they stand in the file.
    const std::string text = testing_support::TempRootGuard::readFile(file());
    std::vector<std::string> names;
    const std::regex attribute(R"(([a-z-]+)=")");
    // The text is cut at the font-style element, so that the attributes of the XML declaration and
    // the manifest do not enter the list.
    const std::string element = text.substr(text.find("<font-style"));
    for (std::sregex_iterator it(element.begin(), element.end(), attribute), end; it != end; ++it)
        names.push_back((*it)[1]);
    EXPECT_EQ(names,
              (std::vector<std::string>{"family", "size", "color", "bold", "italic", "kerning", "align",
                                        "shadow", "shadow-color", "shadow-direction-x", "shadow-direction-y",
                                        "shadow-blur-radius", "edge", "edge-width", "edge-color"}));
    EXPECT_EQ(xpath(file(), "string(/manifest/@type)"), "setting");
    // The default 18.3 loses its fraction on writing, so a style saved and loaded again comes back
    // with 18.
    EXPECT_EQ(xpath(file(), "string(/manifest/font-style/@shadow-blur-radius)"), "18");
    EXPECT_EQ(xpath(file(), "string(/manifest/font-style/@family)"), "KDT Japanese Pro");
    // A search backwards from position 0 can match only at the very start, so this checks that the
    // declaration opens the file.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);

    FontStyle back;
    // A new SettingManager loads into a new style, so the values have to come from the file.
    ASSERT_EQ(SettingManager().loadLastTextParameter(&back), 1);
    EXPECT_EQ(back.getFamily(), "KDT Japanese Pro");
    EXPECT_EQ(back.getSize(), 120);
    EXPECT_EQ(back.getBold(), 1);
    EXPECT_EQ(back.getKerning(), 80);
    EXPECT_EQ(back.getAlign(), -1);
    EXPECT_EQ(back.getEdgePoint()->getEdgeColor(), "#C80000");
    EXPECT_EQ(back.getEdgePoint()->getEdgeWidth(), 5);
    EXPECT_DOUBLE_EQ(back.getShadowPoint()->getShadowBlurRadius(), 18);
}

TEST_F(StyleStoreTest, WhatLoadsAndWhatDoesNot) {
    // A failed load returns 0 and leaves the defaults. The last case shows that the root's name is
    // not checked: a font-style element under it is enough.
    struct Case {
        const char* name;
        const char* xml; // nullptr: no file
        int result;
    } cases[] = {
        {"no file", nullptr, 0},
        {"not XML", "<manifest><font-style size=\"3\"", 0},
        {"no font-style", "<manifest type=\"setting\"><other size=\"3\"/></manifest>", 0},
        {"another root", "<settings><font-style size=\"50\" family=\"KDT\"/></settings>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the round before. On a missing file this does nothing and raises no
        // error.
        fs::remove(file());
        if (c.xml)
            write(c.xml);
        FontStyle style;
        EXPECT_EQ(SettingManager().loadLastTextParameter(&style), c.result);
        if (c.result == 0)
            expectDefaults(style);
        else
            EXPECT_EQ(style.getSize(), 50);
    }
    EXPECT_EQ(SettingManager().loadLastTextParameter(nullptr), 0);
    EXPECT_EQ(SettingManager().saveLastTextParameter(nullptr), 0);
}

TEST_F(StyleStoreTest, MissingAttributesReadAsZeroOrEmptyNotAsTheDefaults) {
    // Numbers are read up to the first character that does not fit: "72px" gives 72, "7.9" gives 7
    // and "x" gives 0.
    write("<?xml version=\"1.0\"?><manifest type=\"setting\"><font-style size=\"72px\" "
          "shadow-blur-radius=\"7.9\" edge-width=\"x\"/></manifest>");
    FontStyle style;
    ASSERT_EQ(SettingManager().loadLastTextParameter(&style), 1);
    EXPECT_EQ(style.getSize(), 72) << "the leading number";
    // Once a font-style element is found the defaults no longer count: the missing kerning becomes
    // 0 and not 100, and the alignment 0 and not -1.
    EXPECT_EQ(style.getKerning(), 0);
    EXPECT_EQ(style.getAlign(), 0);
    EXPECT_EQ(style.getFamily(), "");
    EXPECT_EQ(style.getColor(), "");
    EXPECT_EQ(style.getShadowPoint()->getShadowColor(), "");
    EXPECT_DOUBLE_EQ(style.getShadowPoint()->getShadowBlurRadius(), 7);
    EXPECT_EQ(style.getEdgePoint()->getEdgeWidth(), 0);
    EXPECT_EQ(style.getEdgePoint()->getEdgeColor(), "");
}

// A write that fails (here the file-size limit stops it) returns 0 and leaves the old file whole.
TEST_F(StyleStoreTest, AFailedWriteReturnsZeroAndKeepsTheOldFile) {
    FontStyle style;
    ASSERT_EQ(SettingManager().saveLastTextParameter(&style), 1);
    const std::string before = testing_support::TempRootGuard::readFile(file());
    style.setSize(11);
    rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the file-size limit raises SIGXFSZ, which by default ends the process. Ignored,
    // it lets the write fail with an error that the code can handle.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // The file needs more than 16 bytes, so the write has to fail. Only the soft limit is lowered,
    // which allows the old one to be set again afterwards.
    small.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = SettingManager().saveLastTextParameter(&style);
    // The limit applies to the whole process, so it is lifted before any check, whose output may
    // itself go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(testing_support::TempRootGuard::readFile(file()), before);
    // Looks for names that start with the setting file's own name and a further dot. The setting
    // file itself does not match.
    for (auto& e : fs::directory_iterator(systemSetting()))
        EXPECT_NE(e.path().filename().string().rfind("TitlerFontPropertySetting.xml.", 0), 0u)
            << "no temporary file is left: " << e.path();
}

TEST(FontStyleValue, CopiesAreDeepAndSelfAssignmentKeepsTheStyle) {
    FontStyle a;
    a.setFamily("DFHeiW5-A");
    TShadow s;
    s.setShadowColor("#010203");
    a.setShadowPoint(s);
    FontStyle b(a);
    // The change goes through the copy's own shadow. If both styles shared one, the colour of a
    // would change too.
    b.getShadowPoint()->setShadowColor("#FFFFFF");
    EXPECT_EQ(a.getShadowPoint()->getShadowColor(), "#010203");
    FontStyle c;
    c = a;
    EXPECT_EQ(c.getFamily(), "DFHeiW5-A");
    // Assignment has to give c a shadow object of its own, not the pointer held by a.
    EXPECT_NE(c.getShadowPoint(), a.getShadowPoint());
    EXPECT_EQ(c.getShadowPoint()->getShadowColor(), "#010203");
    // The reference makes this a true self-assignment. An operator that dropped its own shadow
    // before copying would lose the colour here.
    FontStyle& self = c;
    c = self;
    EXPECT_EQ(c.getShadowPoint()->getShadowColor(), "#010203");
}
