// The main panel's right-hand pane (571 x 1084): the option list and one pane per option stacked on
// one area, exactly one of them shown at a time. It builds the panes, wires them to each other by
// one table, hands them the controllers and view managers the window gives it, and carries the
// keys, take state, language, fonts and clock changes to them.
//
// The option list and the transition, effect and camera panes are this pane's own classes; the logo,
// title and AUX panes live in libraries built apart and come through their makers by name
// (MainPanelViews::setOptionPaneMaker). A pane without a maker is left out: its rows of the wiring
// are skipped and its option stays closed.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class CameraOptionView;
class EffectOptionView;
class GLVideoView;
class IAUXVideoViewManager;
class IAuxController;
class IEffectController;
class IInputVideoViewManager;
class ILogoController;
class IMainCameraController;
class IOptionController;
class IOptionVideoViewManager;
class ITitleController;
class ITitleVideoViewManager;
class ITransController;
class OptionView;
class QGLWidget;
class TransOptionView;

class MainOptionView : public QWidget {
    Q_OBJECT
public:
    // The panes in the order they are built; Pane is the option pane itself in the wiring table.
    enum Sub {
        OptionList,
        Aux,
        Logo1,
        Logo2,
        Title1,
        Title2,
        Trans,
        Effect,
        Camera,
        SubCount,
        Pane = SubCount
    };

    MainOptionView(QGLWidget* glWidget, QFont* font, QWidget* parent);
    ~MainOptionView() override;

    // Called by name by the main window, which builds the pane through its maker.
    Q_INVOKABLE void setCameraController(IMainCameraController* controller);
    Q_INVOKABLE void setTransController(ITransController* controller);
    Q_INVOKABLE void setTitleController(ITitleController* controller);
    Q_INVOKABLE void setOptionController(IOptionController* controller);
    Q_INVOKABLE void setLogoController(ILogoController* controller);
    Q_INVOKABLE void setEffectController(IEffectController* controller);
    Q_INVOKABLE void setAuxController(IAuxController* controller);
    Q_INVOKABLE void setCurrentVideoView(GLVideoView* view);
    Q_INVOKABLE void setInputVideoViewManager(IInputVideoViewManager* manager);
    Q_INVOKABLE void setTitleVideoViewManager(ITitleVideoViewManager* manager);
    Q_INVOKABLE void setOptionVideoViewManager(IOptionVideoViewManager* manager);
    Q_INVOKABLE void setAuxVideoViewManager(IAUXVideoViewManager* manager);

    // F9 to F12 (8 to 11): to the first shown of the title 1, title 2, logo 1 and logo 2 panes, else
    // to the option list when it is shown.
    Q_INVOKABLE void OnOROff(int key);
    void Title1OnOROff(int key);
    void Title2OnOROff(int key);
    void Logo1OnOROff(int key);
    void Logo2OnOROff(int key);
    void OptionOnOROff(int key);
    // F8: back to the option list from the option opened last.
    Q_INVOKABLE void showOptionList();
    Q_INVOKABLE void disableOperation(bool disable);
    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void changeInputLanguageFont(QFont* font);
    Q_INVOKABLE void changeSystemTime();

    // The pane built for each place, or null when it was left out.
    QWidget* subPane(Sub which) const { return which < SubCount ? mSubs[which] : nullptr; }
    OptionView* optionList() const { return mOptionList; }
    TransOptionView* transPane() const { return mTrans; }
    EffectOptionView* effectPane() const { return mEffect; }
    CameraOptionView* cameraPane() const { return mCamera; }
    // The one sub-pane shown, or null.
    QWidget* shownPane() const;
    int selectedInput() const { return mSelectedInput; }
    bool isCameraListShown() const { return mCameraListShown; }
    bool isOperationDisabled() const { return mOperationDisabled; }
    // Rows of the wiring whose panes exist but whose signal or slot the pane lacks ("from -> to").
    const QStringList& wiringFaults() const { return mWiringFaults; }

    // The wiring table, for the test that fires each row.
    struct Wire {
        Sub from;
        const char* signal; // SIGNAL(...)
        Sub to;
        const char* member; // SLOT(...) or SIGNAL(...) for a forward
    };
    static const Wire* wiring(int* count);
    static const char* subName(Sub which);

signals:
    void signalChangeEffectStatus(int iStatus);
    void signalSelectScene();
    void signalSelectInput(bool);
    void signalSetCamListTitle(QString camListTitle);
    void signalSelectAux();
    void signalUpdateAux();
    void signalSwitchToAuxViewBegin();
    void signalSwitchToAuxViewEnd();
    void signalSwitchToTitleViewBegin();
    void signalSwitchToTitleViewEnd();
    void signalSwitchToOptionOtherViewBegin();
    void signalSwitchToOptionOtherViewEnd();
    void signalOnOptionViewUpdateBegin();
    void signalOnOptionViewUpdateEnd();
    void signalOnTitle1ViewUpdateBegin();
    void signalOnTitle1ViewUpdateEnd();
    void signalOnTitle2ViewUpdateBegin();
    void signalOnTitle2ViewUpdateEnd();
    void signalOnAuxViewUpdateBegin();
    void signalOnAuxViewUpdateEnd();
    void signalUpdateAuxVideoViewList();
    void signalInitInputFinished();
    void signalGetVideoView(int32_t cameraID);
    void signalReturnToOptionList();
    void signalOnSwitchToSceneViewEnd();
    void signalOnSwitchToInputViewEnd();
    void signalInputChanged(int32_t cameraID, bool isConnected);
    void signalIsDirectMode(bool bValue);
    void signalHideMainWindow();
    void signalShowMainWindow();
    void signalUpdateTitle1VideoViewList();
    void signalUpdateTitle2VideoViewList();
    void signalAuxLock(bool bLock);
    void signalUpdateMask();
    void signalSelectEffects(int32_t id);
    void signalSelectEffectOff();
    void signalRemoveMaskBeforeOpenOptions();

public slots:
    void slotShowLogo1List();
    void slotShowLogo2List();
    void slotShowOptionList();
    void slotShowTitle1List();
    void slotShowTitle2List();
    void slotShowTransList();
    void slotShowEffectList();
    void slotShowAuxList();
    void slotShowCameraList();
    void slotSelectInputItemChanged(int32_t cameraID, bool isConnected);
    void slotCameraConnectStatusChanged(int32_t cameraID, bool isConnected);
    void slotChangeEffectStatus(int iStatus);
    void slotChangeEffectStatusFromInput();

private:
    void initializeOption();
    QWidget* makeNamed(Sub which, const char* name, QGLWidget* share);
    void showOptionsView();
    void setConnectSignalsAndSlots();
    // Shows one sub-pane and hides the others; false when that pane was left out.
    bool showOnly(Sub which);
    // A method of a pane that came through its maker, called by name; false when it has none.
    bool callNamed(Sub which, const char* method, QGenericArgument arg = QGenericArgument());
    void inputChanged(int32_t cameraID, bool isConnected);

    QWidget* mMainWidget = nullptr;
    QWidget* mSubs[SubCount] = {};
    OptionView* mOptionList = nullptr;
    TransOptionView* mTrans = nullptr;
    EffectOptionView* mEffect = nullptr;
    CameraOptionView* mCamera = nullptr;
    QGLWidget* mGLWidget = nullptr;
    QFont* mFont = nullptr;
    int mSelectedInput = -1;
    bool mCameraListShown = false;
    bool mOperationDisabled = false;
    QStringList mWiringFaults;
};
