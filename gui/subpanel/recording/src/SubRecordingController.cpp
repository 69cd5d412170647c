/*
 * Carries the recording tab's requests to the back-end stub and turns the back-end's answers into
 * Qt signals. setSubPanelFactory creates the stub and registers for answers; the client id then
 * arrives through setClientID, which registers for notices, and the requests carry that id.
 * Requests return nothing: a result comes later through a callback or notice, which stores its
 * record first where it has one and then emits, so a slot reads the new data. Without a stub the
 * requests do nothing.
 */
#include <subpanelrecording/SubRecordingController.h>

#include <subpanelshell/SubPanelFactory.h>

#include <QMetaType>

// Queued signal delivery copies its arguments through Qt's meta-type system, so both types are
// registered under the spelling used in the signals.
SubRecordingController::SubRecordingController() {
    qRegisterMetaType<RecordingDefine::_tagRecordingName>("RecordingDefine::_tagRecordingName");
    qRegisterMetaType<RecordingDefine::_emRecordingErrorCode>("RecordingDefine::_emRecordingErrorCode");
}

SubRecordingController::~SubRecordingController() {
    // Only a registered client is unregistered: the back-end knows no id before it handed one out.
    if (mProxy && mClientID != -1) {
        mProxy->unregisterCallBack(mClientID);
        mProxy->unregisterNotify(mClientID);
    }
    mProxy = nullptr;
}

// A null factory leaves the present stub in place. Registering the callback here is the first half
// of the handshake; notices need the client id and wait for setClientID.
void SubRecordingController::setSubPanelFactory(SubPanelFactory* factory) {
    if (!factory)
        return;
    mFactory = factory;
    mProxy = factory->createStub<IRecordingController>(81);
    if (mProxy)
        mProxy->registerCallBack(static_cast<IRecordingControllerCallBack*>(this));
}

void SubRecordingController::setVideoSource(SystemSetupDef::emSystemVideoSourceType source) {
    if (mProxy)
        mProxy->setVideoSource(RecordingDefine::_tagVideoSource{mClientID, source});
}

void SubRecordingController::setAudioSource(SystemSetupDef::emSystemAudioSourceType source) {
    if (mProxy)
        mProxy->setAudioSource(RecordingDefine::_tagAudioSource{mClientID, source});
}

void SubRecordingController::setBitRate(RecordingDefine::_emBitRate bitRate) {
    if (mProxy)
        mProxy->setBitRate(RecordingDefine::_tagBitRateParam{mClientID, bitRate});
}

void SubRecordingController::getRecordingParam() {
    if (mProxy)
        mProxy->getRecordingParam(mClientID);
}

// The name goes out unchecked, even when empty. The answer comes in setFileNameCallBack, where an
// empty name means refusal.
void SubRecordingController::setFileName(QString name) {
    if (mProxy)
        mProxy->setFileName(RecordingDefine::_tagSetFileName{mClientID, name.toStdWString()});
}

void SubRecordingController::getRemainTimes() {
    if (mProxy)
        mProxy->getRemainTimes(mClientID);
}

void SubRecordingController::setTimeCodeMode(RecordingDefine::_emTImeCodeMode mode) {
    if (mProxy)
        mProxy->setTimeCodeMode(RecordingDefine::_tagSetTImeCode{mClientID, mode});
}

void SubRecordingController::getSystemTimeCodes() {
    if (mProxy)
        mProxy->getSystemTimeCodes(mClientID);
}

// Takes no time as argument: it sends mStartPreset, so the caller has to fill that record first.
// The id is written again because getStartTimePresetCallBack overwrites the whole record, id
// included.
void SubRecordingController::setStartTimePreset() {
    if (!mProxy)
        return;
    mStartPreset.iClientID = mClientID;
    mProxy->setStartTimePreset(mStartPreset);
}

void SubRecordingController::getSystemStartPresetTime() {
    if (mProxy)
        mProxy->getStartTimePreset(mClientID);
}

void SubRecordingController::setDisplayMode(RecordingDefine::_emDisplayMode mode) {
    if (mProxy)
        mProxy->setDisplayMode(RecordingDefine::_tagSetDisMode{mClientID, mode});
}

// Only asks for the start or stop. Whether it happened is told by recStartNotify or recStopNotify.
void SubRecordingController::tapRec(bool start) {
    if (!mProxy)
        return;
    if (start)
        mProxy->rec(mClientID);
    else
        mProxy->recStop(mClientID);
}

namespace {
// Two characters of "HH:MM:SS" from pos as a decimal number; what is no number counts 0.
int field(const QString& text, int pos) {
    bool ok = false;
    const int value = text.mid(pos, 2).toInt(&ok, 10);
    return ok ? value : 0;
}
} // namespace

// Reads the fields at positions 0, 3 and 6: "12:34:56" gives 12, 34 and 56. A clock still showing
// "--:--:--" has no numbers and is sent as 0, 0, 0.
void SubRecordingController::setSystemTimeCode(QString text) {
    if (!mProxy)
        return;
    RecordingDefine::_tagTImeStruct time;
    time.iClientID = mClientID;
    time.hour = field(text, 0);
    time.min = field(text, 3);
    time.sec = field(text, 6);
    mProxy->setSystemTimeCode(time);
}

// ---- answers ----------------------------------------------------------------------------------

void SubRecordingController::setClientID(int clientID) {
    // The id is stored before the notify registration, so a notice that leads straight to a
    // request already finds it set.
    mClientID = clientID;
    if (mProxy) {
        _tagRecordingNotify record;
        record.notify = static_cast<IRecordingControllerNotify*>(this);
        record.clientID = clientID;
        mProxy->registerNotify(record);
    }
}

void SubRecordingController::getRecordingParamCallBack(RecordingDefine::_tagRecordingParam param) {
    mParam = param;
    emit updateRecordingData();
}

void SubRecordingController::getRemainTimesCallBack(int minutes) {
    emit updateRemainTime(minutes);
}

void SubRecordingController::getStartTimePresetCallBack(RecordingDefine::_tagTImeStruct time) {
    mStartPreset = time;
    emit signalUpdateStartPresetTime();
}

void SubRecordingController::getSystemTimeCodesCallBack(RecordingDefine::_tagTImeStruct time) {
    mSystemTime = time;
    emit updateSystemTimeCodes();
}

// An empty name is the back-end's refusal: the stored name stays as it was and the signal carries
// true. An accepted name replaces the stored one before the signal goes out.
void SubRecordingController::setFileNameCallBack(RecordingDefine::_tagRecordingName name) {
    if (name.fileName.empty()) {
        emit signalUpdateFileName(name, true);
        return;
    }
    mParam.fileName = name.fileName;
    emit signalUpdateFileName(name, false);
}

// Unasked counterpart of getRemainTimesCallBack; both end in the same signal, so the page need not
// tell them apart.
void SubRecordingController::getRemainingTimeNotify(int minutes) {
    emit updateRemainTime(minutes);
}

void SubRecordingController::getTimeCodesNotify(RecordingDefine::_tagTImeStruct time) {
    mTimeCodes = time;
    emit updateTimeCodes();
}

// The plain number becomes the enum unchecked, so a receiver has to cope with values outside the
// enumerators.
void SubRecordingController::recStartNotify(int code) {
    emit signalRecStartNotify(static_cast<RecordingDefine::_emRecordingErrorCode>(code));
}

void SubRecordingController::recStopNotify(int code) {
    emit signalRecStopErrorNotify(static_cast<RecordingDefine::_emRecordingErrorCode>(code));
}
