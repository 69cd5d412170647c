// The template picker on the private X server over a temporary root with the factory preset sets and
// user templates made per test: the tiles' cells, taps told from drags and glides by the grid area,
// the last template stored at the tap (read with xmllint), the delete question and its answer, and
// the user list following templates saved elsewhere.
#include "PickerTestSupport.h"

#include <titler/TemplatePicker.h>
#include <titler/TitleStatusReport.h>
#include <titler/TitlerTabWidget.h>

#include <xvfb/QtEnvironment.h>

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <cstdlib>

using pickertest::PickerTest;
namespace fs = pickertest::fs;

namespace {
// The smallest title file that userTemplate writes. Its thumbnail-small attribute has to match the
// name of the picture saved beside it, Titler_240.png.
const char kTitle[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<manifest type=\"archive\" version=\"2\" thumbnail-small=\"Titler_240.png\">"
    "<meta-bg resource=\"\" resource-big=\"\"/><meta-text content-count=\"0\"/></manifest>\n";

class TemplatePickerTest : public PickerTest {
protected:
    // The base sets up first. The user folder is then emptied, so the tile counts in the tests are
    // exactly the templates each test makes.
    void SetUp() override {
        PickerTest::SetUp();
        fs::remove_all(userTemplates());
        fs::create_directories(userTemplates());
        // The reporter is kept outside the fixture and captures this, so TearDown has to replace
        // it before the fixture goes away. The type is stored as an int to be compared with a
        // plain number.
        titlestatus::setReporter([this](FileManagerDefine::_emTITLECHANGE_TYPE type, QString path) {
            reports.emplace_back(int(type), path.toStdString());
        });
    }
    // The order matters: the picker goes while the reporter and the temporary root still stand,
    // then the reporter that points to this fixture is cleared, and the base clean-up comes last.
    void TearDown() override {
        picker.reset();
        titlestatus::setReporter({});
        PickerTest::TearDown();
    }
    // n user templates "UserTemplate_001" ... with title files one minute apart (the store orders by
    // that time), each with a small picture.
    void makeUserTemplates(int n) {
        // The number k is also the minute of the file time, so n has to stay below 60. The largest
        // list here is 40.
        for (int k = 1; k <= n; ++k)
            userTemplate(QString("UserTemplate_%1").arg(k, 3, 10, QLatin1Char('0')).toStdString(), k);
    }
    // Writes one template folder with a title file and a picture. The minute goes into the file
    // time and also into the green part of the picture, 90 + minute, so a tile can be recognised
    // by its colour: minute 3 gives (40, 93, 160).
    void userTemplate(const std::string& name, int minute) {
        const fs::path dir = userTemplates() / name;
        fs::create_directories(dir);
        pickertest::writeFile(dir / "Titler.xml", kTitle);
        QImage picture(240, 135, QImage::Format_RGB32);
        picture.fill(QColor(40, 90 + minute, 160));
        picture.save(q(dir / "Titler_240.png"));
        bool ok = false;
        // The time is set after the title file is written, because writing it later would replace
        // the time with the current one.
        pickertest::run("touch",
                        {"-d", QString("2026-01-01 10:%1:00").arg(minute, 2, 10, QLatin1Char('0')),
                         q(dir / "Titler.xml")},
                        &ok);
        // A failed ASSERT leaves this helper alone. The calling test records the failure and runs
        // on.
        ASSERT_TRUE(ok);
    }
    // Loads the English presets before showing the window, then waits until it is exposed so that
    // touches reach laid-out tiles. Tests about the constructor or the reload rules build the
    // picker themselves instead.
    void open() {
        picker = std::make_unique<TemplatePicker>();
        picker->reloadTemplates(SystemSetupDef::SYSTEM_ENGLISH);
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get(), 30000));
    }
    // Returns the cell as (column, row), so x counts across and y down. A widget that is not in
    // the grid gives (-1, -1), which equals no real cell.
    static QPoint cell(QGridLayout* grid, QWidget* w) {
        int r, c, rs, cs;
        const int at = grid->indexOf(w);
        if (at < 0)
            return QPoint(-1, -1);
        grid->getItemPosition(at, &r, &c, &rs, &cs);
        return QPoint(c, r);
    }
    // A touch on the tile moved by (dx, dy) in steps and released there.
    void touch(QWidget* w, QPoint move, int steps = 4) {
        const QPoint at(w->width() / 2, w->height() / 2);
        // The temporary touch sequence is sent when it is destroyed at the end of the statement,
        // so the press, the moves and the release arrive as separate events.
        QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice()).press(0, at, w);
        // The moves are even parts of the way. With (12, -8) in four steps they are (3, -2), (6,
        // -4), (9, -6) and (12, -8), so the release adds no movement of its own.
        for (int k = 1; k <= steps; ++k)
            QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice()).move(0, at + move * k / steps, w);
        QTest::touchEvent(w, xvfb::QtEnvironment::touchDevice()).release(0, at + move, w);
        QCoreApplication::processEvents();
    }
    // One move of zero length lies between press and release, so a tap takes the same route
    // through the picker as a drag.
    void tap(QWidget* w) { touch(w, QPoint(0, 0), 1); }
    QString displayOf(int k) { return TemplatePicker::displayName(picker->users()[k]); }
    // After a reload the new tiles are shown and laid out by queued events: waits until the grid stands
    // at its top with every tile in its cell.
    bool settledAtTop() {
        // The bar is set back to 0 on each poll, since a scroll that is still queued could move
        // the grid after a single reset. The expected y is a top margin of 10 plus whole rows of
        // tile height and 12 pixels of spacing: index 12 stands in row 3, at 10 + 3 *
        // (WIDGET_HEIGHT + 12). The result is false when the wait runs out, so callers have to
        // assert it.
        QScrollBar* bar = picker->userArea()->verticalScrollBar();
        return QTest::qWaitFor([&] {
            bar->setValue(0);
            for (TemplateItem* t : picker->userTiles())
                if (!t->isVisible() || t->mapTo(picker->userArea()->viewport(), QPoint()).y() !=
                                           10 + t->index() / 4 * (TemplateItem::WIDGET_HEIGHT + 12))
                    return false;
            return true;
        });
    }
    // Builds the path by the naming rule of makeUserTemplates. It does not check that the folder
    // exists, and the delete tests use it for folders already gone.
    fs::path folderOf(int k) const {
        return userTemplates() / QString("UserTemplate_%1").arg(k, 3, 10, QLatin1Char('0')).toStdString();
    }

    // The status reports in the order they came, as type and path. A test that expects silence
    // checks that this is empty.
    std::vector<std::pair<int, std::string>> reports;
    std::unique_ptr<TemplatePicker> picker;
};
} // namespace

// The tab is opened before the window is shown, so at that moment the final scroll range is not
// known and the jump to the bottom has to take effect later. Five tiles give two rows, and 17 give
// five rows with tile 16 alone in the last.
TEST_F(TemplatePickerTest, OpeningTheUserTabScrollsToTheBottomOnceTheRangeHasSettled) {
    // A last row of one tile: the range may still grow after the tab is opened.
    for (int n : {5, 17}) {
        SCOPED_TRACE(n);
        fs::remove_all(userTemplates());
        fs::create_directories(userTemplates());
        forget();
        makeUserTemplates(n);
        // The constructor alone fills the user list: no reloadTemplates is called here, and the
        // tiles are counted at once.
        picker = std::make_unique<TemplatePicker>();
        ASSERT_EQ(picker->userTiles().size(), n);
        // Four tiles to a row, filled from the left: tile 5 is at (1, 1) and tile 16 at (0, 4).
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(cell(picker->userGrid(), picker->userTiles()[k]), QPoint(k % 4, k / 4));
        EXPECT_EQ(picker->tabs()->currentIndex(), 0);
        picker->showUserTemplateTab();
        EXPECT_EQ(picker->tabs()->currentIndex(), 1);
        picker->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker.get(), 30000));
        QScrollBar* bar = picker->userArea()->verticalScrollBar();
        // With 17 tiles the range has to become positive first. Otherwise the next wait would pass
        // at once on 0 == 0, before any layout. Five tiles may fit without scrolling, so that
        // round does not wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0 || n == 5; }));
        // The maximum is read again on each poll, so a range that grows late is followed to its
        // final value.
        EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }))
            << bar->value() << " of " << bar->maximum();
        if (n == 17) {
            // The bottom row is on screen.
            const QRect last(picker->userTiles()[16]->mapTo(picker->userArea()->viewport(), QPoint(0, 0)),
                             picker->userTiles()[16]->size());
            EXPECT_TRUE(picker->userArea()->viewport()->rect().contains(last));
        }
    }
}

// The delete button only posts question 41 with the template's name. The folder, the tile and the
// status report change when that message closes with type 2, and any other close must leave all
// three as they were.
TEST_F(TemplatePickerTest, DeleteOnlyOnTheConfirmingCloseOf41AndTheLaterTilesMoveUp) {
    makeUserTemplates(6);
    open();
    picker->showUserTemplateTab();
    ASSERT_EQ(picker->userTiles().size(), 6);
    // A copy of the tile pointers. The remaining tiles are moved, not rebuilt, so these pointers
    // are still used after the deletion, except before[1], which belonged to the deleted template.
    QVector<TemplateItem*> before = picker->userTiles();
    tap(before[1]);
    ASSERT_EQ(picker->selectedUser(), before[1]);
    EXPECT_TRUE(picker->deleteButton()->isEnabled());
    QSignalSpy keyboard(picker.get(), &TemplatePicker::signalCloseSoftwareKeyBoardForFileManager);

    struct Close {
        int id;
        int type;
    };
    // The first close has the right answer on the wrong message. The other two have the right
    // message with answers on either side of 2.
    for (Close c : {Close{45, 2}, Close{41, 1}, Close{41, 3}}) {
        SCOPED_TRACE(c.id * 10 + c.type);
        // Cleared in each round, so that ids() shows the question of this click alone.
        messages.posted.clear();
        picker->deleteButton()->click();
        ASSERT_EQ(messages.ids(), std::vector<int>{41});
        EXPECT_EQ(messages.posted[0].text, "UserTemplate_002");
        messages.close(c.id, c.type);
        // Closing message 45 does not answer question 41, so 41 is closed here before the next
        // round asks again.
        if (c.id == 45)
            messages.close(41, 0); // the question's own close, not a Yes
        EXPECT_TRUE(fs::exists(folderOf(2)));
        EXPECT_EQ(picker->userTiles().size(), 6);
        EXPECT_TRUE(reports.empty());
    }
    // At least one keyboard signal for each of the three rounds. More are allowed.
    EXPECT_GE(keyboard.count(), 3);
    picker->deleteButton()->click();
    messages.close(41, 2);
    EXPECT_FALSE(fs::exists(folderOf(2)));
    ASSERT_EQ(reports.size(), 1u);
    // Exactly one report is made, with type 5 and the path of the title file, which no longer
    // exists by then.
    EXPECT_EQ(reports[0].first, 5);
    EXPECT_EQ(reports[0].second, (folderOf(2) / "Titler.xml").string());
    ASSERT_EQ(picker->userTiles().size(), 5);
    EXPECT_EQ(picker->selectedUser(), nullptr);
    EXPECT_FALSE(picker->deleteButton()->isEnabled());
    EXPECT_FALSE(picker->userSelectButton()->isEnabled());
    // Tiles 2 to 5 move up by one. Tile 4 goes from the start of the second row to (3, 0), and
    // tile 5 takes its old place at (0, 1).
    for (int k = 2; k <= 5; ++k) {
        EXPECT_EQ(before[k]->index(), k - 1);
        EXPECT_EQ(cell(picker->userGrid(), before[k]), QPoint((k - 1) % 4, (k - 1) / 4)) << k;
    }
    EXPECT_EQ(cell(picker->userGrid(), before[0]), QPoint(0, 0));
    // A later close of 41 finds no question open.
    messages.close(41, 2);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(picker->userTiles().size(), 5);
}

TEST_F(TemplatePickerTest, APresetWithoutANameLeavesItsCellEmpty) {
    // The order file has to be in place before open(), because loading the presets reads it.
    const fs::path en = user() / "resources" / "Templates" / "templates_en";
    pickertest::writeFile(
        en / ".order.xml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<manifest type=\"order\" index-count=\"3\">"
        "<index value=\"0\" file-path=\"LowerThird.xml\"/><index value=\"1\" file-path=\"\"/>"
        "<index value=\"2\" file-path=\"Caption.xml\"/></manifest>\n");
    open();
    ASSERT_EQ(picker->presets().size(), 3);
    // The nameless entry keeps its place as a null pointer, so a tile's index still matches its
    // preset's index. Code that walks presetTiles() has to allow for null.
    ASSERT_EQ(picker->presetTiles().size(), 3);
    EXPECT_EQ(picker->presetTiles()[1], nullptr);
    // itemAtPosition takes row, then column, the reverse of the order in cell().
    EXPECT_EQ(picker->presetGrid()->itemAtPosition(0, 1), nullptr);
    ASSERT_NE(picker->presetTiles()[2], nullptr);
    EXPECT_EQ(cell(picker->presetGrid(), picker->presetTiles()[2]), QPoint(2, 0));
    EXPECT_FALSE(picker->presetSelectButton()->isEnabled());
}

// The distance is the sum of both directions, not the straight line: (12, -8) makes 20 and
// selects, while (15, 6) makes 21 and does not, although its straight line is only about 16.
// Scrolling is judged separately by the vertical part, so (12, -8) both scrolls and selects.
TEST_F(TemplatePickerTest, TouchesWithin20PixelsSelectFartherOnesScrollAndAGlideStopSelectsNothing) {
    // Ten rows: a glide has room to run before the end of the range stops it.
    makeUserTemplates(40);
    open();
    picker->showUserTemplateTab();
    QScrollBar* bar = picker->userArea()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 800; }));
    bar->setValue(0);
    struct Case {
        QPoint move;
        bool selects;
    } cases[] = {{{0, 0}, true}, {{12, -8}, true}, {{0, 5}, true}, {{0, -21}, false}, {{15, 6}, false}};
    // Each case uses another tile. A reload restores the last selected template, so reusing a tile
    // could pass off that restored selection as the result of the touch.
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        // The reload builds new tiles, so the tile pointer has to be fetched after it and not
        // before.
        picker->reloadTemplates2();
        TemplateItem* tile = picker->userTiles()[k++];
        ASSERT_TRUE(settledAtTop());
        touch(tile, c.move);
        EXPECT_EQ(picker->selectedUser() == tile, c.selects);
        EXPECT_EQ(tile->isSelectedLook(), c.selects);
        // A drag upwards of more than 5 pixels scrolls the grid down.
        if (c.move.y() < -5) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }));
        }
        // A drag may end in a glide. It has to run out before the bar is read and before the next
        // case reloads the tiles.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->userArea()->timerRunning(); }));
        if (std::abs(c.move.y()) <= 5) {
            EXPECT_EQ(bar->value(), 0); // a drag of 5 pixels or less does not scroll
        }
    }

    // A fast drag upwards glides on after the release; the touch that stops it selects nothing.
    picker->reloadTemplates2();
    // Tile 12 stands at the start of the fourth row.
    TemplateItem* start = picker->userTiles()[12];
    ASSERT_TRUE(settledAtTop());
    // Three moves of 40 pixels follow each other without a pause, which is fast enough to leave a
    // glide running at the release.
    touch(start, QPoint(0, -120), 3);
    ASSERT_TRUE(picker->userArea()->isGliding());
    // Tile 4 was the one dragged by (15, 6) above and was not selected, so a selection found on it
    // now could only come from this tap.
    TemplateItem* stopper = picker->userTiles()[4];
    tap(stopper);
    EXPECT_FALSE(picker->userArea()->isGliding());
    EXPECT_FALSE(picker->userArea()->timerRunning());
    // (The reload brought back the tile last tapped above; the stopper did not take its place.)
    EXPECT_NE(picker->selectedUser(), stopper);
    EXPECT_FALSE(stopper->isSelectedLook());

    // A wheel turned on the scroll bar stops a glide and scrolls the grid.
    ASSERT_TRUE(settledAtTop());
    touch(start, QPoint(0, -120), 3);
    ASSERT_TRUE(picker->userArea()->isGliding());
    // No events are handled between this reading and the wheel event, so a larger value afterwards
    // comes from the wheel and not from the glide.
    const int before = bar->value();
    // An angle of -120 is one notch towards the user, which scrolls down and raises the bar's
    // value.
    QWheelEvent wheel(QPointF(5, 50), QPointF(bar->mapToGlobal(QPoint(5, 50))), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the checks below need no wait.
    QApplication::sendEvent(bar, &wheel);
    EXPECT_FALSE(picker->userArea()->isGliding());
    EXPECT_FALSE(picker->userArea()->timerRunning());
    EXPECT_GT(bar->value(), before);
}

// The preset tiles tell one preset from another by their names, drawn over the foot of the picture.
TEST_F(TemplatePickerTest, EveryTileShowsItsTemplatesName) {
    open();
    ASSERT_EQ(picker->presetTiles().size(), 2);
    QStringList names;
    for (TemplateItem* tile : picker->presetTiles()) {
        ASSERT_NE(tile->nameLabel(), nullptr);
        // isHidden looks at the label's own state, whether or not the tile around it is on screen
        // at the moment.
        EXPECT_FALSE(tile->nameLabel()->isHidden());
        // The label's geometry is in the tile's coordinates, so this proves that no part of the
        // name is cut off by the tile's edge.
        EXPECT_TRUE(tile->rect().contains(tile->nameLabel()->geometry()));
        names << tile->nameLabel()->text();
    }
    EXPECT_EQ(names, (QStringList{"LowerThird", "Caption"}));
}

TEST_F(TemplatePickerTest, ATapThenCloseStoresTheLastTemplateAndTheNextOpeningShowsIt) {
    open();
    ASSERT_EQ(picker->presetTiles().size(), 2);
    EXPECT_FALSE(picker->presetSelectButton()->isEnabled());
    // The tap itself stores the template. Closing without Select still leaves the record behind,
    // but isSelectedItem() stays false, since nothing was chosen.
    tap(picker->presetTiles()[1]);
    EXPECT_TRUE(picker->presetSelectButton()->isEnabled());
    picker->closeButton()->click();
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(picker->isSelectedItem());
    // The record lies in the folder of the preset set shown, here the English one, and holds a
    // full path.
    const fs::path record = user() / "resources" / "Templates" / "templates_en" / "TitlerLastPathSetting.xml";
    EXPECT_EQ(pickertest::xpath(record, "string(/manifest/last-template/@path)"),
              (user() / "resources" / "Templates" / "templates_en" / "Caption.xml").string());

    // A new picker is built, so the selection found below has to come from the stored record and
    // not from the old object.
    picker.reset();
    forget();
    open();
    ASSERT_NE(picker->selectedPreset(), nullptr);
    EXPECT_EQ(picker->selectedPreset(), picker->presetTiles()[1]);
    EXPECT_TRUE(picker->presetTiles()[1]->isSelectedLook());
    EXPECT_FALSE(picker->presetTiles()[0]->isSelectedLook());
    QSignalSpy chosen(picker.get(), &TemplatePicker::selectedTemplate);
    picker->presetSelectButton()->click();
    ASSERT_EQ(chosen.count(), 1);
    // The signal hands over the very archive in the picker's list: the pointers are compared, not
    // the contents.
    EXPECT_EQ(chosen.at(0).at(0).value<Archive*>(), picker->presets()[1]);
    EXPECT_TRUE(picker->isSelectedItem());
}

TEST_F(TemplatePickerTest, ATemplateSavedFromTheListComesLastAndSelected) {
    makeUserTemplates(3);
    open();
    // The folder has to exist before the slot is called, because the slot receives only the name.
    userTemplate("UserTemplate_009", 30);
    picker->slotSaveAsTemplate("UserTemplate_009");
    ASSERT_EQ(picker->userTiles().size(), 4);
    EXPECT_EQ(picker->selectedUser(), picker->userTiles()[3]);
    EXPECT_TRUE(picker->userTiles()[3]->isSelectedLook());
    EXPECT_EQ(cell(picker->userGrid(), picker->userTiles()[3]), QPoint(3, 0));
    EXPECT_EQ(picker->nameLabel()->text(), "UserTemplate_009");
    EXPECT_TRUE(picker->deleteButton()->isEnabled());
    const fs::path order = userTemplates() / ".order.xml";
    EXPECT_EQ(pickertest::xpath(order, "string(/manifest/index[last()]/@file-path)"),
              "UserTemplate_009/Titler.xml");
    // The last-template record holds the full path, while the order file names the same template
    // relative to the user folder.
    EXPECT_EQ(pickertest::xpath(userTemplates() / "TitlerLastPathSetting.xml",
                                "string(/manifest/last-template/@path)"),
              (userTemplates() / "UserTemplate_009" / "Titler.xml").string());
}

TEST_F(TemplatePickerTest, ALongNameWrapsWithNoLineWiderThan250Pixels) {
    makeUserTemplates(1);
    open();
    picker->showUserTemplateTab();
    // Selecting the template first makes the label show its name, so the rename below has to
    // update the label.
    tap(picker->userTiles()[0]);
    ASSERT_EQ(picker->selectedUser(), picker->userTiles()[0]);
    const QString name = "Ein_sehr_langer_Vorlagenname_WWWWWWWWWWWWWWWWWWWWWWWW";
    // Only the name changes. The folder on disk is left alone, so the path passed is still the old
    // one.
    picker->slotRenameUserTemplate("UserTemplate_001", name, q(folderOf(1) / "Titler.xml"));
    const QString shown = picker->nameLabel()->text();
    const QStringList lines = shown.split('\n', Qt::SkipEmptyParts);
    EXPECT_GT(lines.size(), 1);
    // Joined without a separator the lines give back the name, so wrapping adds breaks but neither
    // drops a character nor puts in hyphens.
    EXPECT_EQ(lines.join(QString()), name);
    const QFontMetrics metrics(picker->nameLabel()->font());
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 250) << line.toStdString();
    // Even a character wider than the whole width gets a line and the wrap ends.
    const QString wide = TemplatePicker::wrapName("WWW", metrics, 5);
    EXPECT_EQ(wide, "W\nW\nW");
}

TEST_F(TemplatePickerTest, TheUserListFollowsTheFileManagersImportRenameAndDelete) {
    makeUserTemplates(3);
    open();
    picker->showUserTemplateTab();
    QVector<TemplateItem*> tiles = picker->userTiles();
    // This tap also writes the last-template record that the rename below has to bring up to date.
    tap(tiles[1]);
    ASSERT_EQ(picker->selectedUser(), tiles[1]);

    // An import comes last and unselected.
    const fs::path imported = userTemplates() / "UserTemplate_010";
    // The folder stays empty: an import gets its tile and its order entry even without a title
    // file inside.
    fs::create_directories(imported);
    picker->slotImportNewUserTemplate("UserTemplate_010");
    ASSERT_EQ(picker->userTiles().size(), 4);
    EXPECT_EQ(cell(picker->userGrid(), picker->userTiles()[3]), QPoint(3, 0));
    EXPECT_FALSE(picker->userTiles()[3]->isSelectedLook());
    EXPECT_EQ(picker->selectedUser(), tiles[1]);
    const fs::path order = userTemplates() / ".order.xml";
    EXPECT_EQ(pickertest::xpath(order, "string(/manifest/index[last()]/@file-path)"),
              "UserTemplate_010/Titler.xml");

    // The selected one renamed: its name, its last-template record and the order follow.
    fs::rename(folderOf(2), userTemplates() / "Umbenannt");
    picker->slotRenameUserTemplate("UserTemplate_002", "Umbenannt",
                                   q(userTemplates() / "Umbenannt" / "Titler.xml"));
    EXPECT_EQ(picker->nameLabel()->text(), "Umbenannt");
    EXPECT_EQ(pickertest::xpath(userTemplates() / "TitlerLastPathSetting.xml",
                                "string(/manifest/last-template/@path)"),
              (userTemplates() / "Umbenannt" / "Titler.xml").string());
    // Counting finds a missing entry as well as one written twice.
    EXPECT_EQ(pickertest::xpath(order, "count(/manifest/index[@file-path='Umbenannt/Titler.xml'])"), "1");
    // A name the list does not hold changes nothing.
    picker->slotRenameUserTemplate("Fehlt", "Auch", q(userTemplates() / "Auch" / "Titler.xml"));
    picker->slotDeleteUserTemplate(q(userTemplates() / "Fehlt" / "Titler.xml"));
    EXPECT_EQ(picker->userTiles().size(), 4);

    // The first one deleted elsewhere: the others move up, the selection stays.
    fs::remove_all(folderOf(1));
    picker->slotDeleteUserTemplate(q(folderOf(1) / "Titler.xml"));
    ASSERT_EQ(picker->userTiles().size(), 3);
    EXPECT_EQ(picker->selectedUser(), tiles[1]);
    // The same tile object moves from index 1 to 0 and stays selected, so the selection is tied to
    // the template and not to its place.
    EXPECT_EQ(tiles[1]->index(), 0);
    EXPECT_EQ(cell(picker->userGrid(), tiles[1]), QPoint(0, 0));
    EXPECT_TRUE(picker->deleteButton()->isEnabled());
    EXPECT_EQ(pickertest::xpath(order, "count(/manifest/index[@file-path='UserTemplate_001/Titler.xml'])"),
              "0");
}

TEST_F(TemplatePickerTest, DrawsTheTilesAndTheSelectedFrameOnScreen) {
    XVFB_REQUIRE_DISPLAY();
    makeUserTemplates(6);
    open();
    // At the screen's origin the whole window lies inside the grabbed picture, and global
    // positions serve directly as pixel positions.
    picker->move(0, 0);
    picker->showUserTemplateTab();
    tap(picker->userTiles()[1]);
    // Painting happens some time after the tap, so new screenshots are taken until the pixel just
    // inside the tile's left edge has the frame's blue.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage s = xvfb::grabScreen();
        const QPoint frame = picker->userTiles()[1]->mapToGlobal(QPoint(1, 70));
        return !s.isNull() && QColor(s.pixel(frame)) == QColor(0, 129, 255);
    }));
    const QImage screen = xvfb::grabScreen();
    // When PICKER_SHOT names a folder, the screenshot is also saved there for viewing. The checks
    // do not depend on it.
    if (const char* out = getenv("PICKER_SHOT"))
        screen.save(QString::fromLocal8Bit(out) + "/template_picker.png");
    // The tile's picture is its template's own small picture.
    const QPoint middle = picker->userTiles()[2]->mapToGlobal(QPoint(124, 71));
    // Tile 2 shows UserTemplate_003, made with minute 3, so its green is 90 + 3 = 93.
    EXPECT_EQ(QColor(screen.pixel(middle)), QColor(40, 93, 160));
}

// The two tabs' columns are one width (the selected template's text preview no wider than the buttons
// under it): switching tabs leaves Select where it stood.
TEST_F(TemplatePickerTest, TheUserColumnStandsWhereThePresetColumnStands) {
    XVFB_REQUIRE_DISPLAY();
    makeUserTemplates(2);
    open();
    picker->move(0, 0);
    // Waits for the widget to be visible, because a button on a tab page not yet shown has no
    // settled position. It uses EXPECT, since ASSERT cannot be used in a function that returns a
    // value.
    const auto leftOf = [](QWidget* w) {
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->isVisible(); }));
        return w->mapToGlobal(QPoint()).x();
    };
    // Measured now and kept as a number, because the button is hidden once the other tab is open.
    const int preset = leftOf(picker->presetSelectButton());
    picker->showUserTemplateTab();
    tap(picker->userTiles()[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->deleteButton()->isEnabled(); }));
    EXPECT_EQ(leftOf(picker->userSelectButton()), preset);
    EXPECT_EQ(leftOf(picker->deleteButton()), preset);
    EXPECT_EQ(leftOf(picker->closeButton()), preset) << "the columns line up with Close";
}

TEST_F(TemplatePickerTest, PresetsAreReloadedOnlyWhenTheLanguageOrTheFirstModelLoadAsksForIt) {
    struct Step {
        int model; // -1 leaves it
        SystemSetupDef::emSystemLanguageType language;
        bool reloads;
        int presets;
    };
    // The steps build on each other, so their order matters. Before a model is set, a change of
    // language reloads and a repeated one does not. The first load after setModuleInfo(1) reloads
    // once more, and from then on a change of language no longer does.
    const Step steps[] = {
        {-1, SystemSetupDef::SYSTEM_LANGUAGE_NONE, false, 0}, // the first call with language 0
        {-1, SystemSetupDef::SYSTEM_ENGLISH, true, 2},
        {-1, SystemSetupDef::SYSTEM_ENGLISH, false, 2},
        {-1, SystemSetupDef::SYSTEM_CHINESE, true, 2},
        {1, SystemSetupDef::SYSTEM_ENGLISH, true, 2}, // the model's first load: the Chinese set
        {1, SystemSetupDef::SYSTEM_CHINESE, false, 2},
        {1, SystemSetupDef::SYSTEM_ENGLISH, false, 2},
    };
    // The constructor lists no presets. They come with the first reloadTemplates that asks for a
    // real language.
    picker = std::make_unique<TemplatePicker>();
    EXPECT_TRUE(picker->presets().isEmpty());
    int k = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(k++);
        if (s.model >= 0)
            picker->setModuleInfo(s.model);
        // A mark on the archives shown: a reload replaces them with unmarked ones.
        for (Archive* a : picker->presets())
            a->setCategory("shown before");
        picker->reloadTemplates(s.language);
        // An empty list does not count as reloaded, which is what the first step expects.
        bool fresh = !picker->presets().isEmpty();
        for (Archive* a : picker->presets())
            fresh = fresh && a->getCategory() != "shown before";
        EXPECT_EQ(fresh, s.reloads);
        EXPECT_EQ(picker->presets().size(), s.presets);
    }
    // The Chinese set is the one listed after the model's load.
    ASSERT_FALSE(picker->presets().isEmpty());
    // The last two steps asked for Chinese and then English without a reload, so the set from the
    // model's load has to be still there.
    EXPECT_NE(picker->presets()[0]->getPath().find("templates_chs"), std::string::npos);
}

TEST_F(TemplatePickerTest, NoticesForNamesTheListDoesNotHoldAreLoggedAndIgnored) {
    makeUserTemplates(1);
    open();
    // The capture starts after open(), so the lines logged while loading do not mix with the two
    // notices.
    pickertest::LogCapture log(mRoot.root());
    picker->slotRenameUserTemplate("Fehlt", "Neu", "/x/Neu/Titler.xml");
    picker->slotDeleteUserTemplate("/x/Weg/Titler.xml");
    const QStringList lines = log.lines();
    const QString rename =
        "Titler 400: void TemplatePicker::slotRenameUserTemplate(QString, QString, QString) "
        "\"Fehlt\" is not found. cannot rename to \"Neu\".";
    // The name "Weg" is taken from the folder in the path, since this slot receives no separate
    // name.
    const QString gone = "Titler 400: void TemplatePicker::slotDeleteUserTemplate(QString) "
                         "\"Weg(/x/Weg/Titler.xml)\" is not found.";
    int found = 0;
    for (const QString& l : lines)
        found += (l.endsWith(rename) ? 1 : 0) + (l.endsWith(gone) ? 10 : 0);
    EXPECT_EQ(found, 11) << lines.join('\n').toStdString();
    EXPECT_EQ(log.priorities, (std::vector<int>{6, 6}));
    EXPECT_EQ(picker->userTiles().size(), 1);
    EXPECT_EQ(displayOf(0), "UserTemplate_001");
}
