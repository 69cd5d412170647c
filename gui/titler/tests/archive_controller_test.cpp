// The title archive controller on temporary trees: which titles count, which are deleted as no longer
// listed, re-created order files and the free user-template name. Every order file written is checked
// by xmllint.
#include "TitlerTestSupport.h"

#include <titler/ArchiveController.h>

#include <titlemodel/IArchiveManager.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>

#include <spawn.h>
#include <sys/wait.h>

using titlertest::TitlerTest;
namespace fs = std::filesystem;

// POSIX leaves this declaration to the program; passing it to posix_spawn gives xmllint the test's
// own environment.
extern char** environ;

namespace {
// The smallest title these tests use: a well-formed manifest of type "archive". The same text
// serves for all of them, since the tests tell titles apart by file name.
const char kTitle[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<manifest type=\"archive\"><meta-bg/><meta-text/></manifest>\n";

bool xmllintAccepts(const fs::path& file) {
    const std::string f = file.string();
    const char* argv[] = {XMLLINT, "--noout", f.c_str(), nullptr};
    pid_t pid;
    // posix_spawn returns an error number instead of setting errno, so anything but 0 means no
    // child was started and there is nothing to wait for.
    if (posix_spawn(&pid, XMLLINT, nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code has a meaning only after a normal exit, so a child ended by a signal counts as
    // a rejection.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// GoogleTest builds a new fixture for each test, so each starts with its own root and controller,
// and folder names need to differ only within one test.
class ArchiveControllerTest : public TitlerTest {
protected:
    fs::path folder(const std::string& name) {
        fs::path p = mRoot.root() / "titles" / name;
        fs::create_directories(p);
        return p;
    }
    static void write(const fs::path& p, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the controller finds the
        // complete text on disk. An existing file is replaced.
        std::ofstream(p, std::ios::binary) << text;
    }
    // Writes the order file by hand, independent of the controller's own writer. Names go in
    // unescaped, so they must hold no quotes, ampersands or angle brackets. An empty list gives
    // index-count 0 and no index element, which is a readable order that lists nothing.
    static void order(const fs::path& dir, const std::vector<std::string>& names) {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<manifest type=\"order\" index-count=\"" +
            std::to_string(names.size()) + "\">";
        for (size_t k = 0; k < names.size(); ++k)
            xml += "<index value=\"" + std::to_string(k) + "\" file-path=\"" + names[k] + "\"/>";
        write(dir / ".order.xml", xml + "</manifest>\n");
    }
    // Returns a set because directory iteration has no fixed order. Hidden files are included, so
    // the order file and any copy kept aside show up in comparisons.
    static std::set<std::string> files(const fs::path& dir) {
        std::set<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            out.insert(e.path().filename().string());
        return out;
    }
    static QString q(const fs::path& p) { return QString::fromStdString(p.string()); }
    ArchiveController mController;
};
} // namespace

// The second case pins down a shortcut: two titles on disk and two entries listed means nothing is
// deleted, although C.xml is unlisted and B.xml is absent. In the first case three files face two
// entries, so C.xml goes. A missing or unreadable order deletes nothing, while a readable one
// without entries removes both titles and spares the text file.
TEST_F(ArchiveControllerTest, UnlistedTitlesAreDeletedOnlyByAReadableOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> onDisk;
        int orderKind; // 0 none, 1 entries, 2 unreadable, 3 readable without entries
        std::vector<std::string> listed;
        std::set<std::string> left;
    } cases[] = {
        {"unlisted C goes",
         {"A.xml", "B.xml", "C.xml"},
         1,
         {"A.xml", "B.xml"},
         {".order.xml", "A.xml", "B.xml"}},
        {"count shortcut keeps C",
         {"A.xml", "C.xml"},
         1,
         {"A.xml", "B.xml"},
         {".order.xml", "A.xml", "C.xml"}},
        {"missing order keeps all", {"A.xml", "B.xml"}, 0, {}, {"A.xml", "B.xml"}},
        {"unreadable order keeps all", {"A.xml", "B.xml"}, 2, {}, {".order.xml", "A.xml", "B.xml"}},
        {"empty order lists none", {"A.xml", "B.xml", "notes.txt"}, 3, {}, {".order.xml", "notes.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = folder(c.name);
        // The length test comes first because size() - 4 would wrap around for a shorter name and
        // make substr throw.
        for (const std::string& n : c.onDisk)
            write(dir / n, n.size() > 4 && n.substr(n.size() - 4) == ".xml" ? kTitle : "text");
        if (c.orderKind == 1 || c.orderKind == 3)
            order(dir, c.listed);
        if (c.orderKind == 2)
            write(dir / ".order.xml",
                  "<?xml version=\"1.0\"?>\n<manifest type=\"order\"><index value=\"0\" fi");
        mController.deleteUnusefulArchives(q(dir));
        EXPECT_EQ(files(dir), c.left);
    }
}

TEST_F(ArchiveControllerTest, MissingOrderIsRecreatedFromTheTitleFiles) {
    fs::path dir = folder("recreate");
    // Two of the four names count as titles: b.XML has its extension in capitals alone and
    // notes.xml.bak ends in something else, while c.xml.XML is accepted.
    for (const char* n : {"b.XML", "a.xml", "c.xml.XML", "notes.xml.bak"})
        write(dir / n, kTitle);
    // The order exists here but has no entries, which is treated like a missing one.
    order(dir, {});
    ASSERT_TRUE(mController.createNewOrderAccordingToFilesUnderFolder(q(dir)));
    ASSERT_TRUE(xmllintAccepts(dir / ".order.xml"));
    std::vector<ArchiveOrder*> entries = mController.getFileOrder(q(dir));
    ASSERT_EQ(entries.size(), 2u);
    std::set<std::string> names;
    // Indexes must run 0, 1 in the order returned; the names are compared as a set, because which
    // title comes first is left open.
    for (size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(entries[k]->getArchiveIndex(), int(k));
        names.insert(entries[k]->getArchivePath());
    }
    EXPECT_EQ(names, (std::set<std::string>{"a.xml", "c.xml.XML"}));
    // An order with entries is left alone, even when titles are missing from it.
    order(dir, {"a.xml"});
    EXPECT_FALSE(mController.createNewOrderAccordingToFilesUnderFolder(q(dir)));
    EXPECT_EQ(mController.getFileOrder(q(dir)).size(), 1u);
    EXPECT_FALSE(mController.createNewOrderAccordingToFilesUnderFolder(q(folder("no titles"))));
}

// Normally the number after the largest listed one is taken, so 1 and 3 give 004 and the gap at 2
// stays. Once 999 is listed the lowest gap is used instead: 1, 2 and 999 give 003. In both ways a
// number whose folder already exists is passed over, even if the order does not list it.
TEST_F(ArchiveControllerTest, FreeUserTemplateName) {
    struct Case {
        const char* name;
        std::vector<std::string> listed;
        std::vector<std::string> folders;
        const char* expected;
    } cases[] = {
        {"none", {}, {}, "UserTemplate_001"},
        {"after the largest", {"UserTemplate_001/Titler.xml", "UserTemplate_003/Titler.xml"}, {}, "UserTemplate_004"},
        {"other forms ignored",
         {"UserTemplate_0001/Titler.xml", "usertemplate_005/Titler.xml", "UserTemplate_abc/Titler.xml",
          "UserTemplate_000/Titler.xml"},
         {},
         "UserTemplate_001"},
        {"after 999",
         {"UserTemplate_001/Titler.xml", "UserTemplate_002/Titler.xml", "UserTemplate_999/Titler.xml"},
         {},
         "UserTemplate_003"},
        {"stray folder", {"UserTemplate_001/Titler.xml"}, {"UserTemplate_002"}, "UserTemplate_003"},
        {"gap after 999 skips a stray folder",
         {"UserTemplate_001/Titler.xml", "UserTemplate_999/Titler.xml"},
         {"UserTemplate_002"},
         "UserTemplate_003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = folder(c.name);
        order(dir, c.listed);
        for (const std::string& f : c.folders)
            fs::create_directories(dir / f);
        EXPECT_EQ(mController.getFreeNameInUserTemplate(q(dir)).toStdString(), c.expected);
    }
    // All taken: 998 listed, the last one a folder only.
    fs::path full = folder("full");
    std::vector<std::string> listed;
    for (int n = 1; n <= 998; ++n) {
        char name[40];
        snprintf(name, sizeof name, "UserTemplate_%03d/Titler.xml", n);
        listed.push_back(name);
    }
    order(full, listed);
    EXPECT_EQ(mController.getFreeNameInUserTemplate(q(full)).toStdString(), "UserTemplate_999");
    fs::create_directories(full / "UserTemplate_999");
    EXPECT_TRUE(mController.getFreeNameInUserTemplate(q(full)).isEmpty());
    // 998 listed numbers with the counter at 999 give no name, even with one gap left.
    fs::path counted = folder("counted");
    // This replaces entry 998, so the list still has 998 entries and 998 is the unused number.
    listed.back() = "UserTemplate_999/Titler.xml";
    order(counted, listed);
    EXPECT_TRUE(mController.getFreeNameInUserTemplate(q(counted)).isEmpty());
}

TEST_F(ArchiveControllerTest, EmptyPathsAndInvalidArchives) {
    EXPECT_TRUE(mController.getArchiveList("").isEmpty());
    EXPECT_FALSE(mController.saveArchiveListOrder("", {}));
    EXPECT_FALSE(mController.deleteArchive(""));
    Archive noPath;
    // The target folder exists, so the refusal comes from the archive having no path of its own.
    EXPECT_FALSE(mController.saveNewArchive(q(folder("x") / "t.xml"), &noPath));

    // Folder and entry names with bytes outside ASCII must come back unchanged after being written
    // and read.
    fs::path dir = folder("\xe4\xb8\xad\xe6\x96\x87");
    ArchiveOrder a, b;
    a.setArchiveIndex(0);
    a.setArchivePath("\xe6\xa0\x87\xe9\xa2\x98.xml");
    b.setArchiveIndex(1);
    b.setArchivePath("b.xml");
    // The entries live on the stack, so saving must not take ownership of them.
    ASSERT_TRUE(mController.saveArchiveListOrder(q(dir), {&a, &b}));
    ASSERT_TRUE(xmllintAccepts(dir / ".order.xml"));
    std::vector<ArchiveOrder*> read = mController.getFileOrder(q(dir));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->getArchivePath(), "\xe6\xa0\x87\xe9\xa2\x98.xml");
    // Saving an empty list succeeds and replaces the two entries with a well-formed order that has
    // none.
    ASSERT_TRUE(mController.saveArchiveListOrder(q(dir), {}));
    ASSERT_TRUE(xmllintAccepts(dir / ".order.xml"));
    EXPECT_TRUE(mController.getFileOrder(q(dir)).empty());
}

// Works on path strings alone; the test creates no /f. The order file is spared whatever its
// letter case, and n.txt because it is no title, but B.XML is up for deletion despite its
// capitals.
TEST_F(ArchiveControllerTest, DeletedListKeepsOrderFileAndListedTitles) {
    const std::vector<std::string> files = {"/f/A.xml", "/f/.ORDER.xml", "/f/B.XML", "/f/n.txt", "/f/C.xml"};
    ArchiveOrder a;
    a.setArchivePath("A.xml");
    std::vector<std::string> kept = mController.getTargetFileList({&a}, "/f");
    EXPECT_EQ(kept, (std::vector<std::string>{"/f/A.xml"}));
    EXPECT_EQ(mController.getDeletedFileList(files, kept),
              (std::vector<std::string>{"/f/B.XML", "/f/C.xml"}));
}

// A folder of two titles whose order file was cut short in an attribute: the list shows both titles
// (the order rebuilt, the cut one kept aside), a new title saved into the list's order and the clean-up
// of a closing titler leave all three.
TEST_F(ArchiveControllerTest, CutOrderNeverCostsATitle) {
    fs::path dir = folder("cut");
    write(dir / "A.xml", kTitle);
    write(dir / "B.xml", kTitle);
    // The first entry is complete and the second breaks off. A reader that accepted the part
    // before the break would list A.xml alone, and the clean-up could then delete B.xml.
    const std::string cut = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<manifest type=\"order\" "
                            "index-count=\"2\"><index value=\"0\" file-path=\"A.xml\"/><index value=\"1\" fi";
    write(dir / ".order.xml", cut);
    QList<Archive*> shown = mController.getArchiveList(q(dir));
    std::set<std::string> names;
    for (Archive* a : shown) {
        // The caller owns the returned archives, so the name is copied before the delete.
        names.insert(a->getName());
        delete a;
    }
    EXPECT_EQ(names, (std::set<std::string>{"A", "B"}));
    ASSERT_TRUE(xmllintAccepts(dir / ".order.xml"));
    std::string aside;
    for (const std::string& n : files(dir))
        if (n.rfind(".order.xml.broken-", 0) == 0)
            aside = n;
    ASSERT_FALSE(aside.empty());
    std::ifstream in(dir / aside, std::ios::binary);
    // The copy must match the cut order byte for byte, so nothing of the user's file is lost.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cut);

    // The titler saves a new title and writes the order of its rows, then closes.
    write(dir / "C.xml", kTitle);
    // Sized up front, because entries keeps pointers to these elements and growth would move them.
    std::vector<ArchiveOrder> rows(3);
    QList<ArchiveOrder*> entries;
    for (int k = 0; k < 3; ++k) {
        rows[k].setArchiveIndex(k);
        rows[k].setArchivePath(std::string(1, char('A' + k)) + ".xml");
        entries.append(&rows[k]);
    }
    ASSERT_TRUE(mController.saveArchiveListOrder(q(dir), entries));
    mController.deleteUnusefulArchives(q(dir));
    for (const char* n : {"A.xml", "B.xml", "C.xml"})
        EXPECT_TRUE(fs::exists(dir / n)) << n;

    // The titler's start-up pass over every folder keeps an unreadable order aside in the same way.
    fs::path other = folder("cut at start");
    write(other / "A.xml", kTitle);
    write(other / ".order.xml", cut);
    ASSERT_TRUE(mController.createNewOrderAccordingToFilesUnderFolder(q(other)));
    EXPECT_EQ(mController.getFileOrder(q(other)).size(), 1u);
    // The title, the rebuilt order and the cut order kept aside.
    EXPECT_EQ(files(other).size(), 3u);
}

// Order entries that lead out of the folder are neither listed nor kept for the clean-up: the title
// outside stays as it was, and the clean-up removes nothing because of them.
TEST_F(ArchiveControllerTest, OrderEntriesOutsideTheFolderTouchNothing) {
    fs::path dir = folder("news"), other = folder("Other");
    fs::path outside = mRoot.root() / "outside";
    fs::create_directories(outside);
    write(dir / "A.xml", kTitle);
    write(other / "x.xml", kTitle);
    write(outside / "out2.xml", kTitle);
    // One entry inside the folder, one that climbs out through "..", and one given by its full
    // path. Both ways out must be dropped.
    order(dir, {"A.xml", "../Other/x.xml", (outside / "out2.xml").string()});
    QList<Archive*> shown = mController.getArchiveList(q(dir));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->getName(), "A");
    qDeleteAll(shown);
    // The entries are filtered when the order is read, not just when titles are listed, so the
    // clean-up works from A.xml alone.
    EXPECT_EQ(mController.getFileOrder(q(dir)).size(), 1u);
    mController.deleteUnusefulArchives(q(dir));
    EXPECT_TRUE(fs::exists(other / "x.xml"));
    EXPECT_TRUE(fs::exists(outside / "out2.xml"));
    EXPECT_TRUE(fs::exists(dir / "A.xml"));
}
