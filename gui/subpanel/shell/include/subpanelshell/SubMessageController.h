// The sub panel's one client of the back-end's message centre (65): posts messages by identifier for
// the sub panel's views (the main panel shows them) and relays every broadcast close.
#pragma once

#include <IMessageCenter.h>

#include <payload/MessageDefine.h>

#include <QObject>
#include <QString>

// The views' side is an abstract QObject, and the concrete class behind it also implements the
// message centre's notify and callback interfaces. A view calls postMessage() or showBar(); a
// close travels back through closeMessageNotify() and leaves as signalCloseMessage. The factory
// comes in through initialize(), and the client id separately through setClientID().
class SubPanelFactory;

class ISubMessageController : public QObject {
    Q_OBJECT
public:
    static ISubMessageController* getInstance();
    static void clearInstance();

    virtual void initialize(SubPanelFactory* factory) = 0;
    virtual void postMessage(MessageDef::Message_ID id) = 0;
    virtual void postMessage(MessageDef::Message_ID id, QString text) = 0;
    virtual void postMessage(MessageDef::Message_ID id, QString text1, QString text2) = 0;
    virtual void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box, QString text) = 0;
    virtual void showBar(bool show) = 0;
signals:
    void signalCloseMessage(MessageDefine::tagCloseParam param);
    void signalShowMessage(bool);
};

// The QObject-derived base must stay first in the list, because moc expects it there; the service
// interfaces follow it.
class SubMessageController : public ISubMessageController,
                             public IMessageCenterNotify,
                             public IMessageCenterCallBack {
    Q_OBJECT
public:
    // Hides the base's static function of the same name and returns the concrete type, which is
    // what gives access to clientID().
    static SubMessageController* getInstance();
    ~SubMessageController() override;

    void initialize(SubPanelFactory* factory) override;
    void postMessage(MessageDef::Message_ID id) override;
    void postMessage(MessageDef::Message_ID id, QString text) override;
    void postMessage(MessageDef::Message_ID id, QString text1, QString text2) override;
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box, QString text) override;
    void showBar(bool show) override;

    void setClientID(int clientID) override;
    void getTopWindowCallBack(MessageDefine::_emTopWindow) override {}
    void postMessageNotify(MessageDefine::_tagMessageParam) override {}
    // Passes the close on unfiltered, so a slot must look at param to tell whether its own message
    // is meant.
    void closeMessageNotify(MessageDefine::_tagCloseParam param) override { emit signalCloseMessage(param); }
    void getTopWindowNotify(MessageDefine::_emTopWindow) override {}
    void showBarNotify(MessageDefine::_tagBarParam) override {}

    int clientID() const { return mClientID; }

private:
    // Takes the union of what the four postMessage() overloads supply: identifier, box type and
    // two texts.
    void send(MessageDef::Message_ID id, MessageDefine::_emBoxType box, const QString& first,
              const QString& second);

    IMessageCenter* mCenter = nullptr;
    // Stays at -1 until an id is stored, and clientID() returns that -1 as it is.
    int mClientID = -1;
};
