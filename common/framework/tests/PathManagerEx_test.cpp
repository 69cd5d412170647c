// Data-folder resolver: base folder, keys of "PathInfo.xml", folder creation and new unique folders.
#include "FrameworkRoot.h"
#include <cmnfw/PathManagerEx.h>
#include <cmnfw/Utf8.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class PathManagerExTest : public FrameworkRoot {
protected:
    fs::path base() const { return tempRoot.data() / "defaultuser"; }
    void writePathInfo(const std::string& body) const {
        tempRoot.writeFile(base() / "PathInfo.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + body);
    }
    static std::string narrow(const std::wstring& w) {
        std::string s;
        EXPECT_TRUE(utf8::ws2s(w, s));
        return s;
    }
    // Re-reads the roots from the environment, as a new process would.
    static void restartLibrary() {
        PathManagerEx::clearUp();
        j4sys_exit();
        j4sys_init();
    }
};

using Accessor = std::wstring (PathManagerEx::*)();

TEST_F(PathManagerExTest, EveryAccessorResolvesItsKeyAndCreatesTheFolder) {
    struct Case {
        Accessor get;
        const char* key;
    } cases[] = {
        {&PathManagerEx::getTitlerPath, "Titler"},
        {&PathManagerEx::getProjectPath, "Project"},
        {&PathManagerEx::getProjectsPath, "Projects"},
        {&PathManagerEx::getTemplatesPath, "Template"},
        {&PathManagerEx::getCurrentStatusPath, "CurrentStatus"},
        {&PathManagerEx::getStreamKeyPath, "StreamKey"},
        {&PathManagerEx::getSystemSettingPath, "SystemSetting"},
        {&PathManagerEx::getTitlerTemplatesPath, "TitlerTemplate"},
        {&PathManagerEx::getMPMoviesPath, "Movie"},
        {&PathManagerEx::getMoviesPath, "Movie"},
        {&PathManagerEx::getTitleImagesPath, "TitleImage"},
        {&PathManagerEx::getTitleResourcesPath, "TitleResource"},
        {&PathManagerEx::getAudiosPath, "Audio"},
        {&PathManagerEx::getFontsPath, "Font"},
        {&PathManagerEx::getVODsPath, "VOD"},
        {&PathManagerEx::getMXFsPath, "MXF"},
        {&PathManagerEx::getLogosPath, "Logo"},
        {&PathManagerEx::getTiltesPath, "Title"},
        {&PathManagerEx::getTmpPath, "tmp"},
        {&PathManagerEx::getResourcesPath, "Resource"},
        {&PathManagerEx::getDataPath, "Data"},
    };
    std::string body = "<PathInfo>\n";
    for (const auto& c : cases)
        body += std::string("  <") + c.key + " path=\"dir_" + c.key + "\"/>\n";
    body += "  <logo path=\"wrong-case\"/>\n</PathInfo>\n";
    writePathInfo(body);

    PathManagerEx* pm = PathManagerEx::getInstance();
    ASSERT_NE(pm, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        std::wstring got = (pm->*c.get)();
        EXPECT_EQ(narrow(got), (base() / ("dir_" + std::string(c.key))).string());
        EXPECT_TRUE(fs::is_directory(narrow(got)));
    }
    EXPECT_FALSE(fs::exists(base() / "wrong-case"));
    EXPECT_EQ(pm->getMPMoviesPath(), pm->getMoviesPath());
}

TEST_F(PathManagerExTest, BaseFolderFollowsTheRoots) {
    struct Case {
        const char* root; // nullptr: unset
        const char* data;
        std::string expected;
    } cases[] = {
        {nullptr, nullptr, "/orvanta/defaultuser/"},
        {"/", nullptr, "/orvanta/defaultuser/"},
        {"/", "/srv/data", "/srv/data/defaultuser/"},
        {"", "/x", "/x/defaultuser/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        c.root ? setenv("QV_ROOT", c.root, 1) : unsetenv("QV_ROOT");
        c.data ? setenv("QV_DATA", c.data, 1) : unsetenv("QV_DATA");
        restartLibrary();
        PathManagerEx* pm = PathManagerEx::getInstance();
        EXPECT_EQ(narrow(pm->getBasePath()), c.expected);
        EXPECT_EQ(narrow(pm->getPathInfoFile()), c.expected + "PathInfo.xml");
    }
    PathManagerEx::clearUp();
    j4sys_exit(); // without the library the data root is empty
    EXPECT_EQ(narrow(PathManagerEx::getInstance()->getBasePath()), "/defaultuser/");
}

TEST_F(PathManagerExTest, LongUtf8DataRootResolvesWithoutTruncation) {
    // 300 characters (more than 800 bytes) of data root, in components a file system accepts.
    std::string data = "/orvanta";
    std::wstring wide = L"/orvanta";
    for (int i = 0; i < 5; ++i) {
        data += "/";
        wide += L"/";
        for (int k = 0; k < 20; ++k) {
            data += "データ";
            wide += L"データ";
        }
    }
    ASSERT_GE(wide.size(), 300u);
    setenv("QV_DATA", data.c_str(), 1);
    restartLibrary();
    fs::path dataRoot = tempRoot.root().string() + data;
    tempRoot.writeFile(dataRoot / "defaultuser/PathInfo.xml",
                       "<PathInfo><Logo path=\"ロゴ/画像\"/></PathInfo>");

    std::wstring logos = PathManagerEx::getInstance()->getLogosPath();
    EXPECT_EQ(narrow(logos), (dataRoot / "defaultuser/ロゴ/画像").string());
    EXPECT_TRUE(fs::is_directory(dataRoot / "defaultuser/ロゴ/画像"));
}

TEST_F(PathManagerExTest, MissingOrBrokenPathInfoGivesEmptyAndIsRetried) {
    PathManagerEx* pm = PathManagerEx::getInstance();
    EXPECT_EQ(pm->getLogosPath(), L""); // no file
    writePathInfo("<PathInfo><Logo path=\"logos\"></PathInfo>");
    EXPECT_EQ(pm->getLogosPath(), L""); // not well-formed
    writePathInfo("<PathInfo><Title path=\"titles\"/></PathInfo>");
    EXPECT_EQ(pm->getLogosPath(), L""); // no element for the key
    // A map that names a folder other than a plain relative one resolves nothing: its folders would lie
    // outside the user folder, or nowhere the system put them.
    for (const char* folder :
         {"../../etc", "/etc", "logos/../../x", "logos//x", "log\x01os", "\xcc\x80x\xff"}) {
        writePathInfo(std::string("<PathInfo><Title path=\"titles\"/><Logo path=\"") + folder +
                      "\"/></PathInfo>");
        EXPECT_EQ(pm->getLogosPath(), L"") << folder;
        EXPECT_EQ(pm->getTiltesPath(), L"") << folder;
    }
    // Nor does what is not a file.
    fs::remove(base() / "PathInfo.xml");
    fs::create_directory(base() / "PathInfo.xml");
    EXPECT_EQ(pm->getLogosPath(), L"");
    fs::remove(base() / "PathInfo.xml");
    writePathInfo("<PathInfo><Logo path=\"logos\"/></PathInfo>");
    EXPECT_EQ(narrow(pm->getLogosPath()), (base() / "logos").string());
}

TEST_F(PathManagerExTest, ElementWithoutPathIsTheBaseFolderAndTheFirstElementCounts) {
    writePathInfo(
        "<PathInfo><Logo/><MXF path=\"a\"/><MXF path=\"b\"/><x><Font path=\"deep\"/></x></PathInfo>");
    PathManagerEx* pm = PathManagerEx::getInstance();
    EXPECT_EQ(narrow(pm->getLogosPath()), base().string() + "/");
    EXPECT_EQ(narrow(pm->getMXFsPath()), (base() / "a").string());
    EXPECT_EQ(pm->getFontsPath(), L""); // only children of the root count
}

TEST_F(PathManagerExTest, ResolvedFoldersAreCachedForTheLifeOfTheObject) {
    writePathInfo("<PathInfo><Logo path=\"logos\"/></PathInfo>");
    PathManagerEx* pm = PathManagerEx::getInstance();
    std::wstring first = pm->getLogosPath();
    writePathInfo("<PathInfo><Logo path=\"changed\"/></PathInfo>");
    EXPECT_EQ(pm->getLogosPath(), first);
    fs::remove(base() / "PathInfo.xml");
    EXPECT_EQ(pm->getLogosPath(), first);
}

TEST_F(PathManagerExTest, MissingNestedFoldersAreCreated) {
    writePathInfo("<PathInfo><Audio path=\"one/two\"/></PathInfo>");
    std::wstring audio = PathManagerEx::getInstance()->getAudiosPath();
    EXPECT_EQ(narrow(audio), (base() / "one/two").string());
    EXPECT_TRUE(fs::is_directory(base() / "one/two"));
}

TEST_F(PathManagerExTest, CreateNewFolderMakesUniqueFoldersInTheParent) {
    fs::create_directories(base() / "logos");
    std::wstring parent = utf8::s2wsOrReplace((base() / "logos").string());
    PathManagerEx* pm = PathManagerEx::getInstance();
    std::wstring a = pm->CreateNewFolder(parent);
    std::wstring b = pm->CreateNewFolder(parent + L"/");
    std::regex name("[0-9A-F]{32}");
    EXPECT_TRUE(std::regex_match(narrow(a), name)) << narrow(a);
    EXPECT_TRUE(std::regex_match(narrow(b), name)) << narrow(b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(fs::is_directory(base() / "logos" / narrow(a)));
    EXPECT_TRUE(fs::is_directory(base() / "logos" / narrow(b)));

    EXPECT_EQ(pm->CreateNewFolder(L""), L"");
    EXPECT_EQ(pm->CreateNewFolder(parent + L"/missing/deeper"), L"");
    EXPECT_FALSE(fs::exists(base() / "logos/missing"));
}

TEST_F(PathManagerExTest, HelpersFormHexDigits) {
    EXPECT_EQ(PathManagerEx::char_to_string(0x00), "00");
    EXPECT_EQ(PathManagerEx::char_to_string(0xAB), "AB");
    EXPECT_EQ(PathManagerEx::char_to_string(0xF5), "F5");
    EXPECT_NE(PathManagerEx::get_uuid(), PathManagerEx::get_uuid());
}

} // namespace
