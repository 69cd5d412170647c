// Shared pieces of the camera view tests: each test in its own root with logging on it and the
// operation log read back, a recording camera controller, and input settings by port.
#pragma once

#include <cmnfw/ILogManager.h>
#include <fixtures/TempRoot.h>
#include <subpanelcommon/ISubCameraController.h>
#include <xvfb/QtEnvironment.h>

#include <QStringList>

#include <map>
#include <ostream>

// Both overloads sit in the global namespace, where QStringList and QString live, because
// GoogleTest finds PrintTo by argument-dependent lookup. Moved into camtest they would not be
// found, and a failed comparison would lose this readable form, for example {setZoomValue 3 /
// setZoomValue 0}.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(" / ")).toStdString() << '}';
}
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << text.toStdString();
}

namespace camtest {

// A derived fixture calls this SetUp before it builds its page and this TearDown after the page is
// gone, so that the page has j4sys and logging for its whole life.
class CameraTest : public testing_support::TempRoot {
protected:
    void SetUp() override;
    void TearDown() override;
    // Operation-log texts written since the last call, as "module|text".
    QStringList newLog();

private:
    // Byte position in the log up to which newLog has read; it starts at 0 for each test because
    // GoogleTest builds a new fixture object for each one.
    qint64 readOffset_ = 0;
};

// Input settings by port; a port without a record has none.
class FakeInputs : public ISubVideoInputSettings {
public:
    // The pointer leads into the map: it stays valid while the port's record exists, also when
    // other ports are added, and a later set on the same port changes what it points to.
    const SystemSetupDef::tagSystemVideoInputSetting* inputSetting(int port) const override {
        auto it = records.find(port);
        return it == records.end() ? nullptr : &it->second;
    }
    // Replaces the port's record as a whole. The remote control value comes as a plain int and is
    // cast, so a test can give a number without naming an enumerator.
    void set(int port, bool autoTracking,
             SystemSetupDef::emSystemSetupCameraType type = SystemSetupDef::CAMERA_TYPE_KMR_1,
             int remote = 1) {
        SystemSetupDef::tagSystemVideoInputSetting s;
        s.iPortNumber = port;
        s.emAutoTracking =
            autoTracking ? SystemSetupDef::AUTO_TRACKING_ON : SystemSetupDef::AUTO_TRACKING_OFF;
        s.emCameraType = type;
        s.emRemoteControl = static_cast<SystemSetupDef::emSystemRemoteControl>(remote);
        records[port] = s;
    }
    std::map<int, SystemSetupDef::tagSystemVideoInputSetting> records;
};

// A camera controller that records every operation as "name value" and answers the getters from
// its fields.
class RecordingController : public ISubCameraController {
    Q_OBJECT
public:
    QStringList calls;
    int cameraId = -1;
    // Start values for the getters. A test writes a field directly to stand for the camera's
    // state; that records nothing and emits nothing, so the page sees it when it next reads the
    // getters.
    bool backLight = false, focusAuto = true, irisAuto = true, awb = false, trackingType = false,
         trackingStatus = false, aspect = false, stabilize = false, panReverse = false, tiltReverse = false;
    int preset = 0, size = 80, speed = 200, offset = 1, bGain = 155, rGain = 210;
    CameraCtrl::emWhiteBalance whiteBalance = CameraCtrl::WB_AUTO;

    // A bool or enum arrives here as an int, so setBackLightOn(true) is recorded as
    // "setBackLightOn 1". Where a setter passes an assignment as the value, one expression both
    // stores the field and records it.
    void rec(const char* name, int v) { calls << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(v); }
    void rec(const char* name) { calls << QLatin1String(name); }
    // Hands over the operations in call order and empties the list, so a test compares just what
    // happened since the previous take.
    QStringList take() {
        QStringList c = calls;
        calls.clear();
        return c;
    }

    void setSubPanelFactory(PTC::IInstanceFactory*) override {}
    void setCameraID(int id) override { rec("setCameraID", cameraId = id); }
    void setPanReset() override { rec("setPanReset"); }
    void setPanMoveOrientation(CameraCtrl::emMoveDirection d) override { rec("setPanMoveOrientation", d); }
    void setTiltMoveOrientation(CameraCtrl::emMoveDirection d) override { rec("setTiltMoveOrientation", d); }
    void setPanMoveSpeed(CameraCtrl::emSpeedLevel l) override { rec("setPanMoveSpeed", l); }
    void setTiltMoveSpeed(CameraCtrl::emSpeedLevel l) override { rec("setTiltMoveSpeed", l); }
    void setPanAndTilt() override { rec("setPanAndTilt"); }
    void setBackLightOn(bool on) override { rec("setBackLightOn", backLight = on); }
    // Zoom, focus and iris values are recorded without being stored; no getter of this class reads
    // them back.
    void setZoomValue(int v) override { rec("setZoomValue", v); }
    void setFocusValue(int v) override { rec("setFocusValue", v); }
    void setFocusAuto(bool on) override { rec("setFocusAuto", focusAuto = on); }
    void setIrisValue(int v) override { rec("setIrisValue", v); }
    void setIrisAuto(bool on) override { rec("setIrisAuto", irisAuto = on); }
    void setAWBStatus(bool on) override { rec("setAWBStatus", awb = on); }
    // Recorded alone: the matching getters answer a constant 0 whatever was set.
    void setTrackingInputID(int id) override { rec("setTrackingInputID", id); }
    void setTrackingCameraID(int id) override { rec("setTrackingCameraID", id); }
    void reqTrackingStop() override { rec("reqTrackingStop"); }
    void setTrackingEnable(bool on) override { rec("setTrackingEnable", on); }
    void setTrackingType(bool t) override { rec("setTrackingType", trackingType = t); }
    void setDisableOthers(bool on) override { rec("setDisableOthers", on); }
    void setTrackingStatus(bool on) override { rec("setTrackingStatus", trackingStatus = on); }
    // Has two numbers, so it builds its entry itself: index 2 switched on gives
    // "setTrackingLimitSetting 2 1". The getter answers false regardless.
    void setTrackingLimitSetting(int index, bool v) override {
        calls << QStringLiteral("setTrackingLimitSetting %1 %2").arg(index).arg(v);
    }
    // Style 3 also changes five other fields, written directly so that a single record appears;
    // other styles leave those fields as they were.
    void setTrackingPresetStyle(int p) override {
        rec("setTrackingPresetStyle", preset = p);
        if (p == 3) {
            aspect = true;
            size = 74;
            speed = 150;
            offset = 1;
            stabilize = true;
        }
    }
    void setTrackingAspectRatio(bool on) override { rec("setTrackingAspectRatio", aspect = on); }
    void setTrackingSize(int v) override { rec("setTrackingSize", size = v); }
    void setTrackingSpeed(int v) override { rec("setTrackingSpeed", speed = v); }
    void setTrackingPositionOffset(int v) override { rec("setTrackingPositionOffset", offset = v); }
    void setTrackingStabilize(bool on) override { rec("setTrackingStabilize", stabilize = on); }
    void setPanReverseOn(bool on) override { rec("setPanReverseOn", panReverse = on); }
    void setTiltReverseOn(bool on) override { rec("setTiltReverseOn", tiltReverse = on); }
    void setBGainValue(int v) override { rec("setBGainValue", bGain = v); }
    void setRGainValue(int v) override { rec("setRGainValue", rGain = v); }
    void setCameraReset() override { rec("setCameraReset"); }
    void setWhiteBalance(CameraCtrl::emWhiteBalance m) override { rec("setWhiteBalance", whiteBalance = m); }
    // Passed on as a signal and left out of calls, so a test has to watch the signal to notice it.
    void setSubCameraPanZoomEnable(bool e) override { emit signalSetSubCameraPanZoomEnable(e); }
    void setCameraRegisterNotifySuccess() override { rec("setCameraRegisterNotifySuccess"); }
    void setModeDialogShow(bool shown) override { rec("setModeDialogShow", shown); }

    int getCameraID() const override { return cameraId; }
    bool getBackLightOn() const override { return backLight; }
    bool getFocusAuto() const override { return focusAuto; }
    bool getIrisAuto() const override { return irisAuto; }
    bool getAWBOn() const override { return awb; }
    int getTrackingInputID() const override { return 0; }
    int getTrackingCameraID() const override { return 0; }
    bool getTrackingType() const override { return trackingType; }
    bool getDisableOthers() const override { return false; }
    bool getTrackingStatus() const override { return trackingStatus; }
    bool getTrackingLimitSetting(int) const override { return false; }
    int getTrackingPresetStyle() const override { return preset; }
    bool getTrackingAspectRatio() const override { return aspect; }
    int getTrackingSize() const override { return size; }
    int getTrackingSpeed() const override { return speed; }
    int getTrackingPositionOffset() const override { return offset; }
    bool getTrackingStabilize() const override { return stabilize; }
    bool getPanReverseOn() const override { return panReverse; }
    bool getTiltReverseOn() const override { return tiltReverse; }
    int getBGainValue() const override { return bGain; }
    int getRGainValue() const override { return rGain; }
    CameraCtrl::emWhiteBalance getWhiteBalance() const override { return whiteBalance; }
};

} // namespace camtest
