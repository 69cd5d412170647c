// The camera snapshot pane against a fake camera controller: "Off" and sixteen slots, recall, save
// with its free-space check and its picture kept inside the project's folder, rename, delete, the menu
// by slot kind, the selection following inputs and scenes, and a pane first shown after all that
// reached it hidden drawn as one made whole at the start.
#include "OptionTestSupport.h"
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpaneloptions/CameraOptionView.h>
#include <mainpaneloptions/OptionMenu.h>

#include <mainpanellists/ListControllers.h>
#include <mainpanellists/SceneThumbnail.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <vxtoolkit/VXLineEdit.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Calls that change something or load data are appended to `calls` as text, so one comparison of
// string lists checks which calls were made, with what arguments and in what order. The getters
// are left out of the record, so an exact comparison does not depend on how often the pane asks
// for the current camera or snapshot.
class FakeCameras : public IMainCameraController {
public:
    // Handed out by address from loadCameraData, so a test changes what the next load yields by
    // editing this list in place.
    SnapshotList list;
    QStringList calls;
    // The tests use 0 and -1 for "no camera" and positive ids for a camera.
    int camera = 1;
    // -1 stands for no current snapshot; the pane then selects "Off".
    int current = -1;
    // Makes loadCameraData return null while the call is still recorded.
    bool nullList = false;
    void setMainPanelFactory(MainPanelFactory*) override {}
    const SnapshotList* loadCameraData(int id) override {
        calls << QString("loadCameraData %1").arg(id);
        return nullList ? nullptr : &list;
    }
    void selectSnapshot(int id) override { calls << QString("selectSnapshot %1").arg(id); }
    void saveSnapshot(int id) override { calls << QString("saveSnapshot %1").arg(id); }
    void renameSnapshot(int id, std::wstring name) override {
        calls << QString("renameSnapshot %1 %2").arg(id).arg(QString::fromStdWString(name));
    }
    void deleteSnapshot(int id) override { calls << QString("deleteSnapshot %1").arg(id); }
    // Searches by snapshot id, not by position, and gives null when no item matches. With
    // `current` at -1, getCurrentCameraDataItem therefore yields null, since the tests number
    // their snapshots from 1.
    Snapshot getCameraDataItem(int id) override {
        for (auto& s : list)
            if (s->iSsID == id)
                return s;
        return nullptr;
    }
    void setCamUUID(int) override {}
    void setCurrentCameraDataItem(Snapshot) override {}
    void setCurrentSnapshotID(int id) override { current = id; }
    int getCurrentSnapshotID() override { return current; }
    Snapshot getCurrentCameraDataItem() override { return getCameraDataItem(current); }
    int getCurrentCameraID() override { return camera; }
    bool isSnapshotItemExitBySnapshotId(int, int) override { return true; }
};

// Supplies the picture for a save without live video. `grabs` tells a test whether a save got as
// far as taking a picture.
class FakeInputViews : public IInputVideoViewManager {
public:
    int grabs = 0;
    void addInputVideoView(std::set<GLVideoView*>&) override {}
    void removeInputVideoView(std::set<GLVideoView*>&) override {}
    void removeAllInputVideoView() override {}
    // The view pointer is not looked at, which lets the fixture hand the pane an address that is
    // no real view. The red 240x135 image is what a saved file must later measure.
    void getInputThumbnail(GLVideoView*, QImage* image) override {
        ++grabs;
        *image = QImage(240, 135, QImage::Format_RGB32);
        image->fill(QColor(200, 40, 40));
    }
    void addMaskWidget(std::set<GLVideoView*>&) override {}
    void removeMaskWidget() override {}
};

// Keeps each posted message as its id followed by its first text. The box type and the second text
// are dropped, so an expectation such as "13 Preset 1" holds whichever of the overloads with a
// text is called.
class FakeMessages : public IMainMessageController {
public:
    QStringList posts;
    void initialize(MainPanelFactory*) override {}
    void postMessage(MessageDef::Message_ID id) override { posts << QString::number(id); }
    void postMessage(MessageDef::Message_ID id, QString t) override {
        posts << QString("%1 %2").arg(id).arg(t);
    }
    void postMessage(MessageDef::Message_ID id, QString t, QString) override {
        posts << QString("%1 %2").arg(id).arg(t);
    }
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType, QString t) override {
        posts << QString("%1 %2").arg(id).arg(t);
    }
    void setMessageMainWindow(QWidget*) override {}
    bool GetMianIsTop() override { return true; }
    QMap<int, QString>* getMapData() override { return nullptr; }
    void closeMessage(MessageDefine::_emCloseType, MessageDef::Message_ID) override {}
    void initFinish() override {}
};

// Holds one shown pane in an exposed window, with fakes behind it and a temporary project folder.
// Tests set the fakes' fields, call a pane slot to make it read them, then drive the list and menu
// through their signals and compare the records.
class CameraTest : public vxtest::ToolkitTest {
protected:
    // The base set-up runs before tempRoot is used. The project folder and the shared services are
    // in place before the pane is constructed, and the pane gets its controller before it is first
    // shown.
    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        project = QString::fromStdString(tempRoot.sys("/project").string());
        QDir().mkpath(project);
        // Points the thumbnail code at the temporary folder; the save tests choose paths inside
        // and outside it.
        SceneThumbnail::setProjectFolderForTest(project.toStdWString());
        mainpanellists::Services s;
        s.messages = &messages;
        s.appEvents = &appEvents;
        // The services are global and hold addresses of this fixture's members, so TearDown must
        // replace them before the fixture goes away.
        mainpanellists::setServices(s);
        window.reset(vxtest::exposedWindow(559, 1068));
        pane = new CameraOptionView(&font, window.get());
        pane->setCameraController(&controller);
        pane->setInputVideoViewManager(&views);
        // The pane asks for its video view by signal and is answered during the emit by a call
        // back into it. The fixture's own address serves as a non-null token and must not be
        // dereferenced as a view.
        QObject::connect(pane, &CameraOptionView::signalGetVideoView, pane,
                         [this](int) { pane->setCurrentVideoView(reinterpret_cast<GLVideoView*>(this)); });
        pane->show();
        QApplication::processEvents();
    }
    // The window goes first and takes the pane with it, while the fakes and services the pane
    // points to still exist. The two global settings are then put back for the next test.
    void TearDown() override {
        window.reset();
        mainpanellists::setServices({});
        SceneThumbnail::setProjectFolderForTest(L"");
        vxtest::ToolkitTest::TearDown();
    }
    // A stored snapshot whose thumbnail exists in the project's folder.
    void fill(int count) {
        controller.list.clear();
        // Ids start at 1 so that snapshot i belongs to the item at index i; index 0 is "Off".
        for (int i = 1; i <= count; ++i) {
            const QString path = project + QString("/ss%1.png").arg(i);
            // Larger than the 240x135 a slot shows, so a test of the slot's image size also proves
            // the picture was scaled.
            QImage img(320, 180, QImage::Format_RGB32);
            // Each picture gets its own green: 50 for the first, 240 for the twentieth, which is
            // the largest count used and still fits a colour channel.
            img.fill(QColor(40, 40 + i * 10, 90));
            img.save(path);
            auto s = optionstest::snapshot(i, path.toStdWString(), false);
            s->wstrSsName = L"Preset " + std::to_wstring(i);
            controller.list.push_back(s);
        }
    }
    // Emits the list's release signal directly instead of sending mouse events, so the result does
    // not depend on scrolling or on where the row lies. Index 0 is "Off" and index n is slot n.
    void tap(int index) {
        CameraBaseItemWidget* i = pane->getItems()[index];
        emit pane->getList()->widgetItemReleased(i, QPoint(100, 70), pane->getList());
        QApplication::processEvents();
    }
    // The long hold opens the menu for that item and makes it the pressed one, which the menu's
    // entries then act on. It must come before choose() or enables().
    void hold(int index) {
        CameraBaseItemWidget* i = pane->getItems()[index];
        emit pane->getList()->widgetItemLongHold(i, QPoint(100, 70), pane->getList());
        QApplication::processEvents();
    }
    // Needs a menu opened by hold(). Entries count from 0: save, rename, delete. The menu is
    // hidden before its signal is emitted, so the action runs with the menu closed. A failed
    // assertion here leaves this helper but not the calling test.
    void choose(int entry) {
        SnapshotMenu* m = pane->getMenu();
        ASSERT_NE(m, nullptr);
        m->hide();
        emit m->triggered(m->actions().value(entry));
        QApplication::processEvents();
    }
    // The flags come in the menu's order: save, rename, delete.
    QList<bool> enables() {
        QList<bool> r;
        for (QAction* a : pane->getMenu()->actions())
            r << a->isEnabled();
        return r;
    }
    QString project;
    FakeCameras controller;
    FakeInputViews views;
    FakeMessages messages;
    optionstest::FakeAppEvents appEvents;
    // The pane is given this font's address, so it must outlive the pane. The language step of the
    // last test changes its family in place.
    QFont font;
    std::unique_ptr<QWidget> window;
    // Owned by the window as a child widget. The last test deletes it and builds its own panes.
    CameraOptionView* pane = nullptr;
};

// Three list lengths cover fewer snapshots than slots, exactly as many, and more. With 20 in the
// list, snapshots 17 to 20 get no slot and 16 items count as stored.
TEST_F(CameraTest, OffAndSixteenSlotsShowTheFirstSixteenOfAnyList) {
    struct Case {
        int count;
        int stored;
    };
    for (Case c : {Case{10, 10}, Case{16, 16}, Case{20, 16}}) {
        SCOPED_TRACE(c.count);
        fill(c.count);
        // Selecting an input makes the pane load the list again, so each round replaces the slots
        // of the one before.
        pane->slotSelectInput(false);
        // Sixteen slots and "Off", however long the list is.
        ASSERT_EQ(pane->getList()->count(), 17);
        EXPECT_EQ(pane->getSelectedItem(), pane->getItems()[0]);
        int stored = 0;
        for (int i = 1; i <= 16; ++i) {
            CameraBaseItemWidget* item = pane->getItems()[i];
            // A slot's own id is its place and holds even when nothing is stored there; the
            // snapshot id below is checked for stored slots.
            EXPECT_EQ(item->getSelfSnapShotID(), i);
            if (!item->isEmpty()) {
                ++stored;
                EXPECT_EQ(item->getSnapshotID(), i);
                // 320x180 scaled by 0.75.
                EXPECT_EQ(item->getImage().size(), QSize(240, 135));
            }
        }
        EXPECT_EQ(stored, c.stored);
    }
}

// Without a camera behind NEXT's input (the pane opens all the same) the list is disabled under a note
// that says why, in the panel's grey on the pane's ground; a camera chosen enables it again.
TEST_F(CameraTest, WithoutACameraTheSlotsAreDisabledUnderANoteThatSaysWhy) {
    fill(2);
    // Both values mean that no camera belongs to the input, and both must lead to the same note.
    for (int camera : {-1, 0}) {
        SCOPED_TRACE(camera);
        controller.camera = camera;
        pane->slotSelectInput(false);
        QApplication::processEvents();
        EXPECT_FALSE(pane->getList()->isEnabled());
        ASSERT_TRUE(pane->getNoCameraNote()->isVisible());
        EXPECT_EQ(pane->getNoCameraNote()->text(), CameraOptionView::noCameraText());
        EXPECT_TRUE(pane->getNoCameraNote()->text().contains("Remote Control"));
        const QRect note(pane->getNoCameraNote()->mapTo(window.get(), QPoint()),
                         pane->getNoCameraNote()->size());
        // Taken from the screen, not from a widget grab, so the contrast is measured on what is
        // really displayed.
        const QImage shot = vxtest::screenOf(window.get());
        vxtest::keepPicture(shot, "camera_pane_without_camera");
        // The inset of 10 pixels keeps the note's edges, and whatever lies around it, out of the
        // measurement.
        EXPECT_GE(vxtest::textContrast(shot, note.adjusted(10, 10, -10, -10)), 4.5);
    }
    // The loop left the list disabled, so this checks the way back and not the initial state.
    controller.camera = 1;
    pane->slotSelectInput(false);
    QApplication::processEvents();
    EXPECT_TRUE(pane->getList()->isEnabled());
    EXPECT_FALSE(pane->getNoCameraNote()->isVisible());
    // A scene without a camera disables it again.
    controller.camera = -1;
    pane->slotSelectScene();
    EXPECT_FALSE(pane->getList()->isEnabled());
    EXPECT_TRUE(pane->getNoCameraNote()->isVisible());
}

// Runs without any load: these are the pictures the pane has from its own construction, in the
// same 240x135 as a stored thumbnail.
TEST_F(CameraTest, EmptySlotsAndOffShowTheirBuiltInPictures) {
    EXPECT_EQ(pane->getItems()[0]->getImage().size(), QSize(240, 135));
    EXPECT_EQ(pane->getItems()[5]->getImage().size(), QSize(240, 135));
    EXPECT_TRUE(pane->getItems()[5]->isEmpty());
}

TEST_F(CameraTest, ATapRecallsAStoredSnapshotAndLogsIt) {
    fill(3);
    pane->slotSelectInput(false);
    QStringList seen;
    // Records the id and then the save flag as 0 or 1, so "2 0" means snapshot 2 with the flag
    // off.
    QObject::connect(pane, &CameraOptionView::signalSelectSnapshot, pane,
                     [&](int id, bool save) { seen << QString("%1 %2").arg(id).arg(save); });
    // Drops the load made by slotSelectInput, so the next comparison sees the tap alone.
    controller.calls.clear();
    // Returns the log lines since its last call; calling it here discards the older ones.
    newLines();
    tap(2);
    EXPECT_EQ(controller.calls, QStringList{"selectSnapshot 2"});
    EXPECT_EQ(seen, QStringList{"2 0"});
    EXPECT_EQ(pane->getSelectedItem(), pane->getItems()[2]);
    EXPECT_EQ(pane->getCurrentSnapshotID(), 2);
    auto lines = newLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().module, "Camera");
    EXPECT_EQ(lines.last().text, "Select the 2 Preset");
    // An empty slot recalls nothing and logs nothing.
    controller.calls.clear();
    // Three snapshots are stored, so slot 9 is empty.
    tap(9);
    EXPECT_TRUE(controller.calls.isEmpty());
    EXPECT_TRUE(newLines().isEmpty());
    // "Off" switches the snapshot off in the option list.
    int offs = 0;
    QObject::connect(pane, &CameraOptionView::signalDeleteCameraForOption, pane, [&] { ++offs; });
    tap(0);
    EXPECT_EQ(offs, 1);
    lines = newLines();
    ASSERT_FALSE(lines.isEmpty());
    // "Off" is logged with the id -1, the same value that stands for no current snapshot.
    EXPECT_EQ(lines.last().text, "Select the -1 Preset");
}

TEST_F(CameraTest, TheMenuOffersActionsByTheKindOfSlot) {
    fill(2);
    pane->slotSelectInput(false);
    hold(0);
    EXPECT_EQ(enables(), (QList<bool>{false, false, false}));
    // The last event sent ends in 1 while the menu is open and in 0 once it has been hidden.
    EXPECT_EQ(appEvents.sent.last(), "2 1");
    pane->getMenu()->hide();
    QApplication::processEvents();
    EXPECT_EQ(appEvents.sent.last(), "2 0");
    // Slot 7 is empty: there is nothing to rename or delete, but a snapshot can be saved into it.
    hold(7);
    EXPECT_EQ(enables(), (QList<bool>{true, false, false}));
    pane->getMenu()->hide();
    hold(1);
    EXPECT_EQ(enables(), (QList<bool>{true, true, true}));
    pane->getMenu()->hide();
    // The release that ends a hold does nothing.
    controller.calls.clear();
    // The hold on the same item came just before, so this release counts as its end and must not
    // recall snapshot 1, although that slot is stored.
    tap(1);
    EXPECT_TRUE(controller.calls.isEmpty());
}

TEST_F(CameraTest, SaveWritesThePictureIntoTheProjectAndStoresTheSlot) {
    fill(2);
    const QString target = project + "/ss3.png";
    // The last argument marks the snapshot as empty. The test keeps `s` to see the pane clear that
    // mark on the very item in the controller's list.
    auto s = optionstest::snapshot(3, target.toStdWString(), true);
    // Must follow fill(), which clears the list.
    controller.list.push_back(s);
    // Another preset is the current one: the chosen slot is still the one stored.
    controller.current = 2;
    pane->slotSelectInput(false);
    hold(3);
    controller.calls.clear();
    newLines();
    choose(0);
    EXPECT_TRUE(messages.posts.isEmpty());
    EXPECT_EQ(views.grabs, 1);
    // An exact match: saving neither recalls the snapshot nor loads the list again.
    EXPECT_EQ(controller.calls, QStringList{"saveSnapshot 3"});
    const QImage written(target);
    // The file has the size of the grabbed image, which shows that the grab was written and not
    // one of the 320x180 pictures from fill().
    EXPECT_EQ(written.size(), QSize(240, 135));
    EXPECT_FALSE(s->bIsEmpty);
    EXPECT_FALSE(pane->getItems()[3]->isEmpty());
    // The selection moves to the saved slot although snapshot 2 was the current one.
    EXPECT_EQ(pane->getSelectedItem(), pane->getItems()[3]);
    const auto lines = newLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().text, "Select Save in the 3 Preset");
}

// Runs a save twice: once with a path beside the project folder, inside the same temporary root,
// and once with no path. In both rounds no file may appear, yet the controller must still be told
// to save.
TEST_F(CameraTest, SaveWritesNothingOutsideTheProjectNorWithoutAPath) {
    const QString outside = QString::fromStdString(tempRoot.sys("/elsewhere.png").string());
    for (const QString& path : {outside, QString()}) {
        SCOPED_TRACE(path.toStdString());
        controller.list.clear();
        auto s = optionstest::snapshot(1, path.toStdWString(), true);
        controller.list.push_back(s);
        controller.current = 1;
        pane->slotSelectInput(false);
        hold(1);
        controller.calls.clear();
        choose(0);
        EXPECT_FALSE(QFileInfo::exists(outside));
        // The position is still saved.
        EXPECT_EQ(controller.calls, QStringList{"saveSnapshot 1"});
    }
}

TEST_F(CameraTest, SaveOnAFolderWhoseSpaceCannotBeReadPostsThirteenAndWritesNothing) {
    // The folder "gone" is not created, so its free space cannot be determined.
    const QString missing = project + "/gone/ss1.png";
    controller.list.push_back(optionstest::snapshot(1, missing.toStdWString(), true));
    controller.list.back()->wstrSsName = L"Preset 1";
    controller.current = 1;
    pane->slotSelectInput(false);
    hold(1);
    controller.calls.clear();
    newLines();
    choose(0);
    EXPECT_EQ(messages.posts, QStringList{"13 Preset 1"});
    // The space check comes before the picture is taken, so a refused save does not even grab one.
    EXPECT_EQ(views.grabs, 0);
    EXPECT_TRUE(controller.calls.isEmpty());
    const auto lines = newLines();
    ASSERT_FALSE(lines.isEmpty());
    // The choice is logged although the save is refused.
    EXPECT_EQ(lines.last().text, "Select Save in the 1 Preset");
    // A folder whose space cannot be read counts as full, which is what leads to the message
    // above.
    EXPECT_TRUE(CameraOptionView::checkDiskSpaceIsFull(project + "/gone"));
}

// The snapshot folder on a tmpfs of each size, mounted in a private mount namespace of a child, which
// reports by its exit status: 0 passed, else the step that failed. The child never paints, so it
// sends nothing on the parent's X connection.
TEST_F(CameraTest, SaveOntoSmallAndLargeTmpfs) {
    if (geteuid() != 0)
        GTEST_SKIP() << "requires root: a tmpfs mount in a private mount namespace";
    struct Case {
        const char* size;
        // Whether the save must write its file; the message 13 is expected in exactly the opposite
        // case.
        bool written;
    };
    // 48828 and 48829 pages of 4 kB: 199999 kB and 200003 kB free, the two sides of the limit.
    for (Case c : {Case{"size=150m", false}, Case{"size=300m", true}, Case{"size=199999488", false},
                   Case{"size=200003584", true}}) {
        SCOPED_TRACE(c.size);
        const QString mountPoint = project + "/CameraSnapShot";
        // The directory has to exist before the child can mount over it.
        QDir().mkpath(mountPoint);
        const QString target = mountPoint + "/ss1.png";
        controller.list.clear();
        controller.list.push_back(optionstest::snapshot(1, target.toStdWString(), true));
        controller.list.back()->wstrSsName = L"Preset 1";
        controller.current = 1;
        pane->slotSelectInput(false);
        // Opening the menu here sets the pressed slot before the fork. It is closed again at once,
        // because the child must not paint.
        hold(1);
        pane->getMenu()->hide();
        QApplication::processEvents();
        // The child inherits this list, so it must be empty for the comparison there to show the
        // child's own message.
        messages.posts.clear();
        // Without this, output still buffered at the fork would exist in both processes and could
        // be written twice.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The new namespace alone is not enough: where mounts are shared, the child's tmpfs
            // would also spread to the parent. Making everything private from the root down stops
            // that. Status 10 means this step failed.
            if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                _exit(10);
            // Status 11 means that the tmpfs could not be mounted.
            if (mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV, c.size) !=
                0)
                _exit(11);
            // Calls the slot directly with the save action, so no event loop is needed in the
            // child.
            pane->slotMenuItemPressed(pane->getMenu()->actions().value(0));
            const bool posted = messages.posts == QStringList{"13 Preset 1"};
            int step = 0;
            // Message and file exclude each other. With 150m, `written` is false and the message
            // must be there; if both values are equal, the step fails with 12.
            if (posted == c.written)
                step = 12;
            else if (QFileInfo::exists(target) != c.written)
                step = 13;
            else if (c.written) {
                // An independent program reads the file's size, so the check does not rest on the
                // image code that wrote it. The quotes keep the path in one piece for the shell.
                const std::string probe = "ffprobe -v error -show_entries stream=width,height -of csv=p=0 '" +
                                          target.toStdString() + "'";
                FILE* p = popen(probe.c_str(), "r");
                char line[64] = {};
                const bool read = p && std::fgets(line, sizeof line, p);
                if (p)
                    pclose(p);
                // No output at all, as when the program cannot be run, fails with 14 just like a
                // wrong size.
                if (!read || std::string(line) != "240,135\n")
                    step = 14;
            }
            umount2(mountPoint.toLocal8Bit().constData(), MNT_DETACH);
            // Leaves without destructors or exit handlers, which would otherwise act on the window
            // and the X connection inherited from the parent.
            _exit(step);
        }
        // Starts at -1 so that a failing waitpid, which leaves it untouched, does not pass for a
        // normal exit below.
        int status = -1;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Polls without blocking, so a child that hangs ends in a failure after 60 seconds and not
        // in a test run that stands still.
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                kill(child, SIGKILL);
                // Collects the killed child so that no zombie remains.
                waitpid(child, &status, 0);
                FAIL() << "the child did not finish";
            }
            QThread::msleep(20);
        }
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // Nothing was written on the folder under the mount.
        EXPECT_FALSE(QFileInfo::exists(target));
    }
}

TEST_F(CameraTest, RenameAndDeleteReachTheController) {
    fill(3);
    controller.current = 2;
    pane->slotSelectInput(false);
    EXPECT_EQ(pane->getSelectedItem(), pane->getItems()[2]);
    // The held slot is 1 while slot 2 is selected, which shows that the menu acts on the held
    // item.
    hold(1);
    choose(1);
    VXTextLabelWidget* text = pane->getItems()[1]->getLeftTextWidget();
    VXLineEdit* editor = text->getNameLabel()->getTextEdit();
    // Choosing rename must have opened the editor; the next line needs it.
    ASSERT_NE(editor, nullptr);
    editor->setText("Stage");
    controller.calls.clear();
    newLines();
    // Stands in for the end of typing, so no keyboard focus is needed.
    emit text->renameNameFinish();
    QApplication::processEvents();
    // The first 17 characters cover the call, the id and the space after it; the name itself is
    // not compared.
    EXPECT_EQ(controller.calls.value(0).left(17), "renameSnapshot 1 ");
    auto lines = newLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.last().text.startsWith("Rename the 1 Preset to "));

    // Deleting the selected (current) snapshot switches the snapshot off as well.
    int offs = 0;
    QObject::connect(pane, &CameraOptionView::signalDeleteCameraForOption, pane, [&] { ++offs; });
    hold(2);
    controller.calls.clear();
    choose(2);
    // An exact match: the pane empties the slot itself, without loading the list again.
    EXPECT_EQ(controller.calls, QStringList{"deleteSnapshot 2"});
    EXPECT_TRUE(pane->getItems()[2]->isEmpty());
    EXPECT_EQ(pane->getCurrentSnapshotID(), -1);
    EXPECT_EQ(offs, 1);
    lines = newLines();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().text, "Delete the 2 Preset");
}

// Walks through three states in one pane: a scene without a camera, a scene with one, and an input
// with the save flag set. Each round relies on what the previous one left in the slots.
TEST_F(CameraTest, SceneSelectionWithoutACameraLeavesTheListAndInputSelectionAlwaysReloads) {
    fill(2);
    QStringList seen;
    QObject::connect(pane, &CameraOptionView::signalSelectSnapshot, pane,
                     [&](int id, bool save) { seen << QString("%1 %2").arg(id).arg(save); });
    for (int camera : {0, -1}) {
        controller.camera = camera;
        controller.calls.clear();
        pane->slotSelectScene();
        // Without a camera the scene leads to no load at all.
        EXPECT_TRUE(controller.calls.isEmpty());
    }
    controller.camera = 2;
    controller.current = 1;
    pane->slotSelectScene();
    EXPECT_EQ(controller.calls, QStringList{"loadCameraData 2"});
    EXPECT_EQ(pane->getSelectedItem(), pane->getItems()[1]);
    // Following a scene selects the slot silently; no snapshot is signalled as chosen.
    EXPECT_TRUE(seen.isEmpty());
    controller.camera = 0;
    controller.current = -1;
    pane->slotSelectInput(true);
    // "-1 1" is no snapshot with the save flag on. The flag is the argument given to
    // slotSelectInput, and the signal comes even though there is no camera.
    EXPECT_EQ(seen, QStringList{"-1 1"});
    EXPECT_EQ(pane->getSelectedItem(), pane->getItems()[0]);
    // A null list leaves the slots as they were, with "Off" selected.
    controller.nullList = true;
    controller.camera = 3;
    pane->slotSelectInput(false);
    EXPECT_FALSE(pane->getItems()[1]->isEmpty());
    EXPECT_EQ(pane->getSelectedItem(), pane->getItems()[0]);
}

// The pane's sheet goes on before its slots are made: the pane then draws as it does with the sheet
// put on again over all of them (as it was once set, after them), empty slots and stored ones alike.
TEST_F(CameraTest, ThePaneDrawsTheSameWithItsSheetSetAgainOverItsSlots) {
    // The first round uses the untouched pane with empty slots, the second the same pane with four
    // stored slots and one selected.
    for (int stored : {0, 4}) {
        SCOPED_TRACE(stored);
        if (stored) {
            fill(stored);
            controller.current = 2;
            pane->slotSelectInput(false);
        }
        optionstest::expectTheSameWithTheSheetSetAgain(pane, window.get());
    }
}

TEST_F(CameraTest, PaneDrawsItsHeaderAndSlots) {
    fill(4);
    controller.current = 2;
    pane->slotSelectInput(false);
    pane->setCameraLabel("Camera 1");
    QApplication::processEvents();
    // Renders the window itself and not the screen, so coordinates mapped to the window fit the
    // picture directly.
    const QImage shot = window->grab().toImage();
    // A picture to look at, when asked for.
    const QString dir = qEnvironmentVariable("OPTIONS_SHOTS");
    if (!dir.isEmpty())
        shot.save(dir + "/camera.png");
    EXPECT_EQ(pane->getCameraLabel()->text(), "Camera 1");
    // The selected slot is painted blue.
    const QPoint p = pane->getItems()[2]->mapTo(window.get(), QPoint(3, 70));
    const QColor c = shot.pixelColor(p);
    // The margin of 40 rules out any grey, whose channels are equal, and does not fix the exact
    // shade.
    EXPECT_GT(c.blue(), c.red() + 40);
}

// The pane makes its return button, list and rows at its first show: what reached it hidden (an
// input's or a scene's camera and snapshots, "Off" chosen on the option list, the input's name, a
// language change) is drawn and held then as by a pane whose widgets were made at the start, and a
// tap on a stored slot of each after it recalls it and draws the same.
TEST_F(CameraTest, APaneFirstShownAfterWhatReachedItHiddenIsTheOneMadeAtTheStart) {
    // The fixture's pane has already been shown, so it cannot serve here; each case makes its own
    // pair in the same window.
    delete pane;
    pane = nullptr;
    using Step = std::function<void(CameraOptionView*)>;
    const auto input = [&](int camera, int current, int stored) -> Step {
        // The numbers are captured by value because the step runs after the call that made it has
        // returned. Each step runs once per pane, so it sets the controller's whole state itself,
        // and the second pane finds what the first one found.
        return [&, camera, current, stored](CameraOptionView* p) {
            controller.camera = camera;
            controller.current = current;
            fill(stored);
            p->slotSelectInput(false);
        };
    };
    const auto scene = [&](int camera, int current) -> Step {
        return [&, camera, current](CameraOptionView* p) {
            controller.camera = camera;
            controller.current = current;
            p->slotSelectScene();
        };
    };
    const Step off = [](CameraOptionView* p) { p->slotDeleteCamera(); };
    const Step language = [&](CameraOptionView* p) {
        // Both panes share this font by address, so changing it affects the two alike; each pane
        // applies it when told of the language change.
        font.setFamily("DejaVu Serif");
        p->changeSystemLanguage();
    };
    const Step nullList = [&](CameraOptionView* p) {
        controller.nullList = true;
        controller.camera = 3;
        p->slotSelectInput(false);
        // Reset at once, so that the null list reaches this load and no later one.
        controller.nullList = false;
    };
    const auto title = [](const char* text) -> Step {
        return [text](CameraOptionView* p) { p->slotSetCamListTitle(QString::fromUtf8(text)); };
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"an_input_s_camera_and_its_snapshot", {input(2, 3, 5)}},
        {"a_scene_without_a_camera", {input(2, 3, 5), scene(-1, -1)}},
        {"a_scene_with_a_camera", {input(2, 3, 5), scene(4, 1)}},
        {"off_from_the_option_list", {input(2, 4, 6), off}},
        {"an_input_without_a_camera", {input(0, -1, 2)}},
        {"a_language_change_after_the_load", {input(2, 2, 4), language}},
        {"a_load_after_a_language_change", {language, input(2, 5, 16)}},
        {"a_null_list_after_a_load", {input(2, 2, 3), nullList}},
        {"the_input_s_name",
         {title("Camera 1"), input(1, 1, 2),
          title("A camera whose name is far longer than its title can show")}},
        {"nothing", {}},
    };
    // Flattens the state of all items and of the pane into text, so two panes can be compared in
    // one go and a difference can be read in the failure.
    const auto held = [](CameraOptionView* p) {
        QStringList out;
        for (CameraBaseItemWidget* i : p->getItems())
            out << QString("%1 %2 %3 %4 %5 %6 %7")
                       .arg(i->getSelfSnapShotID())
                       .arg(i->getSnapshotID())
                       .arg(i->isEmpty())
                       .arg(i->isSelected())
                       .arg(i->getLeftTextWidget()->getName())
                       .arg(i->getLeftTextWidget()->getNameLabel()->font().toString())
                       .arg(i->getLeftTextWidget()->getDescriptionLabel()->font().toString());
        // A selected or pressed item that is null or not in the list shows as -1.
        out << QString("selected %1, pressed %2, current %3")
                   .arg(p->getItems().indexOf(p->getSelectedItem()))
                   .arg(p->getItems().indexOf(p->getPressedItem()))
                   .arg(p->getCurrentSnapshotID());
        out << QString("list %1, note %2, %3")
                   .arg(p->getList()->isEnabled())
                   .arg(!p->getNoCameraNote()->isHidden())
                   .arg(p->getCameraLabel()->text());
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes a language step of the previous case before the new pair is made.
        font.setFamily("DejaVu Sans");
        controller.camera = 1;
        controller.current = -1;
        auto [early, late] = optionstest::earlyAndLate<CameraOptionView>(&font, window.get());
        for (CameraOptionView* p : {early.get(), late.get()}) {
            p->setCameraController(&controller);
            p->setInputVideoViewManager(&views);
        }
        // Each step goes to both panes before the next one starts, so neither meets a controller
        // state the other did not.
        for (const Step& step : c.steps) {
            step(early.get());
            step(late.get());
        }
        // If the late pane had already made its widgets, the comparison would prove nothing.
        ASSERT_FALSE(late->isBuilt());
        if (!optionstest::expectDrawnAndHeldAlike(early.get(), late.get(), held, window.get(),
                                                  QString("camera_deferred_") + c.name))
            return;
        // A tap needs an enabled list and a stored slot 2. The scene without a camera fails the
        // first condition and the case "nothing" the second.
        if (!late->getList()->isEnabled() || late->getItems()[2]->isEmpty())
            continue;
        QStringList calls[2];
        int n = 0;
        for (CameraOptionView* p : {early.get(), late.get()}) {
            // Cleared for each pane, so every entry of `calls` holds one pane's own record.
            controller.calls.clear();
            p->show();
            CameraBaseItemWidget* slot = p->getItems()[2];
            emit p->getList()->widgetItemReleased(slot, QPoint(100, 70), p->getList());
            // Hidden again before the other pane is shown, so the two do not cover each other.
            p->hide();
            calls[n++] = controller.calls;
        }
        EXPECT_EQ(calls[0], calls[1]);
        EXPECT_EQ(held(early.get()), held(late.get()));
        // Compares the pictures once more, because a tap moves the selection and repaints two
        // slots.
        optionstest::expectSamePicture(optionstest::drawnAlone(early.get(), window.get()),
                                       optionstest::drawnAlone(late.get(), window.get()),
                                       QString("camera_deferred_tapped_") + c.name);
    }
}

} // namespace
