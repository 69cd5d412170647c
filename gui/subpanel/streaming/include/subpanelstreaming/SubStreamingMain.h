// The sub panel's streaming tab: the RTMP destination (URL and stream key, or one full URL), the
// encode preset with its figures, the stream's video and audio sources, the VOD file name, the import
// of URL and stream key from a settings file on a USB drive, and the LIVE and REC controls with their
// elapsed times, over the sub panel streaming controller. The page never decides by itself that
// something runs: it asks and waits for the state code. The stream key is shown masked and never
// written to a log; filling the page from the controller sends and logs nothing.
#pragma once

#include <subpanelstreaming/SubStreamingController.h>

#include <payload/MessageDefine.h>

#include <vxtoolkit/VXWidgets.h>

#include <QString>
#include <QTime>

class QCheckBox;
class QLabel;
class QPixmap;
class QTranslator;
class SubStreamingDialog;
class VXCheckbox;
class VXCombobox;
class VXLineEdit;
class VXPushbutton;
class VXTickTimer;

class SubStreamingMain : public VXCommonWidget {
    Q_OBJECT
public:
    using emErrorList = LAStreamingDefine::_emErrorList;
    using tagStreamingName = LAStreamingDefine::_tagStreamingName;

    SubStreamingMain(QFont* systemFont, QWidget* parent);
    ~SubStreamingMain() override;

    Q_INVOKABLE void loadStreamingController(ISubStreamingController* controller);
    Q_INVOKABLE void setTopButton(QWidget* button) { mTopButton = button; }
    Q_INVOKABLE void setTabButton(QWidget* button) { mTopButton = button; }

    // Read access for tests.
    VXLineEdit* urlField() const { return mUrl; }
    VXLineEdit* keyField() const { return mKey; }
    VXCheckbox* fullBox() const { return mFull; }
    VXPushbutton* importButton() const { return mImport; }
    VXCombobox* presetBox() const { return mPreset; }
    VXCombobox* videoSourceBox() const { return mVideoSource; }
    VXCombobox* audioSourceBox() const { return mAudioSource; }
    VXLineEdit* vodNameField() const { return mVodName; }
    QLabel* fileTailLabel() const { return mFileTail; }
    QLabel* liveTimeLabel() const { return mLiveTime; }
    QLabel* vodTimeLabel() const { return mVodTime; }
    VXPushbutton* liveButton() const { return mLiveButton; }
    VXPushbutton* recButton() const { return mRecButton; }
    SubStreamingDialog* importDialog() const { return mDialog; }
    // The information box's nine values, in the order container, total bit rate, video codec, video
    // bit rate, frame rate, frame size, audio codec, audio bit rate, sample rate.
    QStringList informationTexts() const;

public slots:
    void updateStreamingData();
    void changeSystemLanguage();
    void changeIntputLanguageFont(QFont* font);
    // The tab's own catalogue for the system language (1 English, 2 Chinese), then its texts again.
    void setSystemLanguage(int language);

    void slotLiveButtonPressed();
    void slotRecButtonPressed();
    void slotLiveButtonReleased(bool outside);
    void slotRecButtonReleased(bool outside);
    void slotVODFileNameEditTextChanged(QString text);
    void slotVODFileNameUpdate(LAStreamingDefine::_tagStreamingName name, bool isError, bool isStart);
    void slotLiveStopErrorList(LAStreamingDefine::_emErrorList code);
    void slotRecStopErrorList(LAStreamingDefine::_emErrorList code);
    void slotNetWorkStatus(LAStreamingDefine::_emErrorList code);
    void slotCloseMessage1004(MessageDefine::tagCloseParam param);
    void slotCloseMessage1023(MessageDefine::tagCloseParam param);
    void slotCloseMessage2043(MessageDefine::tagCloseParam param);
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotStartLiveTime();
    void slotStartRecTime();

    void slotUpdateStreamingData();
    void slotImportList();
    void slotImportXMLID();
    void slotGetXMLPath(QString path, QString name);
    void slotImportButtonReleased(bool cancelled);
    void slotEncodePressetComChanged(int index);
    void slotVideoSourceComChanged(int index);
    void slotAudioSourceComChanged(int index);
    void slotFullStatusChanged(int state);
    void slotUrlTextChanged(QString text);
    void slotKeyTextChanged(QString text);
    void slotShowComboList(bool shown);

signals:
    void signalStreamingLiveIsStart(bool started);
    void signalStreamingRecIsStart(bool started, QString name);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void build();
    void buildInformationBox();
    void buildStreamingBox();
    void buildVodBox();
    void connectWidgets();
    void paintBackground();
    void paintBox(QWidget* box);
    void fillInformation(int presetId);
    void post(MessageDef::Message_ID id, const QString& text = QString());
    void postAndWait(MessageDef::Message_ID id, void (SubStreamingMain::*slot)(MessageDefine::tagCloseParam),
                     const QString& text = QString());
    void setButtonRest(VXPushbutton* button, bool enabled);
    void liveToStart();
    void vodToStart();
    void lockForLive(bool lock);
    void lockForVod(bool lock);
    void unlockSourcesWhenIdle();
    void setFieldLook(VXLineEdit* field, bool enabled);
    void setImportLook(bool enabled);
    void setVodNameByEdit(const QString& text);
    void openImportDialog(bool withKey);
    void updateUrlTip(const QString& text);
    static MessageDef::Message_ID messageForState(int code, bool* found);
    static MessageDef::Message_ID messageForNetwork(int code, bool* found);

    QFont* mSystemFont;
    QFont mFont24;
    QFont mFont36;
    QFont mInputFont;
    bool mInputFontKept = false;
    ISubStreamingController* mController = nullptr;
    LAStreamingDefine::_tagStreamingInfo* mSetting = nullptr;
    QList<LAStreamingDefine::_tagEncodeParam>* mPresets = nullptr;
    QString mLastUrl;
    QString mLastKey;
    QString mInfoValues[9];
    QString mLastVodName;
    QString mImportedName;
    bool mReload = false;
    bool mFilling = false;
    QWidget* mTopButton = nullptr;
    SubStreamingDialog* mDialog = nullptr;
    QPixmap* mBackground = nullptr;
    QTranslator* mTranslator = nullptr;
    VXTickTimer* mLiveTimer = nullptr;
    VXTickTimer* mVodTimer = nullptr;
    QTime mLiveElapsed;
    QTime mVodElapsed;
    bool mLiveLocked = false;
    bool mVodLocked = false;

    QLabel* mUrlLabel = nullptr;
    VXLineEdit* mUrl = nullptr;
    VXCheckbox* mFull = nullptr;
    QLabel* mFullLabel = nullptr;
    QLabel* mKeyLabel = nullptr;
    VXLineEdit* mKey = nullptr;
    VXPushbutton* mImport = nullptr;
    QLabel* mPresetLabel = nullptr;
    VXCombobox* mPreset = nullptr;
    QWidget* mInfoBox = nullptr;
    QLabel* mInfoNames[11] = {};
    QLabel* mInfoValueLabels[9] = {};
    QWidget* mStreamingBox = nullptr;
    QLabel* mStreamingTitle = nullptr;
    QLabel* mLiveTime = nullptr;
    VXPushbutton* mLiveButton = nullptr;
    QWidget* mVodBox = nullptr;
    QLabel* mVodTitle = nullptr;
    QLabel* mVodNameLabel = nullptr;
    VXLineEdit* mVodName = nullptr;
    QLabel* mFileTail = nullptr;
    QLabel* mVodTime = nullptr;
    VXPushbutton* mRecButton = nullptr;
    QLabel* mVideoLabel = nullptr;
    VXCombobox* mVideoSource = nullptr;
    QLabel* mAudioLabel = nullptr;
    VXCombobox* mAudioSource = nullptr;
};
