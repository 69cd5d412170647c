// The audio section of the setup menu: a frame with four tabs (input channel assignment, MIC/LINE
// levels, output delays, test oscillator) over the process's audio setup controller. The pages show
// the controller's copy whenever it is handed over; loading fills the widgets without running their
// change handlers, so only the operator's own gestures send and log.
#pragma once

#include <payload/MessageDefine.h>
#include <vxtoolkit/VXWidgets.h>

#include <QPixmap>
#include <QString>
#include <QStringList>

// Splits the audio setup into four page widgets and a frame that holds one of each and switches
// between them. A press or release on a tab enters the frame through a slot without an index,
// which hands the matching Tab value to one shared handler. Each page keeps its own controller
// pointer, null until setAudioSetupController is called. The channel and MIC/LINE pages edit
// several channels through a single set of fields, so they also remember which channel is
// selected. The pages only borrow the QFont they are given, so it must outlive them.
class ISubUIAudioSetupController;
class VXPushbutton;
class VXSLider;
class VXLineEdit;
class VXCombobox;
class VXCheckbox;
class QLabel;

// The delay of a quarter-frame position in frames, as the page shows it: "0", whole frames without
// decimals, the others with two ("0.25", "2.50").
QString audioDelayText(int position);
// The oscillator level of a slider position 0-30 in dBFS: "-∞", -76 to -40 in steps of 4, then -38
// to 0 in steps of 2.
QString audioOscLevelText(int position);

// One name field, one pair of input lists and one pair of check boxes serve all five faders, and
// mCurrent says whose values they stand for. Selecting another fader therefore has to refill these
// widgets, or they would go on showing the previous fader's values under the new number.
class AudioSetupChannelMain : public VXCommonWidget {
    Q_OBJECT
public:
    // Sizes mNames, mFaders, mTitles and mNameLabels, so fader numbers run from 0 to 4. mEmbedded
    // does not follow it: its four entries stand for faders 1-4 but have indices 0 to 3, so fader
    // 4 cannot be used there as its own index.
    static constexpr int kFaders = 5;

    AudioSetupChannelMain(QFont* font, QWidget* parent);
    void setAudioSetupController(ISubUIAudioSetupController* controller);
    void setInputChannelDefault();
    // Replaces the stored pointer only; labels that already took the earlier font are not touched
    // by this call.
    void setFont(QFont* font) { mFont = font; }
    void changeSystemLanguage();

    // The index is not checked here or in faderNameLabel: callers must keep it within 0 to kFaders
    // - 1, since 5 would read past the array.
    VXPushbutton* faderButton(int fader) const { return mFaders[fader]; }
    QLabel* faderNameLabel(int fader) const { return mNameLabels[fader]; }
    VXLineEdit* nameField() const { return mName; }
    VXCombobox* leftList() const { return mLeft; }
    VXCombobox* rightList() const { return mRight; }
    VXCheckbox* pgmBox() const { return mPGM; }
    VXCheckbox* mixBox() const { return mMIX; }
    int currentFader() const { return mCurrent; }

public slots:
    void faderNameLineEditFinish();
    void faderPressed(int fader);
    void faderReleased(int fader, bool isReleaseOutside);
    void loadCurrentInputLItem(int iIndex);
    void loadCurrentInputRItem(int iIndex);
    void setCurrentPGMOUTState(int iState);
    void setCurrentMIXOUTState(int iState);
    void slotVideoOnRGB(int portNum, bool isRGB);
    void slotVideoOnComposite(int portNum, bool isComposite);
    void slotInputLShowComboxList(bool isShow);
    void slotInputRShowComboxList(bool isShow);
    void slotDoMessage(MessageDefine::tagCloseParam formatMSG);

signals:
    void signalAudioIncludeCorrectType(int index, bool isIncludeHDMI);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void selectFader(int fader);
    void loadFader();
    // Serves both input lists, with left telling them apart. No fader number comes with the list
    // index, so the change belongs to the fader in mCurrent, which must be up to date before a
    // list can report a choice.
    void inputChanged(bool left, int index);
    void showStoredInputs();
    // Takes the fader explicitly, unlike inputChanged, so it can be used for a fader that is not
    // the selected one.
    void noteEmbedded(int fader, int index);
    void reportEmbedded();

    QFont* mFont = nullptr;
    ISubUIAudioSetupController* mController = nullptr;
    // Indexes the per-fader arrays, so it must stay within 0 to 4. It starts at 0, which makes the
    // first fader the selected one before any press.
    int mCurrent = 0;
    QString mNames[kFaders];
    // Null until the widgets are made. The class declares no destructor and these are raw
    // pointers, so their lifetime rests on Qt's parent-child ownership.
    VXPushbutton* mFaders[kFaders] = {};
    QLabel* mTitles[kFaders] = {};
    QLabel* mNameLabels[kFaders] = {};
    QLabel* mNameCaption = nullptr;
    QLabel* mLeftCaption = nullptr;
    QLabel* mRightCaption = nullptr;
    QLabel* mPGMCaption = nullptr;
    QLabel* mMIXCaption = nullptr;
    VXLineEdit* mName = nullptr;
    VXCombobox* mLeft = nullptr;
    VXCombobox* mRight = nullptr;
    VXCheckbox* mPGM = nullptr;
    VXCheckbox* mMIX = nullptr;
    // Video input index -> on its analogue connector.
    bool mAnalogue[6] = {};
    // Per fader 1-4: the video input (1-4) whose embedded audio its left input takes, or 0.
    int mEmbedded[4] = {};
    bool mMessagePending = false;
};

// Handles its two delays as rows: the accessors fix row 0 as PGM and row 1 as MIX for both sliders
// and boxes, and swapping the order in one array alone would pair a slider with the other output's
// text.
class AudioSetupOutputMain : public VXCommonWidget {
    Q_OBJECT
public:
    AudioSetupOutputMain(QFont* font, QWidget* parent);
    void setAudioSetupController(ISubUIAudioSetupController* controller);
    void setOutPutDefaut();
    void setFont(QFont* font) { mFont = font; }
    void changeSystemLanguage();

    VXSLider* pgmSlider() const { return mSlider[0]; }
    VXSLider* mixSlider() const { return mSlider[1]; }
    VXLineEdit* pgmBox() const { return mBox[0]; }
    VXLineEdit* mixBox() const { return mBox[1]; }

public slots:
    void setPGMOUTDelayValue(int iPGMOUTDelayValue);
    void setMIXOUTDelayValue(int iMIXOUTDelayValue);
    void slotPGMOUTDelayPressed();
    void slotPGMOUTDelayReleased();
    void slotMIXOUTDelayPressed();
    void slotMIXOUTDelayReleased();
    void OndrawTip(VXSLider* pSlider);

private:
    // Puts a position into one row without starting the change handlers, so that showing the
    // controller's value is not sent back as an operator's change. The position counts quarter
    // frames: 10 reads "2.50" and 4 reads "1".
    void showQuietly(int row, int position);
    QFont* mFont = nullptr;
    ISubUIAudioSetupController* mController = nullptr;
    QLabel* mCaption[2] = {};
    QLabel* mUnit[2] = {};
    VXLineEdit* mBox[2] = {};
    VXSLider* mSlider[2] = {};
};

// Six input buttons share the single level list, and mCurrent tells which input the list stands
// for.
class AudioSetupMicLineMain : public VXCommonWidget {
    Q_OBJECT
public:
    AudioSetupMicLineMain(QFont* font, QWidget* parent);
    void setAudioSetupController(ISubUIAudioSetupController* controller);
    void setMICLINEDefault();
    void setFont(QFont* font) { mFont = font; }
    void changeSystemLanguage();

    VXPushbutton* inputButton(int input) const { return mButtons[input]; }
    VXCombobox* levelBox() const { return mLevel; }
    int currentInput() const { return mCurrent; }

public slots:
    void pressedInput(int input);
    void releasedInput(int input, bool isReleaseOutside);
    // The index is an entry of the level list, not an input number; the input it applies to is the
    // one in mCurrent.
    void setCurrentMICLINEItem(int index);
    void slotShowComboxList(bool shown);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void loadMICLINEComboItem();
    QFont* mFont = nullptr;
    ISubUIAudioSetupController* mController = nullptr;
    int mCurrent = 0;
    VXPushbutton* mButtons[6] = {};
    QLabel* mNames[6] = {};
    QLabel* mLevelLabel = nullptr;
    VXCombobox* mLevel = nullptr;
};

class AudioSetupOSCMain : public VXCommonWidget {
    Q_OBJECT
public:
    AudioSetupOSCMain(QFont* font, QWidget* parent);
    void setAudioSetupController(ISubUIAudioSetupController* controller);
    void setOSCDefault();
    void setFont(QFont* font) { mFont = font; }
    void changeSystemLangeage();

    VXSLider* levelSlider() const { return mSlider; }
    VXLineEdit* levelBox() const { return mValue; }
    VXCombobox* freqBox() const { return mFreq; }
    VXCheckbox* pgmBox() const { return mPGM; }
    VXCheckbox* mixBox() const { return mMIX; }

public slots:
    // Works on the slider's 0-30 scale, not in dB. Position 0 is "-∞", 1 to 10 cover -76 to -40
    // and 11 to 30 cover -38 to 0, so the step changes from 4 to 2 after position 10: 10 is -40,
    // 11 is -38 and 30 is 0.
    void setOUtLevelValue(int position);
    void slotOUTLevelPressed();
    void slotOUTLevelReleased();
    void OndrawTip(VXSLider* pSlider);
    void setCurrentOSCFreqItem(int entry);
    void setCurrentPGMState(int state);
    void setCurrentMIXState(int state);
    void slotShowComboxList(bool shown);

private:
    void translateTexts();
    QFont* mFont = nullptr;
    ISubUIAudioSetupController* mController = nullptr;
    QLabel* mFreqLabel = nullptr;
    QLabel* mLevelLabel = nullptr;
    QLabel* mUnit = nullptr;
    QLabel* mOutLabel = nullptr;
    QLabel* mPGMLabel = nullptr;
    QLabel* mMIXLabel = nullptr;
    VXCombobox* mFreq = nullptr;
    VXSLider* mSlider = nullptr;
    VXLineEdit* mValue = nullptr;
    VXCheckbox* mPGM = nullptr;
    VXCheckbox* mMIX = nullptr;
};

class AudioSetupMain : public VXCommonWidget {
    Q_OBJECT
public:
    // The values index mTabs and are what the tab slots pass on, so their order matters. TabCount
    // is 4 and sizes the array; a further tab must go before it and also needs a page of its own
    // in pageOf.
    enum Tab { ChannelTab = 0, MicLineTab, OutputTab, OSCTab, TabCount };

    AudioSetupMain(QFont* font, QWidget* parent);
    ~AudioSetupMain() override;

    void setAudioSetupController(ISubUIAudioSetupController* controller);
    // This button comes from outside the frame and is not one of the four in mTabs; it is null
    // until handed over, so any use has to allow for that.
    void setTabButton(VXPushbutton* button) { mTabButton = button; }
    // Q_INVOKABLE lets this be called by name through Qt's meta-object system. Such a caller would
    // still compile after a rename and fail only at run time. The pages' own language methods are
    // plain C++ and need a direct call.
    Q_INVOKABLE void changeSystemLanguage();

    VXPushbutton* tab(int index) const { return mTabs[index]; }
    VXVidodWidget* header() const { return mHeader; }
    // No member of the frame records the selected tab, so the answer has to come from the state of
    // the widgets.
    int shownTab() const;
    AudioSetupChannelMain* channelPage() const { return mChannel; }
    AudioSetupMicLineMain* micLinePage() const { return mMicLine; }
    AudioSetupOutputMain* outputPage() const { return mOutput; }
    AudioSetupOSCMain* oscPage() const { return mOSC; }

signals:
    void signalAudioSetupReturn();
    // Has the same arguments as the channel page's slotVideoOnRGB, as the composite signal has for
    // slotVideoOnComposite, so they can be connected directly as long as both sides change
    // together.
    void signalVideoOnRGB(int portNum, bool isRGB);
    void signalVideoOnComposite(int portNum, bool isComposite);
    void signalVideoOnRGBForInputChannelOnInitial(int portNum, bool isRGB);
    void signalVideoOnCompositeForInputChannelOnInitial(int portNum, bool isComposite);
    void signalAudioIncludeCorrectType(int index, bool isIncludeHDMI);

public slots:
    // Each of these eight slots fixes the tab number for a sender that passes none:
    // pressedLoadAudioOutPut() becomes tabPressed(2), and releasedLoadAudioOSC(true) becomes
    // tabReleased(3, true).
    void pressedLoadAudioInputChannel() { tabPressed(ChannelTab); }
    void pressedLoadAudioMicLine() { tabPressed(MicLineTab); }
    void pressedLoadAudioOutPut() { tabPressed(OutputTab); }
    void pressedLoadAudioOSC() { tabPressed(OSCTab); }
    void releasedLoadAudioInputChannel(bool isReleaseOutside) { tabReleased(ChannelTab, isReleaseOutside); }
    void releasedLoadAudioMicLine(bool isReleaseOutside) { tabReleased(MicLineTab, isReleaseOutside); }
    void releasedLoadAudioOutPut(bool isReleaseOutside) { tabReleased(OutputTab, isReleaseOutside); }
    void releasedLoadAudioOSC(bool isReleaseOutside) { tabReleased(OSCTab, isReleaseOutside); }
    void slotPressedAudioSetupReturn();
    void slotReleasedAudioSetupReturn(bool isReleaseOutside);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tabPressed(int index);
    void tabReleased(int index, bool outside);
    void translateTexts();
    // The pages are separate members of different types, not an array, so this is the step from a
    // tab number to a widget; it returns the common base QWidget.
    QWidget* pageOf(int index) const;

    QFont* mFont = nullptr;
    ISubUIAudioSetupController* mController = nullptr;
    VXPushbutton* mTabButton = nullptr;
    QWidget* mMenuColumn = nullptr;
    QWidget* mMenu = nullptr;
    VXVidodWidget* mHeader = nullptr;
    VXPushbutton* mReturn = nullptr;
    QLabel* mTitle = nullptr;
    VXPushbutton* mTabs[TabCount] = {};
    QWidget* mPageArea = nullptr;
    AudioSetupChannelMain* mChannel = nullptr;
    AudioSetupMicLineMain* mMicLine = nullptr;
    AudioSetupOutputMain* mOutput = nullptr;
    AudioSetupOSCMain* mOSC = nullptr;
    QPixmap mBackground;
};
