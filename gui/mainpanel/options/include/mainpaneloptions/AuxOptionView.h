// The AUX pane (559 x 1068): one row per AUX source of the project in its stored order, a tap puts the
// source on the AUX output (refused with a message while the output is locked), Move mode reorders the
// rows, and the pop-up menu adds a source or the media player or deletes a row. The live views of the
// rows on screen go to the AUX video view manager. Its title, lock and Move button are made with it,
// its return button, list and rows at its first show (DeferredPane): until then the rows are the
// entries of the last load (which hold the names and files the notices give them) with a record of
// their looks, format notes and language change; a notice that changes rows otherwise (an added
// source, a titler edited or removed, an input renamed) makes the rows first.
#pragma once

#include <mainpaneloptions/DeferredPane.h>
#include <mainpaneloptions/OptionListViews.h>
#include <mainpaneloptions/PanelPainting.h>
#include <mainpaneloptions/VXAuxOptionItemWidget.h>

#include <mainpanelcontrollers/IAuxController.h>

#include <vxtoolkit/VXMenu.h>

#include <payload/AddSourceDef.h>
#include <payload/MessageDefine.h>

#include <QAction>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <map>
#include <memory>
#include <set>

class GLVideoView;
class IAUXVideoViewManager;
class QGLWidget;
class QLabel;
class VXPushbutton;
class VXVidodWidget;

namespace Aux {
enum AUX_ACTION_TYPE { ACTION_ADD_SOURCE = 0, ACTION_DELETE = 4, ACTION_ADD_MEDIA_PLAYER = 5 };
} // namespace Aux

class AUXAction : public QAction {
    Q_OBJECT
public:
    AUXAction(const QString& text, QObject* parent);
    void setAUXType(Aux::AUX_ACTION_TYPE type) { kind = type; }
    Aux::AUX_ACTION_TYPE getAUXType() const { return kind; }

private:
    Aux::AUX_ACTION_TYPE kind = Aux::ACTION_ADD_SOURCE;
};

class AUXMenu : public VXMenu {
    Q_OBJECT
public:
    explicit AUXMenu(QWidget* parent);
    ~AUXMenu() override;

    // Top to bottom: Add Source, Add Media Player, Delete.
    QList<QAction*> auxActions() const { return actionList; }
    AUXAction* action(Aux::AUX_ACTION_TYPE type) const;
    void retranslate();

    // Whether Delete can be chosen: a pressed row, not the programme or clean feed (by type), and not
    // the source on a locked AUX output.
    static bool deleteEnabled(bool hasPressed, int pressedType, bool locked, bool pressedIsSelected);

private:
    QList<QAction*> actionList;
    AUXAction* addSource = nullptr;
    AUXAction* deleteEntry = nullptr;
    AUXAction* addMediaPlayer = nullptr;
};

class AuxOptionView : public DeferredPane, public PanelPainting {
    Q_OBJECT
public:
    AuxOptionView(QGLWidget* share, QFont* font, QWidget* parent);
    ~AuxOptionView() override;

    // The option container reaches these by name (QMetaObject::invokeMethod).
    Q_INVOKABLE void setAuxOptionController(IAuxController* controller);
    Q_INVOKABLE void setVideoViewManger(IAUXVideoViewManager* manager);
    Q_INVOKABLE void disableOperation(bool disable);
    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void changeInputLanguageFont(QFont*) {}
    Q_INVOKABLE void resetAuxTimer();
    void paintPanel() { paintPanelAt(size()); }

    // Inspection for the host and the tests.
    VXAuxOptionViewWidget* getList() const { return list; }
    const QList<VXAuxOptionItemWidget*>& getItems() const { return items; }
    // The rows in the order shown.
    QList<VXAuxOptionItemWidget*> displayedRows();
    VXAuxOptionItemWidget* getRow(int auxId) const;
    VXAuxOptionItemWidget* getFocusedItem() const { return focusedItem; }
    VXAuxOptionItemWidget* getSelectedItem() const { return selectedItem; }
    AUXMenu* getMenu() const { return menu; }
    QLabel* getLockIcon() const { return lockIcon; }
    VXPushbutton* getMoveButton() const { return moveButton; }
    VXVidodWidget* getReturnArea() const { return returnArea; }
    const std::set<GLVideoView*>& visibleVideoViews() const { return visibleViews; }
    const QTimer& refreshTimer() const { return refresh; }
    bool isMoving() const;
    // Active in Move mode: a press or touch outside the pane, or a key, ends it.
    bool eventFilter(QObject* watched, QEvent* e) override;

signals:
    void signalAuxReturnButtonDown();
    void signalSelectAux(uint32_t id);
    void signalSelectSceneForAux(uint32_t id);
    void signalMove(bool on);
    void signalOnAUXViewUpdateBegin();
    void signalOnAUXViewUpdateEnd();
    void signalRemoveAuxForOption();
    void signalUpdateOptions();
    void signalUpdateOptionCurrentData();
    void signalUpdateMask();

public slots:
    void slotAuxSelect();
    void slotDeleteAux();
    void slotAuxLock(bool lock);
    void slotUpdateAuxVideoViewList();
    void slotCleanSelectedStatus();

    void slotUpdateAddedData();
    void slotSetInputName(SceneCommonDefine::tagSystemModifyInputName param);
    void slotEditTitler();
    void slotDeleteTitler();
    void slotNotifyNoMediaFile();
    void slotAuxListCallbacked(int n);
    void slotRefreshNoMediaFileName();
    void slotAuxMaxNumberError();
    void slotVideoFormatTypeNotify(SystemSetupDef::tagVideoFormatAutoType type);
    void slotUpdateMediaFileName(std::wstring path, std::wstring name);

    void slotItemReleased(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list);
    void slotItemRightPressed(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list);
    void slotItemLongHold(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list);
    void slotDragOneItem(VXBaseItemWidget* item, int index, VXScrollViewerWidget* list);
    void slotFlick(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list, bool& allow);
    void slotItemDrop();
    void slotScrollbarValueChanged();
    void slotVisibleItemsChange();
    void slotWheelStart();
    void slotReturnPressed();
    void slotReturnRelease(bool outside);
    void slotMovePressed();
    void slotMoveRelease(bool outside);

    void slotSelectMenuItem(QAction* action);
    void slotSetFocusState();
    void slotGetAUXResourceOK();
    void slotAddMediaPlayerResult(AddSourceDef::ADDSOURCESTATE state);
    void slotCloseMessage(MessageDefine::tagCloseParam param);

protected:
    void paintEvent(QPaintEvent* e) override;
    void build() override;

private:
    void createAuxTitle();
    void createAuxOptionButton();
    void connectSignalsAndSlots();
    void disConnectSignalsAndSlots();
    void setDisableExceptMove();
    void setEnableExceptMove();
    void initItemsList();
    void drawItems();
    void drawRows();
    // Rows by their place among the entries' rows (the order they are made in), before the build.
    template <typename Test> int firstRow(Test test) const;
    std::shared_ptr<SceneCommonDefine::tagAuxItem> entryOfRow(int index) const;
    void setRowLook(int index, bool selectedLook);
    void updateVideoViewForInit();
    void updateVideoViews();
    void handOver();
    VXAuxOptionItemWidget* newRow(const VXAuxOptionItemWidget::Entry& entry);
    void restyle(VXAuxOptionItemWidget* row);
    void setItemStyle(VXAuxOptionItemWidget* tapped);
    void setSelectAuxItem(VXAuxOptionItemWidget* row);
    void notifySelectAux(int id);
    void saveAuxItemList();
    void setMoveLook(bool on);
    bool setLostFocus();
    bool outsidePane(const QPoint& global) const;
    void sendAPPEvent(bool lock);
    void unlockTouches();

    void createMenu(VXBaseItemWidget* pressed);
    void showMenu(VXBaseItemWidget* pressed, QPoint point, VXScrollViewerWidget* list);
    void showContextMenu(VXBaseItemWidget* pressed, QPoint point, VXScrollViewerWidget* list);
    int afterID();
    void addSourceToAuxList();
    void showDeleteDialog();
    void deleteAuxItem(bool remove);
    void editAndDeleteTitler(QList<int> ids);

    VXVidodWidget* returnArea = nullptr;
    VXPushbutton* returnButton = nullptr;
    VXPushbutton* moveButton = nullptr;
    VXAuxOptionViewWidget* list = nullptr;
    QFont* font = nullptr;
    QList<VXAuxOptionItemWidget*> items;
    QGLWidget* shareWidget = nullptr;
    AUXMenu* menu = nullptr;
    VXAuxOptionItemWidget* focusedItem = nullptr;
    VXAuxOptionItemWidget* selectedItem = nullptr;
    IAuxController* controller = nullptr;
    IAuxController::AuxList entries;
    IAUXVideoViewManager* manager = nullptr;
    std::set<GLVideoView*> visibleViews;
    QLabel* titleLabel = nullptr;
    QLabel* lockIcon = nullptr;
    bool menuActionTaken = false;
    bool longHold = false;
    bool dragging = false;
    QString formatTexts[6];
    QElapsedTimer loadClock;
    QTimer refresh;
    // A file the sub panel opened after the last project load: the load's clearing leaves it shown.
    bool fileOpenedSinceLoad = false;
    // Before the build, since the entries' load: the focused and selected rows, the rows given the
    // selected (true) or default look, the format note last given to a row, whether the language
    // changed; and whether a take holds the list (ever since the start).
    int focusedRow = -1;
    int selectedRow = -1;
    std::map<int, bool> rowLooks;
    std::map<int, QString> rowFormats;
    bool rowsRetranslated = false;
    bool operationDisabled = false;
};
