// Three pages of the channel access frame: the filter page (high cut 8 kHz, low cut 100 Hz), the input
// trim page (-15 to +15 dB) and the pan page (15L through CNT to R15). Each reads the open channel
// from the access controller when the frame loads it, filling its widgets with their signals blocked
// (loading sends nothing and logs nothing), and tells the frame its state through its own signal; an
// operator's change goes to the controller's deal operation and writes one operation-log line.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QString>

class ISubUIAudioAccessController;
class QLabel;
class VXCombobox;
class VXLineEdit;
class VXSLider;

// The texts the pages and the frame's buttons show for a position.
QString trimValueText(int position); // p - 15 with "+" above 0: "+1", "0", "-15"
QString panValueText(int position);  // "15L" ... "1L", "CNT", "R1" ... "R15"

class AudioAccessFilterMain : public VXCommonWidget {
    Q_OBJECT
public:
    AudioAccessFilterMain(QFont* font, QWidget* parent = nullptr);
    ~AudioAccessFilterMain() override;
    void setAudioAccessController(ISubUIAudioAccessController* controller);
    void initializeFilterWidgetDate();
    void changeSystemLanguage();
    VXCombobox* highCutBox() const { return mHighCut; }
    VXCombobox* lowCutBox() const { return mLowCut; }

signals:
    void signalCurrentIndexChanged(QString strCurrentHighIndex, QString strCurrentLowIndex);

private slots:
    void setHighCutComboBoxValue(int highCutComboBoxCurrentIndex);
    void setLowCutComboBoxValue(int lowCutComboBoxCurrentIndex);
    void slotCurrentIndexChanged(QString strCurrentIndex);
    void dealShowForhighCutComboBox(bool isShow);
    void dealShowForhighlowCutComboBox(bool isShow);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ISubUIAudioAccessController* mController = nullptr;
    VXCombobox* mHighCut = nullptr;
    VXCombobox* mLowCut = nullptr;
    QFont* mFont = nullptr;
    int mChannel = 0;
    QLabel* mHighCaption = nullptr;
    QLabel* mLowCaption = nullptr;
    QPixmap* mBackground = nullptr;
};

class AudioAccessInputMain : public VXCommonWidget {
    Q_OBJECT
public:
    AudioAccessInputMain(QFont* font, QWidget* parent = nullptr);
    void setAudioAccessController(ISubUIAudioAccessController* controller);
    void initializeInputTrimWidgetDate();
    void changeSystemLanguage();
    VXSLider* slider() const { return mSlider; }
    VXLineEdit* valueBox() const { return mValueBox; }

signals:
    void signalValueChanged(int currentValue);

private slots:
    void setTrimDate(int TrimValue);
    void onDrawInputTrimTip(VXSLider* pSlider);
    void slotTrimPressed();
    void slotTrimRelease();

private:
    ISubUIAudioAccessController* mController = nullptr;
    QLabel* mUnit = nullptr;
    VXLineEdit* mValueBox = nullptr;
    VXSLider* mSlider = nullptr;
    QFont* mFont = nullptr;
    int mChannel = 0;
    QLabel* mCaption = nullptr;
};

class AudioAccessPanMain : public VXCommonWidget {
    Q_OBJECT
public:
    AudioAccessPanMain(QFont* font, QWidget* parent = nullptr);
    void setAudioAccessController(ISubUIAudioAccessController* controller);
    void initializePanWidgetDate();
    void changeSystemLanguage();
    VXSLider* slider() const { return mSlider; }

signals:
    void signalValueChanged(int currentValue);

private slots:
    void setPanDate(int panValue);
    void onDrawPanTip(VXSLider* panSlider);
    void slotPanPressed();
    void slotPanReleased();

private:
    ISubUIAudioAccessController* mController = nullptr;
    VXSLider* mSlider = nullptr;
    QFont* mFont = nullptr;
    int mChannel = 0;
    QLabel* mTitle = nullptr;
    QLabel* mLeft = nullptr;
    QLabel* mRight = nullptr;
    QLabel* mCentre = nullptr;
};
