// The camera snapshot pane on the real main controller and back-end with its emulated cameras
// (camera_pane_peer.py plays the sub panel and seeds snapshots of cameras 1 and 2): a
// tap recalls a snapshot into NEXT, Save writes the picture into the project and the stored snapshot
// list names it, Rename and Delete reach the snapshot service and show in the stored list. The stored
// files are read with xmllint.
#include "MainOnBackEnd.h"

#include <mainpaneloptions/CameraOptionView.h>
#include <mainpaneloptions/OptionMenu.h>

#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelcontrollers/IUIInputController.h>
#include <mainpanelcontrollers/MainController.h>
#include <mainpanelcontrollers/NextController.h>
#include <mainpanelcontrollers/UIInputController.h>
#include <mainpanellists/SceneThumbnail.h>
#include <mainpanelvideo/VideoViewManager.h>
#include <vxtoolkit/VXInputContextFace.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXTextLabelWidget.h>
#include <vxtoolkit/VXWidgets.h>

#include <ptc/ModuleId.h>

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace {

using mainonbackend::waitFor;

// The live picture of the camera's input, as the renderer would give it.
class PictureViews : public IInputVideoViewManager {
public:
    void addInputVideoView(std::set<GLVideoView*>&) override {}
    void removeInputVideoView(std::set<GLVideoView*>&) override {}
    void removeAllInputVideoView() override {}
    void getInputThumbnail(GLVideoView*, QImage* image) override {
        *image = QImage(240, 135, QImage::Format_RGB32);
        image->fill(QColor(30, 160, 200));
    }
    void addMaskWidget(std::set<GLVideoView*>&) override {}
    void removeMaskWidget() override {}
};

class CameraOnBackEnd : public mainonbackend::MainOnBackEnd {
protected:
    QString peerScript() const override { return QStringLiteral(CAMERA_PEER); }
    void SetUp() override {
        MainOnBackEnd::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // The window's start of the camera status, then the sub panel: the back-end starts its cameras.
        auto* inputs = static_cast<UIInputController*>(main_->getIInputController());
        inputs->slotStartUpdateCamStatus();
        ASSERT_TRUE(waitFor([&] { return inputs->cameraClientId() != -1; }));
        command("register");
        ASSERT_FALSE(line("camregistered").isEmpty());
        ASSERT_TRUE(
            waitFor([&] { return inputs->getCameraesConnectSatusMap().values().contains(true); }, 120000))
            << "no emulated camera connected";
        camera_ = inputs->getCameraesConnectSatusMap().key(true);
        cams_ = main_->getICameraController();
        ASSERT_NE(cams_, nullptr);
        ASSERT_TRUE(waitFor([&] {
            const auto* l = cams_->loadCameraData(camera_);
            return l && !l->empty();
        })) << "no snapshots of camera "
            << camera_;
        cams_->setCamUUID(camera_);
        // The pane writes pictures only into the project the back-end keeps.
        const QString project = backEndRoot_ + "/orvanta/defaultuser/resources/Projects/CurrentProject";
        ASSERT_TRUE(QFileInfo(project).isDir()) << project.toStdString();
        SceneThumbnail::setProjectFolderForTest(project.toStdWString());
        window_.reset(vxtest::exposedWindow(559, 1068));
        pane_ = new CameraOptionView(&font_, window_.get());
        pane_->setCameraController(cams_);
        pane_->setInputVideoViewManager(&views_);
        // The host's part: the live view of the camera's input for Save, a recall relayed to NEXT.
        QObject::connect(pane_, &CameraOptionView::signalGetVideoView, pane_,
                         [this](int) { pane_->setCurrentVideoView(reinterpret_cast<GLVideoView*>(this)); });
        QObject::connect(
            pane_, &CameraOptionView::signalSelectSnapshot, pane_,
            [this](int32_t id, bool save) { main_->getIOptionController()->selectCameraSnapShot(id, save); });
        pane_->show();
        pane_->slotSelectInput(false);
        QApplication::processEvents();
    }
    void TearDown() override {
        window_.reset();
        pane_ = nullptr;
        SceneThumbnail::setProjectFolderForTest(L"");
        MainOnBackEnd::TearDown();
    }
    QString storedField(int snapshot, const char* field) {
        return xpath(storedFile("CameraSsListB.xml"),
                     QString("string(//mProjectCameraSerializer/item[mUUID='%1' and mID='%2']/%3)")
                         .arg(camera_)
                         .arg(snapshot)
                         .arg(field));
    }
    QString nextField(const QString& path) { return xpath(storedFile("NextB.xml"), "string(" + path + ")"); }
    int slotOf(bool empty) const {
        for (int i = 1; i < pane_->getItems().size(); ++i)
            if (pane_->getItems()[i]->isEmpty() == empty && pane_->getItems()[i]->getSnapshotID() >= 0)
                return i;
        return -1;
    }
    void hold(int index) {
        CameraBaseItemWidget* i = pane_->getItems()[index];
        emit pane_->getList()->widgetItemLongHold(i, QPoint(100, 70), pane_->getList());
        QApplication::processEvents();
    }
    void choose(int entry) {
        SnapshotMenu* m = pane_->getMenu();
        ASSERT_NE(m, nullptr);
        m->hide();
        emit m->triggered(m->actions().value(entry));
        QApplication::processEvents();
    }

    PictureViews views_;
    IMainCameraController* cams_ = nullptr;
    int camera_ = -1;
    std::unique_ptr<QWidget> window_;
    CameraOptionView* pane_ = nullptr;
    QFont font_;
};

TEST_F(CameraOnBackEnd, RecallSaveRenameAndDeleteReachTheBackEnd) {
    // Recall: a tap on a stored snapshot makes it NEXT's.
    // (NEXT starts with snapshot 0 unset, so the recall is of snapshot 1.)
    CameraBaseItemWidget* item = nullptr;
    for (CameraBaseItemWidget* i : pane_->getItems())
        if (!i->isEmpty() && i->getSnapshotID() == 1)
            item = i;
    ASSERT_NE(item, nullptr);
    emit pane_->getList()->widgetItemReleased(item, QPoint(100, 70), pane_->getList());
    EXPECT_EQ(pane_->getSelectedItem(), item);
    const QString bg = "//*[local-name()='mBGSnapShotInfo']";
    EXPECT_TRUE(waitFor([&] { return nextField(bg + "/*[1]") == "1" && nextField(bg + "/*[2]") == "1"; }))
        << nextField(bg + "/*[1]").toStdString() << " " << nextField(bg + "/*[2]").toStdString();

    // Save into an empty slot: the picture lands where the stored list says, 240 x 135.
    const int empty = slotOf(true);
    ASSERT_NE(empty, -1);
    const int saved = pane_->getItems()[empty]->getSnapshotID();
    const QString picture = QString::fromStdWString(cams_->getCameraDataItem(saved)->wstrThumbnailPath);
    ASSERT_FALSE(QFileInfo::exists(picture)) << picture.toStdString();
    hold(empty);
    choose(0);
    EXPECT_TRUE(waitFor([&] { return storedField(saved, "mIsEmpty") == "0"; }))
        << storedField(saved, "mIsEmpty").toStdString();
    ASSERT_TRUE(QFileInfo::exists(picture)) << picture.toStdString();
    // The list names the picture by its file name in the project's snapshot folder.
    const QString stored = storedFile("CameraSsListB.xml");
    EXPECT_EQ(QFileInfo(stored).dir().filePath(storedField(saved, "mThumbnailPath")), picture);
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height",
                            "-of", "csv=p=0", picture});
    ASSERT_TRUE(probe.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), "240,135");

    // Rename and Delete through the snapshot service, shown in the stored list.
    hold(empty);
    choose(1);
    VXTextLabelWidget* text = pane_->getItems()[empty]->getLeftTextWidget();
    VXLineEdit* editor = text->getNameLabel()->getTextEdit();
    ASSERT_NE(editor, nullptr);
    editor->setText("Podium");
    // The soft keyboard's completion ends the input.
    QEvent closed(VXInputContextFace::keyBoardClosedType());
    QApplication::sendEvent(editor, &closed);
    EXPECT_TRUE(waitFor([&] { return storedField(saved, "mName") == "Podium"; }))
        << storedField(saved, "mName").toStdString();
    hold(empty);
    choose(2);
    EXPECT_TRUE(waitFor([&] { return storedField(saved, "mIsEmpty") == "1"; }))
        << storedField(saved, "mIsEmpty").toStdString();
    EXPECT_TRUE(pane_->getItems()[empty]->isEmpty());
    vxtest::keepPicture(vxtest::screenOf(window_.get()), "camera_pane_backend");
}

} // namespace
