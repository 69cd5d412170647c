/*
 * Implements text fields for use with an on-screen keyboard, and a label that can be edited in
 * place. Touches are turned into mouse events sent to the same field, and text changes pass
 * through a VXRegExpValidator, whose signals lead to messages for the current input context. When
 * the keyboard closes, it is a custom event to the field that ends the edit and raises the field's
 * signal. A skinned VXLineEdit paints its own ground, text, selection and caret over those of
 * QLineEdit. VXLabel lays such a field over itself and copies the text back when the edit is
 * completed.
 */
#include <vxtoolkit/VXLineEdit.h>

#include <vxtoolkit/VXInputContextFace.h>
#include <vxtoolkit/VXToolTip.h>
#include <vxtoolkit/VXWidgets.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXCompat.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

// Part 0 is the resource folder. Parts 1 to 3 are the editable look, 4 to 6 read-only and 7 to 9
// disabled, and paintEvent picks them by these positions.
const char* const kVXTextFieldSkin =
    "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:Textbox_Readonly_Left:"
    "Textbox_Readonly_Center:Textbox_Readonly_Right:Textbox_Disable_Left:Textbox_Disable_Center:"
    "Textbox_Disable_Right";

// Registered once, on the first call. Qt treats the wanted number as a hint and may return another
// one, so events have to be compared with this result and not with the constant.
QEvent::Type VXInputContextFace::keyBoardClosedType() {
    static const QEvent::Type type =
        static_cast<QEvent::Type>(QEvent::registerEventType(SoftKeyBoardCloseType));
    return type;
}

namespace {

// The characters file names may not hold, as the keyboard's balloon lists them.
const QString kRefusedList = QStringLiteral("\\ / : , ; * ? \" < > | [ ] = .");

void logRefusal(const QString& text) {
    LOG_EVENT(std::string("Message"), 400, text.toStdString(), 6);
}

void sendLimit(const QString& message, int code) {
    if (VXInputContextFace* ic = VXInputContextFace::current())
        ic->showLimitInfo(QString(), message, code);
}

// A touch as the left-button mouse event of its first point, sent to the field itself.
bool vidodToMouse(QLineEdit* field, QTouchEvent* t, QList<QTouchEvent::TouchPoint>& points) {
    // Only the first point is passed on, so further fingers have no effect of their own. A touch
    // that is neither begin nor end becomes a move, and one without points counts as handled.
    points = t->touchPoints();
    if (points.isEmpty())
        return true;
    QEvent::Type type = QEvent::MouseMove;
    if (t->type() == vxcompat::kVidodBegin) {
        type = QEvent::MouseButtonPress;
        if (QWidget* top = field->window())
            VXInputFocusManager().setInputFocusWindow(static_cast<unsigned long>(top->winId()));
    } else if (t->type() == vxcompat::kVidodEnd) {
        type = QEvent::MouseButtonRelease;
    }
    QMouseEvent m = vxcompat::leftMouse(type, vxcompat::rounded(points.first().pos()),
                                        vxcompat::rounded(points.first().screenPos()));
    return QApplication::sendEvent(field, &m);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

VXRegExpValidator::VXRegExpValidator(const QRegExp& rx, QObject* parent) : QRegExpValidator(rx, parent) {}
VXRegExpValidator::VXRegExpValidator(QObject* parent) : QRegExpValidator(parent) {}

QValidator::State VXRegExpValidator::validate(QString& input, int& pos) const {
    // The input itself is typed text and stays out of every log.
    const QValidator::State r = QRegExpValidator::validate(input, pos);
    // An intermediate state counts as accepted too. The false report goes out first, so the field
    // has cleared its refusal mark before validText arrives.
    if (r != QValidator::Invalid) {
        emit invalidText(false, input.length());
        emit validText(input);
    } else {
        emit invalidText(true, input.length());
    }
    return r;
}

// ---------------------------------------------------------------------------------------------------

QString VXLineEdit::m_strLimitMsgText;
QString VXLineEdit::m_strMaxLengthMsgText;

VXLineEdit::VXLineEdit(QWidget* parent) : QLineEdit(parent) {
    init();
}

VXLineEdit::VXLineEdit(QString skin, QWidget* parent) : QLineEdit(parent), m_bSkinned(true) {
    m_skinParts = skin.split(QLatin1Char(':'));
    // The filter sits on the application because a press on some other widget also has to remove
    // this field's tip.
    qApp->installEventFilter(this);
    connect(&m_blinkTimer, &QTimer::timeout, this, &VXLineEdit::slotHandleBlink);
    init();
}

void VXLineEdit::init() {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(vxcompat::WA_AcceptVidodEvents);
    setFocusPolicy(Qt::ClickFocus);
}

VXLineEdit::~VXLineEdit() {
    removeTooltip();
    // The tip timer has no parent, so nothing else would delete it.
    delete m_pTipTimer;
    delete m_pTextColor;
    // The validators are children; taking the field's validator away first keeps QLineEdit from
    // reaching a deleted one while it goes.
    setValidator(nullptr);
    delete m_pLimitValidator;
    delete m_pLengthValidator;
}

void VXLineEdit::installValidator(VXRegExpValidator*& slot, const QString& pattern) {
    // The field must let go of the old validator before it is deleted, or it would keep a dangling
    // pointer.
    if (validator() == slot)
        setValidator(nullptr);
    delete slot;
    slot = new VXRegExpValidator(QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp), this);
    connect(slot, &VXRegExpValidator::invalidText, this, &VXLineEdit::slotInvalidText);
    connect(slot, &VXRegExpValidator::validText, this, &VXLineEdit::slotValidText);
    setValidator(slot);
}

// The validator installed last is the one in force, so both setters build the full pattern from
// class and length. The class [0-9] and length 8 give [0-9]{0,8}$ in either order of calls;
// without a length the limit is 300.
void VXLineEdit::setLimitText(QString charClass) {
    m_strLimitText = charClass;
    const QString pattern = charClass + (m_nMaxLength < 0 ? QStringLiteral("{0,300}$")
                                                          : QStringLiteral("{0,%1}$").arg(m_nMaxLength));
    installValidator(m_pLimitValidator, pattern);
}

// QLineEdit's own limit is left as it is. Overlong input is therefore refused by the validator,
// which reports it, instead of being cut without a word.
void VXLineEdit::setMaxLength(int n) {
    m_nMaxLength = n;
    const QString pattern = m_strLimitText.isEmpty() ? QStringLiteral("^.{0,%1}$").arg(n)
                                                     : m_strLimitText + QStringLiteral("{0,%1}$").arg(n);
    installValidator(m_pLengthValidator, pattern);
}

// Both texts are static, so a call on one field changes the messages of all fields.
void VXLineEdit::setLimitMessage(QString limitMsg, QString maxLengthMsg) {
    m_strLimitMsgText = limitMsg;
    m_strMaxLengthMsgText = maxLengthMsg;
}

void VXLineEdit::setPressedTextShowTip(int a, int b) {
    m_bTipOnPress = a > 0;
    m_nTipArg = b;
}

// The name abc becomes 3#abc with the flag and 2#abc without it. VXLabel adds a closing # to this.
void VXLineEdit::setName(QString name, bool flag) {
    setObjectName(QString(flag ? QStringLiteral("3") : QStringLiteral("2")) + QLatin1Char('#') + name);
}

void VXLineEdit::setText(const QString& text) {
    QLineEdit::setText(text);
    setCursorPosition(0);
}

void VXLineEdit::setDrawFullSelection(bool on) {
    m_bDrawFullSelection = on;
    if (on)
        update();
}

void VXLineEdit::setTextColor(QColor c, bool use) {
    if (!use) {
        delete m_pTextColor;
        m_pTextColor = nullptr;
        return;
    }
    if (!m_pTextColor)
        m_pTextColor = new QColor(c);
    else
        *m_pTextColor = c;
    update();
}

QColor VXLineEdit::getTextColor() {
    return m_pTextColor ? *m_pTextColor : QColor();
}

void VXLineEdit::allTimersReset() {
    if (m_pTipTimer && m_pTipTimer->isActive())
        m_pTipTimer->start();
    if (m_blinkTimer.isActive())
        m_blinkTimer.start();
}

// A limit below 1 means none. With a limit of 20, a text of 20 characters passes and one of 21 is
// reported.
bool VXLineEdit::checkMaxLength(QString& text) {
    if (m_nMaxLength < 1 || text.length() <= m_nMaxLength)
        return true;
    m_bOverLength = true;
    sendLimit(tr("You can only enter up to") + QString::number(m_nMaxLength) + tr("characters."), 4001);
    return false;
}

void VXLineEdit::removeTooltip() {
    delete m_pTip;
    m_pTip = nullptr;
}

void VXLineEdit::slotTimeOutToDeleteTip() {
    removeTooltip();
}

void VXLineEdit::slotTimeOutToShowTip() {
    if (text().isEmpty())
        return;
    // Tells mouseReleaseEvent that this press was used to read the tip and is not a click.
    m_bTipShownByPress = true;
    removeTooltip();
    VXToolTip::setArrowPos(m_pressGlobalPos);
    // The tip shows what the field shows: a masked field's tip is masked too.
    m_pTip = VXToolTip::showText(geometry(), displayText(), parentWidget(), 0x1020);
}

void VXLineEdit::slotHandleBlink() {
    m_bCaretOn = !m_bCaretOn;
    // The offset of 4 and the width of 2 have to match paintCaret, as just this strip is
    // repainted.
    const int x = cursorRect().left() + 4;
    update(QRect(x, 0, 2, height()));
}

void VXLineEdit::slotInvalidText(bool isShow, int length) {
    m_bLastInvalid = isShow;
    m_nLastLength = length;
    if (!isShow)
        return;
    // Length is tested first, so 21 characters against a limit of 20 are reported as too long even
    // if one of them is also refused. Otherwise a refusal is reported only when a character class
    // is set, and the network text, if there is one, takes the place of the general message. In
    // the length message the mark 1% is replaced by the limit.
    if (m_nMaxLength > 0 && m_nMaxLength < m_nLastLength) {
        QString msg = m_strMaxLengthMsgText;
        msg.replace(QStringLiteral("1%"), QString::number(m_nMaxLength));
        sendLimit(msg, 4002);
        logRefusal(QStringLiteral("4002, You can only enter up to ") + QString::number(m_nMaxLength) +
                   QStringLiteral("characters."));
    } else if (m_strLimitText.isEmpty()) {
        return;
    } else if (m_strNetworkLimitText.isEmpty()) {
        sendLimit(m_strLimitMsgText + QLatin1Char('\n') + kRefusedList, 4001);
        QString logged = kRefusedList;
        logged.insert(logged.length() - 1, QLatin1Char(' '));
        logRefusal(QStringLiteral("4001, The following characters cannot be entered. ") + logged);
    } else {
        sendLimit(m_strNetworkLimitText, 4003);
        logRefusal(m_strMessageLogText);
    }
}

void VXLineEdit::slotValidText(QString text) {
    // Code 0 goes with accepted text; the refusals use 4001 to 4003.
    sendLimit(text, 0);
}

bool VXLineEdit::event(QEvent* e) {
    if (vxcompat::isVidod(e))
        return vidodToMouse(this, static_cast<QTouchEvent*>(e), m_vidodPoints);
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter) {
        if (enterPressed())
            return true;
    }
    return QLineEdit::event(e);
}

bool VXLineEdit::eventFilter(QObject* obj, QEvent* e) {
    if (m_bSkinned && m_pTip &&
        (e->type() == QEvent::MouseButtonPress || e->type() == vxcompat::kVidodBegin)) {
        // When the press is on the tip itself, the tip is about to receive this event, so it is
        // hidden and not deleted under the delivery.
        if (obj == m_pTip)
            m_pTip->hide();
        else
            removeTooltip();
    }
    return false;
}

void VXLineEdit::customEvent(QEvent* e) {
    if (e->type() == VXInputContextFace::keyBoardClosedType()) {
        emit signalEntreComplete();
        m_bLastInvalid = false;
        setCursorPosition(0);
        return;
    }
    QLineEdit::customEvent(e);
}

bool VXLineEdit::enterPressed() {
    // After a refused input the first Enter is swallowed and the edit goes on. The mark is cleared
    // here, so a second Enter with no new refusal in between closes the keyboard and completes the
    // edit.
    if (m_bLastInvalid) {
        restartBlink();
        m_bLastInvalid = false;
        setCursorPosition(0);
        return true;
    }
    if (VXInputContextFace* ic = VXInputContextFace::current())
        ic->closeSoftKeyBoardWindow();
    emit signalEntreComplete();
    m_bLastInvalid = false;
    setCursorPosition(0);
    return false;
}

void VXLineEdit::restartBlink() {
    m_blinkTimer.stop();
    m_bCaretOn = true;
    m_blinkTimer.start(600);
}

void VXLineEdit::mousePressEvent(QMouseEvent* e) {
    removeTooltip();
    if (m_bTipOnPress) {
        if (!m_pTipTimer) {
            m_pTipTimer = new QTimer;
            connect(m_pTipTimer, &QTimer::timeout, this, &VXLineEdit::slotTimeOutToShowTip);
        }
        m_pTipTimer->setSingleShot(true);
        m_pTipTimer->start(m_nTipInterval);
    }
    m_pressGlobalPos = e->globalPos();
    QLineEdit::mousePressEvent(e);
}

void VXLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    removeTooltip();
    if (m_bTipOnPress && m_pTipTimer)
        m_pTipTimer->stop();
    // A press held long enough to bring up the tip ends here: no release signal is sent and
    // QLineEdit does not see the release.
    if (m_bTipShownByPress) {
        m_bTipShownByPress = false;
        return;
    }
    emit signalMouseReleaseEvent();
    QLineEdit::mouseReleaseEvent(e);
}

// QLineEdit edits in its own handler, which is not called, so key presses that arrive here change
// no text. Text has to come in through the input method.
void VXLineEdit::keyPressEvent(QKeyEvent*) {
    restartBlink();
}

void VXLineEdit::focusInEvent(QFocusEvent* e) {
    m_bFocused = true;
    m_bCaretOn = true;
    m_blinkTimer.start(600);
    update();
    QLineEdit::focusInEvent(e);
}

void VXLineEdit::focusOutEvent(QFocusEvent* e) {
    m_bFocused = false;
    m_blinkTimer.stop();
    emit signalFoucusOut();
    update();
    if (m_pTip)
        m_pTip->hide();
    QLineEdit::focusOutEvent(e);
    m_bLastInvalid = false;
}

void VXLineEdit::paintCaret(QPainter& p) {
    if (!hasFocus() || isReadOnly() || !m_bCaretOn)
        return;
    const QRect c = cursorRect();
    p.fillRect(QRect(c.left() + 4, c.top(), 2, c.height()), QColor(0, 232, 0));
}

void VXLineEdit::paintSelection(QPainter& p, const QRect& textRect, const QString& shown) {
    if (!hasSelectedText() || m_bDrawFullSelection)
        return;
    const QFontMetrics fm(font());
    const QRect whole = fm.boundingRect(textRect, static_cast<int>(alignment()), shown);
    // The selection refers to the full text, so it is cut to what is shown: with 12 characters
    // shown, a selection from 5 to 20 is painted from 5 to 12.
    const int start = qMin(selectionStart(), shown.length());
    const int end = qMin(selectionStart() + selectedText().length(), shown.length());
    if (end <= start)
        return;
    const int x0 = whole.left() + fm.horizontalAdvance(shown.left(start));
    const int x1 = whole.left() + fm.horizontalAdvance(shown.left(end));
    p.fillRect(QRect(x0, whole.top(), x1 - x0, whole.height()), QColor(23, 54, 163));
}

void VXLineEdit::paintEvent(QPaintEvent* e) {
    QLineEdit::paintEvent(e);
    if (!m_bSkinned)
        return;
    QPainter p(this);
    const int W = width();
    const int H = height();
    const QString folder = QStringLiteral(":/") + m_skinParts.value(0) + QLatin1Char('/');
    const int first = isReadOnly() ? 4 : !isEnabled() ? 7 : 1;
    const QImage left(folder + m_skinParts.value(first));
    const QImage centre(folder + m_skinParts.value(first + 1));
    const QImage right(folder + m_skinParts.value(first + 2));
    p.setPen(Qt::NoPen);
    // Covers what QLineEdit has just painted; without it the field's own text would show through
    // beneath the skinned one.
    p.fillRect(rect(), QColor(51, 51, 51));
    p.drawImage(QPoint(0, 0), left);
    p.drawImage(QRect(left.width(), 0, W - left.width() - right.width(), H), centre);
    p.drawImage(QPoint(W - right.width(), 0), right);

    const QRect textRect(QPoint(8, 0), QPoint(W - 9, H - 1));
    const QFontMetrics fm(font());
    // The shown text: masked in a password field (the skin is drawn over the line edit's own text).
    const QString visible = displayText();
    if (m_bDrawFullSelection && !visible.isEmpty()) {
        const QString el = fm.elidedText(visible, Qt::ElideRight, W - 13);
        const QRect b = fm.boundingRect(textRect, static_cast<int>(alignment()), el).adjusted(-2, 0, 2, 0);
        p.fillRect(b, QColor(23, 54, 163));
    }
    const QString shown = fm.elidedText(visible, Qt::ElideRight, W - 15);
    // Painted before the text so that the characters stay readable on top of the blue.
    paintSelection(p, textRect, shown);
    QColor colour = m_pTextColor   ? *m_pTextColor
                    : isReadOnly() ? QColor(200, 200, 200)
                    : !isEnabled() ? QColor(128, 128, 128)
                                   : QColor(220, 220, 220);
    QPen pen(colour);
    pen.setWidth(p.pen().width());
    p.setPen(pen);
    p.drawText(textRect, static_cast<int>(alignment()), shown);
    // Shortened text turns on the tip after a press of 700 milliseconds, and text that fits turns
    // it off. Each paint of a skinned field thus overwrites what setPressedTextShowTip chose.
    if (shown != visible) {
        m_bElided = true;
        m_nTipInterval = 700;
        m_bTipOnPress = true;
    } else {
        m_bElided = false;
        m_nTipInterval = -1;
        m_bTipOnPress = false;
    }
    paintCaret(p);
}

// ---------------------------------------------------------------------------------------------------

VXFileLineEdit::VXFileLineEdit(QWidget* parent) : QLineEdit(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(vxcompat::WA_AcceptVidodEvents);
    setFocusPolicy(Qt::ClickFocus);
}

bool VXFileLineEdit::event(QEvent* e) {
    if (vxcompat::isVidod(e))
        return vidodToMouse(this, static_cast<QTouchEvent*>(e), m_vidodPoints);
    return QLineEdit::event(e);
}

void VXFileLineEdit::customEvent(QEvent* e) {
    if (e->type() == VXInputContextFace::keyBoardClosedType()) {
        // For this field a closed keyboard means save; the event goes no further.
        emit signalSaveArchive();
        return;
    }
    QLineEdit::customEvent(e);
}

// ---------------------------------------------------------------------------------------------------

VXLabel::VXLabel(QWidget* parent) : QLabel(parent, Qt::WindowFlags()) {}

VXLabel::~VXLabel() {
    delete m_pRequestEvent;
}

// Opens the editor over the label. The first call creates it together with the event that requests
// the keyboard; later calls reuse both and only fill in name and text.
void VXLabel::textEdit(QString text, QString name) {
    const bool first = !m_pTextEdit;
    if (first) {
        m_pRequestEvent = new QEvent(QEvent::RequestSoftwareInputPanel);
        m_pTextEdit = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), this);
        m_pTextEdit->setStyleSheet(QStringLiteral("color: rgb(220, 220, 220)"));
    }
    m_pTextEdit->setName(name, false);
    m_pTextEdit->setObjectName(m_pTextEdit->objectName() + QLatin1Char('#'));
    if (first)
        m_pTextEdit->setStyleSheet(QStringLiteral("QLineEdit{background:white}"));
    m_pTextEdit->setMaxLength(20);
    m_pTextEdit->setText(text);
    m_pTextEdit->selectAll();
    if (first)
        m_pTextEdit->resize(size());
    // Repeated on every call without harm, because Qt drops an earlier installation of the same
    // filter before adding it.
    m_pTextEdit->installEventFilter(this);
    m_pTextEdit->setDrawFullSelection(true);
    m_pTextEdit->show();
    m_pTextEdit->setFocus(Qt::OtherFocusReason);
    if (VXInputContextFace* ic = VXInputContextFace::current())
        ic->setFocusWidget(m_pTextEdit);
    // Connected once, or each reopening would add another call of the slots per signal.
    if (first) {
        connect(m_pTextEdit, &QLineEdit::textChanged, this, &VXLabel::slotTextChanged);
        connect(m_pTextEdit, &VXLineEdit::signalEntreComplete, this, &VXLabel::slotSoftKyeBoardClose);
    }
    // Qt 5's application object keeps the request from the editor; the context takes it directly.
    if (VXInputContextFace* ic = VXInputContextFace::current())
        ic->filterEvent(m_pRequestEvent);
}

QString VXLabel::getName() {
    return m_pTextEdit ? m_pTextEdit->text() : QString();
}

bool VXLabel::EnterOrReturnKey() {
    if (!m_pTextEdit)
        return false;
    QString t = m_pTextEdit->text();
    const QFontMetrics fm(font());
    // Only the label gets the shortened text. The editor keeps the full one, and getName returns
    // that.
    if (fm.horizontalAdvance(t) > width() - 1)
        t = fm.elidedText(t, Qt::ElideRight, width());
    setText(t);
    emit textEditEnd();
    m_pTextEdit->hide();
    return true;
}

// Abandons the edit: the label keeps its old text and textEditEnd is not sent. Losing the focus
// takes the same path, so a touch elsewhere that moves the focus also discards what was typed.
bool VXLabel::escapeKey() {
    if (!m_pTextEdit)
        return false;
    m_pTextEdit->hide();
    return true;
}

bool VXLabel::focusOut() {
    return escapeKey();
}

void VXLabel::TimerReset() {
    if (m_pTextEdit)
        m_pTextEdit->allTimersReset();
}

void VXLabel::slotSoftKyeBoardClose() {
    EnterOrReturnKey();
}

bool VXLabel::eventFilter(QObject* obj, QEvent* e) {
    // Acts only on the label's own editor and lets the event continue. An editor that is already
    // hidden is not treated as losing focus.
    if (obj == m_pTextEdit && m_pTextEdit) {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
            escapeKey();
        else if (e->type() == QEvent::FocusOut && m_pTextEdit->isVisible())
            focusOut();
    }
    return QLabel::eventFilter(obj, e);
}
