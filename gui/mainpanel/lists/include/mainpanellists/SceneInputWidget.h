// The scene and input pane at the left of the main panel: the Scene and Input tabs over the two lists
// (one shown at a time), the effect-layer icon on the Input tab, the Move/Done button that lets the
// shown list's rows be dragged and nothing else until the operator is done or touches anything outside
// the pane, the keyboard's paging and function keys passed to the shown list, the take lock, and the
// relays between the two lists and the main window.
#pragma once

#include <mainpanellists/InputViewWidget.h>
#include <mainpanellists/SceneViewWidget.h>

#include <vxtoolkit/VXButtons.h>

#include <QPixmap>
#include <QWidget>

class QGLWidget;
class QLabel;

class SceneInputWidget : public QWidget {
    Q_OBJECT
public:
    enum _PAGE_TYPE { PAGE_UP = 0, PAGE_DOWN = 1, PAGE_HOME = 2, PAGE_END = 3 };
    Q_ENUM(_PAGE_TYPE)

    SceneInputWidget(QGLWidget* shareWidget, QFont* font, QWidget* parent);
    ~SceneInputWidget() override;

    Q_INVOKABLE void setSceneController(ISceneController* controller);
    Q_INVOKABLE void setInputController(IUIInputController* controller);
    Q_INVOKABLE void setSceneVideoViewManager(ISceneVideoViewManager* manager);
    Q_INVOKABLE void setInputVideoViewManager(IInputVideoViewManager* manager);
    Q_INVOKABLE void TabInputORScene();
    Q_INVOKABLE void ChangePage(SceneInputWidget::_PAGE_TYPE type);
    Q_INVOKABLE void FnInputORScene(int index);
    Q_INVOKABLE void disableOperation(bool disable);
    Q_INVOKABLE void updateGUITally();
    Q_INVOKABLE void setGUITallyEnable(bool on);
    Q_INVOKABLE void resetTimer();
    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void changeInputLanguageFont(QFont* font);
    Q_INVOKABLE GLVideoView* getVideoView(int camID);
    bool IsMoving();

    // Inspection for the main window and the tests.
    SceneViewWidget* sceneList() const { return mSceneList; }
    InputViewWidget* inputList() const { return mInputList; }
    VXPushbutton* sceneTab() const { return mSceneTab; }
    VXPushbutton* inputTab() const { return mInputTab; }
    VXPushbutton* moveButton() const { return mMoveButton; }
    QLabel* effectIcon() const { return mEffectIcon; }
    bool reordering() const;

signals:
    void signalSetEffectFGStatus(bool bValue);
    void signalSwitchToInputViewBegin();
    void signalSwitchToInputViewEnd();
    void signalSwitchToSceneViewBegin();
    void signalSwitchToSceneViewEnd();
    void signalOnSceneViewUpdateBegin();
    void signalOnSceneViewUpdateEnd();
    void signalOnInputViewUpdateBegin();
    void signalOnInputViewUpdateEnd();
    void signalUpdateInputVideoViewList();
    void signalUpdateSceneVideoViewList();
    void signalCloseEvent();
    void signalCameraIDChanged(int32_t camID, bool isConnected);
    void signalCameraConnectStatusChanged(int32_t camID, bool isConnected);
    void signalInitInputFinished();
    void signalSetCamListTitle(QString inputName);
    void signalSceneMove(bool);
    void signalInputMove(bool);
    void signalChangeEffectStatus();
    void signalUpdateMask();

public slots:
    void slotShowSceneWidget();
    void slotShowInputWidget();
    void slotOnSceneViewUpdateBegin();
    void slotOnSceneViewUpdateEnd();
    void slotSceneButtonClicked(bool bIsReleasedOutside);
    void slotInputButtonClicked(bool bIsReleasedOutside);
    void slotInputButtonClickedChangeEffect(bool bIsReleasedOutside);
    void slotSceneButtonPressed();
    void slotInputButtonPressed();
    void slotEffectStatus(int iEffectStatus);
    void slotSceneInputMovePressed();
    void slotSceneInputMoveRelease(bool bIsReleasedOutside);
    void slotSceneInputMoveReleaseOut();

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void closeEvent(QCloseEvent*) override {}

private:
    void initAndLayout();
    void initInputButton();
    void connectSignalSlot();
    void connectSignalSlotForTake();
    void disconnectSignalSlotForTake();
    void setInputDisableExceptMove();
    void setInputEnableExceptMove();
    void setSceneDisableExceptMove();
    void setSceneEnableExceptMove();
    void paintBaseImage();
    void sendAPPEvent(bool on);
    bool setLostFocus();
    bool outsidePane(const QPoint& global) const;
    bool dealWithMouseEvent(QEvent* e);
    bool dealWithVidodEvent(QEvent* e);
    bool dealWithKeyEvent(QEvent* e);
    VXScrollViewerWidget* shownListForKeys() const;
    void setMoveLook(bool on);

    QFont* mFont = nullptr;
    VXPushbutton* mSceneTab = nullptr;
    SceneViewWidget* mSceneList = nullptr;
    VXPushbutton* mInputTab = nullptr;
    InputViewWidget* mInputList = nullptr;
    QLabel* mEffectIcon = nullptr;
    VXPushbutton* mMoveButton = nullptr;
    QGLWidget* mShareWidget = nullptr;
    QPixmap* mBackground = nullptr;
    bool mDisabled = false;
};
