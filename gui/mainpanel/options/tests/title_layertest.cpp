// The title layer panes, their rows, list and menu against a fake title controller, a fake title view
// manager and the lists' fake services, in a shown window on the private X server.
#include <mainpaneltest/FakeServices.h>
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpaneloptions/TitleOptionView.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelvideo/GLVideoView.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QGraphicsView>
#include <QLabel>
#include <QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Record = std::shared_ptr<SceneCommonDefine::tagTitleItem>;

// Writes a plain 320 by 180 image below the test root and returns its path for a record.
// QImage::save picks the format from the suffix, so the name has to carry one, such as ".png".
// Root is a template parameter so that the type of the fixture's temp root need not be spelled
// out.
template <class Root> std::wstring picture(Root& root, const QString& name) {
    const QString path = QString::fromStdString(root.sys(("/" + name).toStdString()).string());
    QImage img(320, 180, QImage::Format_RGB32);
    img.fill(QColor(60, 140, 90));
    img.save(path);
    return path.toStdWString();
}

// Id 101 gives the name "Title 101" and the detail "text 101", so an expectation can be derived
// from the id. An empty path makes a title whose file is missing. The other two builders start
// from this record and overwrite what differs.
Record still(int id, const std::wstring& path) {
    auto t = std::make_shared<SceneCommonDefine::tagTitleItem>();
    t->iTitleID = id;
    t->wstrName = L"Title " + std::to_wstring(id);
    t->wstrThumbnailAlphaPath = path;
    t->wstrDetail = L"text " + std::to_wstring(id);
    return t;
}

// The detail has two lines because a titler's row is expected to show that whole text as its name,
// in place of wstrName.
Record titler(int id, const std::wstring& path) {
    auto t = still(id, path);
    t->iType = Title::TITLER_TYPE;
    t->wstrDetail = L"Line one\nLine two";
    return t;
}

// The port counts from 0 and the name from 1: port 2 becomes "Input 3". The thumbnail path stays
// empty, yet the row must not be taken for one with a missing file, since it shows live video.
Record input(int id, int port) {
    auto t = still(id, L"");
    t->iType = Title::INPUT_TYPE;
    t->bIsInput = true;
    t->iPortNum = port;
    t->wstrName = L"Input " + std::to_wstring(port + 1);
    return t;
}

// Index 0 of every array is the first layer and index 1 the second. Calls that tests check are
// logged as text in the order they arrive, and the helpers at the end emit the controller's
// signals as if something had changed outside the pane.
class FakeTitles : public ITitleController {
    Q_OBJECT
public:
    // The pane is handed the address of these lists, not a copy. A test that clears or resizes one
    // therefore changes what the controller holds at once, while the rows change when the pane
    // loads again.
    TitleList layer[2], added[2];
    // -1 stands for no chosen title.
    int current[2] = {-1, -1};
    bool on[2] = {false, false};
    QList<int> edited[2], deleted[2];
    // One set serves both layers, so an id put here counts as on air in either of them.
    QSet<int> exporting;
    QStringList calls;
    // Holds the last order stored for each layer. Every call replaces it, so tests compare the
    // whole vector and not a history.
    std::vector<int> sort[2];

    bool initialize() override { return true; }
    void setMainPanelFactory(MainPanelFactory*) override {}
    void setISubPanelController(ISubPanelController*) override {}
    void setTitlerCallBack(TitlerCallBack*) override {}
    void setNextController(INextControllerForLists*) override {}
    TitleList* loadTitle1Data() override { return &layer[0]; }
    TitleList* loadTitle2Data() override { return &layer[1]; }
    TitleList* updateTitle1Data() override { return &added[0]; }
    TitleList* updateTitle2Data() override { return &added[1]; }
    // The id is stored before the call is logged. setCurrentTitle1ID stores it too but logs
    // nothing, so its use does not show in the expected call lists.
    void selectTitle1(int id) override { current[0] = id, note("selectTitle1", id); }
    void showTitle1SubTab() override { calls << "showTitle1SubTab"; }
    void selectTitle2(int id) override { current[1] = id, note("selectTitle2", id); }
    void showTitle2SubTab() override { calls << "showTitle2SubTab"; }
    // Returns a shared handle, so the caller keeps the record alive even if the layer is cleared
    // afterwards. An unknown id gives null.
    Record find(int l, int id) {
        for (auto& r : layer[l])
            if (r->iTitleID == id)
                return r;
        return nullptr;
    }
    Record getTitle1(int id) override { return find(0, id); }
    Record getTitle1(const std::wstring&) override { return nullptr; }
    Record getTitle1ByPortNumber(int) override { return nullptr; }
    Record getTitle2(int id) override { return find(1, id); }
    Record getTitle2(const std::wstring&) override { return nullptr; }
    Record getTitle2ByPortNumber(int) override { return nullptr; }
    int getCurrentTitle1ID() override { return current[0]; }
    int getCurrentTitle2ID() override { return current[1]; }
    void setCurrentTitle1ID(int id) override { current[0] = id; }
    void setCurrentTitle2ID(int id) override { current[1] = id; }
    void clearTitleData(TitleList& l) override { l.clear(); }
    // The bool is logged as a number, so switching on reads "setTitle1OnOffStatus 1" and switching
    // off ends in 0.
    void setTitle1OnOffStatus(bool v) override { on[0] = v, note("setTitle1OnOffStatus", v); }
    void setTitle2OnOffStatus(bool v) override { on[1] = v, note("setTitle2OnOffStatus", v); }
    bool getTitle1OnOffStatus() override { return on[0]; }
    bool getTitle2OnOffStatus() override { return on[1]; }
    // The record stays in the layer: a deletion is logged here and nothing more. The row that
    // disappears in the delete test is therefore the pane's own doing.
    void removeTitle1(int id) override { note("removeTitle1", id); }
    void removeTitle2(int id) override { note("removeTitle2", id); }
    void removeSubTab() override { calls << "removeSubTab"; }
    bool isTitle1ItemIsExitByTitleId(int) override { return true; }
    bool isTitle2ItemIsExitByTitleId(int) override { return true; }
    bool isStillTitle1FileIsExitByTitleId(int) override { return true; }
    bool isStillTitle2FileIsExitByTitleId(int) override { return true; }
    void createNewTitlerOfTitle1(int p) override { note("createNewTitlerOfTitle1", p); }
    void createNewTitlerOfTitle2(int p) override { note("createNewTitlerOfTitle2", p); }
    void editTitlerOfTitle1(int id) override { note("editTitlerOfTitle1", id); }
    void editTitlerOfTitle2(int id) override { note("editTitlerOfTitle2", id); }
    QList<int> getEditTitle1IdInfo() override { return edited[0]; }
    QList<int> getEditTitle2IdInfo() override { return edited[1]; }
    QList<int> getDeleteTitle1IdInfo() override { return deleted[0]; }
    QList<int> getDeleteTitle2IdInfo() override { return deleted[1]; }
    // The ids are copied out during the call, so the fake does not depend on how long the caller's
    // array lives.
    void setTitle1Sort(int* ids, int n) override { sort[0].assign(ids, ids + n); }
    void setTitle2Sort(int* ids, int n) override { sort[1].assign(ids, ids + n); }
    void updateAddTitle1Number() override { calls << "updateAddTitle1Number"; }
    void updateAddTitle2Number() override { calls << "updateAddTitle2Number"; }
    // A null record counts as not exporting.
    bool getTitle1IsExporting(SceneCommonDefine::tagTitleItem* t) override {
        return t && exporting.contains(t->iTitleID);
    }
    bool getTitle2IsExporting(SceneCommonDefine::tagTitleItem* t) override {
        return t && exporting.contains(t->iTitleID);
    }

    // Announces new titles. The test has to fill added[0] first, since that is the list
    // updateTitle1Data hands out.
    void add1() { emit signalsUpdateTitle1(); }
    // Sends a rename for an input port, counted from 0 like iPortNum in the records.
    void rename1(int port, const std::wstring& name) {
        SceneCommonDefine::tagSystemModifyInputName n;
        n.portNo = port;
        n.name = name;
        emit signalSetInputNameInTitle1(n);
    }
    // Reports a video format value together with the connector it was seen on. The pane has to
    // work out from the connector which input is meant, if it is one at all.
    void format(int value, int connector) {
        SystemSetupDef::tagVideoFormatAutoType f;
        f.iValue = value;
        f.iType = connector;
        emit signalVideoFormatTypeNotify(f);
    }
    void tooMany1() { emit signalTitle1MaxNumberError(); }

private:
    // Joins name and number with one space. The expected lists in the tests rely on exactly this
    // form, for example "selectTitle1 101".
    void note(const char* what, int v) { calls << QString("%1 %2").arg(what).arg(v); }
};

// Stands in for the manager that draws the live previews. It keeps the set of views now published
// and counts the publications, so a test can tell "the same set again" from "not called".
class FakeTitleViews : public ITitleVideoViewManager {
public:
    std::set<GLVideoView*> shown;
    int publications = 0;
    int maskSets = 0;
    // New views are merged into the set, not swapped for it. The set matches the visible rows only
    // if the pane also takes back the views that went out of sight.
    void addTitleVideoView(std::set<GLVideoView*>& views) override {
        ++publications;
        shown.insert(views.begin(), views.end());
    }
    void removeTitleVideoView(std::set<GLVideoView*>& views) override {
        for (auto* v : views)
            shown.erase(v);
    }
    void removeAllTitleVideoView() override { shown.clear(); }
    void addMaskWidget(std::set<GLVideoView*>&) override { ++maskSets; }
    void removeMaskWidget() override {}
};

// Logs each lock event as type and state, so "2 1" is type 2 being locked.
class FakeLocks : public IMainAPPEventFilterController {
public:
    QStringList sent;
    void initialize(MainPanelFactory*) override {}
    void sendAPPEvent(APPEventDefine::LOCKTYPE type, bool lock) override {
        sent << QString("%1 %2").arg(static_cast<int>(type)).arg(lock);
    }
    void informRestoreOriginal(APPEventDefine::EventRevicer) override {}
};

class TitlePaneTest : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        window.reset(vxtest::exposedWindow(700, 1100));
        // GTEST_SKIP returns from SetUp at once, so the services below are not installed and the
        // test body does not run. TearDown still runs and copes with the empty window pointer.
        if (!window)
            GTEST_SKIP() << "needs the private X server";
        // The services point into this fixture, so each test starts with fresh fakes and their
        // records are empty.
        mainpanellists::Services s;
        s.messages = &fakes.messages;
        s.sources = &fakes.sources;
        s.mediaFiles = &fakes.mediaFiles;
        s.appEvents = &locks;
        mainpanellists::setServices(s);
    }
    // The window goes first and takes its child panes with it, while the fakes they point to still
    // exist and the toolkit is still set up.
    void TearDown() override {
        window.reset();
        vxtest::ToolkitTest::TearDown();
    }
    // The window is the parent and owns the pane, so a test need not delete it. Events are
    // processed so that showing and layout are done before rows are looked at.
    Title1OptionView* make() {
        auto* p = new Title1OptionView(nullptr, &font, window.get());
        p->show();
        QApplication::processEvents();
        return p;
    }
    // Appends n stills with consecutive ids, each with its own image file: stills(3) gives 101,
    // 102 and 103 with t101.png to t103.png.
    void stills(int n, int first = 101) {
        for (int i = 0; i < n; ++i)
            titles.layer[0].push_back(still(first + i, picture(tempRoot, QString("t%1.png").arg(first + i))));
    }
    // Emits the list's press and release signals directly, both at the same point so that it reads
    // as a tap and not as a drag. Real mouse delivery is bypassed; what is tested is how the pane
    // reacts to the list.
    void tap(TitleOptionViewBase* pane, TitleBaseItemWidget* item) {
        emit pane->getList()->widgetItemPressed(item, QPoint(100, 70), pane->getList());
        emit pane->getList()->widgetItemReleased(item, QPoint(100, 70), pane->getList());
        QApplication::processEvents();
    }
    // A null item stands for a right press on empty list space.
    void menuOn(TitleOptionViewBase* pane, TitleBaseItemWidget* item) {
        emit pane->getList()->widgetItemRightPressed(item, QPoint(100, 70), pane->getList());
        QApplication::processEvents();
    }
    void choose(TitleOptionViewBase* pane, int type) {
        TitleMenu* menu = pane->getMenu();
        // A fatal assertion in a helper leaves only the helper. The test itself goes on, so its
        // later expectations fail as well.
        ASSERT_NE(menu, nullptr);
        // The menu is closed before its signal is emitted, so no popup is left open when the
        // choice opens a message or changes the rows.
        menu->hide();
        emit menu->triggered(menu->action(type));
        QApplication::processEvents();
    }
    QString ids(const QList<TitleBaseItemWidget*>& rows) const {
        QStringList out;
        for (auto* r : rows)
            out << QString::number(r->getTitleItemID());
        return out.join(' ');
    }
    // Returns the log and empties it, so the next check sees only what came after. Tests also call
    // it just to drop the calls made while loading.
    QStringList takeCalls() {
        QStringList c = titles.calls;
        titles.calls.clear();
        return c;
    }

    liststest::FakeServices fakes;
    FakeLocks locks;
    FakeTitles titles;
    FakeTitleViews views;
    // Panes and rows get a pointer to this font, so it has to outlive them.
    QFont font;
    // Declared last and so destroyed first among the members, before the font, the fakes and the
    // controller that its panes refer to.
    std::unique_ptr<QWidget> window;
};

TEST_F(TitlePaneTest, RowsShowStillsTitlerTextsMissingFilesAndLiveInputs) {
    Record missing = still(1, L"");
    Record text = titler(2, picture(tempRoot, "t.png"));
    Record live = input(3, 2);
    TitleBaseItemWidget a(nullptr, missing, &font, window.get());
    TitleBaseItemWidget b(nullptr, text, &font, window.get());
    TitleBaseItemWidget c(nullptr, live, &font, window.get());
    // With its file missing, the row drops the title's name and shows the notice in the second
    // line, in a style of its own.
    EXPECT_TRUE(a.getTextArea()->getNameLabel()->text().isEmpty());
    EXPECT_EQ(a.getTextArea()->getDescriptionLabel()->text(), "File not found");
    EXPECT_EQ(a.getTextArea()->getDescriptionLabel()->styleSheet(), TitleDef::NOFILE_STYLE);
    EXPECT_EQ(b.getTitleName(), "Line one\nLine two");
    // A titler's text takes the whole text area, and the second line shrinks to nothing.
    EXPECT_EQ(b.getTextArea()->getNameLabel()->size(), QSize(252, 135));
    EXPECT_EQ(b.getTextArea()->getDescriptionLabel()->size(), QSize(0, 0));
    EXPECT_TRUE(b.getIsStill());
    EXPECT_FALSE(c.getIsStill());
    ASSERT_NE(c.getVideoView(), nullptr);
    EXPECT_EQ(c.getVideoView()->parentWidget(), c.getRightContainer());
    EXPECT_EQ(c.getRightContainer()->geometry(), QRect(262, 2, 240, 135));

    // The second line holds the record's text once, however often the record is shown again.
    Record s = still(4, picture(tempRoot, "s.png"));
    TitleBaseItemWidget d(nullptr, s, &font, window.get());
    for (int i = 0; i < 3; ++i)
        d.setTitleData(s);
    EXPECT_EQ(d.getDescription(), QVector<QString>{"text 4"});
    // The input's signal state, and the input's new name in the row and in the record.
    struct Case {
        const char* text;
        QVector<QString> shown;
    } states[] = {{"(HDCP)", {"HDCP"}},
                  {"(No Signal)", {"No Signal"}},
                  {"", {}},
                  {"(Format Mismatch)", {"Format Mismatch"}}};
    // Each state replaces the one before. The brackets of the incoming text are not shown, and
    // after the third case the row is back to no second line at all.
    for (const Case& st : states) {
        c.setVideoFormatInfo(st.text);
        EXPECT_EQ(c.getDescription(), st.shown) << st.text;
    }
    c.setInputName(L"Camera Left");
    EXPECT_EQ(c.getTitleName(), "Camera Left");
    // The row shares the record with the controller, so the rename has to reach the record and not
    // just the label.
    EXPECT_EQ(live->wstrName, L"Camera Left");
}

TEST_F(TitlePaneTest, RowsKeepTheirRecordsAliveWhenTheControllerDropsThem) {
    titles.layer[0] = {input(101, 3), still(102, picture(tempRoot, "a.png"))};
    // A weak pointer does not keep the record alive, so expired() tells whether anybody else still
    // holds it.
    std::weak_ptr<SceneCommonDefine::tagTitleItem> first = titles.layer[0][0];
    auto* pane = make();
    pane->setTitle1Controller(&titles);
    // The controller refreshes its list (a project load, a reorder) while the rows still show the old
    // records: renames, language changes and taps read and write records that are still there.
    titles.layer[0].clear();
    // Now the row holds the last handle. This has to be an ASSERT, since lock() below would give
    // null and be dereferenced.
    ASSERT_FALSE(first.expired());
    titles.rename1(3, L"Renamed");
    pane->changeSystemLanguage();
    tap(pane, pane->getItems()[0]);
    EXPECT_EQ(first.lock()->wstrName, L"Renamed");
    EXPECT_EQ(pane->getItems()[0]->getTitleItemData(), first.lock().get());
    // The layer is empty by now, so loading again removes the old rows, and their handles with
    // them.
    pane->setTitle1Controller(&titles);
    EXPECT_TRUE(first.expired()) << "the reload lets the last handle go";
}

TEST_F(TitlePaneTest, TheWheelIsIgnoredWhileTheListIsDisabledAndANewRowIsScrolledIntoView) {
    // Twelve rows are more than the pane can show, so the scroll bar has somewhere to go.
    stills(12);
    auto* pane = make();
    pane->setTitle1Controller(&titles);
    TitleScrollViewWidget* list = pane->getList();
    int starts = 0;
    QObject::connect(list, &TitleScrollViewWidget::signalWheelStart, [&] { ++starts; });
    // An angle delta of -120 is one notch of a common mouse wheel, turned down. From the top
    // position a working list would have to scroll.
    QWheelEvent wheel(QPointF(100, 100), list->mapToGlobal(QPoint(100, 100)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    list->setDisableOpertaion(true);
    // The event goes to the viewport because that is the widget a Qt scroll area receives wheel
    // events through.
    QApplication::sendEvent(list->viewport(), &wheel);
    QApplication::processEvents();
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(list->getVScrollBar()->value(), 0);
    list->setDisableOpertaion(false);
    // The list is enabled again and asked for its last row, which lies below the visible part, so
    // the bar has to leave 0.
    list->scrollbarValueChanged(pane->displayedItems().last(), 139);
    EXPECT_EQ(list->getVScrollBar()->value(), 143);
}

// The window calls the second layer's focus reset by name when the pane is shown: the tapped row loses
// its focus look (here the press that opened the menu).
TEST_F(TitlePaneTest, TheSecondLayersFocusResetIsASlotByName) {
    stills(3);
    // Copies the handles and not the records: both layers refer to the same three titles.
    titles.layer[1] = titles.layer[0];
    auto* two = new Title2OptionView(nullptr, &font, window.get());
    two->setTitle2Controller(&titles);
    two->show();
    QApplication::processEvents();
    ASSERT_EQ(two->displayedItems().size(), 3);
    TitleBaseItemWidget* row = two->displayedItems()[1];
    menuOn(two, row);
    ASSERT_EQ(two->getPressedItem(), row);
    ASSERT_TRUE(row->getFocusState());
    // invokeMethod looks the slot up by its name at run time and returns false if it is not found.
    // Renaming the slot would still compile, and this line is what notices.
    ASSERT_TRUE(QMetaObject::invokeMethod(two, "setFocusWhenShowTitle2"));
    EXPECT_FALSE(row->getFocusState());
    EXPECT_EQ(two->getPressedItem(), row) << "the row stays the pressed one";
    two->getMenu()->hide();
}

TEST_F(TitlePaneTest, TapsAndTheKeySwitchTheLayerAndChooseTitles) {
    stills(3);
    // This is row 3 in the cases below.
    titles.layer[0].push_back(still(104, L"")); // its file is gone
    // In the first case three taps on row 0 give "title 101", "on 0" and "on 1". The first tap
    // chooses and switches on, which signalSelectTitle reports by itself, and later taps on the
    // same row just toggle. The trailing underscore of signals_ is needed because Qt defines
    // "signals" as a macro.
    struct Case {
        const char* what;
        bool startOn;
        QList<int> taps; // rows; -1 is the on/off key
        QStringList signals_;
        QStringList calls;
        bool endOn;
    } cases[] = {
        {"off: a tap chooses, two more switch off and on",
         false,
         {0, 0, 0},
         {"title 101", "on 0", "on 1"},
         {"selectTitle1 101", "showTitle1SubTab", "setTitle1OnOffStatus 1", "setTitle1OnOffStatus 0",
          "setTitle1OnOffStatus 1"},
         true},
        {"on: another title replaces it and the layer stays on",
         true,
         {1, 2},
         {"title 102", "title 103"},
         {"selectTitle1 102", "showTitle1SubTab", "selectTitle1 103", "showTitle1SubTab"},
         true},
        {"the key switches the chosen title",
         false,
         {0, -1, -1},
         {"title 101", "on 0", "on 1"},
         {"selectTitle1 101", "showTitle1SubTab", "setTitle1OnOffStatus 1", "setTitle1OnOffStatus 0",
          "setTitle1OnOffStatus 1"},
         true},
        {"a title whose file is gone is not chosen", false, {3}, {}, {}, false},
        {"the key without a chosen title does nothing", false, {-1}, {}, {}, false},
    };
    for (const Case& c : cases) {
        // The controller is shared by all cases, so its state is set back before the new pane
        // loads from it. In the second case the layer is already on, so choosing a title logs no
        // setTitle1OnOffStatus.
        titles.on[0] = c.startOn;
        titles.current[0] = -1;
        auto* pane = make();
        pane->setTitle1Controller(&titles);
        QStringList seen;
        QObject::connect(pane, &TitleOptionViewBase::signalSelectTitle,
                         [&](uint32_t id) { seen << QString("title %1").arg(id); });
        QObject::connect(pane, &Title1OptionView::signalSelectTitle1On,
                         [&](bool on) { seen << QString("on %1").arg(on); });
        // Drops the calls and log lines that loading caused, so that only the taps are compared.
        takeCalls();
        newLines();
        for (int row : c.taps) {
            if (row < 0)
                pane->changeItemStatus();
            else
                tap(pane, pane->getItems()[row]);
        }
        EXPECT_EQ(seen, c.signals_) << c.what;
        EXPECT_EQ(takeCalls(), c.calls) << c.what;
        EXPECT_EQ(titles.on[0], c.endOn) << c.what;
        QStringList logged;
        for (const auto& l : newLines())
            if (l.module == "Title 1")
                logged << l.text;
        // Only the case that taps the row without a file is checked for silence in the log as
        // well.
        if (c.taps.value(0) == 3) {
            EXPECT_TRUE(logged.isEmpty()) << c.what;
        }
        // The pane must go before the next round: it is still connected to the shared controller,
        // and its lambdas refer to the local list "seen", which ends with this iteration.
        delete pane;
    }
    // The log names the title that a tap switched on, and -1 for a tap while on.
    titles.on[0] = false;
    auto* pane = make();
    pane->setTitle1Controller(&titles);
    newLines();
    // The layer is off, so this tap switches 102 on and is logged with its id. The next one comes
    // while it is on and is logged as -1, although it chooses 101.
    tap(pane, pane->getItems()[1]);
    tap(pane, pane->getItems()[0]);
    QStringList logged;
    for (const auto& l : newLines())
        if (l.module == "Title 1")
            logged << l.text;
    EXPECT_EQ(logged, (QStringList{"Select the 102Title", "Select the -1Title"}));
}

TEST_F(TitlePaneTest, MenuEntriesFollowTheRowUnderThePress) {
    // One row of each kind: a titler with its file, a titler without, a still and a live input.
    titles.layer[0] = {titler(101, picture(tempRoot, "a.png")), titler(102, L""),
                       still(103, picture(tempRoot, "b.png")), input(104, 1)};
    auto* pane = make();
    pane->setTitle1Controller(&titles);
    titles.current[0] = 103;
    titles.on[0] = true;
    pane->turnTitle1On();
    pane->slotSceneProtectTitle1(true);
    titles.format(251, 6);
    QApplication::processEvents();
    // The lines above put the pane into a varied state for the kept picture, which is not compared
    // with anything here.
    vxtest::keepPicture(vxtest::screenOf(window.get()), "title1_pane");
    // The flags stand in the order of the texts below. The three ways to add are open everywhere,
    // Delete needs a row, and Edit needs a titler whose file exists, which is row 0 alone.
    struct Case {
        int row; // -1: empty list space
        QList<bool> enabled;
    } cases[] = {{-1, {true, true, true, false, false}},
                 {0, {true, true, true, true, true}},
                 {1, {true, true, true, false, true}},
                 {2, {true, true, true, false, true}},
                 {3, {true, true, true, false, true}}};
    for (const Case& c : cases) {
        menuOn(pane, c.row < 0 ? nullptr : pane->getItems()[c.row]);
        ASSERT_NE(pane->getMenu(), nullptr);
        EXPECT_TRUE(pane->isMenuShow());
        // The entry's type is also its index, the same number that choose() passes to action().
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ(pane->getMenu()->action(t)->isEnabled(), c.enabled[t]) << c.row << " " << t;
        pane->getMenu()->hide();
        QApplication::processEvents();
    }
    const char* texts[] = {"Add Source", "Add Still Picture", "Create New", "Edit", "Delete"};
    for (int t = 0; t < 5; ++t)
        EXPECT_EQ(pane->getMenu()->action(t)->text(), texts[t]);
}

TEST_F(TitlePaneTest, AdditionsStopAtNinetyNineAndGoAfterThePressedOrTheLastShownRow) {
    stills(99);
    auto* pane = make();
    pane->setTitle1Controller(&titles);
    // At 99 titles each way of adding is refused with a message of its own, and the limit is
    // passed as the message's text.
    struct Limit {
        int type;
        int message;
    } limits[] = {{Title::ADD_SOURCE, 26}, {Title::ADD_STILL_PICTURE, 25}, {Title::CREATE_NEW, 124}};
    for (const Limit& l : limits) {
        fakes.messages.posts.clear();
        // Row 4 is title 105, which is why the check below looks for a creation after 105.
        menuOn(pane, pane->getItems()[4]);
        choose(pane, l.type);
        ASSERT_EQ(fakes.messages.posts.size(), 1u) << l.type;
        EXPECT_EQ(fakes.messages.posts[0].id, l.message);
        EXPECT_EQ(fakes.messages.posts[0].text, "99");
    }
    EXPECT_EQ(fakes.sources.listRequests, 0);
    EXPECT_TRUE(fakes.mediaFiles.calls.isEmpty());
    EXPECT_FALSE(takeCalls().contains("createNewTitlerOfTitle1 105"));

    // Leaves 101 to 104. The pane notices the shorter layer when it loads again on the next line.
    titles.layer[0].resize(4);
    pane->setTitle1Controller(&titles);
    takeCalls();
    menuOn(pane, pane->getItems()[1]);
    choose(pane, Title::ADD_SOURCE);
    EXPECT_EQ(fakes.sources.listRequests, 1);
    menuOn(pane, pane->getItems()[1]);
    choose(pane, Title::CREATE_NEW);
    // The number passed on is the id of the row the new title is to follow, here the pressed 102.
    EXPECT_EQ(takeCalls(), (QStringList{"createNewTitlerOfTitle1 102"}));

    // What comes back goes after the pressed row; the first new row takes the focus; the order is stored.
    titles.added[0] = {still(201, picture(tempRoot, "n1.png")), still(202, picture(tempRoot, "n2.png"))};
    titles.add1();
    EXPECT_EQ(ids(pane->displayedItems()), "101 102 201 202 103 104");
    EXPECT_EQ(pane->getPressedItem()->getTitleItemID(), 201);
    EXPECT_EQ(titles.sort[0], (std::vector<int>{101, 102, 201, 202, 103, 104}));

    // Without a pressed row: after the last row shown, also after a drag moved another row last.
    pane->slotShowTitle1List();
    ASSERT_EQ(pane->getPressedItem(), nullptr);
    // Does by hand what a drag does: the first row is taken out and put back at index -1, which is
    // the end, and then the drop is reported. The controller's own list still ends with 104.
    TitleBaseItemWidget* first = pane->displayedItems().first();
    pane->getList()->removeWidgetItem(0);
    QList<VXBaseItemWidget*> one{first};
    pane->getList()->addWidgetItems(&one, -1);
    pane->slotItemDrop();
    EXPECT_EQ(titles.sort[0], (std::vector<int>{102, 201, 202, 103, 104, 101}));
    takeCalls();
    menuOn(pane, nullptr);
    choose(pane, Title::CREATE_NEW);
    EXPECT_EQ(takeCalls(), (QStringList{"createNewTitlerOfTitle1 101"})) << "the last row shown, not 104";
    titles.added[0] = {still(203, picture(tempRoot, "n3.png"))};
    titles.add1();
    // Nothing is pressed since the list was shown anew, so 203 lands after 101, the last row on
    // screen.
    EXPECT_EQ(ids(pane->displayedItems()), "102 201 202 103 104 101 203");

    // An empty list: Create New follows 0.
    titles.layer[0].clear();
    pane->setTitle1Controller(&titles);
    takeCalls();
    menuOn(pane, nullptr);
    choose(pane, Title::CREATE_NEW);
    EXPECT_EQ(takeCalls(), (QStringList{"createNewTitlerOfTitle1 0"}));
}

TEST_F(TitlePaneTest, EditDeleteAndTheTitlersOverflowQuestion) {
    titles.layer[0] = {titler(101, picture(tempRoot, "a.png")), still(102, picture(tempRoot, "b.png")),
                       still(103, picture(tempRoot, "c.png"))};
    auto* pane = make();
    pane->setTitle1Controller(&titles);
    takeCalls();
    menuOn(pane, pane->getItems()[0]);
    choose(pane, Title::EDIT);
    EXPECT_EQ(takeCalls(), (QStringList{"editTitlerOfTitle1 101"}));

    // The title on air stays, with 24; another goes and the order is stored.
    tap(pane, pane->getItems()[1]);
    titles.exporting = {102};
    takeCalls();
    menuOn(pane, pane->getItems()[1]);
    choose(pane, Title::DELETE_TITLE);
    ASSERT_FALSE(fakes.messages.posts.empty());
    EXPECT_EQ(fakes.messages.posts.back().id, 24);
    EXPECT_EQ(pane->getItems().size(), 3);
    // Once the message is closed, the refused row gets its focus look back.
    fakes.messages.close(24, 1);
    EXPECT_TRUE(pane->getPressedItem()->getFocusState());
    // The same row is deleted again, now off air, so the exporting state is the only difference
    // between refusal and success.
    titles.exporting.clear();
    int gone = 0;
    QObject::connect(pane, &Title1OptionView::signalAbsolutelyDeleteTitle1, [&] { ++gone; });
    menuOn(pane, pane->getItems()[1]);
    choose(pane, Title::DELETE_TITLE);
    EXPECT_EQ(gone, 1);
    // Both pointers referred to the deleted row and have to be reset, or the next tap or menu
    // would use a widget that is gone.
    EXPECT_EQ(pane->getSelectedItem(), nullptr);
    EXPECT_EQ(pane->getPressedItem(), nullptr);
    EXPECT_EQ(titles.sort[0], (std::vector<int>{101, 103}));
    EXPECT_TRUE(takeCalls().contains("removeTitle1 102"));

    // Too many new titles: 144 with the free count; No adds nothing, Yes adds them.
    titles.tooMany1();
    ASSERT_EQ(fakes.messages.posts.back().id, 144);
    // Two titles are left after the deletion, and 99 - 2 = 97.
    EXPECT_EQ(fakes.messages.posts.back().text, "97");
    // Answer 1 is No and answer 2 is Yes.
    fakes.messages.close(144, 1);
    EXPECT_FALSE(takeCalls().contains("updateAddTitle1Number"));
    titles.tooMany1();
    fakes.messages.close(144, 2);
    EXPECT_EQ(takeCalls(), (QStringList{"updateAddTitle1Number"}));
}

TEST_F(TitlePaneTest, LivePreviewsAreTheVisibleLiveTitlesAndOnlyWhileShown) {
    // Titles 101 to 110 on ports 0 to 5, so four ports come up twice. The still goes in at index
    // 2, and the first seven rows are 101, 102, 150, 103, 104, 105 and 106, which makes six live
    // ones.
    for (int i = 0; i < 10; ++i)
        titles.layer[0].push_back(input(101 + i, i % 6));
    titles.layer[0].insert(titles.layer[0].begin() + 2, still(150, picture(tempRoot, "s.png")));
    auto* pane = make();
    // Set before the controller, because the load itself already publishes the first views.
    pane->setVideoViewManager(&views);
    pane->setTitle1Controller(&titles);
    // The set is ordered by pointer value, so the ids are collected in row order to get a stable
    // text.
    auto liveIds = [&](const std::set<GLVideoView*>& set) {
        QStringList out;
        for (TitleBaseItemWidget* item : pane->displayedItems())
            if (item->getVideoView() && set.count(item->getVideoView()))
                out << QString::number(item->getTitleItemID());
        return out.join(' ');
    };
    // After a load: the live titles among the first seven rows.
    EXPECT_EQ(liveIds(views.shown), "101 102 103 104 105 106");
    // Scrolled to the end: those in the pane's rectangle.
    pane->getList()->getVScrollBar()->setValue(pane->getList()->getVScrollBar()->maximum());
    QApplication::processEvents();
    pane->slotVisibleItemsChange();
    QStringList visible;
    for (VXBaseItemWidget* w :
         pane->getList()->getWidgetItems(QRect(0, 0, pane->width() - 1, pane->height() - 1)))
        if (auto* t = qobject_cast<TitleBaseItemWidget*>(w))
            if (!t->getIsStill())
                visible << QString::number(t->getTitleItemID());
    EXPECT_EQ(liveIds(views.shown), visible.join(' '));
    // Makes sure the comparison above did not hold merely because both lists were empty or still
    // at the top.
    EXPECT_TRUE(liveIds(views.shown).contains("110"));
    // Hidden: nothing is published, whatever moves.
    pane->hide();
    // The count is compared and not the set, because publishing the same views again would leave
    // the set unchanged.
    const int before = views.publications;
    pane->getList()->getVScrollBar()->setValue(0);
    pane->slotVisibleItemsChange();
    EXPECT_EQ(views.publications, before);
    // A hidden pane that is loaded publishes nothing either.
    auto* other = new Title1OptionView(nullptr, &font, window.get());
    other->hide();
    other->setVideoViewManager(&views);
    other->setTitle1Controller(&titles);
    EXPECT_EQ(views.publications, before);
}

TEST_F(TitlePaneTest, EveryTitleOfAnInputFollowsItsRenameAndItsSignalState) {
    titles.layer[0] = {input(101, 3), still(102, picture(tempRoot, "a.png")), input(103, 3), input(104, 1),
                       input(105, 1)};
    auto* pane = make();
    pane->setTitle1Controller(&titles);
    titles.rename1(3, L"Stage");
    EXPECT_EQ(pane->getItems()[0]->getTitleName(), "Stage");
    EXPECT_EQ(pane->getItems()[2]->getTitleName(), "Stage") << "the second title of the input too";
    // This title is on port 1 and keeps the name it was built with.
    EXPECT_EQ(pane->getItems()[3]->getTitleName(), "Input 2");
    // The connector decides the input: 8 belongs to input 1, 9 to input 3, and both 0 and 4 to
    // input 0. It also changes the meaning of the value: 129 reads "HDCP" on connector 8 but
    // "Format Mismatch" on connector 0. The fourth case clears the state that the first one set on
    // input 1.
    struct Case {
        int value, connector, slot;
        QVector<QString> shown;
    } cases[] = {
        {129, 8, 1, {"HDCP"}}, {129, 0, 0, {"Format Mismatch"}}, {251, 9, 3, {"No Signal"}}, {160, 8, 1, {}},
        {77, 4, 0, {}},        {252, 5, 2, {"Format Mismatch"}}};
    for (const Case& c : cases) {
        titles.format(c.value, c.connector);
        // No row uses input 0 or 2, so for those the stored text is all that is checked; the loop
        // below finds no match.
        EXPECT_EQ(pane->formatText(c.slot).isEmpty(), c.shown.isEmpty()) << c.value << " " << c.connector;
        for (TitleBaseItemWidget* item : pane->getItems()) {
            if (item->getInputID() == c.slot) {
                EXPECT_EQ(item->getDescription(), c.shown) << c.value << " " << c.connector;
            }
        }
    }
    // Outputs and unknown ports change nothing.
    titles.format(251, 8);
    for (int connector : {10, 11, -1})
        titles.format(129, connector);
    EXPECT_EQ(pane->getItems()[3]->getDescription(), QVector<QString>{"No Signal"});
    EXPECT_EQ(pane->getItems()[4]->getDescription(), QVector<QString>{"No Signal"});
    // A title of that input added later shows the stored state.
    titles.added[0] = {input(106, 1)};
    // No format is reported after the new title arrives, so its text can come only from what the
    // pane stored for input 1.
    titles.add1();
    EXPECT_EQ(pane->getItems().last()->getDescription(), QVector<QString>{"No Signal"});
}

TEST_F(TitlePaneTest, MoveModeBlocksTapsAndEndsOnATouchOutsideOrAKey) {
    stills(3);
    auto* pane = make();
    pane->setTitle1Controller(&titles);
    APPEventFilter* filter = APPEventFilter::instance();
    ASSERT_NE(filter, nullptr);
    QList<bool> moves;
    QObject::connect(pane, &Title1OptionView::signalTitle1Move, [&](bool on) { moves << on; });
    // A press and a release with false make up a normal click, which toggles the mode. True means
    // that the finger slid off the button.
    pane->slotMovePressed();
    pane->slotMoveRelease(false);
    EXPECT_TRUE(pane->isMoveMode());
    EXPECT_EQ(pane->getMoveButton()->text(), "Done");
    takeCalls();
    tap(pane, pane->getItems()[0]);
    EXPECT_TRUE(takeCalls().isEmpty()) << "no tap in move mode";
    // A touch inside keeps the mode; one outside ends it and is consumed.
    auto touchAt = [&](QPoint global) {
        QTouchEvent::TouchPoint tp(0);
        tp.setScreenPos(QPointF(global));
        tp.setState(Qt::TouchPointPressed);
        QTouchEvent touch(QEvent::TouchBegin, nullptr, Qt::NoModifier, Qt::TouchPointPressed, {tp});
        return pane->eventFilter(window.get(), &touch);
    };
    EXPECT_FALSE(touchAt(pane->mapToGlobal(QPoint(200, 300))));
    EXPECT_TRUE(pane->isMoveMode());
    // The point is still inside the 700 wide window but to the right of the pane.
    EXPECT_TRUE(touchAt(pane->mapToGlobal(QPoint(600, 300))));
    EXPECT_FALSE(pane->isMoveMode());
    EXPECT_EQ(pane->getMoveButton()->text(), "Move");
    // Taps are back, once each.
    tap(pane, pane->getItems()[0]);
    // Exactly one call: leaving the mode must not connect the list's signals a second time.
    EXPECT_EQ(takeCalls().count("selectTitle1 101"), 1);
    // A key release ends the mode too; a slide off the button leaves it as it is.
    pane->slotMoveRelease(false);
    pane->slotMovePressed();
    pane->slotMoveRelease(true);
    EXPECT_TRUE(pane->isMoveMode());
    EXPECT_EQ(pane->getMoveButton()->text(), "Done");
    QKeyEvent key(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(pane->eventFilter(window.get(), &key));
    EXPECT_FALSE(pane->isMoveMode());
    // Two rounds of entering and leaving. The press that slid off the button adds no entry.
    EXPECT_EQ(moves, (QList<bool>{true, false, true, false}));
    // Lock type 2 is requested once for each time the mode is entered.
    EXPECT_EQ(locks.sent.count("2 1"), 2);
}

} // namespace

#include "title_layertest.moc"
