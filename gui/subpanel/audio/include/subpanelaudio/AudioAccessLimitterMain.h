// The limiter page of the channel access frame: mode (limiter 100:1, compressor 2:1, off), the
// threshold (-60 to 0 dB in 2 dB steps) and a four-lamp gain-reduction meter polled every 30 ms while
// the page is shown. Opening a channel fills it from the cache with signals blocked: nothing is sent
// (an Off channel's stored threshold stays as it is), nothing is logged.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QString>

class ISubUIAudioAccessController;
class QLabel;
class VXCombobox;
class VXLineEdit;
class VXSLider;
class VXTickTimer;

class AudioAccessLimitterMain : public VXCommonWidget {
    Q_OBJECT
public:
    AudioAccessLimitterMain(QFont* font, QWidget* parent = nullptr);
    ~AudioAccessLimitterMain() override;
    void setAudioAccessController(ISubUIAudioAccessController* controller);
    void initializeLimitterWidgetDate();
    void restTimer();
    void changeSystemLanguage();

    VXCombobox* modeBox() const { return mMode; }
    VXSLider* slider() const { return mSlider; }
    VXLineEdit* valueBox() const { return mValueBox; }
    // Whether lamp i (0 "2dB" ... 3 "18dB") is lit.
    bool lampLit(int i) const;

signals:
    void signalCurrentIndexChanged(int currentIndex);

public slots:
    void setStatusOfThresholdSlider(int comboBoxIndex);
    void slotUpdateGrMeter();

private slots:
    void setLimitterComboBoxDate(int limitterComboBoxCurrentIndex);
    void slotSetGRmeterDisableWhenOff(QString strCurrentIndex);
    void slotSetGRmeterDisableWhenZero(int currentValue);
    void setThresholdDate(int thresholdValue);
    void slotThresholdPressed();
    void slotThresholdRelease();
    void onDrawthredHoldTip(VXSLider* pSlider);
    void dealWithVidodOtherApp(bool isShow);

private:
    void setLamps(int litUpTo); // -1: all dark
    void showThreshold(int position);

    ISubUIAudioAccessController* mController = nullptr;
    VXCombobox* mMode = nullptr;
    QLabel* mUnit = nullptr;
    VXLineEdit* mValueBox = nullptr;
    VXSLider* mSlider = nullptr;
    QFont* mFont = nullptr;
    int mChannel = 0;
    QWidget* mLit[4] = {};
    QWidget* mDark[4] = {};
    QLabel* mStepLabels[4] = {};
    QLabel* mThresholdCaption = nullptr;
    QLabel* mMeterCaption = nullptr;
    VXTickTimer* mTimer = nullptr;
};
