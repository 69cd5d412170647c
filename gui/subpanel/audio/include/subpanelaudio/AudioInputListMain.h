// The input tab's embedded-audio page: an ON/OFF list and a fader for the input chosen for embedded
// audio, the mixer fader number 5 and the input's name. When that input is on programme its level is
// the mixer's fader 5, so the page's fader is disabled and follows the mixer tab.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QList>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <string>

class ISubUIAudioInputListController;
class QLabel;
class VXCombobox;
class VXPushbutton;
class VXSLider;
class VidodEventButton;

// The text with every "&" doubled, so that a button shows it instead of taking it as a mnemonic.
QString doWithSpecialSymbols(QString text);

class AudioInputListMain : public VXCommonWidget {
    Q_OBJECT
public:
    AudioInputListMain(QFont* font, QWidget* parent = nullptr);
    ~AudioInputListMain() override;

    Q_INVOKABLE void setAudioInputController(ISubUIAudioInputListController* controller);
    void setTabButton(VXPushbutton* button) { mTabButton = button; }
    // Called by name from the window when the system language changes (fonts and texts).
    Q_INVOKABLE void changeSystemLanguage();

    VXSLider* fader() const { return mFader; }
    VXCombobox* list() const { return mList; }
    VidodEventButton* nameButton() const { return mNameButton; }
    QWidget* balloon() const { return mToolTip; }
    int embeddedInputId() const { return mEmbeddedInputId; }
    int pgmInputId() const { return mPGMInputId; }
    bool embeddedOn() const { return mEmbeddedOn; }

signals:
    void signalEmbeddedStatus(bool embeddedStatus);
    void signalSetAudioMixerFader5Name(std::wstring embeddedName);
    void signalSetPGMFaderStatusByCompositeOrRGB(bool status);
    void signalIsDirectMode(bool isDirectMode);
    void signalInputSliderValueToMixerController(int32_t iPortNum, int32_t iValue);
    void signalEmbeddedAudioStatus(bool bStatus);
    void signalEmbeddedAudioStatusForInitial(bool bStatus);
    void signalGetCurrentFader5Value();

private slots:
    void setAudioComboBoxValue(int index);
    void setInputFaderValue(int value);
    void pressedFaderName();
    void slotInputFaderValuePressed();
    void slotInputFaderValueReleased();

public slots:
    void slotSliderNameButtonReleased();
    void slotPressedPoint(QPoint point);
    void slotInitializeEmbeddedData();
    void slotSetEmbeddedName();
    void slotSetEmbeddedInputId();
    void slotSetDirectModeStatus();
    void slotSetEmbeddedPGMInputId();
    void slotUpdateEmbeddedInputName(int32_t portNum, std::wstring inputName);
    void slotPreviewModeForSlider();
    void slotUpdatePGMFaderStatusForComposite(int pgmPortNum, bool isComposite);
    void slotUpdatePGMFaderStatusForRGB(int pgmPortNum, bool isRGB);
    void slotUpdateSliderByCombox(int ComboxCurrentIndex);
    void onDrawHighEqTip(VXSLider* pSlider);
    void slotDealAudioComboBox(bool isShow);
    void slotInputListSliderValue(bool bIsTransing, int32_t iSliderValue);
    void slotPGMEmbeddedAudioStatus(bool bStatus);
    void slotSetInputFader5Value(float value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setFont(int pixels);
    void connectList();
    void disconnectList();
    void loadCachedLevel();
    void initializeAudioComboBoxValue();
    void initializeInputFaderValue();
    void setFaderSilently(int value);

    QFont* mFont = nullptr;
    ISubUIAudioInputListController* mController = nullptr;
    VXSLider* mFader = nullptr;
    VXCombobox* mList = nullptr;
    QLabel* mNumberLabel = nullptr;
    VidodEventButton* mNameButton = nullptr;
    QString mFullName;
    QWidget* mToolTip = nullptr;
    VXPushbutton* mTabButton = nullptr;
    QLabel* mCaption = nullptr;
    int32_t mEmbeddedInputId = -1;
    int32_t mPGMInputId = -1;
    bool mDirectMode = false;
    bool mEmbeddedOn = false;
    bool mPGMEmbeddedOn = false;
    QList<QLabel*> mTickLabels;
    QPoint mPressedPoint;
};
