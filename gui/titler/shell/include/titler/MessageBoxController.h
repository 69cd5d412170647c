// The titler's messages: posted by id to the back-end's message centre (65), which shows them on the
// panel that displays messages and dims the titler through ITitler while a message or dialog is up.
#pragma once

#include <titler/TitlerDefines.h>

#include <IMessageCenter.h>

#include <payload/MessageDefine.h>

#include <QMap>
#include <QObject>
#include <QString>

class TitlerToolFactory;

// Both records travel in the signals below. The names are spelled as in those signals, because Qt
// looks up the argument types of string-based and queued connections by name.
Q_DECLARE_METATYPE(MessageDefine::tagCloseParam)
Q_DECLARE_METATYPE(MessageDefine::tagMessageParam)

class MessageBoxController : public QObject {
    Q_OBJECT
public:
    // Returns the abstract type, so the caller may get a controller installed by
    // setInstanceForTest. Code that should be testable this way has to call this function and not
    // the one of ShowMessageController.
    static MessageBoxController* getInstance();
    static void clearInstance();
    // Unit tests only: a recording controller in place of the message centre's (null restores it).
    static void setInstanceForTest(MessageBoxController* controller);

    // The operations are pure virtual so that a recording controller can take the place of the
    // real one; a function added here must be implemented by each concrete controller, those of
    // the tests included.
    virtual void setFactory(TitlerToolFactory* factory) = 0;
    virtual void postMessage(MessageDef::Message_ID id) = 0;
    virtual void postMessage(MessageDef::Message_ID id, QString text) = 0;
    virtual void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box, QString text) = 0;
    virtual void setMessageMainWindow(QWidget* window) = 0;
    virtual bool GetTitlerIsTop() = 0;
    virtual QMap<MessageDef::Message_ID, QString>* getMapData() = 0;
    virtual void closeMessage(MessageDefine::_emCloseType type) = 0;

signals:
    void signalShowMessage(MessageDefine::emBoxType type, MessageDefine::tagMessageParam param);
    void signalCloseMessage(MessageDefine::tagCloseParam param);
};

// Declares only the two mask signals itself; signalShowMessage and signalCloseMessage are
// inherited. MessageBoxController has to stay the first base, since it brings in QObject and moc
// expects that branch first.
class ShowMessageController : public MessageBoxController,
                              public IMessageCenterCallBack,
                              public IMessageCenterNotify {
    Q_OBJECT
public:
    // Hides the base's static function of the same name and returns the concrete class, which
    // gives access to the dimming functions and changeTopWindow.
    static ShowMessageController* getInstance();
    static void clearInstance();
    ~ShowMessageController() override;

    void setFactory(TitlerToolFactory* factory) override;
    void postMessage(MessageDef::Message_ID id) override;
    void postMessage(MessageDef::Message_ID id, QString text) override;
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box, QString text) override;
    void setMessageMainWindow(QWidget* window) override;
    bool GetTitlerIsTop() override { return mTitlerIsTop; }
    // Hands out the controller's own map, not a copy: changes made through the pointer change the
    // controller's texts, and the pointer must not be deleted or outlive the controller.
    QMap<MessageDef::Message_ID, QString>* getMapData() override { return &mMap; }
    void closeMessage(MessageDefine::_emCloseType type) override;
    void changeTopWindow(MessageDefine::_emTopWindow window);

    void setClientID(int clientID) override;
    // The answer form of the top-window message is dropped; getTopWindowNotify is the one with a
    // body.
    void getTopWindowCallBack(MessageDefine::_emTopWindow) override {}
    void postMessageNotify(MessageDefine::_tagMessageParam param) override;
    void closeMessageNotify(MessageDefine::_tagCloseParam param) override;
    void getTopWindowNotify(MessageDefine::_emTopWindow window) override;
    void showBarNotify(MessageDefine::_tagBarParam) override {}

    // Dimming requests of ITitler, passed on only while the main window is shown.
    void showMessageOpacityWidget();
    void hideMessageOpacityWidget();
    void showDialogOpacityWidget();
    void hideDialogOpacityWidget();

    int clientID() const { return mClientID; }
    int currentMessageID() const { return mCurrentMessage; }
    bool isRegistered() const { return mRegistered; }

signals:
    // The flag tells showing from hiding, so one connection per mask covers both directions.
    void signalsShowDialogMaskWidget(bool isShow);
    void signalsShowMessageMaskWidget(bool isShow);

private:
    ShowMessageController();
    bool windowShown() const;

    int mClientID = -1;
    int mCurrentMessage = -1;
    IMessageCenter* mProxy = nullptr;
    QMap<MessageDef::Message_ID, QString> mMap;
    // Starts null and does not become null by itself when the widget is destroyed, so the window
    // must outlive its last use here.
    QWidget* mMainWindow = nullptr;
    // False at the start, so GetTitlerIsTop answers false until this is changed.
    bool mTitlerIsTop = false;
    bool mRegistered = false;
};
