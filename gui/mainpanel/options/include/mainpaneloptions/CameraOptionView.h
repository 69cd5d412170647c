// The camera snapshot pane (559 x 1068): "Off" and sixteen stored positions of the current camera, each
// with its name and the picture taken when it was saved. A tap recalls a position, the menu saves,
// renames or deletes one. A picture is written only inside the current project's folder and only
// when its file system has room for it. Its title and no-camera note are made with it, its return
// button, list and rows at its first show (DeferredPane): until then each row's record (the slot last
// loaded into it, its look) is kept, and the selections and loads that reach the pane work on those.
#pragma once

#include <mainpaneloptions/DeferredPane.h>
#include <mainpaneloptions/OptionListViews.h>
#include <mainpaneloptions/PanelPainting.h>

#include <mainpanelcontrollers/IMainCameraController.h>

#include <vxtoolkit/VXBaseItemWidget.h>
#include <vxtoolkit/VXTextLabelWidget.h>

#include <QImage>
#include <QList>
#include <QWidget>

#include <vector>

class GLVideoView;
class IInputVideoViewManager;
class QAction;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class SnapshotMenu;
class VXPushbutton;
class VXVidodWidget;

class CameraBaseItemWidget : public VXBaseItemWidget {
    Q_OBJECT
public:
    CameraBaseItemWidget(int ownId, QFont* font, QWidget* parent);
    ~CameraBaseItemWidget() override;

    void initializeBaseItemWidget(int ownId, const CameraCtrl::tagCameraSsData* data);
    int getSnapshotID() const { return snapshotID; }
    int getSelfSnapShotID() const { return selfID; }
    QString getThubnailPath() const { return thumbnailPath; }
    QString getSnapshotName() const { return snapshotName; }
    bool isEmpty() const { return empty; }
    void setEmpty(bool on) { empty = on; }
    VXTextLabelWidget* getLeftTextWidget() const { return textWidget; }
    QGraphicsView* getRightThumbnailWidget() const { return thumbnailView; }
    const QImage& getImage() const { return image; }
    void setItemDefaultStyle();
    void setItemSelectedStyle();
    void changeSystemLanguage();

public slots:
    void slotLostFocus();
    void slotResetTimer();

private:
    void rebuildThumbnail();

    VXTextLabelWidget* textWidget = nullptr;
    QGraphicsView* thumbnailView = nullptr;
    int snapshotID = -1;
    int selfID = -1;
    QString thumbnailPath;
    QString snapshotName;
    QImage image;
    bool empty = true;
    QGraphicsScene* scene = nullptr;
    QFont* font = nullptr;
};

class CameraOptionView : public DeferredPane, public PanelPainting {
    Q_OBJECT
public:
    CameraOptionView(QFont* font, QWidget* parent);
    ~CameraOptionView() override;

    void setCameraController(IMainCameraController* c) { controller = c; }
    void setInputVideoViewManager(IInputVideoViewManager* m) { videoViews = m; }
    void loadSnapshotOptionList(int cameraId);
    void selectSnapshot(int snapshotId);
    // Rows by their place: 0 is "Off", 1 to 16 the slots.
    void setSelectSnapshotItem(int row);
    void setSelectStyle(int row);
    void saveSnapshot();
    void setCurrentVideoView(GLVideoView* view);
    void renameSnapshot();
    void deleteSnapshot();
    void setCameraLabel(const QString& text);
    void returnOptionView() { emit signalBackToOptions(); }
    void resetCameraTimer();
    void changeSystemLanguage();
    void paintPanel() { paintPanelAt(size()); }

    // Free kilobytes of the file system holding the folder; negative when it cannot be read.
    static int64_t getDiskRemainSize(const QString& folder);
    static bool checkDiskSpaceIsFull(const QString& folder);

    CameraScrollViewWidget* getList() const { return list; }
    const QList<CameraBaseItemWidget*>& getItems() const { return items; }
    CameraBaseItemWidget* getPressedItem() const { return row(pressedRow); }
    CameraBaseItemWidget* getSelectedItem() const { return row(selectedRow); }
    SnapshotMenu* getMenu() const { return menu; }
    QLabel* getCameraLabel() const { return cameraLabel; }
    // Shown over the list, which is disabled, while NEXT's input has no camera to control.
    QLabel* getNoCameraNote() const { return noCameraNote; }
    static QString noCameraText();
    VXVidodWidget* getReturnArea() const { return returnArea; }
    int getCurrentSnapshotID() const { return currentSnapshotID; }

signals:
    void signalSelectSnapshot(int32_t snapshotID, bool isSaveAction);
    void signalGetVideoView(int32_t cameraID);
    void signalDeleteCameraForOption();
    void signalBackToOptions();
    void signalResetTimer();

public slots:
    void slotItemRelease(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* parent);
    void slotItemLongHold(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* parent);
    void slotItemRightPressed(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* parent);
    void slotWheelStart();
    void slotFlick(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list, bool& willFlick);
    void slotReturnPressed();
    void slotReturnRelease(bool bIsReleasedOutside);
    void slotMenuItemPressed(QAction* action);
    void slotSetFocusState();
    void slotSelectInput(bool isSelectEffect);
    void slotSelectScene();
    void slotSnapshotSelect();
    void slotDeleteCamera();
    void slotSetCamListTitle(QString titleName) { setCameraLabel(titleName); }
    void slotRenameFinish();
    void slotInitInputFinished() {}
    void slotOnSwitchToSceneViewEnd() {}
    void slotOnSwitchToInputViewEnd() {}

protected:
    void paintEvent(QPaintEvent* e) override;
    void build() override;

private:
    // A row as the pane keeps it: the slot's record last loaded into it (none for a slot never
    // loaded), whether that load came after the last language change, and whether the row shows the
    // selected look (else the default one).
    struct RowRecord {
        CameraCtrl::tagCameraSsData data;
        bool loaded = false;
        bool loadedSinceLanguage = false;
        bool selectedLook = false;
    };

    void createCameraTitle();
    void createCameraOptionView();
    void createSnapshotItemWidget();
    void showMenu(VXBaseItemWidget* item, QPoint point);
    void createSnapshotMenu();
    void restyle(int row);
    void sendAPPEvent(bool lock);
    void writeThumbnail(const QImage& picture, const QString& path);
    void showCameraState();
    // A row's widget (null before the build), and what the selections read and set of a row: on the
    // widget once made, in the row's record before (the record follows the look and the loads).
    CameraBaseItemWidget* row(int index) const;
    bool rowEmpty(int index) const;
    int rowSnapshotId(int index) const;
    void styleRow(int index, bool selectedLook);
    void loadRow(int index, const CameraCtrl::tagCameraSsData* data);

    VXVidodWidget* returnArea = nullptr;
    VXPushbutton* returnButton = nullptr;
    QLabel* cameraLabel = nullptr;
    QLabel* noCameraNote = nullptr;
    CameraScrollViewWidget* list = nullptr;
    QFont* font = nullptr;
    IMainCameraController* controller = nullptr;
    const IMainCameraController::SnapshotList* snapshotData = nullptr;
    QList<CameraBaseItemWidget*> items;
    std::vector<RowRecord> rowRecords;
    bool rowsRetranslated = false;
    SnapshotMenu* menu = nullptr;
    int pressedRow = -1;
    int selectedRow = -1;
    int currentCameraID = -1;
    int currentSnapshotID = -1;
    IInputVideoViewManager* videoViews = nullptr;
    GLVideoView* currentVideoView = nullptr;
    QGraphicsScene* emptyScene = nullptr;
    bool menuActionTaken = false;
    bool longHold = false;
};
