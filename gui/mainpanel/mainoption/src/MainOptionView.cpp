/*
 * Builds a set of option sub-panes in one shared area, shows one at a time and joins them through
 * a table of signal connections. The constructor creates the panes, shows the option list and then
 * connects; a request from the option list reaches a slot here, which swaps panes between begin
 * and end signals. Controllers, view managers, language changes and timer resets go down through
 * typed pointers or by method name. A pane that could not be made stays null in mSubs, and its
 * connections and calls are skipped. mCameraListShown and mSelectedInput tie pane switching to
 * input changes.
 */
#include <mainpanelmainoption/MainOptionView.h>

#include <mainpaneloptions/CameraOptionView.h>
#include <mainpaneloptions/EffectOptionView.h>
#include <mainpaneloptions/OptionView.h>
#include <mainpaneloptions/TransOptionView.h>

#include <mainpanelshell/IMainController.h>
#include <mainpanelshell/MainPanelViews.h>

#include <cmnfw/ILogManager.h>

#include <QMetaMethod>

#include <syslog.h>

namespace {

using S = MainOptionView;

// Every connection among the panes, in the order they are made. A member written with SIGNAL
// forwards the sender's signal as the receiver's own signal of that name.
const MainOptionView::Wire kWiring[] = {
    {S::OptionList, SIGNAL(signalShowAuxOptionView()), S::Pane, SLOT(slotShowAuxList())},
    {S::OptionList, SIGNAL(signalShowTitle1OptionView()), S::Pane, SLOT(slotShowTitle1List())},
    {S::OptionList, SIGNAL(signalShowTitle2OptionView()), S::Pane, SLOT(slotShowTitle2List())},
    {S::OptionList, SIGNAL(signalShowLogo1OptionView()), S::Pane, SLOT(slotShowLogo1List())},
    {S::OptionList, SIGNAL(signalShowLogo2OptionView()), S::Pane, SLOT(slotShowLogo2List())},
    {S::OptionList, SIGNAL(signalShowTransOptionView()), S::Pane, SLOT(slotShowTransList())},
    {S::OptionList, SIGNAL(signalShowEffectOptionView()), S::Pane, SLOT(slotShowEffectList())},
    {S::OptionList, SIGNAL(signalShowCameraOptionView()), S::Pane, SLOT(slotShowCameraList())},
    {S::OptionList, SIGNAL(signalRemoveMaskBeforeOpenOptions()), S::Pane,
     SIGNAL(signalRemoveMaskBeforeOpenOptions())},
    {S::OptionList, SIGNAL(signalShowTitle1OptionView()), S::Title1, SLOT(slotOpenTitle1List())},
    {S::OptionList, SIGNAL(signalShowTitle2OptionView()), S::Title2, SLOT(slotOpenTitle2List())},
    {S::OptionList, SIGNAL(signalShowLogo1OptionView()), S::Logo1, SLOT(slotOpenLogo1List())},
    {S::OptionList, SIGNAL(signalShowLogo2OptionView()), S::Logo2, SLOT(slotOpenLogo2List())},
    {S::OptionList, SIGNAL(signalShowEffectOptionView()), S::Effect, SLOT(slotOpenEffectList())},
    {S::Pane, SIGNAL(signalReturnToOptionList()), S::OptionList, SLOT(slotUpdateCamera())},
    {S::Logo1, SIGNAL(signalBackToOptions()), S::OptionList, SLOT(slotUpdateLogo1())},
    {S::Logo2, SIGNAL(signalBackToOptions()), S::OptionList, SLOT(slotUpdateLogo2())},
    {S::Title1, SIGNAL(signalBackToOptions()), S::OptionList, SLOT(slotUpdateTitle1())},
    {S::Title2, SIGNAL(signalBackToOptions()), S::OptionList, SLOT(slotUpdateTitle2())},
    {S::Trans, SIGNAL(signalBackToOptions()), S::OptionList, SLOT(slotUpdateTrans())},
    {S::Effect, SIGNAL(signalBackToOptions()), S::OptionList, SLOT(slotUpdateEffect())},
    {S::Camera, SIGNAL(signalBackToOptions()), S::OptionList, SLOT(slotUpdateCamera())},
    {S::Aux, SIGNAL(signalAuxReturnButtonDown()), S::OptionList, SLOT(slotUpdateAux())},
    {S::Logo1, SIGNAL(signalUpdateOptions()), S::OptionList, SLOT(slotUpdateLogo1WhenOptionShow())},
    {S::Logo2, SIGNAL(signalUpdateOptions()), S::OptionList, SLOT(slotUpdateLogo2WhenOptionShow())},
    {S::Title1, SIGNAL(signalUpdateOptions()), S::OptionList, SLOT(slotUpdateTitle1WhenOptionShow())},
    {S::Title2, SIGNAL(signalUpdateOptions()), S::OptionList, SLOT(slotUpdateTitle2WhenOptionShow())},
    {S::Aux, SIGNAL(signalUpdateOptions()), S::OptionList, SLOT(slotUpdateAuxWhenOptionShow())},
    {S::Aux, SIGNAL(signalUpdateOptionCurrentData()), S::OptionList, SLOT(slotUpdateAUXWhenDeleteFiles())},
    {S::OptionList, SIGNAL(signalShowOptionList()), S::Pane, SLOT(slotShowOptionList())},
    {S::OptionList, SIGNAL(signalTurnTitle1On()), S::Title1, SLOT(turnTitle1On())},
    {S::OptionList, SIGNAL(signalTurnTitle2On()), S::Title2, SLOT(turnTitle2On())},
    {S::OptionList, SIGNAL(signalTurnLogo1On()), S::Logo1, SLOT(turnLogo1On())},
    {S::OptionList, SIGNAL(signalTurnLogo2On()), S::Logo2, SLOT(turnLogo2On())},
    {S::OptionList, SIGNAL(signalCurrentEffect()), S::Effect, SLOT(slotCurrentEffect())},
    {S::OptionList, SIGNAL(signalCurrentTrans()), S::Trans, SLOT(slotCurrentTrans())},
    {S::OptionList, SIGNAL(signalAuxSelect()), S::Aux, SLOT(slotAuxSelect())},
    {S::OptionList, SIGNAL(signalChangeEffectStatus(int)), S::Pane, SLOT(slotChangeEffectStatus(int))},
    {S::OptionList, SIGNAL(signalTurnTitle1Off()), S::Title1, SLOT(turnTitle1Off())},
    {S::OptionList, SIGNAL(signalTurnTitle2Off()), S::Title2, SLOT(turnTitle2Off())},
    {S::OptionList, SIGNAL(signalTurnLogo1Off()), S::Logo1, SLOT(turnLogo1Off())},
    {S::OptionList, SIGNAL(signalTurnLogo2Off()), S::Logo2, SLOT(turnLogo2Off())},
    {S::OptionList, SIGNAL(signalDeleteTitle1()), S::Title1, SLOT(slotDeleteTitle1())},
    {S::OptionList, SIGNAL(signalDeleteTitle2()), S::Title2, SLOT(slotDeleteTitle2())},
    {S::OptionList, SIGNAL(signalDeleteCamera()), S::Camera, SLOT(slotDeleteCamera())},
    {S::OptionList, SIGNAL(signalDeleteLogo1()), S::Logo1, SLOT(slotDeleteLogo1())},
    {S::OptionList, SIGNAL(signalDeleteLogo2()), S::Logo2, SLOT(slotDeleteLogo2())},
    {S::OptionList, SIGNAL(signalDeleteEffect()), S::Effect, SIGNAL(signalDeleteEffect())},
    {S::OptionList, SIGNAL(signalDeleteAux()), S::Aux, SLOT(slotDeleteAux())},
    {S::Pane, SIGNAL(signalUpdateAuxVideoViewList()), S::Aux, SLOT(slotUpdateAuxVideoViewList())},
    {S::Pane, SIGNAL(signalUpdateTitle2VideoViewList()), S::Title2, SLOT(slotUpdateTitle2VideoViewList())},
    {S::Pane, SIGNAL(signalUpdateTitle1VideoViewList()), S::Title1, SLOT(slotUpdateTitle1VideoViewList())},
    {S::OptionList, SIGNAL(signalOnOptionViewUpdateBegin()), S::Pane,
     SIGNAL(signalOnOptionViewUpdateBegin())},
    {S::OptionList, SIGNAL(signalOnOptionViewUpdateEnd()), S::Pane, SIGNAL(signalOnOptionViewUpdateEnd())},
    {S::Title1, SIGNAL(signalOnTitle1ViewUpdateBegin()), S::Pane, SIGNAL(signalOnTitle1ViewUpdateBegin())},
    {S::Title1, SIGNAL(signalOnTitle1ViewUpdateEnd()), S::Pane, SIGNAL(signalOnTitle1ViewUpdateEnd())},
    {S::Title2, SIGNAL(signalOnTitle2ViewUpdateBegin()), S::Pane, SIGNAL(signalOnTitle2ViewUpdateBegin())},
    {S::Title2, SIGNAL(signalOnTitle2ViewUpdateEnd()), S::Pane, SIGNAL(signalOnTitle2ViewUpdateEnd())},
    {S::Aux, SIGNAL(signalOnAUXViewUpdateBegin()), S::Pane, SIGNAL(signalOnAuxViewUpdateBegin())},
    {S::Aux, SIGNAL(signalOnAUXViewUpdateEnd()), S::Pane, SIGNAL(signalOnAuxViewUpdateEnd())},
    {S::Pane, SIGNAL(signalSelectScene()), S::Effect, SLOT(slotSelectScene())},
    {S::Pane, SIGNAL(signalSelectScene()), S::Trans, SLOT(slotSelectScene())},
    {S::Pane, SIGNAL(signalSelectScene()), S::OptionList, SLOT(slotSelectScene())},
    {S::Pane, SIGNAL(signalSelectScene()), S::Camera, SLOT(slotSelectScene())},
    {S::Pane, SIGNAL(signalSelectScene()), S::Title1, SLOT(slotShowTitle1List())},
    {S::Pane, SIGNAL(signalSelectScene()), S::Title2, SLOT(slotShowTitle2List())},
    {S::Pane, SIGNAL(signalSelectScene()), S::Logo1, SLOT(slotShowLogo1List())},
    {S::Pane, SIGNAL(signalSelectScene()), S::Logo2, SLOT(slotShowLogo2List())},
    {S::Pane, SIGNAL(signalSelectScene()), S::Aux, SLOT(slotAuxSelect())},
    {S::Pane, SIGNAL(signalSelectInput(bool)), S::OptionList, SLOT(slotSelectInput(bool))},
    {S::Pane, SIGNAL(signalSelectInput(bool)), S::Camera, SLOT(slotSelectInput(bool))},
    {S::Pane, SIGNAL(signalSetCamListTitle(QString)), S::Camera, SLOT(slotSetCamListTitle(QString))},
    {S::Pane, SIGNAL(signalSelectAux()), S::Aux, SLOT(slotAuxSelect())},
    {S::Logo1, SIGNAL(signalSelectLogo(uint32_t)), S::OptionList, SLOT(slotSelectLogo1(uint32_t))},
    {S::Logo2, SIGNAL(signalSelectLogo(uint32_t)), S::OptionList, SLOT(slotSelectLogo2(uint32_t))},
    {S::Title1, SIGNAL(signalSelectTitle(uint32_t)), S::OptionList, SLOT(slotSelectTitle1(uint32_t))},
    {S::Title2, SIGNAL(signalSelectTitle(uint32_t)), S::OptionList, SLOT(slotSelectTitle2(uint32_t))},
    {S::Title1, SIGNAL(signalAbsolutelyDeleteTitle1()), S::OptionList, SLOT(slotDeleteTitle1())},
    {S::Title2, SIGNAL(signalAbsolutelyDeleteTitle2()), S::OptionList, SLOT(slotDeleteTitle2())},
    {S::Title1, SIGNAL(signalHideMainWindow()), S::Pane, SIGNAL(signalHideMainWindow())},
    {S::Title2, SIGNAL(signalHideMainWindow()), S::Pane, SIGNAL(signalHideMainWindow())},
    {S::Title1, SIGNAL(signalShowMainWindow()), S::Pane, SIGNAL(signalShowMainWindow())},
    {S::Title2, SIGNAL(signalShowMainWindow()), S::Pane, SIGNAL(signalShowMainWindow())},
    {S::Trans, SIGNAL(signalSelectTrans(int32_t)), S::OptionList, SLOT(slotSelectTrans(int32_t))},
    {S::Effect, SIGNAL(signalSelectEffects(int32_t)), S::OptionList, SLOT(slotSelectEffect(int32_t))},
    {S::Effect, SIGNAL(signalSetDefaultEffectID()), S::OptionList, SLOT(slotSetDefaultEffectID())},
    {S::Aux, SIGNAL(signalSelectAux(uint32_t)), S::OptionList, SLOT(slotSelectAux(uint32_t))},
    {S::Aux, SIGNAL(signalSelectSceneForAux(uint32_t)), S::OptionList, SLOT(slotSelectSceneForAux(uint32_t))},
    {S::Pane, SIGNAL(signalUpdateAux()), S::OptionList, SLOT(slotUpdateAuxWhenOptionShow())},
    {S::Aux, SIGNAL(signalRemoveAuxForOption()), S::OptionList, SLOT(slotRemoveAuxForOption())},
    {S::Effect, SIGNAL(signalSelectEffectOff()), S::OptionList, SLOT(slotSelectEffectOff())},
    {S::Camera, SIGNAL(signalSelectSnapshot(int32_t, bool)), S::OptionList,
     SLOT(slotSelectCameraSs(int32_t, bool))},
    {S::Pane, SIGNAL(signalOnSwitchToSceneViewEnd()), S::Camera, SLOT(slotOnSwitchToSceneViewEnd())},
    {S::Pane, SIGNAL(signalOnSwitchToInputViewEnd()), S::Camera, SLOT(slotOnSwitchToInputViewEnd())},
    {S::Logo1, SIGNAL(signalSelectLogo1On(bool)), S::OptionList, SLOT(slotSelectLogo1On(bool))},
    {S::Logo2, SIGNAL(signalSelectLogo2On(bool)), S::OptionList, SLOT(slotSelectLogo2On(bool))},
    {S::Title1, SIGNAL(signalSelectTitle1On(bool)), S::OptionList, SLOT(slotSelectTitle1On(bool))},
    {S::Title2, SIGNAL(signalSelectTitle2On(bool)), S::OptionList, SLOT(slotSelectTitle2On(bool))},
    {S::Pane, SIGNAL(signalInitInputFinished()), S::Camera, SLOT(slotInitInputFinished())},
    {S::Camera, SIGNAL(signalGetVideoView(int32_t)), S::Pane, SIGNAL(signalGetVideoView(int32_t))},
    {S::Pane, SIGNAL(signalOnSwitchToSceneViewEnd()), S::OptionList, SLOT(slotOnSwitchToSceneViewEnd())},
    {S::Pane, SIGNAL(signalOnSwitchToInputViewEnd()), S::OptionList, SLOT(slotOnSwitchToInputViewEnd())},
    {S::Pane, SIGNAL(signalInputChanged(int32_t, bool)), S::OptionList,
     SLOT(slotInputChanged(int32_t, bool))},
    {S::Camera, SIGNAL(signalDeleteCameraForOption()), S::OptionList, SLOT(slotDeleteCAMForOption())},
    {S::Logo1, SIGNAL(signalRemoveLogo1ForOption()), S::OptionList, SLOT(slotRemoveLogo1ForOption())},
    {S::Logo2, SIGNAL(signalRemoveLogo2ForOption()), S::OptionList, SLOT(slotRemoveLogo2ForOption())},
    {S::Pane, SIGNAL(signalIsDirectMode(bool)), S::Effect, SLOT(slotSetDirectMode(bool))},
    {S::Pane, SIGNAL(signalAuxLock(bool)), S::OptionList, SIGNAL(signalAuxLock(bool))},
    {S::Pane, SIGNAL(signalAuxLock(bool)), S::Aux, SLOT(slotAuxLock(bool))},
    {S::OptionList, SIGNAL(signalSceneProtectTitle1(bool)), S::Title1, SLOT(slotSceneProtectTitle1(bool))},
    {S::OptionList, SIGNAL(signalSceneProtectTitle2(bool)), S::Title2, SLOT(slotSceneProtectTitle2(bool))},
    {S::OptionList, SIGNAL(signalSceneProtectLogo1(bool)), S::Logo1, SLOT(slotSceneProtectLogo1(bool))},
    {S::OptionList, SIGNAL(signalSceneProtectLogo2(bool)), S::Logo2, SLOT(slotSceneProtectLogo2(bool))},
    {S::OptionList, SIGNAL(signalChangeEffectStatus(int)), S::Effect, SIGNAL(signalChangeEffectStatus(int))},
    {S::OptionList, SIGNAL(signalChangeInput(int)), S::Effect, SLOT(slotChangeInput(int))},
    {S::Effect, SIGNAL(signalSelectEffects(int32_t)), S::Pane, SIGNAL(signalSelectEffects(int32_t))},
    {S::Effect, SIGNAL(signalSelectEffectOff()), S::Pane, SIGNAL(signalSelectEffectOff())},
    {S::Title1, SIGNAL(signalUpdateMask()), S::Pane, SIGNAL(signalUpdateMask())},
    {S::Title2, SIGNAL(signalUpdateMask()), S::Pane, SIGNAL(signalUpdateMask())},
    {S::Aux, SIGNAL(signalUpdateMask()), S::Pane, SIGNAL(signalUpdateMask())},
    {S::OptionList, SIGNAL(signalUpdateMask()), S::Pane, SIGNAL(signalUpdateMask())},
};

// Indexed by Sub, so the order here must follow that enum, with the entry for Pane last. The texts
// go into log lines and wiring faults; a value added to the enum needs its text at the same
// position.
const char* const kSubNames[] = {"option list",  "AUX pane",     "logo 1 pane",     "logo 2 pane",
                                 "title 1 pane", "title 2 pane", "transition pane", "effect pane",
                                 "camera pane",  "option pane"};

// SIGNAL() puts a code digit in front of the signature, so the text is read from signal + 1.
// Normalizing removes spacing differences, which lets the lookup compare the text with the form
// kept in the meta-object; an index below zero means that the class has no such signal.
bool hasSignal(const QObject* o, const char* signal) {
    return o->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signal + 1)) >= 0;
}

// The receiving end of a wire may be a slot or a signal. The leading digit tells which: SIGNAL()
// writes '2' and SLOT() writes '1'. For example "2signalUpdateMask()" is looked up among the
// signals as "signalUpdateMask()", while "1slotAuxSelect()" is looked up among the methods, which
// include the slots.
bool hasMember(const QObject* o, const char* member) {
    const QByteArray sig = QMetaObject::normalizedSignature(member + 1);
    return member[0] == '2' ? o->metaObject()->indexOfSignal(sig) >= 0
                            : o->metaObject()->indexOfMethod(sig) >= 0;
}

} // namespace

// Hands out the table itself with its row count, so a caller can walk the same rows that
// setConnectSignalsAndSlots uses. count must point to an int, as it is written without a check.
// The rows have static storage and the caller must not free them.
const MainOptionView::Wire* MainOptionView::wiring(int* count) {
    *count = static_cast<int>(sizeof(kWiring) / sizeof(kWiring[0]));
    return kWiring;
}

// There is no range check, so which must be a sub-pane or Pane. The text returned is a constant
// that needs no freeing.
const char* MainOptionView::subName(Sub which) {
    return kSubNames[which];
}

// The order of the three calls at the end matters: the panes must exist before their visibility is
// set and before the wiring looks them up. As visibility is set before connecting, whatever a pane
// emits while being shown or hidden at that point does not travel through the table.
MainOptionView::MainOptionView(QGLWidget* glWidget, QFont* font, QWidget* parent)
    : QWidget(parent), mGLWidget(glWidget), mFont(font) {
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("MainOptionView"));
    resize(571, 1084);
    setWindowTitle(tr("Form"));
    mMainWidget = new QWidget(this);
    mMainWidget->setGeometry(geometry());
    mMainWidget->move(0, 0);
    // The fixed size replaces the one taken from geometry() above. The sub-panes get the same 559
    // by 1068 rectangle at the origin, so each covers this widget exactly and the panes lie over
    // one another.
    mMainWidget->setFixedSize(559, 1068);
    // Named and given its sheet before the sub-panes are made in it: set after them, the sheet
    // polished every widget of every sub-pane again.
    mMainWidget->setObjectName(QStringLiteral("mMainOptionWidget"));
    // The dot restricts the rule to plain QWidget objects, without subclasses, and the # part to
    // this object name. The background therefore does not spread to the sub-panes made inside this
    // widget.
    mMainWidget->setStyleSheet(
        QStringLiteral(".QWidget#mMainOptionWidget {background-color: rgb(38, 38, 38) }"));
    initializeOption();
    showOptionsView();
    // Comes last because it reads mSubs once and does not look again: a pane put into the array
    // later would have no connections.
    setConnectSignalsAndSlots();
}

// Deletes the panes before the widget that is their parent. A deleted child leaves its parent's
// child list, so deleting mMainWidget afterwards does not delete it twice. Entries that are null
// are harmless to delete, and mFont and mGLWidget are left alone here.
MainOptionView::~MainOptionView() {
    for (QWidget*& w : mSubs) {
        delete w;
        w = nullptr;
    }
    delete mMainWidget;
}

// Makes a pane that has no built-in version, using the maker registered under name. If there is no
// maker, or it returns null, the result is null after one warning, and the rest of the class must
// test the entry in mSubs before using it. share may be null, as it is for the two logo panes.
QWidget* MainOptionView::makeNamed(Sub which, const char* name, QGLWidget* share) {
    MainPanelViews::Maker make = MainPanelViews::optionPaneMaker(name);
    QWidget* w = make ? make(share, mFont, mMainWidget) : nullptr;
    if (!w) {
        LOG_EVENT(LOG_WARNING, "[MainOptionView]", 300, "no %s in this build: its option stays closed",
                  kSubNames[which]);
        return nullptr;
    }
    // Same rectangle as mMainWidget's fixed size; a change to one has to be made to the other.
    w->setGeometry(0, 0, 559, 1068);
    return w;
}

// Fills mSubs in two ways. The option list, transition, effect and camera panes go through own(),
// which falls back to a class built here, while AUX, the logos and the titles go through
// makeNamed() and may end up null.
void MainOptionView::initializeOption() {
    const QRect area(0, 0, 559, 1068);
    // A maker registered under an own pane's name stands in for it.
    auto own = [&](const char* name, auto build) -> QWidget* {
        MainPanelViews::Maker make = MainPanelViews::optionPaneMaker(name);
        // build() runs only when no maker is registered, so the built-in pane is not constructed
        // and thrown away when another takes its place.
        QWidget* w = make ? make(mGLWidget, mFont, mMainWidget) : build();
        w->setGeometry(area);
        return w;
    };
    mSubs[OptionList] =
        own(MainPanelViews::OptionList, [&] { return new OptionView(mGLWidget, mFont, mMainWidget); });
    mSubs[Aux] = makeNamed(Aux, MainPanelViews::Aux, mGLWidget);
    mSubs[Logo1] = makeNamed(Logo1, MainPanelViews::Logo1, nullptr);
    mSubs[Logo2] = makeNamed(Logo2, MainPanelViews::Logo2, nullptr);
    mSubs[Title1] = makeNamed(Title1, MainPanelViews::Title1, mGLWidget);
    mSubs[Title2] = makeNamed(Title2, MainPanelViews::Title2, mGLWidget);
    mSubs[Trans] = own(MainPanelViews::Trans, [&] { return new TransOptionView(mFont, mMainWidget); });
    mSubs[Effect] = own(MainPanelViews::Effect, [&] { return new EffectOptionView(mFont, mMainWidget); });
    mSubs[Camera] = own(MainPanelViews::Camera, [&] { return new CameraOptionView(mFont, mMainWidget); });
    // The AUX pane and the option list are not in this loop; showOptionsView, which the
    // constructor calls next, settles the visibility of each pane that exists, these two included.
    for (Sub s : {Logo1, Logo2, Title1, Title2, Trans, Effect, Camera})
        if (mSubs[s])
            mSubs[s]->hide();
    // Each cast gives null when a registered pane is not of the built-in class. These pointers
    // therefore also tell which way to call: set means a direct call, null means that the pane in
    // mSubs has to be reached by name, where that is offered.
    mOptionList = qobject_cast<OptionView*>(mSubs[OptionList]);
    mTrans = qobject_cast<TransOptionView*>(mSubs[Trans]);
    mEffect = qobject_cast<EffectOptionView*>(mSubs[Effect]);
    mCamera = qobject_cast<CameraOptionView*>(mSubs[Camera]);
}

// Sets the starting state, with the option list shown and the other panes hidden. It neither emits
// a switch signal nor touches mCameraListShown, unlike the slotShow... methods.
void MainOptionView::showOptionsView() {
    for (int s = 0; s < SubCount; ++s)
        if (mSubs[s])
            mSubs[s]->setVisible(s == OptionList);
}

// Connects the rows in table order, and Qt calls the slots of one signal in the order they were
// connected. So for signalShowTitle1OptionView the option pane's slotShowTitle1List runs first,
// bringing the title pane up, and only then does the title pane's own slotOpenTitle1List run.
// Moving rows that share a signal changes that sequence.
void MainOptionView::setConnectSignalsAndSlots() {
    for (const Wire& w : kWiring) {
        QObject* from = w.from == Pane ? static_cast<QObject*>(this) : mSubs[w.from];
        QObject* to = w.to == Pane ? static_cast<QObject*>(this) : mSubs[w.to];
        // A row that touches a pane which was not made is passed over without a fault, since
        // makeNamed has already logged the absence.
        if (!from || !to)
            continue;
        // String-based connections are resolved at run time, so a wrong name would not stop the
        // build. Testing both ends first lets the fault be recorded with the names of the panes,
        // and the remaining rows are still connected.
        if (!hasSignal(from, w.signal) || !hasMember(to, w.member)) {
            // Gives texts such as "AUX pane signalUpdateMask() -> option pane signalUpdateMask()".
            // The + 1 drops the code digit of SIGNAL() and SLOT(). The four parts go in with a
            // single arg() call, so a percent sign in one of them is not taken for a place to
            // fill.
            const QString fault = QStringLiteral("%1 %2 -> %3 %4")
                                      .arg(QLatin1String(kSubNames[w.from]), QLatin1String(w.signal + 1),
                                           QLatin1String(kSubNames[w.to]), QLatin1String(w.member + 1));
            mWiringFaults.append(fault);
            LOG_EVENT(LOG_ERR, "[MainOptionView]", 400, "no such signal or slot: %s",
                      fault.toUtf8().constData());
            continue;
        }
        connect(from, w.signal, to, w.member);
    }
}

// Calls a method on a pane whose class is not known here, through its meta-object, so the method
// must be a slot or be marked Q_INVOKABLE. The argument is matched by type name, which means that
// the type written in Q_ARG has to be the parameter type. Returns false without a log line for a
// pane that was not made, and with a warning when the method cannot be called.
bool MainOptionView::callNamed(Sub which, const char* method, QGenericArgument arg) {
    QWidget* w = mSubs[which];
    if (!w)
        return false;
    // A direct connection runs the method before invokeMethod returns, in the calling thread.
    // Callers rely on this for order, and a pointer argument need not outlive the call on account
    // of a queue.
    if (QMetaObject::invokeMethod(w, method, Qt::DirectConnection, arg))
        return true;
    LOG_EVENT(LOG_WARNING, "[MainOptionView]", 300, "the %s has no %s", kSubNames[which], method);
    return false;
}

// The built-in pane is called directly, and a replacement for it receives the same pointer by
// name. Other setters below that have both branches work the same way.
void MainOptionView::setCameraController(IMainCameraController* controller) {
    if (mCamera)
        mCamera->setCameraController(controller);
    else
        callNamed(Camera, "setCameraController", Q_ARG(IMainCameraController*, controller));
}

// The pane's method is called setTransInstance, not setTransController; a replacement pane has to
// offer it under that name.
void MainOptionView::setTransController(ITransController* controller) {
    if (mTrans)
        mTrans->setTransInstance(controller);
    else
        callNamed(Trans, "setTransInstance", Q_ARG(ITransController*, controller));
}

// Both title panes share one controller but take it through differently named methods. If just one
// of the panes was made, the other call returns false and changes nothing.
void MainOptionView::setTitleController(ITitleController* controller) {
    callNamed(Title1, "setTitle1Controller", Q_ARG(ITitleController*, controller));
    callNamed(Title2, "setTitle2Controller", Q_ARG(ITitleController*, controller));
}

// Goes by name even when the built-in option list is in use, so the method has to stay visible to
// the meta-object there as well. Dropping its slot or Q_INVOKABLE mark would turn this into a
// warning at run time and not a build error.
void MainOptionView::setOptionController(IOptionController* controller) {
    callNamed(OptionList, "setOptionController", Q_ARG(IOptionController*, controller));
}

void MainOptionView::setLogoController(ILogoController* controller) {
    callNamed(Logo1, "setLogo1Controller", Q_ARG(ILogoController*, controller));
    callNamed(Logo2, "setLogo2Controller", Q_ARG(ILogoController*, controller));
}

void MainOptionView::setEffectController(IEffectController* controller) {
    if (mEffect)
        mEffect->setEffectController(controller);
    else
        callNamed(Effect, "setEffectController", Q_ARG(IEffectController*, controller));
}

void MainOptionView::setAuxController(IAuxController* controller) {
    callNamed(Aux, "setAuxOptionController", Q_ARG(IAuxController*, controller));
}

void MainOptionView::setCurrentVideoView(GLVideoView* view) {
    if (mCamera)
        mCamera->setCurrentVideoView(view);
    else
        callNamed(Camera, "setCurrentVideoView", Q_ARG(GLVideoView*, view));
}

void MainOptionView::setInputVideoViewManager(IInputVideoViewManager* manager) {
    if (mCamera)
        mCamera->setInputVideoViewManager(manager);
    else
        callNamed(Camera, "setInputVideoViewManager", Q_ARG(IInputVideoViewManager*, manager));
}

// Both panes use the same method name here. The argument type is part of the lookup, so a pane
// that overloads setVideoViewManager gets the version taking ITitleVideoViewManager*.
void MainOptionView::setTitleVideoViewManager(ITitleVideoViewManager* manager) {
    callNamed(Title1, "setVideoViewManager", Q_ARG(ITitleVideoViewManager*, manager));
    callNamed(Title2, "setVideoViewManager", Q_ARG(ITitleVideoViewManager*, manager));
}

void MainOptionView::setOptionVideoViewManager(IOptionVideoViewManager* manager) {
    callNamed(OptionList, "setVideoViewManager", Q_ARG(IOptionVideoViewManager*, manager));
}

void MainOptionView::setAuxVideoViewManager(IAUXVideoViewManager* manager) {
    // The name is spelled "Manger" and must match the pane's method letter for letter. Changing
    // the spelling on one side alone makes the call fail at run time, and the pane would not get
    // its manager.
    callNamed(Aux, "setVideoViewManger", Q_ARG(IAUXVideoViewManager*, manager));
}

// Tests isHidden() and not isVisible(): a pane that has been shown inside a window not yet on
// screen counts as shown, where isVisible() would say no. With several panes up, the first in Sub
// order is returned; with none, null.
QWidget* MainOptionView::shownPane() const {
    for (QWidget* w : mSubs)
        if (w && !w->isHidden())
            return w;
    return nullptr;
}

// Accepts null, so OnOROff can ask about panes that were not made. It uses the same isHidden()
// test as shownPane.
static bool shown(QWidget* w) {
    return w && !w->isHidden();
}

// Sends the key to the pane that is up. The title and logo panes each react to a single key, so
// key 9 while title 1 is shown does nothing, although key 9 would switch title 2 if that pane were
// up. With the AUX, transition, effect or camera pane up, the key is dropped.
void MainOptionView::OnOROff(int key) {
    if (shown(mSubs[Title1]))
        Title1OnOROff(key);
    else if (shown(mSubs[Title2]))
        Title2OnOROff(key);
    else if (shown(mSubs[Logo1]))
        Logo1OnOROff(key);
    else if (shown(mSubs[Logo2]))
        Logo2OnOROff(key);
    else if (shown(mSubs[OptionList]))
        OptionOnOROff(key);
}

// Key 8 belongs to title 1, and the next three methods take 9, 10 and 11 for title 2, logo 1 and
// logo 2. Visibility is not tested again here; OnOROff has done that before calling.
void MainOptionView::Title1OnOROff(int key) {
    if (key == 8)
        callNamed(Title1, "changeItemStatus");
}

void MainOptionView::Title2OnOROff(int key) {
    if (key == 9)
        callNamed(Title2, "changeItemStatus");
}

void MainOptionView::Logo1OnOROff(int key) {
    if (key == 10)
        callNamed(Logo1, "changeItemStatus");
}

void MainOptionView::Logo2OnOROff(int key) {
    if (key == 11)
        callNamed(Logo2, "changeItemStatus");
}

// Passes on any key without filtering, as opposed to the title and logo methods above; what a key
// means is left to the option list.
void MainOptionView::OptionOnOROff(int key) {
    if (mOptionList)
        mOptionList->OptionOnOROff(key);
    else
        callNamed(OptionList, "OptionOnOROff", Q_ARG(int, key));
}

// Asks the option list which pane was opened last and calls the matching showOptionListFrom...
// method. Both tables below must keep the same order, because the index picks from one or the
// other: 2 gives showOptionListFromCamera in both, 7 gives showOptionListFromAux.
void MainOptionView::showOptionList() {
    static const char* const from[] = {"showOptionListFromTitle1", "showOptionListFromTitle2",
                                       "showOptionListFromCamera", "showOptionListFromTrans",
                                       "showOptionListFromEffect", "showOptionListFromLogo1",
                                       "showOptionListFromLogo2",  "showOptionListFromAux"};
    // Stays at -1 if there is no option list or if it has no getLastOptionListIndex, and the range
    // check below then skips the call.
    int last = -1;
    if (mOptionList)
        last = mOptionList->getLastOptionListIndex();
    else if (mSubs[OptionList])
        QMetaObject::invokeMethod(mSubs[OptionList], "getLastOptionListIndex", Qt::DirectConnection,
                                  Q_RETURN_ARG(int, last));
    // The limit 8 is the length of both tables and has to grow along with them. Whatever the
    // index, the focus is still set afterwards.
    if (last >= 0 && last < 8) {
        if (!mOptionList) {
            callNamed(OptionList, from[last]);
        } else {
            void (OptionView::*const show[])() = {
                &OptionView::showOptionListFromTitle1, &OptionView::showOptionListFromTitle2,
                &OptionView::showOptionListFromCamera, &OptionView::showOptionListFromTrans,
                &OptionView::showOptionListFromEffect, &OptionView::showOptionListFromLogo1,
                &OptionView::showOptionListFromLogo2,  &OptionView::showOptionListFromAux};
            (mOptionList->*show[last])();
        }
    }
    if (mSubs[OptionList])
        mSubs[OptionList]->setFocus(Qt::OtherFocusReason);
}

// Passes on changes only; a repeated call with the same value ends at the first test. The state is
// stored before the panes are called, so a pane that calls back in here with the same value does
// not start a second round.
void MainOptionView::disableOperation(bool disable) {
    if (disable == mOperationDisabled)
        return;
    mOperationDisabled = disable;
    for (Sub s : {OptionList, Aux, Title1, Title2})
        callNamed(s, "disableOperation", Q_ARG(bool, disable));
}

void MainOptionView::changeSystemLanguage() {
    // The own panes' language change is a plain method; a stand-in takes it by name.
    if (mOptionList)
        mOptionList->changeSystemLanguage();
    else
        callNamed(OptionList, "changeSystemLanguage");
    // These five panes have no typed pointer in this class, so they are reached by name whether or
    // not they were made.
    for (Sub s : {Aux, Logo1, Logo2, Title1, Title2})
        callNamed(s, "changeSystemLanguage");
    if (mTrans)
        mTrans->changeSystemLanguage();
    if (mEffect)
        mEffect->changeSystemLanguage();
    if (mCamera)
        mCamera->changeSystemLanguage();
}

// The five panes receive the font pointer itself. The option list, transition, effect and camera
// panes are not called for a change of input font.
void MainOptionView::changeInputLanguageFont(QFont* font) {
    for (Sub s : {Aux, Logo1, Logo2, Title1, Title2})
        callNamed(s, "changeInputLanguageFont", Q_ARG(QFont*, font));
}

// Tells the panes to restart their timers after the clock was changed. Each title and logo pane
// has a reset method with its own name, so these calls cannot be folded into a loop over one name
// as in changeSystemLanguage.
void MainOptionView::changeSystemTime() {
    if (mEffect)
        mEffect->resetTimer();
    if (mOptionList)
        mOptionList->ResetTime();
    callNamed(Title1, "resetTitle1Timer");
    callNamed(Title2, "resetTitle2Timer");
    callNamed(Logo1, "resetLogo1Timer");
    callNamed(Logo2, "resetLogo2Timer");
    if (mCamera)
        mCamera->resetCameraTimer();
    if (mTrans)
        mTrans->resetTransTimer();
    callNamed(Aux, "resetAuxTimer");
}

// Swaps the visible pane. The test comes before any hiding, so asking for a pane that was not made
// leaves the present one up and returns false with a warning. The others are hidden before the
// wanted one is shown, so two panes are not up at once.
bool MainOptionView::showOnly(Sub which) {
    if (!mSubs[which]) {
        LOG_EVENT(LOG_WARNING, "[MainOptionView]", 300, "no %s in this build: the option list stays",
                  kSubNames[which]);
        return false;
    }
    for (int s = 0; s < SubCount; ++s)
        if (mSubs[s] && s != which)
            mSubs[s]->hide();
    mSubs[which]->show();
    return true;
}

// Tells listeners that a switch starts, lets the title pane refresh its view list, shows it and
// then reports the end. The list signal is wired to the title pane's
// slotUpdateTitle1VideoViewList, so the refresh comes before the pane is brought up.
void MainOptionView::slotShowTitle1List() {
    // Calls showOnly just for its warning and leaves before any signal goes out, so listeners do
    // not see a begin for a switch that cannot happen. The cast to void lets a method without a
    // result return this expression.
    if (!mSubs[Title1])
        return void(showOnly(Title1));
    emit signalSwitchToTitleViewBegin();
    emit signalUpdateTitle1VideoViewList();
    showOnly(Title1);
    emit signalSwitchToTitleViewEnd();
    // Clearing the flag keeps a later loss of input from sending the user back from a pane other
    // than the camera list; inputChanged reads it.
    mCameraListShown = false;
}

void MainOptionView::slotShowTitle2List() {
    if (!mSubs[Title2])
        return void(showOnly(Title2));
    emit signalSwitchToTitleViewBegin();
    emit signalUpdateTitle2VideoViewList();
    showOnly(Title2);
    emit signalSwitchToTitleViewEnd();
    mCameraListShown = false;
}

// Same sequence as for the titles, with the AUX pair of begin and end signals. The three kinds of
// pair, title, AUX and other, let a listener tell which sort of pane is coming up.
void MainOptionView::slotShowAuxList() {
    if (!mSubs[Aux])
        return void(showOnly(Aux));
    emit signalSwitchToAuxViewBegin();
    emit signalUpdateAuxVideoViewList();
    showOnly(Aux);
    emit signalSwitchToAuxViewEnd();
    mCameraListShown = false;
}

// Needs no test for an absent pane, since initializeOption falls back to a built-in camera pane.
// Setting mCameraListShown at the end arms inputChanged, which then reacts when the input goes
// away.
void MainOptionView::slotShowCameraList() {
    emit signalSwitchToOptionOtherViewBegin();
    showOnly(Camera);
    emit signalSwitchToOptionOtherViewEnd();
    mCameraListShown = true;
}

void MainOptionView::slotShowEffectList() {
    emit signalSwitchToOptionOtherViewBegin();
    showOnly(Effect);
    emit signalSwitchToOptionOtherViewEnd();
    mCameraListShown = false;
}

void MainOptionView::slotShowTransList() {
    emit signalSwitchToOptionOtherViewBegin();
    showOnly(Trans);
    emit signalSwitchToOptionOtherViewEnd();
    mCameraListShown = false;
}

// The logo panes use the pair of signals for other views, and no view list is refreshed before
// they come up.
void MainOptionView::slotShowLogo1List() {
    if (!mSubs[Logo1])
        return void(showOnly(Logo1));
    emit signalSwitchToOptionOtherViewBegin();
    showOnly(Logo1);
    emit signalSwitchToOptionOtherViewEnd();
    mCameraListShown = false;
}

void MainOptionView::slotShowLogo2List() {
    if (!mSubs[Logo2])
        return void(showOnly(Logo2));
    emit signalSwitchToOptionOtherViewBegin();
    showOnly(Logo2);
    emit signalSwitchToOptionOtherViewEnd();
    mCameraListShown = false;
}

// Painting is held back while the pane is swapped and the sub-tab removed, so the steps in between
// are not drawn. Updates must be switched on again on every way out, or the pane would stop
// repainting; an early return added here has to respect that.
void MainOptionView::slotShowOptionList() {
    setUpdatesEnabled(false);
    showOnly(OptionList);
    // There may be no main controller, and the option list is shown all the same.
    if (IMainController* main = IMainController::getInstance())
        main->removeSubTab();
    setUpdatesEnabled(true);
    update();
}

// Leaves the camera list when the input is gone, meaning an id of -1 or a lost connection. With
// the list open, (3, true) does nothing, while (3, false) and (-1, true) emit
// signalReturnToOptionList, which the wiring takes to the option list's slotUpdateCamera. Clearing
// the flag stops a second call from emitting again until the camera list is reopened.
void MainOptionView::inputChanged(int32_t cameraID, bool isConnected) {
    if ((cameraID == -1 || !isConnected) && mCameraListShown) {
        emit signalReturnToOptionList();
        mCameraListShown = false;
    }
}

// Stores the new id first, as slotCameraConnectStatusChanged compares against it. The return to
// the option list is signalled before signalInputChanged, so the option list handles its camera
// update ahead of the input change.
void MainOptionView::slotSelectInputItemChanged(int32_t cameraID, bool isConnected) {
    mSelectedInput = cameraID;
    inputChanged(cameraID, isConnected);
    emit signalInputChanged(cameraID, isConnected);
}

// Reacts just to the selected input: with input 2 selected, news about input 5 is dropped. The
// selection is kept when the camera disconnects, so its reconnection is passed on too.
void MainOptionView::slotCameraConnectStatusChanged(int32_t cameraID, bool isConnected) {
    if (cameraID != mSelectedInput)
        return;
    inputChanged(cameraID, isConnected);
    emit signalInputChanged(mSelectedInput, isConnected);
}

// Reached from the option list through the wiring table, and repeats the value as this pane's own
// signal for outside listeners. The effect pane gets the same value through a separate row.
void MainOptionView::slotChangeEffectStatus(int iStatus) {
    emit signalChangeEffectStatus(iStatus);
}

// Brings the panes into line after an effect change that came from the input side. The camera pane
// is told to go back to the options only while it is up, so another open pane is not disturbed.
// Built-in panes alone are called here, each behind its null test.
void MainOptionView::slotChangeEffectStatusFromInput() {
    if (mEffect)
        mEffect->changeSubUpdateStatusFromInput(true);
    if (mOptionList)
        mOptionList->changeEffectStatusFromInput();
    if (mCamera && !mCamera->isHidden())
        mCamera->returnOptionView();
}
