/*
 * Hands out one shared object behind ICameraControl and ICameraForAte and passes its calls on to
 * an inner CameraControl. Both createInstance functions go through instance(), so while the object
 * lives, users of one interface work on the same settings, callbacks and reached flag as users of
 * the other. The forwarding methods take no locks of their own and leave that to the inner object.
 */
#include "CameraControlMain.h"

#include <j4sys.h>

#include <mutex>

namespace CameraControl {

namespace {
std::mutex s_factoryMutex;
// Being weak, this does not keep the object alive. Once the last caller drops its shared_ptr, the
// next instance() call builds a new object with default settings and no callbacks.
std::weak_ptr<CameraControlMain> s_instance;
} // namespace

std::shared_ptr<CameraControlMain> CameraControlMain::instance() {
    // Spans both the lookup and the creation, so two threads calling at once get the same object.
    std::lock_guard<std::mutex> lock(s_factoryMutex);
    std::shared_ptr<CameraControlMain> existing = s_instance.lock();
    if (existing)
        return existing;
    j4sys_syslog(6, "ATRACK_CAMCTRL 001:Revision=(%s)\n", "1.00");
    std::shared_ptr<CameraControlMain> made = std::make_shared<CameraControlMain>();
    s_instance = made;
    return made;
}

std::shared_ptr<ICameraControl> ICameraControl::createInstance() {
    return CameraControlMain::instance();
}

std::shared_ptr<ICameraForAte> ICameraForAte::createInstance() {
    return CameraControlMain::instance();
}

CameraControlMain::CameraControlMain() : inner_(std::make_shared<CameraControl>()) {}

// On false the forwarded call is skipped after a log line, so a getter leaves the caller's
// variable as it was.
bool CameraControlMain::present(const char* operation) const {
    if (inner_)
        return true;
    j4sys_syslog(4, "CameraControlMain::%s(): %s\n", operation, "thread is not exist");
    return false;
}

// The name has to come from the forwarding method, since __func__ inside present() would read
// "present". The expansion is an unbraced if with its own semicolon, so keep it as the only
// statement in a body.
#define FORWARD(call, name)                                                                                  \
    if (present(name))                                                                                       \
        inner_->call;

void CameraControlMain::setSettingParameter(const CameraSettingParameter& p) {
    FORWARD(setSettingParameter(p), __func__)
}
void CameraControlMain::setRunParameter(const CameraRunParameter& p) {
    FORWARD(setRunParameter(p), __func__)
}
void CameraControlMain::setCameraType(CAMERA_TYPE t) {
    FORWARD(setCameraType(t), __func__)
}
void CameraControlMain::setReceiveParameter(const CameraReceiveParameter& p) {
    FORWARD(setReceiveParameter(p), __func__)
}
void CameraControlMain::setIsReached(bool r) {
    FORWARD(setIsReached(r), __func__)
}
void CameraControlMain::setCallbackForReplyVisca(ViscaCallback c) {
    FORWARD(setCallbackForReplyVisca(c), __func__)
}
void CameraControlMain::setCallbackForVisca(ViscaCallback c) {
    FORWARD(setCallbackForVisca(c), __func__)
}
void CameraControlMain::setSendParameter(const CameraSendParameter& p) {
    FORWARD(setSendParameter(p), __func__)
}
void CameraControlMain::getSettingParameter(CameraSettingParameter& p) const {
    FORWARD(getSettingParameter(p), __func__)
}
void CameraControlMain::getRunParameter(CameraRunParameter& p) const {
    FORWARD(getRunParameter(p), __func__)
}
void CameraControlMain::getReceiveParameter(CameraReceiveParameter& p) const {
    FORWARD(getReceiveParameter(p), __func__)
}
void CameraControlMain::setImageSizeFromPtzTracker(int w, int h) {
    FORWARD(setImageSizeFromPtzTracker(w, h), __func__)
}
// Const covers only the pointer inner_, not what it points to: the call still clears the flag, so
// a read by one holder uses it up for the others.
void CameraControlMain::getIsReachedFromPtzTracker(bool& r) const {
    FORWARD(getIsReachedFromPtzTracker(r), __func__)
}
void CameraControlMain::setStopFromPtzTracker() {
    FORWARD(setStopFromPtzTracker(), __func__)
}
void CameraControlMain::setDriveFromPtzTracker(bool s, int x, int y, bool l) {
    FORWARD(setDriveFromPtzTracker(s, x, y, l), __func__)
}
void CameraControlMain::setRelativeFromPtzTracker(int x, int y, bool o) {
    FORWARD(setRelativeFromPtzTracker(x, y, o), __func__)
}
void CameraControlMain::getCameraInfoParameter(CameraInfo& i) const {
    FORWARD(getCameraInfoParameter(i), __func__)
}
void CameraControlMain::setCameraInfoParameter(const CameraInfo& i) {
    FORWARD(setCameraInfoParameter(i), __func__)
}
#undef FORWARD

} // namespace CameraControl
