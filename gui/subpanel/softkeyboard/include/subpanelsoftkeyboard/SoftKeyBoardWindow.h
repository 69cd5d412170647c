// The soft keyboard window the sub panel hosts: a frameless window over the sub panel screen with a
// title bar, the edit box, the candidate strip and the key pad. It never takes the X input focus, so
// the keys the pad injects reach the client's focused window, whose input context hands them back
// here (handleKeyEvent). Letters of the Asian pads go to the input-method server (IIME, 1004) and its
// results come back through IMECallBackController; text reaches the client directly (close mode 0)
// or as offers the client accepts or refuses (close modes 1 and 2).
//
// Every operation the shell calls is also written to a journal (in memory; also appended as JSON
// lines to the file that SUBPANEL_KEYBOARD_JOURNAL names, when it is set), which the sub panel's
// tests read. The window owns the process's X key mapping (KeysysConvert): the mapping goes back to
// its default when the window closes or hides, and is released when the window goes.
#pragma once

#include <payload/IMEDefine.h>
#include <payload/SubCommonDefine.h>
#include <softkeyboard/KeyEventConvert.h>
#include <softkeyboard/SoftKeyboardState.h>
#include <softkeyboard/VXKeyCodeMap.h>
#include <softkeyboard/VXSoftKeyBoard.h>

#include <QDialog>
#include <QHash>
#include <QMap>
#include <QPixmap>
#include <QStringList>

#include <deque>
#include <memory>
#include <string>
#include <vector>

class IIME;
class ISoftKeyBoardControllerCallBack;
class QHBoxLayout;
class QVBoxLayout;
class TextEdit;
class VXCandidateArea;
class VXInputArea;
class VXSoftKeyBoardTitler;

class SoftKeyBoardWindow : public QDialog, public InsertAbleInterface {
    Q_OBJECT
public:
    static constexpr int MAINWINDOW_WIDTH = 1280;
    static constexpr int MAINWINDOW_HEIGHT = 768;
    static constexpr int CANDIDATEHSIZEHEIGHT = 116;
    static constexpr int KEYBOARDSIZEHEIGHT = 388;
    static constexpr int CANDIDATEVSIZEHEIGHT = 526;
    static constexpr int INPUTAREA_SPACE = 19;

    explicit SoftKeyBoardWindow(QWidget* parent = nullptr, std::unique_ptr<IKeyInjector> injector = nullptr);
    ~SoftKeyBoardWindow() override;

    void setSoftKeyBoardCallBack(ISoftKeyBoardControllerCallBack* callback);
    ISoftKeyBoardControllerCallBack* softKeyBoardCallBack() const { return mCallBack; }
    void setIIME(IIME* ime);
    void getInputLanguageInfo(int language);
    void getSysLanguageInfo(int language);

    void initSoftKeyBoard(const SubCommonDefine::_tagSoftKeyBoardInitData& data);
    void refreshSoftKeyBoard(const SubCommonDefine::_tagSoftKeyBoardInitData& data);
    void handleKeyEvent(SubCommonDefine::_tagSoftKeyBoardKeyData key);

    // The close paths; each acts only while the window is visible.
    void closeWindowHandlerAuto(bool dummy);
    void closeWindowHandlerManual(bool withText);
    void simpleCloseWindowHandler();

    void showLimitInfo(SubCommonDefine::_tag_limitInfo info);
    void closeLimitInfo();

    void showPanelGrayMask() { setMask(kPanel, true); }
    void hidePanelGrayMask() { setMask(kPanel, false); }
    void showMsgGrayMask() { setMask(kMessage, true); }
    void hideMsgGrayMask() { setMask(kMessage, false); }
    void showDlogGrayMask() { setMask(kDialog, true); }
    void hideDlogGrayMask() { setMask(kDialog, false); }
    void showTakeDialogGrayMask() { setMask(kTake, true); }
    void hideTakeDialogGrayMask() { setMask(kTake, false); }
    bool grayMaskShown(int kind) const;

    bool canInsert(QString text) override;

    // The journal: one line per operation, "name" or "name a b c" with the record's fields.
    const QStringList& journal() const { return mJournal; }
    const SubCommonDefine::_tagSoftKeyBoardInitData& initData() const { return mData; }

    // What tests look at.
    KEYBOARD_STATE keyboardState() const;
    int padLanguage() const { return mPadLanguage; }
    int mappingCode() const { return mMappingCode; }
    bool keyInputEnabled() const { return mKeyInputEnabled; }
    QString titleText() const;
    TextEdit* editBox() const { return mEdit; }
    VXCandidateArea* candidateStrip() const { return mCandidates; }
    VXSoftKeyBoard* keyPad() const { return mPad; }
    VXInputArea* inputArea() const { return mInputArea; }
    int offeredCount() const { return static_cast<int>(mOffers.size()); }

    enum MaskKind { kPanel = 0, kMessage = 1, kDialog = 2, kTake = 3 };

signals:
    void signalSoftKeyboardClosed();
    void signalSpaceValueChange(bool candidates);

public slots:
    void slotIMECallBack(IMEDefine::_controlresult result);
    void selectIndexHandler(ssize_t index);
    void onSelectedCandidateChange(QString text);
    void slotTargetPinYin();
    void PinYinStopHandler(QString text);
    // Hands a cursor position in the composition to the input-method server.
    void setIMECursorPos(int pos);
    void SetSoftKeyBoardVisible(bool visible);
    void slotCloseWindowHandlerByCloseBtn();

    void CapLockHandler();
    void ShiftHandler();
    void CharacterTypedHandler();
    void MotherOAppendHandler();
    void SwitchNumOMotherHandler();
    void PageUpHandler();
    void PageDownHandler();
    void FullOHalfHandler();
    void WestAppLangUoLHandler();

    void onTextEditSelectionChanged(unsigned int begin, unsigned int end);
    void onTextCursorChanged(unsigned int pos);
    void onTextEditSelectAllHappened();

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    // A key the window built: for the edit box, the server or the client.
    struct KeyPress {
        int key = 0;
        int modifiers = 0;
        QString text;
    };
    // An offer awaiting the client's verdict; a raw commit is in the edit box already.
    struct Offer {
        QString piece;
        bool inEditBox = false;
    };

    void note(const QString& name, const QVariantList& fields = {});
    void setMask(int kind, bool shown);

    // Pad and set-up.
    void setUp(const SubCommonDefine::_tagSoftKeyBoardInitData& d, int position);
    void chooseStartMode(const QString& text, int position);
    void rebuildPad(int inputType);
    void updatePad();
    void applyStyles();
    void padReset(const SubCommonDefine::_tagSoftKeyBoardInitData& d, int position);
    void spaceText();
    void firstKeyInMode2();
    void resetEditBox(int maxLength);

    // Input method.
    void IMEExit();
    void IMELanguagehandler(int padLanguage);
    void IMEKeyEventSender(const KeyPress& key);
    void endComposition();
    bool hasComposition() const;

    // Keys and delivery.
    void LetterHandler(const QString& text);
    void NumSymHandler(const QString& text);
    void SpaceHandler();
    void BackspaceHandler(bool isDelete);
    void LeftHandler();
    void RightHandler();
    void EnterKeyHandler();
    void sendResult();
    void sendInputString(const QString& s);
    QString convertSymbol(const QString& t);
    void shiftOff();
    void sendKeyRecord(const KeyPress& key);
    void applyToEditBox(const KeyPress& key);
    QString editText() const;
    void offer(const QString& wholeText, const QString& piece, bool inEditBox);

    ISoftKeyBoardControllerCallBack* mCallBack = nullptr;
    IIME* mIME = nullptr;
    SubCommonDefine::_tagSoftKeyBoardInitData mData;
    QStringList mJournal;

    QVBoxLayout* mMainLayout = nullptr;
    QHBoxLayout* mRows[4] = {nullptr, nullptr, nullptr, nullptr};
    VXSoftKeyBoardTitler* mTitler = nullptr;
    VXInputArea* mInputArea = nullptr;
    TextEdit* mEdit = nullptr;
    VXCandidateArea* mCandidates = nullptr;
    VXSoftKeyBoard* mPad = nullptr;
    std::unique_ptr<SoftKeyboardState> mState;
    KeyEventConvert mKeyConvert;
    VXKeyCodeMap mCodeMap;
    QHash<int, int> mLanguageTable;
    QMap<QString, int> mMappingTable;
    QPixmap mBackground;
    QWidget* mMasks[4] = {nullptr, nullptr, nullptr, nullptr};

    KeyPress mLastKey;
    std::wstring mComposed;
    std::vector<std::wstring> mCandidateList;
    QString mComposition;
    int mCompositionCursor = 0;
    bool mHighlighted = false;
    // Characters typed by the pad that have not come back from the client yet: their Shift ended at
    // the tap, so their return must not end a Shift tapped after them.
    int mTypedPending = 0;
    bool mSpaceText = false;

    // Verdicts answer offers in the order the offers went out.
    std::deque<Offer> mOffers;
    bool mBracketFlag = false;
    bool mKeyInputEnabled = true;
    int mCloseMode = 0;
    int mInputTypeMarker = 0;
    int mPadLanguage = 9;
    int mStartMode = 0;
    int mMappingCode = -1;
    bool mRebuild = true;
    // The X window that had the input focus when the keyboard opened (it keeps it).
    unsigned long mFocusBefore = 0;
};
