// A small frameless dialog picking a transition rate of 0.0 to 4.9 seconds: a column of whole seconds,
// a decimal point, a column of tenths and "sec", with "Set" (reports both numbers and hides) and
// "Cancel" (hides). Self-contained: whoever opens it sets its value and takes signalSendValue.
#pragma once

#include <QDialog>
#include <QPoint>

#include <cstdint>

class QFont;
class QLabel;
class VXPickerWidget;
class VXPushbutton;

class SysTransRatePickerDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr QPoint WHOLE_WIDGET_POSITION{60, 20};
    static constexpr QPoint FRACTIONL_WIDGET_POSITION{160, 20};
    static constexpr QPoint DECIMALPOINT_POSITION{140, 100};
    static constexpr QPoint SECLABEL_POSITION{240, 170};
    static constexpr QPoint SET_BUTTON_POSITION{20, 240};
    static constexpr QPoint CANCEL_BUTTON_POSITION{160, 240};

    explicit SysTransRatePickerDialog(QWidget* parent);
    ~SysTransRatePickerDialog() override;

    void setCurrentValue(int whole, int tenths);
    VXPickerWidget* wholePicker() const { return mWhole; }
    VXPickerWidget* tenthsPicker() const { return mTenths; }
    VXPushbutton* setButton() const { return mSet; }
    VXPushbutton* cancelButton() const { return mCancel; }

signals:
    void signalSendValue(int32_t ibeforePoint, int32_t iafterPoint);

public slots:
    void slotSetButtonPressed();
    void slotSetButtonReleased();
    void slotCancelButtonPressed();
    void slotCancelButtonReleased();

private:
    QFont* mLabelFont = nullptr;
    QFont* mButtonFont = nullptr;
    VXPickerWidget* mWhole = nullptr;
    VXPickerWidget* mTenths = nullptr;
    QLabel* mPoint = nullptr;
    QLabel* mSec = nullptr;
    VXPushbutton* mSet = nullptr;
    VXPushbutton* mCancel = nullptr;
};
