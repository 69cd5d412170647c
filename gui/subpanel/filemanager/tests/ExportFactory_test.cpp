// The export view's model factory, read back through the toolkit's model as the source lists show
// them: files being written are left out by their base name (exact case, with or without extension),
// the tree by parent id, the one checkable name column and the rows without an editor.
#include <subpanelfilemanager/FileManagerExportFactory.h>

#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXTreeModel.h>

#include <QDateTime>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Feeds hand-built file records to the export model factory and checks what comes out, first by
// walking its nodes directly and then through a VXTreeModel. item() and list() build a record, and
// walk() flattens the resulting tree into indented names that a test compares with the expected
// list in order. Nodes are read back as pointers to file records, so each record stays a named
// local for as long as the factory is read.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

using Info = FileManagerDefine::_tagFileInfo;

// A parent of -1 puts the file at the top level. The day is id % 28 + 1, so it stays within 1 to
// 28, which every month has; id 1 gives 2 May 2026, the date the row test expects.
Info item(int id, const std::wstring& name, int parent = -1) {
    Info e;
    e.iID = id;
    e.iParentID = parent;
    e.wstrName = name;
    e.iYear = 2026;
    e.iMonth = 5;
    e.iDay = id % 28 + 1;
    e.iHour = 10;
    e.iMinute = 0;
    e.iSecond = 0;
    return e;
}

FileManagerDefine::_tagFileParam list(std::vector<Info> items) {
    FileManagerDefine::_tagFileParam p;
    // The count is taken before the vector is moved from; afterwards its size could no longer be
    // relied on.
    p.num = static_cast<int>(items.size());
    p.fileList = std::move(items);
    return p;
}

// Depth first: a null node asks for the first top-level row, and getNextNode() steps through the
// siblings. Each level puts two spaces before the lines its children returned, so a grandchild
// would carry four.
QStringList walk(FileManagerExportFactory& f, void* node = nullptr) {
    QStringList out;
    for (void* n = f.getChildNode(node); n; n = f.getNextNode(n)) {
        out << QString::fromStdWString(static_cast<Info*>(n)->wstrName);
        for (const QString& c : walk(f, n))
            out << "  " + c;
    }
    return out;
}

// The label becomes part of the test's name, so it may hold only letters, digits and underscores.
// The shown names are in record order.
struct BusyCase {
    const char* label;
    QStringList busy;
    QStringList shown;
};

class BusyNames : public ::testing::TestWithParam<BusyCase> {};

TEST_P(BusyNames, LeaveOutExactlyTheFilesBeingWritten) {
    // Near misses of one name: with CLIP0003 busy, items 1 and 2 go, while the longer number, the
    // lower-case spelling and the name with a second dot stay.
    auto record = list({item(1, L"CLIP0003.mxf"), item(2, L"CLIP0003"), item(3, L"CLIP00031.mxf"),
                        item(4, L"clip0003.mxf"), item(5, L"NOEXT"), item(6, L"CLIP0003.part.mxf")});
    FileManagerExportFactory f;
    f.importExportSourceData(&record, FileManagerDefine::INFO_TYPE_RECORDING, GetParam().busy);
    EXPECT_EQ(walk(f), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    ExportFactory, BusyNames,
    ::testing::Values(
        BusyCase{
            "OneBusyName", {"CLIP0003"}, {"CLIP00031.mxf", "clip0003.mxf", "NOEXT", "CLIP0003.part.mxf"}},
        BusyCase{"NoBusyName",
                 {},
                 {"CLIP0003.mxf", "CLIP0003", "CLIP00031.mxf", "clip0003.mxf", "NOEXT", "CLIP0003.part.mxf"}},
        // Only the last dot ends the base name.
        BusyCase{"BaseNameWithADot",
                 {"CLIP0003.part", "NOEXT"},
                 {"CLIP0003.mxf", "CLIP0003", "CLIP00031.mxf", "clip0003.mxf"}}),
    [](const ::testing::TestParamInfo<BusyCase>& i) { return std::string(i.param.label); });

TEST(ExportFactory, TheTreeFollowsParentIdsAndDropsOrphans) {
    // Parent 99 is the id of no item, so lost.mxf must appear neither at the top level nor under a
    // folder.
    auto record = list({item(1, L"a.mxf"), item(2, L"Folder"), item(3, L"inner.mxf", 2),
                        item(4, L"lost.mxf", 99), item(5, L"z.mxf")});
    FileManagerExportFactory f;
    f.importExportSourceData(&record, FileManagerDefine::INFO_TYPE_RECORDING, {});
    EXPECT_EQ(walk(f), (QStringList{"a.mxf", "Folder", "  inner.mxf", "z.mxf"}));
    // Null has no sibling; only getChildNode() takes it to mean the top level.
    EXPECT_EQ(f.getNextNode(nullptr), nullptr);
    EXPECT_EQ(f.getNextNode(&record.fileList[4]), nullptr); // the last of its parent's list

    // An empty record, and one whose count claims more than it holds.
    auto empty = list({});
    f.importExportSourceData(&empty, FileManagerDefine::INFO_TYPE_STREAMING, {});
    EXPECT_EQ(f.getChildNode(nullptr), nullptr);
    auto short_ = list({item(1, L"one.f4v")});
    short_.num = 50;
    f.importExportSourceData(&short_, FileManagerDefine::INFO_TYPE_STREAMING, {});
    EXPECT_EQ(walk(f), QStringList{"one.f4v"});
    // A null record clears the factory, so one.f4v from the import before must be gone.
    f.importExportSourceData(nullptr, FileManagerDefine::INFO_TYPE_STREAMING, {});
    EXPECT_EQ(f.getChildNode(nullptr), nullptr);
}

TEST(ExportFactory, RowsAreOneCheckableNameColumnWithoutEditor) {
    auto record = list({item(1, L"a.mxf"), item(2, L"b.mxf")});
    FileManagerExportFactory f;
    f.importExportSourceData(&record, FileManagerDefine::INFO_TYPE_RECORDING, {});
    // Column 1 still answers with a type although the model shows a single column.
    EXPECT_EQ(f.minColumnCount(), 1);
    EXPECT_EQ(f.getColumnDataType(0), VXModelDataFactory::VXDataType_Name);
    EXPECT_EQ(f.getColumnDataType(1), VXModelDataFactory::VXDataType_DateTime);
    EXPECT_EQ(f.getColumnDataType(2), VXModelDataFactory::VXDataType_None);

    VXTreeModel model;
    model.setItemType(VXModelItem::VXModelItemType_TreeData);
    model.setFactory(&f);
    ASSERT_EQ(model.rowCount(QModelIndex()), 2);
    EXPECT_EQ(model.columnCount(QModelIndex()), 1);
    const QModelIndex row = model.index(0, 0, QModelIndex());
    EXPECT_EQ(model.getAttribute(0, row).toString(), QString("a.mxf"));
    EXPECT_EQ(model.getAttribute(2, row).toString(), QString("a.mxf"));
    EXPECT_EQ(model.getAttribute(10, row).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(model.getAttribute(37, row).toBool());
    EXPECT_EQ(model.getAttribute(36, row).toInt(), 64);
    EXPECT_EQ(model.getAttribute(7, row).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    // Item 1 falls on day 1 % 28 + 1 = 2, and the date can be read from the row although no column
    // shows it.
    EXPECT_EQ(model.getAttribute(50, row).toDateTime(), QDateTime(QDate(2026, 5, 2), QTime(10, 0, 0)));
    EXPECT_EQ(f.createControl(nullptr, VXModelDataFactory::ControlType_LineEdit, nullptr, row), nullptr);
    model.setFactory(nullptr);
}

} // namespace
