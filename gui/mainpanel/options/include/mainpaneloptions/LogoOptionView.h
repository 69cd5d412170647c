// The panes of logo layers 1 and 2 (559 x 1068 each): the layer's logos of the current project as a
// touch list. A tap chooses a logo or, on the chosen one, switches the layer on or off; F11 (layer 1)
// and F12 (layer 2) switch it too; the menu adds still pictures (at most seven logos a layer) and
// deletes a logo that is not on air. The panes hold no logo data: the list, the current logo and the
// layer's on/off status are the logo controller's. The two panes are one design; LogoOptionViewBase
// holds it, and each layer's class adds the names of its own signals and slots.
#pragma once

#include <mainpaneloptions/LogoListWidgets.h>
#include <mainpaneloptions/PanelPainting.h>

#include <mainpanelcontrollers/ILogoController.h>

#include <payload/MessageDefine.h>

#include <QList>
#include <QWidget>

class QLabel;
class VXPushbutton;
class VXVidodWidget;

class LogoOptionViewBase : public QWidget, public PanelPainting {
    Q_OBJECT
public:
    ~LogoOptionViewBase() override;

    int layer() const { return layerNo; }
    // The F11 / F12 key: toggles the chosen logo's layer; nothing while the menu is open.
    Q_INVOKABLE void changeItemStatus();
    Q_INVOKABLE void changeInputLanguageFont(QFont* font);
    Q_INVOKABLE void changeSystemLanguage();
    void paintPanel() { paintPanelAt(size()); }

    // The parts a test or the hosting container looks at.
    LogoScrollViewWidget* getList() const { return list; }
    const QList<LogoBaseItemWidget*>& getItems() const { return items; }
    LogoBaseItemWidget* getFocusedItem() const { return focusedItem; }
    LogoBaseItemWidget* getSelectedItem() const { return selectedItem; }
    LogoMenu* getMenu() const { return menu; }
    QLabel* getTitleLabel() const { return titleLabel; }
    QLabel* getLockLabel() const { return lockLabel; }
    VXVidodWidget* getReturnArea() const { return returnArea; }
    VXPushbutton* getReturnButton() const { return returnButton; }
    ILogoController* controller() const { return logoController; }

signals:
    void signalBackToOptions();
    void signalSelectLogo(uint32_t logoID);
    void signalUpdateOptions();

public slots:
    void slotReturnPressed();
    void slotReturnRelease(bool bIsReleasedOutside);
    void slotItemReleased(VXBaseItemWidget* pCurrentItem, QPoint point, VXScrollViewerWidget* parent);
    void slotItemRightPressed(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* parent);
    void slotItemLongHold(VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget* parent);
    void slotDragOneItem(VXBaseItemWidget* item, int index, VXScrollViewerWidget* scrollArea);
    void slotWheelStart();
    void slotFlick(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list, bool& willFlick);
    void slotSelectMenuItem(QAction* action);
    void slotSetFocusState();
    void slotUpdateAddedDatas();
    void slotCloseMessage(MessageDefine::tagCloseParam param);

protected:
    LogoOptionViewBase(int layer, QFont* font, QWidget* parent);

    // What the layer's own class names: its on/off and removal signals and its translated title.
    virtual void emitLayerOn(bool on) = 0;
    virtual void emitRemovedForOption() = 0;
    virtual QString titleText(bool afterLanguageChange) const = 0;

    void setController(ILogoController* controller);
    void followOnOff(bool on);
    void showList();
    void openList();
    void deleteFromOption();
    void sceneProtect(bool lock);
    void resetTimer();
    void editFiles();
    void deleteFiles();
    void mediaFileOK();

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void loadOptionList();
    void setItemStyle(LogoBaseItemWidget* tapped);
    void toggleSelected();
    void selectLogo(int id);
    void restyle(LogoBaseItemWidget* item);
    void showContextMenu(LogoBaseItemWidget* item, QPoint point, bool onItem);
    void sendAPPEvent(bool lock);
    void addMediaFile();
    void showDeleteDialog();
    void deleteLogoItem(bool remove);
    void logOperation(const QString& text) const;
    LogoBaseItemWidget* lastDisplayedItem() const;

    // The layer's controller calls.
    ILogoController::LogoList* loadData();
    ILogoController::LogoList* addedData();
    void controllerSelect(int id);
    void showSubTab();
    int currentID();
    bool onOffStatus();
    void setOnOffStatus(bool on);
    std::shared_ptr<SceneCommonDefine::tagLOGOItem> dataItem(int id);
    bool isExporting(int id);

    int layerNo;
    VXVidodWidget* returnArea = nullptr;
    VXPushbutton* returnButton = nullptr;
    LogoScrollViewWidget* list = nullptr;
    QFont* font = nullptr;
    QFont* inputFont = nullptr;
    ILogoController* logoController = nullptr;
    QList<LogoBaseItemWidget*> items;
    QLabel* titleLabel = nullptr;
    QLabel* lockLabel = nullptr;
    LogoMenu* menu = nullptr;
    int menuRows = 3;
    LogoBaseItemWidget* focusedItem = nullptr;
    LogoBaseItemWidget* selectedItem = nullptr;
    bool menuChoice = false;
    bool shown = false;
    bool longHold = false;
};

class Logo1OptionView : public LogoOptionViewBase {
    Q_OBJECT
public:
    Logo1OptionView(QFont* font, QWidget* parent);

    Q_INVOKABLE void setLogo1Controller(ILogoController* controller) { setController(controller); }
    Q_INVOKABLE void resetLogo1Timer() { resetTimer(); }

signals:
    void signalSelectLogo1On(bool isOnStatus);
    void signalRemoveLogo1ForOption();

public slots:
    void turnLogo1On() { followOnOff(true); }
    void turnLogo1Off() { followOnOff(false); }
    void slotShowLogo1List() { showList(); }
    void slotOpenLogo1List() { openList(); }
    void slotDeleteLogo1() { deleteFromOption(); }
    void slotSceneProtectLogo1(bool bLock) { sceneProtect(bLock); }
    void slotEditLogo1Files() { editFiles(); }
    void slotDeleteLogo1Files() { deleteFiles(); }
    void slotGetLogo1MediaFileOK() { mediaFileOK(); }

protected:
    void emitLayerOn(bool on) override { emit signalSelectLogo1On(on); }
    void emitRemovedForOption() override { emit signalRemoveLogo1ForOption(); }
    QString titleText(bool afterLanguageChange) const override;
};

class Logo2OptionView : public LogoOptionViewBase {
    Q_OBJECT
public:
    Logo2OptionView(QFont* font, QWidget* parent);

    Q_INVOKABLE void setLogo2Controller(ILogoController* controller) { setController(controller); }
    Q_INVOKABLE void resetLogo2Timer() { resetTimer(); }

signals:
    void signalSelectLogo2On(bool isOnStatus);
    void signalRemoveLogo2ForOption();

public slots:
    void turnLogo2On() { followOnOff(true); }
    void turnLogo2Off() { followOnOff(false); }
    void slotShowLogo2List() { showList(); }
    void slotOpenLogo2List() { openList(); }
    void slotDeleteLogo2() { deleteFromOption(); }
    void slotSceneProtectLogo2(bool bLock) { sceneProtect(bLock); }
    void slotEditLogo2Files() { editFiles(); }
    void slotDeleteLogo2Files() { deleteFiles(); }
    void slotGetLogo2MediaFileOK() { mediaFileOK(); }

protected:
    void emitLayerOn(bool on) override { emit signalSelectLogo2On(on); }
    void emitRemovedForOption() override { emit signalRemoveLogo2ForOption(); }
    QString titleText(bool afterLanguageChange) const override;
};
