// The logo layer panes, their rows, list and menu against a fake logo controller and the lists' fake
// services, in a shown window on the private X server.
#include <mainpaneltest/FakeServices.h>
#include <fixtures/qt/ToolkitTestSupport.h>

#include <xvfb/QtEnvironment.h>

#include <mainpaneloptions/LogoOptionView.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanellists/VXMediaDialog.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXTreeView.h>
#include <vxtoolkit/VXWidgets.h>

#include <QApplication>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Record = std::shared_ptr<SceneCommonDefine::tagLOGOItem>;

// The name is built from the id, so id 3 is read back from a row as "Logo 3". A null path turns
// into an empty string, which the rows treat as a missing file.
Record logoRecord(int id, const QString& path) {
    auto l = std::make_shared<SceneCommonDefine::tagLOGOItem>();
    l->iLogoID = id;
    l->wstrName = L"Logo " + std::to_wstring(id);
    l->wstrThumbnailPath = path.toStdWString();
    return l;
}

// Stands in for the logo controller of both layers. In each two-element array index 0 is layer 1
// and index 1 is layer 2. Calls that select, remove, switch or touch the sub panel are written to
// one list in order, while plain queries leave no trace. Q_OBJECT in a source file is why the moc
// output is included at the very end.
class FakeLogos : public ILogoController {
    Q_OBJECT
public:
    // The first array holds the full lists handed out on a load, the second only the logos
    // announced as new. Both are returned by address, so whatever a test puts in them is what the
    // pane finds at its next read.
    LogoList layer[2], added[2];
    // -1 means that no logo is current.
    int current[2] = {-1, -1};
    bool on[2] = {false, false};
    // Ids that the pane asks for after an edit or delete notice; a test fills them before it emits
    // the notice.
    QList<int> edited[2], deleted[2];
    // One set serves both layers, so an id in it counts as exporting in either.
    QSet<int> exporting;
    QStringList calls;

    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory*) override {}
    void setISubPanelController(ISubPanelController*) override {}
    void setNextController(INextControllerForLists*) override {}
    LogoList* loadLogo1Data() override { return &layer[0]; }
    LogoList* loadLogo2Data() override { return &layer[1]; }
    LogoList* updateLogo1Data() override { return &added[0]; }
    LogoList* updateLogo2Data() override { return &added[1]; }
    // The comma operator stores the id first and then records the call, so the fake's state is
    // already new when the call is logged.
    void selectLogo1(int id) override { current[0] = id, calls << QString("selectLogo1 %1").arg(id); }
    void selectLogo2(int id) override { current[1] = id, calls << QString("selectLogo2 %1").arg(id); }
    void showLogo1SubTab() override { calls << "showLogo1SubTab"; }
    void showLogo2SubTab() override { calls << "showLogo2SubTab"; }
    int getCurrentLogo1ID() override { return current[0]; }
    int getCurrentLogo2ID() override { return current[1]; }
    // Sets the same value as selectLogo1 but leaves no trace, so the recorded calls show real
    // selections only.
    void setCurrentLogo1ID(int id) override { current[0] = id; }
    void setCurrentLogo2ID(int id) override { current[1] = id; }
    // Gives a null record for an unknown id, as for the 77 in the edit test.
    Record find(int l, int id) {
        for (auto& r : layer[l])
            if (r->iLogoID == id)
                return r;
        return nullptr;
    }
    Record getLogo1DataItem(int id) override { return find(0, id); }
    Record getLogo2DataItem(int id) override { return find(1, id); }
    void removeLogo1Item(int id) override { calls << QString("removeLogo1Item %1").arg(id); }
    void removeLogo2Item(int id) override { calls << QString("removeLogo2Item %1").arg(id); }
    void removeSubTab() override { calls << "removeSubTab"; }
    // Empties the caller's list in place. The records themselves live on wherever another shared
    // pointer still holds them.
    void clearLogoData(LogoList& l) override { l.clear(); }
    // QString::arg writes a bool as a number, so the recorded text ends in 0 or 1.
    void setLogo1OnOffStatus(bool v) override {
        on[0] = v, calls << QString("setLogo1OnOffStatus %1").arg(v);
    }
    void setLogo2OnOffStatus(bool v) override {
        on[1] = v, calls << QString("setLogo2OnOffStatus %1").arg(v);
    }
    bool getLogo1OnOffStatus() override { return on[0]; }
    bool getLogo2OnOffStatus() override { return on[1]; }
    bool isLogo1ItemExitByLogoID(int id) override { return find(0, id) != nullptr; }
    bool isLogo2ItemExitByLogogID(int id) override { return find(1, id) != nullptr; }
    // Answers yes for any id. A missing file is therefore expressed in these tests by clearing the
    // record's path, not through this query.
    bool isLogo1FileExitByLogoID(int) override { return true; }
    bool isLogo2FileExitByLogogID(int) override { return true; }
    QList<int> getEditLogo1IdInfo() override { return edited[0]; }
    QList<int> getEditLogo2IdInfo() override { return edited[1]; }
    QList<int> getLogo1DeleteList() override { return deleted[0]; }
    QList<int> getLogo2DeleteList() override { return deleted[1]; }
    bool getLogo1IsExporting(int id) override { return exporting.contains(id); }
    bool getLogo2IsExporting(int id) override { return exporting.contains(id); }

    // These emit the controller's notices on a test's behalf. The matching list has to be filled
    // beforehand, because the notice carries no ids itself.
    void added1() { emit signalsUpdateLogo1(); }
    void edit1() { emit signalsEditLogo1(); }
    void delete1() { emit signalsDeleteLogo1(); }
};

// Records each lock event as "type flag", so "2 1" is lock type 2 being set and "2 0" the same
// type being released.
class FakeLocks : public IMainAPPEventFilterController {
public:
    QStringList sent;
    void initialize(MainPanelFactory*) override {}
    void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool lock) override {
        sent << QString("%1 %2").arg(static_cast<int>(type)).arg(lock);
    }
    void informRestoreOriginal(APPEventDefine::EventRevicer) override {}
};

// A picture of the given size, its left half red and its right half blue; or (transparent) a fully
// transparent picture.
template <class Root> QString picture(Root& root, const QString& name, QSize size, bool transparent = false) {
    // The name is the whole identity of the file: a second picture of the same name in one test
    // replaces the first.
    const QString path = QString::fromStdString(root.sys(("/" + name).toStdString()).string());
    // The format needs an alpha channel, or the fully transparent variant could not be stored.
    QImage img(size, QImage::Format_ARGB32);
    img.fill(transparent ? QColor(0, 0, 0, 0) : QColor(200, 20, 20));
    if (!transparent)
        for (int y = 0; y < size.height(); ++y)
            for (int x = size.width() / 2; x < size.width(); ++x)
                img.setPixelColor(x, y, QColor(20, 20, 200));
    img.save(path);
    return path;
}

// Pending events run first so that outstanding layout and style changes are in the grabbed
// picture.
QImage shown(QWidget* w) {
    QApplication::processEvents();
    return w->grab().toImage();
}

// ---- the row
// ------------------------------------------------------------------------------------------------

class LogoItemTest : public vxtest::ToolkitTest {
protected:
    QFont font;
};

TEST_F(LogoItemTest, PicturesOfAnyShapeFillTheThumbnailAndAMissingFileSaysSo) {
    // The helper returns null when no window can be shown. GTEST_SKIP returns from the test, so
    // nothing below sees a null window.
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(520, 150));
    if (!window)
        GTEST_SKIP() << "needs the private X server";
    // The first size is exactly twice the 240 x 135 thumbnail, the second is tall and narrow so
    // that stretching shows, and the third has nothing opaque in it.
    struct Case {
        QSize size;
        bool transparent;
    } cases[] = {{{480, 270}, false}, {{100, 400}, false}, {{320, 320}, true}};
    for (const Case& c : cases) {
        auto record = logoRecord(3, picture(tempRoot, "logo.png", c.size, c.transparent));
        LogoBaseItemWidget item(record.get(), &font, window.get());
        item.show();
        EXPECT_EQ(item.size(), QSize(505, 139));
        EXPECT_EQ(item.getThumbnailView()->size(), QSize(240, 135));
        // The thumbnail ends at x 262 + 240 = 502 and y 2 + 135 = 137, inside the 505 x 139 row.
        EXPECT_EQ(item.getThumbnailView()->pos(), QPoint(262, 2));
        const QImage img = shown(item.getThumbnailView());
        ASSERT_EQ(img.size(), QSize(240, 135));
        if (c.transparent) {
            // The checkerboard of 5-pixel squares shows through.
            EXPECT_EQ(img.pixelColor(2, 2), QColor(128, 128, 128)) << c.size.width();
            // Pixel 7 lies in square 7 / 5 = 1 and pixel 2 in square 0. One step across changes
            // the grey; one step across and one down, at (7, 7), brings the first grey back.
            EXPECT_EQ(img.pixelColor(7, 2), QColor(166, 166, 166));
            EXPECT_EQ(img.pixelColor(7, 7), QColor(128, 128, 128));
        } else {
            // Both halves reach the edges: the picture is stretched, not fitted.
            for (int y : {1, 67, 133}) {
                // Had the 100 x 400 picture been fitted, it would be only about 34 pixels wide and
                // columns 1 and 238 would miss it. Columns 115 and 125 lie five pixels either side
                // of the middle at 120, clear of any blending where the colours meet.
                EXPECT_EQ(img.pixelColor(1, y), QColor(200, 20, 20)) << c.size.width() << " " << y;
                EXPECT_EQ(img.pixelColor(115, y), QColor(200, 20, 20)) << c.size.width() << " " << y;
                EXPECT_EQ(img.pixelColor(125, y), QColor(20, 20, 200)) << c.size.width() << " " << y;
                EXPECT_EQ(img.pixelColor(238, y), QColor(20, 20, 200)) << c.size.width() << " " << y;
            }
        }
        EXPECT_EQ(item.getTextArea()->getNameLabel()->text(), "Logo 3");
    }

    // A null path makes the record count as missing. The id is still taken over, but the name
    // label stays empty and the description carries the note.
    auto missing = logoRecord(4, QString());
    LogoBaseItemWidget item(missing.get(), &font, window.get());
    item.show();
    EXPECT_EQ(item.getLogoItemID(), 4);
    EXPECT_TRUE(item.getTextArea()->getNameLabel()->text().isEmpty());
    QLabel* note = item.getTextArea()->getDescriptionLabel();
    EXPECT_EQ(note->text(), "File not found");
    EXPECT_TRUE(note->styleSheet().contains("rgb(255, 220, 0)"));
    const QImage img = shown(item.getThumbnailView());
    // Two points of the missing-file look: the background near the corner and a lighter grey in
    // the centre.
    EXPECT_EQ(img.pixelColor(3, 3), QColor(96, 96, 96));
    EXPECT_EQ(img.pixelColor(120, 67), QColor(140, 140, 140));
    vxtest::keepPicture(shown(&item), "logo_item_missing");

    // An update with no record changes nothing; one with a record replaces the row's data.
    item.setLogoItem(nullptr);
    EXPECT_EQ(item.getLogoItemID(), 4);
    auto back = logoRecord(5, picture(tempRoot, "back.png", QSize(480, 270)));
    item.setLogoItem(back.get());
    EXPECT_EQ(item.getLogoItemID(), 5);
    EXPECT_EQ(item.getTextArea()->getNameLabel()->text(), "Logo 5");
    // Column 200 is in the right half, so blue shows that the new picture has replaced the
    // missing-file look.
    EXPECT_EQ(shown(item.getThumbnailView()).pixelColor(200, 60), QColor(20, 20, 200));
}

TEST_F(LogoItemTest, LooksFollowTheOnFlagTheSelectionAndTheFocus) {
    auto record = logoRecord(1, picture(tempRoot, "l.png", QSize(64, 64)));
    // No parent and no window are needed, since only style sheets and flags are compared.
    LogoBaseItemWidget item(record.get(), &font, nullptr);
    // The steps run in order on one row, and each starts from the state the step before left
    // behind. Moving one changes what the later ones prove: "selected while off" needs the
    // turnLogoOff before it, and "deleted is on again" needs the deleteLogo.
    struct Step {
        const char* what;
        bool focus;
        std::function<void(LogoBaseItemWidget&)> act;
        QString look;
        bool selected;
    } steps[] = {
        {"selected while on", false, [](LogoBaseItemWidget& i) { i.setItemSelectedStyle(); },
         LogoDef::SELECTED_STYLE, true},
        {"off, focused", true, [](LogoBaseItemWidget& i) { i.turnLogoOff(); }, LogoDef::DEFAULT_FOCUS, false},
        {"selected while off", true, [](LogoBaseItemWidget& i) { i.setItemSelectedStyle(); },
         LogoDef::DEFAULT_FOCUS, false},
        {"on, focused", true, [](LogoBaseItemWidget& i) { i.turnLogoOn(); }, LogoDef::SELECTED_FOCUS_STYLE,
         true},
        {"deleted", false, [](LogoBaseItemWidget& i) { i.deleteLogo(); }, LogoDef::NO_DEFAULT_FOCUS, false},
        {"deleted is on again", false, [](LogoBaseItemWidget& i) { i.setItemSelectedStyle(); },
         LogoDef::SELECTED_STYLE, true},
        {"default", true, [](LogoBaseItemWidget& i) { i.setItemDefaultStyle(); }, LogoDef::DEFAULT_FOCUS,
         false},
    };
    for (const Step& s : steps) {
        // The focus is set before the action because the resulting look depends on it: with the
        // layer on, a selected row gets SELECTED_STYLE without focus and SELECTED_FOCUS_STYLE with
        // it.
        item.setFocusState(s.focus);
        s.act(item);
        EXPECT_EQ(item.styleSheet(), s.look) << s.what;
        EXPECT_EQ(item.isSelected(), s.selected) << s.what;
        // The text area takes the row's own look while the row is selected and the neutral child
        // look otherwise.
        EXPECT_EQ(item.getTextArea()->styleSheet(), s.selected ? s.look : LogoDef::DEFAULT_CHILD) << s.what;
    }
}

TEST_F(LogoItemTest, APressElsewhereKeepsTheFocusOnlyWhileAPopupIsOpen) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(520, 400));
    if (!window)
        GTEST_SKIP() << "needs the private X server";
    auto record = logoRecord(1, picture(tempRoot, "l.png", QSize(64, 64)));
    // The window owns the row and the other widget, so neither is deleted here.
    auto* item = new LogoBaseItemWidget(record.get(), &font, window.get());
    item->show();
    auto* elsewhere = new QWidget(window.get());
    elsewhere->setGeometry(0, 200, 100, 100);
    elsewhere->show();
    QApplication::processEvents();

    LogoMenu menu(nullptr);
    item->setFocusState(true);
    item->setItemDefaultStyle();
    // popup returns at once, unlike exec, so the test can go on while the menu is open. The wait
    // makes sure that Qt already reports an active popup when the focus is taken away.
    menu.popup(window->mapToGlobal(QPoint(300, 300)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() != nullptr; }));
    // A direct call while the menu is up must leave both the focus flag and the focused look
    // alone; otherwise opening a row's own menu would take away its frame.
    item->slotLostFocus();
    EXPECT_TRUE(item->getFocusState());
    EXPECT_EQ(item->styleSheet(), LogoDef::DEFAULT_FOCUS);
    menu.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }));
    // Nothing is called on the row this time: the press goes to another widget and the row has to
    // notice it by itself. The menu must be gone first, or the focus would be kept as above.
    QTest::mousePress(elsewhere, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(item->getFocusState());
    EXPECT_EQ(item->styleSheet(), LogoDef::NO_DEFAULT_FOCUS);
}

// ---- the list
// -----------------------------------------------------------------------------------------------

TEST_F(LogoItemTest, ANewRowFarBelowTheTopScrollsTheListOneRowAndNeverPastItsEnd) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(560, 1000));
    if (!window)
        GTEST_SKIP() << "needs the private X server";
    auto* list = new LogoScrollViewWidget(window.get());
    list->setSize(543, 997);
    list->show();
    QList<Record> records;
    QList<VXBaseItemWidget*> rows;
    QList<LogoBaseItemWidget*> items;
    // Twelve rows need 12 x 139 + 11 x 4 = 1712 pixels. In a view 997 high that leaves about 715
    // to scroll, enough for the steps tested below.
    for (int i = 0; i < 12; ++i) {
        records << logoRecord(i + 1, picture(tempRoot, QString("p%1.png").arg(i), QSize(32, 32)));
        items << new LogoBaseItemWidget(records.last().get(), &font, nullptr);
        rows << items.last();
    }
    // Index -1 appends at the end of the list.
    list->addWidgetItems(&rows, -1);
    QApplication::processEvents();
    QScrollBar* bar = list->getVScrollBar();
    ASSERT_GT(bar->maximum(), 300);
    // Rows are 139 high with 4 between them; the eighth row starts 7 x 143 = 1001 below the first. One
    // row made shorter puts it 997 or 998 below.
    struct Case {
        // How many pixels one row between the first and the eighth loses, which moves the eighth
        // up by the same amount.
        int shorter;
        // The scroll position to begin from. A negative value stands for 100 before the end.
        int start;
        // At 997 below, exactly the height of the list, nothing scrolls. At 998 the list moves one
        // row step, 139 + 4 = 143. The last case computes its expectation in the loop, so its -1
        // is never compared.
        int expected;
    } cases[] = {{4, 0, 0}, {3, 0, 143}, {3, -100, -1}};
    for (const Case& c : cases) {
        items[2]->setFixedHeight(139 - c.shorter);
        // The layout has to take in the new height before the scroll position and the row
        // positions are read.
        QApplication::processEvents();
        list->getVScrollBar()->setValue(c.start < 0 ? bar->maximum() - 100 : c.start);
        QApplication::processEvents();
        const QList<VXBaseItemWidget*> visible =
            list->getWidgetItems(QRect(0, 0, list->width(), list->height()));
        ASSERT_FALSE(visible.isEmpty());
        if (c.start < 0) {
            list->scrollbarValueChanged(items.last());
            // From 100 before the end a full step of 143 would overshoot by 43, so the bar must
            // stop at its maximum.
            EXPECT_EQ(bar->value(), std::min(bar->maximum() - 100 + 143, bar->maximum()));
            continue;
        }
        // The visible part has to begin with the first row, as the distance to the eighth is
        // measured from there.
        ASSERT_EQ(visible.first(), items[0]);
        EXPECT_EQ(items[7]->y() - items[0]->y(), 1001 - c.shorter);
        list->scrollbarValueChanged(items[7]);
        EXPECT_EQ(bar->value(), c.expected) << c.shorter;
    }
    // A wheel turn says so before the list moves.
    bar->setValue(0);
    // -1 is no possible scroll value, so it tells "no signal came" apart from "the signal came
    // while the bar was at 0".
    int valueAtSignal = -1;
    QObject::connect(list, &LogoScrollViewWidget::signalWheelStart, [&] { valueAtSignal = bar->value(); });
    // An angle of -120 is one notch towards the user, which scrolls down.
    QWheelEvent wheel(QPointF(100, 100), list->mapToGlobal(QPoint(100, 100)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_EQ(valueAtSignal, 0);
    // Waits instead of checking at once, so the list may move some time after the event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }));
}

// ---- the panes
// ----------------------------------------------------------------------------------------------

class LogoPaneTest : public vxtest::ToolkitTest {
protected:
    // Order matters: the window comes first because a skip here also skips the test body, and the
    // services are registered before any test builds a pane.
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        window.reset(vxtest::exposedWindow(559, 1068));
        if (!window)
            GTEST_SKIP() << "needs the private X server";
        // The services are raw pointers to members of this fixture, so they hold only for the
        // current test. The next test registers its own.
        mainpanellists::Services s;
        s.messages = &fakes.messages;
        s.sources = &fakes.sources;
        s.mediaFiles = &fakes.mediaFiles;
        s.appEvents = &locks;
        mainpanellists::setServices(s);
        for (int i = 1; i <= 4; ++i)
            logos.layer[0].push_back(
                logoRecord(i, picture(tempRoot, QString("l%1.png").arg(i), QSize(320, 180))));
        // This copies shared pointers, not records. Both layers refer to the same four logos, and
        // a change to a record through one layer shows in the other.
        logos.layer[1] = logos.layer[0];
    }
    // Deleting the window also deletes the panes parented to it. That happens while the fakes are
    // alive and before the base class takes its own set-up down.
    void TearDown() override {
        window.reset();
        vxtest::ToolkitTest::TearDown();
    }
    // The window owns the pane, so a test need not delete it. A test that builds several in turn
    // may delete each one itself.
    template <class Pane> Pane* make() {
        auto* p = new Pane(&font, window.get());
        p->show();
        QApplication::processEvents();
        return p;
    }
    // Emits the list's press and release signals directly, without real mouse events. A row out of
    // range gives a null item, which stands for empty space.
    void tap(LogoOptionViewBase* pane, int row) {
        LogoBaseItemWidget* item = pane->getItems().value(row);
        emit pane->getList()->widgetItemPressed(item, QPoint(100, 70), pane->getList());
        emit pane->getList()->widgetItemReleased(item, QPoint(100, 70), pane->getList());
        QApplication::processEvents();
    }
    // Press and long hold without the release, as while the finger is still down. It opens the
    // menu and focuses the row, and it leaves the pane expecting a release that a test may or may
    // not send.
    void hold(LogoOptionViewBase* pane, int row) {
        LogoBaseItemWidget* item = pane->getItems().value(row);
        emit pane->getList()->widgetItemPressed(item, QPoint(100, 70), pane->getList());
        emit pane->getList()->widgetItemLongHold(item, QPoint(100, 70), pane->getList());
        QApplication::processEvents();
    }
    // Hides the menu and emits its triggered signal for the entry by position: 0 adds a picture, 1
    // deletes. The ASSERT leaves only this helper, so the calling test runs on if there is no
    // menu.
    void choose(LogoOptionViewBase* pane, int entry) {
        LogoMenu* menu = pane->getMenu();
        ASSERT_NE(menu, nullptr);
        menu->hide();
        emit menu->triggered(menu->actions().value(entry));
        QApplication::processEvents();
    }
    // Returns the calls so far and forgets them. Tests call it just before an action to drop the
    // calls made during set-up.
    QStringList takeCalls() {
        QStringList c = logos.calls;
        logos.calls.clear();
        return c;
    }

    liststest::FakeServices fakes;
    FakeLocks locks;
    FakeLogos logos;
    QFont font;
    // Declared last and so destroyed first, before the font, the fakes and the controller that the
    // panes use.
    std::unique_ptr<QWidget> window;
};

TEST_F(LogoPaneTest, BuildsItsPartsAndLoadsTheLayersListWithoutASubPanelPage) {
    auto* pane = make<Logo1OptionView>();
    EXPECT_EQ(pane->size(), QSize(559, 1068));
    EXPECT_EQ(pane->getList()->geometry(), QRect(10, 60, 543, 997));
    EXPECT_EQ(pane->getReturnArea()->geometry(), QRect(3, 2, 270, 44));
    EXPECT_EQ(pane->getTitleLabel()->pos(), QPoint(77, 5));
    EXPECT_EQ(pane->getTitleLabel()->text(), "Logo1");
    EXPECT_TRUE(pane->getLockLabel()->isHidden());
    EXPECT_TRUE(pane->getItems().isEmpty());
    pane->setLogo1Controller(&logos);
    // The same controller is given twice on purpose: the list must be loaded afresh and not
    // doubled, and the notices must not be connected a second time.
    pane->setLogo1Controller(&logos);
    ASSERT_EQ(pane->getItems().size(), 4);
    EXPECT_EQ(pane->getList()->count(), 4);
    // Each hand-over empties the sub panel once and opens no page.
    EXPECT_EQ(takeCalls(), (QStringList{"removeSubTab", "removeSubTab"}));
    // A second hand-over left one connection: one notice adds one row.
    logos.added[0] = {logoRecord(9, picture(tempRoot, "n.png", QSize(32, 32)))};
    // With two connections this notice would add the row twice and make six rows.
    logos.added1();
    EXPECT_EQ(pane->getItems().size(), 5);

    pane->slotSceneProtectLogo1(true);
    EXPECT_TRUE(pane->getLockLabel()->isVisible());
    // The fake's state is set directly, and turnLogo1On then makes the pane take it over. Nothing
    // tells the pane of the change by itself.
    logos.current[0] = 2;
    logos.on[0] = true;
    pane->turnLogo1On();
    QApplication::processEvents();
    vxtest::keepPicture(vxtest::screenOf(window.get()), "logo1_pane");
    pane->changeSystemLanguage();
    // The title reads "Logo1" after construction and gains its space only through the language
    // change.
    EXPECT_EQ(pane->getTitleLabel()->text(), "Logo 1");
    auto* two = make<Logo2OptionView>();
    EXPECT_EQ(two->getTitleLabel()->text(), "Logo2");
    two->changeSystemLanguage();
    EXPECT_EQ(two->getTitleLabel()->text(), "Logo 2");

    // The return button leaves only on a release inside the header.
    int back = 0;
    QObject::connect(pane, &LogoOptionViewBase::signalBackToOptions, [&] { ++back; });
    emit pane->getReturnArea()->signalMousePress();
    EXPECT_EQ(pane->getReturnButton()->getButtonState(), BUTTON_STATE_PRESSED);
    // The flag is true for a release outside the header: the button goes back to rest but the pane
    // stays. Only a release with false leaves it.
    emit pane->getReturnArea()->signalReleased(true);
    EXPECT_EQ(back, 0);
    EXPECT_EQ(pane->getReturnButton()->getButtonState(), BUTTON_STATE_REST);
    emit pane->getReturnArea()->signalReleased(false);
    EXPECT_EQ(back, 1);
}

TEST_F(LogoPaneTest, TapsChooseALogoOrSwitchTheLayerAndF11SwitchesIt) {
    // One run of taps on a new pane. In the first case three taps hit the same row: the first
    // chooses logo 1, opens its page and switches the layer on, the second switches it off and the
    // third on again. The choosing tap sends only "logo 1" and no "on 1", although the controller
    // is told of the switch.
    struct Case {
        const char* what;
        bool layer2;
        bool startOn;
        int current;          // the controller's current id before the pane syncs
        QList<int> taps;      // rows; -1 is the on/off key
        QStringList signals_; // the pane's signals in order
        QStringList calls;    // the controller's calls after the sync
        bool endOn;
    } cases[] = {
        {"off: a tap chooses, two more switch off and on",
         false,
         false,
         -1,
         {0, 0, 0},
         {"logo 1", "on 0", "on 1"},
         {"selectLogo1 1", "showLogo1SubTab", "setLogo1OnOffStatus 1", "setLogo1OnOffStatus 0",
          "setLogo1OnOffStatus 1"},
         true},
        {"on: another logo is chosen and the layer stays on",
         false,
         true,
         1,
         {1, 2},
         {"logo 2", "logo 3"},
         {"selectLogo1 2", "showLogo1SubTab", "selectLogo1 3", "showLogo1SubTab"},
         true},
        {"the key toggles the chosen logo",
         false,
         true,
         2,
         {-1, -1},
         {"on 0", "on 1"},
         {"setLogo1OnOffStatus 0", "setLogo1OnOffStatus 1"},
         true},
        {"the key without a chosen logo does nothing", false, false, -1, {-1}, {}, {}, false},
        {"a missing file is not chosen", false, false, -1, {3}, {}, {}, false},
        {"layer 2 tells the option list first",
         true,
         false,
         -1,
         {1, 1},
         {"logo 2", "on 0"},
         {"selectLogo2 2", "showLogo2SubTab", "setLogo2OnOffStatus 1", "setLogo2OnOffStatus 0"},
         false},
    };
    // Row 3 is logo 4. Without a path it counts as missing, and a tap on it must neither choose it
    // nor switch the layer.
    logos.layer[0][3]->wstrThumbnailPath.clear();
    logos.layer[1][3]->wstrThumbnailPath.clear();
    for (const Case& c : cases) {
        const int l = c.layer2 ? 1 : 0;
        logos.on[l] = c.startOn;
        logos.current[l] = c.current;
        // Casting one branch is enough: the conditional operator then converts the other to the
        // base pointer.
        LogoOptionViewBase* pane =
            c.layer2 ? static_cast<LogoOptionViewBase*>(make<Logo2OptionView>()) : make<Logo1OptionView>();
        QStringList seen;
        QObject::connect(pane, &LogoOptionViewBase::signalSelectLogo,
                         [&](uint32_t id) { seen << QString("logo %1").arg(id); });
        // The on/off signal, the controller setter and the sync call carry the layer in their
        // names, so they need the concrete class. The selection signal comes from the base and is
        // connected above for both.
        if (auto* one = qobject_cast<Logo1OptionView*>(pane)) {
            QObject::connect(one, &Logo1OptionView::signalSelectLogo1On,
                             [&](bool on) { seen << QString("on %1").arg(on); });
            one->setLogo1Controller(&logos);
            one->turnLogo1On();
        } else {
            auto* two = qobject_cast<Logo2OptionView*>(pane);
            QObject::connect(two, &Logo2OptionView::signalSelectLogo2On,
                             [&](bool on) { seen << QString("on %1").arg(on); });
            two->setLogo2Controller(&logos);
            two->turnLogo2On();
        }
        // Drops the calls and log lines of the set-up, so that only the taps are compared.
        takeCalls();
        newLines();
        for (int row : c.taps) {
            if (row < 0)
                pane->changeItemStatus();
            else
                tap(pane, row);
        }
        EXPECT_EQ(seen, c.signals_) << c.what;
        EXPECT_EQ(takeCalls(), c.calls) << c.what;
        EXPECT_EQ(logos.on[l], c.endOn) << c.what;
        // Runs that begin with the key are left out, as this log line belongs to a tap on a row.
        if (!c.taps.isEmpty() && c.taps.first() >= 0) {
            QStringList logged;
            for (const auto& line : newLines())
                if (line.module == (c.layer2 ? "Logo 2" : "Logo 1") && line.code == 200)
                    logged << line.text;
            // The log counts rows from 1, so row 0 is "Select the 1Logo". The line is expected for
            // the missing file as well: the tap on row 3 chooses nothing but is still logged as
            // "Select the 4Logo".
            EXPECT_EQ(logged.value(0), QString("Select the %1Logo").arg(c.taps.first() + 1)) << c.what;
        }
        // The chosen row shows the layer's state.
        if (LogoBaseItemWidget* chosen = pane->getSelectedItem()) {
            // The selected look has to appear exactly when the layer is on. A chosen row keeps its
            // place while the layer is off but must not look selected.
            EXPECT_EQ(chosen->styleSheet() == LogoDef::SELECTED_STYLE, logos.on[l]) << c.what;
            EXPECT_EQ(pane->getFocusedItem(), chosen) << c.what;
        }
        // Removes the pane before the next case, so the shared fake never serves two panes at
        // once.
        delete pane;
    }
}

TEST_F(LogoPaneTest, TheReleaseEndingALongHoldNeitherChoosesNorSwitches) {
    auto* pane = make<Logo1OptionView>();
    pane->setLogo1Controller(&logos);
    takeCalls();
    hold(pane, 1);
    ASSERT_NE(pane->getMenu(), nullptr);
    EXPECT_TRUE(pane->getMenu()->isVisible());
    // F11 while the menu is open does nothing either.
    pane->changeItemStatus();
    // The release that follows a long hold belongs to the menu. Were it treated as a tap, logo 2
    // would be chosen and the layer switched on behind the open menu.
    emit pane->getList()->widgetItemReleased(pane->getItems()[1], QPoint(100, 70), pane->getList());
    EXPECT_TRUE(takeCalls().isEmpty());
    EXPECT_EQ(pane->getSelectedItem(), nullptr);
    pane->getMenu()->hide();
    QApplication::processEvents();
    // The lock is taken once when the menu opens and given back once when it closes. A missing "2
    // 0" would leave it set.
    EXPECT_EQ(locks.sent, (QStringList{"2 1", "2 0"}));
    // The ignored release must not linger: the next complete tap chooses as usual.
    tap(pane, 1);
    EXPECT_EQ(pane->getSelectedItem(), pane->getItems()[1]);
}

TEST_F(LogoPaneTest, TheMenuEnablesDeleteOnlyForARowAndFocusesThatRow) {
    auto* pane = make<Logo1OptionView>();
    pane->setLogo1Controller(&logos);
    struct Case {
        int row; // -1: empty space of the list
        QPoint at;
        bool deleteEnabled;
    } cases[] = {
        {0, {100, 70}, true}, {3, {100, 70}, true}, {-1, {100, 900}, false}, {-1, {100, 100}, false}};
    for (const Case& c : cases) {
        // Remembers the row that had the frame and its look, to compare them after a press on
        // empty space.
        LogoBaseItemWidget* before = pane->getFocusedItem();
        const QString beforeLook = before ? before->styleSheet() : QString();
        LogoBaseItemWidget* item = c.row < 0 ? nullptr : pane->getItems()[c.row];
        emit pane->getList()->widgetItemRightPressed(item, c.at, pane->getList());
        LogoMenu* menu = pane->getMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isVisible());
        EXPECT_TRUE(menu->addAction()->isEnabled());
        EXPECT_EQ(menu->deleteAction()->isEnabled(), c.deleteEnabled) << c.row;
        EXPECT_EQ(menu->actions().value(0)->text(), "Add Still Picture");
        EXPECT_EQ(menu->actions().value(1)->text(), "Delete");
        if (item) {
            EXPECT_EQ(pane->getFocusedItem(), item);
            // No logo is chosen in this test, so the pressed row gets the focused look without
            // selection.
            EXPECT_EQ(item->styleSheet(), LogoDef::DEFAULT_FOCUS);
        } else {
            // A press on empty space forgets the focused row. Actions that need a row then have
            // none, even though the old row still looks framed.
            EXPECT_EQ(pane->getFocusedItem(), nullptr);
            if (before) { // the row that had the frame is not restyled
                EXPECT_EQ(before->styleSheet(), beforeLook);
            }
        }
        menu->hide();
        QApplication::processEvents();
    }
}

TEST_F(LogoPaneTest, AddStillPictureStopsAtSevenAndOtherwiseOpensTheDialogAfterTheFocusedRow) {
    auto* pane = make<Logo1OptionView>();
    // Together with the four from the fixture this makes seven, the layer's maximum.
    logos.layer[0].push_back(logoRecord(5, picture(tempRoot, "l5.png", QSize(32, 32))));
    logos.layer[0].push_back(logoRecord(6, picture(tempRoot, "l6.png", QSize(32, 32))));
    logos.layer[0].push_back(logoRecord(7, picture(tempRoot, "l7.png", QSize(32, 32))));
    pane->setLogo1Controller(&logos);
    ASSERT_EQ(pane->getItems().size(), 7);
    hold(pane, 2);
    choose(pane, 0);
    // At the limit the pane posts message 25 with the maximum as its text and does not ask for the
    // media library at all.
    ASSERT_EQ(fakes.messages.posts.size(), 1u);
    EXPECT_EQ(fakes.messages.posts[0].id, 25);
    EXPECT_EQ(fakes.messages.posts[0].text, "7");
    EXPECT_TRUE(fakes.mediaFiles.calls.isEmpty());

    // One logo less and a second hand-over, which reloads the list, bring the pane to six rows, so
    // adding is allowed again.
    logos.layer[0].pop_back();
    pane->setLogo1Controller(&logos);
    ASSERT_EQ(pane->getItems().size(), 6);
    const QString file = picture(tempRoot, "lib.png", QSize(64, 64));
    AddSourceDef::_tagMediaFileNode node;
    node.id = 41;
    node.name = L"lib.png";
    node.path = file.toStdWString();
    node.year = 2026;
    node.month = 1;
    node.day = 1;
    fakes.mediaFiles.logos.items = {node};
    fakes.mediaFiles.status.freeCount = 0;
    hold(pane, 2);
    // Drops earlier log lines so that the search below finds only what the menu choice writes.
    newLines();
    choose(pane, 0);
    // Choosing the entry only sends the request. The dialog opens when the reply signal comes,
    // which the test emits further down.
    EXPECT_EQ(fakes.mediaFiles.calls, (QStringList{"getLogoResource"}));
    bool logged = false;
    for (const auto& l : newLines())
        logged = logged || (l.module == "Logo 1" && l.text == "Select Add Still Picture in the 3Logo");
    // The log names the held row counted from 1, so row 2 is "the 3Logo".
    EXPECT_TRUE(logged);
    fakes.mediaFiles.calls.clear();
    fakes.messages.posts.clear();
    QStringList sent;
    QString limit;
    // The reply below opens a modal dialog and does not return while it is up. This timer is
    // queued first, so it fires inside the dialog's own event loop and can work it from there.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<VXMediaDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QModelIndexList rows;
        // Keeps one index per row; the other columns would add the same file again.
        for (const QModelIndex& i : dialog->view()->getAllModelIndex())
            if (i.column() == 0)
                rows << i;
        dialog->view()->setCheckState(rows, Qt::Checked);
        dialog->slotButtonOK();
        // Copied at once, before the overflow result and the closing of the dialog can add further
        // calls.
        sent = fakes.mediaFiles.calls;
        // No room at all: the dialog names the layer's maximum.
        emit fakes.mediaFiles.signalsAddLogoResult(AddSourceDef::ADDSOURCE_OVERFLOW);
        if (!fakes.messages.posts.empty())
            limit =
                QString("%1 %2").arg(fakes.messages.posts.back().id).arg(fakes.messages.posts.back().text);
        // The message box is answered before the dialog is cancelled. The cancel ends the modal
        // loop; without it the emit below would never return.
        fakes.messages.close(fakes.messages.posts.empty() ? 0 : fakes.messages.posts.back().id, 1);
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    emit fakes.mediaFiles.signalsGetLogoResourceOK();
    // The first number is the id of the held row, logo 3, after which the new one goes. The last
    // is the id of the media file, 41.
    EXPECT_TRUE(sent.contains("addLogo1 3 0 0 41")) << sent.join(" | ").toStdString();
    EXPECT_EQ(limit, "25 7");
    // One reply per request: a late second reply opens nothing.
    bool opened = false;
    // The same timer method, but here it has only to find that no modal window is up.
    QTimer::singleShot(0, [&] { opened = QApplication::activeModalWidget() != nullptr; });
    emit fakes.mediaFiles.signalsGetLogoResourceOK();
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    // Not registered with the back-end: nothing is asked.
    fakes.mediaFiles.clientID = -1;
    fakes.mediaFiles.calls.clear();
    hold(pane, 2);
    choose(pane, 0);
    // With client id -1 the choice ends before the library is asked, although there is room for a
    // logo.
    EXPECT_TRUE(fakes.mediaFiles.calls.isEmpty());
}

TEST_F(LogoPaneTest, NewLogosGoAfterTheFocusedRowOrAfterTheLastShownRow) {
    auto* pane = make<Logo1OptionView>();
    pane->setLogo1Controller(&logos);
    // The hold leaves row 1, logo 2, focused, and closing the menu does not take that focus away.
    hold(pane, 1);
    pane->getMenu()->hide();
    QApplication::processEvents();
    logos.added[0] = {logoRecord(11, picture(tempRoot, "a.png", QSize(32, 32))),
                      logoRecord(12, picture(tempRoot, "b.png", QSize(32, 32)))};
    logos.added1();
    // Reads the order on screen from the list widget. The lambda after it reads the pane's own
    // list, which has to agree after an insertion.
    auto order = [&] {
        QStringList ids;
        for (VXBaseItemWidget* w : pane->getList()->getWidgetItems(0, pane->getList()->count()))
            ids << QString::number(static_cast<LogoBaseItemWidget*>(w)->getLogoItemID());
        return ids.join(' ');
    };
    auto itemOrder = [&] {
        QStringList ids;
        for (LogoBaseItemWidget* w : pane->getItems())
            ids << QString::number(w->getLogoItemID());
        return ids.join(' ');
    };
    EXPECT_EQ(order(), "1 2 11 12 3 4");
    EXPECT_EQ(itemOrder(), order());
    // The first of the new rows takes the focus over from the row they were placed after.
    EXPECT_EQ(pane->getFocusedItem()->getLogoItemID(), 11);
    EXPECT_TRUE(pane->getFocusedItem()->getFocusState());

    // Without a focused row the dialog's anchor is the last row as shown, after a drag too.
    pane->slotShowLogo1List(); // the current id is -1: nothing focused
    ASSERT_EQ(pane->getFocusedItem(), nullptr);
    LogoBaseItemWidget* moved = pane->getItems()[0];
    // Acts out a drag of the first row to the end: taking it out does not delete the widget, which
    // is put back with index -1. The order shown and the order loaded now differ, as the rest of
    // the test needs.
    pane->getList()->removeWidgetItem(0);
    QList<VXBaseItemWidget*> one{moved};
    pane->getList()->addWidgetItems(&one, -1);
    EXPECT_EQ(order(), "2 11 12 3 4 1");
    // -2 can be told apart from an id and also from -1, so it shows that no request was seen.
    int anchor = -2;
    AddSourceDef::_tagMediaFileNode node;
    node.id = 5;
    node.name = L"x.png";
    node.path = picture(tempRoot, "x.png", QSize(32, 32)).toStdWString();
    fakes.mediaFiles.logos.items = {node};
    hold(pane, 0);
    pane->getMenu()->hide();
    // The hold had focused a row. With the current id at -1 this call clears that again, so the
    // menu then opens over empty space with no row to go by.
    pane->slotShowLogo1List();
    ASSERT_EQ(pane->getFocusedItem(), nullptr);
    emit pane->getList()->widgetItemRightPressed(nullptr, QPoint(100, 950), pane->getList());
    choose(pane, 0);
    // Forgets the library request, so the last call seen in the timer comes from the dialog.
    fakes.mediaFiles.calls.clear();
    // The anchor reaches the back-end with the dialog's request.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<VXMediaDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QModelIndexList rows;
        for (const QModelIndex& i : dialog->view()->getAllModelIndex())
            if (i.column() == 0)
                rows << i;
        dialog->view()->setCheckState(rows, Qt::Checked);
        dialog->slotButtonOK();
        if (!fakes.mediaFiles.calls.isEmpty())
            anchor = fakes.mediaFiles.calls.last().split(' ').value(1).toInt();
        // Closes the dialog so that the emit below returns.
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    emit fakes.mediaFiles.signalsGetLogoResourceOK();
    EXPECT_EQ(anchor, 1) << "the last row shown, not the last loaded (4)";
    logos.added[0] = {logoRecord(13, picture(tempRoot, "c.png", QSize(32, 32)))};
    logos.added1();
    // The new row goes after logo 1, which is shown last, and not after logo 4, which was loaded
    // last.
    EXPECT_EQ(order(), "2 11 12 3 4 1 13");
}

TEST_F(LogoPaneTest, DeleteRefusesTheLogoOnAirAndRemovesAnother) {
    auto* pane = make<Logo1OptionView>();
    logos.current[0] = 2;
    logos.on[0] = true;
    pane->setLogo1Controller(&logos);
    pane->turnLogo1On();
    int removed = 0;
    QObject::connect(pane, &Logo1OptionView::signalRemoveLogo1ForOption, [&] { ++removed; });
    // Logo 2 is current, switched on and marked as exporting. The second half clears only the
    // export mark, so that mark is what refuses the deletion.
    logos.exporting = {2};
    takeCalls();
    hold(pane, 1);
    choose(pane, 1);
    ASSERT_EQ(fakes.messages.posts.size(), 1u);
    // The refusal posts message 24 and leaves the rows and the controller untouched.
    EXPECT_EQ(fakes.messages.posts[0].id, 24);
    EXPECT_EQ(pane->getItems().size(), 4);
    EXPECT_TRUE(takeCalls().isEmpty());
    fakes.messages.close(24, 1);
    // After the message is closed the refused row still has the focus.
    EXPECT_TRUE(pane->getFocusedItem()->getFocusState());
    EXPECT_EQ(pane->getFocusedItem()->getLogoItemID(), 2);

    logos.exporting.clear();
    hold(pane, 1);
    choose(pane, 1);
    // The logo is still current and the layer still on, yet it is now removed. The controller is
    // told first and the sub panel is emptied after it.
    EXPECT_EQ(takeCalls(), (QStringList{"removeLogo1Item 2", "removeSubTab"}));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(pane->getItems().size(), 3);
    EXPECT_EQ(pane->getList()->count(), 3);
    // The deleted row was both chosen and focused, so both pointers must be cleared; they would
    // otherwise point at a row that has left the list.
    EXPECT_EQ(pane->getSelectedItem(), nullptr);
    EXPECT_EQ(pane->getFocusedItem(), nullptr);
    // Another row: the chosen one, if any, becomes the focused one.
    pane->getItems()[0]->setFocusState(false);
    // Chooses logo 1, then deletes row 2, which is logo 4 now that logo 2 is gone.
    tap(pane, 0);
    hold(pane, 2);
    choose(pane, 1);
    // The option list is told only when the chosen logo goes, so the count stays at 1 for this
    // deletion.
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(pane->getFocusedItem(), pane->getSelectedItem());
    EXPECT_EQ(pane->getItems().size(), 2);
}

TEST_F(LogoPaneTest, EditedAndDeletedFilesUpdateTheirRowsAndADeletedChosenFileSwitchesTheLayerOff) {
    auto* pane = make<Logo1OptionView>();
    logos.current[0] = 3;
    logos.on[0] = true;
    pane->setLogo1Controller(&logos);
    pane->turnLogo1On();
    QStringList seen;
    QObject::connect(pane, &Logo1OptionView::signalSelectLogo1On,
                     [&](bool on) { seen << QString("on %1").arg(on); });
    QObject::connect(pane, &LogoOptionViewBase::signalUpdateOptions, [&] { seen << "update"; });
    QObject::connect(pane, &LogoOptionViewBase::signalSelectLogo,
                     [&](uint32_t id) { seen << QString("logo %1").arg(id); });
    logos.layer[0][2]->wstrName = L"Renamed";
    logos.layer[0][0]->wstrName = L"First";
    // The chosen logo, another one and an id without a record, in an order unlike that of the
    // list. The unknown id must be skipped.
    logos.edited[0] = {3, 1, 77};
    takeCalls();
    // The rows read the new names from records they share with the fake, but only once the notice
    // arrives.
    logos.edit1();
    EXPECT_EQ(pane->getItems()[2]->getLogoName(), "Renamed");
    EXPECT_EQ(pane->getItems()[0]->getLogoName(), "First");
    // Only the chosen logo is announced again, and the update comes once for the notice, not once
    // for each edited id.
    EXPECT_EQ(seen, (QStringList{"logo 3", "update"}));

    seen.clear();
    logos.deleted[0] = {3};
    takeCalls();
    logos.delete1();
    EXPECT_EQ(seen, (QStringList{"on 0"}));
    // Losing the chosen file switches the layer off before the sub panel is emptied.
    EXPECT_EQ(takeCalls(), (QStringList{"setLogo1OnOffStatus 0", "removeSubTab"}));
    EXPECT_TRUE(pane->getItems()[2]->getFilePath().isEmpty());
    EXPECT_EQ(pane->getItems()[2]->getTextArea()->getDescriptionLabel()->text(), "File not found");
    // A deleted file does not delete its row: the row stays and says that the file is missing.
    EXPECT_EQ(pane->getItems().size(), 4);
    EXPECT_TRUE(logos.layer[0][2]->wstrThumbnailPath.empty()) << "the record says the file is gone";
}

TEST_F(LogoPaneTest, SceneSelectionsFollowTheCurrentLogoAndTellTheSubPanelOnlyWhileShown) {
    auto* pane = make<Logo1OptionView>();
    pane->setLogo1Controller(&logos);
    // An id of 0 acts like -1, with nothing chosen. While the pane is hidden the selection still
    // follows, but the sub panel is left alone: logo 4 is selected without opening its page, and
    // clearing the selection makes no call at all.
    struct Case {
        int current;
        bool visible;
        QStringList calls;
        int selectedId; // -1 none
    } cases[] = {
        {2, true, {"selectLogo1 2", "showLogo1SubTab"}, 2},
        {-1, true, {"removeSubTab"}, -1},
        {0, true, {"removeSubTab"}, -1},
        {4, false, {"selectLogo1 4"}, 4},
        {-1, false, {}, -1},
    };
    for (const Case& c : cases) {
        pane->setVisible(c.visible);
        logos.current[0] = c.current;
        // Comes after the visibility change, so calls caused by showing or hiding the pane are not
        // counted.
        takeCalls();
        pane->slotShowLogo1List();
        EXPECT_EQ(takeCalls(), c.calls) << c.current << " " << c.visible;
        EXPECT_EQ(pane->getSelectedItem() ? pane->getSelectedItem()->getLogoItemID() : -1, c.selectedId);
        // Checks every row, so an old selection left standing would be found along with a missing
        // new one.
        for (LogoBaseItemWidget* item : pane->getItems())
            EXPECT_EQ(item->isSelected(), item->getLogoItemID() == c.selectedId) << c.current;
    }
    pane->show();
    logos.current[0] = 2;
    pane->slotShowLogo1List();
    // The controller gives up the current logo before the pane is told; the slot then has to clear
    // the selection and empty the sub panel.
    logos.current[0] = -1;
    takeCalls();
    pane->slotDeleteLogo1();
    EXPECT_EQ(takeCalls(), (QStringList{"removeSubTab"}));
    EXPECT_EQ(pane->getSelectedItem(), nullptr);
    pane->slotOpenLogo1List();
    // Opening the list shows the sub panel page even though no logo is chosen at this point, and
    // it selects nothing.
    EXPECT_EQ(takeCalls(), (QStringList{"showLogo1SubTab"}));
}

TEST_F(LogoPaneTest, FingerTapsOnARowChooseItAndSwitchTheLayer) {
    auto* pane = make<Logo1OptionView>();
    pane->setLogo1Controller(&logos);
    QStringList seen;
    QObject::connect(pane, &Logo1OptionView::signalSelectLogo1On,
                     [&](bool on) { seen << QString("on %1").arg(on); });
    LogoBaseItemWidget* row = pane->getItems()[1];
    // The touch goes to the window, so the point inside the row has to be given in window
    // coordinates.
    const QPoint at = row->mapTo(window.get(), QPoint(100, 70));
    auto fingerTap = [&] {
        // Each sequence is a temporary that sends its event when it is destroyed at the end of the
        // statement. Two statements therefore give a press followed by a release.
        QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).press(0, at, window.get());
        QTest::touchEvent(window.get(), xvfb::QtEnvironment::touchDevice()).release(0, at, window.get());
        QApplication::processEvents();
    };
    fingerTap();
    // The tests wait for the result because a touch may take effect only in a later event. The
    // pause also keeps one tap from running into the next.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->getSelectedItem() == row; }));
    EXPECT_TRUE(logos.on[0]);
    fingerTap();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !logos.on[0]; }));
    fingerTap();
    EXPECT_TRUE(QTest::qWaitFor([&] { return logos.on[0]; }));
    // The first tap chooses the row and switches the layer on without this signal, so only the
    // second and third taps appear.
    EXPECT_EQ(seen, (QStringList{"on 0", "on 1"}));
}

} // namespace

#include "logo_layertest.moc"
