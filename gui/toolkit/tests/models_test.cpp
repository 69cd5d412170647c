// The item tree, the tree model, the default data factory and the default sorter: the node table,
// the model's defaults, edits, headers, rows and columns, the sort with its folder ranking, and Qt's own
// model tester watching factory-built models through inserts, removals, column changes and sorts.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXModelDataDefaultFactory.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <memory>
#include <vector>

using FileManagerDefine::_tagFileInfo;
using FileManagerDefine::_tagFileParam;
using SystemSetupDef::tagLogInfoParam;

namespace {

// Year, month, hour and second are fixed, so two records differ in time by day and minute alone. A
// parent of -1 puts a record at the top level.
_tagFileInfo file(int id, int parent, const wchar_t* name, bool folder, int size = 0, int day = 1,
                  int minute = 0) {
    _tagFileInfo f;
    f.iID = id;
    f.iParentID = parent;
    f.wstrName = name;
    f.bIsFolder = folder;
    f.iSize = size;
    f.iYear = 2016;
    f.iMonth = 3;
    f.iDay = day;
    f.iHour = 10;
    f.iMinute = minute;
    f.iSecond = 0;
    return f;
}

_tagFileParam listing(std::vector<_tagFileInfo> files) {
    _tagFileParam p;
    // The records are moved in first and counted afterwards in their new place, since the
    // parameter may be empty after the move. num and size then both match the list.
    p.fileList = std::move(files);
    p.num = static_cast<int>(p.fileList.size());
    p.size = p.num;
    return p;
}

// Three levels: folder Alpha with folder Beta (holding c.mxf) and d.mxf, then e.mxf and folder Zeta.
_tagFileParam threeLevels() {
    // Four records have parent -1, b.mxf with id 7 being the last, so the model shows four top
    // rows, two under Alpha and one under Beta.
    return listing({file(1, -1, L"Alpha", true), file(2, 1, L"Beta", true),
                    file(3, 2, L"c.mxf", false, 1234, 3), file(4, 1, L"d.mxf", false, 20, 2),
                    file(5, -1, L"e.mxf", false, 5000, 5), file(6, -1, L"Zeta", true, 0, 4),
                    file(7, -1, L"b.mxf", false, 700, 1)});
}

// Rows through Qt's interface (a literal row 0 would also match the model's index(void*, int)).
QModelIndex at(const QAbstractItemModel& m, int row, int column, const QModelIndex& parent = QModelIndex()) {
    return m.index(row, column, parent);
}

// Collects one column's display texts from top to bottom, without going into children; an invalid
// value becomes an empty string.
QStringList names(VXTreeModel& m, const QModelIndex& parent = QModelIndex(), int column = 0) {
    QStringList out;
    for (int r = 0; r < m.rowCount(parent); ++r)
        out << m.data(at(m, r, column, parent), Qt::DisplayRole).toString();
    return out;
}

// Searches the direct children of the parent only. With no match it returns an invalid index,
// which stands for the top level when used as a parent, so a mistyped folder name would list the
// top rows.
QModelIndex find(VXTreeModel& m, const QString& name, const QModelIndex& parent = QModelIndex()) {
    for (int r = 0; r < m.rowCount(parent); ++r)
        if (m.data(at(m, r, 0, parent), Qt::DisplayRole).toString() == name)
            return at(m, r, 0, parent);
    return QModelIndex();
}

class ModelTest : public vxtest::ToolkitTest {};

} // namespace

// ---- the item tree ------------------------------------------------------------------------

TEST_F(ModelTest, ItemTreeLinksAndAttributes) {
    VXModelTreeDataItem a(nullptr), b(nullptr), c(nullptr), d(nullptr), e(nullptr), f(nullptr), g(nullptr);
    EXPECT_TRUE(a.isRoot());
    EXPECT_EQ(a.itemType(), VXModelItem::VXModelItemType_TreeData);
    VXModelTreeDataItem early(&a);
    EXPECT_EQ(a.length(), 0); // made with a parent, not yet among its children
    EXPECT_EQ(early.parent(), &a);
    a.addChild(&b, 0);
    // Positions out of range are clamped: 1000 appends c behind b, and -5 below puts d in front of
    // e.
    a.addChild(&c, 1000);
    b.addChild(&e, 0);
    b.addChild(&d, -5);
    d.addChild(&g, 0);
    c.addChild(&f, 0);
    EXPECT_EQ(a.child(-1), nullptr);
    EXPECT_EQ(a.child(a.length()), nullptr);
    EXPECT_EQ(b.child(0), &d);
    // Each node lists its direct children first and then goes into them one by one. After b and c
    // come d and e, then g from under d, and f from under c last. A walk level by level would put
    // f before g.
    const QList<VXModelItem*> all = a.children(true);
    const QList<VXModelItem*> expected{&b, &c, &d, &e, &g, &f};
    EXPECT_EQ(all, expected);
    EXPECT_EQ(c.prev(), &b);
    EXPECT_EQ(c.next(), nullptr);
    EXPECT_EQ(b.prev(), nullptr);
    EXPECT_EQ(a.next(), nullptr);
    EXPECT_EQ(g.root(), &a);
    EXPECT_EQ(a.indexOfChildList(&c), 1);
    // g is a descendant but not a direct child, so it has no index here.
    EXPECT_EQ(a.indexOfChildList(&g), -1);

    a.remove(&g); // not a child: nothing
    EXPECT_EQ(d.length(), 1);
    d.remove(&g);
    EXPECT_FALSE(g.isChild());
    EXPECT_TRUE(g.isRoot());
    g.insertNext(&early); // a top node: nothing
    EXPECT_EQ(early.parent(), &a);
    // Goes in right behind b, giving b, g, c; insertPrev() then puts early in front of b, at index
    // 0.
    b.insertNext(&g);
    EXPECT_EQ(a.indexOfChildList(&g), 1);
    b.insertPrev(&early);
    EXPECT_EQ(a.indexOfChildList(&early), 0);
    // Takes itself out of its parent's list, which leaves b, g and c.
    early.removeSeft();
    EXPECT_EQ(a.length(), 3);

    // These roles were never set, so the answers are the item's built-in defaults or invalid. The
    // default of role 33 is given for column 7 too.
    EXPECT_FALSE(a.getAttribute(3, 0).isValid());
    EXPECT_EQ(a.getAttribute(33, 7), QVariant(true));
    EXPECT_EQ(a.getAttribute(7, 0), QVariant(2));
    EXPECT_EQ(a.getAttribute(38, 0), QVariant(60));
    EXPECT_FALSE(a.getAttribute(36, 0).isValid());
    a.setAttribute(2, QStringLiteral("zero"), 0);
    // Without the raised highest column the value for column 3 would be written to column 0 and
    // replace "zero".
    a.setAttributeMaxKey(2, 3);
    a.setAttribute(2, QStringLiteral("three"), 3);
    EXPECT_EQ(a.getAttribute(2, 3).toString(), QStringLiteral("three"));
    // Column 4 lies beyond the highest column 3 and falls back to column 0.
    EXPECT_EQ(a.getAttribute(2, 4).toString(), QStringLiteral("zero"));
    // A negative column also means column 0, so "again" replaces "zero".
    a.setAttribute(2, QStringLiteral("again"), -1);
    EXPECT_EQ(a.getAttribute(2, 0).toString(), QStringLiteral("again"));
    EXPECT_EQ(a.getAttributeMaxKey(99), 0);
}

// The store against the rule written out with plain maps: a column beyond the role's highest (or below
// 0) is column 0, a highest column lowered hides the values above it until it is raised again, a
// value never set reads invalid; roles and columns set in any order.
TEST_F(ModelTest, AttributeStoreFollowsTheHighestColumnRule) {
    VXAttributeStore store;
    // The plain-map twin of the store: values by role and column, and the highest column of each
    // role, 0 if it was never set.
    QMap<int, QMap<int, QVariant>> values;
    QMap<int, int> maxKeys;
    // With a highest column of 3, column 2 stays 2, while 4 and -1 both become 0.
    auto effective = [&](int role, int key) { return key >= 0 && key <= maxKeys.value(role, 0) ? key : 0; };
    // A fixed seed makes each run go through the same 4000 steps, so a failing step number can be
    // reproduced.
    quint32 seed = 7;
    // A linear congruential generator; unsigned arithmetic wraps without undefined behaviour. The
    // upper half of the state is used because the low bits of such a generator repeat after short
    // periods. The result is from 0 to n - 1.
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<quint32>(n));
    };
    for (int step = 0; step < 4000; ++step) {
        // Roles run from -5 to 54 and columns from -2 to 5, so negative roles, negative columns
        // and columns above any highest column (at most 4) all turn up.
        const int role = next(60) - 5, key = next(8) - 2;
        if (next(5) == 0) {
            const int max = next(5);
            // Values above a lowered highest column are kept and must show again later, so the
            // twin does not erase anything either.
            store.setMaxKey(role, max);
            maxKeys[role] = max;
        } else {
            // About one value in nine is invalid, which must read back like a value that was never
            // set.
            const QVariant value = next(9) == 0 ? QVariant() : QVariant(step);
            store.set(role, value, key);
            values[role][effective(role, key)] = value;
        }
        // Reads a freshly drawn cell, not the one just written, so damage done to other roles or
        // columns is found as well.
        const int r = next(60) - 5, k = next(8) - 2;
        ASSERT_EQ(store.get(r, k), values.value(r).value(effective(r, k))) << step;
        ASSERT_EQ(store.maxKey(r), maxKeys.value(r, 0)) << step;
    }
}

// ---- the model ----------------------------------------------------------------------------

TEST_F(ModelTest, NewModelServesItsDefaults) {
    VXTreeModel m;
    // Without a factory or items the model still reports a grid of 4 rows and 2 columns, and its
    // cells answer with defaults.
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(m.columnCount(), 2);
    const QModelIndex cell = at(m, 3, 1);
    ASSERT_TRUE(cell.isValid());
    EXPECT_FALSE(m.data(cell, Qt::DisplayRole).isValid());
    // 132 is Qt::AlignCenter: 4 for the horizontal and 128 for the vertical centre.
    EXPECT_EQ(m.data(cell, Qt::TextAlignmentRole), QVariant(132));
    EXPECT_EQ(m.data(cell, 36), QVariant(63));
    // getItemHeight() and role 36 must agree, here on the default 63.
    EXPECT_EQ(m.getItemHeight(cell), 63);
    EXPECT_EQ(m.flags(cell), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    EXPECT_FALSE(m.setData(cell, QStringLiteral("x"), Qt::DisplayRole)); // no item
    EXPECT_FALSE(at(m, 4, 0).isValid());
    // Headers can be set horizontally and for the display role; a vertical header or a tooltip is
    // refused, and column 0 still has no title afterwards.
    EXPECT_FALSE(m.setHeaderData(0, Qt::Vertical, QStringLiteral("v"), Qt::DisplayRole));
    EXPECT_FALSE(m.setHeaderData(0, Qt::Horizontal, QStringLiteral("v"), Qt::ToolTipRole));
    EXPECT_FALSE(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).isValid());
    m.sort(1, Qt::DescendingOrder); // nothing to sort, but remembered
    EXPECT_EQ(m.getSortColumn(), 1);
    EXPECT_EQ(m.getSortOrder(), 1);
    // A negative header height is not kept as given: -7 reads back as -1.
    m.setAttribute(47, -7, QModelIndex());
    EXPECT_EQ(m.getHeaderHeight(), -1);
    // The colour goes in as a string and must come out convertible to a QColor.
    m.setAttribute(48, QStringLiteral("#102030"), QModelIndex());
    EXPECT_EQ(m.getAttribute(48, QModelIndex()).value<QColor>(), QColor(0x10, 0x20, 0x30));
}

TEST_F(ModelTest, EditRoleFollowsTheTypeOfTheDisplayValue) {
    VXTreeModel m;
    // The item type and installDefaultModel() give the cells real items; without an item setData()
    // refuses the edit.
    m.setItemType(VXModelItem::VXModelItemType_TreeData);
    m.installDefaultModel();
    ASSERT_EQ(m.rowCount(), 4);
    const QModelIndex cell = at(m, 0, 0);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(m.setData(cell, QStringLiteral("12"), Qt::EditRole)); // no display value yet
    ASSERT_TRUE(m.setData(cell, 5, Qt::DisplayRole));
    EXPECT_EQ(m.data(cell, Qt::EditRole).toString(), QStringLiteral("5"));
    // The text is converted to the type of the value already shown: "12" is stored as the integer
    // 12 because 5 was an integer.
    ASSERT_TRUE(m.setData(cell, QStringLiteral("12"), Qt::EditRole));
    EXPECT_EQ(m.data(cell, Qt::DisplayRole).type(), QVariant::Int);
    EXPECT_EQ(m.data(cell, Qt::DisplayRole).toInt(), 12);
    ASSERT_TRUE(m.setData(cell, QDateTime(QDate(2016, 3, 31), QTime(10, 0)), Qt::DisplayRole));
    // A date cannot be edited as text, so the call fails and the old value keeps its type.
    EXPECT_FALSE(m.setData(cell, QStringLiteral("2017-01-01"), Qt::EditRole));
    EXPECT_EQ(m.data(cell, Qt::DisplayRole).type(), QVariant::DateTime);
    // One signal each for 5, 12 and the date; the two refused edits are silent.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ModelTest, RemovingRowsPastTheEndIsRefusedWhole) {
    VXTreeModel m;
    m.setItemType(VXModelItem::VXModelItemType_TreeData);
    m.installDefaultModel();
    QSignalSpy removing(&m, &QAbstractItemModel::rowsAboutToBeRemoved);
    // Rows 3 and 4 are asked for but 3 is the last one. The valid row is not removed on its own.
    EXPECT_FALSE(m.removeRows(3, 2));
    EXPECT_FALSE(m.removeRows(4, 1));
    EXPECT_FALSE(m.removeRows(0, 0));
    EXPECT_EQ(m.rowCount(), 4);
    // The refusal must come before any signal, since views would otherwise prepare for a removal
    // that does not happen.
    EXPECT_EQ(removing.count(), 0);
    EXPECT_TRUE(m.removeRows(2, 2));
    EXPECT_EQ(m.rowCount(), 2);
    // Position 2 equals the row count, which appends. Position 7, below, lies behind the end at 5
    // and is refused.
    EXPECT_TRUE(m.insertRows(2, 3));
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_FALSE(m.insertRows(7, 1));
}

TEST_F(ModelTest, SortRanksFilesAheadOfFoldersAndLeavesClosedFoldersAlone) {
    VXModelDataDefaultFactory factory(nullptr);
    // The two records inside Pfolder are deliberately out of order, so a sort that went into the
    // closed folder would show.
    _tagFileParam p =
        listing({file(1, -1, L"Pfolder", true), file(2, -1, L"cfile", false), file(3, -1, L"Afolder", true),
                 file(4, -1, L"bfile", false), file(5, -1, L"afile", false), file(6, 1, L"zz", false),
                 file(7, 1, L"aa", false)});
    factory.importSourceData(p);
    VXTreeModel m;
    m.setFactory(&factory);
    m.setItemType(VXModelItem::VXModelItemType_TreeData);
    ASSERT_EQ(m.columnCount(), 3);
    QSignalSpy done(&m, &VXTreeModel::signalSortComplete);
    // A persistent index has to follow its item: cfile starts in row 1 and must be found in row 2
    // after the sort, which shows that the model updates such indexes.
    const QPersistentModelIndex cfile = find(m, QStringLiteral("cfile"));
    m.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(names(m), (QStringList{"afile", "bfile", "cfile", "Afolder", "Pfolder"}));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(cfile.row(), 2);
    EXPECT_EQ(cfile.data().toString(), QStringLiteral("cfile"));
    // The closed folder's children keep their order.
    EXPECT_EQ(names(m, find(m, QStringLiteral("Pfolder"))), (QStringList{"zz", "aa"}));
    // The direction turns the order within the files and within the folders, but the files stay
    // ahead of the folders.
    m.sort(0, Qt::DescendingOrder);
    EXPECT_EQ(names(m), (QStringList{"cfile", "bfile", "afile", "Pfolder", "Afolder"}));
    // An open folder is sorted too (its parent being a folder, the default sorter leaves it as it is,
    // and the ranking keeps files first).
    m.setItemChildListState(find(m, QStringLiteral("Pfolder")), true);
    m.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(names(m, find(m, QStringLiteral("Pfolder"))), (QStringList{"zz", "aa"}));
}

TEST_F(ModelTest, InsertedColumnMovesHeadersDataTypesAndWideValues) {
    VXModelDataDefaultFactory factory(nullptr);
    _tagFileParam p = listing({file(1, -1, L"one", false, 1234, 3)});
    factory.importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_TITLE);
    VXTreeModel m;
    m.setFactory(&factory);
    m.setItemType(VXModelItem::VXModelItemType_TreeData);
    for (int c = 0; c < 3; ++c)
        m.setHeaderData(c, Qt::Horizontal, QStringLiteral("H%1").arg(c), Qt::DisplayRole);
    const QModelIndex row = at(m, 0, 0);
    const QString date = m.data(at(m, 0, 1), Qt::DisplayRole).toString();
    // The new column at 1 pushes date and size one place to the right, and headers, data types and
    // cell values have to move together.
    ASSERT_TRUE(m.insertColumns(1, 1));
    EXPECT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("H0"));
    EXPECT_FALSE(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("H1"));
    EXPECT_EQ(m.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("H2"));
    EXPECT_EQ(factory.getColumnDataType(1), VXModelDataFactory::VXDataType_None);
    EXPECT_EQ(factory.getColumnDataType(2), VXModelDataFactory::VXDataType_DateTime);
    EXPECT_EQ(factory.getColumnDataType(3), VXModelDataFactory::VXDataType_Size);
    EXPECT_FALSE(m.data(at(m, 0, 1), Qt::DisplayRole).isValid());
    EXPECT_EQ(m.data(at(m, 0, 2), Qt::DisplayRole).toString(), date);
    EXPECT_EQ(m.data(at(m, 0, 3), Qt::DisplayRole).toString(), QStringLiteral("1.2MB"));
    // The highest column of the display role must grow to 3. If it stayed lower, column 3 would
    // fall back to column 0 and show the name instead of the size.
    EXPECT_EQ(m.getAttributeMaxKey(0, row), 3);
    ASSERT_TRUE(m.removeColumns(1, 1));
    EXPECT_EQ(m.data(at(m, 0, 1), Qt::DisplayRole).toString(), date);
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("H2"));
    EXPECT_EQ(factory.getColumnDataType(2), VXModelDataFactory::VXDataType_Size);
    // Three columns are left, so 5 lies behind the end, and removing two from column 2 would reach
    // past it; both are refused whole.
    EXPECT_FALSE(m.insertColumns(5, 1));
    EXPECT_FALSE(m.removeColumns(2, 2));
}

// ---- Qt's model tester ----------------------------------------------------------------------

TEST_F(ModelTest, QtModelTesterWatchesAFileListingThroughEveryChange) {
    VXModelDataDefaultFactory factory(nullptr);
    _tagFileParam p = threeLevels();
    factory.importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_TITLE);
    VXTreeModel m;
    // Attached before the factory is set, so it also watches the rows being built. Fatal ends the
    // program at the first broken model rule instead of logging it.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setFactory(&factory);
    m.setItemType(VXModelItem::VXModelItemType_TreeData);
    ASSERT_EQ(m.rowCount(), 4);
    // Persistent because the sorts and the inserted top row move Alpha, and the index is used
    // again after them.
    const QPersistentModelIndex alpha = find(m, QStringLiteral("Alpha"));
    ASSERT_EQ(m.rowCount(alpha), 2);
    ASSERT_EQ(m.rowCount(find(m, QStringLiteral("Beta"), alpha)), 1);
    // Opened so that the sorts also reach the list inside Alpha.
    m.setItemChildListState(alpha, true);
    for (int column = 0; column < 3; ++column)
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
            m.sort(column, order);
    EXPECT_TRUE(m.insertRows(1, 2, alpha));
    EXPECT_TRUE(m.insertRows(0, 1));
    // Alpha has four children by now, so rows 3 to 7 reach past the end and nothing is removed.
    EXPECT_FALSE(m.removeRows(3, 5, alpha));
    EXPECT_TRUE(m.removeRows(0, 2, alpha));
    // The column count goes from 3 to 5, then to 4, and the last insertion at 4 appends a fifth.
    // The sorts that follow also cover columns without data.
    EXPECT_TRUE(m.insertColumns(1, 2));
    EXPECT_TRUE(m.removeColumns(0, 1));
    EXPECT_TRUE(m.insertColumns(4, 1));
    for (int column = 0; column < m.columnCount(); ++column)
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
            m.sort(column, order);
    EXPECT_TRUE(m.removeRows(0, m.rowCount()));
    EXPECT_EQ(m.rowCount(), 0);
}

TEST_F(ModelTest, QtModelTesterWatchesAServiceLog) {
    // Sized once and not changed afterwards, because the list holds pointers into it and a
    // reallocation would leave them dangling.
    std::vector<tagLogInfoParam> entries(5);
    QList<tagLogInfoParam*> list;
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].wstrFileName = L"log_" + std::to_wstring(i) + L".txt";
        list << &entries[i];
    }
    VXModelDataDefaultFactory factory(nullptr);
    factory.importServiceLogData(&list);
    VXTreeModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.setFactory(&factory);
    m.setItemType(VXModelItem::VXModelItemType_TreeData);
    EXPECT_EQ(m.rowCount(), 5);
    EXPECT_TRUE(m.insertRows(5, 1));
    EXPECT_FALSE(m.removeRows(5, 2));
    EXPECT_TRUE(m.removeRows(1, 3));
    // The empty column goes in front and the original one is then removed, so the sorts below run
    // on a column without values.
    EXPECT_TRUE(m.insertColumns(0, 1));
    EXPECT_TRUE(m.removeColumns(1, 1));
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
        m.sort(0, order);
    // A new load rebuilds the rows under the tester's eyes.
    list.removeLast();
    factory.importServiceLogData(&list);
    // The same factory is set again after the new import, and the model must then show the four
    // remaining entries without upsetting the tester.
    m.setFactory(&factory);
    EXPECT_EQ(m.rowCount(), 4);
}

// ---- the factory and the sorter --------------------------------------------------------------

TEST_F(ModelTest, FactorySizesDatesAndSizeOrder) {
    VXModelDataDefaultFactory factory(nullptr);
    _tagFileParam p =
        listing({file(1, -1, L"big", false, 1000000, 2, 5), file(2, -1, L"under", false, 999999, 2, 5),
                 file(3, -1, L"small", false, 1234, 1, 7), file(4, -1, L"tie", false, 1234, 1, 7)});
    factory.importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_TITLE);
    VXTreeModel m;
    m.setFactory(&factory);
    m.setItemType(VXModelItem::VXModelItemType_TreeData);
    // The sizes count in thousands: 1234 gives 1.2MB and 1000000 gives 1.0GB. The unit is chosen
    // before rounding, so 999999 stays in MB and is rounded to 1000.0MB.
    EXPECT_EQ(names(m, QModelIndex(), 2), (QStringList{"1.0GB", "1000.0MB", "1.2MB", "1.2MB"}));
    EXPECT_EQ(m.data(at(m, 2, 1), Qt::DisplayRole).toString(), QStringLiteral("2016-03-01 10:07"));
    // 130 is right-aligned and 129 left-aligned, each with the 128 of Qt::AlignVCenter.
    EXPECT_EQ(m.data(at(m, 0, 2), Qt::TextAlignmentRole), QVariant(130));
    EXPECT_EQ(m.data(at(m, 0, 1), Qt::TextAlignmentRole), QVariant(129));
    EXPECT_EQ(m.data(at(m, 0, 0), 36), QVariant(80));
    EXPECT_EQ(m.data(at(m, 0, 2), Qt::EditRole).toString(), QStringLiteral("1.0GB"));
    // The sort uses the numbers and not the shown texts; as text, "1.0GB" would come before
    // "1.2MB" and the largest file would be first.
    m.sort(2, Qt::AscendingOrder);
    EXPECT_EQ(names(m), (QStringList{"small", "tie", "under", "big"}));
    m.sort(2, Qt::DescendingOrder); // equal sizes stay in ascending name order
    EXPECT_EQ(names(m), (QStringList{"big", "under", "small", "tie"}));
    m.sort(1, Qt::DescendingOrder); // equal dates by name
    EXPECT_EQ(names(m), (QStringList{"big", "under", "small", "tie"}));
    // The two records of day 1 come before those of day 2, and each pair is ordered by name.
    m.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(names(m), (QStringList{"small", "tie", "big", "under"}));
}

TEST_F(ModelTest, FactoryTopLevelAndCheckableRecords) {
    // By copy: a record whose parent is no folder of the listing shows at the top, and the top-level
    // records after it still do.
    VXModelDataDefaultFactory copy(nullptr);
    // Parent 9 does not exist and parent 2 is a file, so both records move to the top level
    // between Folder and last.
    _tagFileParam p =
        listing({file(1, -1, L"Folder", true), file(2, 1, L"inside", false), file(3, 9, L"stray", false),
                 file(4, 2, L"under a file", false), file(5, -1, L"last", false)});
    copy.importSourceData(p);
    p.fileList.clear(); // a copy: the caller's records may go
    VXTreeModel m;
    m.setFactory(&copy);
    m.setItemType(VXModelItem::VXModelItemType_TreeData);
    EXPECT_EQ(names(m), (QStringList{"Folder", "stray", "under a file", "last"}));
    EXPECT_EQ(names(m, find(m, QStringLiteral("Folder"))), QStringList{"inside"});
    EXPECT_EQ(m.data(at(m, 0, 0), 37), QVariant(true));
    // The record inside the folder is not checkable, while the folder itself is.
    EXPECT_EQ(m.data(find(m, QStringLiteral("inside"), find(m, QStringLiteral("Folder"))), 37),
              QVariant(false));
    EXPECT_EQ(m.data(at(m, 0, 0), 35), QVariant(true));
    // The folder has an icon; the file in the next row has an empty one.
    EXPECT_FALSE(m.data(at(m, 0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(m.data(at(m, 1, 0), Qt::DecorationRole).value<QIcon>().isNull());

    // By reference with info type 6: nothing checkable.
    VXModelDataDefaultFactory fonts(nullptr);
    _tagFileParam q = listing({file(1, -1, L"Font", false)});
    fonts.importFileExplorerSourceData(&q, FileManagerDefine::INFO_TYPE_FONT);
    m.setFactory(&fonts);
    EXPECT_EQ(m.data(at(m, 0, 0), 37), QVariant(false));
    // Records beyond the array's length are never read.
    VXModelDataDefaultFactory shortList(nullptr);
    _tagFileParam r = listing({file(1, -1, L"only", false)});
    // num and size claim 50 records where the list holds one, so both imports have to go by the
    // list's own length.
    r.num = 50;
    r.size = 50;
    // Both ways of importing run on one factory, and the record must still show once, not twice.
    shortList.importFileExplorerSourceData(&r, FileManagerDefine::INFO_TYPE_TITLE);
    shortList.importSourceData(r);
    m.setFactory(&shortList);
    EXPECT_EQ(names(m), QStringList{"only"});
}

TEST_F(ModelTest, ServiceLogRows) {
    std::vector<tagLogInfoParam> entries(3);
    QList<tagLogInfoParam*> list;
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].wstrFileName = L"entry " + std::to_wstring(i);
        list << &entries[i];
    }
    auto factory = std::make_unique<VXModelDataDefaultFactory>(nullptr);
    factory->importServiceLogData(&list);
    list.clear(); // the factory keeps its own copy of the list
    VXTreeModel m;
    m.setFactory(factory.get());
    m.setItemType(VXModelItem::VXModelItemType_TreeData);
    EXPECT_EQ(m.columnCount(), 1);
    EXPECT_EQ(names(m), (QStringList{"entry 0", "entry 1", "entry 2"}));
    for (int r = 0; r < 3; ++r) {
        // Log rows have a height of their own, 64, against 80 for file rows and the model's
        // default of 63.
        EXPECT_EQ(m.data(at(m, r, 0), 36), QVariant(64));
        EXPECT_FALSE(m.flags(at(m, r, 0)) & Qt::ItemIsEditable);
        EXPECT_EQ(m.rowCount(at(m, r, 0)), 0);
    }
    // Replaced copies and the factory's own go with them (checked under ASan's leak-free run).
    factory->importServiceLogData(nullptr);
    // A null list counts as an empty one and leaves no rows.
    m.setFactory(factory.get());
    EXPECT_EQ(m.rowCount(), 0);
    // Detaches the model first, so that it does not keep a pointer to the factory deleted on the
    // next line.
    m.setFactory(nullptr);
    factory.reset();
}

TEST_F(ModelTest, SorterLeavesAListUnderAFolderAlone) {
    VXModelTreeDataItem parent(nullptr), x(nullptr), y(nullptr);
    // The names start in reverse order, so a sort that took place can be told from one that was
    // skipped.
    x.setAttribute(0, QStringLiteral("b"), 0);
    y.setAttribute(0, QStringLiteral("a"), 0);
    parent.addChild(&x, 0);
    parent.addChild(&y, 1);
    VXTreeModelDefaultSortHelper helper(nullptr);
    // Role 35 marks the parent as a folder. The sorter is handed only the list, so it can learn
    // this only through the items' parent.
    parent.setAttribute(35, true, 0);
    // childrenRef() gives the parent's own list, which the sorter rearranges in place.
    helper.sortChildList(1, 0, parent.childrenRef(), Qt::AscendingOrder);
    EXPECT_EQ(parent.childrenRef(), (QList<VXModelItem*>{&x, &y}));
    parent.setAttribute(35, false, 0);
    helper.sortChildList(3, 2, parent.childrenRef(), Qt::AscendingOrder); // date type in column 2: names
    EXPECT_EQ(parent.childrenRef(), (QList<VXModelItem*>{&y, &x}));
    QList<VXModelItem*> empty;
    // With no item there is no parent to ask, so the empty list has to be handled before anything
    // is read from it.
    helper.sortChildList(1, 0, empty, Qt::AscendingOrder);
    EXPECT_TRUE(empty.isEmpty());
}
