// The EQ page of the channel access frame: On/Off and the frequency and level of the high, middle and
// low bands, six sliders of 31 positions. Opening a channel fills the page from the access
// controller's cache with signals blocked (nothing sent, nothing logged) and tells the frame the mode;
// gestures go to the controller's deal operations and the operation log.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QList>
#include <QString>

class ISubUIAudioAccessController;
class QLabel;
class VXCombobox;
class VXLineEdit;
class VXSLider;

extern const float EQ_LOW_FREQ[31];
extern const float EQ_MIDDLE_FREQ[31];
extern const float EQ_HIGH_FREQ[31];

class AudioAccessEqMain : public VXCommonWidget {
    Q_OBJECT
public:
    // The rows, in the order of the slider list.
    enum Row { HighFreq = 0, HighLevel, MiddleFreq, MiddleLevel, LowFreq, LowLevel };

    AudioAccessEqMain(QFont* font, QWidget* parent = nullptr);
    void setAudioAccessController(ISubUIAudioAccessController* controller);
    void initializeEqWidgetDate();
    void changeSystemLanguage();
    QList<VXSLider*> getEQSliderList() const { return mSliders; }

    VXCombobox* modeList() const { return mMode; }
    VXLineEdit* valueBox(Row row) const { return mValueBoxes[row]; }
    QLabel* unitLabel(Row row) const { return mUnits[row]; }
    // The value text of a row at a position, and its unit.
    static QString valueText(Row row, int position);
    static QString unitText(Row row, int position);

signals:
    void signalCurrentIndexChanged(QString strCurrentIndex);

private slots:
    void setStatusOfEQSliders(int comboBoxIndex);
    void dealForVidodOtherApp(bool isShow);

private:
    void valueChanged(Row row, int position);
    void show(Row row, int position);
    void logGesture(Row row, bool pressed);

    ISubUIAudioAccessController* mController = nullptr;
    VXCombobox* mMode = nullptr;
    QLabel* mUnits[6] = {};
    VXLineEdit* mValueBoxes[6] = {};
    QFont* mFont = nullptr;
    int mChannel = 0;
    QLabel* mNames[6] = {};
    QList<VXSLider*> mSliders;
};
