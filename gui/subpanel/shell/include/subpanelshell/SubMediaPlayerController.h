// The media player page's controllers. The sub panel shell makes them and hands them the factory;
// they register with the media service (51 and 62, the media player; 51, the dialog) and with the
// back-end's media play controller. Their page behaviour comes with the media player views.
#pragma once

#include <IMediaDiscovererService.h>
#include <IMediaPlayerService.h>

#include <QObject>

class SubPanelFactory;

class ISubMediaPlayerController : public QObject {
    Q_OBJECT
public:
    static ISubMediaPlayerController* getInstance();
    static ISubMediaPlayerController* peekInstance();
    static void clearInstance();
    virtual void setSubPanelFactoryInstance(SubPanelFactory* factory) = 0;
    virtual void setEmbeddedPGMInputId(int id) = 0;
    // Closes the open clip; plays (0) when the programme input becomes the player's.
    virtual void execClose() {}
    virtual void execPlay(int) {}
    // Fetches the player's last data from the back-end again (the file manager's media file notice).
    virtual void getUCSLastData() {}
    // The player's audio fader (a fader scale position), which the mixer tab's fader 5 follows while
    // the player is on programme.
    virtual float getAudioFaderValue() = 0;
    virtual void setAudioFaderValue(float value) = 0;
signals:
    void signalMediaFileOpened(int faderValue);
};

class SubMediaPlayerController : public ISubMediaPlayerController,
                                 public IMediaPlayerServiceCallBack,
                                 public IMediaDiscovererServiceCallBack {
    Q_OBJECT
public:
    ~SubMediaPlayerController() override;
    void setSubPanelFactoryInstance(SubPanelFactory* factory) override;
    void setEmbeddedPGMInputId(int) override {}
    float getAudioFaderValue() override { return mAudioFaderValue; }
    void setAudioFaderValue(float value) override { mAudioFaderValue = value; }

    // IMediaPlayerServiceCallBack
    void setPlayerClientID(int) override {}
    void initializePlayerCallBack(int) override {}
    void openPlayerCallBack(int) override {}
    void closePlayerCallBack(int) override {}
    void playCallBack(int) override {}
    void pauseCallBack(int) override {}
    void seekCallBack(int) override {}
    void getPlayerStatusCallBack(MediaServiceDefine::_tagMediaPlayerStatus) override {}
    void powerOffMediaPlayerCallBack() override {}
    // IMediaDiscovererServiceCallBack
    void setDiscovererClientID(int) override {}
    void initializeDiscovererCallBack(int) override {}
    void openDiscovererCallBack(int) override {}
    void closeDiscovererCallBack(int) override {}
    void getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo) override {}
    void getImageCallBack(MediaServiceDefine::_tagMediaImageInfo) override {}
    void getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions) override {}

private:
    SubPanelFactory* mFactory = nullptr;
    IMediaPlayerService* mPlayer = nullptr;
    IMediaDiscovererService* mDiscoverer = nullptr;
    float mAudioFaderValue = 194.0f;
};

class ISubMediaPlayerDialogController : public QObject {
    Q_OBJECT
public:
    static ISubMediaPlayerDialogController* getInstance();
    static ISubMediaPlayerDialogController* peekInstance();
    static void clearInstance();
    virtual void setSubPanelFactoryInstance(SubPanelFactory* factory) = 0;
};

class SubMediaPlayerDialogController : public ISubMediaPlayerDialogController {
    Q_OBJECT
public:
    void setSubPanelFactoryInstance(SubPanelFactory* factory) override { mFactory = factory; }

private:
    SubPanelFactory* mFactory = nullptr;
};
