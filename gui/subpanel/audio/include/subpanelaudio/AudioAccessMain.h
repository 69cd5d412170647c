// The channel access frame (1264 x 752): the channel's fader copy with its scale, channel number and
// name, five page buttons with their state texts (EQ, Filter, Limiter/Compressor, Input Trim, Pan),
// the page stack and the return button. Opening a channel selects the page remembered for it and
// fills every page from the access controller's cache without sending anything.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QList>
#include <QString>

class AudioAccessEqMain;
class AudioAccessFilterMain;
class AudioAccessInputMain;
class AudioAccessLimitterMain;
class AudioAccessPanMain;
class ISubUIAudioAccessController;
class QLabel;
class QStackedWidget;
class VXPushbutton;
class VXSLider;

class AudioAccessMain : public VXCommonWidget {
    Q_OBJECT
public:
    AudioAccessMain(QFont* font, QWidget* parent = nullptr);
    ~AudioAccessMain() override;

    Q_INVOKABLE void setAudioAccessController(ISubUIAudioAccessController* controller);
    Q_INVOKABLE void initializeAccessDate(int channel);
    Q_INVOKABLE void resetTimer();
    // Called by name from the window when the system language changes (fonts and texts).
    Q_INVOKABLE void changeSystemLanguage();

    VXSLider* accessFader() const { return mFader; }
    QStackedWidget* pageStack() const { return mStack; }
    VXPushbutton* pageButton(int index) const { return mPageButtons[index]; }
    VXPushbutton* returnButton() const { return mReturn; }
    QString stateText(int index) const;
    QLabel* channelLabel() const { return mChannelLabel; }
    QLabel* faderNameLabel() const { return mNameLabel; }
    QWidget* balloon() const { return mToolTip; }
    AudioAccessEqMain* eqPage() const { return mEq; }
    AudioAccessFilterMain* filterPage() const { return mFilter; }
    AudioAccessLimitterMain* limiterPage() const { return mLimiter; }
    AudioAccessInputMain* trimPage() const { return mTrim; }
    AudioAccessPanMain* panPage() const { return mPan; }

signals:
    void returnButtonClicked();
    void currentChannelSliderValueChanged(qint32 channelID, qint32 currentValue);

public slots:
    void soltSetSliderCurrentStatus(qint32 currentChannelID, QString currentFaderFullName,
                                    qint32 currentValue, bool currentSliderStatus);
    void pressedOnButtonClicked(int index);
    void releasedOnButtonClicked(bool outside, int index);

private slots:
    void changeEqButtonState(QString eqString);
    void changeFliterButtonState(QString strCurrentHighIndex, QString strCurrentLowIndex);
    void changeLimmiterButttonState(int currentIndex);
    void changgeInputTrimButtonState(int currentTrimValue);
    void changePanButtonState(int currentPanValue);
    void accessSliderValueChanged(int value);
    void pressedFaderName();
    void slotReleaseSliderNameButton(bool outside);
    void onDrawSliderTip(VXSLider* slider);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectPage(int index);
    QString filterText() const;

    ISubUIAudioAccessController* mController = nullptr;
    QLabel* mNames[5] = {};
    QLabel* mStates[5] = {};
    QLabel* mChannelLabel = nullptr;
    VXPushbutton* mNameButton = nullptr;
    QLabel* mNameLabel = nullptr;
    VXPushbutton* mReturn = nullptr;
    VXSLider* mFader = nullptr;
    VXPushbutton* mPageButtons[5] = {};
    AudioAccessEqMain* mEq = nullptr;
    AudioAccessFilterMain* mFilter = nullptr;
    AudioAccessLimitterMain* mLimiter = nullptr;
    AudioAccessInputMain* mTrim = nullptr;
    AudioAccessPanMain* mPan = nullptr;
    QWidget* mTop = nullptr;
    QWidget* mLeft = nullptr;
    QWidget* mMiddle = nullptr;
    QStackedWidget* mStack = nullptr;
    QString mFullName;
    QFont* mFont = nullptr;
    int mChannel = 0;
    int mPageOfChannel[4] = {1, 1, 1, 1};
    QWidget* mToolTip = nullptr;
    QLabel* mTitle = nullptr;
    bool mHighOn = false;
    bool mLowOn = false;
    QList<QLabel*> mTickLabels;
};
