#include <subpanelfilemanager/FileManagerExplorerWidget.h>
#include <subpanelfilemanager/FileManagerExportWidget.h>
#include <subpanelfilemanager/FileManagerFormatDialog.h>
#include <subpanelfilemanager/SubFileManagerMain.h>

#include <subpanelcommon/ISubDiskController.h>
#include <subpanelcommon/ISubExplorerController.h>

#include <subpanelshell/SubCurrentStatusManagerCallBack.h>
#include <subpanelshell/SubMessageController.h>

#include <vxtoolkit/VXButtons.h>

#include <cmnfw/ILogManager.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {
const char* const kSkin38 =
    "SubButtons:Button_38_Rest_Left:Button_38_Rest_Center:Button_38_Rest_Right:Button_38_Pressed_Left:"
    "Button_38_Pressed_Center:Button_38_Pressed_Right:Button_38_Disabled_Left:Button_38_Disabled_Center:"
    "Button_38_Disabled_Right:Button_38selected_Rest_Left:Button_38selected_Rest_Center:"
    "Button_38selected_Rest_Right:Button_38selected_Pressed_Left:Button_38selected_Pressed_Center:"
    "Button_38selected_Pressed_Right:Button_38selected_Disabled_Left:Button_38selected_Disabled_Center:"
    "Button_38selected_Disabled_Right";
const char* const kSkin48 =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";
constexpr const char* kModule = "FileManager";
constexpr const char* kExplorerModule = "File Manager-Explorer";

SubFileManagerMain::ImportViewMaker& importMaker() {
    static SubFileManagerMain::ImportViewMaker maker;
    return maker;
}

QFont sized(const QFont* font, int px) {
    QFont f = font ? *font : QFont();
    f.setPixelSize(px);
    return f;
}
} // namespace

void SubFileManagerMain::setImportViewMaker(ImportViewMaker maker) {
    importMaker() = std::move(maker);
}

SubFileManagerMain::SubFileManagerMain(QFont* font, QWidget* parent) : VXCommonWidget(parent), m_pFont(font) {
    m_pTabWidget = new VXTabWidget(this);
    m_pTabWidget->setGeometry(10, 10, 1244, 682);
    if (m_pFont)
        m_pFont->setPixelSize(24);
    m_pTabWidget->setTabBarFont(sized(m_pFont, 24));
    InitializeUI();

    using M = SubFileManagerMain;
    connect(m_pGotoTitler, &QPushButton::pressed, this, &M::slotBtnGotoTitlerPressed);
    connect(m_pFormat, &QPushButton::pressed, this, &M::slotBtnFormatPressed);
    connect(m_pUnmount, &QPushButton::pressed, this, &M::slotBtnUnmountPressed);
    connect(m_pFormat, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { slotFormatDialogPop(outside); });
    connect(m_pTabWidget, &QTabWidget::currentChanged, this, &M::slotCurrentChanged);
    connect(m_pGotoTitler, &VXPushbutton::signalReleased, this,
            [this](bool outside, int) { slotGotoTitler(outside); });
    if (ISubDiskController* disk = ISubDiskController::getInstance()) {
        connect(disk, &ISubDiskController::signalsMountDeviceOK, this, &M::slotGetDeviceDisk);
        connect(disk, &ISubDiskController::signalsDoUnmount, this, &M::slotUnmountOK);
    }
    connect(m_pUnmount, &QPushButton::released, this, &M::slotUnmount);
    connect(this, &M::signalRecordingIsStart, m_pExplorer,
            &FileManagerExplorerWidget::signalRecordingIsStart);
    connect(this, &M::signalStreamingRecIsStart, m_pExplorer,
            &FileManagerExplorerWidget::signalStreamingRecIsStart);
    connect(this, &M::signalStartVODRecordNotify, m_pExplorer,
            &FileManagerExplorerWidget::signalStartVODRecordNotify);
    connect(this, &M::signalRecordingIsStart, m_pExport, &FileManagerExportWidget::slotRecordingIsStart);
    connect(this, &M::signalStreamingRecIsStart, m_pExport,
            &FileManagerExportWidget::slotStreamingRecIsStart);
    connect(m_pFormatDialog, &FileManagerFormatDialog::signalCancelBtnClicked, this,
            &M::slotCloseFormatDialog);
}

void SubFileManagerMain::InitializeUI() {
    m_pExplorer = new FileManagerExplorerWidget(m_pFont, nullptr);
    const ImportViewMaker& maker = importMaker();
    m_pImport = maker ? maker(m_pFont, nullptr) : nullptr;
    if (!m_pImport)
        m_pImport = new VXCommonWidget(nullptr);
    m_pExport = new FileManagerExportWidget(m_pFont, nullptr);
    m_pTabWidget->addTab(m_pExplorer, tr("Explorer"));
    m_pTabWidget->addTab(m_pImport, tr("Import"));
    m_pTabWidget->addTab(m_pExport, tr("Export"));

    const QFont f24 = sized(m_pFont, 24);
    m_pGotoTitler = new VXPushbutton(QString::fromLatin1(kSkin38), this);
    m_pGotoTitler->setGeometry(1010, 15, 244, 38);
    m_pGotoTitler->setFont(f24);
    m_pGotoTitler->setText(tr("Go to Titler"));
    m_pFormat = new VXPushbutton(QString::fromLatin1(kSkin48), this);
    m_pFormat->setGeometry(985, 625, 244, 48);
    m_pFormat->setFont(f24);
    m_pFormat->setText(tr("Format"));
    m_pFormat->hide();
    m_pUnmount = new VXPushbutton(QString::fromLatin1(kSkin48), this);
    m_pUnmount->setGeometry(979, 619, 244, 48);
    m_pUnmount->setFont(f24);
    m_pUnmount->setText(tr("Unmount"));
    m_pUnmount->setEnabled(false);
    m_pUnmount->changeButtonState(BUTTON_STATE_DISABLED);
    m_pUnmount->hide();
    m_pFormatDialog = new FileManagerFormatDialog(m_pFont, this);
    m_pFormatDialog->hide();
}

SubFileManagerMain::~SubFileManagerMain() {
    LOG_EVENT(6, "[~SubFileManagerMain]", 200, "%s", "begin Destr.");
    disconnect(m_pTabWidget, &QTabWidget::currentChanged, this, &SubFileManagerMain::slotCurrentChanged);
    delete m_pExplorer;
    delete m_pImport;
    delete m_pExport;
    delete m_pTabWidget;
    delete m_pGotoTitler;
    delete m_pFormat;
    delete m_pUnmount;
    delete m_pFormatDialog;
    LOG_EVENT(6, "[~SubFileManagerMain]", 200, "%s", "end Destr.");
}

void SubFileManagerMain::setMessageController(ISubMessageController* messages) {
    m_pGivenMessages = messages;
    m_OwnMessages = false;
    m_pExport->setMessageController(messages);
    m_pFormatDialog->setMessageController(messages);
}

ISubMessageController* SubFileManagerMain::messages() {
    return m_OwnMessages ? ISubMessageController::getInstance() : m_pGivenMessages.data();
}

bool SubFileManagerMain::callImport(const char* method) {
    return m_pImport && QMetaObject::invokeMethod(m_pImport, method, Qt::DirectConnection);
}

void SubFileManagerMain::Initialize() {
    if (!m_bNoticePending)
        return;
    ISubCurrentStatusManager* status = ISubCurrentStatusManager::getInstance();
    if (status && !status->getShowFileManagerMessageBox()) {
        m_bNoticePending = false;
        loadData();
        return;
    }
    m_pMessageController = messages();
    if (!m_pMessageController)
        return;
    disconnect(m_pMessageController, &ISubMessageController::signalCloseMessage, this,
               &SubFileManagerMain::slotCloseMessage);
    connect(m_pMessageController, &ISubMessageController::signalCloseMessage, this,
            &SubFileManagerMain::slotCloseMessage);
    m_pMessageController->postMessage(MessageDef::ID_0003);
}

void SubFileManagerMain::slotCloseMessage(MessageDefine::tagCloseParam param) {
    if (param.messageID != MessageDef::ID_0003)
        return;
    if (m_pMessageController)
        disconnect(m_pMessageController, &ISubMessageController::signalCloseMessage, this,
                   &SubFileManagerMain::slotCloseMessage);
    m_bNoticePending = false;
    if (param.closeType == 2)
        if (ISubCurrentStatusManager* status = ISubCurrentStatusManager::getInstance())
            status->setShowFileManagerMessageBox(false);
    loadData();
}

void SubFileManagerMain::loadData() {
    if (!m_bDataPending)
        return;
    bool initialized = false;
    if (m_pImport &&
        QMetaObject::invokeMethod(m_pImport, "isInitialize", Qt::DirectConnection,
                                  Q_RETURN_ARG(bool, initialized)) &&
        initialized)
        callImport("updateAll");
    else
        callImport("initialize");
    m_pExport->initialize();
    m_pExplorer->initialize();
    m_bDataPending = false;
}

void SubFileManagerMain::changeSystemLanguage() {
    const QFont f24 = sized(m_pFont, 24);
    m_pTabWidget->setTabBarFont(f24);
    for (VXPushbutton* b : {m_pGotoTitler, m_pFormat, m_pUnmount})
        b->setFont(f24);
    m_pTabWidget->setTabText(0, tr("Explorer"));
    m_pTabWidget->setTabText(1, tr("Import"));
    m_pTabWidget->setTabText(2, tr("Export"));
    m_pGotoTitler->setText(tr("Go to Titler"));
    m_pFormat->setText(tr("Format Drive"));
    m_pUnmount->setText(tr("Unmount"));
    m_pExplorer->changeSystemLanguage();
    callImport("changeSystemLanguage");
    m_pExport->changeSystemLanguage();
    m_pFormatDialog->changeSystemLanguage();
}

void SubFileManagerMain::changeIntputLanguageFont(QFont* font) {
    if (!font)
        return;
    m_pExplorer->changeIntputLanguageFont(font);
    if (m_pImport)
        QMetaObject::invokeMethod(m_pImport, "changeIntputLanguageFont", Qt::DirectConnection,
                                  Q_ARG(QFont*, font));
    m_pExport->changeIntputLanguageFont(font);
}

void SubFileManagerMain::resetTimer() {
    m_pExplorer->resetTimer();
}

void SubFileManagerMain::slotBtnGotoTitlerPressed() {
    m_pGotoTitler->changeButtonState(BUTTON_STATE_PRESSED);
}

void SubFileManagerMain::slotBtnFormatPressed() {
    m_pFormat->changeButtonState(BUTTON_STATE_PRESSED);
}

void SubFileManagerMain::slotBtnUnmountPressed() {
    m_pUnmount->changeButtonState(BUTTON_STATE_PRESSED);
}

void SubFileManagerMain::slotCurrentChanged(int index) {
    switch (index) {
    case 0:
        if (m_pExplorer) {
            m_pFormat->hide();
            callImport("connectLocalDataUpdate");
        }
        LOG_USER_OPERATE(kModule, 200, "%s", "Tap Explorer Button");
        break;
    case 1:
        if (m_pExplorer) {
            m_pExplorer->saveState();
            m_pFormat->show();
        }
        LOG_USER_OPERATE(kModule, 200, "%s", "Tap Import Button");
        break;
    case 2:
        if (m_pExplorer) {
            m_pExplorer->saveState();
            m_pFormat->show();
            callImport("connectLocalDataUpdate");
        }
        LOG_USER_OPERATE(kModule, 200, "%s", "Tap Export Button");
        break;
    default:
        break;
    }
}

void SubFileManagerMain::slotFormatDialogPop(bool outside) {
    m_pFormat->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    slotShowBlackBoard();
    LOG_USER_OPERATE(kExplorerModule, 200, "%s", "Tap Format Button");
    m_pFormatDialog->exec();
}

void SubFileManagerMain::slotCloseFormatDialog() {
    slotHideBlackBoard();
}

void SubFileManagerMain::slotGotoTitler(bool outside) {
    m_pGotoTitler->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    if (ISubExplorerController* explorer = ISubExplorerController::getInstance())
        explorer->showTitler();
    LOG_USER_OPERATE(kExplorerModule, 200, "%s", "Tap Go To Titler Button");
}

void SubFileManagerMain::slotGetDeviceDisk() {
    ISubDiskController* disk = ISubDiskController::getInstance();
    FileManagerDefine::_tagDeviceMountCallBack* r = disk ? disk->getMountDeviceData() : nullptr;
    if (r && r->result == 0) {
        m_pUnmount->setEnabled(true);
        m_pUnmount->changeButtonState(BUTTON_STATE_REST);
    }
}

void SubFileManagerMain::slotUnmount() {
    m_pUnmount->changeButtonState(BUTTON_STATE_REST);
    ISubDiskController* disk = ISubDiskController::getInstance();
    FileManagerDefine::_tagDeviceMountCallBack* r = disk ? disk->getMountDeviceData() : nullptr;
    if (!r || r->result != 0)
        return;
    std::wstring path = r->mountPath;
    disk->Unmount(path, FileManagerDefine::UNMOUNT_TYPE_FILEMANAGER, std::wstring());
    m_pUnmount->setEnabled(false);
    m_pUnmount->changeButtonState(BUTTON_STATE_DISABLED);
}

void SubFileManagerMain::sendKey(int key) {
    QWidget* to = parentWidget();
    if (!to)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, 1);
    QApplication::sendEvent(to, &release);
}

void SubFileManagerMain::slotShowBlackBoard() {
    sendKey(Qt::Key_F34);
}

void SubFileManagerMain::slotHideBlackBoard() {
    sendKey(Qt::Key_F35);
}

void SubFileManagerMain::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setPen(QPen(QColor(103, 103, 103), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    p.drawRect(QRect(QPoint(0, 0), QPoint(frame->width() - 1, frame->height() - 1)));
    VXCommonWidget::paintEvent(e);
}
