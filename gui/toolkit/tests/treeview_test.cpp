// The tree view's settings, design attributes, marks, traversal, sort log line and tristate check
// boxes over a model built by the default factory.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXModelDataDefaultFactory.h>
#include <vxtoolkit/VXTreeView.h>
#include <vxtoolkit/VXViewStyle.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionHeader>
#include <QtTest/QTest>

#include <cstdlib>
#include <memory>

using FileManagerDefine::_tagFileInfo;
using FileManagerDefine::_tagFileParam;

namespace {

// Drives the tree view through two fixtures, one with a view that is never shown and one with a
// view in an 800 x 600 window. In both, entry() makes flat records tied together by parent id,
// with -1 for the top level; build() has the factory import them, gives the factory to the model
// and the model to the view. The screen tests then send touch or mouse events and compare
// rectangles or pixels of a screenshot. Timers are not waited for: the tests stop them or run
// their slot directly, so the results do not hang on speed.
_tagFileInfo entry(int id, int parent, const wchar_t* name, bool folder) {
    _tagFileInfo f;
    f.iID = id;
    f.iParentID = parent;
    f.wstrName = name;
    f.bIsFolder = folder;
    f.iYear = 2016;
    f.iMonth = 3;
    f.iDay = 31;
    f.iHour = f.iMinute = f.iSecond = 0;
    return f;
}

class TreeViewTest : public vxtest::ToolkitTest {
protected:
    // F (a, b), G (A (x, y), c), top file t.
    void build(std::vector<_tagFileInfo> files) {
        param.fileList = std::move(files);
        // Counted from param.fileList, since files has been moved from. Both counters get the
        // number of records, 0 for an empty list.
        param.num = param.size = static_cast<int>(param.fileList.size());
        factory.importSourceData(param);
        model.setFactory(&factory);
        model.setItemType(VXModelItem::VXModelItemType_TreeData);
        view.setModel(&model);
    }
    // The call goes through the base class but is virtual, so the model's own index() answers. The
    // result is in column 0; tests that need another column repeat the cast.
    QModelIndex at(int row, const QModelIndex& parent = QModelIndex()) {
        return static_cast<QAbstractItemModel&>(model).index(row, 0, parent);
    }
    // Members are destroyed from the last to the first, so the view goes before the model it
    // shows, and the model before its factory. Keep this order when adding members.
    _tagFileParam param;
    VXModelDataDefaultFactory factory{nullptr};
    VXTreeModel model;
    VXTreeView view{nullptr};
};

} // namespace

TEST_F(TreeViewTest, SettingsAndDesignAttributes) {
    VXTreeView bare(nullptr);
    EXPECT_EQ(bare.getHeaderText(3), QStringLiteral("3"));
    EXPECT_EQ(bare.getHeaderHeight(), 52);
    EXPECT_EQ(bare.getItemsDefaultHeight(), 64);
    EXPECT_EQ(bare.getFocusStyleType(), 1);
    EXPECT_EQ(bare.flickPeriod(), 33);
    EXPECT_EQ(bare.flickStep(), 30);
    EXPECT_FALSE(bare.indexAt(1, 0).isValid());
    EXPECT_EQ(view.getDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent), 68);
    view.setDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent, 112);
    EXPECT_EQ(view.getDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent), 112);
    EXPECT_EQ(view.getDesignAttribute(static_cast<VXVIEW::_enumDesignAttributeRole>(5)), 0);
    build({entry(1, -1, L"one", false)});
    // Columns are 0 to 2, so 3 is already outside and reads the default of 8.
    EXPECT_EQ(view.getItemTextOffset(3, true), 8);
    view.setItemTextOffset(5, 12, 8); // past the three columns: nothing
    EXPECT_EQ(view.getItemTextOffset(5, true), 8);
    // The second argument is what reads back with true, the third what reads back with false.
    view.setItemTextOffset(1, 12, 4);
    EXPECT_EQ(view.getItemTextOffset(1, true), 12);
    EXPECT_EQ(view.getItemTextOffset(1, false), 4);
    view.setCheckBoxVisible(false);
    EXPECT_FALSE(view.isFistColumnHeaderTextBack());
}

TEST_F(TreeViewTest, LoadingAndRecordingMarks) {
    build({entry(1, -1, L"a", false), entry(2, -1, L"b", false)});
    // The third column of the first row. The marks belong to the row, so one set here is seen from
    // column 0 as well.
    const QModelIndex a2 = static_cast<QAbstractItemModel&>(model).index(0, 2);
    view.setLoading(a2, true);
    EXPECT_TRUE(view.isLoading(at(0)));
    EXPECT_TRUE(view.isLoading(a2));
    // Role 52 holds the number of the loading picture, which starts at 1.
    EXPECT_EQ(model.data(at(0), 52), QVariant(1));
    EXPECT_TRUE(view.loadingTimer()->isActive());
    EXPECT_EQ(view.loadingTimer()->interval(), 200);
    view.setLoading(at(1), true);
    // Eight steps bring the mark back to picture 1, so the count goes round and does not run on to
    // 9, for which there is no path. Invoking the slot by name spares the test eight real ticks.
    for (int i = 0; i < 8; ++i)
        QMetaObject::invokeMethod(&view, "slotUpdateLoadingIcon"); // what each 200 ms tick runs
    EXPECT_EQ(model.data(at(0), 52), QVariant(1));
    // One timer serves the loading rows together: it goes on while row 1 is still loading and
    // stops with the last mark taken off.
    view.setLoading(at(0), false);
    EXPECT_TRUE(view.loadingTimer()->isActive());
    view.setLoading(at(1), false);
    EXPECT_FALSE(view.loadingTimer()->isActive());
    EXPECT_EQ(view.getLoadingImagePath(3), QStringLiteral(":/Views/Loading_Icon-03"));
    EXPECT_EQ(view.getLoadingImagePath(9), QString());
    view.setRecording(a2, true);
    EXPECT_TRUE(view.isRecording(at(0)));
    view.clearRecording();
    EXPECT_FALSE(view.isRecording(at(0)));
}

TEST_F(TreeViewTest, TraversalAndSortLogLine) {
    build({entry(1, -1, L"F", true), entry(2, 1, L"a", false), entry(3, 1, L"b", false),
           entry(4, -1, L"t", false)});
    // Visible rows are counted from 1, so 1 is the first row and 0 is nothing. The column of 5
    // does not matter: the answer is the index in column 0.
    EXPECT_EQ(view.indexAt(1, 5), at(0));
    EXPECT_FALSE(view.indexAt(0, 0).isValid());
    EXPECT_EQ(view.indexAt(2, 0), at(1)); // F is closed: its children are not visible rows
    QStringList order;
    // The walk is depth first and enters closed folders too, unlike indexAt: F is closed here, yet
    // a and b come between F and t.
    for (const QModelIndex& i : view.getAllModelIndex())
        order << view.getItemText(i);
    EXPECT_EQ(order, (QStringList{"F", "a", "b", "t"}));
    QModelIndex last = view.getLastIndex(false);
    EXPECT_EQ(view.getItemText(last), QStringLiteral("t"));
    int row = last.row(), column = 0;
    // The index, row and column are passed in to be changed in place. After the last item the
    // index comes back invalid, which is how a loop over the rows ends.
    view.getNextIndex(last, row, column);
    EXPECT_FALSE(last.isValid());
    view.expand(at(0));
    // The view keeps the open state in the model under role 42, and the rows counted by indexAt
    // change with it: row 2 was t and is now a.
    EXPECT_EQ(model.data(at(0), 42), QVariant(true));
    EXPECT_EQ(view.indexAt(2, 0), at(0, at(0)));
    newTexts();
    view.sortByColumn(1, Qt::DescendingOrder);
    const QList<vxtest::OpLine> lines = newLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().module, QStringLiteral("File List"));
    EXPECT_EQ(lines.last().code, 200);
    EXPECT_EQ(lines.last().text, QStringLiteral("Sort by Column: 1 in DescendingOrder order"));
}

TEST_F(TreeViewTest, TristateCheckBoxes) {
    build({entry(1, -1, L"F", true), entry(2, 1, L"a", false), entry(3, 1, L"b", false),
           entry(4, -1, L"G", true), entry(5, 4, L"A", true), entry(6, 5, L"x", false),
           entry(7, 5, L"y", false), entry(8, 4, L"c", false)});
    const QModelIndex F = at(0), a = at(0, F), b = at(1, F);
    // Ticking a child works upwards: with one of two children ticked F is partly checked, and with
    // both it is fully checked without having been tapped.
    view.changeCheckState(a);
    EXPECT_EQ(view.getCheckState(F), Qt::PartiallyChecked);
    EXPECT_EQ(view.getOnOrPartialChildrenNumber(F), 1);
    view.changeCheckState(b);
    EXPECT_EQ(view.getCheckState(F), Qt::Checked);
    EXPECT_EQ(view.getOnOrPartialChildrenNumber(F), 2);
    // A fully checked folder is switched off by a tap, and its children with it. The count of
    // ticked children has to fall to 0 at the same time, since it is read separately from the
    // state.
    view.changeCheckState(F);
    EXPECT_EQ(view.getCheckState(F), Qt::Unchecked);
    EXPECT_EQ(view.getCheckState(a), Qt::Unchecked);
    EXPECT_EQ(view.getCheckState(b), Qt::Unchecked);
    EXPECT_EQ(view.getOnOrPartialChildrenNumber(F), 0);

    // A partly marked folder tapped marks every descendant.
    const QModelIndex G = at(1), A = at(0, G), x = at(0, A), y = at(1, A), c = at(1, G);
    // The change climbs more than one level: x makes A partly checked, and a partly checked A
    // makes G partly checked.
    view.changeCheckState(x);
    EXPECT_EQ(view.getCheckState(A), Qt::PartiallyChecked);
    EXPECT_EQ(view.getCheckState(G), Qt::PartiallyChecked);
    view.changeCheckState(G);
    for (const QModelIndex& i : {G, A, x, y, c})
        EXPECT_EQ(view.getCheckState(i), Qt::Checked) << view.getItemText(i).toStdString();
    // Counts direct children, not descendants: G has A and c, which makes 2, although four items
    // below it are checked.
    EXPECT_EQ(view.getOnOrPartialChildrenNumber(G), 2);
    EXPECT_EQ(view.getOnOrPartialChildrenNumber(A), 2);
    // Only checkable items are collected: below a folder the factory makes nothing checkable.
    EXPECT_EQ(view.getAllCheckedItems(), QModelIndexList{G});

    view.setCheckState({F}, Qt::PartiallyChecked); // changes nothing
    EXPECT_EQ(view.getCheckState(F), Qt::Unchecked);
    // Unlike changeCheckState, which flips what it finds, this sets the given state. Naming the
    // folder alone is enough to check its children.
    view.setCheckState({F}, Qt::Checked);
    EXPECT_EQ(view.getCheckState(a), Qt::Checked);
    EXPECT_EQ(view.getOnOrPartialChildrenNumber(F), 2);
    // The way back up works here too: one child unchecked turns a full folder into a partly
    // checked one.
    view.setCheckState({a}, Qt::Unchecked);
    EXPECT_EQ(view.getCheckState(F), Qt::PartiallyChecked);
    view.clearAllChecked();
    for (const QModelIndex& i : view.getAllModelIndex())
        EXPECT_EQ(view.getCheckState(i), Qt::Unchecked);
    EXPECT_EQ(view.getOnOrPartialChildrenNumber(F), 0);
    // Before the clearing F already counted 1, for b. A count of 1 now shows that it started again
    // from 0; a count left standing would give 2.
    view.changeCheckState(b);
    EXPECT_EQ(view.getCheckState(F), Qt::PartiallyChecked);
    EXPECT_EQ(view.getOnOrPartialChildrenNumber(F), 1);
}

// ---- on the X server: layout, touch, flick and the rename editor -------------------------------

namespace {

// Whether a skin icon tinted in `tint` is drawn in the rectangle over `ground`: the icons are the theme's
// line drawings, whose diagonal strokes blend with the ground, so some pixel lies much nearer the tint
// than the ground does (a flat picture of that colour passes too).
bool showsTint(const QImage& image, const QRect& rect, const QColor& tint, const QColor& ground) {
    // The sum of the three channel differences, from 0 for equal colours to 765 for black against
    // white.
    auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // A pixel counts as tinted within 40 percent of the way from tint to ground, reckoned in whole
    // numbers. Example: ground 0x333333 and tint (0x4f, 0xaf, 0x5f) are 28 + 124 + 44 = 196 apart,
    // so a pixel at a distance of 78 passes and one at 79 does not.
    const int far = distance(ground, tint);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (distance(image.pixelColor(x, y), tint) * 10 <= far * 4)
                return true;
    // Also the answer for an empty rectangle, where neither loop runs, so a check that expects
    // false needs a valid rectangle to mean anything. The rectangle must lie inside the image.
    return false;
}

// A factory whose cells are edited with a plain line edit, as the file manager's factory does.
class EditingFactory : public VXModelDataDefaultFactory {
public:
    EditingFactory() : VXModelDataDefaultFactory(nullptr) {}
    // The kind of control, the attribute and the index are ignored: any cell gets a line edit. It
    // is owned by the parent passed in.
    QWidget* createControl(QWidget* parent, _controlType, VXModelAttributeItem*, QModelIndex) override {
        return new QLineEdit(parent);
    }
};

// The view belongs to the window, and the window is declared before the factory and the model. The
// model is therefore destroyed first, while the view still exists; Qt's item views let go of a
// model that is destroyed.
class TreeViewScreen : public vxtest::ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Without a window the test is skipped here and view stays null. The test body does not
        // run then, so the tests use view without checking it.
        window.reset(vxtest::exposedWindow(800, 600));
        if (!window)
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        view = new VXTreeView(window.get());
        view->setGeometry(0, 0, 800, 600);
        view->show();
    }
    void build(std::vector<_tagFileInfo> files) {
        param.fileList = std::move(files);
        param.num = param.size = static_cast<int>(param.fileList.size());
        factory.importSourceData(param);
        model.setFactory(&factory);
        model.setItemType(VXModelItem::VXModelItemType_TreeData);
        view->setModel(&model);
        // Fixed widths let the pixel tests name places: column 0 covers 0 to 249 and column 1
        // covers 250 to 499, so x = 400 is in the middle column.
        for (int c = 0; c < 3; ++c)
            view->setColumnWidth(c, 250);
        // Qt's views put their layout off to the event loop, so pending events run here, before a
        // test asks for rectangles.
        QCoreApplication::processEvents();
    }
    QModelIndex at(int row, const QModelIndex& parent = QModelIndex()) {
        return static_cast<QAbstractItemModel&>(model).index(row, 0, parent);
    }
    // Sent straight to the viewport, so the view has dealt with the touch when this returns. The
    // point is in viewport coordinates, the ones visualRect gives.
    void finger(QEvent::Type type, QPoint p) {
        std::unique_ptr<QTouchEvent> t(vxtest::touch(type, QPointF(p)));
        QApplication::sendEvent(view->viewport(), t.get());
    }
    void tap(QPoint p) {
        finger(QEvent::TouchBegin, p);
        finger(QEvent::TouchEnd, p);
    }
    std::vector<_tagFileInfo> manyFiles(int n) {
        std::vector<_tagFileInfo> files;
        // Ids count from 1 and names from 0, so row 1 has the id 2 and is called "file1".
        for (int i = 0; i < n; ++i)
            files.push_back(entry(i + 1, -1, (L"file" + std::to_wstring(i)).c_str(), false));
        return files;
    }
    std::unique_ptr<QWidget> window;
    VXTreeView* view = nullptr;
    _tagFileParam param;
    EditingFactory factory;
    VXTreeModel model;
};

} // namespace

TEST_F(TreeViewScreen, FirstColumnLayout) {
    build({entry(1, -1, L"Folder", true), entry(2, 1, L"inner.mxf", false)});
    view->setHeaderText(0, QStringLiteral("Name"));
    view->setHeaderText(1, QStringLiteral("Size"));
    view->setHeaderText(2, QStringLiteral("Date"));
    view->expand(at(0));
    QCoreApplication::processEvents();
    const QModelIndex folder = at(0), file = at(0, folder);
    // The file is one level down and has no icon, so its text area starts at 54 + 68: the
    // indicator's place in a top row and the indent for one level.
    EXPECT_EQ(view->getTextArea(file).left(), 122);
    QRect indicator, box, icon, text;
    view->getLayoutForFirstColumn(folder, indicator, box, icon, text);
    // A top folder row from left to right: the box at 8 to 43, the indicator from 54, the icon at
    // 86 to 121, then the text area from 122 with the text's own offset of 8.
    EXPECT_EQ(indicator.left(), 54);
    EXPECT_EQ(icon.left(), 86);
    EXPECT_EQ(icon.right(), 121);
    EXPECT_EQ(text.left(), 122 + 8);
    EXPECT_EQ(box.left(), 8);
    EXPECT_EQ(box.width(), 36);
    EXPECT_TRUE(view->getIndicatorRect(folder).isValid());
    // A row without children gets an invalid rectangle, so there is nothing to draw or hit.
    EXPECT_FALSE(view->getIndicatorRect(file).isValid());
    EXPECT_EQ(view->getDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent), 68);
    vxtest::keepPicture(vxtest::screenOf(window.get()), QStringLiteral("treeview_rows"));
}

TEST_F(TreeViewScreen, FiveStillPixelsDoNotScrollSixStartTheFlickAndItsLiftClicksNothing) {
    build(manyFiles(30));
    QSignalSpy clicked(view, &QAbstractItemView::clicked);
    const QPoint p(300, 100);
    finger(QEvent::TouchBegin, p);
    finger(QEvent::TouchUpdate, p + QPoint(0, 5));
    // An id of 0 means that no flick timer runs: 5 pixels are still taken as a finger held still.
    EXPECT_EQ(view->flickTimerId(), 0);
    finger(QEvent::TouchEnd, p + QPoint(0, 5));
    EXPECT_EQ(clicked.count(), 1);  // a tap
    view->doubleTapTimer()->stop(); // the double-tap window has passed
    finger(QEvent::TouchBegin, p);
    finger(QEvent::TouchUpdate, p + QPoint(0, 6));
    EXPECT_NE(view->flickTimerId(), 0);
    finger(QEvent::TouchEnd, p + QPoint(0, 6));
    // Still the one click of the tap before: once a touch has scrolled, its lift is no click.
    EXPECT_EQ(clicked.count(), 1);
    view->stopFlick();
}

// Pages that fill the view from a plain item model (the setup pages' device and package lists): its
// enabled rows are drawn enabled and take a tap, a row the model disables does not, and a row with an
// icon is laid out as a folder.
TEST_F(TreeViewScreen, APlainModelsEnabledRowsTakeATapAndItsIconRowsAreFolders) {
    QStandardItemModel plain(0, 1);
    plain.appendRow(new QStandardItem(QStringLiteral("VTX-310_1.40_update_package.zip")));
    auto* off = new QStandardItem(QStringLiteral("greyed"));
    // This takes the enabled flag off the item, and the view has to go by that flag, since a
    // standard model has none of the toolkit's own attributes.
    off->setEnabled(false);
    plain.appendRow(off);
    view->setModel(&plain);
    view->setColumnWidth(0, 600);
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->getItemEnable(plain.index(0, 0)));
    EXPECT_FALSE(view->getItemEnable(plain.index(1, 0)));
    QSignalSpy clicked(view, &QAbstractItemView::clicked);
    tap(view->visualRect(plain.index(0, 0)).center());
    // An assertion and not an expectation, because the next line reads the first recorded signal.
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toModelIndex(), plain.index(0, 0));
    // Closes the double-tap window, so that the disabled row alone decides what the next tap does.
    view->doubleTapTimer()->stop();
    tap(view->visualRect(plain.index(1, 0)).center());
    EXPECT_EQ(clicked.count(), 1);
    // A row with an icon is a folder row: its icon gets the folder icon's place before the text.
    auto* folder =
        new QStandardItem(QIcon(QStringLiteral(":/Views/Parts_035_Enable")), QStringLiteral("logs"));
    plain.appendRow(folder);
    QRect indicator, box, icon, text;
    view->getLayoutForFirstColumn(folder->index(), indicator, box, icon, text);
    EXPECT_EQ(icon.width(), 36);
    EXPECT_GT(text.left(), icon.right());
    // The same call for a row without an icon hands back an invalid icon rectangle.
    view->getLayoutForFirstColumn(plain.index(0, 0), indicator, box, icon, text);
    EXPECT_FALSE(icon.isValid());
    // plain is local and goes at the end of this test while the view lives on, so the view is
    // detached first. The cast gives the null pointer the type of a model.
    view->setModel(static_cast<QAbstractItemModel*>(nullptr));
}

TEST_F(TreeViewScreen, AJumpOfAHundredPixelsScrollsByHalves) {
    build(manyFiles(40));
    QScrollBar* bar = view->verticalScrollBar();
    // Started in the middle of the range so that neither end of the scroll bar cuts a step short.
    bar->setValue(bar->maximum() / 2);
    const QPoint p(300, 100);
    finger(QEvent::TouchBegin, p);
    finger(QEvent::TouchUpdate, p + QPoint(0, 100));
    std::vector<int> steps;
    for (int i = 0; i < 6; ++i) {
        const int before = bar->value();
        // Called directly in place of the timer. The loop handles no events, so no real tick can
        // slip in between.
        view->flickTick();
        steps.push_back(before - bar->value());
    }
    // Each tick scrolls half of what is left, a half pixel rounded up: 100, 50, 25, 12, 6 and 3
    // are left before the six ticks. The last 3 are too few to scroll, so 97 pixels are covered. A
    // finger moving down lowers the bar's value, hence before minus after.
    EXPECT_EQ(steps, (std::vector<int>{50, 25, 13, 6, 3, 0}));
    EXPECT_NE(view->flickTimerId(), 0); // paused, waiting for the finger
    finger(QEvent::TouchEnd, p + QPoint(0, 100));
    view->stopFlick();
}

TEST_F(TreeViewScreen, DoubleTapWithinTheWindowAndAreaOnly) {
    build(manyFiles(10));
    QSignalSpy pressed(view, &QAbstractItemView::pressed);
    QSignalSpy doubled(view, &QAbstractItemView::doubleClicked);
    const QPoint p(300, 100);
    tap(p);
    tap(p + QPoint(10, 10)); // within 500 ms (the timer still runs) and the 50 x 50 square
    // The second tap is reported as a double click and not as another press, so the two counts add
    // up to the two taps.
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_EQ(doubled.count(), 1);
    // Follows the double tap at once and still counts as a new press: the pair is used up and a
    // third tap does not extend it.
    tap(p);
    view->doubleTapTimer()->stop(); // 600 ms later
    tap(p);
    EXPECT_EQ(pressed.count(), 3);
    EXPECT_EQ(doubled.count(), 1);
    // The 50 x 50 square lies around the earlier tap and reaches about 25 pixels each way, so 10
    // is inside and 30 is outside.
    tap(p + QPoint(30, 30)); // too far for a double tap
    EXPECT_EQ(pressed.count(), 4);
    EXPECT_EQ(doubled.count(), 1);
}

TEST_F(TreeViewScreen, RenameEditorSwallowsOneEnterAndNeverWritesTheModel) {
    build(manyFiles(3));
    const QModelIndex item = at(1);
    model.setAttribute(34, true, item);
    QLineEdit* initialised = nullptr;
    // Connected before the editor opens, because the signal comes while it is being made. The
    // handler writes to a local variable, which outlives the signals sent in this test.
    QObject::connect(view, &VXTreeView::signalLineEditInitialize,
                     [&](QLineEdit* e, QModelIndex) { initialised = e; });
    emit view->editorEvent(item);
    EXPECT_EQ(view->getRenameIndex(), QModelIndex(item));
    auto* edit = qobject_cast<QLineEdit*>(view->currentEditor());
    ASSERT_TRUE(edit);
    EXPECT_EQ(initialised, edit);
    QSignalSpy returned(edit, &QLineEdit::returnPressed);
    edit->setText(QStringLiteral("renamed"));
    // Marks the input as bad, which makes the editor drop the next keypad Enter. That uses the
    // mark up: the second Enter gets through without the flag being set again.
    view->setInputIsValid(false);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(returned.count(), 0); // swallowed once
    QApplication::sendEvent(edit, &enter);
    EXPECT_EQ(returned.count(), 1);
    view->setInputIsValid(false);
    QKeyEvent ret(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(edit, &ret);
    EXPECT_EQ(returned.count(), 2);     // Return is never swallowed
    EXPECT_TRUE(view->currentEditor()); // Enter does not close the editor
    view->closeEditorState(edit, QAbstractItemDelegate::SubmitModelCache);
    QCoreApplication::processEvents();
    // Even closing with SubmitModelCache leaves the old name, so the typed text has to be taken
    // from the editor by whoever does the renaming.
    EXPECT_EQ(view->getItemText(item), QStringLiteral("file1"));
}

TEST_F(TreeViewScreen, ItemSettersHiddenHeaderAndHeaderTouch) {
    build(manyFiles(3));
    const QModelIndexList all = view->getAllModelIndex();
    view->setItemsTextColor(all, QColor(10, 20, 30));
    EXPECT_EQ(view->getItemTextColor(at(0)), QColor(10, 20, 30));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(31);
    view->setItemsTextFont(all, f);
    EXPECT_EQ(view->getItemFont(at(0)).pixelSize(), 31);
    view->setItemsEnable({at(1)}, false);
    EXPECT_FALSE(view->getItemEnable(at(1)));
    EXPECT_EQ(view->getCheckBoxImageType(at(1)), 5); // unchecked and disabled
    // A height below zero is refused and the row keeps the 80 it had.
    view->setItemHeight({at(0)}, -3);                // ignored
    EXPECT_EQ(view->getItemHeight(at(0)), 80);
    view->header()->hide();
    // With the header hidden the 4 pixel separator band lies at the bottom of a row and the last
    // row has none, so 80 - 4 = 76.
    EXPECT_EQ(view->getItemHeight(at(2)), 76); // the last row loses its separator band
    EXPECT_EQ(view->getItemHeight(at(1)), 80);
    view->header()->show();
    // QHeaderView sends sectionPressed only while its sections are clickable, so without this the
    // touch would leave no trace to count.
    view->header()->setSectionsClickable(true); // as an owner that sorts by the header sets it
    QSignalSpy sectionPressed(view->header(), &QHeaderView::sectionPressed);
    std::unique_ptr<QTouchEvent> t(vxtest::touch(QEvent::TouchBegin, QPointF(300, 10)));
    QApplication::sendEvent(view->header()->viewport(), t.get());
    std::unique_ptr<QTouchEvent> e(vxtest::touch(QEvent::TouchEnd, QPointF(300, 10)));
    QApplication::sendEvent(view->header()->viewport(), e.get());
    ASSERT_EQ(sectionPressed.count(), 1);
    // x = 300 falls into the second column, 250 to 499, which is section 1.
    EXPECT_EQ(sectionPressed[0][0].toInt(), 1);
}

TEST_F(TreeViewScreen, CutOffTextShowsItsBalloonAfterALongPress) {
    build({entry(1, -1, L"a name far too long to be shown whole in the first column of this list", false),
           entry(2, -1, L"short", false)});
    const QModelIndex longOne = at(0), shortOne = at(1);
    EXPECT_TRUE(view->isTextElide(longOne));
    EXPECT_FALSE(view->isTextElide(shortOne));
    const QPoint onLong = view->getTextArea(longOne).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, onLong);
    // A press starts the wait for the balloon only where the text is cut off; the short row below
    // leaves the timer at rest.
    EXPECT_TRUE(view->toolTipTimer()->isActive());
    EXPECT_EQ(view->toolTipTimer()->interval(), 700);
    QMetaObject::invokeMethod(view, "slotShowToolTip"); // the 700 ms are up
    QSignalSpy clicked(view, &QAbstractItemView::clicked);
    // Taken after the balloon has come up and before the release, so that the comparison isolates
    // what the release does.
    const QModelIndex before = view->currentIndex();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, onLong);
    EXPECT_EQ(clicked.count(), 0); // the release after a balloon does nothing else
    EXPECT_EQ(view->currentIndex(), before);
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->getTextArea(shortOne).center());
    EXPECT_FALSE(view->toolTipTimer()->isActive());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                        view->getTextArea(shortOne).center());
    EXPECT_EQ(view->currentIndex(), QModelIndex(shortOne));
}

TEST_F(TreeViewScreen, StyleHeaderAndDisclosure) {
    build(manyFiles(2));
    QStyle* style = view->viewStyle();
    ASSERT_TRUE(qobject_cast<VXViewStyle*>(style));
    QStyleOptionHeader h;
    h.rect = QRect(250, 0, 250, 52);
    h.section = 1;
    h.position = QStyleOptionHeader::Middle;
    h.sortIndicator = QStyleOptionHeader::SortDown;
    const QRect label = style->subElementRect(QStyle::SE_HeaderLabel, &h, view->header());
    // The section covers 250 to 499. The label begins 8 inside it and stops at 459, and the arrow
    // below takes 460 to 491, leaving 8 to the edge, so the two never overlap.
    EXPECT_EQ(label.left(), 258);
    EXPECT_EQ(label.right(), 499 - 40);
    h.position = QStyleOptionHeader::End;
    const QRect arrow = style->subElementRect(QStyle::SE_HeaderArrow, &h, view->header());
    EXPECT_EQ(arrow.left(), 499 - 39);
    EXPECT_EQ(arrow.right(), 499 - 8);
    QStyleOption item;
    item.rect = QRect(30, 100, 250, 80); // one level down
    const QRect disclosure = style->subElementRect(QStyle::SE_TreeViewDisclosureItem, &item, view);
    // One level down moves the indicator by the indent attribute of 68, from 54 to 122, and not by
    // the 30 the rectangle itself is shifted. It is 24 wide: 122 to 145.
    EXPECT_EQ(disclosure.left(), 122);
    EXPECT_EQ(disclosure.right(), 145);
    view->setCheckBoxVisible(false);
    item.rect = QRect(0, 100, 250, 80);
    // Without check boxes the indicator of a top row takes over the place at 8 where the box would
    // begin.
    EXPECT_EQ(style->subElementRect(QStyle::SE_TreeViewDisclosureItem, &item, view).left(), 8);
    EXPECT_EQ(view->getHeaderHeight(), 52);
    EXPECT_EQ(view->header()->height(), 52);
}

TEST_F(TreeViewScreen, SelectedRowShowsTheCursorAndTheFocusFrame) {
    build(manyFiles(3));
    view->setFocusStyleType(3);
    view->setCurrentIndex(at(1));
    // The current index alone names one cell; the Rows flag spreads the selection over the
    // columns, so the pixels at x = 400 in column 1 belong to it.
    view->selectionModel()->select(at(1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, QStringLiteral("treeview_selected"));
    const QRect row = view->visualRect(at(1));
    // The screenshot is of the whole window, while visualRect is relative to the viewport under
    // the header, so pixel positions are shifted by this.
    const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
    EXPECT_EQ(shot.pixelColor(origin + QPoint(1, row.center().y())),
              QColor(0, 186, 230)); // the frame's left piece
    // The row's top 4 pixels are the separator band, so the frame's upper line is looked for just
    // below it.
    EXPECT_EQ(shot.pixelColor(origin + QPoint(400, row.top() + 5)), QColor(0, 186, 230));
    EXPECT_EQ(shot.pixelColor(origin + QPoint(400, row.center().y() + 10)),
              QColor(0x17, 0x36, 0x9f)); // the cursor
}

// ---- the style's row painting: cursor, focus frame, separators, text and indicators ----------------

namespace {

// Skin colours (skins.table) and the style's own.
const QColor kBackground(51, 51, 51);
const QColor kCursor(0x17, 0x36, 0x9f);
const QColor kCyan(0, 186, 230);
const QColor kRowSeparator(0x4a, 0x4a, 0x4a);
const QColor kHeader(0x2a, 0x34, 0x40);
const QColor kHeaderSeparator(0x59, 0x59, 0x59);

// The brightest grey in a rectangle: the full-coverage pixels of text drawn in that grey.
int brightest(const QImage& image, const QRect& r) {
    // Edges of letters blend into the dark ground and come out darker than the text, so the
    // maximum finds the text's own grey. It stays 0 for an empty rectangle, and anything brighter
    // in the rectangle would hide the text.
    int best = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            best = qMax(best, qGray(image.pixel(x, y)));
    return best;
}

} // namespace

TEST_F(TreeViewScreen, FocusStyleTypeChoosesCursorAndFrame) {
    build(manyFiles(3));
    // The type works as two bits, 1 for the cursor and 2 for the frame: 0 shows neither and 3
    // shows both.
    const struct {
        int type;
        bool cursor;
        bool frame;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        view->setFocusStyleType(c.type);
        view->setCurrentIndex(at(1));
        view->selectionModel()->select(at(1),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QImage shot = vxtest::screenOf(window.get());
        const QRect row = view->visualRect(at(1));
        const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
        // What a selected row shows away from its frame. It is also expected at the frame's places
        // when the type draws no frame.
        const QColor inside = c.cursor ? kCursor : kBackground;
        EXPECT_EQ(shot.pixelColor(origin + QPoint(400, row.center().y() + 10)), inside);
        // Under the check box's left margin, in the base view's indentation of the first column.
        EXPECT_EQ(shot.pixelColor(origin + QPoint(5, row.center().y() + 10)), inside);
        // One pixel in from the left is the frame's side piece; the next two checks look at its
        // upper and lower lines.
        EXPECT_EQ(shot.pixelColor(origin + QPoint(1, row.center().y())), c.frame ? kCyan : inside);
        EXPECT_EQ(shot.pixelColor(origin + QPoint(400, row.top() + 5)), c.frame ? kCyan : inside);
        EXPECT_EQ(shot.pixelColor(origin + QPoint(400, row.bottom() - 1)), c.frame ? kCyan : inside);
        // The unselected rows stay plain.
        EXPECT_EQ(shot.pixelColor(origin + QPoint(400, view->visualRect(at(2)).center().y() + 10)),
                  kBackground);
        if (c.type == 3)
            vxtest::keepPicture(shot, QStringLiteral("treeview_focus_3"));
    }
}

TEST_F(TreeViewScreen, SeparatorsOfRowsCellsAndHeaderSections) {
    build(manyFiles(3));
    for (bool lastVisible : {true, false}) {
        SCOPED_TRACE(lastVisible);
        view->setLastVerticalSeparatorVisiable(lastVisible);
        const QImage shot = vxtest::screenOf(window.get());
        const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
        const QPoint headerOrigin = view->header()->mapTo(window.get(), QPoint(0, 0));
        // Header sections: the separator image over the right edge's two pixel columns.
        EXPECT_EQ(shot.pixelColor(headerOrigin + QPoint(249, 20)), kHeaderSeparator);
        EXPECT_EQ(shot.pixelColor(headerOrigin + QPoint(248, 20)), kHeaderSeparator);
        EXPECT_EQ(shot.pixelColor(headerOrigin + QPoint(240, 20)), kHeader);
        // Worked out from the header, not from the 250 set by build(): Qt's tree header stretches
        // its last section to the window's edge by default.
        const int lastRight = view->header()->sectionViewportPosition(2) + view->header()->sectionSize(2) - 1;
        EXPECT_EQ(shot.pixelColor(headerOrigin + QPoint(lastRight, 20)),
                  lastVisible ? kHeaderSeparator : kHeader);
        // Rows, header shown: the band at the top of every row.
        const QRect row = view->visualRect(at(1));
        // The band is 4 pixels high, dy 0 to 3, and the pixel after it is plain ground again.
        for (int dy = 0; dy < 4; ++dy)
            EXPECT_EQ(shot.pixelColor(origin + QPoint(400, row.top() + dy)), kRowSeparator);
        EXPECT_EQ(shot.pixelColor(origin + QPoint(400, row.top() + 4)), kBackground);
        // Cells: black then grey at the right edge.
        EXPECT_EQ(shot.pixelColor(origin + QPoint(248, row.center().y())), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(origin + QPoint(249, row.center().y())), QColor(89, 89, 89));
        const QRect last = view->visualRect(static_cast<QAbstractItemModel&>(model).index(1, 2));
        // The switch takes away the lines at the right of the last column. Those between columns,
        // checked at 248 and 249 above, stay in both passes.
        EXPECT_EQ(shot.pixelColor(origin + QPoint(last.right() - 1, row.center().y())),
                  lastVisible ? QColor(Qt::black) : kBackground);
    }

    // Header hidden: the band at the bottom of each row, none under the last one.
    view->setLastVerticalSeparatorVisiable(true);
    view->header()->hide();
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, QStringLiteral("treeview_no_header"));
    const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
    const QRect middle = view->visualRect(at(1)), last = view->visualRect(at(2));
    // The band now covers bottom - 3 to bottom. It separates a row from the next one, so the last
    // row shows ground at both ends.
    EXPECT_EQ(shot.pixelColor(origin + QPoint(400, middle.bottom())), kRowSeparator);
    EXPECT_EQ(shot.pixelColor(origin + QPoint(400, middle.bottom() - 3)), kRowSeparator);
    EXPECT_EQ(shot.pixelColor(origin + QPoint(400, middle.bottom() - 4)), kBackground);
    EXPECT_EQ(shot.pixelColor(origin + QPoint(400, last.bottom())), kBackground);
    EXPECT_EQ(shot.pixelColor(origin + QPoint(400, last.top())), kBackground);
}

TEST_F(TreeViewScreen, RowBackgroundLeavesThePainterAsItFoundIt) {
    build(manyFiles(3));
    view->header()->hide();
    QStyle* style = view->viewStyle();
    for (int row : {1, 2}) { // a middle row, then the last one, which has no separator
        SCOPED_TRACE(row);
        QStyleOptionViewItem o;
        o.initFrom(view);
        o.rect = view->visualRect(at(row)); // the first column's cell, from the indentation on
        // An unselected row, so that neither the cursor nor the frame is painted over the
        // separator being looked for.
        o.state &= ~QStyle::State_Selected;
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        image.fill(kBackground);
        QPainter p(&image);
        // Pen, brush, clip and opacity are set to values that differ from a new painter's. A style
        // that reset them to the defaults instead of restoring them would be noticed.
        QPen pen(QColor(1, 2, 3), 5);
        p.setPen(pen);
        p.setBrush(QColor(4, 5, 6));
        p.setClipRect(QRect(0, 0, 600, 500));
        p.setOpacity(0.5);
        const QFont font = p.font();
        style->drawPrimitive(QStyle::PE_PanelItemViewRow, &o, &p, view);
        EXPECT_EQ(p.pen(), pen);
        EXPECT_EQ(p.brush().color(), QColor(4, 5, 6));
        EXPECT_EQ(p.clipRegion(), QRegion(0, 0, 600, 500));
        EXPECT_EQ(p.opacity(), 0.5);
        EXPECT_EQ(p.font(), font);
        p.end();
        // Both sides are truth values: the last row's bottom pixel must be untouched and the
        // middle row's must not be. The band's exact colour is not compared, because at half
        // opacity it mixes with the ground, 74 and 51 giving about 62.
        EXPECT_EQ(image.pixelColor(100, o.rect.bottom()) == kBackground, row == 2);
    }
}

TEST_F(TreeViewScreen, TextOfOtherColumnsInTheItemsColourAndCutWithThreeDots) {
    build(manyFiles(3));
    // Disables a single cell, in column 1 of the last row, and leaves the row above as the enabled
    // one to compare with.
    view->setItemsEnable({static_cast<QAbstractItemModel&>(model).index(2, 1)}, false);
    const QImage shot = vxtest::screenOf(window.get());
    const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
    const QModelIndex enabled = static_cast<QAbstractItemModel&>(model).index(1, 1);
    const QModelIndex disabled = static_cast<QAbstractItemModel&>(model).index(2, 1);
    EXPECT_EQ(brightest(shot, view->getTextArea(enabled).translated(origin)), 220);
    EXPECT_EQ(brightest(shot, view->getTextArea(disabled).translated(origin)), 102);

    // A text wider than its area: the style draws a prefix followed by three full stops.
    QStyleOptionViewItem o;
    o.initFrom(view);
    o.index = enabled;
    o.text = QString(40, QLatin1Char('W'));
    const QRect area(0, 0, 200, 40);
    // With a null pointer the style draws its shortened text; otherwise the given string is drawn
    // plainly with the same font, alignment and grey. Equal images then mean equal text, since
    // both start from the same black ground.
    auto render = [&](const QString* plain) {
        QImage image(area.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        if (plain) {
            p.setPen(QColor(220, 220, 220));
            p.setFont(view->getItemFont(enabled));
            p.drawText(area, view->getItemTextAlignment(enabled), *plain);
        } else {
            static_cast<VXViewStyle*>(view->viewStyle())->drawViewItemText(&o, &p, area, view);
        }
        return image;
    };
    const QImage drawn = render(nullptr);
    int prefix = -1;
    // Looks for the number of letters the style kept by drawing each possible prefix with three
    // full stops. It stops at the first match, and prefix stays -1 when none fits, which fails the
    // check below along with an empty prefix.
    for (int k = 0; k < 40 && prefix < 0; ++k) {
        const QString candidate = QString(k, QLatin1Char('W')) + QStringLiteral("...");
        if (render(&candidate) == drawn)
            prefix = k;
    }
    EXPECT_GT(prefix, 0);
    const QString ellipsis = QString(prefix, QLatin1Char('W')) + QChar(0x2026);
    // The single ellipsis character must look different, or the match above would not show which
    // of the two was drawn.
    EXPECT_NE(render(&ellipsis), drawn);
}

TEST_F(TreeViewScreen, IndicatorLooksAndPlaceFollowTheRow) {
    build(
        {entry(1, -1, L"Folder", true), entry(2, 1, L"inner.mxf", false), entry(3, -1, L"last.mxf", false)});
    const QModelIndex folder = at(0), last = at(1);
    const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
    // 30 comes from a 24 high indicator in an 80 high row: (80 - 24) / 2 = 28, and 2 more for the
    // band at the top.
    QRect indicator = view->getIndicatorRect(folder);
    // With the header shown the indicator sits 2 pixels below the centre of the base row (80 high).
    EXPECT_EQ(indicator.top() - view->visualRect(folder).top(), 30);
    const QRect shown = indicator.translated(origin);
    // Taken from the corner of the indicator's own rectangle, so the measure of nearness to a tint
    // uses the ground really under it.
    const QColor ground = vxtest::screenOf(window.get()).pixelColor(shown.topLeft());
    const QColor rest(0x80, 0x90, 0xa0), pressed(0xe0, 0x8a, 0x2c), disabled(0x50, 0x50, 0x50),
        expanded(0xa0, 0xb0, 0xc0);
    EXPECT_TRUE(showsTint(vxtest::screenOf(window.get()), shown, rest, ground)); // collapsed, at rest

    // Pressed without a release, so the button stays down through the screenshots that follow.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, indicator.center());
    EXPECT_TRUE(showsTint(vxtest::screenOf(window.get()), shown, pressed, ground));
    // The old tint must be gone too, since one picture drawn over the other would still pass the
    // check before.
    EXPECT_FALSE(showsTint(vxtest::screenOf(window.get()), shown, rest, ground));
    view->setItemsEnable({folder}, false);
    view->viewport()->update();
    // Disabled, though still pressed.
    EXPECT_TRUE(showsTint(vxtest::screenOf(window.get()), shown, disabled, ground));
    EXPECT_FALSE(showsTint(vxtest::screenOf(window.get()), shown, pressed, ground));
    // Enabled again before the release, so that the press is finished on an item that can open.
    view->setItemsEnable({folder}, true);
    // The base view's own hit test uses the same rectangle: the release on it opens the folder.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, indicator.center());
    EXPECT_TRUE(view->isExpanded(folder));
    EXPECT_TRUE(showsTint(vxtest::screenOf(window.get()), shown, expanded, ground)); // expanded, at rest

    // Header hidden: 4 pixels up, 2 for the last row, whose base row is 4 pixels shorter.
    view->collapse(folder);
    view->header()->hide();
    view->doItemsLayout(); // as a view set up without its header lays its rows out
    // Header hidden: 28 - 4 = 24 for the folder. The last row is 76 high, so (76 - 24) / 2 = 26
    // and 26 - 2 = 24: both indicators start equally far below their row's top.
    EXPECT_EQ(view->getIndicatorRect(folder).top() - view->visualRect(folder).top(), 24);
    EXPECT_EQ(view->visualRect(last).height(), 76);
    QRect icon, box, text;
    view->getLayoutForFirstColumn(last, indicator, box, icon, text);
    EXPECT_EQ(indicator.top() - view->visualRect(last).top(), 24);
    view->getLayoutForFirstColumn(folder, indicator, box, icon, text);
    EXPECT_EQ(icon.center().y(), indicator.center().y());
}

TEST_F(TreeViewScreen, BranchIndicatorOnlyForItemsWithChildren) {
    build({entry(1, -1, L"Folder", true), entry(2, 1, L"inner.mxf", false)});
    QStyle* style = view->viewStyle();
    QStyleOption o;
    o.initFrom(view);
    // The strip to the left of the item, as wide as one indentation, which is what a tree view
    // gives its style for a branch.
    o.rect = QRect(0, view->visualRect(at(0)).top(), view->indentation(), view->visualRect(at(0)).height());
    const QRect target = style->subElementRect(QStyle::SE_TreeViewDisclosureItem, &o, view);
    for (bool children : {false, true}) {
        SCOPED_TRACE(children);
        // Open is set in both passes, so the children flag alone decides whether anything is
        // drawn.
        o.state = QStyle::State_Enabled | QStyle::State_Open;
        if (children)
            o.state |= QStyle::State_Children;
        QImage image(view->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter p(&image);
        static_cast<VXViewStyle*>(style)->drawBranchIndicator(&o, &p, view);
        p.end();
        // Compares two truth values: the tint must be found with children and must be missing
        // without them.
        EXPECT_EQ(showsTint(image, target, QColor(0xa0, 0xb0, 0xc0), Qt::black), children);
    }
}

TEST_F(TreeViewScreen, CheckBoxPlaceShowsLoadingThenRecordingThenTheCheckState) {
    build(manyFiles(5));
    view->setCheckState({at(1)}, Qt::Checked);
    view->setLoading(at(2), true);
    view->loadingTimer()->stop(); // frame 1 stays
    view->setRecording(at(3), true);
    // Row 4 carries both marks and is expected in the loading colour of row 2, so loading goes
    // before recording. Marking it starts the timer again, hence the second stop below.
    view->setLoading(at(4), true);
    view->setRecording(at(4), true);
    view->loadingTimer()->stop();
    // One screenshot serves the five rows, so the marks are seen side by side and none spills into
    // another row's box.
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, QStringLiteral("treeview_marks"));
    const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
    const struct {
        int row;
        QColor colour;
    } cases[] = {{0, QColor(0xb0, 0xb0, 0xb0)}, // unchecked, at rest
                 {1, QColor(0x4f, 0xaf, 0x5f)}, // checked
                 {2, QColor(0xe5, 0x44, 0x44)}, // loading frame 1
                 {3, QColor(0xe0, 0x20, 0x20)}, // recording
                 {4, QColor(0xe5, 0x44, 0x44)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const QRect box = view->getCheckBoxRect(at(c.row));
        EXPECT_TRUE(showsTint(shot, box.translated(origin), c.colour, QColor(0x33, 0x33, 0x33)));
    }
}

TEST_F(TreeViewScreen, CheckBoxPlaceSizePressAndHorizontalScroll) {
    build(manyFiles(3));
    view->setItemHeight(view->getAllModelIndex(), 64);
    QCoreApplication::processEvents();
    const QRect box = view->getCheckBoxRect(at(0));
    // In a 64 high row the box takes what the 4 pixel band leaves, rows 4 to 63, which is 60
    // pixels.
    EXPECT_EQ(box.top(), 4); // below the separator band
    EXPECT_EQ(box.bottom(), 63);
    const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
    QImage shot = vxtest::screenOf(window.get());
    // The unticked boxes' outlines: pressed, at rest, and disabled (which wins over pressed).
    const QColor pressed(0xf0, 0x9a, 0x3c), rest(0xd0, 0xd0, 0xd0), disabled(0x6a, 0x6a, 0x6a);
    const QColor ground(0x2a, 0x2a, 0x2a);
    // The box of the row below, where the rest colour must stay: the pressed look belongs to one
    // item and not to the column.
    const QRect other = view->getCheckBoxRect(at(1)).translated(origin);
    EXPECT_TRUE(showsTint(shot, box.translated(origin), pressed, ground));
    EXPECT_FALSE(showsTint(shot, box.translated(origin), rest, ground));
    EXPECT_TRUE(showsTint(shot, other, rest, ground));
    EXPECT_FALSE(showsTint(shot, other, pressed, ground));
    view->setItemsEnable({at(0)}, false);
    view->viewport()->update();
    shot = vxtest::screenOf(window.get());
    EXPECT_TRUE(showsTint(shot, box.translated(origin), disabled, ground));
    EXPECT_FALSE(showsTint(shot, box.translated(origin), pressed, ground));
    // Enabled again before the release, so the press ends on an enabled item.
    view->setItemsEnable({at(0)}, true);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());

    // Scrolled right past the box (8 + 36 pixels), the box has no rectangle.
    view->header()->setStretchLastSection(false);
    // Wider than the 800 pixel window, which gives the horizontal scroll bar the range it needs
    // for 45.
    view->setColumnWidth(0, 900);
    QCoreApplication::processEvents();
    // The box covers columns 8 to 43, so at 44 it has just left the view and still has its
    // rectangle; one pixel further it has none.
    view->horizontalScrollBar()->setValue(44);
    EXPECT_TRUE(view->getCheckBoxRect(at(0)).isValid());
    view->horizontalScrollBar()->setValue(45);
    EXPECT_FALSE(view->getCheckBoxRect(at(0)).isValid());
}

TEST_F(TreeViewScreen, ACheckBoxInARowLowerThanItsImageStaysInsideTheBox) {
    build(manyFiles(3));
    view->setItemHeight(view->getAllModelIndex(), 16);
    view->setCheckState({at(1)}, Qt::Checked);
    QCoreApplication::processEvents();
    const QRect box = view->getCheckBoxRect(at(1));
    // 16 - 4 = 12. Checked by assertion, because the comparison below means little unless the box
    // is lower than its picture.
    ASSERT_EQ(box.height(), 12); // the row less its separator band
    const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, QStringLiteral("treeview_low_rows"));
    const QColor ticked(0x4f, 0xaf, 0x5f), ground(0x33, 0x33, 0x33);
    EXPECT_TRUE(showsTint(shot, box.translated(origin), ticked, ground));
    // Above the box: the row's separator band and the row before it.
    const QRect above(box.left(), box.top() - 5, box.width(), 5);
    // The strip of 5 rows is the band's 4 and the last one of the row before; a picture centred
    // without being fitted or clipped would show there.
    EXPECT_FALSE(showsTint(shot, above.translated(origin), ticked, ground));
}

TEST_F(TreeViewScreen, AModelWithoutRowsFillsTheViewportWithEmptyRows) {
    // An empty list sets both counters to 0, and the view still gets the model with its three
    // columns, so cells can be drawn.
    build({});
    ASSERT_EQ(static_cast<QAbstractItemModel&>(model).rowCount(), 0);
    for (bool lastVisible : {true, false}) {
        SCOPED_TRACE(lastVisible);
        view->setLastVerticalSeparatorVisiable(lastVisible);
        const QImage shot = vxtest::screenOf(window.get());
        if (!lastVisible)
            vxtest::keepPicture(shot, QStringLiteral("treeview_empty"));
        const QPoint origin = view->viewport()->mapTo(window.get(), QPoint(0, 0));
        // There is no item to give a height, so the empty rows repeat at the default one. With 64
        // they begin at 0, 64, 128 and 320 in the places checked.
        const int h = view->getItemsDefaultHeight();
        for (int y : {0, h, 2 * h, 5 * h}) {
            EXPECT_EQ(shot.pixelColor(origin + QPoint(400, y)), kRowSeparator) << y;
            EXPECT_EQ(shot.pixelColor(origin + QPoint(400, y + 3)), kRowSeparator) << y;
            EXPECT_EQ(shot.pixelColor(origin + QPoint(400, y + 4)), kBackground) << y;
            // The empty rows carry the same black and grey column lines as filled ones, at the
            // right edge of column 0.
            EXPECT_EQ(shot.pixelColor(origin + QPoint(248, y + 20)), QColor(Qt::black)) << y;
            EXPECT_EQ(shot.pixelColor(origin + QPoint(249, y + 20)), QColor(89, 89, 89)) << y;
        }
        const int right = view->viewport()->width() - 1;
        EXPECT_EQ(shot.pixelColor(origin + QPoint(right - 1, 20)),
                  lastVisible ? QColor(Qt::black) : kBackground);
    }
}

// The area left for empty rows: under the last row while the rows end inside the viewport, none once
// they reach its bottom, wherever a long list is scrolled to.
TEST_F(TreeViewScreen, TheEmptyAreaStartsUnderTheLastRowOrIsNoneWhenRowsFillTheViewport) {
    // One or three rows of 80 end well inside the viewport, at 79 and 239, while 2000 reach past
    // it. The share places the long list at its start, middle and end.
    const struct {
        int rows;
        double scrolled; // share of the scroll range
    } cases[] = {{1, 0}, {3, 0}, {2000, 0}, {2000, 0.5}, {2000, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows scrolled " << c.scrolled);
        // The fixture's model and view are used again for each case, so the area must also follow
        // a change from a short list to a long one.
        build(manyFiles(c.rows));
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(static_cast<int>(bar->maximum() * c.scrolled));
        QCoreApplication::processEvents();
        const QRect viewport(QPoint(0, 0), view->viewport()->size());
        const QRect last = view->visualRect(at(c.rows - 1));
        const QRect area = view->getEmptyArea();
        // The expected answer follows from the last row's place. With three rows its bottom is
        // 239, so the area runs from row 240 to the viewport's lower right corner. A last row that
        // touches the bottom exactly leaves no area, which is the long list scrolled to its end.
        if (last.bottom() < viewport.bottom()) {
            EXPECT_EQ(area, QRect(QPoint(0, last.bottom() + 1), viewport.bottomRight()));
        } else {
            EXPECT_FALSE(area.isValid()) << area.top();
        }
    }
    // Makes sure the long list really had a range to scroll; with a maximum of 0 its three cases
    // would be the same one.
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
}
