// Stand-ins for the scene and input pane and the option pane: the methods the window calls by name,
// each journalled with its argument, and the signals it relays.
#pragma once

#include <mainpanelvideo/VideoViewManager.h>

#include <QStringList>
#include <QWidget>

#include <cstdint>

// The panes store or print these pointers and never follow them, so declarations are enough here.
class IAuxController;
class IEffectController;
class ILogoController;
class IMainCameraController;
class ISceneController;
class ITitleController;
class ITransController;
class IUIInputController;
class IOptionController;

// The scene and input pane names its page parameter by this type.
struct SceneInputWidget {
    // The values are part of what the tests compare: the page is journalled as its number, so the
    // Home key appears as "ChangePage 2".
    enum _PAGE_TYPE { PAGE_UP = 0, PAGE_DOWN = 1, PAGE_HOME = 2, PAGE_END = 3 };
};

namespace shelltest {

// Calls by name are resolved at run time, so a renamed method or a changed parameter type still
// compiles and only shows as a missing journal entry. The journal belongs to the test and must
// outlive the pane.
class FakeScenePane : public QWidget {
    Q_OBJECT
public:
    FakeScenePane(QWidget* parent, QStringList* journal) : QWidget(parent), mJournal(journal) {
        // The pane brings its own size; the layout test expects exactly 559 by 1069 at the place
        // the window gives it.
        setFixedSize(559, 1069);
    }
    Q_INVOKABLE void setSceneController(ISceneController* c) { note("setSceneController", c); }
    Q_INVOKABLE void setInputController(IUIInputController* c) { note("setInputController", c); }
    // The managers are stored and not journalled, so that a test can compare the exact interface
    // address each pane received.
    Q_INVOKABLE void setSceneVideoViewManager(ISceneVideoViewManager* m) { sceneViews = m; }
    Q_INVOKABLE void setInputVideoViewManager(IInputVideoViewManager* m) { inputViews = m; }
    // A bool goes into the text as a number, so switching on reads "setGUITallyEnable 1".
    Q_INVOKABLE void setGUITallyEnable(bool on) {
        mJournal->append(QStringLiteral("setGUITallyEnable %1").arg(on));
    }
    Q_INVOKABLE void updateGUITally() { mJournal->append(QStringLiteral("updateGUITally")); }
    Q_INVOKABLE void slotEffectStatus(int status) {
        mJournal->append(QStringLiteral("slotEffectStatus %1").arg(status));
    }
    // The "scene" prefix is needed because the option pane has a method of the same name and
    // writes to the same journal.
    Q_INVOKABLE void disableOperation(bool on) {
        mJournal->append(QStringLiteral("scene disableOperation %1").arg(on));
    }
    Q_INVOKABLE void TabInputORScene() { mJournal->append(QStringLiteral("TabInputORScene")); }
    Q_INVOKABLE void ChangePage(SceneInputWidget::_PAGE_TYPE page) {
        mJournal->append(QStringLiteral("ChangePage %1").arg(static_cast<int>(page)));
    }
    // The number counts from zero: F1 arrives as 0 and F7 as 6.
    Q_INVOKABLE void FnInputORScene(int n) { mJournal->append(QStringLiteral("FnInputORScene %1").arg(n)); }
    Q_INVOKABLE void resetTimer() { mJournal->append(QStringLiteral("scene resetTimer")); }
    Q_INVOKABLE void changeSystemLanguage() {
        mJournal->append(QStringLiteral("scene changeSystemLanguage"));
    }
    // Only the fact of the call is noted; the font pointer is neither kept nor followed.
    Q_INVOKABLE void changeInputLanguageFont(QFont*) {
        mJournal->append(QStringLiteral("scene changeInputLanguageFont"));
    }

    // The pointer a call carried, as the journal writes it.
    static QString tag(const void* p) { return QString::number(reinterpret_cast<quintptr>(p), 16); }

    // Null until the window hands the managers over, so a test can tell a missing hand-over from a
    // wrong one.
    ISceneVideoViewManager* sceneViews = nullptr;
    IInputVideoViewManager* inputViews = nullptr;

signals:
    void signalUpdateMask();
    void signalCloseEvent();
    void signalChangeEffectStatus();
    // String-based connections compare parameter types as written, so int32_t has to be spelled
    // the same here and in the option pane's slotSelectInputItemChanged().
    void signalCameraIDChanged(int32_t id, bool connected);
    // The view-set changes the window hands to the video view manager.
    void signalSwitchToSceneViewBegin();
    void signalSwitchToSceneViewEnd();
    void signalSwitchToInputViewBegin();
    void signalSwitchToInputViewEnd();
    void signalOnSceneViewUpdateBegin();
    void signalOnSceneViewUpdateEnd();
    void signalOnInputViewUpdateBegin();
    void signalOnInputViewUpdateEnd();

private:
    // Tests build their expected entry with the same tag(), so both sides format the address
    // alike.
    void note(const char* what, const void* p) { mJournal->append(QString::fromLatin1(what) + ' ' + tag(p)); }
    QStringList* mJournal;
};

// Shares the journal with the scene pane, which lets a test check the order of calls across both.
// Pointers are written with FakeScenePane::tag() so that the entries of both panes have one
// format.
class FakeOptionPane : public QWidget {
    Q_OBJECT
public:
    FakeOptionPane(QWidget* parent, QStringList* journal) : QWidget(parent), mJournal(journal) {
        // One pixel less in height than the scene pane, as the layout test expects.
        setFixedSize(559, 1068);
    }
    Q_INVOKABLE void setOptionController(IOptionController* c) {
        mJournal->append(QStringLiteral("setOptionController ") + FakeScenePane::tag(c));
    }
    Q_INVOKABLE void setOptionVideoViewManager(IOptionVideoViewManager* m) { optionViews = m; }
    Q_INVOKABLE void setInputVideoViewManager(IInputVideoViewManager* m) { inputViews = m; }
    Q_INVOKABLE void setAuxVideoViewManager(IAUXVideoViewManager* m) { auxViews = m; }
    Q_INVOKABLE void setTitleVideoViewManager(ITitleVideoViewManager* m) { titleViews = m; }
    Q_INVOKABLE void setAuxController(IAuxController* c) { note("setAuxController", c); }
    Q_INVOKABLE void setEffectController(IEffectController* c) { note("setEffectController", c); }
    Q_INVOKABLE void setLogoController(ILogoController* c) { note("setLogoController", c); }
    Q_INVOKABLE void setTitleController(ITitleController* c) { note("setTitleController", c); }
    Q_INVOKABLE void setTransController(ITransController* c) { note("setTransController", c); }
    Q_INVOKABLE void setCameraController(IMainCameraController* c) { note("setCameraController", c); }
    Q_INVOKABLE void disableOperation(bool on) {
        mJournal->append(QStringLiteral("option disableOperation %1").arg(on));
    }
    Q_INVOKABLE void showOptionList() { mJournal->append(QStringLiteral("showOptionList")); }
    // Zero-based like FnInputORScene(): F9 arrives as 8 and F12 as 11.
    Q_INVOKABLE void OnOROff(int n) { mJournal->append(QStringLiteral("OnOROff %1").arg(n)); }
    Q_INVOKABLE void changeSystemTime() { mJournal->append(QStringLiteral("option changeSystemTime")); }
    Q_INVOKABLE void changeSystemLanguage() {
        mJournal->append(QStringLiteral("option changeSystemLanguage"));
    }
    Q_INVOKABLE void changeInputLanguageFont(QFont*) {
        mJournal->append(QStringLiteral("option changeInputLanguageFont"));
    }

    IOptionVideoViewManager* optionViews = nullptr;
    IInputVideoViewManager* inputViews = nullptr;
    IAUXVideoViewManager* auxViews = nullptr;
    ITitleVideoViewManager* titleViews = nullptr;

public slots:
    // The receiving end of the scene pane's signalChangeEffectStatus(), which carries no status.
    void slotChangeEffectStatusFromInput() {
        mJournal->append(QStringLiteral("slotChangeEffectStatusFromInput"));
    }
    // An id of 1003 that is connected is written as "slotSelectInputItemChanged 1003 1".
    void slotSelectInputItemChanged(int32_t id, bool connected) {
        mJournal->append(QStringLiteral("slotSelectInputItemChanged %1 %2").arg(id).arg(connected));
    }

signals:
    // The opposite direction to the slot above: this one carries a status, which arrives at the
    // scene pane's slotEffectStatus().
    void signalChangeEffectStatus(int status);
    void signalUpdateMask();
    void signalSelectScene();
    void signalAuxLock(bool on);
    // A test looks for the connection of this signal to the video view manager by its exact
    // signature.
    void signalSwitchToTitleViewBegin();

private:
    void note(const char* what, const void* p) {
        mJournal->append(QString::fromLatin1(what) + ' ' + FakeScenePane::tag(p));
    }
    QStringList* mJournal;
};

} // namespace shelltest
