// The registries of the main panel's GL views and their per-frame refresh: once per rendered frame
// each view on screen gets the texture id of its picture and is scheduled for repaint, on the GUI
// thread. The render thread only raises a newest-frame flag and posts one notification; it never
// waits for the GUI.
#pragma once

#include <mainpanelvideo/GLVideoView.h>
#include <mainpanelvideo/IVideoViewManager.h>

#include <QImage>
#include <QMutex>
#include <QObject>

#include <atomic>
#include <set>

class IGPUVideoUIController;

// None of the five view interfaces declares a virtual destructor, so a manager must not be deleted
// through them; its bases QObject and IVideoViewManager have one.
class ISceneVideoViewManager {
public:
    // Sets go by plain reference throughout these interfaces: a temporary cannot be passed, and
    // the signature does not promise that the caller's set stays unchanged.
    virtual void addSceneVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeSceneVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeAllSceneVideoView() = 0;
    // Nothing is returned, so a caller that must know whether a picture came has to look at the
    // image, for instance by passing an empty one and testing isNull().
    virtual void getNextThumbnail(QImage* image) = 0;
};

class IInputVideoViewManager {
public:
    virtual void addInputVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeInputVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeAllInputVideoView() = 0;
    virtual void getInputThumbnail(GLVideoView* view, QImage* image) = 0;
    virtual void addMaskWidget(std::set<GLVideoView*>& views) = 0;
    // Takes no views, unlike addMaskWidget(): a caller cannot name a single view to take out.
    virtual void removeMaskWidget() = 0;
};

class IAUXVideoViewManager {
public:
    virtual void addAuxVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeAuxVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeAllAuxVideoView() = 0;
    virtual void addMaskWidget(std::set<GLVideoView*>& views) = 0;
    virtual void removeMaskWidget() = 0;
};

// Has no mask calls, unlike the input, aux and title interfaces, so code holding only this one
// cannot mask a view.
class IOptionVideoViewManager {
public:
    virtual void addOptionVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeOptionVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeAllOptionVideoView() = 0;
};

class ITitleVideoViewManager {
public:
    virtual void addTitleVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeTitleVideoView(std::set<GLVideoView*>& views) = 0;
    virtual void removeAllTitleVideoView() = 0;
    virtual void addMaskWidget(std::set<GLVideoView*>& views) = 0;
    virtual void removeMaskWidget() = 0;
};

// QObject has to stay the first base, as moc requires. A pointer to one of the interfaces may
// differ in address from the object's own, so it must not be passed through void* and read back as
// another type.
class VideoViewManager : public QObject,
                         public ISceneVideoViewManager,
                         public IInputVideoViewManager,
                         public IAUXVideoViewManager,
                         public IVideoViewManager,
                         public IOptionVideoViewManager,
                         public ITitleVideoViewManager {
    Q_OBJECT
public:
    // binding: the renderer binding the texture ids come from.
    explicit VideoViewManager(IGPUVideoUIController* binding);
    // The binding keeps its listener as a bare pointer and notifies it from the render thread, so
    // it must be given another listener or null, or be stopped, before the manager is destroyed.
    ~VideoViewManager() override;

    void addNextVideoView(const GLVideoView* view);
    void addPGMVideoView(const GLVideoView* view);
    virtual void updateVideoViews();
    // Render thread: the newest frame is ready; at most one notification waits at a time.
    void onGPURenderDone() override;
    void setDirectModeInfo(bool on);

    void addInputVideoView(std::set<GLVideoView*>& views) override;
    void addOptionVideoView(std::set<GLVideoView*>& views) override;
    void addSceneVideoView(std::set<GLVideoView*>& views) override;
    void addAuxVideoView(std::set<GLVideoView*>& views) override;
    void addTitleVideoView(std::set<GLVideoView*>& views) override;
    void removeInputVideoView(std::set<GLVideoView*>& views) override;
    void removeOptionVideoView(std::set<GLVideoView*>& views) override;
    void removeSceneVideoView(std::set<GLVideoView*>& views) override;
    void removeAuxVideoView(std::set<GLVideoView*>& views) override;
    void removeTitleVideoView(std::set<GLVideoView*>& views) override;
    void removeAllInputVideoView() override;
    void removeAllOptionVideoView() override;
    void removeAllSceneVideoView() override;
    void removeAllAuxVideoView() override;
    void removeAllTitleVideoView() override;
    void getNextThumbnail(QImage* image) override;
    void getInputThumbnail(GLVideoView* view, QImage* image) override;
    // This one function overrides addMaskWidget() of the input, aux and title interfaces together,
    // their signatures being the same; it cannot tell through which of them it was called. The
    // same holds for removeMaskWidget().
    void addMaskWidget(std::set<GLVideoView*>& views) override;
    void removeMaskWidget() override;
    // Returned by value: later changes to the registries do not show in the copy, and its pointers
    // do not keep the views alive.
    std::set<GLVideoView*> getShowVideoViews();
    std::set<GLVideoView*> getOptionListViews();

    // A plain int read without a lock, so it is for the thread that changes the modes.
    int inputMode() const { return mInputMode; }
    int optionMode() const { return mOptionMode; }

signals:
    void signalVideoViewGPURenderDone();
    void signalGPURenderDone();

public slots:
    void slotOnInputViewUpdateBegin();
    void slotOnInputViewUpdateEnd() {}
    void slotOnSceneViewUpdateBegin() {}
    // The scene pair is the reverse of the other update pairs: its begin slot is empty and its end
    // slot has the work, while input, option, title and aux work at the begin.
    void slotOnSceneViewUpdateEnd();
    void slotOnOptionViewUpdateBegin();
    void slotOnOptionViewUpdateEnd() {}
    void slotOnTitleViewUpdateBegin();
    void slotOnTitleViewUpdateEnd() {}
    void slotOnAuxViewUpdateBegin();
    void slotOnAuxViewUpdateEnd() {}
    void slotOnSwitchToInputViewBegin();
    void slotOnSwitchToInputViewEnd() {}
    void slotOnSwitchToSceneViewBegin();
    void slotOnSwitchToSceneViewEnd() {}
    void slotOnSwitchToOptionViewBegin();
    void slotOnSwitchToOptionViewEnd() {}
    void slotOnSwitchToAuxViewBegin();
    void slotOnSwitchToAuxViewEnd() {}
    void slotOnSwitchToTitleViewBegin();
    void slotOnSwitchToTitleViewEnd() {}
    void slotOnSwitchToOptionOtherViewBegin();
    void slotOnSwitchToOptionOtherViewEnd() {}
    void setVideoViewsTake(bool take);
    void slotStopUpdateVideoView();
    void slotOnVideoViewRefreshOver() {}
    void notifyVideoWidgetRendered();
    void slotOnNotifyVideoWidgetRendered();
    void slotVideoViewOnGPURenderDone();

private:
    void updateNextVideoViews();
    void updateOtherVideoViews();
    // The id given to a view decides its look: apart from video ids 10 and 11,
    // GLVideoView::paintGL() clears to black for kNoTexture and draws the texture for another id.
    void assignThumbnail(GLVideoView* view, const std::vector<unsigned int>& thumbnails);
    void assignOption(std::set<GLVideoView*>& views, const std::vector<unsigned int>& thumbnails);
    void setOptionMode(int mode, std::set<GLVideoView*>* keep);

    IGPUVideoUIController* mBinding;
    // A view added twice is held once, and iteration follows the pointers' order, not the places
    // on screen. The sets do not own their views, so a view has to be taken out before it is
    // destroyed.
    std::set<GLVideoView*> mInputVideoViews, mOptionVideoViews, mSceneVideoViews, mAuxVideoViews,
        mTitleVideoViews;
    // A QMutex is not recursive unless constructed so: code holding one of these must not call a
    // method that locks the same one.
    QMutex mInputLock, mOptionLock, mSceneLock, mAuxLock, mTitleLock;
    std::set<GLVideoView*> mRefreshed;
    std::set<GLVideoView*> mMaskViews;
    GLVideoView* mNext = nullptr;
    GLVideoView* mPgm = nullptr;
    // Where two of the locks are needed together, they must be taken in the same order everywhere,
    // or two threads can block each other.
    QMutex mNextLock, mPgmLock, mRefreshLock, mPgmEnabledLock;
    // The saved pair below starts with the same values, 2 and 1, so both pairs agree until one is
    // changed.
    int mInputMode = 2;
    int mOptionMode = 1;
    int mSavedInputMode = 2;
    int mSavedOptionMode = 1;
    bool mPgmEnabled = false;
    // Atomic because the render thread and the GUI thread share it; frames finished while a
    // notification waits add no further one to the GUI's queue.
    std::atomic<bool> mNotificationPending{false};
};
