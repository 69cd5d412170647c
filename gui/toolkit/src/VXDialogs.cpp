/*
 * Paints frameless dialogs from a nine-piece skin and runs the message box built on them. A
 * VXDialog can move to a centre point shared by all dialogs when shown, and it records itself in a
 * static pointer until it is hidden. VXMessageDialog creates its parts at fixed pixel positions
 * chosen by the design. It takes its texts, font and buttons before it is shown, because showEvent
 * measures the detail text and stretches the dialog to hold it. Releasing a button stores its
 * caption in m_strButtonInfo and closes the dialog, so the caption is the answer.
 */
#include <vxtoolkit/VXDialogs.h>

#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

int VXDialog::mCenterX = 0;
int VXDialog::mCentery = 0;
VXDialog* VXDialog::mCurrentDialog = nullptr;

// ---- VXDialog ----

VXDialog::VXDialog(QWidget* parent, bool centerOnShow, bool notCurrent)
    : QDialog(parent), m_bCenterOnShow(centerOnShow), m_bNotCurrent(notCurrent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

VXDialog::~VXDialog() {
    if (!m_bNotCurrent)
        mCurrentDialog = nullptr;
    // The mask is also a child of the dialog; deleting it here takes it off the child list, so Qt
    // does not delete it again.
    delete m_pMask;
}

void VXDialog::SetCenterPoint(int x, int y) {
    mCenterX = x;
    mCentery = y;
}

VXDialog* VXDialog::getCurrentDialog(VXDialog** out) {
    if (out)
        *out = mCurrentDialog;
    return mCurrentDialog;
}

void VXDialog::ShowORHideMask(bool show) {
    if (!m_pMask) {
        m_pMask = new QWidget(this);
        // Sized once, for the dialog as it is now.
        m_pMask->resize(width() - 17, height() - 15);
        QPalette p = m_pMask->palette();
        p.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(0, 0, 0, 166)));
        m_pMask->setPalette(p);
        m_pMask->setAutoFillBackground(true);
        // Together with the size above this leaves 9 pixels free at the left, 17 - 9 = 8 at the
        // right, 6 at the top and 15 - 6 = 9 at the bottom, so the rim of the frame is not dimmed.
        m_pMask->move(9, 6);
        m_pMask->raise();
        m_pMask->hide();
    }
    if (show && m_pMask->isHidden())
        m_pMask->show();
    else if (!show && !m_pMask->isHidden())
        m_pMask->hide();
}

void VXDialog::showEvent(QShowEvent* e) {
    ShowORHideMask(false);
    if (m_bCenterOnShow)
        move(mCenterX - width() / 2, mCentery - height() / 2);
    if (!m_bNotCurrent)
        mCurrentDialog = this;
    QDialog::showEvent(e);
    activateWindow();
}

void VXDialog::hideEvent(QHideEvent* e) {
    if (!m_bNotCurrent)
        mCurrentDialog = nullptr;
    QWidget::hideEvent(e);
}

void VXDialog::keyReleaseEvent(QKeyEvent* e) {
    QWidget::keyReleaseEvent(e);
}

// Corners keep their own width, edges are stretched in one direction and the centre in both. The
// middle row starts below uc but takes its height from ul and bl, so the three upper images must
// share one height, and so must the three lower ones, or the rows leave gaps or overlap.
void VXDialog::paintFrame(QPainter& painter) {
    auto image = [](const char* name) { return QPixmap(QStringLiteral(":/Dialog/%1").arg(QLatin1String(name))); };
    const QPixmap ul = image("dialog_base_Upper_Left");
    const QPixmap uc = image("dialog_base_Upper_Center");
    const QPixmap ur = image("dialog_base_Upper_Right");
    const QPixmap ml = image("dialog_base_Middle_Left");
    const QPixmap mc = image("dialog_base_Middle_Center");
    const QPixmap mr = image("dialog_base_Middle_Right");
    const QPixmap bl = image("dialog_base_bottom_Left");
    const QPixmap bc = image("dialog_base_bottom_Center");
    const QPixmap br = image("dialog_base_bottom_Right");
    const int W = width();
    const int H = height();
    const int middleH = H - ul.height() - bl.height();
    painter.drawPixmap(0, 0, ul);
    painter.drawPixmap(QRect(ul.width(), 0, W - ul.width() - ur.width(), uc.height()), uc);
    painter.drawPixmap(QRect(W - ur.width(), 0, ur.width(), uc.height()), ur);
    painter.drawPixmap(QRect(0, uc.height(), ml.width(), middleH), ml);
    painter.drawPixmap(QRect(ml.width(), uc.height(), W - ml.width() - mr.width(), middleH), mc);
    painter.drawPixmap(QRect(W - mr.width(), uc.height(), mr.width(), middleH), mr);
    painter.drawPixmap(QRect(0, H - bl.height(), bl.width(), bl.height()), bl);
    painter.drawPixmap(QRect(bl.width(), H - bl.height(), W - bl.width() - br.width(), bl.height()), bc);
    painter.drawPixmap(QRect(W - br.width(), H - bl.height(), br.width(), bl.height()), br);
}

void VXDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter);
}

// ---- VXMessageDialog ----

namespace {
// The first part is followed by 18 image names in groups of left, centre and right: rest, pressed
// and disabled, first for the plain and then for the selected look. The parts carry no keys, so
// their order has to stay.
const char kButtonSkin[] =
    "Buttons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";

int pick(int column, int a, int b, int c) {
    return column == 0 ? a : column == 1 ? b : c;
}

// Changes the caller's font object itself. The widget keeps a copy, so a later size set on the
// same object does not reach widgets handled before.
void setPixelFont(QFont* font, int pixels, QWidget* w) {
    font->setPixelSize(pixels);
    if (w)
        w->setFont(*font);
}
} // namespace

int VXMessageDialog::column() const {
    switch (m_eDesignType) {
    case DESIGN_SMALL:
    case DESIGN_SMALL_PROGRESS:
        return 0;
    case DESIGN_MEDIUM:
    case DESIGN_MEDIUM_PROGRESS:
        return 1;
    default:
        return 2;
    }
}

// Knows the button designs only: a small progress design would yield 727 too. showEvent calls this
// just for dialogs without a progress bar.
int VXMessageDialog::dialogWidth() const {
    return m_eDesignType == DESIGN_SMALL ? 463 : m_eDesignType == DESIGN_MEDIUM ? 720 : 727;
}

// Left edges of the button slots, counted from the right. Slots are 138 apart, a 128 pixel button
// plus a gap of 10, and the first one ends 23 pixels before the dialog's right edge, as in 463 -
// (312 + 128) = 23.
QList<int> VXMessageDialog::buttonXs(DesignType design) {
    if (design == DESIGN_SMALL)
        return {312, 174};
    if (design == DESIGN_MEDIUM)
        return {569, 431};
    return {576, 438, 300, 162, 24};
}

VXMessageDialog::VXMessageDialog(QWidget* parent, DesignType design, bool centerOnShow)
    : VXDialog(parent, centerOnShow, true), m_eDesignType(design) {
    setModal(true);
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // 274 is the height for two detail lines and has to agree with showEvent, where 2 * 28 + 218 =
    // 274.
    setFixedSize(design == DESIGN_SMALL ? 463 : design == DESIGN_MEDIUM ? 720 : 727, 274);
    layoutTitle();
    layoutText();
    layoutDetail();
    layoutButtons();
    m_buttonList << m_pBtnA << m_pBtnB;
    if (m_pBtnC)
        m_buttonList << m_pBtnC << m_pBtnD << m_pBtnE;
    wireButtons();
    connect(m_pDetailText, &QTextEdit::selectionChanged, this, &VXMessageDialog::slotSelectionChanged);
}

// Builds the progress variant, which has a bar instead of buttons A to E. m_buttonList stays
// empty, so addButton does nothing here, and a button comes in through setCancelButton.
VXMessageDialog::VXMessageDialog(_tagMessage& record, QWidget* parent, bool centerOnShow)
    : VXDialog(parent, centerOnShow, true), m_eDesignType(static_cast<DesignType>(record.design)) {
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(m_eDesignType == DESIGN_SMALL_PROGRESS ? 463 : m_eDesignType == DESIGN_MEDIUM_PROGRESS ? 720 : 727,
                 306);
    layoutTitle();
    layoutText();
    layoutDetail();
    const VXProgressBar::BarType type = m_eDesignType == DESIGN_MEDIUM_PROGRESS  ? VXProgressBar::BAR_MIDDLE
                                        : m_eDesignType == DESIGN_LARGE_PROGRESS ? VXProgressBar::BAR_LARGE
                                                                                 : VXProgressBar::BAR_SMALL;
    m_pProgressBar = new VXProgressBar(this, type);
    m_pProgressBar->move(33, 199);
    m_pProgressBar->setTextVisible(false);
    m_pProgressBar->setRange(0, 100);
    m_pProgressBar->setValue(0);
    m_pProgressBar->show();
    setText(record, false);
    m_pIconWidget->setStyleSheet(QStringLiteral("QWidget{ border-image : url(:/ErrorMsgType/Msg_info)}"));
    connect(m_pDetailText, &QTextEdit::selectionChanged, this, &VXMessageDialog::slotSelectionChanged);
}

VXMessageDialog::~VXMessageDialog() {
    if (m_pLoadingTimer)
        m_pLoadingTimer->stop();
    delete m_pLoadingTimer;
    // Every other part is a child of the dialog and goes with it.
}

// The number label starts where the title ends: 22 + 336 = 358, 22 + 593 = 615 and 22 + 600 = 622.
// A title width changed here needs the matching change below.
void VXMessageDialog::layoutTitle() {
    const int c = column();
    m_pTitleLabel = new QLabel(this);
    m_pTitleLabel->move(22, 25);
    m_pTitleLabel->setFixedSize(pick(c, 336, 593, 600), 30);
    m_pTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTitleLabel->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));
    m_pNumberLabel = new QLabel(this);
    m_pNumberLabel->move(pick(c, 358, 615, 622), 27);
    m_pNumberLabel->setFixedSize(86, 27);
    m_pNumberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pNumberLabel->setStyleSheet(QStringLiteral("QLabel{color: rgb(178, 178, 178);}"));
}

void VXMessageDialog::layoutText() {
    const int c = column();
    m_pIconWidget = new QWidget(this);
    m_pIconWidget->setGeometry(24, 72, 54, 54);
    m_pTextLabel = new QLabel(this);
    m_pTextLabel->move(82, 89);
    m_pTextLabel->setFixedSize(pick(c, 358, 615, 622), 30);
    m_pTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTextLabel->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));
}

// The height of 64 is two lines of 28 plus the document's default margin of 4 above and below;
// showEvent takes the same 8 off before it counts lines.
void VXMessageDialog::layoutDetail() {
    m_pDetailText = new QTextEdit(this);
    m_pDetailText->move(79, 127);
    m_pDetailText->setFixedSize(pick(column(), 361, 618, 625), 64);
    m_nLineCount = 2;
    m_pDetailText->setFocusPolicy(Qt::NoFocus);
    m_pDetailText->setStyleSheet(
        QStringLiteral("border: 0px;color: rgb(220, 220, 220);background-color:rgb(51, 51, 51)"));
    m_pDetailText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pDetailText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pDetailText->setReadOnly(true);
    m_pDetailText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_pDetailText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QTextCursor cursor = m_pDetailText->textCursor();
    QTextBlockFormat block = cursor.blockFormat();
    block.setLineHeight(28, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(block);
    m_pDetailText->setTextCursor(cursor);
    // An empty widget over the text paints nothing but receives the mouse first, which keeps the
    // user from selecting the text. It has to be created after the text box to lie above it, and
    // showEvent resizes both together.
    m_pDetailCover = new QWidget(this);
    m_pDetailCover->setGeometry(m_pDetailText->geometry());
}

// The number of buttons made has to agree with the entries buttonXs returns, two or five, because
// make indexes that list directly.
void VXMessageDialog::layoutButtons() {
    const bool five = m_eDesignType != DESIGN_SMALL && m_eDesignType != DESIGN_MEDIUM;
    const QList<int> xs = buttonXs(m_eDesignType);
    auto make = [&](int index) {
        auto* b = new VXPushbutton(QString::fromLatin1(kButtonSkin), this);
        b->setGeometry(xs[index], 200, 128, 48);
        b->setTextMargin(3);
        b->setTextAlignment(Qt::AlignCenter);
        b->setStyleSheet(QStringLiteral("QWidget{color:rgb(0,0,0);}"));
        b->hide();
        return b;
    };
    m_pBtnA = make(0);
    m_pBtnB = make(1);
    if (five) {
        m_pBtnC = make(2);
        m_pBtnD = make(3);
        m_pBtnE = make(4);
    }
}

void VXMessageDialog::wireButtons() {
    using Released = void (VidodEventButton::*)(bool);
    const Released released = &VidodEventButton::signalReleased;
    struct Wire {
        VXPushbutton* b;
        void (VXMessageDialog::*onPressed)();
        void (VXMessageDialog::*onReleased)(bool);
    };
    const Wire wires[] = {{m_pBtnA, &VXMessageDialog::slotBtnAPressed, &VXMessageDialog::slotBtnAReleased},
                          {m_pBtnB, &VXMessageDialog::slotBtnBPressed, &VXMessageDialog::slotBtnBReleased},
                          {m_pBtnC, &VXMessageDialog::slotBtnCPressed, &VXMessageDialog::slotBtnCReleased},
                          {m_pBtnD, &VXMessageDialog::slotBtnDPressed, &VXMessageDialog::slotBtnDReleased},
                          {m_pBtnE, &VXMessageDialog::slotBtnEPressed, &VXMessageDialog::slotBtnEReleased}};
    for (const Wire& w : wires) {
        if (!w.b)
            continue;
        connect(w.b, &QAbstractButton::pressed, this, w.onPressed);
        connect(w.b, released, this, w.onReleased);
    }
}

// Keeps the pointer, not a copy, so the font has to live as long as makeLoadingIcon and
// setCheckBox may use it. Its pixel size is changed on the way and left at 24.
void VXMessageDialog::setFont(QFont* font) {
    m_pFont = font;
    if (!font)
        return;
    setPixelFont(font, 24, m_pTitleLabel);
    m_pTitleLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    m_pTitleLabel->setIndent(2);
    // The margin of -2 moves the label's area left by as much as the indent moves the text right,
    // so the text begins at the label's edge.
    m_pTitleLabel->setContentsMargins(-2, 0, 0, 0);
    setPixelFont(font, 20, m_pNumberLabel);
    m_pNumberLabel->setAlignment(Qt::AlignBottom | Qt::AlignRight);
    m_pNumberLabel->setIndent(5);
    m_pNumberLabel->setContentsMargins(-5, 0, 0, 0);
    setPixelFont(font, 24, m_pTextLabel);
    m_pTextLabel->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
    m_pTextLabel->setIndent(2);
    m_pTextLabel->setContentsMargins(-2, 0, 0, 0);
    setPixelFont(font, 20, m_pDetailText);
    font->setPixelSize(24);
    for (VXPushbutton* b : {m_pBtnA, m_pBtnB, m_pBtnC, m_pBtnD, m_pBtnE})
        if (b)
            b->setFont(*font);
}

// Call it before the dialog is shown, as the detail text is measured in showEvent and not here.
void VXMessageDialog::setText(_tagMessage& record, bool withLoadingIcon) {
    m_pTitleLabel->setText(record.title);
    m_pNumberLabel->setText(record.number);
    m_pTextLabel->setText(record.message);
    m_pDetailText->setText(record.detail);
    QTextCursor cursor = m_pDetailText->textCursor();
    QTextBlockFormat current = cursor.blockFormat();
    current.setTextIndent(0);
    current.setLineHeight(28, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(current);
    QTextDocument* doc = m_pDetailText->document();
    // Line height belongs to a paragraph, so each block of the new text is formatted. A block left
    // out would keep another line height and upset the count in showEvent.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        QTextCursor c(b);
        QTextBlockFormat f = b.blockFormat();
        f.setTopMargin(-5);
        f.setLeftMargin(-5);
        f.setTextIndent(0);
        f.setLineHeight(28, QTextBlockFormat::FixedHeight);
        c.setBlockFormat(f);
    }
    if (withLoadingIcon)
        makeLoadingIcon(record.detail);
}

void VXMessageDialog::makeLoadingIcon(const QString& text) {
    QFont font = m_pFont ? *m_pFont : (parentWidget() ? parentWidget()->font() : QWidget::font());
    font.setPixelSize(20);
    const QRegularExpression breaks(QStringLiteral("\n|<p>"));
    const int at = text.indexOf(breaks);
    const QString firstLine = at < 0 ? text : text.left(at);
    const int w = QFontMetrics(font).horizontalAdvance(firstLine);
    if (!m_pLoadingIcon)
        m_pLoadingIcon = new QWidget(this);
    m_pLoadingIcon->setGeometry(w + 97, 124, 36, 36);
    m_pLoadingIcon->setStyleSheet(QStringLiteral("QWidget{ border-image : url(:/Views/Loading_Icon-01)}"));
    m_nLoadingFrame = 1;
    if (!m_pLoadingTimer) {
        m_pLoadingTimer = new QTimer();
        connect(m_pLoadingTimer, &QTimer::timeout, this, &VXMessageDialog::slotUpdateLoadingIcon);
    }
}

// Cycles through eight images. makeLoadingIcon sets the first; counter values 1 to 7 then show
// images 2 to 8, and 8 shows image 1 and puts the counter back to 1. At 200 milliseconds a step, a
// full turn takes 1.6 seconds.
void VXMessageDialog::slotUpdateLoadingIcon() {
    if (!m_pLoadingIcon)
        return;
    const int f = m_nLoadingFrame;
    m_nLoadingFrame = f + 1;
    int image = 1;
    if (f >= 1 && f <= 7) {
        image = f + 1;
    } else if (f != 0) {
        m_nLoadingFrame = 1;
    }
    m_pLoadingIcon->setStyleSheet(
        QStringLiteral("QWidget{ border-image : url(:/Views/Loading_Icon-%1)}").arg(image, 2, 10, QLatin1Char('0')));
}

void VXMessageDialog::addButton(QString text) {
    // Beyond the design's last slot the text has nowhere to go.
    if (m_nButtonCount >= m_buttonList.size())
        return;
    VXPushbutton* b = m_buttonList[m_nButtonCount];
    b->setText(text);
    b->show();
    ++m_nButtonCount;
}

// The text is the caption of one more button, not of the check box. Box and label may each be
// null; otherwise they become children and are destroyed with the dialog.
void VXMessageDialog::setCheckBox(VXCheckbox* box, QLabel* label, QString text) {
    addButton(text);
    if (label) {
        label->setStyleSheet(QStringLiteral("QLabel{color: rgb(220, 220, 220);}"));
        label->setParent(this);
    }
    if (box) {
        box->setParent(this);
        box->setFixedSize(36, 36);
        box->move(25, 206);
    }
    if (m_pFont) {
        m_pFont->setPixelSize(20);
        if (label)
            label->setFont(*m_pFont);
    }
    if (label)
        label->move(69, 209);
    m_pCheckBox = box;
    m_pCheckLabel = label;
}

bool VXMessageDialog::isCheckedCheckBox() const {
    return m_pCheckBox && m_pCheckBox->isChecked();
}

void VXMessageDialog::setCancelButton(VXPushbutton* button) {
    m_pCancelButton = button;
    if (!button)
        return;
    connect(button, &QAbstractButton::pressed, this, &VXMessageDialog::slotBtnCancelPressed);
    connect(button, &QAbstractButton::released, this, &VXMessageDialog::slotBtnCancelReleased);
    button->setParent(this);
    button->setGeometry(pick(column(), 312, 569, 576), 232, 128, 48);
    button->setTextMargin(3);
    button->setEnabled(true);
}

void VXMessageDialog::setMsgType(QString styleSheet) {
    m_pIconWidget->setStyleSheet(styleSheet);
}

void VXMessageDialog::setValue(int value) {
    if (m_pProgressBar)
        m_pProgressBar->setValue(value);
}

void VXMessageDialog::slotBtnAPressed() {
    m_pBtnA->changeButtonState(BUTTON_STATE_PRESSED);
}
void VXMessageDialog::slotBtnBPressed() {
    m_pBtnB->changeButtonState(BUTTON_STATE_PRESSED);
}
void VXMessageDialog::slotBtnCPressed() {
    if (m_pBtnC)
        m_pBtnC->changeButtonState(BUTTON_STATE_PRESSED);
}
void VXMessageDialog::slotBtnDPressed() {
    if (m_pBtnD)
        m_pBtnD->changeButtonState(BUTTON_STATE_PRESSED);
}
void VXMessageDialog::slotBtnEPressed() {
    if (m_pBtnE)
        m_pBtnE->changeButtonState(BUTTON_STATE_PRESSED);
}
void VXMessageDialog::slotBtnCancelPressed() {
    if (m_pCancelButton)
        m_pCancelButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void VXMessageDialog::buttonReleased(VXPushbutton* button, bool outside) {
    if (!button)
        return;
    button->changeButtonState(BUTTON_STATE_REST);
    if (outside)
        return;
    // Stored before close, because closing ends a running exec and the answer has to be in place
    // by then. QDialog treats close as a rejection, so the caption, not the result code, tells the
    // buttons apart, and captions within one dialog have to differ.
    m_strButtonInfo = button->text();
    close();
}

void VXMessageDialog::slotBtnAReleased(bool outside) {
    buttonReleased(m_pBtnA, outside);
}
void VXMessageDialog::slotBtnBReleased(bool outside) {
    buttonReleased(m_pBtnB, outside);
}
void VXMessageDialog::slotBtnCReleased(bool outside) {
    buttonReleased(m_pBtnC, outside);
}
void VXMessageDialog::slotBtnDReleased(bool outside) {
    buttonReleased(m_pBtnD, outside);
}
void VXMessageDialog::slotBtnEReleased(bool outside) {
    buttonReleased(m_pBtnE, outside);
}
// Restores the look only. It neither closes the dialog nor sets m_strButtonInfo, so acting on a
// cancel needs another connection on the button.
void VXMessageDialog::slotBtnCancelReleased() {
    if (m_pCancelButton)
        m_pCancelButton->changeButtonState(BUTTON_STATE_REST);
}

// Collapses a new selection to its end. Setting the cursor can raise selectionChanged again, and
// the test for a selection stops that second round.
void VXMessageDialog::slotSelectionChanged() {
    QTextCursor c = m_pDetailText->textCursor();
    if (!c.hasSelection())
        return;
    c.setPosition(c.selectionEnd(), QTextCursor::MoveAnchor);
    m_pDetailText->setTextCursor(c);
}

void VXMessageDialog::showEvent(QShowEvent* e) {
    const qreal docHeight = m_pDetailText->document()->size().height();
    // Takes off the 8 pixels of document margin and rounds up to whole lines: a height of 92
    // leaves 84, which is 3 lines, while 93 leaves 85 and counts as 4.
    const int n = static_cast<int>(docHeight - 8.0);
    const int lines = n / 28 + (n % 28 > 0 ? 1 : 0);
    m_nLineCount = lines;
    // Only the button designs grow: the progress designs keep bar and cancel button where they are.
    const bool buttonDesign = m_pProgressBar == nullptr;
    // For 3 lines the dialog becomes 3 * 28 + 218 = 302 high and the lower parts move down by 28.
    // Positions are worked out from fixed base values, so a repeated show does not add the offset
    // twice.
    if (lines > 2 && buttonDesign) {
        setFixedSize(dialogWidth(), lines * 28 + 218);
        m_pDetailText->setFixedHeight(static_cast<int>(2 * m_pDetailText->frameWidth() + docHeight));
        m_pDetailCover->setFixedSize(m_pDetailText->size());
        const int o = lines * 28 - 56;
        if (m_pCheckBox)
            m_pCheckBox->move(25, 206 + o);
        if (m_pCheckLabel)
            m_pCheckLabel->move(69, 209 + o);
        const QList<int> xs = buttonXs(m_eDesignType);
        VXPushbutton* const all[] = {m_pBtnA, m_pBtnB, m_pBtnC, m_pBtnD, m_pBtnE};
        // The two-button designs have just two entries in xs; C to E are null there, so the test
        // keeps xs[i] within the list.
        for (int i = 0; i < 5; ++i)
            if (all[i])
                all[i]->move(xs[i], 200 + o);
    }
    if (m_pLoadingIcon && m_pLoadingTimer) {
        m_pLoadingTimer->stop();
        m_pLoadingTimer->start(200);
    }
    // Comes after the resize so that the final height counts: a parent at (100, 50) sized 1280 by
    // 800 and a dialog of 720 by 274 give (380, 313).
    if (QWidget* p = parentWidget()) {
        const QRect g = p->geometry();
        move(g.x() + g.width() / 2 - width() / 2, g.y() + g.height() / 2 - height() / 2);
    }
    // Goes straight to QWidget, so the move to the shared centre point in VXDialog::showEvent does
    // not replace the position just set.
    QWidget::showEvent(e);
}

void VXMessageDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintFrame(painter);
    const QPixmap separator(QStringLiteral(":/Separator_H"));
    // A width of zero would leave x unchanged in the loop below, which would then never end.
    if (separator.isNull() || separator.width() <= 0)
        return;
    // Each limit is the dialog width less 12, such as 463 - 12 = 451. It bounds where a tile
    // starts, so the last one may reach past it.
    const int limit = (m_eDesignType == DESIGN_MEDIUM || m_eDesignType == DESIGN_MEDIUM_PROGRESS)  ? 708
                      : (m_eDesignType == DESIGN_LARGE || m_eDesignType == DESIGN_LARGE_PROGRESS) ? 715
                                                                                                   : 451;
    for (int x = 13; x < limit; x += separator.width())
        painter.drawPixmap(x, 60, separator);
}
