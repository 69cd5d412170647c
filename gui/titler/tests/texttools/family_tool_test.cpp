// The font family row and its flickable pop-up on the private X server (the environment is
// style_tools_test.cpp's), with the panel fonts and Debian's fonts installed and the imported-font
// fixtures copied into the titler's font folder of a temporary root. The flick timer is stepped by
// hand, one tick at a time.
#include "TextToolsTestSupport.h"

#include <titler/ComboxListView.h>
#include <titler/FamilyToolBox.h>
#include <titler/FontCombox.h>
#include <titler/SettingManager.h>

#include <cmnfw/PathManagerEx.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStringListModel>

#include <filesystem>
#include <memory>

namespace {
namespace fs = std::filesystem;
using texttoolstest::sendTouch;

const char* const kAllowed[] = {"KDT",
                                "KDT Japanese Pro",
                                "KDT Japanese Pro Regular",
                                "DFHeiW5-A",
                                "YDGothic 100 Pro",
                                "Nimbus Sans L",
                                "Nimbus Roman No9 L",
                                "Nimbus Mono L",
                                "DejaVu Sans",
                                "DejaVu Serif",
                                "URW Bookman L",
                                "URW Gothic L",
                                "URW Chancery L",
                                "URW Palladio L",
                                "IPAGothic",
                                "IPAMincho",
                                "IPAPGothic",
                                "IPAPMincho"};

// A widget elsewhere in the window that counts the touches it gets.
class Bystander : public QWidget {
public:
    explicit Bystander(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_AcceptTouchEvents); }
    int touches = 0;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::TouchBegin)
            ++touches;
        return QWidget::event(e);
    }
};

class FamilyToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        XVFB_REQUIRE_DISPLAY();
        static const bool fonts = [] {
            for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
                QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
            return true;
        }();
        (void)fonts;
        // The path manager reads this test's root from here on, with the factory's folder table.
        PathManagerEx::clearUp();
        j4sys_exit();
        j4sys_init();
        fs::copy(fs::path(FACTORY_STAGE) / "DefaultData_ZJ", root.data() / "defaultuser",
                 fs::copy_options::recursive);
        importFolder = fs::path(SettingManager().getImportFontsPath());
        ASSERT_FALSE(importFolder.empty());
        fs::create_directories(importFolder);
        window = std::make_unique<QWidget>();
        window->setGeometry(0, 0, 1200, 1000);
        tool = new FamilyToolBox(window.get());
        tool->move(100, 900);
        bystander = new Bystander(window.get());
        bystander->setGeometry(700, 100, 100, 100);
        QObject::connect(tool, &FamilyToolBox::familyChange,
                         [this](QString f, int id) { changes.push_back(f + " " + QString::number(id)); });
        QObject::connect(tool, &FamilyToolBox::signalShowComboxList,
                         [this](bool shown) { popups.push_back(shown); });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }
    void TearDown() override {
        window.reset();
        PathManagerEx::clearUp();
    }
    FontCombox* combo() const { return tool->combox(); }
    void import(const char* name) {
        fs::copy_file(fs::path(IMPORT_FONTS_DIR) / name, importFolder / name,
                      fs::copy_options::overwrite_existing);
    }
    // The list with a model of made-up names (the pop-up's geometry and the flick need many rows).
    void fakeFamilies(int n) {
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QString("Family %1").arg(i, 3, 10, QChar('0'));
        qobject_cast<QStringListModel*>(combo()->model())->setStringList(names);
    }
    void open() {
        combo()->showPopup();
        ASSERT_TRUE(combo()->container()->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(combo()->container(), 30000));
    }

    testing_support::TempRootGuard root;
    fs::path importFolder;
    std::unique_ptr<QWidget> window;
    FamilyToolBox* tool = nullptr;
    Bystander* bystander = nullptr;
    QStringList changes;
    std::vector<bool> popups;
};

TEST_F(FamilyToolTest, WithoutImportsTheListIsTheInstalledAllowedFamilies) {
    QStringList expected;
    for (const QString& f : QFontDatabase().families())
        for (const char* a : kAllowed)
            if (f == a && QFontInfo(QFont(f)).family() == f)
                expected << f;
    EXPECT_EQ(combo()->families(), expected);
    // The panel's substitutes and Debian's DejaVu are there; a family off the list is not.
    for (const char* f :
         {"KDT", "DFHeiW5-A", "KDT Japanese Pro", "YDGothic 100 Pro", "DejaVu Sans", "DejaVu Serif"})
        EXPECT_TRUE(combo()->families().contains(f)) << f;
    EXPECT_FALSE(combo()->families().contains("KDT-Medium"));
    EXPECT_FALSE(combo()->families().contains("DejaVu Sans Mono"));
    EXPECT_TRUE(combo()->listMode());
}

TEST_F(FamilyToolTest, KdtIsShownAsKdtMediumAndPassedAsKdt) {
    tool->setWidgetEnabled();
    tool->setFontFamily("KDT");
    EXPECT_EQ(tool->getCurrentFontFamily(), "KDT");
    const struct {
        const char* family;
        const char* shown;
    } names[] = {{"KDT", "KDT Medium"},
                 {"IPAPGothic", "IPA Pゴシック"},
                 {"IPAMincho", "IPA 明朝"},
                 {"URW Chancery L", "URW Chancery L Medium Italic"},
                 {"kdt", "kdt"},
                 {"DejaVu Sans", "DejaVu Sans"}};
    for (const auto& n : names) {
        QString s = QString::fromUtf8(n.family);
        FontCombox::changeFamilyName(s);
        EXPECT_EQ(s, QString::fromUtf8(n.shown));
    }
    // Chosen from the pop-up by a tap, the family goes out under its own name.
    tool->setFontFamily("DejaVu Sans");
    // A load is reported like a choice (the panel applies the family the text has already).
    EXPECT_EQ(changes.takeLast(), "DejaVu Sans 0");
    changes.clear();
    open();
    const int row = combo()->findText("KDT");
    ASSERT_GE(row, 0);
    combo()->listView()->scrollToTop();
    const QRect r = combo()->listView()->visualRect(combo()->model()->index(row, 0));
    ASSERT_TRUE(combo()->listView()->viewport()->rect().contains(r.center()));
    texttoolstest::sendTap(combo()->listView()->viewport(), r.center());
    EXPECT_FALSE(combo()->container()->isVisible());
    EXPECT_EQ(changes, QStringList{"KDT 0"});
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    // Unknown families select nothing.
    tool->setFontFamily("No Such Family");
    EXPECT_EQ(tool->getCurrentFontFamily(), "");
}

TEST_F(FamilyToolTest, ImportsAddEveryFamilyOfANewFileAndOnlyTheFirstOnAFullReload) {
    tool->setFontFamily("KDT");
    changes.clear();
    import("twin.ttc");
    tool->importFontFamilyNotify("twin.ttc");
    EXPECT_TRUE(combo()->families().contains("Orvanta Twin One"));
    EXPECT_TRUE(combo()->families().contains("Orvanta Twin Two"));
    EXPECT_EQ(tool->getCurrentFontFamily(), "KDT");
    // A broken file is skipped.
    import("broken.ttf");
    tool->importFontFamilyNotify("broken.ttf");
    EXPECT_EQ(combo()->importList(), (QStringList{"DFHeiW5-A", "Orvanta Twin One", "Orvanta Twin Two"}));

    // A second tool reads the folder whole: the collection's first family only.
    auto fresh = std::make_unique<FamilyToolBox>(nullptr);
    EXPECT_TRUE(fresh->combox()->families().contains("Orvanta Twin One"));
    EXPECT_FALSE(fresh->combox()->families().contains("Orvanta Twin Two"));
    // And the panel's own fonts are still there (only the folder's fonts were registered again).
    EXPECT_TRUE(fresh->combox()->families().contains("KDT"));
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(FamilyToolTest, TheRestrictedModeListsTheImportsSortedAndNoRebuildReportsAChoice) {
    import("twin.ttc");
    tool->importFontFamilyNotify("twin.ttc");
    tool->modifyComboxItem(false);
    EXPECT_EQ(combo()->families(), (QStringList{"DFHeiW5-A", "Orvanta Twin One", "Orvanta Twin Two"}));
    EXPECT_FALSE(combo()->listMode());
    tool->setFontFamily("Orvanta Twin Two");
    ASSERT_EQ(combo()->currentIndex(), 2);
    changes.clear();
    // An import that sorts in before the current family moves its row: the text keeps its family.
    import("alpha.ttf");
    tool->importFontFamilyNotify("alpha.ttf");
    EXPECT_EQ(combo()->families(),
              (QStringList{"DFHeiW5-A", "Orvanta Alpha", "Orvanta Twin One", "Orvanta Twin Two"}));
    EXPECT_EQ(combo()->currentIndex(), 3);
    EXPECT_EQ(tool->getCurrentFontFamily(), "Orvanta Twin Two");
    tool->setFontFamily("KDT"); // not in this list: nothing selected
    EXPECT_EQ(tool->getCurrentFontFamily(), "");
    changes.clear();
    tool->modifyComboxItem(true);
    EXPECT_TRUE(combo()->families().contains("Orvanta Alpha"));
    EXPECT_EQ(tool->getCurrentFontFamily(), "KDT");
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(FamilyToolTest, ThePopupIsSizedByItsRowsAndOpensUpwards) {
    QFont f = QApplication::font();
    f.setPixelSize(24);
    const struct {
        int n;
        int height;
        int extra;
    } cases[] = {{20, 838, 236}, {3, 200, 204}, {14, 838, 204}, {15, 838, 236}};
    for (const auto& c : cases) {
        fakeFamilies(c.n);
        const int w = QFontMetrics(f).boundingRect("Family 000").width();
        open();
        QWidget* box = combo()->container();
        EXPECT_EQ(box->size(), QSize(w + c.extra, c.height)) << c.n;
        const QPoint g = combo()->mapToGlobal(QPoint(0, 0));
        EXPECT_EQ(box->pos(), QPoint(g.x() - 12, g.y() + 12 - c.height)) << c.n;
        combo()->hidePopup();
    }
    // At the window's right edge the pop-up is pulled back inside.
    tool->move(1000, 900);
    fakeFamilies(3);
    open();
    const QRect W = window->geometry();
    EXPECT_EQ(combo()->container()->x(), W.right() - 10 - combo()->container()->width());
    combo()->hidePopup();
    // A box whose top lies within 12 px of the window's bottom: the pop-up ends 10 px above it.
    tool->move(100, 990);
    open();
    EXPECT_EQ(combo()->container()->y(), W.bottom() - 10 - 200);
    combo()->hidePopup();
    // The frame: black around the list, the corner pieces outside it.
    fakeFamilies(3);
    tool->move(100, 900);
    open();
    const QImage frame = combo()->container()->grab().toImage();
    const QRect L = combo()->listView()->geometry();
    EXPECT_EQ(QColor(frame.pixel(L.left() - 2, L.top() - 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(frame.pixel(L.left() + 4 - 16, L.top() + 7 - 16)),
              QColor(QImage(":/Dialog/dialog_base_Upper_Left").pixel(0, 0)));
    EXPECT_EQ(QColor(frame.pixel(L.right() - 3 + 8, L.bottom() - 2 + 8)),
              QColor(QImage(":/Dialog/dialog_base_bottom_Right").pixel(0, 0)));
    combo()->hidePopup();
    // An empty list opens nothing.
    fakeFamilies(0);
    popups.clear();
    combo()->showPopup();
    EXPECT_FALSE(combo()->container()->isVisible());
    EXPECT_TRUE(popups.empty());
}

TEST_F(FamilyToolTest, ATouchElsewhereOnlyClosesThePopupAndKeysGoToTheBox) {
    tool->setWidgetEnabled();
    tool->setFontFamily("KDT");
    changes.clear();
    // Through the touch screen: a row tapped on the open pop-up is chosen (opened here without a
    // press: Qt drops releases on a list for a double-click interval after a press opened it).
    open();
    const int kdt = combo()->findText("KDT");
    const int next = kdt + 1 < combo()->count() ? kdt + 1 : kdt - 1;
    const QRect r = combo()->listView()->visualRect(combo()->model()->index(next, 0));
    ASSERT_TRUE(combo()->listView()->viewport()->rect().contains(r.center()));
    texttoolstest::tap(combo()->listView()->viewport(), r.center());
    EXPECT_FALSE(combo()->container()->isVisible());
    EXPECT_EQ(changes, QStringList{combo()->itemText(next) + " 0"});
    changes.clear();
    // A tap on the closed box opens the pop-up; a touch on the box closes it again.
    popups.clear();
    texttoolstest::tap(combo());
    EXPECT_TRUE(combo()->container()->isVisible());
    EXPECT_EQ(combo()->skinState(), 0);
    texttoolstest::touchPress(combo(), QPoint(20, 20));
    EXPECT_FALSE(combo()->container()->isVisible());
    texttoolstest::touchRelease(combo(), QPoint(20, 20));
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    // A touch on another widget only closes it.
    texttoolstest::tap(combo());
    ASSERT_TRUE(combo()->container()->isVisible());
    texttoolstest::tap(bystander);
    EXPECT_FALSE(combo()->container()->isVisible());
    EXPECT_EQ(bystander->touches, 0);
    EXPECT_TRUE(changes.isEmpty());
    popups.clear();
    open();
    sendTouch(bystander, QEvent::TouchBegin, QPointF(10, 10));
    EXPECT_FALSE(combo()->container()->isVisible());
    EXPECT_EQ(bystander->touches, 0);
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    sendTouch(bystander, QEvent::TouchBegin, QPointF(10, 10));
    EXPECT_EQ(bystander->touches, 1); // closed: touches reach it again

    open();
    const int before = combo()->currentIndex();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(combo()->listView(), &down);
    EXPECT_EQ(combo()->currentIndex(), before + 1);
    EXPECT_EQ(changes.size(), 1);
    QTest::keyClick(combo()->listView(), Qt::Key_Escape);
    EXPECT_FALSE(combo()->container()->isVisible());
}

TEST_F(FamilyToolTest, LooksOfTheRow) {
    EXPECT_EQ(tool->label()->text(), "Font");
    EXPECT_EQ(combo()->skinState(), 2);
    EXPECT_TRUE(combo()->isEnabled());
    EXPECT_EQ(combo()->size(), QSize(214, 50));
    tool->setWidgetEnabled();
    EXPECT_EQ(combo()->skinState(), 0);
    EXPECT_EQ(tool->label()->styleSheet(), FamilyToolBox::LABEL_REST_STYLE);
    QImage shot = combo()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(1, 25)), QColor(0x58, 0x7d, 0xb0));
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 2, 25)), QColor(0x4f, 0x73, 0xa4));
    tool->setWidgetDisabled();
    EXPECT_FALSE(combo()->isEnabled());
    shot = combo()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(1, 25)), QColor(0x56, 0x56, 0x56));
}

// ---- the flick list ---------------------------------------------------------------------------

class FlickTest : public FamilyToolTest {
protected:
    void SetUp() override {
        FamilyToolTest::SetUp();
        if (IsSkipped())
            return;
        fakeFamilies(120);
        open();
        view = combo()->listView();
        vp = view->viewport();
        changes.clear();
    }
    QScrollBar* bar() const { return view->verticalScrollBar(); }
    // The scroll steps of successive ticks while the flick timer runs.
    std::vector<int> ticks(int atMost) {
        std::vector<int> steps;
        for (int i = 0; i < atMost && view->flickTimerId() != 0; ++i) {
            const int before = bar()->value();
            view->flickTick();
            steps.push_back(before - bar()->value());
        }
        return steps;
    }
    ComboxListView* view = nullptr;
    QWidget* vp = nullptr;
};

TEST_F(FlickTest, AHeldDragFollowsTheFingerByHalves) {
    bar()->setValue(2000);
    sendTouch(vp, QEvent::TouchBegin, QPointF(50, 100));
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, 200));
    ASSERT_NE(view->flickTimerId(), 0);
    const std::vector<int> steps = ticks(8);
    EXPECT_EQ(steps, (std::vector<int>{50, 25, 13, 6, 3, 0, 0, 0}));
    EXPECT_EQ(bar()->value(), 2000 - 97);
    EXPECT_NE(view->flickTimerId(), 0); // the finger still holds the list
    sendTouch(vp, QEvent::TouchEnd, QPointF(50, 200));
    EXPECT_EQ(view->flickTimerId(), 0);
    EXPECT_TRUE(combo()->container()->isVisible()); // a drag chooses nothing
}

TEST_F(FlickTest, TheTouchedRowNeverLeavesTheView) {
    bar()->setValue(2000);
    const QModelIndex pressed = view->indexAt(QPoint(50, 30));
    ASSERT_TRUE(pressed.isValid());
    sendTouch(vp, QEvent::TouchBegin, QPointF(50, 30));
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, -300));
    std::vector<int> steps = ticks(40);
    // Up to one pixel above the top, the last step a single pixel (doubled, then halved).
    EXPECT_EQ(view->visualRect(pressed).top(), -1);
    steps.erase(std::remove(steps.begin(), steps.end(), 0), steps.end());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), -1);
    const int held = bar()->value();
    // The list follows again when the finger comes back.
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, 200));
    ticks(3);
    EXPECT_LT(bar()->value(), held);
    sendTouch(vp, QEvent::TouchEnd, QPointF(50, 200));
    view->stopFlick();

    // Downwards the row stops with its bottom at the view's height.
    bar()->setValue(2000);
    const QModelIndex low = view->indexAt(QPoint(50, view->height() - 60));
    ASSERT_TRUE(low.isValid());
    sendTouch(vp, QEvent::TouchBegin, QPointF(50, view->height() - 60));
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, view->height() + 400));
    ticks(40);
    EXPECT_EQ(view->visualRect(low).bottom(), view->height());
    sendTouch(vp, QEvent::TouchEnd, QPointF(50, view->height() + 400));
}

TEST_F(FlickTest, AReleaseWithDistancePendingCoastsAndDecays) {
    bar()->setValue(bar()->maximum());
    const int start = bar()->value();
    ASSERT_GT(start, 4346);
    sendTouch(vp, QEvent::TouchBegin, QPointF(50, 100));
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, 400));
    sendTouch(vp, QEvent::TouchEnd, QPointF(50, 400));
    ASSERT_TRUE(view->isAutoFilck());
    std::vector<int> steps = ticks(200);
    steps.erase(std::remove(steps.begin(), steps.end(), 0), steps.end());
    ASSERT_GE(steps.size(), 5u);
    EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + 5),
              (std::vector<int>{150, 145, 140, 136, 131}));
    EXPECT_EQ(steps.size(), 95u);
    EXPECT_EQ(start - bar()->value(), 4346);
    EXPECT_EQ(view->flickTimerId(), 0);

    // From nearer the top it stops at the top.
    bar()->setValue(1000);
    sendTouch(vp, QEvent::TouchBegin, QPointF(50, 100));
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, 400));
    sendTouch(vp, QEvent::TouchEnd, QPointF(50, 400));
    ticks(200);
    EXPECT_EQ(bar()->value(), bar()->minimum());
    EXPECT_EQ(view->flickTimerId(), 0);
}

TEST_F(FlickTest, ATouchWithinFivePixelsChoosesItsRow) {
    tool->setWidgetEnabled();
    bar()->setValue(0);
    const QRect row3 = view->visualRect(combo()->model()->index(3, 0));
    sendTouch(vp, QEvent::TouchBegin, row3.center());
    sendTouch(vp, QEvent::TouchUpdate, row3.center() + QPoint(0, 6));
    sendTouch(vp, QEvent::TouchEnd, row3.center() + QPoint(0, 6));
    EXPECT_TRUE(combo()->container()->isVisible());
    EXPECT_TRUE(changes.isEmpty());
    view->stopFlick();

    const QRect row2 = view->visualRect(combo()->model()->index(2, 0));
    sendTouch(vp, QEvent::TouchBegin, row2.center());
    sendTouch(vp, QEvent::TouchUpdate, row2.center() + QPoint(0, 5));
    sendTouch(vp, QEvent::TouchEnd, row2.center() + QPoint(0, 5));
    EXPECT_FALSE(combo()->container()->isVisible());
    EXPECT_EQ(changes, QStringList{"Family 002 0"});
}

TEST_F(FlickTest, ATapOnAFlickRunningOutAgainstTheTopIsATap) {
    bar()->setValue(300);
    sendTouch(vp, QEvent::TouchBegin, QPointF(50, 100));
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, 400));
    sendTouch(vp, QEvent::TouchEnd, QPointF(50, 400));
    ticks(4);
    ASSERT_EQ(bar()->value(), bar()->minimum());
    ASSERT_NE(view->flickTimerId(), 0); // still coasting against the top
    const QRect row2 = view->visualRect(combo()->model()->index(2, 0));
    texttoolstest::sendTap(vp, row2.center());
    EXPECT_FALSE(combo()->container()->isVisible());
    EXPECT_EQ(changes, QStringList{"Family 002 0"});

    // In the middle of the list a touch on a moving list only stops it.
    changes.clear();
    open();
    bar()->setValue(3000);
    sendTouch(vp, QEvent::TouchBegin, QPointF(50, 100));
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, 400));
    sendTouch(vp, QEvent::TouchEnd, QPointF(50, 400));
    ticks(2);
    texttoolstest::sendTap(vp, row2.center());
    EXPECT_TRUE(combo()->container()->isVisible());
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(view->flickTimerId(), 0);
}

TEST_F(FlickTest, APressOnTheScrollBarStopsAFlick) {
    bar()->setValue(bar()->maximum());
    sendTouch(vp, QEvent::TouchBegin, QPointF(50, 100));
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, 400));
    sendTouch(vp, QEvent::TouchEnd, QPointF(50, 400));
    ticks(3);
    ASSERT_NE(view->flickTimerId(), 0);
    QTest::mousePress(bar(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(view->flickTimerId(), 0);
    EXPECT_FALSE(view->isAutoFilck());
    QTest::mouseRelease(bar(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));

    // Released outside the list, a flick stops at once.
    sendTouch(vp, QEvent::TouchBegin, QPointF(50, 100));
    sendTouch(vp, QEvent::TouchUpdate, QPointF(50, 300));
    sendTouch(vp, QEvent::TouchEnd, QPointF(50, -40));
    EXPECT_EQ(view->flickTimerId(), 0);
}

TEST_F(FlickTest, MousePressesAndMovesNeitherScrollNorChoose) {
    bar()->setValue(500);
    const int current = view->currentIndex().row();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(50, 100));
    QTest::mouseMove(vp, QPoint(50, 300));
    EXPECT_EQ(bar()->value(), 500);
    EXPECT_EQ(view->currentIndex().row(), current);
    EXPECT_EQ(view->flickTimerId(), 0);
}

} // namespace
