/*
 * Stands between the main window and the message centre. Requests come in through the interface
 * the window knows, the centre's reports come in through the two callback bases, and the signals
 * inherited from the interface carry the results to the window. Broadcast messages wait in one
 * list per kind, while a single id records which one is shown. The queues, ids and flags are plain
 * members without a lock, so calls from both sides have to stay on the GUI thread.
 */
#pragma once

#include <mainpanelshell/IMainMessageController.h>

#include "IMessageCenter.h"

#include <cmnfw/Singleton.h>

#include <QList>

class MainMessageController : public IMainMessageController,
                              public IMessageCenterNotify,
                              public IMessageCenterCallBack {
    Q_OBJECT
public:
    // Hides the interface's static function of the same name and returns the concrete type, which
    // gives access to the state getters below.
    static MainMessageController* getInstance();
    static void clearInstance();

    void initialize(MainPanelFactory* factory) override;
    void postMessage(MessageDef::Message_ID id) override;
    void postMessage(MessageDef::Message_ID id, QString text1) override;
    void postMessage(MessageDef::Message_ID id, QString text1, QString text2) override;
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box, QString text1) override;
    void setMessageMainWindow(QWidget* window) override;
    bool GetMianIsTop() override { return mMainIsTop; }
    // Hands out the address of the member itself, so a caller's changes alter this controller's
    // map, and the pointer is good only while the controller lives.
    QMap<int, QString>* getMapData() override { return &mBoxTypes; }
    void closeMessage(MessageDefine::_emCloseType type, MessageDef::Message_ID id) override;
    void initFinish() override;

    // Message centre notifications and callbacks (GUI thread).
    void postMessageNotify(MessageDefine::_tagMessageParam param) override;
    void closeMessageNotify(MessageDefine::_tagCloseParam param) override;
    void getTopWindowNotify(MessageDefine::_emTopWindow topWindow) override;
    void showBarNotify(MessageDefine::_tagBarParam param) override;
    void setClientID(int clientID) override;
    // Deliberately empty: an answer arriving by this route leaves mMainIsTop as it was.
    void getTopWindowCallBack(MessageDefine::_emTopWindow) override {}

    // State, for the main window and tests.
    enum Queue { INFORMATION, CONFIRMATION, WARNING, ERROR, SHUTDOWN, QUEUES };
    // Returns the live list, not a copy, so later messages change what the caller sees. QUEUES is
    // the count (5) and not a queue; the index is not checked, so pass only the five names before
    // it.
    const QList<MessageDefine::_tagMessageParam>& queue(Queue q) const { return mQueues[q]; }
    int shownId() const { return mShownId; }
    bool isClosed() const { return mClosed; }
    int clientId() const { return mClientId; }

private:
    // The constructor and destructor are private, so the singleton template needs friendship to
    // create and destroy the one instance.
    friend class LazySingleton<MainMessageController>;
    MainMessageController();
    ~MainMessageController() override;

    int boxTypeOf(const MessageDefine::_tagMessageParam& param);
    void queueMessage(const MessageDefine::_tagMessageParam& param, int box);
    bool holds(Queue q, int id) const;
    void showMessage();
    void sendShowMessageSignal(const MessageDefine::_tagMessageParam& param);
    void removeMessage(int id);
    void send(const MessageDefine::_tagMessageParam& param);

    // Stays at -1 until an id has been assigned.
    int mClientId = -1;
    int mShownId = -1;
    IMessageCenter* mCenter = nullptr;
    QMap<int, QString> mBoxTypes;
    QMap<int, QString> mLogTexts;
    QWidget* mMainWindow = nullptr;
    bool mMainIsTop = true;
    // Indexed by Queue and sized by QUEUES, so a new kind has to be added before QUEUES in the
    // enum.
    QList<MessageDefine::_tagMessageParam> mQueues[QUEUES];
    bool mInitFinished = false;
    bool mClosed = false;
};
