// The sub panel's recording tab: the recording output's video and audio sources, the bit rate, the
// remaining minutes, the file name with its serial tail, the time-code and display modes, the start
// time preset, the time display and the one REC/Stop button, over the sub panel recording controller.
// Message boxes go out by id through the sub panel's message controller; every operator gesture is an
// operation-log line of module "Recording".
#pragma once

#include <subpanelrecording/SubRecordingController.h>

#include <payload/MessageDefine.h>

#include <vxtoolkit/VXWidgets.h>

#include <QString>
#include <QTime>

class QButtonGroup;
class QLabel;
class QPixmap;
class QRadioButton;
class QTranslator;
class VXCombobox;
class VXLineEdit;
class VXPushbutton;
class VXTickTimer;
class VXTimeDialog;

// The page talks to the back-end only through ISubRecordingController: requests go out as calls,
// answers come back as its signals, and the data is read from records that the controller lends.
// Those record pointers are fetched on first use and then kept, so the controller and its records
// have to outlive the page's use of them.
class SubRecordingMain : public VXCommonWidget {
    Q_OBJECT
public:
    SubRecordingMain(QFont* font, QWidget* parent);
    ~SubRecordingMain() override;

    // Takes the first non-null controller and ignores later ones, so the signal connections are
    // made once. Call it before updateRecordingData, which does nothing without a controller.
    Q_INVOKABLE void loadRecordingController(ISubRecordingController* controller);
    Q_INVOKABLE void setTabButton(QWidget* button) { mTabButton = button; }
    // Does nothing: the page takes up a changed font in changeSystemLanguage, which reads mFont
    // again.
    Q_INVOKABLE void changeIntputLanguageFont(QFont*) {}

    // Read access for tests.
    VXCombobox* videoSourceBox() const { return mVideoSource; }
    VXCombobox* audioSourceBox() const { return mAudioSource; }
    VXCombobox* bitRateBox() const { return mBitRate; }
    VXLineEdit* remainTimeField() const { return mRemainTime; }
    VXLineEdit* fileNameField() const { return mFileName; }
    QLabel* fileTailLabel() const { return mFileTail; }
    QRadioButton* systemTimeCodeRadio() const { return mSystemRadio; }
    QRadioButton* startPresetRadio() const { return mPresetRadio; }
    QLabel* clockLabel() const { return mClockLabel; }
    VXLineEdit* startTimeField() const { return mStartTime; }
    QRadioButton* timeCodeRadio() const { return mTimeCodeRadio; }
    QRadioButton* durationRadio() const { return mDurationRadio; }
    VXLineEdit* timeDisplay() const { return mTimeDisplay; }
    VXPushbutton* recButton() const { return mRecButton; }
    VXTimeDialog* timeDialog() const { return mTimeDialog; }
    // Turns true when the back-end reports a start with code 0, not when the button is released,
    // and stays true until a stop notice ends the recording.
    bool isRecording() const { return mRecording; }

public slots:
    // Sends four requests and returns; the widgets change later, when the matching controller
    // signals arrive.
    void updateRecordingData();
    void changeSystemLanguage();
    // Shows the computer's local time at the moment of the call and stops the one-second timer, so
    // the clock moves on with the next call.
    void slotSysLocalTime();
    // Sets the clock to the given time and lets the page's own timer carry it on. A null pointer
    // is ignored.
    void slotSysFreeRunTime(SystemSetupDef::tagSystemSystemSetupTime* time);
    // The tab's own catalogue for the system language (1 English, 2 Chinese), then its texts again.
    void setSystemLanguage(SystemSetupDef::emSystemLanguageType language);

signals:
    // The name is the file name with the serial tail. The stop signal uses the tail kept at the
    // start, so both signals name the same tail even if the label has changed in between.
    void signalRecordingIsStart(bool started, QString name);
    void signalUpdateVideoOutput();

private slots:
    void slotUpdateRecordingData();
    void slotUpdateStartPresetTime();
    void slotUpdateRemainTime(int minutes);
    void slotUpdateSystemTimeCodes();
    void slotlRecStartNotify(RecordingDefine::_emRecordingErrorCode code);
    void slotRecStopErrorNotify(RecordingDefine::_emRecordingErrorCode code);
    void slotupdateTimeCodes();
    void slotUpdateFileName(RecordingDefine::_tagRecordingName name, bool refused);
    void slotVideoSourceChanged(int index);
    void slotAudioSourceChanged(int index);
    void slotBitRateChanged(int index);
    void slotShowComboList(bool shown);
    void slotFileNameChanged(const QString& text);
    void slotFileNameComplete();
    void slotSystemRadioClicked();
    void slotPresetRadioClicked();
    void slotTimeCodeRadioClicked();
    void slotDurationRadioClicked();
    void slotStartTimeReleased();
    void slotUpdateResetTime(int* values, int count);
    void slotClockTick();
    void slotRecPressed();
    void slotRecReleased(bool cancelled);
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotCloseMessage1005(MessageDefine::tagCloseParam param);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void initTexts();
    void buildLeft();
    void buildRight();
    void connectWidgets();
    void paintBackground();
    void updateStatus();
    void setDisplayTime();
    void showClock();
    void post(MessageDef::Message_ID id, const QString& text = QString());
    // May be called any number of times: the connection is unique, so slotCloseMessage still runs
    // once for one closed box.
    void listenForClose();
    void closeMessage1016(int result);
    void closeMessage1017(int result);
    void closeMessage2002(int result);
    void setInputsEnabled(bool on);
    void setRecButtonRest(bool enabled);
    // Writes the name without slotFileNameChanged, which would clear the tail and log an operator
    // input.
    void setFileNameQuietly(const QString& text);
    void updateFileNameTip();
    void setStartTimeText(const QString& text);
    void setStartTimeLook(bool bright);
    void setClockLook(bool bright);
    void ensureTimeDialog();
    QString presetText();
    RecordingDefine::_tagRecordingParam* param();
    RecordingDefine::_tagTImeStruct* presetRecord();
    RecordingDefine::_tagTImeStruct* runningRecord();

    // Lent by the caller and possibly null. It is read again at each language change, so a
    // non-null font has to live as long as the page.
    QFont* mFont;
    QFont mLabelFont;
    QFont mBigFont;
    ISubRecordingController* mController = nullptr;
    RecordingDefine::_tagRecordingParam* mParam = nullptr;
    RecordingDefine::_tagTImeStruct* mSystemTime = nullptr;
    RecordingDefine::_tagTImeStruct* mPreset = nullptr;
    RecordingDefine::_tagTImeStruct* mRunning = nullptr;
    // Set and cleared by the start and stop notices. While it is true, new recording settings from
    // the back-end are not shown.
    bool mRecording = false;
    QTime mClock;
    bool mClockKnown = false;
    VXTickTimer* mClockTimer = nullptr;
    VXTimeDialog* mTimeDialog = nullptr;
    // Copy of the tail label taken when the recording starts, for the stop signal.
    QString mRecordingTail;
    // Owned by the page and no QObject, so no parent frees it; the destructor does.
    QPixmap* mBackground = nullptr;
    QWidget* mTabButton = nullptr;
    QTranslator* mTranslator = nullptr;

    QLabel* mVideoLabel = nullptr;
    QLabel* mAudioLabel = nullptr;
    QLabel* mBitRateLabel = nullptr;
    QLabel* mRemainLabel = nullptr;
    QLabel* mMinLabel = nullptr;
    QLabel* mFileNameLabel = nullptr;
    QLabel* mTimeCodeModeLabel = nullptr;
    QLabel* mDisplayModeLabel = nullptr;
    VXCombobox* mVideoSource = nullptr;
    VXCombobox* mAudioSource = nullptr;
    VXCombobox* mBitRate = nullptr;
    VXLineEdit* mRemainTime = nullptr;
    VXLineEdit* mFileName = nullptr;
    QLabel* mFileTail = nullptr;
    QButtonGroup* mTimeCodeGroup = nullptr;
    QRadioButton* mSystemRadio = nullptr;
    QRadioButton* mPresetRadio = nullptr;
    QLabel* mClockLabel = nullptr;
    VXLineEdit* mStartTime = nullptr;
    QButtonGroup* mDisplayGroup = nullptr;
    QRadioButton* mTimeCodeRadio = nullptr;
    QRadioButton* mDurationRadio = nullptr;
    VXLineEdit* mTimeDisplay = nullptr;
    VXPushbutton* mRecButton = nullptr;
};
