// The soft keyboard window the sub panel hosts, as the shell drives it: opened, refreshed, fed with
// keys and limit verdicts, closed on three paths, and covered by its own grey masks while the shell's
// overlays would stand below it.
//
// This is the stand-in the window stands on until the keyboard itself (pads, edit box, candidates)
// lands: it takes every operation in call order, keeps a journal of them (in memory; also appended as
// JSON lines to the file that SUBPANEL_KEYBOARD_JOURNAL names, when it is set), shows a plain panel
// with the opening record's title, and answers the close paths the way the keyboard's close modes do.
// The window owns the process's X key mapping (KeysysConvert): it restores the saved key codes when
// it hides and releases the mapping when it goes (the process's end on power-off or a termination
// signal), so no X client is left typing a symbol page's keys.
#pragma once

#include <payload/SubCommonDefine.h>

#include <QStringList>
#include <QWidget>

class IIME;
class ISoftKeyBoardControllerCallBack;
class QLabel;

class SoftKeyBoardWindow : public QWidget {
    Q_OBJECT
public:
    explicit SoftKeyBoardWindow(QWidget* parent = nullptr);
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
    void closeWindowHandlerManual(bool dummy);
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

    // The journal: one line per operation, "name" or "name a b c" with the record's fields.
    const QStringList& journal() const { return mJournal; }
    const SubCommonDefine::_tagSoftKeyBoardInitData& initData() const { return mData; }

    enum MaskKind { kPanel = 0, kMessage = 1, kDialog = 2, kTake = 3 };

signals:
    void signalSoftKeyboardClosed();

protected:
    // Hidden on every close path and at power-off: the X key mapping goes back to what it was.
    void hideEvent(QHideEvent* e) override;

private:
    void note(const QString& name, const QVariantList& fields = {});
    void setMask(int kind, bool shown);
    void closeWindow();

    ISoftKeyBoardControllerCallBack* mCallBack = nullptr;
    IIME* mIME = nullptr;
    SubCommonDefine::_tagSoftKeyBoardInitData mData;
    QStringList mJournal;
    QLabel* mTitle = nullptr;
    QLabel* mBalloon = nullptr;
    QWidget* mMasks[4] = {nullptr, nullptr, nullptr, nullptr};
};
