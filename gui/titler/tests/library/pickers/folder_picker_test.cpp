// The folder picker on the private X server over a temporary title root: new folders, renames and
// duplicates typed into the inline editor, the refused names and their message, the checks before a
// folder is opened, low disk space, the file manager's deletions, and a folder named in Chinese under
// the C locale. What lands on disk is read with the file system and diff, not through the picker.
#include "PickerTestSupport.h"

#include <titler/EditTitlerController.h>
#include <titler/FolderPicker.h>
#include <titler/SystemInfo.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXInputContextFace.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>
#include <xvfb/QtEnvironment.h>

#include <QGraphicsView>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <clocale>
#include <cstdlib>

using pickertest::PickerTest;
using pickertest::fs::path;

namespace {
// The folder names below must reach the disk as UTF-8 whatever the process locale says.
const bool kCLocale = (setenv("LC_ALL", "C", 1), unsetenv("LANG"), true);

// One call to the context. Calls with a single argument leave b empty.
struct Report {
    std::string what;
    QString a, b;
};

// Puts every kind of call into one list, so a test can check the order between kinds and not only
// how often each came. What isCreateNew() answers is set by the test through creating.
class RecordingContext : public FolderPickerContext {
public:
    void renameFolderStart(const QString& p) override { reports.push_back({"renameFolderStart", p, {}}); }
    void folderNameChanged(const QString& o, const QString& n) override {
        reports.push_back({"updateTitlerFolderName", o, n});
    }
    void titlerStatus(FileManagerDefine::_emTITLECHANGE_TYPE type, const QString& p) override {
        // The number of the type becomes part of the name: a type with the value 3 is recorded as
        // "status3".
        reports.push_back({"status" + std::to_string(int(type)), p, {}});
    }
    bool isCreateNew() override { return creating; }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Report& r : reports)
            out.push_back(r.what);
        return out;
    }
    std::vector<Report> reports;
    bool creating = false;
};

class FolderPickerTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        // The function reads free at each call, so a test can change the space while the picker is
        // open. It holds a pointer to this fixture and must not outlive it.
        SystemInfo::setDiskRemainSizeForTest([this](const std::wstring&) { return free; });
    }
    void TearDown() override {
        // The picker goes first, while the replaced functions and the context it uses are still
        // there.
        picker.reset();
        SystemInfo::setDiskRemainSizeForTest({});
        // The replacement is static and would carry over into the next test, along with references
        // to locals of the one that set it. It is therefore emptied after every test, even if none
        // was set.
        FolderPickerController::setCopyForTest({});
        PickerTest::TearDown();
    }
    void open() {
        // A second call replaces the picker, so spies, connections and indexes taken from the
        // earlier one are of no use afterwards.
        picker = std::make_unique<FolderPicker>();
        picker->setContextForTest(&ctx);
        picker->updateTreeView();
        picker->show();
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get(), 30000));
    }
    // Searches the folder rows only, with the exact spelling, and gives an invalid index if there
    // is none. Tests ask again after each change of the list instead of keeping an index.
    QModelIndex row(const QString& name) {
        VXTreeModel* m = picker->treeModel();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0, QModelIndex()).data().toString() == name)
                return m->index(r, 0, QModelIndex());
        return QModelIndex();
    }
    void tap(const QModelIndex& index) {
        // Only the signal is sent, not a real click, so nothing else would move the current row.
        // It is set first so that the slots find the selection a click would have made.
        picker->treeView()->setCurrentIndex(index);
        emit picker->treeView()->clicked(index);
    }
    void tap(VXPushbutton* button) {
        ASSERT_TRUE(button->isEnabled());
        const QPoint at = button->rect().center();
        // Each sequence is a temporary that sends its event when the statement ends, so press and
        // release arrive as two separate touch events.
        QTest::touchEvent(button, xvfb::QtEnvironment::touchDevice()).press(0, at, button);
        QTest::touchEvent(button, xvfb::QtEnvironment::touchDevice()).release(0, at, button);
        QCoreApplication::processEvents();
    }
    // Types the name over the whole editor text and presses the keypad Enter key.
    void enter(const QString& name) {
        FolderEditor* e = picker->editor();
        ASSERT_NE(e, nullptr);
        e->selectAll();
        // Typing an empty name would send no keys and leave the old text in place. Backspace
        // deletes the selection instead.
        if (name.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, name);
        QTest::keyClick(e, Qt::Key_Enter, Qt::KeypadModifier);
        QCoreApplication::processEvents();
    }
    void rename(const QString& from) {
        const QModelIndex r = row(from);
        ASSERT_TRUE(r.isValid()) << from.toStdString();
        tap(r);
        // Only asks for the edit. The picker may refuse it, so callers check editor() or
        // editMode() before they type, or let enter() fail on the missing editor.
        emit picker->treeView()->editorEvent(r);
    }
    QStringList onDisk(bool hidden = false) {
        QStringList out;
        // The iterator's order is unspecified, which is why the list is sorted before it is
        // returned. Names with a leading dot are left out unless asked for.
        for (auto& e : pickertest::fs::directory_iterator(titleRoot()))
            if (hidden || e.path().filename().string()[0] != '.')
                out << QString::fromStdString(e.path().filename().string());
        out.sort();
        return out;
    }
    QString rootQ() { return q(titleRoot()); }

    // What the replaced disk query reports. The default is far above the 200'000 the low space
    // test needs, so the other tests never meet that limit.
    long free = 10'000'000;
    RecordingContext ctx;
    // Declared after ctx, so it is destroyed before the context it was given a pointer to.
    std::unique_ptr<FolderPicker> picker;
};
} // namespace

TEST_F(FolderPickerTest, NewFolderIsMadeOnConfirmAndAUsedNameIsRefusedWith45) {
    open();
    // 4 is the state with nothing selected. The tests below get 0 after a tap on a folder and 1
    // after a tap on a title.
    EXPECT_EQ(picker->buttonState(), 4);
    // Showing the picker may already have opened the keyboard, so the test compares with an
    // earlier count and not with a fixed number.
    const int shown = keyboard.count("show");
    tap(picker->newFolderButton());
    ASSERT_NE(picker->editor(), nullptr);
    EXPECT_EQ(picker->editor()->text(), "Untitled");
    EXPECT_EQ(picker->editor()->objectName(), "2#Folder Name#0#2");
    EXPECT_GT(keyboard.count("show"), shown);
    EXPECT_EQ(onDisk(), QStringList()); // nothing on disk until the name is confirmed
    enter("Neu");
    EXPECT_EQ(onDisk(), QStringList{"Neu"});
    ASSERT_EQ(ctx.reports.size(), 1u);
    EXPECT_EQ(ctx.reports[0].what, "status3");
    EXPECT_EQ(ctx.reports[0].a, rootQ() + "/Neu");
    EXPECT_EQ(picker->editor(), nullptr);
    EXPECT_EQ(picker->editMode(), 0);

    tap(picker->newFolderButton());
    // Differs from the existing "Neu" in case only. The file system could hold both, so the
    // refusal has to come from the picker.
    enter("NEU");
    ASSERT_EQ(messages.ids(), std::vector<int>{45});
    EXPECT_EQ(messages.posted[0].text, "NEU");
    EXPECT_TRUE(picker->touchLocked());
    EXPECT_EQ(onDisk(), QStringList{"Neu"});
    EXPECT_EQ(ctx.reports.size(), 1u);
    const int before = keyboard.count("show");
    messages.close(41, 2); // another message's close changes nothing
    EXPECT_TRUE(picker->touchLocked());
    messages.close(45, 1);
    EXPECT_FALSE(picker->touchLocked());
    // The edit survives the refusal: the keyboard returns and the next name goes into the same
    // editor, without another tap on New Folder.
    EXPECT_GT(keyboard.count("show"), before);
    enter("Neu2");
    EXPECT_EQ(onDisk(), (QStringList{"Neu", "Neu2"}));
}

TEST_F(FolderPickerTest, RenamesReportStartThenNameAndKeepTheTitlersFolder) {
    seedFolder("Neu", {"A.xml"});
    seedFolder("Other", {});
    open();
    rename("Neu");
    ASSERT_NE(picker->editor(), nullptr);
    EXPECT_EQ(picker->editMode(), 1);
    enter("Alt");
    EXPECT_EQ(onDisk(), (QStringList{"Alt", "Other"}));
    // The order counts: the start is reported with the full old path before the new name is, and
    // the second report carries bare names without a path.
    ASSERT_EQ(ctx.names(), (std::vector<std::string>{"renameFolderStart", "updateTitlerFolderName"}));
    EXPECT_EQ(ctx.reports[0].a, rootQ() + "/Neu");
    EXPECT_EQ(ctx.reports[1].a, "Neu");
    EXPECT_EQ(ctx.reports[1].b, "Alt");
    EXPECT_TRUE(pickertest::fs::exists(titleRoot() / "Alt" / "A.xml"));

    // Its own name in other case is no clash; another folder's name in other case is.
    ctx.reports.clear();
    rename("Alt");
    enter("ALT");
    EXPECT_EQ(onDisk(), (QStringList{"ALT", "Other"}));
    EXPECT_TRUE(messages.posted.empty());
    rename("ALT");
    // The clash leaves the edit open, so after the message is closed the old name can be entered
    // in the same editor, which ends it without a change.
    enter("other");
    EXPECT_EQ(messages.ids(), std::vector<int>{45});
    messages.close(45, 1);
    enter("ALT");
    EXPECT_EQ(onDisk(), (QStringList{"ALT", "Other"}));

    // An emptied editor and Enter keep the name it had.
    ctx.reports.clear();
    rename("Other");
    enter(QString());
    EXPECT_EQ(onDisk(), (QStringList{"ALT", "Other"}));
    // The start was reported when the edit began. Since the name stays, no folderNameChanged may
    // follow.
    EXPECT_EQ(ctx.names(), std::vector<std::string>{"renameFolderStart"});
    EXPECT_EQ(row("Other").isValid(), true);

    // The titler's current folder cannot be renamed, until it is another one.
    picker->setCurrentFolderName("other");
    ctx.reports.clear();
    // The current folder was given as "other" while the row says "Other", so the comparison has to
    // ignore case for the refusal to work.
    rename("Other");
    EXPECT_EQ(picker->editor(), nullptr);
    EXPECT_EQ(picker->editMode(), 0);
    EXPECT_TRUE(ctx.reports.empty());
    picker->setCurrentFolderName("ALT");
    rename("Other");
    EXPECT_EQ(picker->editMode(), 1);
    enter("Third");
    EXPECT_EQ(onDisk(), (QStringList{"ALT", "Third"}));
}

TEST_F(FolderPickerTest, DuplicateCopiesTheWholeFolderUnderANewName) {
    const path src = seedFolder("Src", {"T2.xml", "T1.xml", "T3.xml"});
    // A file that is no title: it has to be copied with the rest, yet the new folder must still
    // show three rows.
    pickertest::writeFile(src / "T2_240.png", std::string(1000, 'x'));
    open();
    tap(row("Src"));
    EXPECT_EQ(picker->buttonState(), 0);
    tap(picker->duplicateButton());
    ASSERT_NE(picker->editor(), nullptr);
    EXPECT_EQ(picker->editor()->text(), "Src");
    EXPECT_EQ(picker->editMode(), 3);
    // A rename may keep its own name, but a duplicate may not take the source's, because both
    // folders exist afterwards.
    enter("Src");
    EXPECT_EQ(messages.ids(), std::vector<int>{45});
    messages.close(45, 1);
    enter(QString::fromUtf8("Kopie"));
    // Hidden names are included, so a working folder left over from the copy would show up here.
    ASSERT_EQ(onDisk(true), (QStringList{"Kopie", "Src"}));
    bool same = false;
    // Compares both trees by file names and contents, which also covers the picture and the order
    // file that no row shows. The output serves as the failure message.
    const QByteArray diff =
        pickertest::run("diff", {"-r", q(titleRoot() / "Src"), q(titleRoot() / "Kopie")}, &same);
    EXPECT_TRUE(same) << diff.toStdString();
    const QModelIndex copy = row("Kopie");
    ASSERT_TRUE(copy.isValid());
    ASSERT_EQ(picker->treeModel()->rowCount(copy), 3);
    QStringList files;
    for (int r = 0; r < 3; ++r) {
        const QModelIndex child = picker->treeModel()->index(r, 0, copy);
        EXPECT_EQ(child.data().toString(), FolderPickerFactory::label(r));
        auto* info = static_cast<QFileInfo*>(picker->treeModel()->getIndexData(child));
        ASSERT_NE(info, nullptr);
        // The rows of the copy must point at its own files. Rows still carrying the source's
        // QFileInfo would have the right names and the wrong path.
        EXPECT_EQ(info->absolutePath(), q(titleRoot() / "Kopie"));
        files << info->fileName();
    }
    EXPECT_EQ(files, (QStringList{"T2.xml", "T1.xml", "T3.xml"}));
    ASSERT_EQ(ctx.names(), std::vector<std::string>{"status3"});
    EXPECT_EQ(ctx.reports[0].a, rootQ() + "/Kopie");
}

TEST_F(FolderPickerTest, AFailedCopyLeavesNoFolderPosts113AndReportsNothing) {
    seedFolder("Src", {"T1.xml", "T2.xml"});
    // The copy fails half-way: one file has been written when it gives up.
    FolderPickerController::setCopyForTest([](const QString& from, const QString& to) {
        QFile::copy(from + "/T1.xml", to + "/T1.xml");
        return false;
    });
    open();
    tap(row("Src"));
    tap(picker->duplicateButton());
    enter("Kopie");
    EXPECT_EQ(messages.ids(), std::vector<int>{113});
    // Looks at hidden names too: neither the new folder nor the half-filled one the copy was
    // writing to may remain.
    EXPECT_EQ(onDisk(true), QStringList{"Src"});
    EXPECT_TRUE(ctx.reports.empty());
    EXPECT_FALSE(row("Kopie").isValid());
    // After the failure nothing is selected any more, not even the source folder that had been
    // tapped.
    EXPECT_EQ(picker->buttonState(), 4);
}

TEST_F(FolderPickerTest, OpeningAFolderOf99WhileCreatingIsRefusedWith94) {
    // Only 99 titles while creating is refused. One title less, one more, or the same 99 without
    // creating all open the folder.
    struct Case {
        int titles;
        bool creating;
        bool opens;
    } cases[] = {{99, true, false}, {98, true, true}, {100, true, true}, {99, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles);
        std::vector<std::string> titles;
        for (int k = 0; k < c.titles; ++k)
            titles.push_back("T" + std::to_string(k) + ".xml");
        seedFolder("F" + std::to_string(c.titles), titles);
        ctx.creating = c.creating;
        messages.posted.clear();
        // Each case gets a new picker, so the spies are made after this call and the folder and
        // the creating flag are set before it.
        open();
        QSignalSpy opened(picker.get(), &FolderPicker::changeFolderPath);
        QSignalSpy cleared(picker.get(), &FolderPicker::clearUndoCommandStack);
        tap(row(QString("F%1").arg(c.titles)));
        tap(picker->openButton());
        EXPECT_EQ(opened.count(), c.opens ? 1 : 0);
        // A refusal leaves the picker on screen and the undo stack alone; both change only when
        // the folder is really opened.
        EXPECT_EQ(picker->isVisible(), !c.opens);
        EXPECT_EQ(cleared.count(), c.opens ? 1 : 0);
        EXPECT_EQ(messages.ids(), c.opens ? std::vector<int>{} : std::vector<int>{94});
        if (c.opens) {
            EXPECT_EQ(opened.at(0).at(0).toString(), rootQ() + QString("/F%1").arg(c.titles));
            EXPECT_EQ(picker->openedFolder(), QString("F%1").arg(c.titles));
        }
        // F99 occurs in the first and the last case, so each folder is removed before the next one
        // is seeded.
        pickertest::fs::remove_all(titleRoot() / ("F" + std::to_string(c.titles)));
    }
}

TEST_F(FolderPickerTest, LowDiskSpaceStopsNewFolderWith112AndDuplicateWith113) {
    const path src = seedFolder("Src", {"T1.xml"});
    pickertest::writeFile(src / "big.bin", std::string(50'000, 'b'));
    const long size = SystemInfo::getInstance()->getFolderSize((src.wstring()));
    // The big file has to weigh in, or the limits for a duplicate would hardly differ from those
    // for a new folder and the test could not tell whether the source's size is added.
    ASSERT_GT(size, 49);
    open();
    // A new folder needs 200'000 free, a duplicate the size of its source on top. With a size of
    // 60, 200'059 is refused and 200'060 is enough.
    struct Case {
        long free;
        bool duplicate;
        int message;
    } cases[] = {
        {199'999, false, 112}, {200'000, false, 0}, {size + 199'999, true, 113}, {size + 200'000, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.free);
        free = c.free;
        messages.posted.clear();
        if (c.duplicate) {
            tap(row("Src"));
            tap(picker->duplicateButton());
        } else {
            tap(picker->newFolderButton());
        }
        if (c.message) {
            EXPECT_EQ(messages.ids(), std::vector<int>{c.message});
            EXPECT_EQ(picker->editor(), nullptr);
            if (c.message == 112) {
                EXPECT_EQ(messages.posted[0].text, "folder");
            }
        } else {
            EXPECT_TRUE(messages.posted.empty());
            ASSERT_NE(picker->editor(), nullptr);
            // Cancel drops the unconfirmed name and hides the picker, so the list is refreshed and
            // shown again for the next case.
            picker->cancelButton()->click();
            picker->updateTreeView();
            picker->show();
        }
    }
    // The accepted cases only got as far as an open editor, so even they must not have made
    // anything.
    EXPECT_EQ(onDisk(true), QStringList{"Src"});
}

TEST_F(FolderPickerTest, AChineseNameIsMadeListedOpenedAndRenamedByteForByte) {
    // The test proves nothing under a UTF-8 locale, so it stops unless the C locale is really set.
    ASSERT_STREQ(getenv("LC_ALL"), "C");
    const QString name = QString::fromUtf8("标题文件夹");
    // The same five characters as bytes, three for each, written out by hand so that the expected
    // name does not depend on any conversion.
    const std::string utf8 = "\xe6\xa0\x87\xe9\xa2\x98\xe6\x96\x87\xe4\xbb\xb6\xe5\xa4\xb9";
    open();
    tap(picker->newFolderButton());
    picker->editor()->selectAll();
    // QTest's key clicks are meant for Latin characters, so the name is inserted as text and
    // enter() is not used here.
    picker->editor()->insert(name);
    QTest::keyClick(picker->editor(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(pickertest::fs::is_directory(titleRoot() / utf8));
    // Reads the list anew from the disk, which tests the way back as well: the bytes must turn
    // into the same name again.
    picker->updateTreeView();
    ASSERT_TRUE(row(name).isValid());
    QSignalSpy opened(picker.get(), &FolderPicker::changeFolderPath);
    tap(row(name));
    tap(picker->openButton());
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString().toUtf8().toStdString(), titleRoot().string() + "/" + utf8);

    picker->show();
    picker->updateTreeView();
    rename(name);
    ASSERT_NE(picker->editor(), nullptr);
    picker->editor()->selectAll();
    picker->editor()->insert(QString::fromUtf8("新标题"));
    QTest::keyClick(picker->editor(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(pickertest::fs::is_directory(titleRoot() / "\xe6\x96\xb0\xe6\xa0\x87\xe9\xa2\x98"));
    EXPECT_FALSE(pickertest::fs::exists(titleRoot() / utf8));
}

TEST_F(FolderPickerTest, TheFileManagerDeletingTheSelectedFolderLeavesNothingSelected) {
    seedFolder("Gone", {"A.xml"});
    seedFolder("Kept", {});
    open();
    tap(row("Gone"));
    EXPECT_EQ(picker->buttonState(), 0);
    pickertest::fs::remove_all(titleRoot() / "Gone");
    // The folder is already gone from the disk when the signal comes, and its name arrives in
    // other case. The row still has to be found and removed.
    emit EditTitlerController::getInstance()->folderDeleteFromFileManager(L"GONE");
    EXPECT_EQ(picker->buttonState(), 4);
    EXPECT_FALSE(picker->treeView()->currentIndex().isValid());
    EXPECT_FALSE(row("Gone").isValid());
    EXPECT_TRUE(row("Kept").isValid());
    EXPECT_FALSE(picker->duplicateButton()->isEnabled());
    EXPECT_FALSE(picker->openButton()->isEnabled());
}

TEST_F(FolderPickerTest, ATitleShowsItsSmallPictureOnTheChecker) {
    const path dir = seedFolder("F", {"T1.xml"});
    // Made in the size the view shows, so the picture is not scaled and the pixel checked in the
    // middle has the exact fill colour.
    QImage red(240, 135, QImage::Format_RGB32);
    red.fill(QColor(200, 0, 0));
    ASSERT_TRUE(red.save(q(dir / "T1_240.png")));
    // Replaces the seeded title with one whose thumbnail-small attribute names the picture saved
    // above.
    pickertest::writeFile(
        dir / "T1.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<manifest type=\"archive\" name=\"T1\" "
                        "thumbnail-small=\"T1_240.png\"><meta-bg/><meta-text/></manifest>\n");
    open();
    const QModelIndex title = picker->treeModel()->index(0, 0, row("F"));
    tap(title);
    EXPECT_EQ(picker->buttonState(), 1);
    EXPECT_TRUE(picker->thumbnailView()->isVisible());
    // Not the size of the picture, which is 240 by 135, an eighth of this in each direction.
    EXPECT_EQ(picker->infoLabel()->text(), "1920 x 1080");
    QCoreApplication::processEvents();
    const QImage shown = picker->thumbnailView()->grab().toImage();
    EXPECT_EQ(shown.size(), QSize(240, 135));
    EXPECT_EQ(QColor(shown.pixel(120, 67)), QColor(200, 0, 0));
    // Going back to a folder must clear what the title left behind, both the picture and the text.
    tap(row("F"));
    EXPECT_FALSE(picker->thumbnailView()->isVisible());
    EXPECT_EQ(picker->infoLabel()->text(), QString());
}

// A change of the system language's font reaches every cell: the folders' and the titles' names and
// their dates.
TEST_F(FolderPickerTest, TheLanguagesFontReachesTheNameAndTheDateOfEveryRow) {
    seedFolder("F", {"T1.xml"});
    open();
    picker->treeView()->expandAll();
    // The font is given with a family only. The 24 pixels expected below must therefore come from
    // the picker or its view, and the new family must not upset them.
    picker->setSystemLanFont(QFont(QStringLiteral("DejaVu Serif")));
    VXTreeModel* m = picker->treeModel();
    const QModelIndex folder = row("F");
    const QModelIndex title = m->index(0, 0, folder);
    ASSERT_TRUE(title.isValid());
    const struct {
        const char* cell;
        QModelIndex index;
    } cells[] = {{"folder name", folder},
                 {"folder date", folder.sibling(folder.row(), 1)},
                 {"title name", title},
                 {"title date", title.sibling(title.row(), 1)}};
    for (const auto& c : cells) {
        const QFont f = picker->treeView()->getItemFont(c.index);
        EXPECT_EQ(f.family().toStdString(), "DejaVu Serif") << c.cell;
        EXPECT_EQ(f.pixelSize(), 24) << c.cell;
    }
}

TEST_F(FolderPickerTest, DrawsItsSeparatorsTreeAndButtonsOnScreen) {
    XVFB_REQUIRE_DISPLAY();
    seedFolder("Alpha", {"T1.xml", "T2.xml"});
    seedFolder("Beta", {});
    open();
    // Puts the picker in the corner of the screen, because the first check reads the separator at
    // fixed screen coordinates.
    picker->move(0, 0);
    picker->treeView()->expand(row("Alpha"));
    tap(row("Alpha"));
    QTest::qWait(0);
    // Painting reaches the X server some time after the calls above return, so the screen is
    // grabbed until the line appears instead of once.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage s = xvfb::grabScreen();
        return !s.isNull() && QColor(s.pixel(500, 59)) == QColor(0x80, 0x80, 0x80);
    }));
    const QImage screen = xvfb::grabScreen();
    // Saves the picture for a person to look at, and only if the variable names a directory. The
    // result of the test does not depend on it.
    if (const char* out = getenv("PICKER_SHOT"))
        screen.save(QString::fromLocal8Bit(out) + "/folder_picker.png");
    const QPoint origin = picker->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(QColor(screen.pixel(origin.x() + 500, origin.y() + 645)), QColor(0x80, 0x80, 0x80));
    // Duplicate enabled (rest blue), Open enabled: state 0 after a folder was tapped.
    const QPoint dup = picker->duplicateButton()->mapToGlobal(QPoint(80, 4));
    EXPECT_EQ(QColor(screen.pixel(dup)), QColor(0x6b, 0x90, 0xc2));

    // The inline editor of a new folder: its name highlighted on the text box, in the new row.
    tap(picker->newFolderButton());
    FolderEditor* e = picker->editor();
    ASSERT_NE(e, nullptr);
    const QRect box(e->mapToGlobal(QPoint(0, 0)), e->size());
    int band = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage s = xvfb::grabScreen();
        // Starts from zero on each attempt; otherwise the pixels of several grabs would add up and
        // pass the limit without a real highlight.
        band = 0;
        // QRect's right() and bottom() are the last column and row inside the rectangle, hence <=
        // and not <.
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y = box.top(); y <= box.bottom(); ++y)
                band += QColor(s.pixel(x, y)) == QColor(23, 54, 163);
        return band > 200;
    })) << band;
    if (const char* out = getenv("PICKER_SHOT"))
        xvfb::grabScreen().save(QString::fromLocal8Bit(out) + "/folder_picker_edit.png");
    EXPECT_GT(box.top(), picker->treeView()->visualRect(row("Beta")).top());
}

TEST_F(FolderPickerTest, OpenHandsOverAFolderOrATitleUnlessTheWindowKeepsThePickerOpen) {
    seedFolder("F", {"T2.xml", "T1.xml"});
    open();
    QSignalSpy folder(picker.get(), &FolderPicker::changeFolderPath);
    QSignalSpy file(picker.get(), &FolderPicker::changeFolderFile);
    QSignalSpy cleared(picker.get(), &FolderPicker::clearUndoCommandStack);
    // The window shows the template picker from the signal, and it was closed without a choice.
    auto keep = QObject::connect(picker.get(), &FolderPicker::changeFolderFile, picker.get(),
                                 [this] { picker->setKeepFolderDialog(); });
    // Row 1 is T1.xml, because the titles were seeded in the order T2, T1.
    tap(picker->treeModel()->index(1, 0, row("F")));
    tap(picker->openButton());
    ASSERT_EQ(file.count(), 1);
    EXPECT_EQ(file.at(0).at(0).toString(), rootQ() + "/F");
    EXPECT_EQ(file.at(0).at(1).toString(), "T1.xml");
    EXPECT_TRUE(picker->isVisible());
    // A picker kept open has not finished: its undo stack is cleared only by the second attempt,
    // which also closes it.
    EXPECT_EQ(cleared.count(), 0);
    QObject::disconnect(keep);
    // The request to stay open holds for one attempt only. With the slot disconnected, the same
    // tap now hides the picker.
    tap(picker->openButton());
    EXPECT_EQ(file.count(), 2);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(cleared.count(), 1);
    // A title is handed over by changeFolderFile alone, yet the folder it lies in still becomes
    // the opened one.
    EXPECT_EQ(folder.count(), 0);
    EXPECT_EQ(picker->openedFolder(), "F");
    // The next showing selects the opened folder.
    picker->updateTreeView();
    EXPECT_EQ(picker->treeView()->currentIndex().data().toString(), "F");
    EXPECT_EQ(picker->buttonState(), 0);
}

TEST_F(FolderPickerTest, CancelDropsANameBeingTypedAndWritesNothing) {
    open();
    QSignalSpy cancelled(picker.get(), &FolderPicker::signalCancelClicked);
    tap(picker->newFolderButton());
    ASSERT_NE(picker->editor(), nullptr);
    QTest::keyClicks(picker->editor(), "Nie");
    tap(picker->cancelButton());
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(picker->isVisible());
    // The row and its editor were there, but the folder is made only on confirming, so not even a
    // hidden one may exist.
    EXPECT_EQ(onDisk(true), QStringList());
    EXPECT_TRUE(ctx.reports.empty());
    EXPECT_EQ(picker->editMode(), 0);
}

TEST_F(FolderPickerTest, TheFileManagersRenameIsFollowedByTheRowAndTheOpenedFolder) {
    seedFolder("Alt", {"A.xml"});
    open();
    tap(row("Alt"));
    tap(picker->openButton());
    ASSERT_EQ(picker->openedFolder(), "Alt");
    picker->updateTreeView();
    picker->show();
    // Follows the order of a real rename: first the disk changes, then the signal tells the
    // picker.
    pickertest::fs::rename(titleRoot() / "Alt", titleRoot() / "Neu");
    FileManagerDefine::_tagChangeFolderNameParam p;
    p.wstrOldName = L"Alt";
    p.wstrNewName = L"Neu";
    emit EditTitlerController::getInstance()->folderNameChangeFromFileManager(p);
    EXPECT_EQ(picker->openedFolder(), "Neu");
    // The list has not been refreshed in between, so the signal alone must have renamed the row.
    EXPECT_FALSE(row("Alt").isValid());
    const QModelIndex renamed = row("Neu");
    ASSERT_TRUE(renamed.isValid());
    auto* info = static_cast<QFileInfo*>(picker->treeModel()->getIndexData(renamed));
    ASSERT_NE(info, nullptr);
    // The data behind the row must follow as well; a changed label over the old path would open a
    // folder that no longer exists.
    EXPECT_EQ(info->absoluteFilePath(), rootQ() + "/Neu");
    // Its folder deleted by the file manager, the picker no longer opens it by itself.
    emit EditTitlerController::getInstance()->folderDeleteFromFileManager(L"neu");
    // The folder is still on the disk and the name came in lower case, so the signal alone clears
    // the opened folder, whatever the case.
    EXPECT_EQ(picker->openedFolder(), QString());
}

TEST_F(FolderPickerTest, RefusedInputShowsItsHintAndTheKeyboardsCloseConfirmsOnlyAcceptedInput) {
    open();
    tap(picker->newFolderButton());
    FolderEditor* e = picker->editor();
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, "Gut");
    keyboard.limits.clear();
    QTest::keyClicks(e, "*");
    // Each refusal has its own hint: 4001 for a forbidden character and 4002 for a text that is
    // too long.
    EXPECT_EQ(keyboard.limits, std::vector<int>{4001});
    // Three characters are there and 17 are added, which makes exactly 20, so the next key is the
    // first one too many.
    QTest::keyClicks(e, QString(17, 'x')); // 20 characters now
    keyboard.limits.clear();
    QTest::keyClicks(e, "y");
    EXPECT_EQ(keyboard.limits, std::vector<int>{4002});
    EXPECT_EQ(e->text(), "Gut" + QString(17, 'x'));

    // The keyboard closed after a refused input: it opens again and nothing is made.
    const int shown = keyboard.count("show");
    QEvent closed(VXInputContextFace::keyBoardClosedType());
    QApplication::sendEvent(e, &closed);
    // The last key was refused, so the user may not have the name they wanted. The close is
    // therefore not taken as a confirmation.
    EXPECT_GT(keyboard.count("show"), shown);
    EXPECT_EQ(onDisk(), QStringList());
    ASSERT_EQ(picker->editor(), e);
    // An accepted change, then the keyboard's close confirms the name.
    QTest::keyClick(e, Qt::Key_Backspace);
    // Backspace was an accepted change, so the same event now confirms. The name has 3 + 16 = 19
    // characters.
    QApplication::sendEvent(e, &closed);
    EXPECT_EQ(onDisk(), QStringList{"Gut" + QString(16, 'x')});
}

TEST_F(FolderPickerTest, ATouchOnTheTreeConfirmsTheNameAndTheLockHoldsWhile45IsUp) {
    seedFolder("Da", {});
    open();
    tap(picker->newFolderButton());
    picker->editor()->selectAll();
    QTest::keyClicks(picker->editor(), "da");
    QWidget* vp = picker->treeView()->viewport();
    // Near the bottom edge, below the few rows there are, so the touch means no row and can only
    // end the edit.
    const QPoint empty(vp->width() / 2, vp->height() - 10);
    QTest::touchEvent(vp, xvfb::QtEnvironment::touchDevice()).press(0, empty, vp);
    // The press alone confirms the name, without waiting for the release. "da" clashes with "Da",
    // as names are compared without regard to case.
    EXPECT_EQ(messages.ids(), std::vector<int>{45});
    ASSERT_TRUE(picker->touchLocked());
    // While 45 is up, the tree takes no releases and the name is kept.
    QTest::touchEvent(vp, xvfb::QtEnvironment::touchDevice()).release(0, empty, vp);
    // The release belongs to the press that brought up the message. It must not reach the tree,
    // where it could end the edit.
    ASSERT_NE(picker->editor(), nullptr);
    messages.close(45, 1);
    picker->editor()->selectAll();
    QTest::keyClicks(picker->editor(), "Hier");
    QTest::touchEvent(vp, xvfb::QtEnvironment::touchDevice()).press(0, empty, vp);
    QTest::touchEvent(vp, xvfb::QtEnvironment::touchDevice()).release(0, empty, vp);
    EXPECT_EQ(onDisk(), (QStringList{"Da", "Hier"}));
    EXPECT_EQ(picker->editor(), nullptr);
}

TEST_F(FolderPickerTest, LayersTakeTheTouchInputAwayUntilTheLastIsHidden) {
    open();
    EXPECT_TRUE(picker->testAttribute(Qt::WA_AcceptTouchEvents));
    picker->showDialogMaskWidget(true);
    picker->showMessageMaskWidget(true);
    EXPECT_FALSE(picker->testAttribute(Qt::WA_AcceptTouchEvents));
    picker->showMessageMaskWidget(false);
    // One of two layers is still up. Switching touch back on with each layer that hides would fail
    // here.
    EXPECT_FALSE(picker->testAttribute(Qt::WA_AcceptTouchEvents));
    picker->showDialogMaskWidget(false);
    EXPECT_TRUE(picker->testAttribute(Qt::WA_AcceptTouchEvents));
    // The third kind of layer is tried alone, to show that it blocks touch by itself and gives it
    // back.
    picker->showOpacityWidget(true);
    EXPECT_FALSE(picker->testAttribute(Qt::WA_AcceptTouchEvents));
    picker->showOpacityWidget(false);
    EXPECT_TRUE(picker->testAttribute(Qt::WA_AcceptTouchEvents));
}

TEST_F(FolderPickerTest, EveryTapIsAnOperationLogLineOfTheFolderArea) {
    seedFolder("F", {});
    open();
    pickertest::LogCapture log(mRoot.root());
    tap(row("F"));
    tap(picker->duplicateButton());
    enter("G");
    tap(picker->newFolderButton());
    tap(picker->cancelButton());
    const QStringList lines = log.lines();
    QStringList mine;
    // Other areas may write to the log too, and lines carry text before the area mark. Both are
    // cut away so that only the operations are compared.
    for (const QString& l : lines)
        if (l.contains("Folder Area"))
            mine << l.mid(l.indexOf("[Folder Area]"));
    // Five steps give four lines: confirming the name "G" with the keypad is not a tap on the
    // picker and is not logged.
    EXPECT_EQ(mine, (QStringList{
                        "[Folder Area] 200: Select Folder or File", "[Folder Area] 200: Tap Duplicate Button",
                        "[Folder Area] 200: Tap New Folder Button", "[Folder Area] 200: Tap Cancel Button"}))
        << lines.join('\n').toStdString();
}

TEST_F(FolderPickerTest, ACopyIsMadeInAHiddenSiblingAndNeverReplacesAFolderThatAppearedMeanwhile) {
    seedFolder("Src", {"T1.xml"});
    struct Case {
        const char* name;
        int raced; // another program makes the target folder while the copy runs: 1 empty, 2 with a file
    } cases[] = {{"whole", 0}, {"empty", 1}, {"full", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.posted.clear();
        ctx.reports.clear();
        QString copiedInto;
        // Starts as true, so the check below also fails if the copy function was never called.
        bool targetSeen = true;
        FolderPickerController::setCopyForTest([&](const QString& from, const QString& to) {
            copiedInto = to;
            // Has to be read before the folder is made in the next step, or the test would see its
            // own folder.
            targetSeen = pickertest::fs::exists(titleRoot() / c.name);
            if (c.raced)
                pickertest::fs::create_directories(titleRoot() / c.name);
            if (c.raced == 2)
                pickertest::writeFile(titleRoot() / c.name / "mine.txt", "theirs");
            return QFile::copy(from + "/T1.xml", to + "/T1.xml") &&
                   QFile::copy(from + "/.order.xml", to + "/.order.xml");
        });
        open();
        tap(row("Src"));
        tap(picker->duplicateButton());
        enter(c.name);
        EXPECT_FALSE(targetSeen);
        // The working folder lies directly in the title root, beside its target, so putting it in
        // place is a rename within one directory.
        EXPECT_EQ(QFileInfo(copiedInto).absolutePath(), rootQ());
        EXPECT_TRUE(QFileInfo(copiedInto).fileName().startsWith(QString(".") + c.name))
            << copiedInto.toStdString();
        EXPECT_FALSE(QFileInfo::exists(copiedInto)); // renamed into place or removed
        if (c.raced) {
            // The empty folder is the harder case: a plain POSIX rename would silently replace an
            // empty directory, while one with a file in it makes the rename fail by itself.
            EXPECT_EQ(messages.ids(), std::vector<int>{113});
            EXPECT_TRUE(ctx.reports.empty());
            EXPECT_TRUE(pickertest::fs::is_directory(titleRoot() / c.name));
            // The folder that got there first stays as it was, and no title of the copy may be
            // mixed into it.
            EXPECT_FALSE(pickertest::fs::exists(titleRoot() / c.name / "T1.xml"));
            if (c.raced == 2) {
                EXPECT_EQ(testing_support::TempRootGuard::readFile(titleRoot() / c.name / "mine.txt"),
                          "theirs");
            }
        } else {
            EXPECT_TRUE(messages.posted.empty());
            EXPECT_TRUE(pickertest::fs::exists(titleRoot() / c.name / "T1.xml"));
        }
        EXPECT_EQ(onDisk(true), onDisk(false)); // nothing hidden is left behind
        // Drops the picker before copiedInto and targetSeen go out of scope, since the copy
        // function still holds references to them.
        picker.reset();
    }
}

TEST_F(FolderPickerTest, APickerDestroyedWhileANameIsTypedWritesNothingAndEndsCleanly) {
    // (The sanitizer build shows the end: the editor is hidden while the picker's widgets go.)
    open();
    tap(picker->newFolderButton());
    ASSERT_NE(picker->editor(), nullptr);
    QTest::keyClicks(picker->editor(), "Halb");
    // The name is half typed and the editor still open. Hiding it on the way out must not count as
    // confirming the name.
    picker.reset();
    EXPECT_EQ(onDisk(true), QStringList());
    EXPECT_TRUE(ctx.reports.empty());
}
