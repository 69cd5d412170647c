/*
 * Keeps the picture views of the main panel showing the renderer's newest textures. A render-done
 * notice is turned into one queued refresh, which fetches the texture ids from the binding, hands
 * them to the NEXT and PGM views and to the lists that are on show, then asks for repaints. Two
 * mode numbers choose those lists: the input mode picks inputs (1) or scenes (2), the option mode
 * picks options (1), AUX (2) or titles (3), and 0 picks none. The page slots set the modes, and
 * views must be registered in their list before a refresh can reach them.
 */
#include <mainpanelvideo/VideoViewManager.h>

#include <mainpanelvideo/GPUVideoUIController.h>

#include <cmnfw/ILogManager.h>

#include <QMutexLocker>

namespace {

// Builds one line such as "getShowVideoViews:mSceneVideoViews.size:4". The prefix is fixed, so
// calls from getOptionListViews log it too. The registry name is read as Latin-1.
void logCount(const char* registry, size_t count) {
    LOG_USER_OPERATE(std::wstring(L"VideoViewManager"), 200,
                     (QStringLiteral("getShowVideoViews:") + QLatin1String(registry) +
                      QStringLiteral(".size:") + QString::number(count))
                         .toStdWString());
}

} // namespace

// The binding may be null: refreshes then assign no textures and the thumbnail getters return
// early.
VideoViewManager::VideoViewManager(IGPUVideoUIController* binding) : mBinding(binding) {
    // Queued, not blocking: the render thread goes on with its next frame at once; a refresh always
    // takes the newest textures, and frames rendered meanwhile are simply not shown.
    connect(this, SIGNAL(signalVideoViewGPURenderDone()), this, SLOT(slotVideoViewOnGPURenderDone()),
            Qt::QueuedConnection);
}

VideoViewManager::~VideoViewManager() = default;

// The exchange returns the former flag, so only the first notice since the last refresh began
// posts a signal. Three frames finished before the slot runs give one queued call, not three, and
// the event queue cannot fill up with refreshes.
void VideoViewManager::onGPURenderDone() {
    if (!mNotificationPending.exchange(true))
        emit signalVideoViewGPURenderDone();
}

void VideoViewManager::addNextVideoView(const GLVideoView* view) {
    QMutexLocker l(&mNextLock);
    // The const is cast away because a refresh later changes the view through setTextureId and
    // update.
    mNext = const_cast<GLVideoView*>(view);
}

void VideoViewManager::addPGMVideoView(const GLVideoView* view) {
    QMutexLocker l(&mPgmLock);
    mPgm = const_cast<GLVideoView*>(view);
}

// Without a NEXT view the setting is dropped, not remembered for one added later.
void VideoViewManager::setDirectModeInfo(bool on) {
    if (mNext)
        mNext->setDirectModeInfo(on);
}

// Generates the add, remove and removeAll methods of one registry, each under that registry's own
// lock. Adding merges into the set, so a view given twice is held once, and removing a view that
// is not there changes nothing. Only pointers are dropped; the views themselves are not deleted.
#define VVM_REGISTRY(Kind, member, lock)                                                                     \
    void VideoViewManager::add##Kind##VideoView(std::set<GLVideoView*>& views) {                             \
        QMutexLocker l(&lock);                                                                               \
        member.insert(views.begin(), views.end());                                                           \
    }                                                                                                        \
    void VideoViewManager::remove##Kind##VideoView(std::set<GLVideoView*>& views) {                          \
        QMutexLocker l(&lock);                                                                               \
        for (GLVideoView * v : views)                                                                        \
            member.erase(v);                                                                                 \
    }                                                                                                        \
    void VideoViewManager::removeAll##Kind##VideoView() {                                                    \
        QMutexLocker l(&lock);                                                                               \
        member.clear();                                                                                      \
    }

VVM_REGISTRY(Input, mInputVideoViews, mInputLock)
VVM_REGISTRY(Option, mOptionVideoViews, mOptionLock)
VVM_REGISTRY(Scene, mSceneVideoViews, mSceneLock)
VVM_REGISTRY(Aux, mAuxVideoViews, mAuxLock)
VVM_REGISTRY(Title, mTitleVideoViews, mTitleLock)
#undef VVM_REGISTRY

void VideoViewManager::addMaskWidget(std::set<GLVideoView*>& views) {
    // Replaces the former mask views, whereas the add methods of the other registries merge.
    mMaskViews = views;
}

void VideoViewManager::removeMaskWidget() {
    mMaskViews.clear();
}

// Only selects the input list; unlike slotOnSwitchToInputViewBegin it leaves the scene registry
// filled.
void VideoViewManager::slotOnInputViewUpdateBegin() {
    QMutexLocker r(&mRefreshLock);
    mInputMode = 1;
}

void VideoViewManager::slotOnSceneViewUpdateEnd() {
    QMutexLocker r(&mRefreshLock);
    mInputMode = 2;
}

// Mode 1 option, 2 AUX, 3 title, 0 a page without views: the registries of the other lists are emptied.
void VideoViewManager::setOptionMode(int mode, std::set<GLVideoView*>* keep) {
    QMutexLocker r(&mRefreshLock);
    mOptionMode = mode;
    struct {
        std::set<GLVideoView*>* views;
        QMutex* lock;
    } all[] = {
        {&mOptionVideoViews, &mOptionLock}, {&mAuxVideoViews, &mAuxLock}, {&mTitleVideoViews, &mTitleLock}};
    for (auto& a : all) {
        // The list to keep is recognised by its address, so a null pointer matches none and all
        // three are emptied.
        if (a.views == keep)
            continue;
        QMutexLocker l(a.lock);
        a.views->clear();
    }
}

void VideoViewManager::slotOnOptionViewUpdateBegin() {
    setOptionMode(1, &mOptionVideoViews);
}
void VideoViewManager::slotOnTitleViewUpdateBegin() {
    setOptionMode(3, &mTitleVideoViews);
}
void VideoViewManager::slotOnAuxViewUpdateBegin() {
    setOptionMode(2, &mAuxVideoViews);
}
void VideoViewManager::slotOnSwitchToOptionViewBegin() {
    setOptionMode(1, &mOptionVideoViews);
}
void VideoViewManager::slotOnSwitchToAuxViewBegin() {
    setOptionMode(2, &mAuxVideoViews);
}
void VideoViewManager::slotOnSwitchToTitleViewBegin() {
    setOptionMode(3, &mTitleVideoViews);
}
void VideoViewManager::slotOnSwitchToOptionOtherViewBegin() {
    setOptionMode(0, nullptr);
}

// The scene registry is emptied as well, so its views must be added again before mode 2 can show
// them.
void VideoViewManager::slotOnSwitchToInputViewBegin() {
    QMutexLocker r(&mRefreshLock);
    mInputMode = 1;
    QMutexLocker l(&mSceneLock);
    mSceneVideoViews.clear();
}

void VideoViewManager::slotOnSwitchToSceneViewBegin() {
    QMutexLocker r(&mRefreshLock);
    mInputMode = 2;
    QMutexLocker l(&mInputLock);
    mInputVideoViews.clear();
}

// Gates only the assignment of new PGM textures in updateVideoViews. While it is false the PGM
// view still repaints, with the texture it last had.
void VideoViewManager::setVideoViewsTake(bool take) {
    QMutexLocker l(&mPgmEnabledLock);
    mPgmEnabled = take;
}

// The modes are saved before they are zeroed because getShowVideoViews still has to report the
// lists that were on show. With both at 0 a refresh assigns no list textures, but NEXT and PGM go
// on.
void VideoViewManager::slotStopUpdateVideoView() {
    mSavedInputMode = mInputMode;
    mSavedOptionMode = mOptionMode;
    mInputMode = 0;
    mOptionMode = 0;
}

void VideoViewManager::notifyVideoWidgetRendered() {
    for (GLVideoView* v : mInputMode == 1 ? mInputVideoViews : mSceneVideoViews)
        v->doneCurrent();
}

void VideoViewManager::slotOnNotifyVideoWidgetRendered() {
    QMutexLocker l(&mInputLock);
    notifyVideoWidgetRendered();
    // Any mode other than 2 or 3, 0 included, falls to the option list.
    const std::set<GLVideoView*>& option = mOptionMode == 2   ? mAuxVideoViews
                                           : mOptionMode == 3 ? mTitleVideoViews
                                                              : mOptionVideoViews;
    for (GLVideoView* v : option)
        v->doneCurrent();
    if (mNext)
        mNext->doneCurrent();
    if (mPgm)
        mPgm->doneCurrent();
}

// The flag is cleared before the textures are read: a frame finishing during this pass then posts
// another refresh instead of being lost. updateVideoViews must run before updateOtherVideoViews,
// since it fills mRefreshed, the set repainted there.
void VideoViewManager::slotVideoViewOnGPURenderDone() {
    mNotificationPending.store(false);
    mRefreshed.clear();
    updateVideoViews();
    updateNextVideoViews();
    updateOtherVideoViews();
}

void VideoViewManager::assignThumbnail(GLVideoView* view, const std::vector<unsigned int>& thumbnails) {
    const int v = view->getVideoID();
    // Only ids 3 to 9 take a new texture. If the binding maps id 5 to index 5 and there are ten
    // thumbnails, the view gets thumbnails[5]; with an index of -1 or 10 it returns here, keeps
    // its old texture and is not repainted.
    if (v >= 3 && v <= 9) {
        const int index = mBinding->getIndexFromThumbnailEnum(v);
        if (index < 0 || index >= int(thumbnails.size()))
            return;
        view->setTextureId(thumbnails[index]);
    }
    // Ids outside 3 to 9 get here too: they are repainted with the texture they already have.
    mRefreshed.insert(view);
}

// Differs from assignThumbnail in two ways: ids 0 and 2 take textures as well, and the index is
// checked for each id, so a view without a valid index is not repainted whatever its id.
void VideoViewManager::assignOption(std::set<GLVideoView*>& views,
                                    const std::vector<unsigned int>& thumbnails) {
    for (GLVideoView* view : views) {
        const int v = view->getVideoID();
        const int index = mBinding->getIndexFromThumbnailEnum(v);
        if (index < 0 || index >= int(thumbnails.size()))
            continue;
        // The NEXT picture is the NEXT monitor's; its thumbnail is never shown here.
        if (v == 0 || (v >= 2 && v <= 9))
            view->setTextureId(thumbnails[index]);
        mRefreshed.insert(view);
    }
}

void VideoViewManager::updateVideoViews() {
    if (!mBinding)
        return;
    std::vector<unsigned int> monitors, thumbnails;
    // Both groups can come back empty, as while the renderer is still starting; the views then
    // keep their former textures.
    mBinding->getTextureIdGroup(monitors, thumbnails);
    if (mNext && !monitors.empty()) {
        // Monitor 1 is the NEXT picture, monitor 0 further down the PGM picture.
        const int i = mBinding->getIndexFromMonitorEnum(1);
        if (i >= 0 && i < int(monitors.size()))
            mNext->setTextureId(monitors[i]);
    }
    if (!thumbnails.empty()) {
        if (mInputMode == 1 && !mInputVideoViews.empty()) {
            QMutexLocker l(&mInputLock);
            for (GLVideoView* v : mInputVideoViews)
                assignThumbnail(v, thumbnails);
        } else if (mInputMode == 2 && !mSceneVideoViews.empty()) {
            QMutexLocker l(&mSceneLock);
            for (GLVideoView* v : mSceneVideoViews)
                assignThumbnail(v, thumbnails);
        }
    }
    // The option lists wait for both groups, while the input and scene lists need only thumbnails.
    if (!monitors.empty() && !thumbnails.empty()) {
        if (mOptionMode == 2) {
            QMutexLocker l(&mAuxLock);
            assignOption(mAuxVideoViews, thumbnails);
        } else if (mOptionMode == 3) {
            QMutexLocker l(&mTitleLock);
            assignOption(mTitleVideoViews, thumbnails);
        } else if (mOptionMode == 1) {
            QMutexLocker l(&mOptionLock);
            assignOption(mOptionVideoViews, thumbnails);
        }
    }
    if (mPgm && !monitors.empty()) {
        const int i = mBinding->getIndexFromMonitorEnum(0);
        // Held across the check and the assignment, so setVideoViewsTake cannot switch the flag
        // between the two.
        QMutexLocker l(&mPgmEnabledLock);
        if (i >= 0 && i < int(monitors.size()) && mPgmEnabled)
            mPgm->setTextureId(monitors[i]);
    }
}

void VideoViewManager::updateNextVideoViews() {
    if (mNext)
        mNext->update();
    if (mPgm)
        mPgm->update();
}

void VideoViewManager::updateOtherVideoViews() {
    if (mRefreshed.empty())
        return;
    // The other methods here hold at most one of these five locks at a time. New code that needs
    // several must take them in this order, or it can deadlock with this method.
    QMutexLocker a(&mInputLock), b(&mSceneLock), c(&mTitleLock), d(&mOptionLock), e(&mAuxLock);
    for (GLVideoView* v : mRefreshed)
        v->update();
}

// Input mode 0 means stopped and decides for both numbers. Stopping at input 2 and option 3 leaves
// 0 and 0, yet the saved pair still yields the scene, title and mask views. The result is a copy,
// and a view in two lists appears once.
std::set<GLVideoView*> VideoViewManager::getShowVideoViews() {
    std::set<GLVideoView*> out;
    const int input = mInputMode == 0 ? mSavedInputMode : mInputMode;
    const int option = mInputMode == 0 ? mSavedOptionMode : mOptionMode;
    if (input == 2) {
        out.insert(mSceneVideoViews.begin(), mSceneVideoViews.end());
        logCount("mSceneVideoViews", mSceneVideoViews.size());
    } else if (input == 1) {
        out.insert(mInputVideoViews.begin(), mInputVideoViews.end());
        logCount("mInputVideoViews", mInputVideoViews.size());
    }
    if (option == 1) {
        out.insert(mOptionVideoViews.begin(), mOptionVideoViews.end());
        logCount("mOptionVideoViews", mOptionVideoViews.size());
    } else if (option == 3) {
        out.insert(mTitleVideoViews.begin(), mTitleVideoViews.end());
        logCount("mTitleVideoViews", mTitleVideoViews.size());
    } else if (option == 2) {
        out.insert(mAuxVideoViews.begin(), mAuxVideoViews.end());
        logCount("mAuxVideoViews", mAuxVideoViews.size());
    }
    out.insert(mMaskViews.begin(), mMaskViews.end());
    return out;
}

// Gives the option registry whatever the current mode is.
std::set<GLVideoView*> VideoViewManager::getOptionListViews() {
    logCount("mOptionVideoViews", mOptionVideoViews.size());
    return mOptionVideoViews;
}

void VideoViewManager::getNextThumbnail(QImage* image) {
    if (!mNext || !mBinding)
        return;
    std::vector<unsigned int> monitors, thumbnails;
    mBinding->getTextureIdGroup(monitors, thumbnails);
    // Thumbnail 1 is the NEXT picture, which assignOption withholds from the option lists. Without
    // a valid index the image is left as it was.
    const int i = mBinding->getIndexFromThumbnailEnum(1);
    if (i >= 0 && i < int(thumbnails.size()))
        mNext->saveTexture(image, thumbnails[i]);
}

// Looks up the view's own id with no 3 to 9 limit, and saves the binding's current texture, not
// the one last assigned to the view.
void VideoViewManager::getInputThumbnail(GLVideoView* view, QImage* image) {
    if (!view || !mBinding)
        return;
    std::vector<unsigned int> monitors, thumbnails;
    mBinding->getTextureIdGroup(monitors, thumbnails);
    const int i = mBinding->getIndexFromThumbnailEnum(view->getVideoID());
    if (i >= 0 && i < int(thumbnails.size()))
        view->saveTexture(image, thumbnails[i]);
}
