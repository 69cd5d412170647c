// The saved-title operations of the option menu: Create New from a factory template, Copy and Paste
// with the pictures held in memory, small pictures in JPEG, Save as Template and its limits, and the
// messages of a full list or disk. Files are read by xmllint, cmp and ffprobe.
#include "ListTestSupport.h"

#include <titler/CanvasScene.h>
#include <titler/TemplatePickerController.h>

#include <QRegularExpression>

using namespace listtest;

namespace {
class OperationsTest : public ListTest {
protected:
    // The title read from a file, owned by the test.
    std::unique_ptr<Archive> read(const fs::path& file) {
        // EXPECT_TRUE does not stop the function, so a failed read is reported with the file's
        // name and the caller still gets an Archive, filled only as far as the read went.
        auto a = std::make_unique<Archive>();
        EXPECT_TRUE(ArchiveController().getOneArchive(q(file), a.get())) << file;
        return a;
    }
    // at() throws on a row that is not there, which is why the tests assert the count of the list
    // before asking for a name.
    std::string newName(int row) const { return rows().at(row); }
    // The pattern is anchored at both ends: seventeen digits and the suffix, with no stem before
    // them. That fixed length is what lets the tests take substr(0, 17) as the stem of the picture
    // names.
    static bool isTimeName(const std::string& file) {
        return QRegularExpression("^\\d{17}\\.xml$").match(QString::fromStdString(file)).hasMatch();
    }
    // A title with a background picture of its own, its small picture of the given suffix.
    void ownBackground(const fs::path& dir, const std::string& stem, const std::string& x) {
        std::unique_ptr<Archive> a(makeTitle((dir / (stem + ".xml")).string(), {{1, "own"}}));
        a->setName(stem);
        // Only the small picture and the two background sources take the suffix x; the other three
        // stay PNG. With stem S and x .jpe the names are S_240.jpe, S_source_1280.jpe and
        // S_source_1920.jpe, but S_1920.png.
        a->setThumbnailSmall(stem + "_240" + x);
        a->setThumbnailBig(stem + "_1920.png");
        a->setThumbnailMiddle(stem + "_960.png");
        a->setThumbnailBlack(stem + "_240S.png");
        a->setBgResource(stem + "_source_1280" + x);
        a->setBgResourceBig(stem + "_source_1920" + x);
        ASSERT_TRUE(ArchiveController().saveNewArchive(q(dir), a.get()));
        // The format is passed to save() by name and not left to Qt to derive from the suffix;
        // anything but .png is written as JPEG, .jpe included.
        const char* format = x == ".png" ? "PNG" : "JPG";
        QImage small(240, 135, QImage::Format_RGB32);
        small.fill(QColor(200, 30, 30));
        ASSERT_TRUE(small.save(q(dir / (stem + "_240" + x)), format));
        QImage bg(1280, 720, QImage::Format_RGB32);
        bg.fill(QColor(30, 30, 200));
        ASSERT_TRUE(bg.save(q(dir / (stem + "_source_1280" + x)), format));
        // 1280x720 and 1920x1080 are both 16:9, so scaling without keeping the aspect ratio
        // distorts nothing.
        ASSERT_TRUE(bg.scaled(1920, 1080).save(q(dir / (stem + "_source_1920" + x)), format));
        writePng(dir / (stem + "_1920.png"), Qt::blue, {1920, 1080});
        writePng(dir / (stem + "_960.png"), Qt::blue, {960, 540});
        writePng(dir / (stem + "_240S.png"), Qt::black);
        ArchiveController c;
        // The order is read back and written again as a whole, because saving takes the full list
        // of entries and not one addition.
        std::vector<ArchiveOrder*> old = c.getFileOrder(q(dir));
        QList<ArchiveOrder*> entries;
        for (ArchiveOrder* o : old) {
            auto* e = new ArchiveOrder;
            // The size before the append is the next free index, so the entries are numbered 0, 1,
            // 2 without gaps, whatever the indexes read from the file were.
            e->setArchiveIndex(entries.size());
            e->setArchivePath(o->getArchivePath());
            entries.append(e);
        }
        auto* e = new ArchiveOrder;
        e->setArchiveIndex(entries.size());
        e->setArchivePath(stem + ".xml");
        entries.append(e);
        ASSERT_TRUE(c.saveArchiveListOrder(q(dir), entries));
        // The list holds plain pointers and does not delete them itself; these are the entries
        // made above, no longer needed once the order is saved.
        qDeleteAll(entries);
    }
};
} // namespace

TEST_F(OperationsTest, CreateNewFromAFactoryTemplateGoesAfterTheMenusItem) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Create", 3);
    makeList();
    list->refreshArchiveList(q(dir));
    // The free space is replaced by a fixed figure so that the result does not hang on the
    // machine's disk. 1000000 lets the operations through, while the refusal tests below use
    // 199999.
    ArchiveList::setDiskRemainSizeForTest([](const QString&) { return 1000000L; });
    openMenu(item(1), QPoint(20, 20));
    choose(CREATE_NEW_ACTION);
    // Choosing Create New only asks for the picker. The title is made by the
    // createArchiveFromTemplate call further down, which the test makes in the picker's place.
    EXPECT_EQ(pickers, 1);
    // The picker hands the chosen template back.
    std::unique_ptr<Archive> lowerThird = read(factoryTemplates() / "LowerThird.xml");
    list->createArchiveFromTemplate(lowerThird.get());
    // Three titles and the new one. The menu was opened on row 1, so the new title belongs at row
    // 2, and the lines below index that row, hence the ASSERT.
    ASSERT_EQ(list->count(), 4);
    const std::string made = newName(2);
    EXPECT_TRUE(isTimeName(made)) << made;
    EXPECT_EQ(list->getSelectedArchive(), item(2));
    EXPECT_EQ(list->getCurrentOperationArchive(), item(2));
    EXPECT_TRUE(xmllintAccepts(dir / made));
    EXPECT_EQ(orderFile(dir), rows());
    const std::string t = made.substr(0, 17);
    // Each picture suffix of the new title is paired with the factory file it must equal byte for
    // byte; a picture drawn again or scaled would fail even if it looked the same.
    const std::pair<const char*, const char*> pictures[] = {{"_1920.png", "LowerThird_big.png"},
                                                            {"_960.png", "LowerThird_mid.png"},
                                                            {"_240.png", "LowerThird_small.png"},
                                                            {"_240S.png", "LowerThird_black.png"}};
    for (auto [mine, theirs] : pictures)
        EXPECT_TRUE(sameBytes(dir / (t + mine), factoryTemplates() / theirs)) << mine;
    EXPECT_EQ(xpath(dir / made, "string(/manifest/@thumbnail-small)"), t + "_240.png");
    // The XPath string() of a missing attribute is empty, so this holds both when the attribute is
    // absent and when it is written empty.
    EXPECT_EQ(xpath(dir / made, "string(/manifest/meta-bg/@resource)"), "");
    ASSERT_TRUE(waitReports(1));
    EXPECT_EQ(reports(), std::vector<std::string>{"4 " + made});
    EXPECT_EQ(stack->count(), 1);
}

// The title is copied in one folder, deleted there together with its files, and pasted into
// another. With the source files gone before the paste, the pictures can only come from what was
// held at the copy.
TEST_F(OperationsTest, PasteWritesThePicturesHeldSinceTheCopy) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path a = makeFolder("Source", 2);
    const fs::path b = makeFolder("Target", 1);
    makeList();
    ArchiveList::setDiskRemainSizeForTest([](const QString&) { return 1000000L; });
    list->refreshArchiveList(q(a));
    openMenu(item(1), QPoint(20, 20));
    choose(COPY_ACTION);
    openMenu(item(1), QPoint(20, 20));
    choose(DELETE_ACTION);
    EXPECT_EQ(rows(), std::vector<std::string>{"T0.xml"});
    // The row has already left the list at this point; the files are checked only after this call,
    // and their absence is what gives the paste below its meaning.
    list->synchronizationFolderFile();
    EXPECT_FALSE(fs::exists(a / "T1.xml"));
    EXPECT_FALSE(fs::exists(a / "T1_1920.png"));
    EXPECT_EQ(stack->count(), 0);

    // Moving the list to another folder must not drop the copied title.
    list->refreshArchiveList(q(b));
    openMenu(item(0), QPoint(20, 20));
    choose(PASTE_ACTION);
    ASSERT_EQ(list->count(), 2);
    const std::string made = newName(1);
    EXPECT_TRUE(isTimeName(made)) << made;
    EXPECT_EQ(list->getSelectedArchive(), item(1));
    EXPECT_TRUE(xmllintAccepts(b / made));
    EXPECT_EQ(orderFile(b), rows());
    const std::string t = made.substr(0, 17);
    EXPECT_EQ(probe(b / (t + "_1920.png")), "png 1920x1080");
    EXPECT_EQ(probe(b / (t + "_960.png")), "png 960x540");
    EXPECT_EQ(probe(b / (t + "_240.png")), "png 240x135");
    EXPECT_EQ(probe(b / (t + "_240S.png")), "png 240x135");
    // The text shows that the pasted title is row 1 of Source, the one that was deleted, and not a
    // second copy of Target's own title.
    EXPECT_EQ(xpath(b / made, "string(//meta-text/content/@text)"), "Title 1");
}

TEST_F(OperationsTest, OwnBackgroundsKeepTheSmallPicturesSuffix) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Own", 1);
    // A suffix other than the usual .png and .jpg shows whether the paste carries the source's
    // suffix over or puts in a fixed one.
    ownBackground(dir, "S", ".jpe");
    makeList();
    ArchiveList::setDiskRemainSizeForTest([](const QString&) { return 1000000L; });
    list->refreshArchiveList(q(dir));
    ASSERT_EQ(rows(), (std::vector<std::string>{"T0.xml", "S.xml"}));
    openMenu(item(1), QPoint(20, 20));
    choose(COPY_ACTION);
    openMenu(item(1), QPoint(20, 20));
    choose(PASTE_ACTION);
    ASSERT_EQ(list->count(), 3);
    const std::string t = newName(2).substr(0, 17);
    EXPECT_EQ(xpath(dir / newName(2), "string(/manifest/@thumbnail-small)"), t + "_240.jpe");
    // ffprobe names the JPEG codec mjpeg, so this looks at the content of the picture and not
    // merely at its name.
    EXPECT_EQ(probe(dir / (t + "_240.jpe")), "mjpeg 240x135");
    EXPECT_EQ(xpath(dir / newName(2), "string(/manifest/meta-bg/@resource)"), t + "_source_1280.jpe");
    // Encoding a JPEG again would hardly give the same bytes, so equality means the background is
    // carried over unchanged under its new name.
    EXPECT_TRUE(sameBytes(dir / (t + "_source_1280.jpe"), dir / "S_source_1280.jpe"));
    EXPECT_TRUE(sameBytes(dir / (t + "_source_1920.jpe"), dir / "S_source_1920.jpe"));
}

TEST_F(OperationsTest, SaveAsTemplateMakesTheNextUserTemplate) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Tmpl", 1);
    ownBackground(dir, "S", ".png");
    makeList();
    ArchiveList::setDiskRemainSizeForTest([](const QString&) { return 1000000L; });
    std::vector<std::string> added;
    int userPickers = 0;
    // The template picker lists the new template at the end of the user templates.
    QObject::connect(list.get(), &ArchiveList::addUserSignal, [&](QString name) {
        added.push_back(name.toStdString());
        UserTemplatePickerController().addNewTemplateToLastInOrderXml(name.toStdString());
    });
    QObject::connect(list.get(), &ArchiveList::startUserTemplatePicker, [&] { ++userPickers; });
    list->refreshArchiveList(q(dir));
    // The source title is kept as text and compared at the end, since saving a template must not
    // alter the title it is made from.
    const std::string source = TempRootGuardRead(dir / "S.xml");
    openMenu(item(1), QPoint(20, 20));
    choose(ADD_USER_ACTION);
    const fs::path made = userTemplates() / "UserTemplate_001";
    EXPECT_EQ(added, std::vector<std::string>{"UserTemplate_001"});
    EXPECT_EQ(userPickers, 1);
    EXPECT_TRUE(xmllintAccepts(made / "Titler.xml"));
    // Inside the template folder the stem is replaced and the rest of the name kept: S_240.png
    // becomes Titler_240.png and S_source_1280.png becomes Titler_source_1280.png.
    EXPECT_EQ(xpath(made / "Titler.xml", "string(/manifest/@thumbnail-small)"), "Titler_240.png");
    EXPECT_EQ(xpath(made / "Titler.xml", "string(/manifest/meta-bg/@resource)"), "Titler_source_1280.png");
    EXPECT_EQ(xpath(made / "Titler.xml", "string(/manifest/meta-bg/@resource-big)"),
              "Titler_source_1920.png");
    EXPECT_EQ(probe(made / "Titler_240.png"), "png 240x135");
    EXPECT_EQ(probe(made / "Titler_source_1280.png"), "png 1280x720");
    EXPECT_EQ(probe(made / "Titler_source_1920.png"), "png 1920x1080");
    const fs::path order = userTemplates() / ".order.xml";
    EXPECT_TRUE(xmllintAccepts(order));
    EXPECT_EQ(xpath(order, "string(//index[last()]/@file-path)"), "UserTemplate_001/Titler.xml");
    EXPECT_EQ(TempRootGuardRead(dir / "S.xml"), source);
    ASSERT_TRUE(waitReports(1));
    // After the first report the test waits a little longer, so that an unwanted second one would
    // be in the list compared below.
    QTest::qWait(100);
    EXPECT_EQ(reports(), std::vector<std::string>{"5 UserTemplate_001"});
}

TEST_F(OperationsTest, SaveAsTemplateWritesNothingWhenItCannotBeMade) {
    XVFB_REQUIRE_DISPLAY();
    // Each case spoils the user template root through prepare, or lowers the free figure, and
    // names the one message expected. The free figure is ample in the first three cases, so that
    // only the prepared state can cause the refusal.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> prepare;
        long free;
        std::pair<int, QString> message;
    } cases[] = {
        {"999 templates listed",
         [](const fs::path& root) {
             std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<manifest type=\"order\" "
                               "index-count=\"999\">";
             // Only the order file is filled here and no folder is made, so the refusal must come
             // from the listed entries. Entry n has the index n - 1: UserTemplate_001 gets 0 and
             // UserTemplate_999 gets 998.
             for (int n = 1; n <= 999; ++n) {
                 char name[64];
                 snprintf(name, sizeof name, "UserTemplate_%03d/Titler.xml", n);
                 xml += "<index value=\"" + std::to_string(n - 1) + "\" file-path=\"" + name + "\"/>";
             }
             std::ofstream(root / ".order.xml") << xml << "</manifest>\n";
         },
         1000000L,
         {185, ""}},
        {"no free name among the folders",
         [](const fs::path& root) {
             // The reverse of the case before: every folder name from 001 to 999 is taken, while
             // no order file lists any of them.
             for (int n = 1; n <= 999; ++n) {
                 char name[64];
                 snprintf(name, sizeof name, "UserTemplate_%03d", n);
                 fs::create_directories(root / name);
             }
         },
         1000000L,
         {185, ""}},
        {"template folder cannot be made",
         [](const fs::path& root) {
             // A plain file takes the place of the template root, so no folder can be created
             // beneath it.
             fs::remove_all(root);
             std::ofstream(root) << "not a folder\n";
         },
         1000000L,
         {186, "UserTemplate_001"}},
        {"disk full", [](const fs::path&) {}, 199999L, {186, "UserTemplate_001"}},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of the round before goes first, before the template folders it worked with are
        // removed.
        list.reset();
        fs::remove_all(userTemplates());
        const fs::path dir = makeFolder("Refused" + std::to_string(k++), 1);
        ownBackground(dir, "S", ".png");
        // The root is made anew after the removal, so every prepare starts from an empty folder
        // that exists.
        fs::create_directories(userTemplates());
        c.prepare(userTemplates());
        makeList();
        ArchiveList::setDiskRemainSizeForTest([free = c.free](const QString&) { return free; });
        int added = 0;
        QObject::connect(list.get(), &ArchiveList::addUserSignal, [&] { ++added; });
        list->refreshArchiveList(q(dir));
        // In the third case the root is a plain file that cannot be walked as a folder, so an
        // empty map stands in and the comparison after the operation is skipped.
        const auto templatesBefore = fs::is_directory(userTemplates()) ? snapshotOf(userTemplates())
                                                                       : std::map<std::string, std::string>{};
        const auto titlesBefore = snapshotOf(dir);
        // Cleared after the refresh, so that only messages posted by the menu choice are compared.
        messages.posted.clear();
        openMenu(item(1), QPoint(20, 20));
        choose(ADD_USER_ACTION);
        EXPECT_EQ(messages.posted, (std::vector<std::pair<int, QString>>{c.message}));
        EXPECT_EQ(added, 0);
        if (fs::is_directory(userTemplates())) {
            EXPECT_EQ(snapshotOf(userTemplates()), templatesBefore);
        }
        EXPECT_EQ(snapshotOf(dir), titlesBefore);
        // A report may come late, so the test gives it time before it expects none.
        QTest::qWait(100);
        EXPECT_EQ(reports(), std::vector<std::string>{});
    }
}

// Each refusal must leave the folder, its order file and the number of rows as they were, and post
// exactly one message.
TEST_F(OperationsTest, FullListOrDiskRefusesCreateAndPaste) {
    XVFB_REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        int titles;
        long free;
        int type;
        std::pair<int, QString> message;
    } cases[] = {
        {"create, 99 titles", 99, 1000000L, CREATE_NEW_ACTION, {110, "99"}},
        {"paste, 99 titles", 99, 1000000L, PASTE_ACTION, {111, "99"}},
        {"create, disk full", 2, 199999L, CREATE_NEW_ACTION, {112, "File"}},
        {"paste, disk full", 2, 199999L, PASTE_ACTION, {114, "<none>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is built from count, action and free figure, so no two cases share a folder.
        const fs::path dir = makeFolder(std::string("Full") + std::to_string(c.titles) +
                                            std::to_string(c.type) + std::to_string(c.free),
                                        c.titles, "Title ", false);
        makeList();
        list->refreshArchiveList(q(dir));
        openMenu(item(0), QPoint(20, 20));
        // The copy comes before the low free figure is set and before the snapshot, so the paste
        // cases have something to paste and are refused for the list or disk alone.
        choose(COPY_ACTION);
        ArchiveList::setDiskRemainSizeForTest([free = c.free](const QString&) { return free; });
        const auto before = snapshotOf(dir);
        messages.posted.clear();
        pickers = 0;
        openMenu(item(0), QPoint(20, 20));
        choose(c.type);
        EXPECT_EQ(messages.posted, (std::vector<std::pair<int, QString>>{c.message}));
        // Create New has to be refused before the picker opens, not after a template has been
        // chosen.
        EXPECT_EQ(pickers, 0);
        EXPECT_EQ(snapshotOf(dir), before);
        EXPECT_EQ(list->count(), c.titles);
        list.reset();
    }
}

TEST_F(OperationsTest, SaveAsTemplateOfTheSelectedTitleHasTheCanvasSaveItFirst) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("Selected", 2);
    makeList();
    CanvasScene scene;
    list->setMainScene(&scene);
    ArchiveList::setDiskRemainSizeForTest([](const QString&) { return 1000000L; });
    int saves = 0;
    QObject::connect(list.get(), &ArchiveList::itemSetDefaultState, [&] { ++saves; });
    list->refreshArchiveList(q(dir));
    // The refresh may emit the signal too, so counting starts again here and the 1 below belongs
    // to the menu choice alone.
    saves = 0;
    openMenu(item(0), QPoint(20, 20));
    choose(ADD_USER_ACTION);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(xmllintAccepts(userTemplates() / "UserTemplate_001" / "Titler.xml"));
    EXPECT_EQ(probe(userTemplates() / "UserTemplate_001" / "Titler_240.png"), "png 240x135");
    // A title without a background gets no background names.
    EXPECT_EQ(
        xpath(userTemplates() / "UserTemplate_001" / "Titler.xml", "string(/manifest/meta-bg/@resource)"),
        "");
}

TEST_F(OperationsTest, ASmallPictureNameWithoutSuffixKeepsTheBackgroundNames) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path dir = makeFolder("NoDot", 1);
    makeList();
    ArchiveList::setDiskRemainSizeForTest([](const QString&) { return 1000000L; });
    list->refreshArchiveList(q(dir));
    // This template exists only in memory: its path names a file that is never written, and only
    // the names set here matter.
    Archive odd;
    odd.setPath((dir / "Odd.xml").string());
    odd.setThumbnailSmall("Odd_small");
    odd.setBgResource("Odd_bg.png");
    odd.setBgResourceBig("Odd_bg_big.png");
    list->createArchiveFromTemplate(&odd);
    ASSERT_EQ(list->count(), 2);
    // No menu was opened in this test, so there is no item to go after, and the new title is
    // expected at row 0, ahead of T0.
    const std::string made = rows()[0];
    const std::string t = made.substr(0, 17);
    EXPECT_TRUE(xmllintAccepts(dir / made));
    // Without a dot there is no suffix to carry over, so the small picture falls back to .png,
    // while the two background names below stay exactly as given.
    EXPECT_EQ(xpath(dir / made, "string(/manifest/@thumbnail-small)"), t + "_240.png");
    EXPECT_EQ(xpath(dir / made, "string(/manifest/meta-bg/@resource)"), "Odd_bg.png");
    EXPECT_EQ(xpath(dir / made, "string(/manifest/meta-bg/@resource-big)"), "Odd_bg_big.png");
}
