// The feature controller registry: owns the eight controllers behind the audio, camera and effect
// pages, hands them the factory and hands them out.
#pragma once

// Construction creates the controllers and unInitialize() or destruction deletes them, so callers
// work with borrowed pointers between those two points. The factory comes in a separate, later
// call, since the constructor takes none. The getters return the stored pointers and create
// nothing. Forward declarations are enough here because the controllers appear only as pointers.
class SubPanelFactory;
class SoftKeyBoardWindow;
class SubUIAudioAccessController;
class SubUIAudioInputListController;
class SubUIAudioMixerController;
class ISubUIAudioSetupController;
class SubEffectController;
class SubLogoController;
class SubTitleController;
class SubCameraController;

class IAudioManagerController {
public:
    virtual ~IAudioManagerController() = default;
    virtual void initializeSubPanelFactory(SubPanelFactory* factory) = 0;
    virtual void unInitialize() = 0;
    virtual void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) = 0;
    virtual SubUIAudioAccessController* getAudioAccessController() const = 0;
    virtual SubCameraController* getCameraController() const = 0;
    virtual SubUIAudioInputListController* getAudioInputListController() const = 0;
    virtual SubUIAudioMixerController* getAudioMixerController() const = 0;
    virtual ISubUIAudioSetupController* getAudioSetupController() const = 0;
    virtual SubEffectController* getSubEffectController() const = 0;
    virtual SubLogoController* getSubLogoController() const = 0;
    virtual SubTitleController* getSubTitleController() const = 0;
};

class AudioManagerController : public IAudioManagerController {
public:
    // The member initialisers have already set the pointers to null when this body runs, so
    // createInstance() finds every controller missing and makes the full set.
    AudioManagerController() { createInstance(); }
    // After unInitialize() the pointers are already forgotten, so this second releaseInstance()
    // has nothing left to delete.
    ~AudioManagerController() override { releaseInstance(); }
    // A copy would hold the same raw pointers, and its destructor would delete the controllers a
    // second time.
    AudioManagerController(const AudioManagerController&) = delete;
    AudioManagerController& operator=(const AudioManagerController&) = delete;

    void initializeSubPanelFactory(SubPanelFactory* factory) override;
    // The registry itself lives on, but pointers taken earlier from the getters dangle from here,
    // and the getters return null until createInstance() runs again.
    void unInitialize() override { releaseInstance(); }
    void setSoftKeyBoardWindowHandle(SoftKeyBoardWindow* window) override;
    void initializeCamera() {}

    SubUIAudioAccessController* getAudioAccessController() const override { return mAccess; }
    SubCameraController* getCameraController() const override { return mCamera; }
    SubUIAudioInputListController* getAudioInputListController() const override { return mInputList; }
    SubUIAudioMixerController* getAudioMixerController() const override { return mMixer; }
    ISubUIAudioSetupController* getAudioSetupController() const override { return mSetup; }
    SubEffectController* getSubEffectController() const override { return mEffect; }
    SubLogoController* getSubLogoController() const override { return mLogo; }
    SubTitleController* getSubTitleController() const override { return mTitle; }

    // Makes each controller that is missing, in the registry's order.
    void createInstance();
    // Deletes each controller, in the creation order, and forgets it.
    void releaseInstance();

private:
    // Owning raw pointers: releaseInstance() sets the order of deletion, not the order of these
    // members.
    SubUIAudioAccessController* mAccess = nullptr;
    SubUIAudioInputListController* mInputList = nullptr;
    SubUIAudioMixerController* mMixer = nullptr;
    ISubUIAudioSetupController* mSetup = nullptr;
    SubEffectController* mEffect = nullptr;
    SubLogoController* mLogo = nullptr;
    SubTitleController* mTitle = nullptr;
    SubCameraController* mCamera = nullptr;
};
