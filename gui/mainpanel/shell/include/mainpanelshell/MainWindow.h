// The main panel's window. This part holds its message boxes: the dialog of the message the message
// controller selects, the progress and waiting boxes, the mask over the rest of the window while a
// message is up, and the replies the window waits for itself (reboot and power-off).
#pragma once

#include <mainpanelshell/MessageTypes.h>

#include <QFont>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QBitmap;

#include <vxtoolkit/VXDialogs.h>

class VXPushbutton;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The interface language (1 English, 2 Chinese).
    void setLanguage(int language) { mLanguage = language; }
    int language() const { return mLanguage; }

    // For the window's other parts and tests.
    VXMessageDialog* currentMessageDialog() const { return mMessageDialog; }
    VXMessageDialog* progressDialog() const { return mProgressDialog; }
    VXPushbutton* progressCancelButton() const { return mCancelButton; }
    QWidget* messageMask() const { return mMessageMask; }
    bool isMessageMaskShown() const { return mMessageMaskShown; }

public slots:
    void slotShowMessage(MessageDefine::emBoxType box, MessageDefine::tagMessageParam param);
    void slotShowDialog(bool show);
    void slotShowBar(bool show);
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotExportCancelRelease(bool outside);

protected:
    void initializeMessageText();
    void initializeMessage() {}
    void showMessageDialog(MessageDefine::_emBoxType box, _tagMessage& record);
    void showConfirmMessage(MessageDefine::_emBoxType box, _tagMessage& record);
    void showMessageProgressBar(_tagMessage record, int value, bool withCancel);
    void showMessageInfoNoButton(_tagMessage record, int value);
    MessageDef::Message_ID getMessageID(const _tagMessage& record) const;
    QString getMsgCloseTypeWithDefault(const QString& fallback) const;
    void sentCloseMessageData(const QString& text, MessageDef::Message_ID id);
    void updateMessageWidgetState(bool show);
    void updateMessageWidgetMask();
    void Close1008Message(MessageDefine::_tagCloseParam param);

private:
    // The common routine of the box types with plain buttons (0 and 2 to 13).
    void showCommonBox(MessageDefine::_emBoxType box, _tagMessage& record);
    void showMessageCanCheck(_tagMessage& record);
    VXMessageDialog* newMessageDialog(_tagMessage& record, bool withLoadingIcon, const QString& icon);
    void deleteCurrentDialog();
    void prepareModal(QDialog* dialog);
    QBitmap* maskBitmap();

    QMap<int, QStringList> mMessageText;
    QPointer<VXMessageDialog> mMessageDialog;
    QPointer<VXMessageDialog> mProgressDialog;
    QPointer<VXPushbutton> mCancelButton;
    // The message the routine running now was called for.
    MessageDef::Message_ID mShowing = MessageDef::MSG_NONE;
    int mProgressId = -1;
    int mProgressValue = 0;
    QWidget* mMessageMask = nullptr;
    bool mMessageMaskShown = false;
    bool mBarShown = false;
    int mLanguage = 1;
    QFont mFont;
};
