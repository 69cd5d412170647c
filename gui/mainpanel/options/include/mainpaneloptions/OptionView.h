// The option list pane of the main panel (559 x 1068): the eight options of the NEXT scene (title 1,
// title 2, camera snapshot, transition, effect, logo 1, logo 2, AUX) as one row each, compact while
// the option is not set and full when it is, with the rows' previews, menus, on/off, protect and lock,
// the effect button and the panel painting. It reads the option record from the option controller and
// reports every choice to it.
#pragma once

#include <mainpaneloptions/OptionMenu.h>
#include <mainpaneloptions/OptionNames.h>
#include <mainpaneloptions/PanelPainting.h>
#include <mainpaneloptions/VXOptionItemWidget.h>

#include <QList>
#include <QMap>
#include <QWidget>

#include <set>

// Pointers are enough for these types here, so their own headers stay out. VXPushbutton,
// VXBaseItemWidget, OptionRecord and SceneCommonDefine are used below but not declared in this
// list: they arrive through the includes above, so trimming one of those can stop this header
// compiling.
class GLVideoView;
class IMainAPPEventFilterController;
class IOptionController;
class IOptionVideoViewManager;
class QGLWidget;
class QLabel;
class VXOptionViewWidget;
class VXScrollViewerWidget;
class VXTickTimer;

// Rows are numbered from 0 (title 1) to 7 (AUX), and many private helpers take that number instead
// of an item pointer. Touches arrive as base item pointers with a point and the list, menu choices
// arrive as a QAction, and changes made elsewhere arrive through the slotUpdate and slotSelect
// slots; other widgets are told through the signals. QWidget has to stay the first base, because
// moc expects the QObject side first and PanelPainting is not a QObject.
class OptionView : public QWidget, public PanelPainting {
    Q_OBJECT
public:
    // The font is held as a pointer and not as a copy, so it has to live as long as the pane uses
    // it. A parent that is not null deletes the pane along with itself, as Qt does for child
    // widgets.
    OptionView(QGLWidget* shareWidget, QFont* font, QWidget* parent);
    ~OptionView() override;

    // Called by name by the main window, which builds the pane through its maker.
    Q_INVOKABLE void setOptionController(IOptionController* controller);
    // Looked up by name and parameter type at run time: after a rename or a changed parameter the
    // program still builds, and the call fails only when it is made. The constructor is given no
    // manager, so videoViewManager starts out null.
    Q_INVOKABLE void setVideoViewManager(IOptionVideoViewManager* manager);
    // The lock service the menus take lock type 2 from; the process's own when none is set.
    void setAppEventController(IMainAPPEventFilterController* appEvents) { appEventController = appEvents; }
    // Starts at -1, which is no row, so a caller has to rule that value out before using it as an
    // index.
    int getLastOptionListIndex() const { return lastOptionListIndex; }

    // These eight follow the row order, 0 to 7. They are plain member functions, so a connection
    // to them needs the member pointer form; SLOT() and calls by name reach only slots and
    // Q_INVOKABLE methods such as disableOperation.
    void showOptionListFromTitle1();
    void showOptionListFromTitle2();
    void showOptionListFromCamera();
    void showOptionListFromTrans();
    void showOptionListFromEffect();
    void showOptionListFromLogo1();
    void showOptionListFromLogo2();
    void showOptionListFromAux();
    void OptionOnOROff(int key);
    void changeEffectStatusFromInput();
    void changeSystemLanguage();
    Q_INVOKABLE void disableOperation(bool disable);
    void ResetTime();
    void paintPanel() { paintPanelAt(size()); }

    // The parts a test or the hosting pane looks at.
    VXOptionViewWidget* getScrollList() const { return scrollList; }
    // QMap::value gives null for an id that has no entry and adds nothing to the map, which
    // operator[] would do on a map that is not const.
    VXOptionItemWidget* getItem(OptionDef::OPTIONITEM_ID id) const { return itemMap.value(id); }
    // Takes a row and not an item id: the camera is row 2 here, but ids 4 and 5 in getItem. A row
    // outside the list, a negative one included, gives null.
    VXOptionItemWidget* shownItem(int row) const { return shownItems.value(row); }
    // The limit 7 repeats the size of menus and the number of OptionMenu::MenuType values. An
    // eighth type would have the value 7 and give null here until both the limit and the array
    // grow. A valid type also gives null while its menu has not been made.
    OptionMenu* getMenu(int type) const { return (type >= 0 && type < 7) ? menus[type] : nullptr; }
    // This is the pane's own set and not a copy, so it changes under a caller that keeps the
    // reference.
    const std::set<GLVideoView*>& optionVideoViews() const { return videoViews; }
    VXPushbutton* getEffectButton() const { return effectButton; }
    QLabel* getEffectIcon() const { return effectIcon; }
    int getEffectStatusValue() const { return effectStatus; }
    int getEffectIdValue() const { return effectId; }
    VXTickTimer* getPressTimer() const { return pressTimer; }
    QLabel* getHeaderLabel() const { return headerLabel; }
    QWidget* getHolder() const { return holder; }
    int getPressPart() const { return pressPart; }
    bool getAuxLock() const { return auxLock; }

signals:
    void signalShowTitle1OptionView();
    void signalShowTitle2OptionView();
    void signalShowCameraOptionView();
    void signalRemoveMaskBeforeOpenOptions();
    void signalShowTransOptionView();
    void signalShowEffectOptionView();
    void signalShowLogo1OptionView();
    void signalShowLogo2OptionView();
    void signalShowAuxOptionView();
    void signalAuxLock(bool bLock);
    void signalCurrentTrans();
    // Scene protection exists for the two titles and the two logos only; the other four rows have
    // no such signal.
    void signalSceneProtectTitle1(bool on);
    void signalSceneProtectTitle2(bool on);
    void signalSceneProtectLogo1(bool on);
    void signalSceneProtectLogo2(bool on);
    // Seven options have a delete signal and a matching private delete method. The transition has
    // neither, and OptionMenu has no menu type for it.
    void signalDeleteTitle1();
    void signalDeleteTitle2();
    void signalDeleteCamera();
    void signalDeleteLogo1();
    void signalDeleteLogo2();
    void signalTurnTitle1Off();
    void signalTurnTitle1On();
    void signalTurnTitle2Off();
    void signalTurnTitle2On();
    void signalTurnLogo1Off();
    void signalTurnLogo1On();
    void signalTurnLogo2Off();
    void signalTurnLogo2On();
    void signalDeleteEffect();
    void signalCurrentEffect();
    void signalDeleteAux();
    void signalAuxSelect();
    void signalOnOptionViewUpdateBegin();
    void signalOnOptionViewUpdateEnd();
    void signalChangeEffectStatus(int iEffectStatus);
    void signalChangeInput(int iInput);
    void signalShowOptionList();
    void signalUpdateMask();

public slots:
    void slotItemPressed(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* list);
    void slotItemMouseMove(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* list);
    void slotItemReleased(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* list);
    void slotItemChangeColor(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* list);
    void slotPressColorChange();
    // The answer goes back through willFlick, so the connection has to be direct: the sender reads
    // the variable as soon as the emit returns, and a queued call could not fill it in time.
    void slotFlick(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* scrollArea, bool& willFlick);
    void slotShowOptionMenu(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* list);
    void showOption(OptionMenu* menu, VXOptionItemWidget* currentItem, QPoint point);
    void slotMenuItemPressed(QAction* action);
    void slotSelectScene();
    void slotSelectInput(bool);
    void slotUpdateTitle1();
    void slotUpdateTitle2();
    void slotUpdateEffect();
    void slotUpdateTrans();
    void slotUpdateLogo1();
    void slotUpdateLogo2();
    void slotUpdateAux();
    void slotUpdateCamera();
    void slotUpdateTitle1WhenOptionShow();
    void slotUpdateTitle2WhenOptionShow();
    void slotUpdateLogo1WhenOptionShow();
    void slotUpdateLogo2WhenOptionShow();
    void slotUpdateAuxWhenOptionShow();
    // Effect, transition and camera ids are signed, while title, logo and AUX ids are unsigned.
    // Connections written with SIGNAL() and SLOT() compare type names as text, so int on one side
    // does not match int32_t on the other.
    void slotSelectEffect(int32_t id);
    void slotSelectEffectOff();
    void slotSelectTrans(int32_t id);
    void slotSelectLogo1(uint32_t id);
    void slotSelectLogo2(uint32_t id);
    void slotSelectTitle1(uint32_t id);
    void slotSelectTitle2(uint32_t id);
    void slotSelectCameraSs(int32_t id, bool isSaveAction);
    void slotSelectAux(uint32_t id);
    void slotSelectSceneForAux(uint32_t id);
    void slotSelectLogo1On(bool isLogo1On);
    void slotSelectLogo2On(bool isLogo2On);
    void slotSelectTitle1On(bool isTitle1On);
    void slotSelectTitle2On(bool isTitle2On);
    // Does nothing on purpose of its empty body: a connected signal changes no state of the pane,
    // and the same holds for the next slot.
    void slotOnSwitchToSceneViewEnd() {}
    void slotOnSwitchToInputViewEnd() {}
    void slotTurnCameraLow();
    void slotSetDefaultEffectID();
    void slotUpdateOptionVideoViewList();
    void slotInputChanged(int32_t cameraID, bool isConnected);
    void slotDeleteTitle1();
    void slotDeleteTitle2();
    void slotRemoveAuxForOption();
    void slotUpdateAUXWhenDeleteFiles();

private slots:
    void slotEffectBtnClick(bool bIsReleasedOutside);
    void slotEffectBtnPressed();
    void slotUpdateLastData();
    void slotDeleteCAMForOption();
    void slotRemoveLogo1ForOption();
    void slotRemoveLogo2ForOption();
    void slotSetFocusState();
    void slotWheelStart();
    void slotAuxLock(bool bLock);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Construction, rows and previews (OptionView.cpp).
    void setConnectSignalsAndSlots();
    void connectSignalsAndSlot();
    void disConnectSignalsAndSlots();
    void showRow(int row, OptionDef::OPTIONBUTTON_TYPE form);
    void fillItem(int row, const OptionRecord& source);
    VXOptionItemWidget* hItem(int row) const;
    // Takes the base type, so it accepts both what the touch slots deliver and the pane's own
    // VXOptionItemWidget rows.
    int rowOf(VXBaseItemWidget* item) const;
    void OnOptionViewUpdate();
    void updateOptionVideoViewList();
    void removeOptionVideoView(int row);
    void previewBookkeeping(int row, GLVideoView* oldView);
    GLVideoView* liveViewOf(int row) const;
    IMainAPPEventFilterController* appEvents() const;

    // Touch, menus and removal (OptionViewTouch.cpp).
    void createMenu();
    void setTextForLanguage();
    OptionMenu* createHOptionMenu(VXOptionItemWidget* item);
    OptionMenu* createLOptionMenu(VXOptionItemWidget* item);
    void createProtectMenu(OptionMenu* menu, bool isProtected);
    void createLockMenu(OptionMenu* menu, bool locked);
    void updateAuxRemoveAbility(OptionMenu* menu, bool locked);
    bool hasMenu(VXOptionItemWidget* item) const;
    void ItemPressStyle(VXOptionItemWidget* item);
    bool insideRow(VXBaseItemWidget* item, const QPoint& point) const;
    bool onBody(VXBaseItemWidget* item, const QPoint& point) const;
    bool onArrow(VXBaseItemWidget* item, const QPoint& point) const;
    void releaseLook(VXBaseItemWidget* item, const QPoint& point, bool act);
    void sceneProtect();
    void initSceneProtect();
    void AuxlockUnlock();
    void deleteOption();
    void deleteTitle1();
    void deleteTitle2();
    void deleteCAM();
    void deleteLogo1();
    void deleteLogo2();
    void deleteEffect();
    void deleteAUX();
    void sendAPPEvent(bool lock);

    // Data flows (OptionViewFlows.cpp).
    void updateOptionData(OptionRecord* record);
    // Serves both titles, rows 0 and 1; updataOptionLogo does the same for rows 5 and 6.
    void updataOptionTitle(int row, const OptionRecord& record);
    void UpdateOptionCamera(const OptionRecord& record);
    void updataOptionTrans(const OptionRecord& record);
    void updataOptionLogo(int row, const OptionRecord& record);
    void updataOptionAux(const OptionRecord& record);
    void updateTitleStyle(int row);
    void updateLogoStyle(int row);
    void onLook(int row);
    void offLook(int row);
    bool titleSet(int row, const OptionRecord& record) const;
    bool optionError(int row) const;
    void returnTitle(int row);
    void returnLogo(int row);
    void returnWhileShown(int row);
    // The index is unsigned, so -1 from lastOptionListIndex would arrive as 4294967295 and not as
    // "no row".
    void showCurrentOptionView(unsigned int i);
    void selectCurrentItem(unsigned int i);
    void setTitleItemStyle(int row);
    void setLogoItemStyle(int row);
    void updateLastData();

    // Effect row (OptionViewEffect.cpp).
    void createEffectBtn(QWidget* parent);
    void deleteEffectBtn();
    void setEffectBtnText(int id);
    void setEffectThumbnail(SceneCommonDefine::tagEffectItem& effect);
    void setEffectChangeThumbnail();
    void setEffectStatus();
    void getAllStatus();
    void getBGFGStatus();
    void getBGFGStatusFromInput();
    void clampTwoStatus(int id);
    void updataOptionEffect(const OptionRecord& record);
    void updataEffectNull();
    bool twoStatus(int id);

    QGLWidget* shareWidget = nullptr;
    QLabel* headerLabel = nullptr;
    // Holds the items of both forms by id. For row 4, the effect, the compact item is 2 * 4 = 8
    // and the full one 2 * 4 + 1 = 9.
    QMap<OptionDef::OPTIONITEM_ID, VXOptionItemWidget*> itemMap;
    // Holds one item per row, in row order, so the index is the row and an id must be halved
    // first: id 9 belongs to row 4.
    QList<VXOptionItemWidget*> shownItems;
    VXOptionViewWidget* scrollList = nullptr;
    QFont* font = nullptr;
    // Indexed by OptionMenu::MenuType and all null at first. Title and logo rows share the types 0
    // and 2, so a menu alone does not tell which row it was opened for.
    OptionMenu* menus[7] = {};
    VXOptionItemWidget* focusedItem = nullptr;
    VXBaseItemWidget* pressedItem = nullptr;
    // Null after construction, since the constructor receives no controller; it has to be set
    // before anything reads the option record.
    IOptionController* optionController = nullptr;
    IOptionVideoViewManager* videoViewManager = nullptr;
    IMainAPPEventFilterController* appEventController = nullptr;
    // A set keeps each view once however often it is inserted. It is ordered by address, so
    // walking it does not follow the rows.
    std::set<GLVideoView*> videoViews;
    VXPushbutton* effectButton = nullptr;
    QLabel* effectIcon = nullptr;
    int effectStatus = 0;
    int effectId = 0;
    int cameraId = -1;
    bool cameraConnected = false;
    bool menuOpened = false;
    bool auxEmptyApplied = false;
    QWidget* holder = nullptr;
    VXTickTimer* pressTimer = nullptr;
    bool entryChosen = false;
    bool auxLock = false;
    bool protectTitle1 = false;
    bool protectTitle2 = false;
    bool protectLogo1 = false;
    bool protectLogo2 = false;
    int lastOptionListIndex = -1;
    int pressPart = 0;
};
