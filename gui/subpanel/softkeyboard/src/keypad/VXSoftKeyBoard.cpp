#include <softkeyboard/KeyboardSkins.h>
#include <softkeyboard/KeysysConvert.h>
#include <softkeyboard/SpecialCharacters.h>
#include <softkeyboard/VXSoftKeyBoard.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextStream>

#include <clocale>

namespace {
const char* const CONFIG_FILE_PATH = ":SoftKeyBoard_Config/";
const char* const SHIFT_RES_PATH = ":/SoftKeyBoard_Buttons/Shift";
const char* const LEFT_RES_PATH = ":/SoftKeyBoard_Buttons/Arrow_Left";
const char* const RIGHT_RES_PATH = ":/SoftKeyBoard_Buttons/Arrow_Right";
const char* const BS_RES_PATH = ":/SoftKeyBoard_Buttons/BS";
const char* const ENT_RES_PATH = ":/SoftKeyBoard_Buttons/Enter";
const char* const UP_RES_PATH = ":/SoftKeyBoard_Buttons/Up_Black";
const char* const DOWN_RES_PATH = ":/SoftKeyBoard_Buttons/Down_Black";
constexpr unsigned char kShiftCode = 50;
constexpr unsigned short kCursorLeftEvent = 105;

int number(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

void cancelLimitInfo() {
    if (auto* context = dynamic_cast<VXInputContext*>(VXInputContextFace::current()))
        context->cancelLimitInfo();
}

// A child label over a key: mouse events pass to the key.
QLabel* overlayLabel(QWidget* key, const QString& text, const QString& style, const QFont& font) {
    auto* label = new QLabel(key);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    label->setStyleSheet(style);
    label->setFont(font);
    return label;
}
} // namespace

VXSoftKeyBoard::VXSoftKeyBoard(KEYBOARD_STATE*, QWidget* parent, std::unique_ptr<IKeyInjector> injector)
    : QWidget(parent), m_injector(std::move(injector)) {
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(1254, 388);
    m_iconMap = {{102, SHIFT_RES_PATH}, {104, LEFT_RES_PATH}, {105, RIGHT_RES_PATH}, {107, ENT_RES_PATH},
                 {108, BS_RES_PATH},    {109, UP_RES_PATH},   {110, DOWN_RES_PATH}};
    std::setlocale(LC_ALL, "en_US.UTF-8");
    m_previewTimer = new VXTickTimer(this);
    m_previewTimer->setSingleShot(true);
    connect(m_previewTimer, &VXTickTimer::timeout, this, &VXSoftKeyBoard::hideToolTip);
    QFont* fonts[] = {&m_font36, &m_font32, &m_font28, &m_font24, &m_font22};
    const int sizes[] = {36, 32, 28, 24, 22};
    for (int i = 0; i < 5; ++i) {
        *fonts[i] = QFont(m_fontFamily);
        fonts[i]->setPixelSize(sizes[i]);
    }
    m_previewFont = m_font36;
    if (!m_injector)
        m_injector = makeKeyInjector();
    m_x = KeysysConvert::getInstance();
}

// The X mapping belongs to the window, which outlives the key pad: it is not released here.
VXSoftKeyBoard::~VXSoftKeyBoard() = default;

QString VXSoftKeyBoard::layoutName() const {
    return QString::number(m_language) + QString::number(m_mode) + QString::number(m_page);
}

QFont* VXSoftKeyBoard::fontOfSize(int pixels) {
    switch (pixels) {
    case 36:
        return &m_font36;
    case 32:
        return &m_font32;
    case 28:
        return &m_font28;
    case 24:
        return &m_font24;
    case 22:
        return &m_font22;
    default:
        return nullptr;
    }
}

bool VXSoftKeyBoard::previewTimerActive() const {
    return m_previewTimer->isActive();
}

void VXSoftKeyBoard::readData(KEYBOARD_STATE* state) {
    clear();
    if (state) {
        m_language = state->language;
        m_mode = state->mode;
        m_page = state->page;
    }
    load();
}

void VXSoftKeyBoard::clear() {
    if (m_previewTimer->isActive()) {
        m_previewTimer->stop();
        hideToolTip();
    }
    if (m_rebuilds > 0) {
        for (SoftKeyBoardButton* b : m_currentButtons)
            disconnect(b, nullptr, this, nullptr);
        qDeleteAll(m_retiredButtons);
        m_retiredButtons.clear();
        for (SoftKeyBoardButton* b : m_currentButtons)
            b->hide();
        m_retiredButtons = m_currentButtons;
        m_currentButtons.clear();
        for (PageButton* p : m_currentPageButtons)
            disconnect(p, nullptr, this, nullptr);
        qDeleteAll(m_retiredPageButtons);
        m_retiredPageButtons.clear();
        for (PageButton* p : m_currentPageButtons)
            p->hide();
        m_retiredPageButtons = m_currentPageButtons;
        m_currentPageButtons.clear();
    }
    ++m_rebuilds;
    m_spaceKey = m_symbolSwitchKey = m_capsLockKey = m_languageSwitchKey = m_fullHalfKey = nullptr;
    m_currentPageButton = nullptr;
}

void VXSoftKeyBoard::load() {
    QFile file(QString::fromLatin1(CONFIG_FILE_PATH) + layoutName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    std::setlocale(LC_ALL, "en_US.UTF-8");
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('\t')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'), Qt::KeepEmptyParts);
        // A short line is skipped: every shipped line has its nine fields.
        if (fields.size() < 9)
            continue;
        if (line.startsWith(QLatin1Char('N')))
            buildPageButton(fields);
        else
            buildButton(fields);
    }
}

void VXSoftKeyBoard::styleButton(SoftKeyBoardButton* b, int type) {
    const QString shown = b->getTextShow();
    if (type != 106 && type != 111 && type != 116 && shown != SPECIAL_CNANDJP_CHARACTER) {
        b->setText(shown);
        b->setStyleSheet(QStringLiteral("padding:0; text-align:center;"));
    }
    if (type != 101 && m_iconMap.contains(type))
        b->setImage(m_iconMap.value(type));
    if (type == 1 || type == 2 || type == 116)
        b->setBackgroudImage(QString::fromLatin1(skbskin::kText));
    else if (type == 107 && number(b->getPixelHeight()) == 184)
        b->setBackgroudImage(QString::fromLatin1(skbskin::kEnter));
    else
        b->setBackgroudImage(QString::fromLatin1(skbskin::kFunction));
    if (type == 101 && m_language == 3)
        b->setImage(QStringLiteral(":/SoftKeyBoard_Buttons/CapsLock"));
}

void VXSoftKeyBoard::buildButton(const QStringList& f) {
    auto* b = new SoftKeyBoardButton(this);
    b->setFocusPolicy(Qt::NoFocus);
    b->setKey(f[0]);
    b->setType(f[1]);
    b->setTextShow(f[2]);
    b->setValue(f[3]);
    b->setPixelWidth(f[4]);
    b->setPixelHeight(f[5]);
    b->setXCoordinate(f[6]);
    b->setYCoordinate(f[7]);
    b->setFontSize(f[8]);
    const int type = number(f[1]);
    switch (type) {
    case 113:
        m_spaceKey = b;
        break;
    case 103:
        m_symbolSwitchKey = b;
        break;
    case 101:
        m_capsLockKey = b;
        break;
    case 106:
        m_languageSwitchKey = b;
        break;
    case 111:
        m_fullHalfKey = b;
        break;
    default:
        break;
    }
    styleButton(b, type);
    if (QFont* font = fontOfSize(number(f[8])))
        b->setFont(*font);
    b->setFixedSize(number(f[4]), number(f[5]));
    if (type == 115) {
        b->setEnabled(false);
        b->changeButtonState(BUTTON_STATE_DISABLED);
    }
    const QString shown = b->getTextShow();
    if (type == 116 && (m_mode == 2 || m_mode == 3)) {
        QLabel* zero = overlayLabel(b, shown, QStringLiteral("color:black"), m_font36);
        zero->setFixedSize(94, 82);
        auto* layout = new QHBoxLayout(b);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(zero);
        layout->addSpacing(104);
    }
    if (shown == SPECIAL_CNANDJP_CHARACTER && (m_language == 0 || m_language == 1 || m_language == 8)) {
        QLabel* stop = overlayLabel(b, shown, QStringLiteral("color:black"), m_font36);
        stop->setFixedSize(70, 82);
        auto* layout = new QHBoxLayout(b);
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addSpacing(24);
        layout->addWidget(stop);
    }
    if (m_mode == 2) {
        const bool special =
            (m_language == 2 && isSpecialCharacter(shown, SPECIAL_KO_PATTERN)) ||
            ((m_language == 0 || m_language == 1) && isSpecialCharacter(shown, SPECIAL_CN_PATTERN)) ||
            (m_language == 8 && isSpecialCharacter(shown, SPECIAL_JP_PATTERN));
        if (special)
            b->setStyleSheet(QStringLiteral("font-family:'") + QFont(QStringLiteral("KDT")).family() + "';");
    }
    if (shown == SPECIAL_All_PATTERN)
        b->setStyleSheet(QStringLiteral("font-family:'") +
                         QFont(QStringLiteral("YDGothic 100 Pro")).family() + "';");
    b->move(number(f[6]), number(f[7]));
    // A placeholder keeps its place free in the key grid; it is no key: drawn, it read as a blank grey
    // key that does nothing.
    b->setVisible(type != 115);
    m_currentButtons.append(b);
    connect(b, &QAbstractButton::pressed, this, [this, b] { KeyPressEvent(b); });
    connect(b, &QAbstractButton::released, this, [this, b] { KeyReleaseEvent(b); });
    connect(b, &QAbstractButton::clicked, this, [this, b] { KeyClickEvent(b); });
}

void VXSoftKeyBoard::buildPageButton(const QStringList& f) {
    auto* p = new PageButton(this);
    p->setKey(f[0]);
    p->setType(f[1]);
    p->setTextShow(f[2]);
    p->setValue(f[3]);
    p->setPixelWidth(f[4]);
    p->setPixelHeight(f[5]);
    p->setXCoordinate(f[6]);
    p->setYCoordinate(f[7]);
    p->setFontSize(f[8]);
    p->move(number(f[6]), number(f[7]));
    p->show();
    p->setLabelText(f[2]);
    m_currentPageButtons.append(p);
    m_currentPageButton = p;
    connect(p, &PageButton::signalUpPressed, this, &VXSoftKeyBoard::upPressed);
    connect(p, &PageButton::signalUpReleased, this, &VXSoftKeyBoard::upReleased);
    connect(p, &PageButton::signalDownPressed, this, &VXSoftKeyBoard::downPressed);
    connect(p, &PageButton::signalDownReleased, this, &VXSoftKeyBoard::downReleased);
    connect(p, &PageButton::signalUpClicked, this, &VXSoftKeyBoard::upClicked);
    connect(p, &PageButton::signalDownClicked, this, &VXSoftKeyBoard::downClicked);
}

SoftKeyBoardButton* VXSoftKeyBoard::findKey(const QString& text) const {
    for (SoftKeyBoardButton* b : m_currentButtons)
        if (b->getTextShow() == text || (b->getTextShow().isEmpty() && b->getValue() == text))
            return b;
    return nullptr;
}

// ---- labels and colours ---------------------------------------------------------------------------

void VXSoftKeyBoard::setFirstButtonShow(bool motherName) {
    if (!m_symbolSwitchKey)
        return;
    struct Label {
        const char* mother;
        int size;
    };
    static const QMap<uint32_t, Label> kLabels = {
        {0, {"拼音", 28}}, {1, {"倉頡", 28}}, {2, {"가", 32}}, {8, {"あいう", 24}}};
    if (!kLabels.contains(m_language))
        return;
    const Label l = kLabels.value(m_language);
    m_symbolSwitchKey->setText(motherName ? tr(l.mother) : tr("ABC"));
    m_symbolSwitchKey->setFont(*fontOfSize(motherName ? l.size : 28));
}

void VXSoftKeyBoard::SpaceChange(bool candidates) {
    if (!m_spaceKey)
        return;
    static const QMap<uint32_t, QPair<const char*, const char*>> kLabels = {
        {0, {"后一个", "空格"}}, {1, {"下一項", "空格"}}, {8, {"次候補", "スペース"}}};
    if (!kLabels.contains(m_language))
        return;
    const auto l = kLabels.value(m_language);
    m_spaceKey->setText(tr(candidates ? l.first : l.second));
    m_spaceKey->setFont(m_font28);
}

void VXSoftKeyBoard::drawTwoColours(SoftKeyBoardButton* key, int value, const int spacing[3]) {
    // A key is drawn once per page; a second call replaces the first labels.
    delete key->layout();
    qDeleteAll(key->findChildren<QLabel*>(QStringLiteral("twoColour"), Qt::FindDirectChildrenOnly));
    const QStringList parts = key->getTextShow().split(QLatin1Char(' '));
    const QString first = parts.value(0);
    const QString second = parts.value(1);
    const bool asian = selectAsianLanguage();
    QLabel* a = overlayLabel(key, QString(), QString(), m_font28);
    QLabel* b = overlayLabel(key, QString(), QString(), asian ? m_font28 : m_font32);
    a->setObjectName(QStringLiteral("twoColour"));
    b->setObjectName(QStringLiteral("twoColour"));
    const QString black = QStringLiteral("color:black;");
    const QString green = QStringLiteral("color:green;");
    if (value == 0 || value == 2) {
        a->setText(first);
        a->setStyleSheet(black);
        b->setText(second);
        b->setStyleSheet(green);
    } else if (value == 1 || value == 3) {
        a->setText(first);
        a->setStyleSheet(green);
        b->setText(second);
        b->setStyleSheet(black);
    }
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(spacing[0]);
    layout->addWidget(a);
    layout->addSpacing(spacing[1]);
    layout->addWidget(b);
    layout->addSpacing(spacing[2]);
    key->setLayout(layout);
}

void VXSoftKeyBoard::setABCColor(int mode) {
    if (!m_languageSwitchKey)
        return;
    const bool asian = selectAsianLanguage();
    int spacing[3] = {20, 30, 5};
    if (asian && (mode == 2 || mode == 3))
        spacing[0] = spacing[1] = spacing[2] = 0;
    else if (m_language == 0 || m_language == 1)
        spacing[0] = 13, spacing[1] = 30, spacing[2] = 18;
    else if (m_language == 8)
        spacing[0] = 3, spacing[1] = 15, spacing[2] = 3;
    else if (m_language == 2)
        spacing[0] = 16, spacing[1] = 10, spacing[2] = 8;
    drawTwoColours(m_languageSwitchKey, asian ? mode : mode + 1, spacing);
}

void VXSoftKeyBoard::setHalfAndFullColor(int mode) {
    if (!m_fullHalfKey)
        return;
    int spacing[3] = {20, 30, 5};
    if (selectAsianLanguage())
        spacing[0] = spacing[1] = spacing[2] = 0;
    drawTwoColours(m_fullHalfKey, mode, spacing);
}

void VXSoftKeyBoard::setCapsLockColor(bool on) {
    if (!m_capsLockKey)
        return;
    if (on) {
        m_capsLockKey->setBackgroudImage(QString::fromLatin1(skbskin::kCapsLockOn));
        m_capsLockKey->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
        if (m_language == 3)
            m_capsLockKey->setImage(QStringLiteral(":/SoftKeyBoard_Buttons/CapsLock_g"));
    } else {
        m_capsLockKey->setBackgroudImage(QString::fromLatin1(skbskin::kFunction));
        if (m_language == 3)
            m_capsLockKey->setImage(QStringLiteral(":/SoftKeyBoard_Buttons/CapsLock"));
    }
    m_capsLockKey->update();
}

// ---- touches ----------------------------------------------------------------------------------------

void VXSoftKeyBoard::hideToolTip() {
    if (m_previewSurface)
        m_previewSurface->hide();
}

void VXSoftKeyBoard::KeyPressEvent(QWidget* button) {
    auto* b = qobject_cast<SoftKeyBoardButton*>(button);
    if (!b)
        return;
    b->changeButtonState(BUTTON_STATE_PRESSED);
    if (m_previewTimer->isActive()) {
        m_previewTimer->stop();
        hideToolTip();
    }
    const int type = number(b->getType());
    if (type == 113)
        cancelLimitInfo();
    const QString shown = b->getTextShow();
    const bool symbols = m_mode == 2;
    m_balloon.isKeyBoardKO(symbols && m_language == 2 && isSpecialCharacter(shown, SPECIAL_KO_PATTERN) ? 0
                                                                                                       : 1);
    m_balloon.isKeyBoardCN(symbols && m_language == 0 && isSpecialCharacter(shown, SPECIAL_CN_PATTERN) ? 0
                                                                                                       : 1);
    m_balloon.isKeyBoardTW(symbols && m_language == 1 && isSpecialCharacter(shown, SPECIAL_CN_PATTERN) ? 0
                                                                                                       : 1);
    m_balloon.isKeyBoardJP(symbols && m_language == 8 && isSpecialCharacter(shown, SPECIAL_JP_PATTERN) ? 0
                                                                                                       : 1);
    m_balloon.isAllSpecialFont(shown == SPECIAL_All_PATTERN ? 0 : 1);
    if (type == 1 || type == 2 || type == 116) {
        m_previewRequest.anchor = b->geometry();
        m_previewRequest.text = shown;
        m_previewRequest.arrowType = 16;
        m_previewRequest.width = m_previewWidth;
        cancelLimitInfo();
        m_previewSurface = m_balloon.showButtonText(m_previewRequest, m_previewFont, this);
    }
}

void VXSoftKeyBoard::KeyReleaseEvent(QWidget* button) {
    auto* b = qobject_cast<SoftKeyBoardButton*>(button);
    if (!b)
        return;
    b->changeButtonState(BUTTON_STATE_REST);
    const int type = number(b->getType());
    if (type == 1 || type == 2 || type == 116)
        m_previewTimer->start(100);
}

// The tap's line names the key type only: the typed value never reaches a log.
void VXSoftKeyBoard::KeyClickEvent(QWidget* button) {
    auto* b = qobject_cast<SoftKeyBoardButton*>(button);
    if (!b)
        return;
    LOG_USER_OPERATE("Keyboard Key", 200, "%s", ("Tap (" + b->getType() + ") Key").toUtf8().constData());
    KEYBUTTON_DATA data;
    data.type = number(b->getType());
    data.value = b->getValue();
    handleKeyButtonData(data);
}

void VXSoftKeyBoard::handleKeyButtonData(const KEYBUTTON_DATA& d) {
    if (d.value.size() < 2 || (d.type != 1 && d.type != 2)) {
        sendKeyCodetoXwindow(d.value, 1);
        sendKeyCodetoXwindow(d.value, 0);
    } else if (m_language == 6 && m_mode == 0) {
        SpanishKBSybHandler(d.value);
    } else {
        SpecialSybHandler(d.value);
    }
    switch (d.type) {
    case 1:
    case 2:
    case 116:
        emit signalCharacterTyped();
        break;
    case 101:
        emit signalCapslockSender();
        break;
    case 102:
        emit signalShiftSender();
        break;
    case 103:
        emit signalSwitchNumSender();
        break;
    case 106:
        emit signalABCSender();
        break;
    case 109:
        emit signalUpSender();
        break;
    case 110:
        emit signalDownSender();
        break;
    case 111:
        emit signalFuhaSender();
        break;
    case 114:
        emit signalEngAppendSender();
        break;
    default:
        KBFunBtnSignals(d.type);
        break;
    }
}

void VXSoftKeyBoard::upPressed() {
    if (m_currentPageButton)
        m_currentPageButton->setUpButtonState(BUTTON_STATE_PRESSED);
}

void VXSoftKeyBoard::upReleased() {
    if (m_currentPageButton)
        m_currentPageButton->setUpButtonState(BUTTON_STATE_REST);
}

void VXSoftKeyBoard::downPressed() {
    if (m_currentPageButton)
        m_currentPageButton->setDownButtonState(BUTTON_STATE_PRESSED);
}

void VXSoftKeyBoard::downReleased() {
    if (m_currentPageButton)
        m_currentPageButton->setDownButtonState(BUTTON_STATE_REST);
}

void VXSoftKeyBoard::upClicked() {
    emit signalUpSender();
}

void VXSoftKeyBoard::downClicked() {
    emit signalDownSender();
}

// ---- key output -------------------------------------------------------------------------------------

void VXSoftKeyBoard::press(unsigned char xKeyCode) {
    m_injector->kbdms_send_button_event(static_cast<unsigned short>(xKeyCode - 8), 1);
}

void VXSoftKeyBoard::release(unsigned char xKeyCode) {
    m_injector->kbdms_send_button_event(static_cast<unsigned short>(xKeyCode - 8), 0);
}

void VXSoftKeyBoard::tap(unsigned char xKeyCode) {
    press(xKeyCode);
    release(xKeyCode);
}

// Shift is held on the upper-case pages; a value no key code carries types nothing, not even Shift.
void VXSoftKeyBoard::sendKeyCodetoXwindow(const QString& value, int pressed) {
    const unsigned char code = m_x->ConvertKeySymToCode(value);
    if (code == 0)
        return;
    const bool shifted = m_page == 1 && m_mode <= 1;
    if (pressed) {
        if (shifted)
            press(kShiftCode);
        press(code);
    } else {
        if (shifted)
            release(kShiftCode);
        release(code);
    }
}

void VXSoftKeyBoard::SpecialSybHandler(const QString& value) {
    const bool fits = !m_target || m_target->canInsert(QStringLiteral("**"));
    for (QChar c : value) {
        const unsigned char code = m_x->ConvertKeySymToCode(QString(c));
        if (code)
            tap(code);
    }
    if (fits) {
        m_injector->kbdms_send_button_event(kCursorLeftEvent, 1);
        m_injector->kbdms_send_button_event(kCursorLeftEvent, 0);
    }
}

void VXSoftKeyBoard::SpanishKBSybHandler(const QString& value) {
    const bool fits = !m_target || m_target->canInsert(QStringLiteral("**"));
    press(kShiftCode);
    const unsigned char code = m_x->ConvertKeySymToCode(value.mid(1, 1));
    if (code)
        tap(code);
    release(kShiftCode);
    if (fits) {
        m_injector->kbdms_send_button_event(kCursorLeftEvent, 1);
        m_injector->kbdms_send_button_event(kCursorLeftEvent, 0);
    }
}

void VXSoftKeyBoard::KBFunBtnSignals(int keyType) {
    static const unsigned char kCodes[10] = {113, 114, 0, 36, 22, 0, 0, 0, 119, 65};
    const int index = keyType - 104;
    if (index < 0 || index >= 10 || kCodes[index] == 0)
        return;
    tap(kCodes[index]);
}
