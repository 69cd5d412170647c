// The panes of title layers 1 and 2 (559 x 1068 each): the layer's titles as a touch list in which a
// tap makes a title current or, on the current one, switches the layer; F9 (layer 1) and F10 (layer
// 2) switch it too. The menu adds inputs, still pictures and titler titles (at most 99 a layer),
// edits titler titles and deletes titles that are not on air; a move mode reorders the list. Live
// titles show their input's picture while they are in view and the pane is shown; input titles show
// their input's name and signal state. The data is the title controller's; TitleOptionViewBase holds
// the one design and each layer's class adds the names of its own signals and slots.
#pragma once

#include <mainpaneloptions/PanelPainting.h>
#include <mainpaneloptions/TitleListWidgets.h>

#include <mainpanelcontrollers/ITitleController.h>

#include <payload/MessageDefine.h>
#include <payload/SystemSetupDef.h>

#include <QList>
#include <QWidget>

#include <set>

class GLVideoView;
class ITitleVideoViewManager;
class QGLWidget;
class QLabel;
class VXPushbutton;
class VXVidodWidget;

class TitleOptionViewBase : public QWidget, public PanelPainting {
    Q_OBJECT
public:
    ~TitleOptionViewBase() override;

    int layer() const { return layerNo; }
    Q_INVOKABLE void setVideoViewManager(ITitleVideoViewManager* manager);
    Q_INVOKABLE void changeItemStatus();
    Q_INVOKABLE void disableOperation(bool disable);
    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void changeInputLanguageFont(QFont* font);
    bool isMoving() const;
    bool isMenuShow() const;
    bool isMoveMode() const { return moveMode; }
    void loadOptionList();
    // In move mode the application event filter hands every event here: a touch, click or wheel outside
    // the pane or any key release ends the mode and is consumed.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintBaseImage() { paintPanelAt(size()); }

    // The signal-state texts of the inputs' formats ("" for a usable signal).
    static QString getSDIVideoFormatTypeText(int format);
    static QString getCompositeVideoFormatTypeText(int format);
    static QString getRGBVideoFormatTypeText(int format);
    static QString getHDMIVideoFormatTypeText(int format);

    // The parts a test or the hosting container looks at.
    TitleScrollViewWidget* getList() const { return list; }
    const QList<TitleBaseItemWidget*>& getItems() const { return items; }
    // The rows in the order the list shows them.
    QList<TitleBaseItemWidget*> displayedItems() const;
    TitleBaseItemWidget* getPressedItem() const { return pressedItem; }
    TitleBaseItemWidget* getSelectedItem() const { return selectedItem; }
    TitleMenu* getMenu() const { return menu; }
    QLabel* getTitleLabel() const { return titleLabel; }
    QLabel* getLockLabel() const { return lockLabel; }
    VXVidodWidget* getReturnArea() const { return returnArea; }
    VXPushbutton* getReturnButton() const { return returnButton; }
    VXPushbutton* getMoveButton() const { return moveButton; }
    const std::set<GLVideoView*>& videoViews() const { return videoViewSet; }
    QString formatText(int slot) const { return slot >= 0 && slot < 6 ? formatTexts[slot] : QString(); }

signals:
    void signalSelectTitle(uint32_t titleID);
    void signalBackToOptions();
    // Declared for the option container, which relays it to the window with its pair; the pane itself
    // never hides the window.
    void signalHideMainWindow();
    void signalShowMainWindow();
    void signalUpdateOptions();
    void signalUpdateMask();

public slots:
    void slotItemReleased(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* parent);
    void slotItemLongHold(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* parent);
    void slotItemRightPressed(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* parent);
    void slotSelectMenuItem(QAction* action);
    void selectMenuItem(TitleAction* pressAction);
    void slotGetSourceDataOK();
    void slotUpdateAddedDatas();
    void slotSetFocusState();
    void slotDragOneItem(VXBaseItemWidget* item, int index, VXScrollViewerWidget* scrollArea);
    void slotFlick(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list, bool& willFlick);
    void slotWheelStart();
    void slotItemDrop();
    void slotVScrollBarValueChanged();
    void slotVisibleItemsChange();
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotSetInputName(SceneCommonDefine::tagSystemModifyInputName param);
    void slotVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType param);
    void slotReturnPressed();
    void slotReturnRelease(bool bIsReleasedOutside);
    void slotMovePressed();
    void slotMoveRelease(bool releasedOutside);
    void slotMoveReleaseOut();

protected:
    TitleOptionViewBase(int layer, QGLWidget* glWidget, QFont* font, QWidget* parent);

    virtual void emitLayerOn(bool on) = 0;
    virtual void emitAbsolutelyDeleted() = 0;
    virtual void emitMove(bool on) = 0;
    virtual void emitViewUpdate(bool begin) = 0;
    virtual QString titleText(bool afterLanguageChange) const = 0;

    void linkMoveToList();
    void setController(ITitleController* controller);
    void followOnOff(bool on);
    // The pressed row loses its focus and the pressed and the selected rows their looks.
    void setFocusWhenShow();
    void showList();
    void deleteFromOption();
    void openList();
    void sceneProtect(bool lock);
    void resetTimer();
    void updateVideoViewList();
    void editFiles();
    void deleteFiles();
    void maxNumberError();
    void mediaFileOK();
    void switchOffForMissingFiles();

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void connectSignalSlot();
    void disConnectSignalSlot();
    void setEnableExceptMove();
    void setDisableExceptMove();
    void restyle(TitleBaseItemWidget* item);
    void updateCurrentPressItem(TitleBaseItemWidget* item);
    void updateCurrentPressItemState();
    void updateItemState(TitleBaseItemWidget* item);
    void updateTitleOnState(TitleBaseItemWidget* item);
    void updateTitleOffState(TitleBaseItemWidget* item);
    void selectTitle(int id);
    void updateVideoViewForInit();
    void updateVideoViews();
    void showContextMenu(TitleBaseItemWidget* item, QPoint point);
    void createMenu(TitleBaseItemWidget* item);
    void addSource();
    void addMedia();
    void createTitleItem();
    void editTitleItem();
    void deleteTitleItem(bool remove);
    void deleteCurrentPressItem();
    void saveTitleSort();
    int afterId(bool forCreate) const;
    void setMoveLook(bool on);
    bool setLostFocus();
    void sendAPPEvent(bool lock);
    void logOperation(const QString& text) const;
    bool outside(const QPoint& global) const;

    // The layer's controller calls.
    ITitleController::TitleList* loadData();
    ITitleController::TitleList* addedData();
    void controllerSelect(int id);
    void showSubTab();
    int currentID();
    bool onOffStatus();
    void setOnOffStatus(bool on);
    std::shared_ptr<SceneCommonDefine::tagTitleItem> dataItem(int id);

    int layerNo;
    VXVidodWidget* returnArea = nullptr;
    VXPushbutton* returnButton = nullptr;
    VXPushbutton* moveButton = nullptr;
    TitleScrollViewWidget* list = nullptr;
    QFont* font = nullptr;
    QFont* inputFont = nullptr;
    ITitleController* titleController = nullptr;
    QList<TitleBaseItemWidget*> items;
    QLabel* titleLabel = nullptr;
    QLabel* lockLabel = nullptr;
    TitleMenu* menu = nullptr;
    TitleBaseItemWidget* pressedItem = nullptr;
    TitleBaseItemWidget* selectedItem = nullptr;
    bool menuChoice = false;
    ITitleVideoViewManager* videoViewManager = nullptr;
    std::set<GLVideoView*> videoViewSet;
    QGLWidget* glWidget = nullptr;
    bool shown = false;
    bool longHold = false;
    bool dragging = false;
    bool moveMode = false;
    QString formatTexts[6];
};

class Title1OptionView : public TitleOptionViewBase {
    Q_OBJECT
public:
    Title1OptionView(QGLWidget* glWidget, QFont* font, QWidget* parent);

    Q_INVOKABLE void setTitle1Controller(ITitleController* controller) { setController(controller); }
    Q_INVOKABLE void resetTitle1Timer() { resetTimer(); }
    void loadTitle1OptionList() { loadOptionList(); }
    void updateTitle1Off() { switchOffForMissingFiles(); }
    void setFocusWhenShowTitle1() { setFocusWhenShow(); }

signals:
    void signalAbsolutelyDeleteTitle1();
    void signalTitle1Move(bool on);
    void signalSelectTitle1On(bool isOnStatus);
    void signalOnTitle1ViewUpdateBegin();
    void signalOnTitle1ViewUpdateEnd();

public slots:
    void turnTitle1On() { followOnOff(true); }
    void turnTitle1Off() { followOnOff(false); }
    void slotShowTitle1List() { showList(); }
    void slotDeleteTitle1() { deleteFromOption(); }
    void slotOpenTitle1List() { openList(); }
    void slotSceneProtectTitle1(bool bLock) { sceneProtect(bLock); }
    void slotUpdateTitle1VideoViewList() { updateVideoViewList(); }
    void slotEditTitle1Files() { editFiles(); }
    void slotDeleteTitle1Files() { deleteFiles(); }
    void slotTitle1MaxNumberError() { maxNumberError(); }
    void slotGetTitle1MediaFileOK() { mediaFileOK(); }

protected:
    void emitLayerOn(bool on) override { emit signalSelectTitle1On(on); }
    void emitAbsolutelyDeleted() override { emit signalAbsolutelyDeleteTitle1(); }
    void emitMove(bool on) override { emit signalTitle1Move(on); }
    void emitViewUpdate(bool begin) override {
        begin ? emit signalOnTitle1ViewUpdateBegin() : emit signalOnTitle1ViewUpdateEnd();
    }
    QString titleText(bool afterLanguageChange) const override;
};

class Title2OptionView : public TitleOptionViewBase {
    Q_OBJECT
public:
    Title2OptionView(QGLWidget* glWidget, QFont* font, QWidget* parent);

    Q_INVOKABLE void setTitle2Controller(ITitleController* controller) { setController(controller); }
    Q_INVOKABLE void resetTitle2Timer() { resetTimer(); }
    void loadTitle2OptionList() { loadOptionList(); }
    void updateTitle2Off() { switchOffForMissingFiles(); }

signals:
    void signalAbsolutelyDeleteTitle2();
    void signalTitle2Move(bool on);
    void signalSelectTitle2On(bool isOnStatus);
    void signalOnTitle2ViewUpdateBegin();
    void signalOnTitle2ViewUpdateEnd();

public slots:
    void turnTitle2On() { followOnOff(true); }
    void turnTitle2Off() { followOnOff(false); }
    void slotShowTitle2List() { showList(); }
    void setFocusWhenShowTitle2() { setFocusWhenShow(); }
    void slotDeleteTitle2() { deleteFromOption(); }
    void slotOpenTitle2List() { openList(); }
    void slotSceneProtectTitle2(bool bLock) { sceneProtect(bLock); }
    void slotUpdateTitle2VideoViewList() { updateVideoViewList(); }
    void slotEditTitle2Files() { editFiles(); }
    void slotDeleteTitle2Files() { deleteFiles(); }
    void slotTitle2MaxNumberError() { maxNumberError(); }
    void slotGetTitle2MediaFileOK() { mediaFileOK(); }

protected:
    void emitLayerOn(bool on) override { emit signalSelectTitle2On(on); }
    void emitAbsolutelyDeleted() override { emit signalAbsolutelyDeleteTitle2(); }
    void emitMove(bool on) override { emit signalTitle2Move(on); }
    void emitViewUpdate(bool begin) override {
        begin ? emit signalOnTitle2ViewUpdateBegin() : emit signalOnTitle2ViewUpdateEnd();
    }
    QString titleText(bool afterLanguageChange) const override;
};
