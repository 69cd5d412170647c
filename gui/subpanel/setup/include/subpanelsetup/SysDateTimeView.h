// The date and time page of the setup menu: the machine's clock, the time zone by area and region, and
// a new date and time set through the picker, the main panel's restart confirmation and a restart.
// Filling the lists from the controller sends nothing. Locked while live streaming, streaming
// recording or recording runs. GUI thread only.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>

class ISysDateTimeController;
class VXPushbutton;
class VXCombobox;
class VXLineEdit;
class VXTimeDialog;
class QLabel;

namespace SystemSetupDef {
struct tagSystemDateTimeParam;
}

class SysDateTimeView : public VXCommonWidget {
    Q_OBJECT
public:
    SysDateTimeView(QFont* font, QWidget* parent);
    ~SysDateTimeView() override;
    void setDateTimeController(ISysDateTimeController* controller);
    void setFont(QFont* font) { mFont = font; }
    Q_INVOKABLE void changeSystemLanguage();
    // The last year the picker offers: 2030, or ten years ahead of the clock when that is later.
    static int lastPickerYear(int thisYear);

    VXVidodWidget* returnArea() const { return mReturnArea; }
    VXCombobox* areaBox() const { return mArea; }
    VXCombobox* regionBox() const { return mRegion; }
    VXLineEdit* dateTimeField() const { return mField; }
    QLabel* offsetLabel() const { return mOffset; }
    QTimer* clockTimer() { return &mClock; }
    QTimer* rebootTimer() { return &mReboot; }
    // The picker as a touch on the field prepares it (made on first use), without running it.
    VXTimeDialog* preparePicker();
    VXTimeDialog* picker() const { return mPicker; }

signals:
    void signalReturnButtonClicked();
    void signalDateTimeChanged(QTime* time);
    void signalRebootSystem();

public slots:
    void slotSetTime();
    void slotloadDateTimeController();
    void slotUpdateTime();
    void slotStartUpate(int state);
    void slotAreaboxClicked(int index);
    void slotRegionboxClicked(int index);
    void slotTimeButtonClicked();
    void slotSetTimeCallReboot(int* values, int count);
    void slotSetTimeBeforeReboot();
    void slotSetTimeForReboot();
    void slotLiveIsStart(bool on);
    void slotRecIsStart(bool on, QString text);
    void slotIsReccording(bool on, QString text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showClock(const QDate& date, const QTime& time);
    void connectBoxes(bool on);
    void applyLock();
    void sendZone(const QString& region);

    QFont* mFont = nullptr;
    ISysDateTimeController* mController = nullptr;
    SystemSetupDef::tagSystemDateTimeParam* mRecord = nullptr;
    VXVidodWidget* mReturnArea = nullptr;
    VXPushbutton* mReturn = nullptr;
    QLabel* mTitle = nullptr;
    QLabel* mTimezone = nullptr;
    QLabel* mGMT = nullptr;
    QLabel* mOffset = nullptr;
    QLabel* mAreaLabel = nullptr;
    QLabel* mRegionLabel = nullptr;
    QLabel* mDateTimeLabel = nullptr;
    VXCombobox* mArea = nullptr;
    VXCombobox* mRegion = nullptr;
    VXLineEdit* mField = nullptr;
    VXTimeDialog* mPicker = nullptr;
    QStringList mAreas;
    QStringList mRegions;
    QTimer mClock;
    QTimer mReboot;
    QPixmap mBackground;
    QMetaObject::Connection mFieldTouch;
    // The clock this page asked to be set and whose success restarts the box; a result nobody asked
    // for restarts nothing.
    bool mSetAsked = false;
    bool mLive = false;
    bool mStreamRec = false;
    bool mRecording = false;
    bool mBoxesConnected = false;
};
