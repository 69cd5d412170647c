#include <subpanelshell/SubMainWindow.h>

#include <subpanelshell/ShellLog.h>
#include <subpanelshell/SoftKeyBoardWindow.h>
#include <subpanelshell/SubMainController.h>

#include <QLabel>

SubMainWindow::SubMainWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("SubMainWindow");
    setWindowTitle("VX2SubPanel");
    setFixedSize(1280, 768);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    setPalette(look);

    mStartScreen = new QLabel(this);
    mStartScreen->setObjectName("SubStartScreen");
    mStartScreen->setGeometry(0, 0, 1280, 768);
    mStartScreen->setAlignment(Qt::AlignCenter);
    mStartScreen->setStyleSheet("background-color: #202020; color: white; font-size: 32px;");
    mStartScreen->setText(tr("Starting..."));

    mSoftKeyBoard = new SoftKeyBoardWindow();
    mSoftKeyBoard->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    mSoftKeyBoard->setAttribute(Qt::WA_ShowWithoutActivating);

    mMainController = new SubMainController();
    connect(mMainController, &SubMainController::signalInitSuccess, this, &SubMainWindow::slotInitSuccess);
    connect(mMainController, &SubMainController::signalstartSub, this, &SubMainWindow::slotStartSub);
    connect(mMainController, &SubMainController::signalPowerOff, this, &SubMainWindow::slotPowerOff);
    connect(mMainController, &SubMainController::signalShowSoftKeyBoardWindow, this,
            [this](SubCommonDefine::_tagSoftKeyBoardInitData) { showSoftKeyBoardWindow(); });
    mMainController->initialize();
    mMainController->setSoftKeyBoardWindowHandle(mSoftKeyBoard);
}

SubMainWindow::~SubMainWindow() {
    delete mSoftKeyBoard;
    mSoftKeyBoard = nullptr;
    delete mMainController;
    mMainController = nullptr;
}

bool SubMainWindow::startScreenShown() const {
    return mStartScreen && mStartScreen->isVisible();
}

void SubMainWindow::showSoftKeyBoardWindow() {
    if (mMainController)
        mMainController->initializeIIME();
    if (mSoftKeyBoard)
        mSoftKeyBoard->show();
}

void SubMainWindow::slotInitSuccess() {
    SUB_SHELL_LOG("[SubMainWindow][slotInitSuccess]", " sub panel data complete");
}

void SubMainWindow::slotStartSub() {
    if (mStartScreen)
        mStartScreen->hide();
}

void SubMainWindow::slotPowerOff() {
    SUB_SHELL_LOG("[SubMainWindow][slotPowerOff]", " sub panel closes");
    delete mSoftKeyBoard;
    mSoftKeyBoard = nullptr;
    close();
}
