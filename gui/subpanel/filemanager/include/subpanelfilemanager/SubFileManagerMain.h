// The sub panel's file manager page: a tab widget with the Explorer, Import and Export views, a
// "Go to Titler" button, a "Format" button (Import and Export only) that opens the format dialog,
// and an "Unmount" button that stays hidden. The views load their data once, after the first-entry
// notice; the page relays the recording and streaming tabs' reports to the views that mark files in
// use. The main window calls its slots by name.
#pragma once

#include <payload/MessageDefine.h>

#include <vxtoolkit/VXWidgets.h>

#include <QPointer>
#include <QString>

#include <functional>

class FileManagerExplorerWidget;
class FileManagerExportWidget;
class FileManagerFormatDialog;
class ISubMessageController;
class VXPushbutton;
class VXTabWidget;

class SubFileManagerMain : public VXCommonWidget {
    Q_OBJECT
public:
    // The import view is built elsewhere; the page makes it through this maker and calls it by name:
    // isInitialize() (bool), updateAll(), initialize(), connectLocalDataUpdate(), changeSystemLanguage()
    // and changeIntputLanguageFont(QFont*) (slots or Q_INVOKABLE). Without a maker the Import tab holds
    // an empty page.
    using ImportViewMaker = std::function<QWidget*(QFont*, QWidget*)>;
    static void setImportViewMaker(ImportViewMaker maker);

    SubFileManagerMain(QFont* font, QWidget* parent);
    ~SubFileManagerMain() override;

    // Tests give a stand-in; otherwise the process's message controller.
    void setMessageController(ISubMessageController* messages);

    VXTabWidget* tabWidget() const { return m_pTabWidget; }
    FileManagerExplorerWidget* explorerView() const { return m_pExplorer; }
    QWidget* importView() const { return m_pImport; }
    FileManagerExportWidget* exportView() const { return m_pExport; }
    FileManagerFormatDialog* formatDialog() const { return m_pFormatDialog; }
    VXPushbutton* gotoTitlerButton() const { return m_pGotoTitler; }
    VXPushbutton* formatButton() const { return m_pFormat; }
    VXPushbutton* unmountButton() const { return m_pUnmount; }
    bool isDataPending() const { return m_bDataPending; }

signals:
    void signalRecordingIsStart(bool isStart, QString fileName);
    void signalStreamingRecIsStart(bool isStart, QString fileName);
    void signalStartVODRecordNotify();

public slots:
    void Initialize();
    void changeSystemLanguage();
    void changeIntputLanguageFont(QFont* font);
    void resetTimer();

    void slotBtnGotoTitlerPressed();
    void slotBtnFormatPressed();
    void slotBtnUnmountPressed();
    void slotFormatDialogPop(bool outside);
    void slotCloseFormatDialog();
    void slotCurrentChanged(int index);
    void slotGotoTitler(bool outside);
    void slotGetDeviceDisk();
    void slotUnmountOK() {}
    void slotUnmount();
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotShowBlackBoard();
    void slotHideBlackBoard();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void InitializeUI();
    void loadData();
    void sendKey(int key);
    bool callImport(const char* method);
    ISubMessageController* messages();

    QFont* m_pFont;
    VXTabWidget* m_pTabWidget = nullptr;
    FileManagerExplorerWidget* m_pExplorer = nullptr;
    QWidget* m_pImport = nullptr;
    FileManagerExportWidget* m_pExport = nullptr;
    VXPushbutton* m_pGotoTitler = nullptr;
    VXPushbutton* m_pFormat = nullptr;
    VXPushbutton* m_pUnmount = nullptr;
    FileManagerFormatDialog* m_pFormatDialog = nullptr;
    ISubMessageController* m_pMessageController = nullptr;
    QPointer<ISubMessageController> m_pGivenMessages;
    bool m_OwnMessages = true;
    bool m_bDataPending = true;
    bool m_bNoticePending = true;
};
