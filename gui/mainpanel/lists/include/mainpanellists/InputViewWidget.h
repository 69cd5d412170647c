// The main panel's input list: one row per input of the project in its stored order, the operator's
// pick of the NEXT background by tap or F key, the tally marks, the live views handed to the renderer,
// the rows' camera and format lines, the order saved after a drag, and the pop-up menu's commands (add
// sources, stills or the media player, create or edit a title input, delete).
#pragma once

#include <mainpanellists/InputItemWidget.h>
#include <mainpanellists/InputMenu.h>
#include <mainpanellists/ListControllers.h>

#include <vxtoolkit/VXScrollViewerWidget.h>

#include <mainpanelshell/MessageTypes.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <QList>

#include <set>
#include <vector>

// Keeps the input rows in step with the controller's records and turns touches, menu choices and
// outside news into work on the row concerned. The controller and the view manager start null and
// are handed in after construction through their setters. The current row and the focus row are
// held apart, so they can differ, and flags such as mLongHold and mMoving carry state from one
// event to the next. Menu commands enter at slotSelectMenuItem, while dialogs and messages report
// back later through slots of their own.
class QGLWidget;

class InputViewWidget : public VXScrollViewerWidget {
    Q_OBJECT
public:
    InputViewWidget(QGLWidget* shareWidget, QFont* font, QWidget* parent);
    ~InputViewWidget() override;

    void setController(IUIInputController* controller);
    void setVideoViewManger(IInputVideoViewManager* manager);
    // InputItemWidget's method of the same name is empty, so forwarding the font to the rows
    // through it changes nothing there.
    void changeInputLanguageFont(QFont* font);
    void changeSystemLanguage();
    void disableOperation(bool disable);
    void selectFnInput(int index);
    void updateGUITally();
    void setGUITallyEnable(bool on);
    // Looks up by camera ID, whereas getInputItemWidget goes by input ID; both are int, so swapped
    // arguments still compile.
    GLVideoView* getGLVideoView(int camID);
    InputItemWidget* getInputItemWidget(int inputID);

    // Inspection for the pane and the tests.
    InputItemWidget* currentRow() const { return mCurrent; }
    InputItemWidget* focusRow() const { return mFocus; }
    InputMenu* menu() const { return mMenu; }
    // Returns the live set, not a copy. Copy it before a loop that could update the views, since
    // erasing an element invalidates iterators to it.
    const std::set<GLVideoView*>& visibleVideoViews() const { return mVisibleViews; }
    QList<InputItemWidget*> rows() const { return mRows; }
    // The rows in the order shown.
    QList<InputItemWidget*> displayedRows();
    // Six ports, 0 to 5: port 5 reads the last entry, while 6 gives an empty text. So does -1, the
    // port InputDef::connectorOf returns for an index that is no connector, so its result can be
    // passed in unchecked.
    QString portFormatText(int port) const { return (port >= 0 && port < 6) ? mPortFormat[port] : QString(); }

signals:
    void signalInitInputFinished();
    void signalOnInputViewUpdateBegin();
    void signalOnInputViewUpdateEnd();
    void signalUpdateMask();
    void signalSwitchInputPanel();
    void signalCameraIDChanged(int32_t camID, bool isConnected);
    void signalCameraConnectStatusChanged(int32_t camID, bool isConnect);
    void signalSetCamListTitle(QString inputName);
    void signalsInputNoRespose(int32_t inputID, bool needShow);

public slots:
    void slotSelectInput(int32_t inptID, bool bSwitch, bool bSelectEffect);
    void slotShowCamInitStatus(int32_t camID);
    void slotCloseCamInitStaus(int32_t camID, bool ok);
    void slotSetCurrentStatus();
    void slotUpdateCamInputStatus(int32_t camID, bool ok);
    void slotUpdateAddedDatas();
    void slotEditFiles();
    void slotDeleteFiles();
    void slotInputMaxNumberError();
    void slotSetInputName(tagSystemModifyInputName param);
    void slotUpdateInputItemData(int32_t inputID);
    void slotSelectInputWhenDataChange(int32_t inputID);
    void slotVideoFormatTypeNotify(tagVideoFormatAutoType type);
    void slotUpdateGUITallyForLoadProject();

    // The row arrives as the base item type, so reaching its input record takes a cast to
    // InputItemWidget.
    void slotItemReleased(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* baseScroll);
    void slotItemRightPressed(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* parent);
    void slotItemLongHold(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* parent);
    void slotDragOneItem(VXBaseItemWidget* item, int index, VXScrollViewerWidget* scrollArea);
    // The answer goes back through willFlick, so the signal must be connected directly: a queued
    // call cannot carry a non-const reference, and the sender would have moved on before the
    // answer was set.
    void slotFlick(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea, bool& willFlick);
    void slotVScrollBarValueChanged();
    void slotVisibleItemsChange();
    void slotItemDrop();

    void slotUpdateInputVideoViewList();
    void slotSetEffectFGStatus(bool bValue);
    void slotSelectScene(int32_t inputID, int32_t sceneBGInputID, QString strEffectStatus);
    // Takes the signal and does nothing, so a connection to it has no effect on the list.
    void slotCloseEvent() {}

    void slotSetFocusState();
    void slotSelectMenuItem(QAction* action);
    void slotGetSourceDataOK();
    void slotGetInputMediaFileOK();
    void slotAddMediaPlayerResult(AddSourceDef::ADDSOURCESTATE emStatus);
    void slotCloseMessage(MessageDefine::tagCloseParam closeParam);

protected:
    // Left empty so that the base class's painting does not run for this widget; child widgets
    // such as the rows still get paint events of their own.
    void paintEvent(QPaintEvent*) override {}
    void wheelEvent(QWheelEvent* e) override;
    void onTranslateVidodEndEventToMouse(QObject* obj, QVidodEvent* e, QPoint& p) override;

private:
    void connectSignalSlot();
    void disConnectSignalSlot();
    void initInputItemList();
    void removeAllInputItem();
    void updateVideoViewForInit();
    void updateInputVideoView();
    void handOver(bool withSignals);
    void setItemStyle(InputItemWidget* row);
    void setAllItemStyle();
    void setSelectInputItem(InputItemWidget* row);
    bool setItemReleaseStyle(InputItemWidget* row);
    void setItemReleaseStyleForCurrent();
    void selectInput(InputItemWidget* row);
    void InformCameraWhenInputChange(InputItemWidget* row);
    bool checkEffectFGStill(InputItemWidget* row);
    bool checkFileIsExit(InputItemWidget* row) const;
    void selectInputForEffectStatusChanged(InputItemWidget* row, bool on);
    void selectInputItemForEffect(int id, bool checkFile);
    QList<InputItemWidget*> rowsOnScreen();
    void setFirstInputId();
    void saveInputSort();
    void loseFocusFrame(InputItemWidget* row);
    InputItemWidget* newRow(const IUIInputController::Input& data);

    void showContextMenu(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* parent);
    void showMenu(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* parent);
    // InputMenu::isEnabled takes a separate flag for the focus row beside the record, so the
    // absence of a row need not be read from a null record.
    void setActionEnable(InputAction* action);
    void sendAPPEvent(bool on);
    int insertAfterID();
    void addSourceToInputList();
    void addMediaFileToInputList();
    void createNewInputItem();
    void eidtInputItem();
    void deleteInputItem();
    // Returns nothing, so the operator's answer cannot be read from the call; slotCloseMessage is
    // where the report of a closed message comes in.
    void showDeleteWaringDialog();
    void removeInputItem();
    void listenToMessages();
    void unlockTouches();

    IUIInputController* mController = nullptr;
    QList<InputItemWidget*> mRows;
    QGLWidget* mShareWidget = nullptr;
    IUIInputController::InputList mInputData;
    IInputVideoViewManager* mManager = nullptr;
    // Holds a view at most once and sorts by pointer value, so its order says nothing about the
    // order of the rows on screen.
    std::set<GLVideoView*> mVisibleViews;
    // This and mFocus are bare pointers to rows. Before a row is deleted, whichever of them points
    // to it must be cleared or moved to another row, or the next use reads freed memory.
    InputItemWidget* mCurrent = nullptr;
    InputItemWidget* mFocus = nullptr;
    InputMenu* mMenu = nullptr;
    QFont* mFont = nullptr;
    QFont* mInputFont = nullptr;
    bool mMenuActionChosen = false;
    bool mEffectFG = false;
    bool mMoving = false;
    bool mLongHold = false;
    bool mDisabled = false;
    // Format text by port. The size must match the bound of 6 in portFormatText: a smaller array
    // would be read past its end, and in a larger one the added ports would come back empty.
    QString mPortFormat[6];
};
