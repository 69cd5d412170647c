// The main panel's end of the system's message boxes: raising a message through the back-end's message
// centre, the queues of the broadcasts that come back, the choice of the one shown, and the replies.
#pragma once

#include <mainpanelshell/MessageTypes.h>

#include <QMap>
#include <QObject>
#include <QString>

class MainPanelFactory;
class QWidget;

class IMainMessageController : public QObject {
    Q_OBJECT
public:
    static IMainMessageController* getInstance();
    static void clearInstance();

    virtual void initialize(MainPanelFactory* factory) = 0;
    virtual void postMessage(MessageDef::Message_ID id) = 0;
    virtual void postMessage(MessageDef::Message_ID id, QString text1) = 0;
    virtual void postMessage(MessageDef::Message_ID id, QString text1, QString text2) = 0;
    virtual void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box, QString text1) = 0;
    virtual void setMessageMainWindow(QWidget* window) = 0;
    virtual bool GetMianIsTop() = 0;
    virtual QMap<int, QString>* getMapData() = 0;
    virtual void closeMessage(MessageDefine::_emCloseType type, MessageDef::Message_ID id) = 0;
    virtual void initFinish() = 0;

signals:
    void signalShowMessage(MessageDefine::emBoxType box, MessageDefine::tagMessageParam param);
    void signalCloseMessage(MessageDefine::tagCloseParam param);
    void signalShowBar(bool show);
    void signalShowDialog(bool show);
};
