// The main panel's scene list: one row per stored scene in the stored order, the operator's pick of
// the scene for NEXT by tap or F key, the live views of the live rows on screen handed to the renderer,
// the order and top scene stored after a drop, the stored status restored, the warning marks for
// missing files and inputs that do not respond, and the pop-up menu's scene editing commands.
#pragma once

#include <mainpanellists/SceneItemWidget.h>
#include <mainpanellists/SceneMenu.h>

#include <vxtoolkit/VXScrollViewerWidget.h>

#include <mainpanelcontrollers/ISceneController.h>
#include <mainpanelshell/MessageTypes.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <QList>

#include <set>

class QGLWidget;

class SceneViewWidget : public VXScrollViewerWidget {
    Q_OBJECT
public:
    SceneViewWidget(QGLWidget* shareWidget, QFont* font, QWidget* parent);
    ~SceneViewWidget() override;

    void setController(ISceneController* controller);
    void setVideoViewManager(ISceneVideoViewManager* manager);
    void disableOperation(bool disable);
    void changeSystemLanguage();
    void ResetALLItemTime();
    void selectFnScene(int index);

    // Inspection for the pane and the tests (every row, the pending ones made first).
    QList<SceneItemWidget*> rows() {
        buildAllRows();
        return mRows;
    }
    QList<SceneItemWidget*> displayedRows();
    SceneItemWidget* selectedRow() const { return mSelected; }
    SceneItemWidget* focusRow() const { return mFocus; }
    SceneItemWidget* topRow() const { return mTop; }
    SceneMenu* menu() const { return mMenu; }
    const std::set<GLVideoView*>& shownViews() const { return mShownViews; }
    QList<int> noResponseInputs() const { return mNoResponse; }

signals:
    void signalOnSceneViewUpdateBegin();
    void signalOnSceneViewUpdateEnd();
    void signalSwitchScenePanel();
    void signalCreateScene();
    void signalSelectScene(int32_t inputID, int32_t sceneBGInputID, QString strEffectStatus);

public slots:
    void slotUpdateSceneVideoViewList();
    void slotItemReleased(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void slotSelectMenuItem(QAction* action);
    void slotSetFocusState();
    void slotScenetRightPressed(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void slotItemLongHold(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void slotFlick(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea, bool& willFlick);
    void slotItemDrop();
    void slotVScrollBarValueChanged();
    void slotRenameFinish();
    void slotCloseEvent();
    void slotCreateSceneFinish(bool isSucess);
    void slotVisibleItemsChange();
    void slotSetCurrentStatus();
    // Another client changed the scenes or their order: the rows are built again from the
    // controller's list, the selected row, the focus and the top row kept where their scenes remain.
    void slotSceneListChanged();
    void slotDragOneItem(VXBaseItemWidget* item, int index, VXScrollViewerWidget* scrollArea);
    void slotCloseMessage(MessageDefine::tagCloseParam closeParam);
    void saveSceneThumbnail(std::wstring thumbnailPath);
    void slotInputNoRespose(int32_t inputID, bool needShow);
    void slotShowWarningInfo(int32_t sceneID, bool needShow);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void onTranslateVidodEndEventToMouse(QObject* obj, QVidodEvent* e, QPoint& p) override;

private slots:
    // A part of the rows still pending after the first ones; the rest comes after the next events.
    void buildSomePendingRows();

private:
    void connectSignalSlot();
    void disConnectSignalSlot();
    void initItemList();
    // Rows of the controller's list still pending: made and appended to the list.
    void buildRows(int count);
    void buildAllRows();
    // Until the row of the scene is built (none when it is not in the list).
    void buildRowsUpTo(int sceneID);
    void removeAllItem();
    void updateSceneVideoView();
    void updateVideoViewForInit();
    void updateVideoViewForSaveScene(GLVideoView* oldView);
    void handOver(bool withSignals, bool removeFirst);
    QList<SceneItemWidget*> rowsOnScreen();
    void updateItemStateBeforeSelectScene(SceneItemWidget* row);
    void selectScene(int sceneID);
    void setSelectedState(SceneItemWidget* row);
    void setDefaultItemState(SceneItemWidget* row);
    void setItemLook(SceneItemWidget* row);
    void setSelectItemState(SceneItemWidget* row);
    void saveSceneItemList();
    void saveTopSceneItemID();
    void checkInputConnect(SceneItemWidget* row);
    bool getIsOnlyAuxError(SceneItemWidget* row) const;
    int portOf(int inputID) const;

    void createMenu();
    void showMenu(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea);
    void updateItemStateBeforeShowMenu(VXBaseItemWidget* item);
    void sendAPPEvent(bool on);
    void unlockTouches();
    void createSceneItem(ISceneController::Scene record);
    void saveSceneItem();
    void renameSceneItem();
    void deleteSceneItem(bool confirmed);
    void showDeleteAllConfirmDialog();
    void deleteAllSceneItem(bool confirmed);
    void replaceSceneThumbnail();
    void takeOut(SceneItemWidget* row);

    QList<SceneItemWidget*> mRows;
    // The scenes whose rows come after the first ones, built once the window has been drawn.
    ISceneController::SceneList mPending;
    // The list has not been drawn since its rows were read: the pending ones wait for its paint.
    bool mPendingAfterPaint = false;
    std::set<GLVideoView*> mShownViews;
    QList<int> mNoResponse;
    ISceneController* mController = nullptr;
    QGLWidget* mShareWidget = nullptr;
    ISceneVideoViewManager* mManager = nullptr;
    SceneMenu* mMenu = nullptr;
    SceneItemWidget* mSelected = nullptr;
    SceneItemWidget* mTop = nullptr;
    SceneItemWidget* mFocus = nullptr;
    QFont* mFont = nullptr;
    bool mMoving = false;
    bool mMenuActionChosen = false;
    bool mLongHold = false;
    bool mDisabled = false;
};
