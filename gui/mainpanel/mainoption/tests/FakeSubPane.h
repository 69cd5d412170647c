// A stand-in for any of the option pane's panes: every signal the pane's wiring takes from a pane and
// every slot it calls on one, and the methods it calls by name, each journalled with its pane's name.
// (The signal and slot lists are those of the wiring table; a row the table gains needs its names
// here.)
#pragma once

#include <QFont>
#include <QMetaMethod>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <cstdint>

// Forward declarations are enough, because the fake takes these types as unnamed pointers and does
// not look inside them.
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

namespace mainoptiontest {

// One class can play any pane, since it carries the members of all the roles together. It is not
// derived from the real pane classes, so the casts in MainOptionView::initializeOption give null
// and calls go through callNamed. Because a fake for title 1 also has the slots of title 2, a call
// sent to the wrong pane is not refused; it shows up in the journal under that pane's name.
class FakeSubPane : public QWidget {
    Q_OBJECT
public:
    // The journal is borrowed and has to outlive the fake. Giving several fakes the same list
    // yields a single sequence across panes, which lets a test check order. The arguments differ
    // from those a registered maker receives, so a maker has to wrap this constructor and pass on
    // its parent widget.
    FakeSubPane(const QString& name, QStringList* journal, QWidget* parent)
        : QWidget(parent), mName(name), mJournal(journal) {
        setObjectName(name);
    }
    // The value handed to MainOptionView::showOptionList. At -1 none of the showOptionListFrom...
    // methods is called; set to 4, the journal gets showOptionListFromEffect.
    int lastOptionListIndex = -1;

    // Q_INVOKABLE puts these methods into the meta-object, without which callNamed could not find
    // them. Parameter types must be the ones used in its Q_ARG. The pointers are ignored, so a
    // test may pass null.
    Q_INVOKABLE void setTitle1Controller(ITitleController*) { note("setTitle1Controller"); }
    Q_INVOKABLE void setTitle2Controller(ITitleController*) { note("setTitle2Controller"); }
    Q_INVOKABLE void setLogo1Controller(ILogoController*) { note("setLogo1Controller"); }
    Q_INVOKABLE void setLogo2Controller(ILogoController*) { note("setLogo2Controller"); }
    Q_INVOKABLE void setAuxOptionController(IAuxController*) { note("setAuxOptionController"); }
    Q_INVOKABLE void setTransInstance(ITransController*) { note("setTransInstance"); }
    Q_INVOKABLE void setEffectController(IEffectController*) { note("setEffectController"); }
    Q_INVOKABLE void setCameraController(IMainCameraController*) { note("setCameraController"); }
    Q_INVOKABLE void setOptionController(IOptionController*) { note("setOptionController"); }
    Q_INVOKABLE void setCurrentVideoView(GLVideoView*) { note("setCurrentVideoView"); }
    Q_INVOKABLE void setInputVideoViewManager(IInputVideoViewManager*) { note("setInputVideoViewManager"); }
    // The overload taken depends on the argument type, and the added word "title" or "option" in
    // the journal shows which one was reached.
    Q_INVOKABLE void setVideoViewManager(ITitleVideoViewManager*) { note("setVideoViewManager title"); }
    Q_INVOKABLE void setVideoViewManager(IOptionVideoViewManager*) { note("setVideoViewManager option"); }
    // Spelled as in MainOptionView::setAuxVideoViewManager; the lookup is by exact name, so the
    // two must change together.
    Q_INVOKABLE void setVideoViewManger(IAUXVideoViewManager*) { note("setVideoViewManger"); }
    Q_INVOKABLE void changeItemStatus() { note("changeItemStatus"); }
    // A bool is journalled as a word, so a fake named "aux" would write "aux disableOperation
    // true". A repeated call with the same value adds no line, because MainOptionView stops it.
    Q_INVOKABLE void disableOperation(bool on) { note("disableOperation", on); }
    Q_INVOKABLE void OptionOnOROff(int key) { note("OptionOnOROff", key); }
    // Not journalled, as it is a query. The return type must remain int to agree with the
    // Q_RETURN_ARG in showOptionList.
    Q_INVOKABLE int getLastOptionListIndex() { return lastOptionListIndex; }
    // This and the seven methods after it answer the indexes 0 to 7 of showOptionList, in the same
    // order.
    Q_INVOKABLE void showOptionListFromTitle1() { note("showOptionListFromTitle1"); }
    Q_INVOKABLE void showOptionListFromTitle2() { note("showOptionListFromTitle2"); }
    Q_INVOKABLE void showOptionListFromCamera() { note("showOptionListFromCamera"); }
    Q_INVOKABLE void showOptionListFromTrans() { note("showOptionListFromTrans"); }
    Q_INVOKABLE void showOptionListFromEffect() { note("showOptionListFromEffect"); }
    Q_INVOKABLE void showOptionListFromLogo1() { note("showOptionListFromLogo1"); }
    Q_INVOKABLE void showOptionListFromLogo2() { note("showOptionListFromLogo2"); }
    Q_INVOKABLE void showOptionListFromAux() { note("showOptionListFromAux"); }
    Q_INVOKABLE void changeSystemLanguage() { note("changeSystemLanguage"); }
    Q_INVOKABLE void changeInputLanguageFont(QFont*) { note("changeInputLanguageFont"); }
    Q_INVOKABLE void resetTitle1Timer() { note("resetTitle1Timer"); }
    Q_INVOKABLE void resetTitle2Timer() { note("resetTitle2Timer"); }
    Q_INVOKABLE void resetLogo1Timer() { note("resetLogo1Timer"); }
    Q_INVOKABLE void resetLogo2Timer() { note("resetLogo2Timer"); }
    Q_INVOKABLE void resetAuxTimer() { note("resetAuxTimer"); }

signals:
    void signalAbsolutelyDeleteTitle1();
    void signalAbsolutelyDeleteTitle2();
    // Present as a target: the wiring forwards the option pane's signalAuxLock into the option
    // list's signal of that name, so a test has to connect to it to see it, as signals are not
    // journalled.
    void signalAuxLock(bool a0);
    void signalAuxReturnButtonDown();
    void signalAuxSelect();
    // Several panes send this same signal, and the sender decides the outcome: from logo 1 it
    // reaches slotUpdateLogo1 on the option list, from the camera pane slotUpdateCamera.
    void signalBackToOptions();
    // Both a source and a target. Emitted by the option list's fake, it runs the option pane's
    // slotChangeEffectStatus and makes the effect pane's fake emit its own copy.
    void signalChangeEffectStatus(int a0);
    void signalChangeInput(int a0);
    void signalCurrentEffect();
    void signalCurrentTrans();
    void signalDeleteAux();
    void signalDeleteCamera();
    void signalDeleteCameraForOption();
    void signalDeleteEffect();
    void signalDeleteLogo1();
    void signalDeleteLogo2();
    void signalDeleteTitle1();
    void signalDeleteTitle2();
    void signalGetVideoView(int32_t a0);
    void signalHideMainWindow();
    // AUX is in capitals here, while the option pane's matching signal is
    // signalOnAuxViewUpdateBegin; the wiring joins the two spellings.
    void signalOnAUXViewUpdateBegin();
    void signalOnAUXViewUpdateEnd();
    void signalOnOptionViewUpdateBegin();
    void signalOnOptionViewUpdateEnd();
    void signalOnTitle1ViewUpdateBegin();
    void signalOnTitle1ViewUpdateEnd();
    void signalOnTitle2ViewUpdateBegin();
    void signalOnTitle2ViewUpdateEnd();
    void signalRemoveAuxForOption();
    void signalRemoveLogo1ForOption();
    void signalRemoveLogo2ForOption();
    void signalRemoveMaskBeforeOpenOptions();
    void signalSceneProtectLogo1(bool a0);
    void signalSceneProtectLogo2(bool a0);
    void signalSceneProtectTitle1(bool a0);
    void signalSceneProtectTitle2(bool a0);
    // The parameter types are compared as text, so uint32_t and int32_t must be kept as written.
    // With a plain unsigned int the signature would differ from the wiring row, and the row would
    // be recorded as a fault.
    void signalSelectAux(uint32_t a0);
    void signalSelectEffectOff();
    void signalSelectEffects(int32_t a0);
    // Shared by both logo panes. Emitting it with 3 from the fake for logo 2 journals
    // "slotSelectLogo2 3" under the option list's name.
    void signalSelectLogo(uint32_t a0);
    void signalSelectLogo1On(bool a0);
    void signalSelectLogo2On(bool a0);
    void signalSelectSceneForAux(uint32_t a0);
    void signalSelectSnapshot(int32_t a0, bool a1);
    void signalSelectTitle(uint32_t a0);
    void signalSelectTitle1On(bool a0);
    void signalSelectTitle2On(bool a0);
    void signalSelectTrans(int32_t a0);
    void signalSetDefaultEffectID();
    void signalShowAuxOptionView();
    void signalShowCameraOptionView();
    void signalShowEffectOptionView();
    void signalShowLogo1OptionView();
    void signalShowLogo2OptionView();
    void signalShowMainWindow();
    void signalShowOptionList();
    void signalShowTitle1OptionView();
    void signalShowTitle2OptionView();
    void signalShowTransOptionView();
    void signalTurnLogo1Off();
    void signalTurnLogo1On();
    void signalTurnLogo2Off();
    void signalTurnLogo2On();
    void signalTurnTitle1Off();
    void signalTurnTitle1On();
    void signalTurnTitle2Off();
    void signalTurnTitle2On();
    void signalUpdateMask();
    void signalUpdateOptionCurrentData();
    void signalUpdateOptions();

public slots:
    void slotAuxLock(bool a0) { note("slotAuxLock", QVariant::fromValue(a0)); }
    // Three wires end here: the option list's signalAuxSelect and the option pane's
    // signalSelectScene and signalSelectAux. The journal line is the same for each, so a test
    // should emit one at a time.
    void slotAuxSelect() { note("slotAuxSelect"); }
    void slotChangeInput(int a0) { note("slotChangeInput", QVariant::fromValue(a0)); }
    void slotCurrentEffect() { note("slotCurrentEffect"); }
    void slotCurrentTrans() { note("slotCurrentTrans"); }
    void slotDeleteAux() { note("slotDeleteAux"); }
    void slotDeleteCAMForOption() { note("slotDeleteCAMForOption"); }
    void slotDeleteCamera() { note("slotDeleteCamera"); }
    void slotDeleteLogo1() { note("slotDeleteLogo1"); }
    void slotDeleteLogo2() { note("slotDeleteLogo2"); }
    // Used in both directions: the title pane gets it from the option list's signalDeleteTitle1,
    // and the option list gets it from the title pane's signalAbsolutelyDeleteTitle1. The pane
    // name in front of the line tells them apart.
    void slotDeleteTitle1() { note("slotDeleteTitle1"); }
    void slotDeleteTitle2() { note("slotDeleteTitle2"); }
    void slotInitInputFinished() { note("slotInitInputFinished"); }
    // Arguments are written in order after the name, for example "slotInputChanged 3 false" for a
    // lost input 3.
    void slotInputChanged(int32_t a0, bool a1) {
        note("slotInputChanged", QVariant::fromValue(a0), QVariant::fromValue(a1));
    }
    void slotOnSwitchToInputViewEnd() { note("slotOnSwitchToInputViewEnd"); }
    void slotOnSwitchToSceneViewEnd() { note("slotOnSwitchToSceneViewEnd"); }
    void slotOpenEffectList() { note("slotOpenEffectList"); }
    void slotOpenLogo1List() { note("slotOpenLogo1List"); }
    void slotOpenLogo2List() { note("slotOpenLogo2List"); }
    void slotOpenTitle1List() { note("slotOpenTitle1List"); }
    void slotOpenTitle2List() { note("slotOpenTitle2List"); }
    void slotRemoveAuxForOption() { note("slotRemoveAuxForOption"); }
    void slotRemoveLogo1ForOption() { note("slotRemoveLogo1ForOption"); }
    void slotRemoveLogo2ForOption() { note("slotRemoveLogo2ForOption"); }
    void slotSceneProtectLogo1(bool a0) { note("slotSceneProtectLogo1", QVariant::fromValue(a0)); }
    void slotSceneProtectLogo2(bool a0) { note("slotSceneProtectLogo2", QVariant::fromValue(a0)); }
    void slotSceneProtectTitle1(bool a0) { note("slotSceneProtectTitle1", QVariant::fromValue(a0)); }
    void slotSceneProtectTitle2(bool a0) { note("slotSceneProtectTitle2", QVariant::fromValue(a0)); }
    void slotSelectAux(uint32_t a0) { note("slotSelectAux", QVariant::fromValue(a0)); }
    void slotSelectCameraSs(int32_t a0, bool a1) {
        note("slotSelectCameraSs", QVariant::fromValue(a0), QVariant::fromValue(a1));
    }
    void slotSelectEffect(int32_t a0) { note("slotSelectEffect", QVariant::fromValue(a0)); }
    void slotSelectEffectOff() { note("slotSelectEffectOff"); }
    void slotSelectInput(bool a0) { note("slotSelectInput", QVariant::fromValue(a0)); }
    void slotSelectLogo1(uint32_t a0) { note("slotSelectLogo1", QVariant::fromValue(a0)); }
    void slotSelectLogo1On(bool a0) { note("slotSelectLogo1On", QVariant::fromValue(a0)); }
    void slotSelectLogo2(uint32_t a0) { note("slotSelectLogo2", QVariant::fromValue(a0)); }
    void slotSelectLogo2On(bool a0) { note("slotSelectLogo2On", QVariant::fromValue(a0)); }
    void slotSelectScene() { note("slotSelectScene"); }
    void slotSelectSceneForAux(uint32_t a0) { note("slotSelectSceneForAux", QVariant::fromValue(a0)); }
    void slotSelectTitle1(uint32_t a0) { note("slotSelectTitle1", QVariant::fromValue(a0)); }
    void slotSelectTitle1On(bool a0) { note("slotSelectTitle1On", QVariant::fromValue(a0)); }
    void slotSelectTitle2(uint32_t a0) { note("slotSelectTitle2", QVariant::fromValue(a0)); }
    void slotSelectTitle2On(bool a0) { note("slotSelectTitle2On", QVariant::fromValue(a0)); }
    void slotSelectTrans(int32_t a0) { note("slotSelectTrans", QVariant::fromValue(a0)); }
    // The text is journalled without quotes, so a title with spaces cannot be split back into
    // words. An empty title still counts as an argument and leaves a space at the end of the line.
    void slotSetCamListTitle(QString a0) { note("slotSetCamListTitle", QVariant::fromValue(a0)); }
    void slotSetDefaultEffectID() { note("slotSetDefaultEffectID"); }
    void slotSetDirectMode(bool a0) { note("slotSetDirectMode", QVariant::fromValue(a0)); }
    void slotShowLogo1List() { note("slotShowLogo1List"); }
    void slotShowLogo2List() { note("slotShowLogo2List"); }
    // Runs on the title pane when the option pane emits signalSelectScene. It is separate from
    // MainOptionView's slot of the same name, which switches panes.
    void slotShowTitle1List() { note("slotShowTitle1List"); }
    void slotShowTitle2List() { note("slotShowTitle2List"); }
    void slotUpdateAUXWhenDeleteFiles() { note("slotUpdateAUXWhenDeleteFiles"); }
    void slotUpdateAux() { note("slotUpdateAux"); }
    void slotUpdateAuxVideoViewList() { note("slotUpdateAuxVideoViewList"); }
    void slotUpdateAuxWhenOptionShow() { note("slotUpdateAuxWhenOptionShow"); }
    // Reached from the camera pane's signalBackToOptions and from the option pane's
    // signalReturnToOptionList, which inputChanged emits when the input is lost.
    void slotUpdateCamera() { note("slotUpdateCamera"); }
    void slotUpdateEffect() { note("slotUpdateEffect"); }
    void slotUpdateLogo1() { note("slotUpdateLogo1"); }
    void slotUpdateLogo1WhenOptionShow() { note("slotUpdateLogo1WhenOptionShow"); }
    void slotUpdateLogo2() { note("slotUpdateLogo2"); }
    void slotUpdateLogo2WhenOptionShow() { note("slotUpdateLogo2WhenOptionShow"); }
    void slotUpdateTitle1() { note("slotUpdateTitle1"); }
    void slotUpdateTitle1VideoViewList() { note("slotUpdateTitle1VideoViewList"); }
    void slotUpdateTitle1WhenOptionShow() { note("slotUpdateTitle1WhenOptionShow"); }
    void slotUpdateTitle2() { note("slotUpdateTitle2"); }
    void slotUpdateTitle2VideoViewList() { note("slotUpdateTitle2VideoViewList"); }
    void slotUpdateTitle2WhenOptionShow() { note("slotUpdateTitle2WhenOptionShow"); }
    void slotUpdateTrans() { note("slotUpdateTrans"); }
    void turnLogo1Off() { note("turnLogo1Off"); }
    void turnLogo1On() { note("turnLogo1On"); }
    void turnLogo2Off() { note("turnLogo2Off"); }
    void turnLogo2On() { note("turnLogo2On"); }
    void turnTitle1Off() { note("turnTitle1Off"); }
    void turnTitle1On() { note("turnTitle1On"); }
    void turnTitle2Off() { note("turnTitle2Off"); }
    void turnTitle2On() { note("turnTitle2On"); }

private:
    // Builds one journal line from the pane name, the method and up to two arguments, separated by
    // spaces. An invalid QVariant, the default, stands for no argument and is skipped; false and 0
    // are valid values and are written.
    void note(const char* what, const QVariant& a = QVariant(), const QVariant& b = QVariant()) {
        QString line = mName + ' ' + QLatin1String(what);
        for (const QVariant& v : {a, b})
            if (v.isValid())
                line += ' ' + v.toString();
        mJournal->append(line);
    }
    QString mName;
    // Not owned and used without a null test, so each fake needs a real list.
    QStringList* mJournal;
};

// The names of the signals connected to hit(), in the order they came.
class SignalOrder : public QObject {
    Q_OBJECT
public:
    // Grows with each signal received and is not emptied by this class; a test that checks several
    // steps has to clear it in between.
    QStringList names;
public slots:
    // Taking no parameters, it can be connected to signals of any signature. sender() and
    // senderSignalIndex() are meaningful only while a signal is being delivered directly, so this
    // must not be called as a plain function. Just the name is kept, without parameter types.
    // Connected to the option pane's title signals, slotShowTitle1List gives
    // signalSwitchToTitleViewBegin, signalUpdateTitle1VideoViewList, signalSwitchToTitleViewEnd.
    void hit() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

} // namespace mainoptiontest
