// The explorer's file list over the real explorer and disk controllers, with the back-end's file
// manager played by the shared Python peer (fm_peer.py): lists arrive in batches, every rename,
// delete, pause, resume, cancel and free-space request is read back as the peer decoded it, and the
// notices it sends drive the list. The message centre and the soft keyboard are stand-ins that
// record what the list posts and let the test close the boxes.
#include <subpaneltest/FmWireSupport.h>

#include <subpanelfilemanager/FileManagerExplorerFileListWidget.h>

#include <subpanelshell/SubMessageController.h>

#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXInputContextFace.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>
#include <vxtoolkit/VXWidgets.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <fstream>

using namespace fmtest;

// The initialiser runs before main, so the Qt environment is registered by the time googletest
// sets its environments up. Googletest then owns the object and deletes it; nothing here may.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

// One recorded box request. A box of -1 means the list used an overload without a box type, which
// lets a test tell the default box from an explicit one such as 15.
struct Post {
    int id;
    int box;
    QString text;
};

// Posts and bars pile up in call order for the whole test, so posts.back() is the latest request
// and a test that wants to see one step's posts clears the vector first. No box ever opens: the
// user's answer is played through close().
class Messages : public ISubMessageController {
public:
    void initialize(SubPanelFactory*) override {}
    void postMessage(MessageDef::Message_ID id) override { posts.push_back({id, -1, {}}); }
    void postMessage(MessageDef::Message_ID id, QString text) override { posts.push_back({id, -1, text}); }
    void postMessage(MessageDef::Message_ID id, QString text, QString) override {
        posts.push_back({id, -1, text});
    }
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box, QString text) override {
        posts.push_back({id, box, text});
    }
    void showBar(bool show) override { bars.push_back(show); }
    // Plays the user closing a box. The tests check the list's reaction on the very next line, so
    // they count on the signal being handled before this returns.
    void close(int id, int type) {
        MessageDefine::tagCloseParam p;
        p.messageID = id;
        p.closeType = type;
        emit signalCloseMessage(p);
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (const Post& p : posts)
            out.push_back(p.id);
        return out;
    }
    std::vector<Post> posts;
    std::vector<bool> bars;
};

// The open flag is the whole keyboard state: an input panel request seen by filterEvent sets it
// and closeSoftKeyBoardWindow clears it. The tests read it to see whether the rename editor asked
// for the keyboard and gave it back.
class Keyboard : public VXInputContextFace {
public:
    bool isSoftKeyboardClosed() const override { return !open; }
    bool isSendingKeyEvent() const override { return false; }
    bool hasKeyBoardController() const override { return true; }
    void sendKey(int, int, int, const std::wstring&, bool, int) override {}
    void closeSoftKeyBoardWindow() override { open = false; }
    // Code 0 is recorded like the others. It is what the list sends to take the balloon away, so
    // the last entry of codes tells whether a limit is still on show.
    void showLimitInfo(const QString&, const QString& message, int code) override {
        codes.push_back(code);
        lastMessage = message;
    }
    void setFocusWidget(QWidget* w) override { focus = w; }
    // Returns true for every event, whether or not it opened the keyboard.
    bool filterEvent(const QEvent* e) override {
        if (e->type() == QEvent::RequestSoftwareInputPanel)
            open = true;
        return true;
    }
    bool open = false;
    QWidget* focus = nullptr;
    std::vector<int> codes;
    QString lastMessage;
};

// Close types handed to Messages::close. In these tests 2 lets the asked action go ahead, 3
// declines it, and 10 is the Cancel of the progress box, which pauses a deletion and brings up a
// second question.
constexpr int kYes = 2;
constexpr int kNo = 3;
constexpr int kCancel = 10;

// Builds one list record on top of fileRecord. A parent of -1 puts it at the top level and another
// value names the folder's ID. The day is the part of the date the tests vary: day 28 shows as
// 2026-01-28.
QJsonObject rec(int id, const QString& name, int size, int day, int parent = -1, bool folder = false,
                const QString& folder_path = "/files") {
    QJsonObject r = fileRecord(id, name, size);
    r["iParentID"] = parent;
    r["bIsFolder"] = folder;
    r["iDay"] = day;
    // The path includes the file name. The running-recording test passes a real directory here,
    // because the list then reads the file's size from disk.
    r["wstrFilePath"] = folder_path + "/" + name;
    return r;
}

// A list request travels from the explorer controller to the peer, serve() plays the answers, and
// the controller's signal runs the lambda of connect(), which fills the list. So the category must
// be set and connected before its list is asked for, and serve() needs a request that is already
// on its way.
class FileListTest : public FmWireTest {
protected:
    void SetUp() override {
        FmWireTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // list would be built over a connection that never came up.
        if (HasFatalFailure())
            return;
        // Installed before the list exists and removed after it is gone, so the list never runs
        // without the recording keyboard.
        VXKeyForwarding::setCurrent(&keyboard);
        font.setPixelSize(24);
        list = std::make_unique<FileManagerExplorerFileListWidget>(&font, nullptr);
        list->setMessageController(&messages);
        list->setCurrView(FileManagerDefine::INFO_TYPE_RECORDING);
        connect(FileManagerDefine::INFO_TYPE_RECORDING);
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get(), 30000));
    }
    void TearDown() override {
        list.reset();
        VXKeyForwarding::setCurrent(nullptr);
        FmWireTest::TearDown();
    }
    // As the category view does: a delivered list with data is shown, an empty one cleared.
    void connect(FileManagerDefine::_emINFO_TYPE category) {
        auto show = [this](FileManagerDefine::_tagFileParam* data) {
            // Counted for an empty delivery too, since serve() waits for this number to grow. The
            // list is filled in the same slot call, so a waiter that sees the new count also finds
            // the new rows.
            ++loads;
            if (data && !data->fileList.empty())
                list->setFileSource(data);
            else
                list->clearTableData();
        };
        // Two categories are told apart here: recordings, and everything else as titles. A title
        // test calls this again after SetUp, and the recording connection then stays in place
        // beside the new one.
        if (category == FileManagerDefine::INFO_TYPE_RECORDING)
            QObject::connect(explorer, &ISubExplorerController::signalsGetRecodingResourceOK, list.get(),
                             [this, show] { show(explorer->getRecodingData()); });
        else
            QObject::connect(explorer, &ISubExplorerController::signalsGetTitleResourceOK, list.get(),
                             [this, show] { show(explorer->getTitleData()); });
        QObject::connect(disk, &ISubDiskController::signalsGetLocalDiskRemainInfoOK, list.get(),
                         [this] { list->setLocalDiskRemain(disk->getLocalDiskRemainData()); });
    }
    // Answers the list request the list just sent with these records, in batches of 20.
    void serve(const QJsonArray& records, const char* kind = "Recoding") {
        // Taken before the first reply, so a load counted earlier cannot be mistaken for the one
        // served here.
        const int before = loads;
        // The kind becomes part of the wire's method names: "Recoding" gives
        // initializeRecodingList and getRecodingList. The spelling has to match the wire, so it
        // cannot be corrected here alone.
        const QString k = QString::fromLatin1(kind);
        // Fails if no request arrived. Many tests call serve() without asking for a list
        // themselves, so this is also the check that the list asked for a reload on its own.
        ASSERT_FALSE(peer.call("IFileManagerController", ("initialize" + k + "List").toLatin1()).isEmpty())
            << peer.pending();
        const int n = records.size();
        peer.reply("fm", ("initialize" + k + "ListCallBack").toLatin1(), {{"total", n}});
        int pos = 0;
        // Runs at least once, so an empty list still gets one batch answer, with num 0 and
        // remainNum 0.
        do {
            const QJsonObject c = peer.call("IFileManagerController", ("get" + k + "List").toLatin1());
            // The batch size is the one the controller asked for. With 32 records, a request for
            // 20 is answered with remainNum 12, and the following one for 12 with remainNum 0,
            // which ends the loop. The request must not reach past the end of the records.
            const int num = c.value("transNum").toInt();
            QJsonArray part;
            for (int i = pos; i < pos + num; ++i)
                part.append(records[i]);
            peer.reply("fm", ("get" + k + "ListCallBack").toLatin1(),
                       {{"clientID", 11},
                        {"transPos", pos},
                        {"num", num},
                        {"remainNum", n - pos - num},
                        {"size", 0},
                        {"fileList", part}});
            pos += num;
        } while (pos < n);
        // The replies travel through the event loop, so without this wait the caller would look at
        // the old rows. A failed ASSERT in this helper ends the helper but not the test that
        // called it.
        ASSERT_TRUE(waitFor([&] { return loads > before; })) << peer.pending();
    }
    void load(const QJsonArray& records) {
        explorer->getRecodingResource();
        serve(records);
    }
    // Finds the first row with this text and gives an invalid index when there is none, which the
    // tests use as the sign that a row has gone. Indexes do not outlive a reload, so the rows are
    // looked up by name again after each one.
    QModelIndex rowOf(const QString& name) {
        for (const QModelIndex& i : list->treeView()->getAllModelIndex())
            if (list->treeView()->getItemText(i) == name)
                return i;
        return {};
    }
    QStringList shown() {
        QStringList out;
        for (const QModelIndex& i : list->treeView()->getAllModelIndex())
            out << list->treeView()->getItemText(i);
        return out;
    }
    // Goes through the sibling of the name's index, so it also works for rows inside a folder.
    // Column 1 is the date and column 2 the size.
    QString cell(const QString& name, int column) {
        const QModelIndex i = rowOf(name);
        return list->treeView()->getItemText(i.sibling(i.row(), column));
    }
    // Sets the check mark and nothing more. Tests that look at the delete button afterwards call
    // slotClicked as well, as a tap would.
    void check(const QString& name) { list->treeView()->setCheckState({rowOf(name)}, Qt::Checked); }
    // Opens the rename editor on a row, as a tap on the selected row's name does.
    VXFileLineEdit* openEditor(const QString& name) {
        const QModelIndex i = rowOf(name);
        // The row is made current before the editor is asked for, because a tap renames the row
        // that is already selected. The returned editor belongs to the list and is gone once a
        // rename is accepted, so ask renameEditor() again instead of keeping the pointer.
        list->treeView()->setCurrentIndex(i);
        emit list->treeView()->editorEvent(i);
        QCoreApplication::processEvents();
        return list->renameEditor();
    }
    // Sends single key presses, so the editor's checks see each character as they would from a
    // user; setText would go round them. Return then commits. An empty text leaves the cleared
    // field and commits that.
    void type(VXFileLineEdit* editor, const QString& text) {
        editor->clear();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }

    QFont font;
    Messages messages;
    Keyboard keyboard;
    std::unique_ptr<FileManagerExplorerFileListWidget> list;
    int loads = 0;
};

// Record i has ID i + 1, size 1000 * (i + 1) and day i % 28 + 1. CLIP0001 to CLIP0028 get days 1
// to 28 and CLIP0029 starts at day 1 again. Sorting by size therefore gives the same order as
// sorting by name.
QJsonArray clips(int n) {
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(rec(i + 1, QString("CLIP%1.mxf").arg(i + 1, 4, 10, QChar('0')), 1000 * (i + 1), i % 28 + 1));
    return a;
}

} // namespace

// Everything the user set up is compared after a reload that delivers the same records, so a
// difference can come only from the list's own saving and restoring.
TEST_F(FileListTest, TheFirstLoadShowsNewestFirstAndTheViewStateSurvivesAReload) {
    QJsonArray records = clips(30);
    records.append(rec(100, "Folder", 0, 3, -1, true));
    records.append(rec(101, "inner.mxf", 5, 4, 100));
    load(records);
    // Date, newest first (days 28 .. 1, a folder among its date's files; folders go as the sorter ranks).
    ASSERT_EQ(list->treeModel()->getSortColumn(), 1);
    EXPECT_EQ(list->treeModel()->getSortOrder(), int(Qt::DescendingOrder));
    EXPECT_EQ(cell(shown().first(), 1).left(10), QString("2026-01-28"));
    EXPECT_EQ(cell("CLIP0002.mxf", 2), QString("2.0MB"));

    // The user sorts by name, opens the folder, checks two rows, selects one and scrolls.
    list->treeView()->sortByColumn(0, Qt::AscendingOrder);
    list->treeView()->expand(rowOf("Folder"));
    check("CLIP0003.mxf");
    check("CLIP0020.mxf");
    check("inner.mxf"); // a child: neither saved nor restored, and it makes its folder partial
    // The clip's number equals its ID, so this row must appear as 17 in selectedIds().
    const QModelIndex selected = rowOf("CLIP0017.mxf");
    list->treeView()->setCurrentIndex(selected);
    list->slotClicked(selected);
    EXPECT_EQ(list->selectedIds(), QList<int>{17});
    list->treeView()->verticalScrollBar()->setValue(5);
    // Taken after sorting and expanding, because this is the order the reload has to bring back.
    const QStringList before = shown();

    list->updateFileDateInfo();
    serve(records);
    EXPECT_EQ(list->treeModel()->getSortColumn(), 0);
    EXPECT_EQ(list->treeModel()->getSortOrder(), int(Qt::AscendingOrder));
    EXPECT_EQ(shown(), before);
    EXPECT_TRUE(list->treeView()->isExpanded(rowOf("Folder")));
    EXPECT_EQ(list->treeView()->getCheckState(rowOf("CLIP0003.mxf")), Qt::Checked);
    EXPECT_EQ(list->treeView()->getCheckState(rowOf("CLIP0020.mxf")), Qt::Checked);
    EXPECT_EQ(list->treeView()->getCheckState(rowOf("Folder")), Qt::Checked); // was partial
    EXPECT_EQ(list->treeView()->getCheckState(rowOf("CLIP0004.mxf")), Qt::Unchecked);
    EXPECT_EQ(list->treeView()->currentIndex(), rowOf("CLIP0017.mxf"));
    EXPECT_EQ(list->selectedIds(), QList<int>{17});
    EXPECT_EQ(list->treeView()->verticalScrollBar()->value(), 5);

    // A selected row that is gone: nothing current; the re-announcement gives null and forgets it.
    records.removeAt(16);
    // The entry just removed, index 16, was CLIP0017 with ID 17, the selected one.
    list->updateFileDateInfo();
    serve(records);
    EXPECT_FALSE(list->treeView()->currentIndex().isValid());
    std::vector<FileManagerDefine::_tagFileInfo*> announced;
    QObject::connect(
        list.get(), &FileManagerExplorerFileListWidget::signalRowSelect, list.get(),
        [&](FileManagerDefine::_tagFileInfo* r, FileManagerDefine::_emINFO_TYPE) { announced.push_back(r); });
    // Announces the selected row again through signalRowSelect. With the row gone the signal still
    // comes once, carrying null, so receivers must accept a null record.
    list->getThumbnailPath();
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], nullptr);
    EXPECT_TRUE(list->selectedIds().isEmpty());
}

// Selecting a row is not enough to enable the button; at least one row has to be checked.
TEST_F(FileListTest, TheDeleteButtonFollowsTheCheckedRows) {
    load(clips(3));
    EXPECT_EQ(list->deleteButton()->getButtonState(), BUTTON_STATE_DISABLED);
    list->slotClicked(rowOf("CLIP0001.mxf"));
    EXPECT_EQ(list->deleteButton()->getButtonState(), BUTTON_STATE_DISABLED);
    // A tap on the disabled button leaves it looking disabled and asks nothing.
    QTest::mouseClick(list->deleteButton(), Qt::LeftButton);
    EXPECT_EQ(list->deleteButton()->getButtonState(), BUTTON_STATE_DISABLED);
    EXPECT_TRUE(messages.posts.empty());
    check("CLIP0002.mxf");
    // The tapped row is not the checked one, which shows that the button looks at the checks and
    // not at the row under the tap.
    list->slotClicked(rowOf("CLIP0001.mxf"));
    EXPECT_EQ(list->deleteButton()->getButtonState(), BUTTON_STATE_REST);
}

TEST_F(FileListTest, ARecordingIsRenamedWithItsExtensionAndTheRowsStayWhereTheyWere) {
    load(clips(4));
    list->treeView()->sortByColumn(2, Qt::AscendingOrder); // by size: CLIP0001 .. CLIP0004
    const QStringList before = shown();
    VXFileLineEdit* editor = openEditor("CLIP0002.mxf");
    ASSERT_NE(editor, nullptr);
    // The editor offers the name without its extension and the list puts it back when sending:
    // "ZZZ" goes out as "ZZZ.mxf".
    EXPECT_EQ(editor->text(), QString("CLIP0002"));
    EXPECT_TRUE(keyboard.open);
    type(editor, "ZZZ");
    const QJsonObject sent = peer.call("IFileManagerController", "setName");
    ASSERT_FALSE(sent.isEmpty()) << peer.pending();
    EXPECT_EQ(sent.value("reNameType").toInt(), 3) << QJsonDocument(sent).toJson().toStdString();
    EXPECT_EQ(sent.value("ID").toInt(), 2) << QJsonDocument(sent).toJson().toStdString();
    EXPECT_EQ(sent.value("name").toString(), QString("ZZZ.mxf"));
    EXPECT_FALSE(keyboard.open);
    EXPECT_EQ(list->renameEditor(), nullptr);

    // The one reload keeps the order on screen, though by size nothing moved and by name it would.
    QJsonArray renamed = clips(4);
    // A QJsonArray gives out its objects by value, so the changed copy has to be written back into
    // the array.
    QJsonObject r = renamed[1].toObject();
    r["wstrName"] = "ZZZ.mxf";
    renamed[1] = r;
    // The sort is changed between the rename and its reload, so the rows must keep the order they
    // have when the reload arrives, not the one they had when the name was sent.
    list->treeView()->sortByColumn(0, Qt::AscendingOrder);
    const QStringList byName = shown();
    serve(renamed);
    // Expected is CLIP0001, ZZZ, CLIP0003, CLIP0004. A fresh sort by name would have moved ZZZ to
    // the end.
    QStringList expected = byName;
    expected.replace(expected.indexOf("CLIP0002.mxf"), "ZZZ.mxf");
    EXPECT_EQ(shown(), expected);
    (void)before;
}

TEST_F(FileListTest, NameClashesAreRefusedIgnoringCaseAndAnUnchangedNameSendsNothing) {
    load(clips(3));
    VXFileLineEdit* editor = openEditor("CLIP0001.mxf");
    ASSERT_NE(editor, nullptr);
    // The clash is found on the full name: the typed text becomes clip0003.mxf, which equals
    // CLIP0003.mxf apart from case.
    type(editor, "clip0003"); // CLIP0003.mxf exists
    ASSERT_FALSE(messages.posts.empty());
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_2003);
    EXPECT_EQ(messages.posts.back().text, QString("clip0003.mxf"));
    EXPECT_TRUE(peer.noCall("IFileManagerController", "setName"));
    // Closing the box resumes the edit on the old name.
    keyboard.open = false;
    messages.close(MessageDef::ID_2003, kYes);
    // A refused name keeps the same editor object alive, unlike an accepted one, so the pointer
    // can be used further here.
    ASSERT_EQ(list->renameEditor(), editor);
    EXPECT_EQ(editor->text(), QString("CLIP0001"));
    EXPECT_TRUE(keyboard.open);

    // An empty name: ID_2051, the file's edit resumes.
    type(editor, "");
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_2051);
    messages.close(MessageDef::ID_2051, kYes);
    EXPECT_EQ(list->renameEditor(), editor);

    // The current name unchanged: the editor closes, nothing is sent, nothing reloaded.
    type(editor, "CLIP0001");
    EXPECT_EQ(list->renameEditor(), nullptr);
    EXPECT_FALSE(keyboard.open);
    EXPECT_TRUE(peer.noCall("IFileManagerController", "setName"));
    EXPECT_TRUE(peer.noCall("IFileManagerController", "initializeRecodingList"));
}

// The editor refuses input key by key, while typing; nothing is committed in this test.
TEST_F(FileListTest, RefusedCharactersAndLengthsShowTheirLimitCodes) {
    load(clips(1));
    VXFileLineEdit* editor = openEditor("CLIP0001.mxf");
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClicks(editor, "a/b");
    EXPECT_EQ(editor->text(), QString("ab"));
    ASSERT_FALSE(keyboard.codes.empty());
    // Searches the whole vector, because the keys typed after the refused slash can add codes of
    // their own behind 4001.
    EXPECT_NE(std::find(keyboard.codes.begin(), keyboard.codes.end(), 4001), keyboard.codes.end());
    QTest::keyClicks(editor, "..");
    EXPECT_EQ(editor->text(), QString("ab"));
    // Emptied so that the 4002 looked for below can only come from the length limit.
    keyboard.codes.clear();
    QTest::keyClicks(editor, QString(21, QChar('x'))); // 23 characters: fits
    EXPECT_EQ(editor->text().size(), 23);
    QTest::keyClicks(editor, "y");
    EXPECT_EQ(editor->text().size(), 23);
    EXPECT_NE(std::find(keyboard.codes.begin(), keyboard.codes.end(), 4002), keyboard.codes.end());
    EXPECT_TRUE(keyboard.lastMessage.contains("23")) << keyboard.lastMessage.toStdString();
    // An acceptable text clears the balloon.
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(keyboard.codes.back(), 0);
}

// Title names have no extension, so they are sent exactly as typed.
TEST_F(FileListTest, InTheTitleListFoldersMayTakeFileNamesAndATitlerNoticeClosesTheEditor) {
    list->setCurrView(FileManagerDefine::INFO_TYPE_TITLE);
    connect(FileManagerDefine::INFO_TYPE_TITLE);
    const QJsonArray titles{rec(1, "Folder", 0, 1, -1, true), rec(2, "NEWS", 3, 2), rec(3, "inner", 3, 3, 1),
                            rec(4, "other", 3, 4)};
    explorer->getTitleResource();
    serve(titles, "Title");
    list->treeView()->expand(rowOf("Folder"));

    // A file may take a name used inside a folder; a folder may take a file's name.
    struct Case {
        const char* row;
        const char* typed;
        int id;
    } cases[] = {{"other", "INNER", 4}, {"Folder", "news", 1}};
    // "INNER" is free for "other" because "inner" lies inside folder 1 and not beside it. "news"
    // is free for the folder because NEWS is a file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        VXFileLineEdit* editor = openEditor(c.row);
        ASSERT_NE(editor, nullptr);
        type(editor, c.typed);
        const QJsonObject sent = peer.call("IFileManagerController", "setName");
        EXPECT_EQ(sent.value("ID").toInt(), c.id) << peer.pending();
        EXPECT_EQ(sent.value("name").toString(), QString(c.typed));
        // The unchanged records are served after each rename, so the next case finds its row under
        // the old name.
        serve(titles, "Title");
    }
    // The folder rename's own name notice does not reload the list again.
    peer.send({{"to", "fmnotify"},
               {"method", "updateFolderNameInCurrentProjectNotify"},
               {"values", QJsonObject{}}});
    // The list's own folder rename accounts for one notice. That one is used up here, which is why
    // an identical second notice does cause a reload.
    EXPECT_TRUE(peer.noCall("IFileManagerController", "initializeTitleList", 500));
    // Another one (someone else's rename) does.
    peer.send({{"to", "fmnotify"},
               {"method", "updateFolderNameInCurrentProjectNotify"},
               {"values", QJsonObject{}}});
    serve(titles, "Title");

    VXFileLineEdit* editor = openEditor("other");
    ASSERT_NE(editor, nullptr);
    peer.send({{"to", "fmnotify"}, {"method", "updateTitlerOrderNotify"}, {"values", QJsonObject{}}});
    // The notice closes the editor without Return. The text in it is dropped, and the check at the
    // end confirms that no setName was sent.
    ASSERT_TRUE(waitFor([&] { return list->renameEditor() == nullptr; }));
    EXPECT_FALSE(keyboard.open);
    serve(titles, "Title");
    EXPECT_TRUE(peer.noCall("IFileManagerController", "setName"));
}

namespace {
// Builds the back-end's notice for one deleted entry. The percent is a fraction from 0 to 1 for
// the whole job, and a msgType other than 0 makes the list ignore the notice.
QJsonObject deleted(int id, double percent, int msgType = 0) {
    return {{"to", "fmnotify"},
            {"method", "deleteNotify"},
            {"values", QJsonObject{{"ID", id}, {"fileType", 3}, {"msgType", msgType}, {"percent", percent}}}};
}
} // namespace

TEST_F(FileListTest, OneEntryIsDeletedWithoutCancelAndItsRowGoesWithItsNotice) {
    std::vector<std::pair<std::wstring, bool>> told;
    // The hook is told the category, the name and whether the entry was a folder, so the name has
    // to be read before the row is removed.
    list->addDeletedHook([&](FileManagerDefine::_emINFO_TYPE c, const std::wstring& name, bool folder) {
        EXPECT_EQ(c, FileManagerDefine::INFO_TYPE_RECORDING);
        told.emplace_back(name, folder);
    });
    QJsonArray records = clips(3);
    records.append(rec(10, "Folder", 0, 9, -1, true));
    records.append(rec(11, "inner.mxf", 1, 9, 10));
    load(records);
    // Releasing outside the button does nothing.
    check("CLIP0002.mxf");
    list->slotBtnDeleteClick(true);
    EXPECT_TRUE(messages.posts.empty());

    list->slotBtnDeleteClick(false);
    // One entry is asked about by name with ID_1001; several get ID_1009 without a text. Declining
    // leaves the check mark, so the next click asks about the same row again.
    ASSERT_EQ(messages.ids(), std::vector<int>{MessageDef::ID_1001});
    EXPECT_EQ(messages.posts[0].text, QString("CLIP0002.mxf"));
    messages.close(MessageDef::ID_1001, kNo);
    EXPECT_TRUE(peer.noCall("IFileManagerController", "deleteInfo"));

    list->slotBtnDeleteClick(false);
    messages.close(MessageDef::ID_1001, kYes);
    ASSERT_EQ(messages.posts.back().id, MessageDef::ID_0008);
    EXPECT_EQ(messages.posts.back().box, 15); // one entry: no Cancel
    EXPECT_EQ(messages.posts.back().text, QString("0"));
    const QJsonObject sent = peer.call("IFileManagerController", "deleteInfo");
    EXPECT_EQ(sent.value("fileType").toInt(), 3) << QJsonDocument(sent).toJson().toStdString();
    EXPECT_EQ(sent.value("deleteList").toArray(), QJsonArray{2});

    // Emptied so that ids() below lists just what the final notice causes.
    messages.posts.clear();
    peer.send(deleted(2, 1.0));
    ASSERT_TRUE(waitFor([&] { return !rowOf("CLIP0002.mxf").isValid(); }));
    EXPECT_EQ(told, (std::vector<std::pair<std::wstring, bool>>{{L"CLIP0002.mxf", false}}));
    ASSERT_EQ(messages.ids(), (std::vector<int>{MessageDef::ID_0008, MessageDef::ID_0018}));
    // A text of 200 is no percentage: it ends the progress box, here after the last entry and in
    // the next test after a cancel.
    EXPECT_EQ(messages.posts[0].text, QString("200"));
    EXPECT_EQ(list->deleteButton()->getButtonState(), BUTTON_STATE_DISABLED);
    records.removeAt(1);
    // The list asks for a reload by itself once the deletion is complete, so the records served
    // must already lack the deleted clip.
    serve(records);
    messages.close(MessageDef::ID_0018, kYes);
    EXPECT_FALSE(peer.call("IFileManagerController", "getRemainDisk").isEmpty());

    // A folder with a checked child: only the folder is sent.
    check("Folder");
    list->slotBtnDeleteClick(false);
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_1001);
    EXPECT_EQ(messages.posts.back().text, QString("Folder"));
    messages.close(MessageDef::ID_1001, kYes);
    EXPECT_EQ(peer.call("IFileManagerController", "deleteInfo").value("deleteList").toArray(),
              QJsonArray{10});
}

// Cancelling takes two steps. The first Cancel just pauses the back-end and asks ID_1010; that
// answer then either resumes the deletion or sends the real cancel.
TEST_F(FileListTest, SeveralEntriesShowProgressAndCancelPausesThenResumesOrCancels) {
    QJsonArray records = clips(4);
    load(records);
    check("CLIP0001.mxf");
    check("CLIP0003.mxf");
    check("CLIP0004.mxf");
    list->slotBtnDeleteClick(false);
    ASSERT_EQ(messages.posts.back().id, MessageDef::ID_1009);
    EXPECT_TRUE(messages.posts.back().text.isEmpty());
    messages.close(MessageDef::ID_1009, kYes);
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_0008);
    EXPECT_EQ(messages.posts.back().box, -1); // the box's default: with Cancel
    QJsonArray ids = peer.call("IFileManagerController", "deleteInfo").value("deleteList").toArray();
    std::vector<int> sorted;
    for (const QJsonValue& v : ids)
        sorted.push_back(v.toInt());
    // The order in which the IDs are sent is not part of what is checked, so they are compared
    // sorted.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 3, 4}));

    // Rows vanish one by one; the bar shows the integer part; other message types are skipped.
    peer.send(deleted(3, 0.339));
    ASSERT_TRUE(waitFor([&] { return !rowOf("CLIP0003.mxf").isValid(); }));
    // 0.339 is 33.9 percent and shows as 33: the fraction is cut off, not rounded.
    EXPECT_EQ(messages.posts.back().text, QString("33"));
    peer.send(deleted(4, 0.5, 1));
    // That nothing happens can be seen only by letting time pass, so this waits 500 ms and expects
    // the row to be still there.
    EXPECT_FALSE(waitFor([&] { return !rowOf("CLIP0004.mxf").isValid(); }, 500));

    // Cancel, then No: paused, the bar again, resumed.
    messages.close(MessageDef::ID_0008, kCancel);
    EXPECT_FALSE(peer.call("IFileManagerController", "deletePause").isEmpty()) << peer.pending();
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_1010);
    messages.close(MessageDef::ID_1010, kNo);
    // Exactly one showBar(true) so far: declining the cancel brings the bar back instead of
    // posting a new box.
    EXPECT_EQ(messages.bars, std::vector<bool>{true});
    EXPECT_FALSE(peer.call("IFileManagerController", "deleteResume").isEmpty());
    peer.send(deleted(4, 0.66));
    ASSERT_TRUE(waitFor([&] { return !rowOf("CLIP0004.mxf").isValid(); }));
    EXPECT_EQ(messages.posts.back().text, QString("66"));

    // Cancel, then Yes: the cancel is sent; its reply closes the bar and shows ID_0009.
    messages.close(MessageDef::ID_0008, kCancel);
    // Takes the pause request off the peer; its arrival was already checked on the first Cancel.
    peer.call("IFileManagerController", "deletePause");
    messages.close(MessageDef::ID_1010, kYes);
    EXPECT_FALSE(peer.call("IFileManagerController", "cancelOption").isEmpty());
    // The list ends the deletion when this reply arrives, not when the cancel is sent.
    peer.reply("fm", "cancelOptionCallBack", {{"clientID", 11}});
    ASSERT_TRUE(waitFor([&] { return messages.posts.back().id == MessageDef::ID_0009; }));
    EXPECT_EQ(messages.posts[messages.posts.size() - 2].text, QString("200"));
    // A late notice no longer removes rows.
    peer.send(deleted(1, 0.9));
    EXPECT_FALSE(waitFor([&] { return !rowOf("CLIP0001.mxf").isValid(); }, 500));
    messages.close(MessageDef::ID_0009, kYes);
    records.removeAt(3);
    // The higher index went first, so that index 2 is still CLIP0003 here. CLIP0001 was in the
    // deletion but outlived it through the cancel, which leaves two rows.
    records.removeAt(2);
    serve(records);
    EXPECT_EQ(shown().size(), 2);
}

TEST_F(FileListTest, ARunningRecordingIsMarkedLockedAndItsSizeFollowsTheFileOnEveryTick) {
    const std::filesystem::path folder = root.data() / "rec";
    std::filesystem::create_directories(folder);
    const QString dir = QString::fromStdString(folder.string());
    auto write = [&](size_t bytes) {
        // The temporary stream is closed at the end of the statement, so the file has its full
        // size before the next line runs. Truncating makes the size exactly the given number of
        // bytes.
        std::ofstream(folder / "LIVE.mxf", std::ios::binary | std::ios::trunc) << std::string(bytes, 'x');
    };
    write(2000);
    QJsonArray records = clips(2);
    // The record claims a size of 1, which differs from the real file, so the sizes checked below
    // must have come from the disk.
    records.append(rec(7, "LIVE.mxf", 1, 5, -1, false, dir));
    load(records);

    // The name comes without an extension and still matches LIVE.mxf. The start also asks for a
    // reload, which serve() answers below.
    list->slotRecordingOrStreamingIsStart(true, "LIVE");
    EXPECT_TRUE(list->refreshTimer()->isActive());
    EXPECT_EQ(list->refreshTimer()->interval(), 3000);
    serve(records);
    const QModelIndex live = rowOf("LIVE.mxf");
    ASSERT_TRUE(live.isValid());
    EXPECT_TRUE(list->treeView()->isRecording(live));
    EXPECT_FALSE(list->treeView()->isRecording(rowOf("CLIP0001.mxf")));
    EXPECT_FALSE(list->treeModel()->getAttribute(34, live).toBool()); // not renamable
    EXPECT_FALSE(list->treeView()->getCheckable(live));               // nor checkable
    EXPECT_TRUE(list->treeView()->getCheckable(rowOf("CLIP0001.mxf")));
    // Loading already read the file: 2000 B is 2 kB.
    EXPECT_EQ(cell("LIVE.mxf", 2), QString("0.0MB"));

    // The file grows; each injected tick shows its size, in units of 1024.
    write(3 * 1024 * 1000);
    // Calls the timer's slot directly, so the test need not wait 3000 ms for a tick.
    list->slotRefreshDateAndSize();
    EXPECT_EQ(cell("LIVE.mxf", 2), QString("3.0MB"));
    // 3 * 1024 * 1000 bytes are 3072 units of 1000, the number held here beside the text; 3072 /
    // 1024 gives the 3.0MB of the cell.
    EXPECT_DOUBLE_EQ(
        list->treeModel()->getAttribute(50, rowOf("LIVE.mxf").sibling(rowOf("LIVE.mxf").row(), 2)).toDouble(),
        3072.0);
    EXPECT_FALSE(peer.call("IFileManagerController", "getRemainDisk").isEmpty());
    // While a reload is pending a tick changes nothing.
    list->updateFileDateInfo();
    write(5 * 1024 * 1000);
    list->slotRefreshDateAndSize();
    EXPECT_EQ(cell("LIVE.mxf", 2), QString("3.0MB"));
    serve(records);
    // The load reads the file by itself, so the size written during the pending reload appears
    // without another tick.
    EXPECT_EQ(cell("LIVE.mxf", 2), QString("5.0MB"));

    // Forced onto the row, a check mark still does not delete the file being written.
    list->treeModel()->setAttribute(10, int(Qt::Checked), rowOf("LIVE.mxf"));
    list->slotBtnDeleteClick(false);
    EXPECT_TRUE(messages.posts.empty());

    // A second start with the same name is kept once; the stop clears every mark at the reload.
    list->slotRecordingOrStreamingIsStart(true, "LIVE");
    EXPECT_EQ(list->runningNames(), QStringList{"LIVE"});
    serve(records);
    // The name differs from the running one on purpose: a stop ends the marking whatever name it
    // carries. The timer stops at once, while the row's mark goes with the reload.
    list->slotRecordingOrStreamingIsStart(false, "OTHER");
    EXPECT_FALSE(list->refreshTimer()->isActive());
    serve(records);
    EXPECT_FALSE(list->treeView()->isRecording(rowOf("LIVE.mxf")));
    EXPECT_TRUE(list->treeView()->getCheckable(rowOf("LIVE.mxf")));
}

TEST_F(FileListTest, TheRemainLineShowsMegaGigaAndTeraBytesAndTheUsedBar) {
    // Units change at 1000 here, not at 1024: 999900 kB is still 999.9MB and 1000000 kB is 1.0GB.
    // Terabytes are the largest unit, so 2.5e12 kB shows as 2500.0TB. The bar cuts fractions off,
    // so 0.999 gives 99.
    struct Case {
        double kiloBytes;
        float used;
        const char* text;
        int bar;
    } cases[] = {
        {999900, 0.5f, "Remain: 999.9MB", 50}, {1000000, 0.999f, "Remain: 1.0GB", 99},
        {1e9, 0.0f, "Remain: 1.0TB", 0},       {2.5e12, 1.0f, "Remain: 2500.0TB", 100},
        {0, 0.25f, "Remain: 0.0MB", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ISubDiskController::getInstance()->getLocalDiskRemainInfo();
        peer.call("IFileManagerController", "getRemainDisk");
        peer.reply("fm", "getRemainDiskCallBack",
                   {{"clientID", 11}, {"remainDiskSize", c.kiloBytes}, {"usedDiskPercent", c.used}});
        // Neighbouring cases have different texts, so this wait cannot be satisfied by the text
        // left from the case before.
        ASSERT_TRUE(waitFor([&] { return list->remainLabel()->text() == c.text; }))
            << list->remainLabel()->text().toStdString();
        EXPECT_EQ(list->remainBar()->value(), c.bar);
    }
}

// The controller drops its record when the next transfer of the category starts; until that list
// arrives the rows, the selection and the running row must still be readable (ASan checks the reads).
TEST_F(FileListTest, TheListStaysReadableWhileTheNextTransferRuns) {
    const QJsonArray records = clips(3);
    load(records);
    list->slotRecordingOrStreamingIsStart(true, "CLIP0003");
    serve(records);
    const QModelIndex two = rowOf("CLIP0002.mxf");
    list->treeView()->setCurrentIndex(two);
    list->slotClicked(two);

    // Kept for comparing addresses only. The controller drops this record below, so it must not be
    // read through the pointer afterwards.
    FileManagerDefine::_tagFileParam* before = explorer->getRecodingData();
    explorer->getRecodingResource();
    peer.call("IFileManagerController", "initializeRecodingList");
    // Only the start of the transfer is answered. No batch follows, which holds the list in the
    // state between two records for the rest of the test.
    peer.reply("fm", "initializeRecodingListCallBack", {{"total", 3}});
    ASSERT_TRUE(waitFor([&] { return explorer->getRecodingData() != before; }));

    std::vector<std::wstring> announced;
    QObject::connect(list.get(), &FileManagerExplorerFileListWidget::signalRowSelect, list.get(),
                     [&](FileManagerDefine::_tagFileInfo* r, FileManagerDefine::_emINFO_TYPE) {
                         // Copies the name while the signal is being delivered, so the test keeps
                         // no pointer to the record; null becomes an empty string.
                         announced.push_back(r ? r->wstrName : L"");
                     });
    list->getThumbnailPath();
    list->treeView()->setCurrentIndex(rowOf("CLIP0001.mxf"));
    list->slotClicked(rowOf("CLIP0001.mxf"));
    list->slotRefreshDateAndSize();
    check("CLIP0001.mxf");
    list->slotBtnDeleteClick(false);
    // CLIP0002 comes from getThumbnailPath, which announces the old selection again, and CLIP0001
    // from the tap after it.
    EXPECT_EQ(announced, (std::vector<std::wstring>{L"CLIP0002.mxf", L"CLIP0001.mxf"}));
    EXPECT_EQ(messages.posts.back().text, QString("CLIP0001.mxf"));
}

TEST_F(FileListTest, TheTitlersOpenFolderCanBeNeitherCheckedNorRenamedAndComesBackCheckedWhenItCloses) {
    list->setCurrView(FileManagerDefine::INFO_TYPE_TITLE);
    connect(FileManagerDefine::INFO_TYPE_TITLE);
    const QJsonArray titles{rec(1, "News", 0, 1, -1, true), rec(2, "Sport", 0, 2, -1, true),
                            rec(3, "a", 3, 3, 1)};
    explorer->getTitleResource();
    serve(titles, "Title");
    check("News");
    list->slotClicked(rowOf("News"));
    ASSERT_EQ(list->deleteButton()->getButtonState(), BUTTON_STATE_REST);

    peer.send({{"to", "fmnotify"},
               {"method", "titlerEditStatusNotify"},
               {"values", QJsonObject{{"wstrFolderName", "/data/Titles/News"}}}});
    // The notice names the folder as /data/Titles/News while the record's path is /files/News, so
    // the row is matched by the last part of the path.
    ASSERT_TRUE(waitFor([&] { return !list->treeView()->getCheckable(rowOf("News")); })) << peer.pending();
    EXPECT_FALSE(list->treeModel()->getAttribute(34, rowOf("News")).toBool());
    EXPECT_TRUE(list->treeView()->getCheckable(rowOf("Sport")));
    // It was the only checked row: nothing is left to delete.
    EXPECT_EQ(list->deleteButton()->getButtonState(), BUTTON_STATE_DISABLED);
    // Reloads while it is open keep it locked.
    list->updateFileDateInfo();
    serve(titles, "Title");
    EXPECT_FALSE(list->treeView()->getCheckable(rowOf("News")));

    peer.send({{"to", "fmnotify"},
               {"method", "titlerEditEndStatusNotify"},
               {"values", QJsonObject{{"wstrFolderName", "/data/Titles/News"}}}});
    // The end notice makes the list ask for a reload by itself, and the lock is checked after that
    // reload.
    serve(titles, "Title");
    EXPECT_TRUE(list->treeView()->getCheckable(rowOf("News")));
    // The lock hid the check mark from the delete button but did not forget it: the mark News had
    // before is back, and the button is enabled again.
    EXPECT_EQ(list->treeView()->getCheckState(rowOf("News")), Qt::Checked);
    EXPECT_EQ(list->deleteButton()->getButtonState(), BUTTON_STATE_REST);
    EXPECT_FALSE(peer.call("IFileManagerController", "getRemainDisk").isEmpty());

    // A project save reloads only the project list.
    emit explorer->signalSaveProjectNotify();
    EXPECT_TRUE(peer.noCall("IFileManagerController", "initializeProjectList", 300));
    EXPECT_TRUE(peer.noCall("IFileManagerController", "initializeTitleList", 300));
    // The same signal is sent again with only the view changed, so it is the current category that
    // decides whether a project save causes a reload.
    list->setCurrView(FileManagerDefine::INFO_TYPE_PROJECT);
    emit explorer->signalSaveProjectNotify();
    EXPECT_FALSE(peer.call("IFileManagerController", "initializeProjectList").isEmpty());
}
