// The preset and user template stores through the picker controllers: which preset set a language
// lists, the user folder order from the title files' times, renames and moves in the order file,
// picture extensions, the last-template records, deletion reports, and names that are not one path
// component. Every file written is read by xmllint.
#include "LibraryTestSupport.h"

#include <titler/TemplateManager.h>
#include <titler/TemplatePickerController.h>
#include <titler/TitleStatusReport.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>

#include <dirent.h>

#include <mutex>
#include <vector>

using namespace librarytest;

namespace {
// The readable title that the fixture writes wherever a template must parse. It names
// Titler_240.png as its small picture, the file userTemplate puts beside it; a test that needs an
// unreadable title writes other bytes instead.
const char kTitle[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<manifest type=\"archive\" version=\"2\" thumbnail-small=\"Titler_240.png\">"
    "<meta-bg resource=\"\" resource-big=\"\"/><meta-text content-count=\"0\"/></manifest>\n";

// Copies the names out and then deletes the archives, so the caller's list holds dangling pointers
// afterwards. Read anything else needed from the entries first, and pass each list only once.
std::vector<std::string> names(const QVector<Archive*>& list) {
    std::vector<std::string> out;
    for (Archive* a : list)
        out.push_back(a->getName());
    qDeleteAll(list);
    return out;
}

// Collects what the stores report while a test runs, and builds and reads the user-template folder
// for it. The reporter is process-wide and points at the fixture object, so SetUp and TearDown
// must stay paired.
class TemplateStoreTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        titlestatus::setReporter([this](FileManagerDefine::_emTITLECHANGE_TYPE type, QString path) {
            mReports.emplace_back(int(type), path.toStdString());
        });
    }
    void TearDown() override {
        // The callback holds this fixture's pointer; leaving it set would let a later report write
        // into a destroyed object.
        titlestatus::setReporter({});
        LibraryTest::TearDown();
    }
    // A template sub-folder with its title file stamped at the given time (touch -d).
    void userTemplate(const std::string& name, const char* when = nullptr) {
        // The folder carries the template's name while the title file inside is Titler.xml for
        // each one, which is why listings show "UserTemplate_001/Titler".
        const fs::path dir = userTemplates() / name;
        testing_support::TempRootGuard::writeFile(dir / "Titler.xml", kTitle);
        testing_support::TempRootGuard::writeFile(dir / "Titler_240.png", "png");
        // Without a time the title file keeps the moment it was written, which is enough for tests
        // that do not depend on order.
        if (when) {
            bool ok = false;
            run("touch", {"-d", when, QString::fromStdString((dir / "Titler.xml").string())}, &ok);
            // A fatal assertion in a helper leaves only the helper: the test is marked failed but
            // its body goes on.
            ASSERT_TRUE(ok);
        }
    }
    // The order file's entries, read by xmllint.
    std::vector<std::string> order() {
        const fs::path f = userTemplates() / ".order.xml";
        EXPECT_TRUE(xmllintAccepts(f));
        std::vector<std::string> out;
        // The leading "0" makes an empty xpath result read as 0 instead of making stoi throw; a
        // count of "5" becomes "05", still 5.
        const int count = std::stoi("0" + xpath(f, "count(/manifest/index)"));
        // XPath positions start at 1 but the stored values start at 0, so index[1] must carry
        // value "0". Checking this on every call also proves that entries are renumbered without
        // gaps after a move or a deletion.
        for (int k = 1; k <= count; ++k) {
            const std::string at = "/manifest/index[" + std::to_string(k) + "]";
            EXPECT_EQ(xpath(f, "string(" + at + "/@value)"), std::to_string(k - 1));
            out.push_back(xpath(f, "string(" + at + "/@file-path)"));
        }
        return out;
    }
    // The type and path of each report, in order of arrival; the type is kept as an int so that a
    // whole pair can be compared at once.
    std::vector<std::pair<int, std::string>> mReports;
};

// Global because the log hook is a plain function pointer and cannot capture a test's locals.
std::vector<std::string> gLines;
std::mutex gLinesLock;
// Copies the text into a string, so the line's buffer need not outlive the call.
void keepLine(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gLinesLock);
    gLines.push_back(line);
}
} // namespace

TEST_F(TemplateStoreTest, LanguagesListTheirPresetSetsAndKeepTheirOwnLastTemplate) {
    // The flag outranks the language: English with the flag set lists templates_chs, the same
    // folder as Chinese without it.
    struct Case {
        SystemSetupDef::emSystemLanguageType language;
        bool model;
        const char* folder;
    } cases[] = {
        {SystemSetupDef::SYSTEM_LANGUAGE_NONE, false, "templates_en"},
        {SystemSetupDef::SYSTEM_ENGLISH, false, "templates_en"},
        {SystemSetupDef::SYSTEM_CHINESE, false, "templates_chs"},
        {SystemSetupDef::SYSTEM_ENGLISH, true, "templates_chs"},
    };
    TemplatePickerController presets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Must come before the save below: saveSelectedTemplate is given no language, and its
        // record is expected in the folder listed last.
        QVector<Archive*> list = presets.getTemplates(c.language, c.model);
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list[0]->getPath(), (templates() / c.folder / "LowerThird.xml").string());
        EXPECT_EQ(list[0]->getOrder(), "1");
        // This frees the archives, so the checks on list[0] have to stand above it.
        EXPECT_EQ(names(list), (std::vector<std::string>{"LowerThird", "Caption"}));

        const std::string picked = (templates() / c.folder / "Caption.xml").string();
        presets.saveSelectedTemplate(picked);
        const fs::path record = templates() / c.folder / "TitlerLastPathSetting.xml";
        ASSERT_TRUE(xmllintAccepts(record));
        EXPECT_EQ(xpath(record, "string(/manifest/last-template/@path)"), picked);
        EXPECT_EQ(presets.getLastSelectedTemplate(), picked);
    }
    // A last template whose file has gone reads as none; the record stays.
    fs::remove(templates() / "templates_chs" / "Caption.xml");
    EXPECT_EQ(presets.getLastSelectedTemplate(), "");
    EXPECT_TRUE(fs::exists(templates() / "templates_chs" / "TitlerLastPathSetting.xml"));
}

TEST_F(TemplateStoreTest, UserTemplatesAreOrderedByTheirTitleFilesTimes) {
    userTemplate("UserTemplate_003", "2026-01-03 10:00:00.5");
    userTemplate("UserTemplate_001", "2026-01-01 10:00:00.5");
    // Same second as UserTemplate_001, 0.2 s later: a comparison of whole seconds would see a tie
    // here. The folders are also made out of time order, with the latest first, so creation order
    // cannot pass for the right answer.
    userTemplate("UserTemplate_002", "2026-01-01 10:00:00.7");
    userTemplate("SameA", "2026-01-02 10:00:00");
    userTemplate("SameB", "2026-01-02 10:00:00");
    // Only N.xml: "ERROR ERROR." and left out; nothing: left out; a plain file: left out.
    testing_support::TempRootGuard::writeFile(userTemplates() / "OnlyOwn" / "OnlyOwn.xml", kTitle);
    fs::create_directories(userTemplates() / "Empty");
    testing_support::TempRootGuard::writeFile(userTemplates() / "loose.xml", kTitle);

    // The two of equal time in the order the directory walk meets them.
    std::vector<std::string> walk;
    // The file system decides this order, so it cannot be written down as a constant. The walk
    // comes after the last folder is made, since adding entries may change it.
    DIR* d = opendir(userTemplates().c_str());
    while (dirent* e = readdir(d))
        if (std::string(e->d_name).rfind("Same", 0) == 0)
            walk.push_back(e->d_name);
    closedir(d);
    // Guards walk[0] and walk[1] in the expectations below.
    ASSERT_EQ(walk.size(), 2u);

    UserTemplatePickerController users;
    EXPECT_EQ(
        names(users.getTemplates()),
        (std::vector<std::string>{"UserTemplate_001/Titler", "UserTemplate_002/Titler", walk[0] + "/Titler",
                                  walk[1] + "/Titler", "UserTemplate_003/Titler"}));
    // The listing drops ".xml" from each name while the order file keeps it; the sequence is the
    // same.
    EXPECT_EQ(order(), (std::vector<std::string>{"UserTemplate_001/Titler.xml", "UserTemplate_002/Titler.xml",
                                                 walk[0] + "/Titler.xml", walk[1] + "/Titler.xml",
                                                 "UserTemplate_003/Titler.xml"}));

    // Adding a listed name moves it to the end, listed once; a rename keeps the place and the value.
    EXPECT_EQ(users.addNewTemplateToLastInOrderXml("UserTemplate_001"), 1);
    users.renameInOrderXml("UserTemplate_002", "Renamed");
    EXPECT_EQ(order(), (std::vector<std::string>{"Renamed/Titler.xml", walk[0] + "/Titler.xml",
                                                 walk[1] + "/Titler.xml", "UserTemplate_003/Titler.xml",
                                                 "UserTemplate_001/Titler.xml"}));
    EXPECT_EQ(UserTemplateManager::getInstance()->renameInOrderXml("NotListed", "X"), 0);

    // The user store's last template lives in the user-template folder.
    const std::string picked = (userTemplates() / "UserTemplate_003" / "Titler.xml").string();
    users.saveSelectedTemplate(picked);
    EXPECT_TRUE(xmllintAccepts(userTemplates() / "TitlerLastPathSetting.xml"));
    EXPECT_EQ(users.getLastSelectedTemplate(), picked);
}

TEST_F(TemplateStoreTest, ANewTitleFileNamesThePicturesWithTheirOwnExtension) {
    struct Case {
        const char* folder;
        std::vector<const char*> files;
        // The thumbnail-small expected in the new title: the picture's name exactly as it stands
        // on disk, capitals included, or the bare stem "Titler_240" when the folder has no such
        // picture.
        const char* small;
    } cases[] = {
        {"Capitals",
         {"Titler_240.PNG", "Titler_source_1280.PNG", "Titler_source_1920.PNG"},
         "Titler_240.PNG"},
        {"Jpeg", {"notes.txt", "Titler_240.jpeg"}, "Titler_240.jpeg"},
        {"NoPictures", {"notes.txt"}, "Titler_240"},
    };
    UserTemplatePickerController users;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        for (const char* f : c.files)
            testing_support::TempRootGuard::writeFile(userTemplates() / c.folder / f, "x");
        Archive a;
        ASSERT_EQ(users.createNewTemplateXml(c.folder, &a), 1);
        const fs::path title = userTemplates() / c.folder / "Titler.xml";
        ASSERT_TRUE(xmllintAccepts(title));
        EXPECT_EQ(xpath(title, "string(/manifest/@thumbnail-small)"), c.small);
        Archive back;
        EXPECT_EQ(users.loadTemplate(c.folder, &back), 1);
        // Loading by folder gives the folder's name alone, "Capitals", where getTemplates would
        // give "Capitals/Titler".
        EXPECT_EQ(back.getName(), c.folder);
        EXPECT_EQ(back.getThumbnailSmall(), c.small);
    }
    Archive a;
    // A new title needs an existing folder: a missing one and a plain file in its place both give
    // 0.
    EXPECT_EQ(users.createNewTemplateXml("Missing", &a), 0);
    testing_support::TempRootGuard::writeFile(userTemplates() / "AFile", "x");
    EXPECT_EQ(users.createNewTemplateXml("AFile", &a), 0);
}

TEST_F(TemplateStoreTest, ADeletedTemplateIsReportedOnceAndAFailedOneNot) {
    userTemplate("UserTemplate_001", "2026-01-01 10:00:00");
    userTemplate("UserTemplate_002", "2026-01-02 10:00:00");
    UserTemplatePickerController users;
    const std::string path = (userTemplates() / "UserTemplate_001" / "Titler.xml").string();
    // Saved before the deletion so that the last check can show the record no longer yields a
    // path.
    users.saveSelectedTemplate(path);
    // The argument is the title file's path, but the whole sub-folder goes with it.
    EXPECT_EQ(users.deleteTemplate(path), 1);
    EXPECT_FALSE(fs::exists(userTemplates() / "UserTemplate_001"));
    ASSERT_EQ(mReports.size(), 1u);
    EXPECT_EQ(mReports[0], (std::pair<int, std::string>(FileManagerDefine::TITLECHANGE_USER_TEMPLATE, path)));
    EXPECT_EQ(order(), (std::vector<std::string>{"UserTemplate_002/Titler.xml"}));
    EXPECT_EQ(users.getLastSelectedTemplate(), "") << "the last template has gone";

    // A title file that does not read: the folder goes, the result is 0 and nothing is reported.
    testing_support::TempRootGuard::writeFile(userTemplates() / "Broken" / "Titler.xml", "not xml");
    EXPECT_EQ(users.deleteTemplate((userTemplates() / "Broken" / "Titler.xml").string()), 0);
    EXPECT_EQ(mReports.size(), 1u);
}

// The user templates' order is written again from their folders whenever the store opens: whatever lies
// in its place costs no template, and what cannot be read there is said once, with its path (by the
// store when it wrote the order again, by the order's reader when it could not).
TEST_F(TemplateStoreTest, AnOrderThatCannotBeReadIsWrittenAgainAndSaidOnce) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* said; // nullptr: nothing to say
    };
    const std::vector<Case> cases = {
        {"a readable order",
         [](const fs::path& f) { testing_support::TempRootGuard::writeFile(f, "<manifest/>"); }, nullptr},
        {"none", [](const fs::path&) {}, nullptr},
        {"emptied", [](const fs::path& f) { testing_support::TempRootGuard::writeFile(f, ""); },
         "written again from the template folders"},
        {"bytes",
         [](const fs::path& f) {
             // The explicit length keeps the zero byte inside the string; without it the text
             // would end there. Seven is the six written characters plus the literal's own
             // terminator.
             testing_support::TempRootGuard::writeFile(f, std::string("\x89PNG\0\xff", 7));
         },
         "written again from the template folders"},
        {"a link to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
         "written again from the template folders"},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); },
         "its folder is read as one without an order file"},
    };
    INIT_LOGGING(L"titler_tests");
    j4sys_set_log_hook(&keepLine, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forget();
        // Removes a link left by the previous case without following it, so /dev/zero itself is
        // not touched.
        fs::remove_all(userTemplates());
        userTemplate("UserTemplate_001", "2026-01-01 10:00:00");
        userTemplate("UserTemplate_002", "2026-01-02 10:00:00");
        const fs::path file = userTemplates() / ".order.xml";
        c.make(file);
        // Cleared just before the store opens, so only lines from this case are counted.
        gLines.clear();
        UserTemplatePickerController users;
        EXPECT_EQ(names(users.getTemplates()).size(), fs::is_directory(file) ? 0u : 2u);
        // A second rewrite on top of the one at opening; the count below must still be one.
        users.reCreateNewOrderXml();
        if (!fs::is_directory(file)) {
            EXPECT_EQ(order(), (std::vector<std::string>{"UserTemplate_001/Titler.xml",
                                                         "UserTemplate_002/Titler.xml"}));
        }
        // Taken only after the last store call of the case. The hook locks the same non-recursive
        // mutex, so a line logged from this thread while it is held would deadlock.
        std::lock_guard<std::mutex> lock(gLinesLock);
        const auto naming = std::count_if(gLines.begin(), gLines.end(), [&](const std::string& l) {
            return l.find(file.string() + " cannot be read (") != std::string::npos;
        });
        if (!c.said) {
            EXPECT_EQ(naming, 0);
            continue;
        }
        EXPECT_EQ(naming, 1);
        // The phrase may stand in a different line from the one counted above, as long as that
        // line also names the order file.
        EXPECT_TRUE(std::any_of(gLines.begin(), gLines.end(), [&](const std::string& l) {
            return l.find(file.string()) != std::string::npos && l.find(c.said) != std::string::npos;
        }));
    }
    // The hook goes before logging is shut down, and no later test adds to gLines.
    j4sys_set_log_hook(nullptr, nullptr);
    UNINIT_LOGGING();
}

// Names and paths that are not one template's own sub-folder change nothing anywhere in the root.
TEST_F(TemplateStoreTest, NamesThatAreNotOnePathComponentChangeNothing) {
    userTemplate("UserTemplate_001", "2026-01-01 10:00:00");
    const fs::path titles = user() / "data" / "Titles" / "Folder1";
    testing_support::TempRootGuard::writeFile(titles / "t.xml", kTitle);
    // A real title under the store's own file name, so a path that escaped the store would find
    // something to load or delete.
    testing_support::TempRootGuard::writeFile(titles / "Titler.xml", kTitle);
    UserTemplatePickerController users;
    // Listing first lets the store write its order file, so that the file is already part of the
    // snapshot.
    users.getTemplates();
    const auto before = snapshot(mRoot.root());

    for (const char* name : {"", ".", "..", "a/b", "../x", "../../data/Titles/Folder1"}) {
        SCOPED_TRACE(name);
        Archive a;
        EXPECT_EQ(users.createNewTemplateXml(name, &a), 0);
        EXPECT_EQ(users.loadTemplate(name, &a), 0);
        // The bad name is tried both as the new name and as the old one; the results are ignored
        // because the snapshot shows whether anything was written.
        users.renameInOrderXml("UserTemplate_001", name);
        users.renameInOrderXml(name, "UserTemplate_009");
    }
    const std::string u = userTemplates().string();
    // Paths outside the store, paths that leave it through "..", and paths whose parent is the
    // store folder itself. For u + "/Titler.xml", deleting the parent folder would take every
    // template with it.
    for (const std::string& path :
         {(titles / "t.xml").string(), u + "/Titler.xml", u + "/.order.xml", u + "/../Titles/Folder1/t.xml",
          u + "/UserTemplate_001/../../Titles/Folder1/Titler.xml", u + "/../Titles/Folder1/Titler.xml",
          u + "/./Titler.xml", u + "/", std::string(), u + "/UserTemplate_001/"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(users.deleteTemplate(path), 0);
    }
    EXPECT_EQ(snapshot(mRoot.root()), before);
    EXPECT_TRUE(mReports.empty());
}
