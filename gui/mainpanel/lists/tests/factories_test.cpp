// The dialogs' data factories as the toolkit's tree model builds rows from them.
#include <mainpanellists/VXAddSourceDataFactory.h>
#include <mainpanellists/VXMediaSourceDataFactory.h>

#include <vxtoolkit/VXTreeModel.h>

#include <QCoreApplication>
#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// Inputs past the end of ports get connector i % 4, so sourceList(6) gives 0, 1, 2, 3, 0, 1. The
// count fields are kept equal to the sizes of the vectors they go with.
AddSourceDef::_tagSourceParam sourceList(int videoInputs, std::vector<int> ports = {}) {
    AddSourceDef::_tagSourceParam p;
    for (int i = 0; i < videoInputs; ++i) {
        AddSourceDef::_tagVideoInput v;
        v.index = i;
        v.connector = i < static_cast<int>(ports.size()) ? ports[i] : i % 4;
        v.name = L"IN" + std::to_wstring(i + 1);
        p.videoInputs.push_back(v);
    }
    p.videoInputCount = videoInputs;
    // Both internal sources are added whatever the number of video inputs, so a test that imports
    // them expects videoInputs + 2 rows.
    p.internalSources = {{L"Black", 0}, {L"Color Bar", 1}};
    p.internalSourceCount = 2;
    return p;
}

// Both columns of every top-level row of the model.
std::vector<std::pair<QString, QString>> rows(VXTreeModel& model) {
    std::vector<std::pair<QString, QString>> out;
    for (int r = 0; r < model.rowCount(); ++r)
        out.push_back({model.data(model.index(r, 0), Qt::DisplayRole).toString(),
                       model.data(model.index(r, 1), Qt::DisplayRole).toString()});
    return out;
}

// The model keeps working with the factory it is given by pointer. Declaring the factory first
// means it is destroyed last and outlives the model.
struct SourceRows : ::testing::Test {
    VXAddSourceDataFactory factory;
    VXTreeModel model{nullptr};
    SourceRows() { model.setItemType(VXModelItem::VXModelItemType_TreeData); }
    // Imports the records before handing the factory to the model, so the rows are built from this
    // list. A test may call it repeatedly on the same fixture; each call replaces what the last
    // one showed.
    std::vector<std::pair<QString, QString>> build(const AddSourceDef::_tagSourceParam& p, bool internal) {
        factory.importAddSourceData(&p, internal);
        model.setFactory(&factory);
        return rows(model);
    }
};

TEST_F(SourceRows, SixInputsThenTheTwoInternalSources) {
    // The sixth input gets connector 3 where the default would be 5 % 4 = 1, so its HDMI text can
    // only come from the connector and not from the row's position.
    auto p = sourceList(6, {0, 1, 2, 3, 0, 3});
    std::vector<std::pair<QString, QString>> expected = {
        {"Video Input 1 (SDI)", "IN1"}, {"Video Input 2 (Composite)", "IN2"},
        {"Video Input 3 (RGB)", "IN3"}, {"Video Input 4 (HDMI)", "IN4"},
        {"Video Input 5 (SDI)", "IN5"}, {"Video Input 6 (HDMI)", "IN6"},
        {"Internal Source", "Black"},   {"Internal Source", "Color Bar"}};
    EXPECT_EQ(build(p, true), expected);
}

TEST_F(SourceRows, AFiveInputListKeepsEachRecordsKind) {
    // Read by position, the first internal source would take the sixth video input's place.
    auto p = sourceList(5);
    auto r = build(p, true);
    ASSERT_EQ(r.size(), 7u);
    // The fifth input has index 4 and connector 4 % 4 = 0, hence SDI; the number in the text is
    // the index plus one.
    EXPECT_EQ(r[4], std::make_pair(QString("Video Input 5 (SDI)"), QString("IN5")));
    EXPECT_EQ(r[5], std::make_pair(QString("Internal Source"), QString("Black")));
    EXPECT_EQ(r[6], std::make_pair(QString("Internal Source"), QString("Color Bar")));
    // Entries count from zero, so entry 5 is the record right after the five video inputs and has
    // to be the first internal one.
    auto* e = factory.entry(5);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->internal);
}

TEST_F(SourceRows, TitleTargetsListTheVideoInputsOnly) {
    auto p = sourceList(6);
    // The list still holds its two internal sources, so six rows instead of eight show that the
    // false flag leaves them out.
    EXPECT_EQ(build(p, false).size(), 6u);
}

TEST_F(SourceRows, PortTypesOutsideZeroToThreeLeaveTheParenthesesEmpty) {
    // -1 and 4 are the nearest values on either side of the known range; the row itself must still
    // appear, with its number.
    for (int port : {-1, 4, 255}) {
        auto p = sourceList(1, {port});
        EXPECT_EQ(build(p, false).at(0).first, "Video Input 1 ()") << port;
    }
}

TEST_F(SourceRows, AnEmptyListGivesNoRows) {
    AddSourceDef::_tagSourceParam empty;
    EXPECT_TRUE(build(empty, true).empty());
    // A null list must be taken as an empty one, leaving the factory usable by the model.
    factory.importAddSourceData(nullptr, true);
    model.setFactory(&factory);
    EXPECT_EQ(model.rowCount(), 0);
}

// A parent of 0 puts the node at the top level. Minute 7 and second 59 are the same for all nodes,
// so a date text ending in :07 shows that the minute is padded and the seconds are cut off, not
// rounded up.
AddSourceDef::_tagMediaFileNode node(unsigned id, bool folder, const wchar_t* name, unsigned parent, int day,
                                     int hour = 10) {
    AddSourceDef::_tagMediaFileNode n;
    n.id = id;
    n.isFolder = folder;
    n.name = name;
    n.year = 2026;
    n.month = 3;
    n.day = day;
    n.hour = hour;
    n.minute = 7;
    n.second = 59;
    n.folderID = parent;
    return n;
}

TEST(MediaRows, TreeByParentIdWithDateTexts) {
    AddSourceDef::_tagMediaFileInfoParam lib;
    // Only inner.png names node 2 as its parent, so three of the four nodes are top-level rows.
    lib.items = {node(1, false, L"old.png", 0, 1), node(2, true, L"Folder", 0, 2),
                 node(3, false, L"new.png", 0, 9), node(4, false, L"inner.png", 2, 5, 23)};
    VXMediaSourceDataFactory factory;
    factory.importMediaSourceData(&lib);
    VXTreeModel model(nullptr);
    model.setItemType(VXModelItem::VXModelItemType_TreeData);
    model.setFactory(&factory);
    ASSERT_EQ(model.rowCount(), 3);
    auto top = rows(model);
    EXPECT_EQ(top[0], std::make_pair(QString("old.png"), QString("2026-03-01 10:07")));
    // No sort is asked for here, so the rows stand in the order of the records and the folder is
    // row 1.
    QModelIndex folder = model.index(1, 0);
    ASSERT_EQ(model.rowCount(folder), 1);
    EXPECT_EQ(model.data(model.index(0, 0, folder), Qt::DisplayRole).toString(), "inner.png");
    EXPECT_EQ(model.data(model.index(0, 1, folder), Qt::DisplayRole).toString(), "2026-03-05 23:07");
}

// The toolkit's model keeps folders and files in two groups (files first) and sorts each group.
TEST(MediaRows, NewestFileFirst) {
    AddSourceDef::_tagMediaFileInfoParam lib;
    // The days are 1, 9, 2 and 5. Sorted downwards on the date column the files come as 9, 5, 1,
    // while the folder of day 2 stays last although it is newer than old.png.
    lib.items = {node(1, false, L"old.png", 0, 1), node(3, false, L"new.png", 0, 9),
                 node(2, true, L"Folder", 0, 2), node(5, false, L"mid.png", 0, 5)};
    VXMediaSourceDataFactory factory;
    factory.importMediaSourceData(&lib);
    VXTreeModel model(nullptr);
    VXTreeModelDefaultSortHelper helper(nullptr);
    model.setItemType(VXModelItem::VXModelItemType_TreeData);
    model.setSortHelper(&helper);
    model.setFactory(&factory);
    model.sort(1, Qt::DescendingOrder);
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << model.data(model.index(r, 0), Qt::DisplayRole).toString();
    EXPECT_EQ(names.join(",").toStdString(), "new.png,mid.png,old.png,Folder");
}

TEST(MediaRows, SelfParentsAndRepeatedIdsCannotMakeTheTreeEndless) {
    AddSourceDef::_tagMediaFileInfoParam lib;
    // Followed by id alone, 3 holds 4 and 4 holds 3 again, without end. Node 6 is its own parent
    // and so cannot be reached from the top level.
    lib.items = {node(3, true, L"A", 0, 1), node(4, true, L"B", 3, 1), node(3, false, L"again", 4, 1),
                 node(6, false, L"self", 6, 1)};
    VXMediaSourceDataFactory factory;
    factory.importMediaSourceData(&lib);
    VXTreeModel model(nullptr);
    model.setItemType(VXModelItem::VXModelItemType_TreeData);
    model.setFactory(&factory);
    ASSERT_EQ(model.rowCount(), 1);
    QModelIndex a = model.index(0, 0, QModelIndex());
    ASSERT_EQ(model.rowCount(a), 1);
    // B stays empty: the second record with id 3 is not hung below it, which is what ends the
    // tree.
    EXPECT_EQ(model.rowCount(model.index(0, 0, a)), 0);
}

} // namespace
