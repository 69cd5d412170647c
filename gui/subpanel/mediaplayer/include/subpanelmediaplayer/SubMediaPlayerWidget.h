// The sub panel's media player tab: the clip opened on the media player input (name, thumbnail, video
// and audio facts), its transport (play or pause, seek slider, position, duration, remaining) and the
// player's audio fader with its dB scale. It opens clips through the open dialog and drives the rest
// through the tab controller, whose records it redraws on every change signal.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <payload/SystemSetupDef.h>

#include <QString>

#include <cstdint>
#include <memory>

class ISubMediaPlayerController;
class MediaPlayerOpenDialog;
class QFont;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QTimer;
class QTranslator;
class SubMainController;
class VXLabel;
class VXLineEdit;
class VXPushbutton;
class VXSLider;

class SubMediaPlayerWidget : public VXCommonWidget {
    Q_OBJECT
public:
    SubMediaPlayerWidget(QFont* font, QWidget* parent);
    ~SubMediaPlayerWidget() override;

    Q_INVOKABLE void setSubMediaPlayerController(ISubMediaPlayerController* controller);
    Q_INVOKABLE void setSubMainControllerInstance(SubMainController* main) { mMainController = main; }
    Q_INVOKABLE void initAllData();
    Q_INVOKABLE void changeSystemLagnuage();
    // Installs the tab's catalogue of the language (1 English, 2 Chinese) and re-translates.
    void setSystemLanguage(SystemSetupDef::emSystemLanguageType language);
    // The window's binder: the tab follows the system language after the window's own catalogue.
    static void bindToMain(QWidget* page, SubMainController* main);

    // "hh:mm:ss" of a time in nanoseconds, rounded to whole seconds; empty from 24 hours on.
    static QString timeText(int64_t nanoseconds);

    // The parts a person sees, for the tests.
    VXSLider* fader() const { return mFader; }
    VXSLider* seekSlider() const { return mSeek; }
    VXPushbutton* playButton() const { return mPlay; }
    VXPushbutton* openButton() const { return mOpen; }
    QLabel* positionLabel() const { return mPosition; }
    QLabel* durationLabel() const { return mDuration; }
    QLabel* remainingLabel() const { return mRemaining; }
    VXLineEdit* fileNameField() const { return mFileName; }
    QLabel* fileNameCaption() const { return mFileNameCaption; }
    QLabel* noInputNote() const { return mNoInputNote; }
    QWidget* infoPanel() const { return mInfo; }
    QGraphicsView* thumbnailView() const { return mThumbnailView; }
    QGraphicsScene* thumbnailScene() const { return mScene; }
    MediaPlayerOpenDialog* openDialog() const { return mDialog; }
    QString lastTipText() const { return mLastTip; }

signals:
    void signalRecordingIsStart(bool isStart, QString fileName);
    void signalStreamingRecIsStart(bool isStart, QString fileName);
    void signalStartVODRecordNotify();

public slots:
    void slotMediaFileUpdate();
    void slotMediaPlayUpdate();
    void slotAudioFaderUpdate();
    void slotOnDrawHighEqTip(VXSLider* slider);
    void slotOpenButtonPressed();
    void slotOpenButtonReleased(bool isOutside);
    void slotAudioSliderChanged(int value);
    void slotPlayButtonPressed();
    void slotPlayButtonReleased(bool isOutside);
    void slotPlaySliderChanged(int value) { mSliderValue = value; }
    void slotPlaySliderPressed();
    void slotPlaySliderReleased();
    void slotTimerEvent_Status();
    void slotTimerEvent_Slider();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QString noInputText();
    QLabel* makeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h, int pixels,
                      int margin);
    void setFontPixels(int pixels);
    void drawFrame(QPainter& painter, const QString& set, int width, int height);
    void setSeekSliderQuietly(int maximum, int value);

    QFont* mFont;
    ISubMediaPlayerController* mController = nullptr;
    SubMainController* mMainController = nullptr;
    MediaPlayerOpenDialog* mDialog = nullptr;
    std::unique_ptr<unsigned char[]> mThumbnail;
    bool mWasPlaying = false;
    bool mSliderPressed = false;
    int mSliderValue = 0;
    int mSoughtValue = 0;
    QTimer* mStatusTimer = nullptr;
    QTimer* mSliderTimer = nullptr;
    QString mLastTip;
    QTranslator* mTranslator = nullptr;

    VXSLider* mFader = nullptr;
    QLabel* mScale[6] = {};
    QLabel* mFaderNumber = nullptr;
    QLabel* mFaderName = nullptr;
    QLabel* mFileNameCaption = nullptr;
    VXLineEdit* mFileName = nullptr;
    VXPushbutton* mOpen = nullptr;
    VXPushbutton* mPlay = nullptr;
    VXSLider* mSeek = nullptr;
    QLabel* mPosition = nullptr;
    QLabel* mDurationCaption = nullptr;
    QLabel* mDuration = nullptr;
    QLabel* mRemainingCaption = nullptr;
    QLabel* mRemaining = nullptr;
    QLabel* mNoInputNote = nullptr; // why the transport stays disabled
    QGraphicsView* mThumbnailView = nullptr;
    QGraphicsScene* mScene = nullptr;
    QWidget* mInfo = nullptr;
    QLabel* mVideoCaption = nullptr;
    QLabel* mVideoCodecCaption = nullptr;
    QLabel* mFrameRateCaption = nullptr;
    QLabel* mFrameSizeCaption = nullptr;
    QLabel* mVideoCodec = nullptr;
    QLabel* mFrameRate = nullptr;
    QLabel* mFrameSize = nullptr;
    QLabel* mAudioCaption = nullptr;
    QLabel* mAudioCodecCaption = nullptr;
    QLabel* mSampleRateCaption = nullptr;
    QLabel* mAudioCodec = nullptr;
    QLabel* mSampleRate = nullptr;
};
