/*
 * Runs a font size row: an editable list box with its own text field, and two buttons that step
 * through a size table. m_sizeList holds the sizes being edited: a listed or typed size overwrites
 * all entries, a step moves each entry by itself, and both end in sizeChange. A double click or
 * double tap starts typing; Enter or the closing keyboard leads to finishEditing, which applies
 * the text or restores the old one. m_skipNextIndexChange keeps index changes made by the code
 * from counting as a user's choice. One application-wide event filter handles touches, painting
 * and field input.
 */
#include <titler/SizeToolBox.h>

#include "PopupTouch.h"
#include "StyleToolSkins.h"

#include <titler/MessageBoxController.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXTickSource.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTouchEvent>

#include <algorithm>

// The same limits appear in REGEXP_VALUE and as the first and last entry of TOTAL_SIZELIST, so all
// three have to change together.
const int SizeToolBox::MAXSIZE = 999;
const int SizeToolBox::MINSIZE = 20;
const int SizeToolBox::DEFAULT_SIZE = 64;
const int SizeToolBox::SIZELABEL_WIDTH = 100;
const int SizeToolBox::WIDGET_HEIGHT = 48;
const int SizeToolBox::NEXTBTN_WIDTH = 73;
const int SizeToolBox::PREVIOUSBTN_WIDTH = 73;
const int SizeToolBox::LAYOUT_SPACING = 0;
const int SizeToolBox::LAYOUT_MARGIN = 0;
const int SizeToolBox::SPACING_BETWEEN_SIZELABEL_AND_COMBOBOX = 12;
const int SizeToolBox::COMBOBOX_WIDTH = 71;
const int SizeToolBox::SPACING_BETWEEN_COMBOBOX_AND_PTLABEL = 9;
const int SizeToolBox::SWITCHSEPARATOR_WIDTH = 3;
// The number of entries in TOTAL_SIZELIST, as COMBOBOX_MAXCOUNT is for COMBOBOX_SIZELIST. The
// second is also the number of visible rows, so the list opens without scrolling.
const int SizeToolBox::MAX_COUNT = 29;
const int SizeToolBox::COMBOBOX_MAXCOUNT = 13;
const char* const SizeToolBox::SIZE_LABEL_REST_STYLE = "QLabel {color:rgb(220, 220, 220); font:24px;}";
const char* const SizeToolBox::SIZE_LABEL_DISABLED_STYLE = "QLabel {color:rgb(118, 118, 118); font:24px;}";
const char* const SizeToolBox::PT_LABEL_REST_STYLE = "QLabel {color:rgb(220, 220, 220); font:20px;}";
const char* const SizeToolBox::PT_LABEL_DISABLED_STYLE = "QLabel {color:rgb(118, 118, 118); font:20px;}";
const char* const SizeToolBox::PREVIOUSBTN_ICON_PATH = ":/TextToolPanel_Buttons/Icon_SizeDown";
const char* const SizeToolBox::NEXTBTN_ICON_PATH = ":/TextToolPanel_Buttons/Icon_SizeUp";
const char* const SizeToolBox::PREVIOUSBTN_ICON_DISABLED_PATH =
    ":/TextToolPanel_Buttons/Icon_SizeDown_Disabled";
const char* const SizeToolBox::NEXTBTN_ICON_DISABLED_PATH = ":/TextToolPanel_Buttons/Icon_SizeUp_Disabled";
const QSize SizeToolBox::ICON_SIZE(48, 48);
const char* const SizeToolBox::SWITCHSEPARATOR_STYLE =
    "border:0px; background-image:url(:/TextToolPanel_Buttons/Button_48_switch_separator)";
const char* const SizeToolBox::SWITCHSEPARATOR_DISABLED_STYLE =
    "border:0px; background-image:url(:/TextToolPanel_Buttons/Button_48_Disabled_switch_separator)";
// Accepts 20 to 99 or 100 to 999, with no sign, space or leading zero: "20" and "999" pass, while
// "19", "040" and "1000" do not. Nor does a mixed text such as "40+".
const char* const SizeToolBox::REGEXP_VALUE = "(^[2-9][0-9]{1}$)|(^[1-9][0-9][0-9]$)";
const char* const SizeToolBox::COMBOBOX_SIZELIST[] = {"32", "36", "40", "44", "48", "54", "60",
                                                      "64", "66", "72", "80", "88", "96"};
// The sizes the step buttons walk through. They must stay in rising order, because stepped() takes
// the first larger entry going up and the last smaller one going down. The shorter list above is
// what the drop-down offers.
const char* const SizeToolBox::TOTAL_SIZELIST[] = {
    "20", "24",  "28",  "32",  "36",  "40",  "44",  "48",  "54",  "60",  "64",  "66",  "72",  "80", "88",
    "96", "115", "138", "166", "199", "239", "287", "344", "413", "496", "595", "714", "857", "999"};

// ---- validator ------------------------------------------------------------------------------

ComboxLineEditRegExpValidator::ComboxLineEditRegExpValidator(const QRegExp& rx, QObject* parent)
    : QRegExpValidator(rx, parent) {}

ComboxLineEditRegExpValidator::ComboxLineEditRegExpValidator(QObject* parent) : QRegExpValidator(parent) {}

// Turns the usual three answers into two. For "4" the base class says Intermediate, as more digits
// could make it fit; here that counts as Invalid and validText(false) goes out. So setValid hears
// true for a complete size and false for anything else.
QValidator::State ComboxLineEditRegExpValidator::validate(QString& text, int& pos) const {
    if (QRegExpValidator::validate(text, pos) == QValidator::Acceptable) {
        emit validText(true);
        return QValidator::Acceptable;
    }
    emit validText(false);
    return QValidator::Invalid;
}

// ---- field ----------------------------------------------------------------------------------

SizeBoxLineEdit::SizeBoxLineEdit(QWidget* parent) : QLineEdit(parent) {}

// State 1 draws the text in the bright color, other values in the dim one. It is set along with
// the box's state by changeSizeComboxState.
void SizeBoxLineEdit::changeLineEditState(int state) {
    m_state = state;
    update();
}

// The base class places the cursor first; selecting afterwards means that a click leaves the whole
// text selected, ready to be typed over.
void SizeBoxLineEdit::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    selectAll();
}

// Replaces QLineEdit's own painting, so no frame, cursor or partial selection is drawn. The text
// is measured in the 20 pixel font and centered on the field, clipped to the contents area.
void SizeBoxLineEdit::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(20);
    p.setFont(f);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect clip = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    clip = clip.marginsRemoved(textMargins());
    p.setClipRect(clip);
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(text());
    const QPoint c = rect().center();
    QRect textRect(0, 0, w, fm.height());
    textRect.moveCenter(c);
    // The highlight is drawn before the text so that the text stays on top. A read-only field,
    // which is one not being edited, has none.
    if (isEnabled() && !isReadOnly()) {
        // While editing the whole text always shows as selected.
        QRect highlight(0, 0, w, cursorRect().height());
        highlight.moveCenter(c);
        p.setPen(Qt::NoPen);
        p.fillRect(highlight, QColor(23, 54, 163));
    }
    QPen pen = p.pen();
    pen.setColor(m_state == 1 ? QColor(220, 220, 220) : QColor(102, 102, 102));
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    p.drawText(textRect, Qt::AlignCenter, text());
}

// ---- the row --------------------------------------------------------------------------------

SizeToolBox::SizeToolBox(QWidget* parent) : QWidget(parent) {
    texttools::registerTypes();
    // Measures the gap between two taps. While it runs, a second touch on the field counts as a
    // double click; see fieldEvent.
    m_pTapTimer = new VXTickTimer(this);
    m_pTapTimer->setSingleShot(true);
    m_pTapTimer->setInterval(350);
    // Three disabled pieces come first, then three enabled ones, each as left, center, pull-down.
    // paintSizeBox finds a set at state times 3, so this order is fixed.
    m_sizeBoxImages = {QStringLiteral(":/TextToolPanel_TextBox/TextBox_Edittable_Disable_Left"),
                       QStringLiteral(":/TextToolPanel_TextBox/TextBox_Edittable_Disable_Center"),
                       QStringLiteral(":/TextToolPanel_TextBox/TextBox_Edittable_Disable_pulldown"),
                       QStringLiteral(":/TextToolPanel_TextBox/TextBox_Edittable_Left"),
                       QStringLiteral(":/TextToolPanel_TextBox/TextBox_Edittable_Center"),
                       QStringLiteral(":/TextToolPanel_TextBox/TextBox_Edittable_Pulldown")};
    // The widgets come first, as the next calls use them. The connections come last, so filling
    // the list and setting the first look cannot reach fontSizeChanged.
    createWidgets();
    resetInitializeStyle();
    translateText();
    createConnection();
}

SizeToolBox::~SizeToolBox() {
    // Taken off before the members go, so that no event reaches eventFilter while the children are
    // being destroyed. The application object may already be gone when this widget is, hence the
    // test.
    if (qApp)
        qApp->removeEventFilter(this);
    // The validator is a child of the field. Deleting it first removes it from its parent, so the
    // field does not delete it a second time.
    delete m_pValidator;
}

// Gives "3#Font Size#2#2" when the title is not translated. The title follows the current
// language, which is why setFocusForLineEdit sets the name again for each edit.
QString SizeToolBox::fieldObjectName() const {
    return QStringLiteral("3") + QLatin1Char('#') + tr("Font Size") + QStringLiteral("#2") +
           QStringLiteral("#2");
}

void SizeToolBox::createWidgets() {
    m_pSizeLabel = new QLabel(this);
    m_pSizeLabel->setFixedSize(SIZELABEL_WIDTH, 40);
    m_pSizeLabel->setAlignment(Qt::AlignTop);

    m_pSizeBox = new VXCombobox(this);
    m_pSizeBox->setFixedSize(COMBOBOX_WIDTH, WIDGET_HEIGHT);
    m_pSizeBox->setPopupUpper(true);
    m_pSizeBox->setStyleSheet(QStringLiteral("QComboBox {border:0;} QComboBox::drop-down {width:24px;}"));
    QFont listFont = m_pSizeBox->view()->font();
    listFont.setPixelSize(20);
    m_pSizeBox->view()->setFont(listFont);
    // Without this, Enter would add a typed size to the list as a new item.
    m_pSizeBox->setInsertPolicy(QComboBox::NoInsert);
    m_pSizeBox->setMaxVisibleItems(COMBOBOX_MAXCOUNT);
    for (const char* s : COMBOBOX_SIZELIST)
        m_pSizeBox->addItem(QIcon(), QString::fromLatin1(s));
    m_pSizeBox->setEditable(true);
    m_pSizeBox->setFocusPolicy(Qt::NoFocus);

    // setLineEdit makes the box the owner of this field and deletes the one that setEditable
    // created. The validator is set on the new field for that reason, not on the box earlier.
    m_pSizeField = new SizeBoxLineEdit(m_pSizeBox);
    m_pSizeBox->setLineEdit(m_pSizeField);
    // The box would pick the list item matching the field's text whenever the field loses focus
    // or takes Enter, applying a typed size that an edit ended from outside drops, and reporting a
    // confirmed one twice; the edit's end is this tool's alone. Nor is a typed size completed.
    disconnect(m_pSizeField, SIGNAL(editingFinished()), m_pSizeBox, nullptr);
    m_pSizeBox->setCompleter(nullptr);
    m_pSizeField->setFixedSize(49, WIDGET_HEIGHT);
    m_pSizeField->setAlignment(Qt::AlignCenter);
    // Lets the field receive touch events itself, which fieldEvent turns into mouse events.
    m_pSizeField->setAttribute(Qt::WA_AcceptTouchEvents);
    m_pSizeField->setObjectName(fieldObjectName());
    // The field is locked except during an edit, and its read-only flag doubles as the test for a
    // running edit in clearFocusOfSizeBoxLineEdit.
    m_pSizeField->setReadOnly(true);
    m_pValidator =
        new ComboxLineEditRegExpValidator(QRegExp(QString::fromLatin1(REGEXP_VALUE)), m_pSizeField);
    m_pSizeField->setValidator(m_pValidator);

    m_pPtLabel = new QLabel(this);
    m_pPtLabel->setFixedSize(42, 32);
    m_pPtLabel->setAlignment(Qt::AlignTop);

    m_pNextBtn = new VXPushbutton(this);
    // The button for larger sizes stands on the left of the pair and takes the left-end skin; the
    // one for smaller sizes is on the right.
    m_pNextBtn->setBackgroudImage(styletoolskins::skin(styletoolskins::LeftEnd));
    m_pNextBtn->setFixedSize(NEXTBTN_WIDTH, WIDGET_HEIGHT);
    m_pNextBtn->setFocusPolicy(Qt::NoFocus);
    m_pSeparator = new QLabel(this);
    m_pSeparator->setFixedSize(SWITCHSEPARATOR_WIDTH, WIDGET_HEIGHT);
    m_pSeparator->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_STYLE));
    m_pPreviousBtn = new VXPushbutton(this);
    m_pPreviousBtn->setBackgroudImage(styletoolskins::skin(styletoolskins::RightEnd));
    m_pPreviousBtn->setFixedSize(PREVIOUSBTN_WIDTH, WIDGET_HEIGHT);
    m_pPreviousBtn->setFocusPolicy(Qt::NoFocus);

    m_pOuterLayout = new QHBoxLayout(this);
    m_pOuterLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    m_pOuterLayout->setSpacing(LAYOUT_SPACING);
    m_pRowLayout = new QHBoxLayout;
    m_pRowLayout->setContentsMargins(LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN, LAYOUT_MARGIN);
    m_pRowLayout->setSpacing(LAYOUT_SPACING);
    m_pOuterLayout->addWidget(m_pSizeLabel, 1);
    m_pOuterLayout->addSpacing(SPACING_BETWEEN_SIZELABEL_AND_COMBOBOX);
    m_pOuterLayout->addLayout(m_pRowLayout);
    m_pRowLayout->addWidget(m_pSizeBox);
    m_pRowLayout->addSpacing(SPACING_BETWEEN_COMBOBOX_AND_PTLABEL);
    m_pRowLayout->addWidget(m_pPtLabel);
    m_pRowLayout->addWidget(m_pNextBtn, 1);
    m_pRowLayout->addWidget(m_pSeparator);
    m_pRowLayout->addWidget(m_pPreviousBtn, 1);

    // One application-wide filter sees the size box's and the field's events (a filter on each as
    // well would handle them twice) and, installed after the size box's own, the list's touches
    // first (see PopupTouch.h).
    qApp->installEventFilter(this);
}

void SizeToolBox::createConnection() {
    connect(m_pSizeBox, SIGNAL(currentIndexChanged(QString)), this, SLOT(fontSizeChanged(QString)));
    connect(m_pValidator, SIGNAL(validText(bool)), this, SLOT(setValid(bool)));
    // This object is on both ends: finishEditing emits validEditingText for an accepted text, and
    // editSizeFinished applies it.
    connect(this, SIGNAL(validEditingText()), this, SLOT(editSizeFinished()));
    connect(m_pNextBtn, SIGNAL(clicked(void)), this, SLOT(fontSizeToNext(void)));
    connect(m_pPreviousBtn, SIGNAL(clicked(void)), this, SLOT(fontSizeToPrevious(void)));
    connect(m_pNextBtn, SIGNAL(pressed()), this, SLOT(nextBtnPressed()));
    connect(m_pPreviousBtn, SIGNAL(pressed()), this, SLOT(previousBtnPressed()));
    connect(m_pNextBtn, SIGNAL(released()), this, SLOT(nextBtnReleased()));
    connect(m_pPreviousBtn, SIGNAL(released()), this, SLOT(previousBtnReleased()));
    // Sender and receiver live in the same thread, so the index is changed before the emit
    // returns. The places that set m_skipNextIndexChange around this signal depend on that.
    connect(this, SIGNAL(setComboxIndex(int)), m_pSizeBox, SLOT(setCurrentIndex(int)));
    connect(m_pSizeBox, SIGNAL(signalShowComboxList(bool)), this, SLOT(sendSignalOfShowCombox(bool)));
}

void SizeToolBox::translateText() {
    m_pSizeLabel->setText(tr("Size"));
    m_pPtLabel->setText(tr("pt"));
}

// ---- loading and reading --------------------------------------------------------------------

void SizeToolBox::setFontSize(QList<int> sizes) {
    // Loads new sizes and shows them without emitting sizeChange. Loading also ends an edit that
    // was running, as far as m_bEditing goes.
    m_bEditing = false;
    m_skipNextIndexChange = 1;
    m_sizeList = sizes;
    // An empty list leaves the shown text as it was. The skip flag must be dropped here, or the
    // user's next choice from the list would be ignored.
    if (m_sizeList.isEmpty()) {
        m_skipNextIndexChange = 0;
        return;
    }
    QString display = QString::number(m_sizeList.first());
    // Looks for a size that differs from the first; one is enough to switch to the smallest size
    // with a plus, and the plus ends the loop. The sizes 64, 40, 72 start as "64", and the 40
    // turns that into "40+". With 40, 40 the text stays "40".
    for (int i = 1; i < m_sizeList.size() && !display.contains(QLatin1Char('+')); ++i) {
        if (m_sizeList.at(i) != display.toInt())
            display =
                QString::number(*std::min_element(m_sizeList.begin(), m_sizeList.end())) + QLatin1Char('+');
    }
    if (!display.contains(QLatin1Char('+'))) {
        const QString last = QString::number(m_sizeList.last());
        // The index goes first, because changing it rewrites the field's text. A size that is not
        // offered, such as 115, gives index -1 and an empty field, which setEditText then fills.
        emit setComboxIndex(m_pSizeBox->findText(last));
        m_pSizeBox->setEditText(last);
    } else {
        // No item holds a plus sign, so the index becomes -1 and no list entry counts as the
        // current one.
        emit setComboxIndex(m_pSizeBox->findText(display));
        m_pSizeBox->setEditText(display);
    }
    // Cleared even if no index change came: with the index already right the box emits nothing,
    // and a flag left at 1 would swallow the next real choice.
    m_skipNextIndexChange = 0;
}

// A plain text is converted as it stands. With a plus it cannot be, so the last size in the list
// is given: 40 and 64 show as "40+" and return 64. An empty list then gives 0.
int SizeToolBox::getCurrentSize() {
    const QString text = m_pSizeField->text();
    if (!text.contains(QLatin1Char('+')))
        return text.toInt();
    return m_sizeList.isEmpty() ? 0 : m_sizeList.last();
}

void SizeToolBox::hideComboxList() {
    m_pSizeBox->hidePopup();
}

// ---- choosing and stepping ------------------------------------------------------------------

void SizeToolBox::fontSizeChanged(QString fontSize) {
    // The change came from setFontSize or step, not from the user, so the sizes are left alone and
    // nothing is emitted.
    if (m_skipNextIndexChange == 1) {
        m_skipNextIndexChange = 0;
        return;
    }
    m_bEditing = false;
    const int size = fontSize.toInt();
    // A choice levels the sizes: 40 and 64 both become 48 when 48 is picked.
    for (int& s : m_sizeList)
        s = size;
    emit sizeChange(m_sizeList, 1);
}

namespace {
// One step of the table; a size from elsewhere outside 20 to 999 goes to the nearer end.
int stepped(int size, bool next) {
    if (size < SizeToolBox::MINSIZE)
        return SizeToolBox::MINSIZE;
    if (size > SizeToolBox::MAXSIZE)
        return SizeToolBox::MAXSIZE;
    // From 50, which is not in the table, the next size is 54 and the previous one 48. At 999 no
    // entry is larger, and the result stays 999.
    if (next) {
        for (const char* s : SizeToolBox::TOTAL_SIZELIST)
            if (atoi(s) > size)
                return atoi(s);
        return SizeToolBox::MAXSIZE;
    }
    // Runs through the whole table, so the last smaller entry wins. At 20 there is none and the
    // starting value, MINSIZE, is returned.
    int best = SizeToolBox::MINSIZE;
    for (const char* s : SizeToolBox::TOTAL_SIZELIST)
        if (atoi(s) < size)
            best = atoi(s);
    return best;
}
} // namespace

bool SizeToolBox::allEntriesAre(int size) const {
    // True for an empty list as well, since no entry differs. Both step buttons are therefore off
    // in setWidgetEnabled when there are no sizes.
    return std::all_of(m_sizeList.begin(), m_sizeList.end(), [size](int s) { return s == size; });
}

// Keeps flag, state and icon of a step button together, so it cannot look live while it is off.
void SizeToolBox::setButton(VXPushbutton* b, bool enabled, const char* icon, const char* disabledIcon) {
    b->setEnabled(enabled);
    b->changeButtonState(enabled ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    b->setImage(QString::fromLatin1(enabled ? icon : disabledIcon));
}

// Does the work of both step buttons: moves every size by one table entry, updates the buttons and
// the field, and reports the sizes once at the end.
void SizeToolBox::step(bool next) {
    // An edit in progress is ended first, so the keyboard is closed and the field locked before
    // its text is replaced.
    clearFocusOfSizeBoxLineEdit(false);
    m_skipNextIndexChange = 1;
    for (int& s : m_sizeList)
        s = stepped(s, next);
    // A button goes off only when all sizes have reached its end. From 857 and 999 a step up gives
    // 999 twice and turns the larger button off; from 20 and 64 a step down gives 20 and 60, and
    // both buttons stay on.
    const bool atEnd = allEntriesAre(next ? MAXSIZE : MINSIZE);
    if (atEnd && next) {
        setButton(m_pNextBtn, false, NEXTBTN_ICON_PATH, NEXTBTN_ICON_DISABLED_PATH);
    } else if (atEnd) {
        setButton(m_pPreviousBtn, false, PREVIOUSBTN_ICON_PATH, PREVIOUSBTN_ICON_DISABLED_PATH);
    } else {
        setButton(m_pNextBtn, true, NEXTBTN_ICON_PATH, NEXTBTN_ICON_DISABLED_PATH);
        setButton(m_pPreviousBtn, true, PREVIOUSBTN_ICON_PATH, PREVIOUSBTN_ICON_DISABLED_PATH);
    }
    const QString last = m_sizeList.isEmpty() ? QString() : QString::number(m_sizeList.last());
    // As in setFontSize, the index comes before the text. From 96 a step up gives 115, which the
    // list lacks, so the field would be left empty without setEditText.
    emit setComboxIndex(m_pSizeBox->findText(last));
    m_skipNextIndexChange = 0;
    m_pSizeBox->setEditText(last);
    emit sizeChange(m_sizeList, 1);
}

void SizeToolBox::fontSizeToNext() {
    step(true);
}

void SizeToolBox::fontSizeToPrevious() {
    step(false);
}

void SizeToolBox::nextBtnPressed() {
    m_pNextBtn->changeButtonState(BUTTON_STATE_PRESSED);
}
// Runs before fontSizeToNext on a tap, so the DISABLED state set there at the upper end is not
// overwritten by this REST.
void SizeToolBox::nextBtnReleased() {
    m_pNextBtn->changeButtonState(BUTTON_STATE_REST);
}
void SizeToolBox::previousBtnPressed() {
    m_pPreviousBtn->changeButtonState(BUTTON_STATE_PRESSED);
}
void SizeToolBox::previousBtnReleased() {
    m_pPreviousBtn->changeButtonState(BUTTON_STATE_REST);
}

// ---- editing --------------------------------------------------------------------------------

void SizeToolBox::setValid(bool isValid) {
    // Remembers the validator's latest verdict, which finishEditing combines with a fresh check of
    // the text.
    m_bValid = isValid;
    VXInputContext::instance()->showLimitInfo(SubCommonDefine::_tag_limitInfo());
}

void SizeToolBox::setLineEditReadOnly() {
    m_pSizeField->setReadOnly(true);
}

void SizeToolBox::setLineEditEditable() {
    m_pSizeField->setReadOnly(false);
    m_pSizeBox->setFocusPolicy(Qt::NoFocus);
    m_pSizeBox->setFocus(Qt::PopupFocusReason);
}

// Starts an edit: unlocks the field, gives it the focus and points the input context at the size
// box.
void SizeToolBox::setFocusForLineEdit() {
    m_pSizeField->setReadOnly(false);
    m_pSizeField->setObjectName(fieldObjectName());
    m_pSizeBox->setFocus(Qt::PopupFocusReason);
    m_pSizeField->setFocus(Qt::MouseFocusReason);
    VXInputContext::instance()->resetFocusWidget();
    VXInputContext::instance()->setFocusWidget(m_pSizeBox);
    // Saved before anything is typed; resetLastValidTextAndShowWarning puts this text back if the
    // edit ends with one that is not a size.
    m_lastValidText = m_pSizeField->text();
    m_bEditing = true;
}

// Runs after finishEditing has accepted the text, so the conversion gives a number from 20 to 999,
// which then replaces all sizes.
void SizeToolBox::editSizeFinished() {
    setLineEditReadOnly();
    const int size = m_pSizeField->text().toInt();
    for (int& s : m_sizeList)
        s = size;
    emit sizeChange(m_sizeList, 1);
}

// Ends an edit on Enter or when the keyboard reports that it has closed, and decides between
// applying and restoring.
void SizeToolBox::finishEditing() {
    m_bEditing = false;
    // The last check may be older than the text (an edit that typed nothing keeps a mixed "40+"),
    // so the text is judged as it stands.
    const bool valid =
        m_bValid && QRegExp(QString::fromLatin1(REGEXP_VALUE)).exactMatch(m_pSizeField->text());
    if (valid)
        emit validEditingText();
    else
        resetLastValidTextAndShowWarning();
}

void SizeToolBox::resetLastValidTextAndShowWarning() {
    // A mixed "40+" that was left unchanged is not a mistake by the user: the field is locked
    // without a warning and the sizes stay as they were. Had "7" been typed instead, "40+" would
    // come back together with the message.
    if (m_lastValidText.contains(QLatin1Char('+')) && m_pSizeField->text() == m_lastValidText) {
        setLineEditReadOnly();
        return;
    }
    m_pSizeField->setText(m_lastValidText);
    showWarningMessage();
}

void SizeToolBox::showWarningMessage() {
    MessageBoxController::getInstance()->postMessage(MessageDef::ID_2013);
    if (m_pSizeBox->isEditable())
        setLineEditReadOnly();
}

// Ends an edit from outside without applying the text itself. A locked field means that no edit is
// running, so the call does nothing then. The argument is not used.
void SizeToolBox::clearFocusOfSizeBoxLineEdit(bool) {
    if (m_pSizeField->isReadOnly())
        return;
    VXInputContext::instance()->simpleCloseSoftKeyBoardWindow();
    if (m_pSizeBox->isEditable()) {
        m_bEditing = false;
        m_pSizeField->deselect();
        setLineEditReadOnly();
    }
}

void SizeToolBox::sendSignalOfShowCombox(bool isShow) {
    emit signalShowSizeComboxList(isShow);
    // Opening the list ends a running edit, so that typing and choosing do not go on side by side.
    if (isShow)
        clearFocusOfSizeBoxLineEdit(false);
}

// The event type belongs to the input context, so it is compared at run time. A closing keyboard
// confirms the typed size just as Enter does.
void SizeToolBox::customEvent(QEvent* e) {
    if (e->type() == VXInputContext::m_eKeyBoardClosed.type()) {
        finishEditing();
        return;
    }
    QWidget::customEvent(e);
}

// ---- looks ----------------------------------------------------------------------------------

void SizeToolBox::changeSizeComboxState(int state) {
    m_sizeBoxState = state;
    update();
    m_pSizeBox->update();
    m_pSizeField->changeLineEditState(state);
}

void SizeToolBox::resetInitializeStyle() {
    setLineEditReadOnly();
    m_pSizeLabel->setStyleSheet(QString::fromLatin1(SIZE_LABEL_DISABLED_STYLE));
    m_pSizeLabel->setEnabled(false);
    m_pPtLabel->setStyleSheet(QString::fromLatin1(PT_LABEL_DISABLED_STYLE));
    m_pPtLabel->setEnabled(false);
    m_pNextBtn->changeButtonState(BUTTON_STATE_DISABLED);
    m_pNextBtn->setImage(QString::fromLatin1(NEXTBTN_ICON_DISABLED_PATH));
    m_pNextBtn->setIconSize(ICON_SIZE);
    m_pPreviousBtn->changeButtonState(BUTTON_STATE_DISABLED);
    m_pPreviousBtn->setImage(QString::fromLatin1(PREVIOUSBTN_ICON_DISABLED_PATH));
    m_pPreviousBtn->setIconSize(ICON_SIZE);
    m_pSeparator->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_DISABLED_STYLE));
    changeSizeComboxState(0);
}

// The sizes and the shown text are kept; setWidgetEnabled works out the buttons from them again.
void SizeToolBox::setWidgetDisabled() {
    m_pSizeBox->setEnabled(false);
    setLineEditReadOnly();
    m_pSizeLabel->setStyleSheet(QString::fromLatin1(SIZE_LABEL_DISABLED_STYLE));
    m_pSizeLabel->setEnabled(false);
    m_pPtLabel->setStyleSheet(QString::fromLatin1(PT_LABEL_DISABLED_STYLE));
    m_pPtLabel->setEnabled(false);
    setButton(m_pNextBtn, false, NEXTBTN_ICON_PATH, NEXTBTN_ICON_DISABLED_PATH);
    setButton(m_pPreviousBtn, false, PREVIOUSBTN_ICON_PATH, PREVIOUSBTN_ICON_DISABLED_PATH);
    m_pSeparator->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_DISABLED_STYLE));
    changeSizeComboxState(0);
}

void SizeToolBox::setWidgetEnabled() {
    m_pSizeBox->setEnabled(true);
    setLineEditReadOnly();
    m_pSizeLabel->setStyleSheet(QString::fromLatin1(SIZE_LABEL_REST_STYLE));
    m_pSizeLabel->setEnabled(true);
    m_pPtLabel->setStyleSheet(QString::fromLatin1(PT_LABEL_REST_STYLE));
    m_pPtLabel->setEnabled(true);
    // Each button is judged by its own end: with all sizes at 999 the larger one stays off while
    // the smaller one comes on.
    setButton(m_pNextBtn, !allEntriesAre(MAXSIZE), NEXTBTN_ICON_PATH, NEXTBTN_ICON_DISABLED_PATH);
    setButton(m_pPreviousBtn, !allEntriesAre(MINSIZE), PREVIOUSBTN_ICON_PATH, PREVIOUSBTN_ICON_DISABLED_PATH);
    m_pSeparator->setStyleSheet(QString::fromLatin1(SWITCHSEPARATOR_STYLE));
    changeSizeComboxState(1);
}

// Draws the box's background during its paint event, called from eventFilter. Qt allows a painter
// on a widget only at that time, so this must not be called from elsewhere.
void SizeToolBox::paintSizeBox() {
    if (!m_pSizeBox->isEnabled())
        m_sizeBoxState = 0;
    // State 0 uses images 0 to 2 and state 1 images 3 to 5. A disabled box has been set to state 0
    // just above, whatever was asked for before.
    const int first = m_sizeBoxState * 3;
    const QImage left(m_sizeBoxImages.value(first));
    const QImage middle(m_sizeBoxImages.value(first + 1));
    const QImage right(m_sizeBoxImages.value(first + 2));
    const int w = m_pSizeBox->width();
    QPainter p(m_pSizeBox);
    p.drawImage(QPoint(0, 0), left);
    p.drawImage(QPoint(w - right.width(), 0), right);
    // The end pieces keep their own width and the middle one is stretched over what lies between
    // them.
    p.drawImage(QRect(left.width(), 0, w - right.width() - left.width(), right.height()), middle);
}

// ---- input ----------------------------------------------------------------------------------

bool SizeToolBox::fieldEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* t = static_cast<QTouchEvent*>(e);
        QEvent::Type type = QEvent::MouseMove;
        if (e->type() == QEvent::TouchBegin) {
            // A second touch within 350 ms becomes a double click. The timer is stopped, so a
            // third touch counts as a new first one. A double tap thus arrives as press, release,
            // double click, release.
            if (m_pTapTimer->isActive()) {
                m_pTapTimer->stop();
                type = QEvent::MouseButtonDblClick;
            } else {
                m_pTapTimer->start(350);
                type = QEvent::MouseButtonPress;
            }
        } else if (e->type() == QEvent::TouchEnd) {
            type = QEvent::MouseButtonRelease;
        }
        if (!t->touchPoints().isEmpty()) {
            const QTouchEvent::TouchPoint& tp = t->touchPoints().first();
            const QPoint pos(int(tp.pos().x()), int(tp.pos().y()));
            QMouseEvent m(type, pos, m_pSizeField->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
            // The made-up event passes through eventFilter and comes back into this method as a
            // mouse event, so finger and mouse share the cases below.
            QApplication::sendEvent(m_pSizeField, &m);
        }
        // The touch is the field's: taken here so that its end comes back to the field, not to
        // the size box under it (which would open its list).
        e->accept();
        return true;
    }
    // Sets the lock to match m_bEditing before the field sees the press: a single press outside an
    // edit cannot open the field for typing.
    case QEvent::MouseButtonPress:
        if (m_bEditing)
            setLineEditEditable();
        else
            setLineEditReadOnly();
        return false;
    case QEvent::MouseButtonRelease:
        if (m_bEditing)
            m_pSizeField->selectAll();
        return false;
    // The edit starts here, and the release that follows finds m_bEditing set and selects the
    // whole text.
    case QEvent::MouseButtonDblClick:
        setFocusForLineEdit();
        return false;
    // The key goes on to a field that is locked by then. Enter has its text judged first, before
    // the keyboard is closed.
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter)
            finishEditing();
        VXInputContext::instance()->simpleCloseSoftKeyBoardWindow();
        setLineEditReadOnly();
        return false;
    default:
        return false;
    }
}

bool SizeToolBox::eventFilter(QObject* obj, QEvent* e) {
    // Pop-up touches are tried before anything else. The closing function leaves the list open
    // while the box or the list reports isVidodBegin.
    if (popuptouch::route(obj, e, m_pSizeBox, m_pSizeBox->listView(), m_pTouchTarget, [this] {
            if (!m_pSizeBox->isVidodBegin() && !m_pSizeBox->listView()->isVidodBegin())
                m_pSizeBox->hidePopup();
        }))
        return true;
    if (obj == m_pSizeBox) {
        // Swallowed, as the box would otherwise move to another size when the wheel turns over it.
        if (e->type() == QEvent::Wheel)
            return true;
        if (e->type() == QEvent::Paint) {
            // Takes the place of the box's own painting. The field is a child widget and still
            // paints itself on top.
            paintSizeBox();
            return true;
        }
        return false;
    }
    if (obj == m_pSizeField)
        return fieldEvent(e);
    return QWidget::eventFilter(obj, e);
}
