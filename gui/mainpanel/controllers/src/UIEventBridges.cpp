/*
 * Wraps the tracking and camera control libraries in two singletons that pass the panel's calls
 * down. In the other direction the libraries call static functions, which hand statuses and camera
 * commands to whichever relay is registered at that moment. With no relay registered they are
 * dropped.
 */
#include <mainpanelcontrollers/UIEventBridges.h>

#include <atomic>

namespace {
// Atomic because the relay can be looked up on a library's thread while another thread sets it.
// The release store pairs with the acquire load, so a thread that sees the pointer also sees what
// was written before it was set. The relay is not owned here.
std::atomic<ITrackingRelay*> gRelay{nullptr};
} // namespace

void ITrackingRelay::setCurrent(ITrackingRelay* relay) {
    gRelay.store(relay, std::memory_order_release);
}

ITrackingRelay* ITrackingRelay::current() {
    return gRelay.load(std::memory_order_acquire);
}

UIEventToATE& UIEventToATE::GetInstance() {
    // Built on first use; C++ guarantees that this happens once even if several threads arrive
    // together.
    static UIEventToATE instance;
    return instance;
}

// The callback is static and carries no object, which is why it goes through the current relay. If
// the library gives no tracker, the calls below return false.
UIEventToATE::UIEventToATE() : mTracker(PtzTracker::IAutoTracking::createInstance()) {
    if (mTracker)
        mTracker->setCallbackProcessFinished(&UIEventToATE::sendAutoTrackingStatus);
}

UIEventToATE::~UIEventToATE() = default;

bool UIEventToATE::initialize() {
    // False means either that there is no tracker or that the tracker refused; callers can't tell
    // which.
    return mTracker && mTracker->initSetOffThread();
}

bool UIEventToATE::finalize() {
    return mTracker && mTracker->shutdown();
}

bool UIEventToATE::setInitParamter(const PtzTracker::AutoTrackingInitParameter& p) {
    return mTracker && mTracker->setInitParameter(p);
}

bool UIEventToATE::setUserParamter(const PtzTracker::AutoTrackingSettingParameter& p) {
    return mTracker && mTracker->setSettingParameter(p);
}

bool UIEventToATE::setRunParameter(const PtzTracker::AutoTrackingRunParameter& p) {
    return mTracker && mTracker->setRunParameter(p);
}

bool UIEventToATE::setInputId(PtzTracker::AutoTrackingInputSource id) {
    return mTracker && mTracker->setInputId(id);
}

bool UIEventToATE::stop() {
    return mTracker && mTracker->setStop();
}

bool UIEventToATE::changeMode(PtzTracker::AutoTrackingMode mode) {
    return mTracker && mTracker->setTrackingMode(mode);
}

bool UIEventToATE::setVidodPoint(float x, float y) {
    return mTracker && mTracker->setStart(x, y);
}

// Turns a pixel into the tracker's grid, with x growing to the right and y upwards. In a 1920 by
// 1080 view without offsets a grid step is 60 pixels both ways, so pixel (1500, 240) becomes x =
// 540 / 60 = 9 and y = 300 / 60 = 5. The view size must not be zero.
bool UIEventToATE::convertVidodPoint(float& x, float& y, int px, int py, bool& ok) const {
    // Integer halves and integer differences first, as the tracker's grid is counted from the
    // centre pixel of the view.
    x = static_cast<float>(px - mWidth / 2 - mOffsetX) / static_cast<float>(mWidth * 0.03125);
    y = static_cast<float>(mHeight / 2 + mOffsetY - py) / static_cast<float>(mHeight / 18.0);
    // Cleared first so that it reads false when there is no tracker to check the position.
    ok = false;
    return mTracker && mTracker->checkStartPosition(ok, x, y);
}

void UIEventToATE::sendAutoTrackingStatus(PtzTracker::AutoTrackingStatus status) {
    // The pointer is read once, so the test and the call use the same relay even if another thread
    // changes it in between.
    if (ITrackingRelay* relay = ITrackingRelay::current())
        relay->sendAutoTrackingStatus(status);
}

UIEventToCamera& UIEventToCamera::GetInstance() {
    static UIEventToCamera instance;
    return instance;
}

UIEventToCamera::UIEventToCamera() : mCamera(CameraControl::ICameraControl::createInstance()) {
    if (mCamera) {
        // Replies and commands share one function and so reach the relay in the same way.
        mCamera->setCallbackForReplyVisca(&UIEventToCamera::sendCameraCommand);
        mCamera->setCallbackForVisca(&UIEventToCamera::sendCameraCommand);
    }
}

UIEventToCamera::~UIEventToCamera() = default;

bool UIEventToCamera::initialize() {
    return mCamera && mCamera->init();
}

bool UIEventToCamera::finalize() {
    return mCamera && mCamera->shutdown();
}

void UIEventToCamera::setUserParamter(const CameraControl::CameraSettingParameter& p) {
    if (mCamera)
        mCamera->setSettingParameter(p);
}

void UIEventToCamera::setRunParameter(const CameraControl::CameraRunParameter& p) {
    if (mCamera)
        mCamera->setRunParameter(p);
}

void UIEventToCamera::setReceiveParameter(const CameraControl::CameraReceiveParameter& p) {
    if (mCamera)
        mCamera->setReceiveParameter(p);
}

void UIEventToCamera::setCameraType(CameraControl::CAMERA_TYPE type) {
    if (mCamera)
        mCamera->setCameraType(type);
}

void UIEventToCamera::setIsReached(bool reached) {
    if (mCamera)
        mCamera->setIsReached(reached);
}

void UIEventToCamera::sendCameraCommand(const CameraControl::CameraSendParameter& command) {
    // The command is passed by reference, so a relay that needs it after this call has to copy it.
    if (ITrackingRelay* relay = ITrackingRelay::current())
        relay->sendCameraCommand(command);
}
