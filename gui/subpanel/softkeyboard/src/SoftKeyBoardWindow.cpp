#include <subpanelsoftkeyboard/IMECallBackController.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <softkeyboard/Balloon.h>
#include <softkeyboard/KeysysConvert.h>
#include <softkeyboard/TextEdit.h>
#include <softkeyboard/VXCandidateArea.h>
#include <softkeyboard/VXInputArea.h>
#include <softkeyboard/VXSoftKeyBoardTitler.h>
#include <softkeyboard/XFocusWindow.h>

#include <cmnfw/ILogManager.h>
#include <vxinputcontext/VXInputContext.h>

#include <ISoftKeyBoardController.h>

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPalette>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

#include <mutex>
#include <syslog.h>

namespace {
const char* const kCNFont = "QWidget{font-family:DFHeiW5-A}";
const char* const kJPFont = "QWidget{font-family:KDT Japanese Pro}";
const char* const kKOFont = "QWidget{font-family:YDGothic 100 Pro}";
const char* const kWesternFont = "QWidget{font-family:KDT}";
const char* const kCNFontName = "DFHeiW5-A";
const char* const kJPFontName = "KDT Japanese Pro";
const char* const kKOFontName = "YDGothic 100 Pro";
const char* const kWesternFontName = "KDT";
const char* const kTextEditStyle = "background-color:transparent; border:0px;";

void logInfo(const char* text) {
    LOG_EVENT(LOG_INFO, "SoftKeyboard", 200, "%s", text);
}

QString fromWide(const std::wstring& text) {
    return QString::fromStdWString(text);
}

QWidget* makeMask(QWidget* parent, int alpha) {
    auto* mask = new QWidget(parent);
    mask->setFocusPolicy(Qt::NoFocus);
    mask->setAutoFillBackground(true);
    QPalette look = mask->palette();
    look.setBrush(QPalette::All, QPalette::Window, QColor(0, 0, 0, alpha));
    mask->setPalette(look);
    mask->setGeometry(parent->rect());
    mask->hide();
    return mask;
}

bool isLatin(QChar c) {
    const ushort u = c.unicode();
    return (u >= 0x0020 && u <= 0x024F) || (u >= 0x1E00 && u <= 0x1EFF) || (u >= 0x2018 && u <= 0x2122) ||
           (u >= 0x2C60 && u <= 0x2C7F) || (u >= 0xA720 && u <= 0xA7FF);
}

int balloonWidth(const KEYBOARD_STATE& s) {
    switch (s.language) {
    case 0:
        return s.mode == 3 ? 66 : 50;
    case 1:
        return s.mode == 0 || s.mode == 3 ? 66 : 50;
    case 2:
        return s.mode == 0 || s.mode == 3 ? 62 : 60;
    case 8:
        return 68;
    default:
        return 64;
    }
}

QString stateKey(const KEYBOARD_STATE& s) {
    return QString::number(s.language) + QString::number(s.mode) + QString::number(s.page);
}

std::mutex gIMECallBackMutex;
IMECallBackController* gIMECallBack = nullptr;
} // namespace

// ---- result receiver --------------------------------------------------------------------------

IMECallBackController* IMECallBackController::getInstance() {
    std::lock_guard<std::mutex> lock(gIMECallBackMutex);
    if (!gIMECallBack) {
        qRegisterMetaType<IMEDefine::_controlresult>("IMEDefine::_controlresult");
        gIMECallBack = new IMECallBackController();
    }
    return gIMECallBack;
}

void IMECallBackController::clearInstance() {
    std::lock_guard<std::mutex> lock(gIMECallBackMutex);
    delete gIMECallBack;
    gIMECallBack = nullptr;
}

// ---- construction -----------------------------------------------------------------------------

SoftKeyBoardWindow::SoftKeyBoardWindow(QWidget* parent, std::unique_ptr<IKeyInjector> injector)
    : QDialog(parent) {
    setObjectName("SoftKeyBoardWindow");
    setModal(true);
    setGeometry(0, 0, 426, MAINWINDOW_HEIGHT);
    // The keyboard never takes the focus from the field it types into.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
                   Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);

    mTitler = new VXSoftKeyBoardTitler(this);
    mInputArea = new VXInputArea(this);
    mEdit = new TextEdit(mInputArea);
    mEdit->setStyleSheet(QString::fromLatin1(kTextEditStyle));
    mEdit->setProperty(kVXInputContextOnSoftKeyboard, true);
    mCandidates = new VXCandidateArea(this);
    mState = std::make_unique<SoftKeyboardState>(mPadLanguage, mStartMode, 0);
    KEYBOARD_STATE first = mState->getKeyBoardState();
    KeysysConvert::getInstance();
    mPad = new VXSoftKeyBoard(&first, this, std::move(injector));
    mPad->setInsertAbleInterface(this);

    mLanguageTable = {{1, 3}, {2, 9}, {3, 6}, {4, 4}, {5, 5}, {6, 7}, {7, 8}, {8, 2}, {9, 0}, {10, 1}};

    mMainLayout = new QVBoxLayout(this);
    for (auto*& row : mRows)
        row = new QHBoxLayout();

    for (int l : {0, 1, 8}) {
        const QString d = QString::number(l);
        for (const char* k : {"00", "01", "10", "11"})
            mMappingTable[d + k] = 0;
        mMappingTable[d + "20"] = 2;
        mMappingTable[d + "30"] = 2;
        mMappingTable[d + "21"] = 3;
        mMappingTable[d + "31"] = 3;
        mMappingTable[d + "22"] = 4;
    }
    for (const char* k : {"200", "201", "210", "211"})
        mMappingTable[k] = 0;
    mMappingTable["220"] = 2;
    mMappingTable["221"] = 3;
    mMappingTable["222"] = 4;
    for (int l : {3, 4, 5, 6, 7, 9}) {
        const QString d = QString::number(l);
        mMappingTable[d + "00"] = 0;
        mMappingTable[d + "01"] = 0;
        mMappingTable[d + "10"] = 1;
        mMappingTable[d + "11"] = 1;
        mMappingTable[d + "20"] = 2;
        mMappingTable[d + "21"] = 3;
        mMappingTable[d + "22"] = 4;
    }
    mMappingTable["1100"] = 0;
    mMappingTable["1101"] = 0;
    mMappingTable["1120"] = 5;

    mRows[0]->setContentsMargins(0, 0, 0, 0);
    mRows[0]->setSpacing(0);
    mRows[0]->addWidget(mTitler);
    mRows[1]->setContentsMargins(0, 0, 0, 0);
    mRows[1]->setSpacing(0);
    mRows[1]->addSpacing(20);
    mRows[1]->addWidget(mInputArea);
    mRows[1]->addSpacing(INPUTAREA_SPACE);
    mRows[2]->setContentsMargins(0, 0, 0, 0);
    mRows[2]->addWidget(mCandidates);
    mRows[3]->setContentsMargins(0, 0, 0, 0);
    updatePad();
    mRows[3]->addWidget(mPad);
    mMainLayout->setContentsMargins(0, 0, 0, 0);
    mMainLayout->setSpacing(0);
    mMainLayout->addSpacing(13);
    mMainLayout->addLayout(mRows[0]);
    mMainLayout->addSpacing(16);
    mMainLayout->addLayout(mRows[1]);
    mMainLayout->addSpacing(16);
    mMainLayout->addLayout(mRows[2]);
    mMainLayout->addSpacing(1);
    mMainLayout->addLayout(mRows[3]);
    mMainLayout->addStretch(10);

    connect(mEdit, &TextEdit::pyInputStoped, this, &SoftKeyBoardWindow::PinYinStopHandler);
    connect(mEdit, &TextEdit::textSelectionChanged, this, &SoftKeyBoardWindow::onTextEditSelectionChanged);
    connect(mEdit, &TextEdit::textCursorPosChanged, this, &SoftKeyBoardWindow::onTextCursorChanged);
    connect(mEdit, &TextEdit::selectAllHappened, this, &SoftKeyBoardWindow::onTextEditSelectAllHappened);
    connect(mEdit, &TextEdit::signalWarningBalloon, mInputArea, &VXInputArea::showTip);
    connect(mCandidates, &VXCandidateArea::SignalSetSoftKeyBoardVisible, this,
            &SoftKeyBoardWindow::SetSoftKeyBoardVisible);
    connect(mPad, &VXSoftKeyBoard::signalCapslockSender, this, &SoftKeyBoardWindow::CapLockHandler);
    connect(mPad, &VXSoftKeyBoard::signalShiftSender, this, &SoftKeyBoardWindow::ShiftHandler);
    connect(mPad, &VXSoftKeyBoard::signalCharacterTyped, this, &SoftKeyBoardWindow::CharacterTypedHandler);
    connect(mPad, &VXSoftKeyBoard::signalABCSender, this, &SoftKeyBoardWindow::MotherOAppendHandler);
    connect(mPad, &VXSoftKeyBoard::signalSwitchNumSender, this, &SoftKeyBoardWindow::SwitchNumOMotherHandler);
    connect(mPad, &VXSoftKeyBoard::signalUpSender, this, &SoftKeyBoardWindow::PageUpHandler);
    connect(mPad, &VXSoftKeyBoard::signalDownSender, this, &SoftKeyBoardWindow::PageDownHandler);
    connect(mPad, &VXSoftKeyBoard::signalFuhaSender, this, &SoftKeyBoardWindow::FullOHalfHandler);
    connect(mPad, &VXSoftKeyBoard::signalEngAppendSender, this, &SoftKeyBoardWindow::WestAppLangUoLHandler);
    connect(this, &SoftKeyBoardWindow::signalSpaceValueChange, mPad, &VXSoftKeyBoard::SpaceChange);
    connect(IMECallBackController::getInstance(), &IMECallBackController::signalIMECallBack, this,
            &SoftKeyBoardWindow::slotIMECallBack);
    hide();
}

SoftKeyBoardWindow::~SoftKeyBoardWindow() {
    if (Balloon::s_ParentWindow == this)
        Balloon::s_ParentWindow = nullptr;
    KeysysConvert::clearInstance();
}

// ---- journal and masks ------------------------------------------------------------------------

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

void SoftKeyBoardWindow::setMask(int kind, bool shown) {
    static const char* const kNames[] = {"PanelGrayMask", "MsgGrayMask", "DlogGrayMask",
                                         "TakeDialogGrayMask"};
    note(QString(shown ? "show" : "hide") + kNames[kind]);
    if (!mMasks[kind]) {
        if (!shown)
            return;
        mMasks[kind] = makeMask(this, kind == kTake ? 0 : 166);
    }
    if (shown) {
        mMasks[kind]->setGeometry(rect());
        mMasks[kind]->show();
        mMasks[kind]->raise();
    } else if (mMasks[kind]->isVisible()) {
        mMasks[kind]->hide();
    }
}

bool SoftKeyBoardWindow::grayMaskShown(int kind) const {
    return kind >= 0 && kind < 4 && mMasks[kind] && !mMasks[kind]->isHidden();
}

bool SoftKeyBoardWindow::canInsert(QString text) {
    return mEdit && mEdit->canInsert(text);
}

KEYBOARD_STATE SoftKeyBoardWindow::keyboardState() const {
    return mState->getKeyBoardState();
}

QString SoftKeyBoardWindow::titleText() const {
    return mTitler->titleLabel()->text();
}

// ---- drawing ----------------------------------------------------------------------------------

void SoftKeyBoardWindow::resizeEvent(QResizeEvent* e) {
    logInfo("SoftKeyBoardWindow_resizeEvent(QResizeEvent *e)_Enter");
    QPixmap background(MAINWINDOW_WIDTH, MAINWINDOW_HEIGHT);
    background.fill(Qt::black);
    QPainter p(&background);
    const char* const rows[3][3] = {
        {":/SoftKeyBoard_Parts/Pane_1_Upper_Left", ":/SoftKeyBoard_Parts/Pane_1_Upper_Center",
         ":/SoftKeyBoard_Parts/Pane_1_Upper_Right"},
        {":/SoftKeyBoard_Parts/Pane_1_Middle_Left", ":/SoftKeyBoard_Parts/Pane_1_Middle_Center",
         ":/SoftKeyBoard_Parts/Pane_1_Middle_Right"},
        {":/SoftKeyBoard_Parts/Pane_1_Bottom_Left", ":/SoftKeyBoard_Parts/Pane_1_Bottom_Center",
         ":/SoftKeyBoard_Parts/Pane_1_Bottom_Right"}};
    const int ys[3] = {8, 11, 757};
    for (int r = 0; r < 3; ++r) {
        const QPixmap left(QString::fromLatin1(rows[r][0]));
        const QPixmap centre(QString::fromLatin1(rows[r][1]));
        const QPixmap right(QString::fromLatin1(rows[r][2]));
        const int h = r == 1 ? 746 : centre.height();
        if (!left.isNull())
            p.drawPixmap(8, ys[r], left.width(), r == 1 ? h : left.height(), left);
        if (!centre.isNull())
            p.drawPixmap(8 + left.width(), ys[r], 1258, h, centre);
        if (!right.isNull())
            p.drawPixmap(1269, ys[r], right.width(), r == 1 ? h : right.height(), right);
    }
    p.end();
    mBackground = background;
    for (QWidget* mask : mMasks)
        if (mask)
            mask->setGeometry(rect());
    QDialog::resizeEvent(e);
    logInfo("SoftKeyBoardWindow_resizeEvent(QResizeEvent *e)_Exit");
}

void SoftKeyBoardWindow::showEvent(QShowEvent* e) {
    // Only another program's window is noted: keys typed into this program's own fields reach it
    // wherever its focus is.
    mFocusBefore = skbfocus::focusedWindow();
    for (const QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && w->winId() == mFocusBefore)
            mFocusBefore = 0;
    // The key set of the pad shown goes into the X key map now that the keys can be typed.
    if (mMappingCode >= 0)
        if (KeysysConvert* x = KeysysConvert::existingInstance())
            x->changeKeyboardMapping(mMappingCode);
    QDialog::showEvent(e);
}

bool SoftKeyBoardWindow::event(QEvent* e) {
    // A modal window is activated by Qt when it is mapped, whatever its focus flags; without a window
    // manager that moves the X focus here and the keys typed for another panel reach none. That
    // panel keeps the focus.
    if (e->type() == QEvent::WindowActivate && mFocusBefore) {
        skbfocus::giveFocus(mFocusBefore);
        mFocusBefore = 0;
    }
    return QDialog::event(e);
}

void SoftKeyBoardWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!mBackground.isNull())
        p.drawPixmap(rect(), mBackground);
    const QPixmap separator(QStringLiteral(":/SoftKeyBoard_Parts/Separator_H"));
    if (!separator.isNull()) {
        p.drawPixmap(10, 65, 1259, separator.height(), separator);
        p.drawPixmap(11, 226, 1259, separator.height(), separator);
    }
}

// ---- opening ----------------------------------------------------------------------------------

void SoftKeyBoardWindow::setSoftKeyBoardCallBack(ISoftKeyBoardControllerCallBack* callback) {
    mCallBack = callback;
}

void SoftKeyBoardWindow::setIIME(IIME* ime) {
    mIME = ime;
    note("setIIME", {ime != nullptr});
}

void SoftKeyBoardWindow::getInputLanguageInfo(int language) {
    note("getInputLanguageInfo", {language});
    // A value the table lacks joins it as the Simplified Chinese pad.
    if (!mLanguageTable.isEmpty())
        mPadLanguage = mLanguageTable[language];
}

void SoftKeyBoardWindow::getSysLanguageInfo(int language) {
    note("getSysLanguageInfo", {language});
    const bool chinese = language == 2;
    mTitler->setStyleSheet(QString::fromLatin1(chinese ? kCNFont : kWesternFont));
    mInputArea->setBalloonFont(QFont(QString::fromLatin1(chinese ? kCNFontName : kWesternFontName)));
    mInputArea->setBalloonFlag(chinese ? 0 : 1);
}

void SoftKeyBoardWindow::resetEditBox(int maxLength) {
    mEdit->reset();
    mEdit->setMaxCharacterCount(maxLength < 0 ? 0 : static_cast<unsigned int>(maxLength));
}

void SoftKeyBoardWindow::setUp(const SubCommonDefine::_tagSoftKeyBoardInitData& d, int position) {
    const QString text = fromWide(d.wstrText);
    mEdit->setMasked(d.iReserved == SubCommonDefine::SOFTKEYBOARD_TEXT_MASKED);
    resetEditBox(d.iMaxLength);
    chooseStartMode(text, position);
    rebuildPad(d.iKeyboardMode);
    applyStyles();
    mEdit->setInputLanguage(mPadLanguage);
    mEdit->setDocShowParaBegin(text, position);
}

void SoftKeyBoardWindow::initSoftKeyBoard(const SubCommonDefine::_tagSoftKeyBoardInitData& d) {
    mData = d;
    note("initSoftKeyBoard", {d.iInputMode, fromWide(d.wstrTitle), d.iKeyboardMode, d.iReserved,
                              fromWide(d.wstrText), d.iCursorPos, d.iSelectionStart, d.iSelectionEnd,
                              d.iSelectionMode, fromWide(d.wstrLimitCondition), d.iMaxLength});
    mCloseMode = d.iInputMode;
    mInputTypeMarker = d.iKeyboardMode;
    mKeyInputEnabled = true;
    QString title = fromWide(d.wstrTitle);
    if (title == QLatin1String("NONE")) {
        mKeyInputEnabled = false;
        title.clear();
    }
    if (d.iKeyboardMode == 0)
        mStartMode = 0;
    const int length = static_cast<int>(d.wstrText.size());
    switch (d.iSelectionMode) {
    case 0:
        setUp(d, d.iCursorPos);
        break;
    case 1:
        setUp(d, d.iSelectionEnd);
        mEdit->setSelectionChangeLock(true);
        mEdit->clearPinYin();
        mEdit->setSelection(static_cast<unsigned int>(qMax(0, d.iSelectionStart)),
                            static_cast<unsigned int>(qMax(0, d.iSelectionEnd)));
        mEdit->setSelectionChangeLock(false);
        break;
    case 2:
        setUp(d, length);
        mEdit->setSelectionChangeLock(true);
        mEdit->selectAll();
        mEdit->setSelectionChangeLock(false);
        break;
    default:
        break;
    }
    mInputTypeMarker = 1;
    mTitler->SetTitlerName(title);
    if (mIME)
        IMELanguagehandler(mPadLanguage);
    Balloon::s_ParentWindow = this;
}

void SoftKeyBoardWindow::padReset(const SubCommonDefine::_tagSoftKeyBoardInitData& d, int position) {
    if (d.iKeyboardMode != mInputTypeMarker || mRebuild) {
        mInputTypeMarker = d.iKeyboardMode;
        chooseStartMode(fromWide(d.wstrText), position);
        rebuildPad(d.iKeyboardMode);
        applyStyles();
    } else if (d.iKeyboardMode == 0) {
        mStartMode = 0;
        rebuildPad(0);
        applyStyles();
        mInputTypeMarker = 1;
    }
}

void SoftKeyBoardWindow::refreshSoftKeyBoard(const SubCommonDefine::_tagSoftKeyBoardInitData& d) {
    mData = d;
    note("refreshSoftKeyBoard", {d.iInputMode, fromWide(d.wstrTitle), d.iKeyboardMode, d.iReserved,
                                 fromWide(d.wstrText), d.iCursorPos, d.iSelectionStart, d.iSelectionEnd,
                                 d.iSelectionMode, fromWide(d.wstrLimitCondition), d.iMaxLength});
    mCloseMode = d.iInputMode;
    if (mInputTypeMarker == 2)
        mInputTypeMarker = -2;
    else if (mInputTypeMarker == 3)
        mInputTypeMarker = -1;
    mKeyInputEnabled = true;
    IMEExit();
    mEdit->setMasked(d.iReserved == SubCommonDefine::SOFTKEYBOARD_TEXT_MASKED);
    const QString text = fromWide(d.wstrText);
    const int length = static_cast<int>(d.wstrText.size());
    switch (d.iSelectionMode) {
    case 0:
        mEdit->reset();
        padReset(d, d.iCursorPos);
        mEdit->setInputLanguage(mPadLanguage);
        mEdit->setDocText(text, d.iCursorPos);
        break;
    case 1:
        mEdit->setSelectionChangeLock(true);
        mEdit->setSelection(static_cast<unsigned int>(qMax(0, d.iSelectionStart)),
                            static_cast<unsigned int>(qMax(0, d.iSelectionEnd)));
        mEdit->setSelectionChangeLock(false);
        break;
    case 2:
    case 3:
        mEdit->reset();
        padReset(d, length);
        mEdit->setInputLanguage(mPadLanguage);
        mEdit->setDocShowParaBegin(text, length);
        mEdit->setSelectionChangeLock(true);
        if (d.iSelectionMode == 2)
            mEdit->selectAll();
        else
            mEdit->setSelection(static_cast<unsigned int>(qMax(0, d.iSelectionStart)),
                                static_cast<unsigned int>(qMax(0, d.iSelectionEnd)));
        mEdit->setSelectionChangeLock(false);
        break;
    default:
        break;
    }
    mTitler->SetTitlerName(fromWide(d.wstrTitle));
}

void SoftKeyBoardWindow::chooseStartMode(const QString& text, int position) {
    if (!SoftKeyboardState::isAsian(mState->getKeyBoardState().language)) {
        mStartMode = 0;
        return;
    }
    if (mInputTypeMarker != 1 && mInputTypeMarker != -1 && mInputTypeMarker != -2)
        return;
    if (text.isEmpty()) {
        if (mInputTypeMarker == 1)
            mStartMode = 1;
        return;
    }
    const QChar before = position < 1 ? text.at(0) : text.at(qMin(position, text.size()) - 1);
    if (before.isNull())
        return;
    mStartMode = SoftKeyboardState::isAsian(static_cast<uint32_t>(mPadLanguage)) && isLatin(before) ? 1 : 0;
}

void SoftKeyBoardWindow::rebuildPad(int inputType) {
    mState = std::make_unique<SoftKeyboardState>(mPadLanguage, mStartMode, inputType);
    mTypedPending = 0;
    updatePad();
    mRebuild = false;
}

void SoftKeyBoardWindow::updatePad() {
    KEYBOARD_STATE s = mState->getKeyBoardState();
    mEdit->changeLimited(static_cast<int>(s.language));
    const auto code = mMappingTable.constFind(stateKey(s));
    if (code != mMappingTable.constEnd()) {
        mMappingCode = code.value();
        // The X key map is the whole display's: it changes only while the keyboard shows (the show
        // puts the set in, every hide gives the map back).
        if (isVisible())
            if (KeysysConvert* x = KeysysConvert::existingInstance())
                x->changeKeyboardMapping(mMappingCode);
    }
    mPad->readData(&s);
    mPad->setCapsLockColor(mState->getCapsLockStatte());
    if (s.mode <= 1)
        mPad->setABCColor(static_cast<int>(s.mode));
    else
        mPad->setHalfAndFullColor(static_cast<int>(s.mode));
    mPad->setBalloonWidth(balloonWidth(s));
}

void SoftKeyBoardWindow::applyStyles() {
    const bool limited = mState->getKeyBoardState().language == 11;
    const char* sheet = kWesternFont;
    const char* family = kWesternFontName;
    if (mPadLanguage == 0) {
        sheet = kCNFont;
        family = kCNFontName;
    } else if (!limited && mPadLanguage == 1) {
        sheet = kCNFont;
        family = kCNFontName;
    } else if (!limited && mPadLanguage == 2) {
        sheet = kKOFont;
        family = kKOFontName;
    } else if (!limited && mPadLanguage == 8) {
        sheet = kJPFont;
        family = kJPFontName;
    }
    setStyleSheet(QString::fromLatin1(sheet));
    mPad->setBalloonFont(QFont(QString::fromLatin1(family)));
}

void SoftKeyBoardWindow::spaceText() {
    mSpaceText = !mCandidateList.empty();
    emit signalSpaceValueChange(mSpaceText);
}

void SoftKeyBoardWindow::firstKeyInMode2() {
    if (mState->getKeyBoardState().mode == 2)
        mPad->setFirstButtonShow(mState->PreModeIsMother());
}

// ---- function keys ----------------------------------------------------------------------------

void SoftKeyBoardWindow::PageUpHandler() {
    mState->PageUp();
    updatePad();
    firstKeyInMode2();
    mInputArea->closeTip();
}

void SoftKeyBoardWindow::PageDownHandler() {
    mState->PageDown();
    updatePad();
    firstKeyInMode2();
    mInputArea->closeTip();
}

void SoftKeyBoardWindow::SwitchNumOMotherHandler() {
    const uint32_t mode = mState->getKeyBoardState().mode;
    if (mode == 2) {
        if (mState->PreModeIsMother())
            mState->switchMotherLang();
        else
            mState->switchAppendLang();
    } else if (mode == 3) {
        mState->switchMotherLang();
    } else {
        mState->switchHalfSymple();
    }
    updatePad();
    firstKeyInMode2();
    mInputArea->closeTip();
    spaceText();
}

void SoftKeyBoardWindow::FullOHalfHandler() {
    if (mState->getKeyBoardState().mode == 3)
        mState->switchHalfSymple();
    else
        mState->switchFullSymple();
    updatePad();
    firstKeyInMode2();
    mInputArea->closeTip();
    spaceText();
}

void SoftKeyBoardWindow::MotherOAppendHandler() {
    endComposition();
    if (mState->getKeyBoardState().mode == 0)
        mState->switchAppendLang();
    else
        mState->switchMotherLang();
    updatePad();
    mInputArea->closeTip();
    spaceText();
}

void SoftKeyBoardWindow::ShiftHandler() {
    mState->switchShift();
    updatePad();
    spaceText();
    mInputArea->closeTip();
}

// Shift acts for one key, ended as that key is typed: the next key is typed in lower case even when
// the client is slow to hand the first one back (as it is right after an Enter).
void SoftKeyBoardWindow::CharacterTypedHandler() {
    ++mTypedPending;
    if (!mState->getShiftState())
        return;
    mState->switchShift();
    updatePad();
}

void SoftKeyBoardWindow::CapLockHandler() {
    mState->switchCapsLock();
    updatePad();
    spaceText();
    mInputArea->closeTip();
}

void SoftKeyBoardWindow::WestAppLangUoLHandler() {
    mState->switchCapsLock();
    updatePad();
    mInputArea->closeTip();
}

void SoftKeyBoardWindow::SetSoftKeyBoardVisible(bool visible) {
    mCandidates->setFixedHeight(visible ? CANDIDATEHSIZEHEIGHT : CANDIDATEVSIZEHEIGHT);
    mPad->setFixedHeight(visible ? KEYBOARDSIZEHEIGHT : 0);
    mPad->setVisible(visible);
}

// ---- closing ----------------------------------------------------------------------------------

void SoftKeyBoardWindow::closeWindowHandlerAuto(bool dummy) {
    note("closeWindowHandlerAuto", {dummy});
    if (!isVisible())
        return;
    mInputArea->closeTip();
    IMEExit();
    if (!mCallBack)
        return;
    if (mCloseMode == 1) {
        if (dummy) {
            SubCommonDefine::_tagSoftKeyBoardKeyData closed;
            closed.iType = SubCommonDefine::SOFTKEYBOARD_CLOSED_EVENT;
            closed.iNativeKey = 1;
            mCallBack->sendKey(closed);
        }
        mCallBack->sendSoftKeyboardState(true);
        close();
        return;
    }
    // Modes 0 and 2 stay open, emptied and deaf, until the client shows the keyboard again.
    mRebuild = true;
    mKeyInputEnabled = false;
    if (KeysysConvert* x = KeysysConvert::existingInstance())
        x->resetDefaultMapping();
    mEdit->reset();
    mEdit->setMaxCharacterCount(300);
    mEdit->setInputLanguage(mPadLanguage);
    mTitler->SetTitlerName(QString());
    mCallBack->sendSoftKeyboardState(false);
}

void SoftKeyBoardWindow::closeWindowHandlerManual(bool withText) {
    note("closeWindowHandlerManual", {withText});
    if (!isVisible())
        return;
    mInputArea->closeTip();
    IMEExit();
    if (!mCallBack)
        return;
    if (mCloseMode == 0 && !withText)
        return;
    if ((mCloseMode == 1 || mCloseMode == 2) && withText)
        mCallBack->sendInputStringOnEnterPressing(editText().toStdWString());
    logInfo("SoftKeyBoardWindow::closeWindowHandler SoftKeyBoardCloseType");
    SubCommonDefine::_tagSoftKeyBoardKeyData closed;
    closed.iType = SubCommonDefine::SOFTKEYBOARD_CLOSED_EVENT;
    closed.iNativeKey = 1;
    mCallBack->sendKey(closed);
    mCallBack->sendSoftKeyboardState(true);
    close();
}

void SoftKeyBoardWindow::simpleCloseWindowHandler() {
    note("simpleCloseWindowHandler");
    if (!isVisible())
        return;
    logInfo("SoftKeyBoardWindow_simpleCloseWindowHandler() 00");
    if (mCloseMode != 1)
        close();
    logInfo("SoftKeyBoardWindow_simpleCloseWindowHandler() 00");
}

void SoftKeyBoardWindow::slotCloseWindowHandlerByCloseBtn() {
    closeWindowHandlerManual(true);
}

void SoftKeyBoardWindow::closeEvent(QCloseEvent* e) {
    mSpaceText = false;
    emit signalSpaceValueChange(false);
    emit signalSoftKeyboardClosed();
    if (KeysysConvert* x = KeysysConvert::existingInstance())
        x->resetDefaultMapping();
    e->accept();
}

void SoftKeyBoardWindow::hideEvent(QHideEvent* e) {
    // Hidden on every close path and at power-off: the X key mapping goes back to what it was.
    if (KeysysConvert* x = KeysysConvert::existingInstance())
        x->resetDefaultMapping();
    QDialog::hideEvent(e);
}
