#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <softkeyboard/KeysysConvert.h>

#include <ISoftKeyBoardController.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPalette>

namespace {
QString fromWide(const std::wstring& text) {
    return QString::fromStdWString(text);
}

QWidget* makeMask(QWidget* parent, int alpha) {
    auto* mask = new QWidget(parent);
    mask->setAutoFillBackground(true);
    QPalette look = mask->palette();
    look.setBrush(QPalette::All, QPalette::Window, QColor(0, 0, 0, alpha));
    mask->setPalette(look);
    mask->setGeometry(parent->rect());
    mask->hide();
    return mask;
}
} // namespace

SoftKeyBoardWindow::SoftKeyBoardWindow(QWidget* parent) : QWidget(parent) {
    setObjectName("SoftKeyBoardWindow");
    // The keyboard never takes the focus from the field it types into.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(1280, 400);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(60, 60, 60));
    setPalette(look);
    mTitle = new QLabel(this);
    mTitle->setGeometry(16, 8, 1248, 40);
    mTitle->setStyleSheet("color: rgb(220, 220, 220);");
    mBalloon = new QLabel(this);
    mBalloon->setGeometry(16, 56, 1248, 40);
    mBalloon->setStyleSheet("color: rgb(255, 200, 0);");
    mBalloon->hide();
    hide();
}

SoftKeyBoardWindow::~SoftKeyBoardWindow() {
    KeysysConvert::clearInstance();
}

void SoftKeyBoardWindow::hideEvent(QHideEvent* e) {
    if (KeysysConvert* x = KeysysConvert::existingInstance())
        x->resetDefaultMapping();
    QWidget::hideEvent(e);
}

void SoftKeyBoardWindow::note(const QString& name, const QVariantList& fields) {
    QStringList words{name};
    for (const QVariant& f : fields)
        words << f.toString();
    mJournal << words.join(' ');
    const QByteArray path = qgetenv("SUBPANEL_KEYBOARD_JOURNAL");
    if (path.isEmpty())
        return;
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QJsonObject line{{"op", name}, {"args", QJsonArray::fromVariantList(fields)}};
    file.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

void SoftKeyBoardWindow::setSoftKeyBoardCallBack(ISoftKeyBoardControllerCallBack* callback) {
    mCallBack = callback;
}

void SoftKeyBoardWindow::setIIME(IIME* ime) {
    mIME = ime;
    note("setIIME", {ime != nullptr});
}

void SoftKeyBoardWindow::getInputLanguageInfo(int language) {
    note("getInputLanguageInfo", {language});
}

void SoftKeyBoardWindow::getSysLanguageInfo(int language) {
    note("getSysLanguageInfo", {language});
}

void SoftKeyBoardWindow::initSoftKeyBoard(const SubCommonDefine::_tagSoftKeyBoardInitData& d) {
    mData = d;
    note("initSoftKeyBoard", {d.iInputMode, fromWide(d.wstrTitle), d.iKeyboardMode, d.iReserved,
                              fromWide(d.wstrText), d.iCursorPos, d.iSelectionStart, d.iSelectionEnd,
                              d.iSelectionMode, fromWide(d.wstrLimitCondition), d.iMaxLength});
    mTitle->setText(d.wstrTitle == L"NONE" ? QString() : fromWide(d.wstrTitle));
}

void SoftKeyBoardWindow::refreshSoftKeyBoard(const SubCommonDefine::_tagSoftKeyBoardInitData& d) {
    mData = d;
    note("refreshSoftKeyBoard", {d.iInputMode, fromWide(d.wstrTitle), d.iKeyboardMode, d.iReserved,
                                 fromWide(d.wstrText), d.iCursorPos, d.iSelectionStart, d.iSelectionEnd,
                                 d.iSelectionMode, fromWide(d.wstrLimitCondition), d.iMaxLength});
    mTitle->setText(fromWide(d.wstrTitle));
}

void SoftKeyBoardWindow::handleKeyEvent(SubCommonDefine::_tagSoftKeyBoardKeyData k) {
    note("handleKeyEvent",
         {k.iType, k.iKey, k.iModifiers, fromWide(k.wstrText), k.bAutoRepeat, k.iNativeKey});
}

// Close mode 1 hands the client the closed-key record and the closed state; modes 0 and 2 leave the
// client's field as it is and only say that the keyboard went.
void SoftKeyBoardWindow::closeWindow() {
    if (mCallBack && mData.iInputMode == 1) {
        SubCommonDefine::_tagSoftKeyBoardKeyData closed;
        closed.iType = SubCommonDefine::SOFTKEYBOARD_CLOSED_EVENT;
        closed.iNativeKey = 1;
        mCallBack->sendKey(closed);
        mCallBack->sendSoftKeyboardState(true);
    }
    hide();
    emit signalSoftKeyboardClosed();
}

void SoftKeyBoardWindow::closeWindowHandlerAuto(bool dummy) {
    note("closeWindowHandlerAuto", {dummy});
    if (!isVisible())
        return;
    if (mData.iInputMode == 1) {
        closeWindow();
    } else {
        // Modes 0 and 2 stay open, emptied, until the client shows the keyboard again.
        mTitle->clear();
        if (mCallBack)
            mCallBack->sendSoftKeyboardState(false);
    }
}

void SoftKeyBoardWindow::closeWindowHandlerManual(bool dummy) {
    note("closeWindowHandlerManual", {dummy});
    if (isVisible())
        closeWindow();
}

void SoftKeyBoardWindow::simpleCloseWindowHandler() {
    note("simpleCloseWindowHandler");
    if (!isVisible() || mData.iInputMode == 1)
        return;
    hide();
    emit signalSoftKeyboardClosed();
}

void SoftKeyBoardWindow::showLimitInfo(SubCommonDefine::_tag_limitInfo info) {
    note("showLimitInfo", {fromWide(info.wstrCaption), fromWide(info.wstrMessage), info.iCode});
    if (info.iCode == 0) {
        mBalloon->hide();
        return;
    }
    mBalloon->setText(fromWide(info.wstrMessage));
    mBalloon->show();
}

void SoftKeyBoardWindow::closeLimitInfo() {
    note("closeLimitInfo");
    mBalloon->hide();
}

void SoftKeyBoardWindow::setMask(int kind, bool shown) {
    static const char* const kNames[] = {"PanelGrayMask", "MsgGrayMask", "DlogGrayMask",
                                         "TakeDialogGrayMask"};
    note(QString(shown ? "show" : "hide") + kNames[kind]);
    if (!mMasks[kind]) {
        if (!shown)
            return;
        mMasks[kind] = makeMask(this, kind == kTake ? 0 : 166);
    }
    mMasks[kind]->setVisible(shown);
    if (shown)
        mMasks[kind]->raise();
}

bool SoftKeyBoardWindow::grayMaskShown(int kind) const {
    return kind >= 0 && kind < 4 && mMasks[kind] && !mMasks[kind]->isHidden();
}
