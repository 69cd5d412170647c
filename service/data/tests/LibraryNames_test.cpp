// Names from outside that must stay one path component: the file names a logo or template import
// derives its name from, font names and template rename targets. A refused name leaves the whole
// test root as it was.
#include "DataLogoManager.h"
#include "FontDataManager.h"
#include "LibraryRoot.h"
#include "UserTemplateFileManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using datatest::writeFile;

namespace {

struct HostileName {
    const char* label;
    std::string name;
    // Which entry points see it: a name with a "/" is a path whose file name may be fine, so only the
    // named entry points get it; ".png" is a fine font or folder name, refused only where a name is
    // derived from it by dropping the extension.
    bool derivedNames;
    bool givenNames;
};

void PrintTo(const HostileName& h, std::ostream* os) {
    *os << h.label;
}

const HostileName kHostile[] = {
    {"Empty", "", true, true},
    {"Dot", ".", true, true},
    {"DotDot", "..", true, true},
    {"DotPng", ".png", true, false},
    {"DotDotPng", "..png", true, false},
    {"DotDotDotPng", "...png", true, false},
    {"Slash", "a/b", false, true},
    {"LineEnd", "x\n.png", true, true},
    {"Bytes256", std::string(256, 'n'), true, true},
};

class HostileNames : public LibraryRoot, public ::testing::WithParamInterface<HostileName> {
protected:
    void SetUp() override {
        LibraryRoot::SetUp();
        fs::create_directories(logos());
        fs::create_directories(fonts());
        fs::create_directories(templates());
        libtest::writePng(sources() + "/Sea.png", 16, 16);
        writeFile(fonts() + "/Arial.TTF", "font");
        // Every entry point sees a library that already holds one item.
        ASSERT_TRUE(logoLibrary.initialize(wide(logos())));
        std::wstring folder;
        int id = 0;
        bool overwritten = false;
        logoLibrary.import(wide(sources() + "/Sea.png"), folder, id, overwritten);
        ASSERT_TRUE(logoLibrary.resizeImages(wide(sources() + "/Sea.png"), folder));
        ASSERT_TRUE(fontLibrary.initialize());
        ASSERT_TRUE(templateLibrary.initialize());
        seaTemplate = templateLibrary.importUserTemplate(wide(sources() + "/Sea.png"), L"");
        ASSERT_NE(nullptr, seaTemplate);
    }
    // The source file a path-taking import is given: the hostile text as its file name.
    std::string sourceNamed(const std::string& name) {
        const std::string path = sources() + "/" + name;
        if (!name.empty() && name != "." && name != ".." && name.size() <= 255)
            libtest::writePng(path, 16, 16);
        return path;
    }
    std::map<std::string, std::string> rootSnapshot() { return libtest::snapshot(tempRoot.root().string()); }

    DataLogoManager logoLibrary;
    FontDataManager fontLibrary;
    UserTemplateFileManager templateLibrary;
    FileManagerDefine::_tagFileInfo* seaTemplate = nullptr;
};

TEST_P(HostileNames, AreRefusedAndTouchNothing) {
    const HostileName& h = GetParam();
    const std::string source = h.derivedNames ? sourceNamed(h.name) : std::string();
    const auto before = rootSnapshot();
    const int logos = logoLibrary.getCount();

    if (h.derivedNames) {
        std::wstring folder = L"unchanged";
        int id = 0;
        bool overwritten = true;
        logoLibrary.import(wide(source), folder, id, overwritten);
        EXPECT_EQ(-1, id);
        EXPECT_FALSE(overwritten);
        EXPECT_EQ(L"", folder);
        EXPECT_FALSE(logoLibrary.resizeImages(wide(source), folder));
        EXPECT_EQ(logos, logoLibrary.getCount());

        EXPECT_EQ(nullptr, templateLibrary.importUserTemplate(wide(source), L""));
        EXPECT_EQ(1, templateLibrary.getTitlerTemplateDataCount());
    }
    if (h.givenNames) {
        std::wstring folder;
        int id = 0;
        bool exists = true;
        fontLibrary.import(wide(h.name), folder, id, exists);
        EXPECT_EQ(-1, id);
        EXPECT_FALSE(exists);
        EXPECT_EQ(1u, fontLibrary.getFontDataList()->size());

        EXPECT_FALSE(templateLibrary.renameTitlerTemplateData(seaTemplate->iID, wide(h.name)));
        EXPECT_EQ(L"Sea", seaTemplate->wstrName);
    }

    EXPECT_EQ(before, rootSnapshot());
}

INSTANTIATE_TEST_SUITE_P(Table, HostileNames, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileName>& info) {
                             return std::string(info.param.label);
                         });

} // namespace
