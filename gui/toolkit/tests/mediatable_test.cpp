// The skinned table and the media table with its folder items: the header row, sorting through the
// header, finding rows, check propagation through a folder, opening and closing a folder, the
// balloon switch, and the folder item's icon, check box, text and rename editor.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXMediaTable.h>

#include <QApplication>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace vxtest;

namespace {

// Gives each test a table of three columns, 250 pixels wide each. Row 0 is the header, so the
// first inserted row is row 1.
class MediaTableTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        table = std::make_unique<VXMediaTableWidget>(nullptr);
        table->resize(800, 600);
        table->setColumnCount(3);
        for (int c = 0; c < 3; ++c)
            table->setColumnWidth(c, 250);
    }
    // A folder at row 1 with n children, then a top-level file.
    void folderWithChildren(int n) {
        table->insertRows();
        table->setFolder(1, true);
        table->setCellText(1, 0, QStringLiteral("Folder"));
        // The children land in rows 2 to n + 1, which puts the file after them in row n + 2: row 5
        // for three children.
        for (int i = 0; i < n; ++i)
            table->insertChildRowsEnd(1);
        table->insertRows();
        table->setCellText(n + 2, 0, QStringLiteral("after.mxf"));
    }
    std::unique_ptr<VXMediaTableWidget> table;
};

} // namespace

TEST_F(MediaTableTest, HeaderRowSortAndFind) {
    EXPECT_EQ(table->rowCount(), 1);
    // The default text of a column that was never named; the spelling is part of what is checked.
    EXPECT_EQ(table->getHeaderText(0), QStringLiteral("unkown"));
    EXPECT_EQ(table->getHeaderText(5), QString());
    table->setHeaderText(0, QStringLiteral("Name"));
    table->setHeaderText(1, QStringLiteral("Date"));
    // The first column's title gets leading spaces, the others are stored as given.
    EXPECT_EQ(table->getHeaderText(0), QStringLiteral("         Name"));
    EXPECT_EQ(table->getHeaderText(1), QStringLiteral("Date"));

    QSignalSpy sort(table.get(), &VXMediaTableWidget::signalSort);
    // Pressing the same column again flips the direction, and another column starts over: the
    // three signals carry (1, false), (1, true) and (2, false).
    table->onHeadCellPressed(1);
    table->onHeadCellPressed(1);
    table->onHeadCellPressed(2);
    ASSERT_EQ(sort.count(), 3);
    EXPECT_EQ(sort[0][1].toInt(), 1);
    EXPECT_FALSE(sort[0][2].toBool()); // a new column starts descending
    EXPECT_TRUE(sort[1][2].toBool());
    EXPECT_EQ(sort[2][1].toInt(), 2);
    EXPECT_FALSE(sort[2][2].toBool());
    // A press on the strip over the second column sorts it.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 10), QPointF(300, 10), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // x = 300 lies between 250 and 499, the second column. sendEvent() delivers at once, so the
    // sort column can be read on the next line.
    QApplication::sendEvent(table->headerStrip(), &press);
    EXPECT_EQ(table->sortColumn(), 1);

    for (int i = 0; i < 4; ++i)
        table->insertRows();
    EXPECT_EQ(table->findRowByItem(table->item(3, 1)), 3);
    EXPECT_EQ(table->findRowByItem(table->item(0, 0)), 0);
    // An item that is in no table gives 0, the same answer as an item of the header row, so a
    // caller cannot tell the two apart by the result.
    QTableWidgetItem foreign;
    EXPECT_EQ(table->findRowByItem(&foreign), 0);
    table->setCellText(2, 1, QStringLiteral("2016-03-31"));
    table->setCellText(2, 2, QStringLiteral("1.2MB"));
    table->setCellText(2, 0, QStringLiteral("clip.mxf"));
    EXPECT_EQ(table->getCellText(2, 0), QStringLiteral("clip.mxf"));
    EXPECT_EQ(table->getCellText(2, 2), QStringLiteral("1.2MB"));
    // 130 is Qt::AlignRight (2) plus Qt::AlignVCenter (128).
    EXPECT_EQ(table->item(2, 2)->textAlignment(), 130);
    // The title "Date" set above is not the cell's text: header texts are read through
    // getHeaderText().
    EXPECT_EQ(table->getCellText(0, 1), QString());
}

TEST_F(MediaTableTest, CheckPropagationThroughAFolder) {
    folderWithChildren(3);
    VXMediaTableFolderItem* folder = table->folderItem(1);
    QSignalSpy rowChecked(table.get(), &VXMediaTableWidget::signalRowChecked);
    // One of three children checked makes the folder partial, two leave it partial, and the third
    // turns it to checked.
    table->folderItem(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(folder->checkState(), Qt::PartiallyChecked);
    table->folderItem(3)->setCheckState(Qt::Checked);
    EXPECT_EQ(folder->checkState(), Qt::PartiallyChecked);
    table->folderItem(4)->setCheckState(Qt::Checked); // the last unchecked child
    EXPECT_EQ(folder->checkState(), Qt::Checked);
    for (int r = 2; r <= 4; ++r)
        table->folderItem(r)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(folder->checkState(), Qt::Unchecked);
    EXPECT_FALSE(folder->isCheckTristate());
    // Three checks and three unchecks of children. The folder's own changes, which follow from
    // them, are not reported as row checks.
    EXPECT_EQ(rowChecked.count(), 6);
    EXPECT_EQ(rowChecked.last()[0].toInt(), 4);
    // Checking the folder checks every child and nothing after them.
    folder->setCheckState(Qt::Checked);
    for (int r = 2; r <= 4; ++r)
        EXPECT_EQ(table->checkState(r), Qt::Checked);
    EXPECT_EQ(table->checkState(5), Qt::Unchecked);
    // With the class-wide switch off nothing is reported.
    VXMediaTableFolderItem::setCheckStateChangeIsTrigger(false);
    QSignalSpy check(table->folderItem(5), &VXMediaTableFolderItem::folderCheck);
    table->folderItem(5)->setCheckState(Qt::Checked);
    VXMediaTableFolderItem::setCheckStateChangeIsTrigger(true);
    EXPECT_EQ(check.count(), 0);
}

TEST_F(MediaTableTest, ClosingAFolderHidesExactlyItsContiguousChildren) {
    folderWithChildren(2);
    EXPECT_TRUE(table->isRowHidden(2)); // inserted under a closed folder
    EXPECT_TRUE(table->isRowHidden(3));
    QSignalSpy open(table->folderItem(1), &VXMediaTableFolderItem::folderOpen);
    table->setFolderOpen(1, true);
    EXPECT_TRUE(table->isFolderOpen(1));
    EXPECT_FALSE(table->isRowHidden(2));
    EXPECT_FALSE(table->isRowHidden(3));
    EXPECT_EQ(table->folderItem(1)->iconName(), QStringLiteral(":/FolderOpen"));
    // The new child goes behind the existing ones in rows 2 and 3, which moves the file from row 4
    // to row 5. That is why row 5 must stay visible when the folder closes.
    EXPECT_EQ(table->insertChildRowsEnd(1), 4); // open: shown
    EXPECT_FALSE(table->isRowHidden(4));
    table->setFolderOpen(1, true); // open again: one more notice, still open
    EXPECT_EQ(open.count(), 2);
    table->setFolderOpen(1, false);
    for (int r = 2; r <= 4; ++r)
        EXPECT_TRUE(table->isRowHidden(r)) << r;
    EXPECT_FALSE(table->isRowHidden(5));
    EXPECT_FALSE(table->isRowHidden(1));
    EXPECT_EQ(table->folderItem(1)->iconName(), QStringLiteral(":/Folder"));
    EXPECT_FALSE(table->isFolderOpen(0)); // no folder item there
}

TEST_F(MediaTableTest, BalloonOnlyWithTheSwitchOn) {
    std::unique_ptr<QWidget> window(exposedWindow(900, 700));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    // The window now owns the table as its child, and so does the fixture's pointer. The parent is
    // set back to null at the end, because the local window is destroyed first and would delete
    // the table before the fixture does. setParent() also hides the table, hence show().
    table->setParent(window.get());
    table->show();
    table->insertRows();
    table->setRowHeight(1, 60);
    table->setCellText(1, 0, QStringLiteral("a name to show"));
    // visualItemRect() works in viewport coordinates, so the mouse events are sent to the viewport
    // and not to the table.
    const QPoint onName = table->visualItemRect(table->item(1, 0)).center();
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    EXPECT_FALSE(table->tipTimer()->isActive());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    table->setShowToolTip(true);
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    EXPECT_TRUE(table->tipTimer()->isActive());
    EXPECT_EQ(table->tipTimer()->interval(), 200);
    table->slotShowToolTip(); // the 200 ms are up
    ASSERT_TRUE(table->tip());
    EXPECT_EQ(table->tip()->text(), QStringLiteral("a name to show"));
    // Taken while the button is still down, since the release removes the balloon.
    keepPicture(screenOf(window.get()), QStringLiteral("mediatable_balloon"));
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    EXPECT_EQ(table->tip(), nullptr);
    table->setParent(nullptr);
}

TEST_F(MediaTableTest, FolderItemIconTextAndRenameEditor) {
    std::unique_ptr<QWidget> window(exposedWindow(900, 700));
    if (!window)
        GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
    table->setParent(window.get());
    table->show();
    table->insertRows();
    table->setRowHeight(1, 40);
    VXMediaTableFolderItem* item = table->folderItem(1);
    // A tap on the icon of a file row changes nothing.
    QSignalSpy open(item, &VXMediaTableFolderItem::folderOpen);
    // With the check box visible the icon is moved to the right and x = 50 hits it. Once the check
    // box is hidden, below, the icon starts at x = 0.
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_EQ(open.count(), 0);
    item->setFolder(true);
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, QPoint(50, 10));
    EXPECT_EQ(open.count(), 1);
    EXPECT_TRUE(item->isFolderOpen());

    item->setCheckVisible(false);
    // Both corners are inclusive, so this is 30 by 30 pixels: x from 0 to 29 and y from 1 to 30.
    EXPECT_EQ(item->iconRect(), QRect(QPoint(0, 1), QPoint(29, 30)));
    EXPECT_EQ(item->textRect().left(), 47);
    item->setText(QStringLiteral("a very long name of a clip that cannot fit into the first column.mxf"));
    // Paints at once, where update() would wait for the event loop, so the shortened text can be
    // read straight away.
    item->repaint();
    EXPECT_TRUE(item->isTextOverSize());
    EXPECT_TRUE(item->shownText().endsWith(QStringLiteral("...")));
    // The part kept before the dots must have an even length: 33 characters in all would pass (30
    // + 3), 34 would not.
    EXPECT_EQ((item->shownText().length() - 3) % 2, 0);
    keepPicture(screenOf(window.get()), QStringLiteral("mediatable_folder_item"));

    item->setText(QStringLiteral("clip.final.mxf"));
    QSignalSpy invalid(table.get(), &VXMediaTableWidget::signalInvalidText);
    // The last argument is the longest name allowed: eight letters go in below and a ninth is
    // refused.
    table->setEditMode(1, true, 8);
    VXFileLineEdit* edit = item->renameEdit();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->objectName(), QStringLiteral("2#Rename"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("clip.final")); // the name without its extension
    edit->setText(QString());
    edit->insert(QStringLiteral("abcdefgh"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcdefgh"));
    edit->insert(QStringLiteral("i"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcdefgh"));
    edit->setText(QString());
    // The whole insertion is dropped because of the colon, not the colon alone, so the text stays
    // empty.
    edit->insert(QStringLiteral("a:b"));
    EXPECT_EQ(edit->text(), QString());
    // At least one report for the name that is too long and one for the colon; the latest carries
    // true.
    ASSERT_GE(invalid.count(), 2);
    EXPECT_TRUE(invalid.last()[0].toBool());
    QSignalSpy returned(table.get(), &VXMediaTableWidget::signalEditReturnPressed);
    edit->insert(QStringLiteral("new"));
    // Stands for the Return key, without needing keyboard focus.
    emit edit->returnPressed();
    ASSERT_EQ(returned.count(), 1);
    EXPECT_EQ(returned[0][0].toString(), QStringLiteral("new"));
    EXPECT_EQ(item->text(), QStringLiteral("clip.final.mxf")); // the item renames nothing itself
    // Takes the table back from the window before the window is destroyed.
    table->setParent(nullptr);
}
