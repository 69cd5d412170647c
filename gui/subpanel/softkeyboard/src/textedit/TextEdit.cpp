/*
 * A touch text field that shows part of a longer document. The TextControl model holds the text,
 * cursor and selection; the editing methods change the model first, then refreshUI writes its
 * shown text into the widget, with ellipses as markers. Positions therefore come in two kinds,
 * document and shown, and docPosFromUIPos turns a shown one into a document one. m_selectionMode
 * is 0 for no selection, 1 for a range with two handles and 2 for the whole document. A redraw
 * ends the selection, so code that wants one redraws first and selects afterwards. Touches are
 * replayed as mouse events, while a timer scrolls the text.
 */
#include <softkeyboard/SpecialCharacters.h>
#include <softkeyboard/TextEdit.h>

#include <vxtoolkit/VXTickSource.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXCompat.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTouchEvent>

#include <cmath>

namespace {
const QColor FONT_WHITE(220, 220, 220);
const QColor GREEN(0, 232, 0);
const QColor SELECTION_BLUE(23, 54, 163);
const char* const FAMILY_KDT = "KDT";
const char* const FAMILY_YDGOTHIC = "YDGothic 100 Pro";
const QChar kNbsp(0x00A0);
const QSize CURSOR_SIZE(2, 64);

void logEdit(int code, const char* text) {
    LOG_USER_OPERATE("Keyboard TextEdit", code, "%s", text);
}

// Newlines are free: "ab\ncd" counts as 4. canInsert and insertPlainText both measure with this,
// so they agree on what fits.
int countable(const QString& s) {
    return s.size() - s.count(QLatin1Char('\n'));
}

QString withNbsp(QString s) {
    return s.replace(QLatin1Char(' '), kNbsp);
}

// Halves away from zero.
int roundAway(double v) {
    // 2.5 becomes floor(3.0) = 3 and -2.5 becomes ceil(-3.0) = -3, so flicks to the left and right
    // step by equal amounts.
    return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// Shared by the visible edit and the hidden twin. isOverTwoLines trusts the twin to wrap as the
// visible one does, so size, margin and wrap mode must stay the same for both.
void setupEdit(QTextEdit* e) {
    e->setFixedSize(TextEdit::TEXTEDIT_WIDTH, TextEdit::TEXTEDIT_HEIGHT);
    e->setFocusPolicy(Qt::NoFocus);
    e->document()->setDocumentMargin(10);
    e->setWordWrapMode(QTextOption::WrapAnywhere);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    e->setAlignment(Qt::AlignLeft);
    e->setFrameShape(QFrame::NoFrame);
}
} // namespace

TextEdit::TextEdit(QWidget* parent) : QTextEdit(parent) {
    setupEdit(this);
    QPalette look = palette();
    look.setColor(QPalette::Text, FONT_WHITE);
    look.setColor(QPalette::Highlight, SELECTION_BLUE);
    look.setColor(QPalette::Base, Qt::transparent);
    setPalette(look);
    setAttribute(Qt::WA_AcceptTouchEvents);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    m_model = std::make_unique<TextControl>(this);
    m_model->setOneLineWidth(TEXTEDIT_TEXT_WIDTH);
    setInputLanguage(m_language);
    m_twin = new QTextEdit(this);
    setupEdit(m_twin);
    m_twin->hide();
    // The bars are children of the viewport, so placeBar can use cursorRect coordinates without
    // mapping them.
    auto bar = [this] {
        auto* b = new QWidget(viewport());
        b->setFixedSize(CURSOR_SIZE);
        b->setStyleSheet(QStringLiteral("background-color: rgb(0, 232, 0);"));
        b->setAttribute(Qt::WA_StyledBackground);
        b->hide();
        return b;
    };
    m_cursorBar = bar();
    m_selectionStartBar = bar();
    m_blinkTimer = new VXTickTimer(this);
    m_blinkTimer->setInterval(499);
    connect(m_blinkTimer, &VXTickTimer::timeout, this, &TextEdit::controlFlashCursor);
    // The handles belong to an outer widget because a child is clipped to its parent, and
    // placeHandle puts them partly below the text line.
    QWidget* host = handleHost();
    m_leftHandle = new TextSlider(host);
    m_rightHandle = new TextSlider(host);
    for (TextSlider* h : {m_leftHandle, m_rightHandle}) {
        h->setImages(QStringLiteral(":/TextSlider/Select_Handle_Single"),
                     QStringLiteral(":/TextSlider/Select_Handle_Single_Pressed"));
        connect(h, &TextSlider::mousePressed, this, &TextEdit::onSliderPressed);
        connect(h, &TextSlider::mouseReleased, this, &TextEdit::onSliderReleased);
    }
    connect(m_leftHandle, &TextSlider::draged, this, &TextEdit::onLeftSliderDraged);
    connect(m_rightHandle, &TextSlider::draged, this, &TextEdit::onRightSliderDraged);
    m_longPressTimer = new VXTickTimer(this);
    m_longPressTimer->setSingleShot(true);
    m_longPressTimer->setInterval(1000);
    connect(m_longPressTimer, &VXTickTimer::timeout, this, &TextEdit::onLongTap);
    m_doubleTapTimer = new VXTickTimer(this);
    m_doubleTapTimer->setSingleShot(true);
    m_doubleTapTimer->setInterval(500);
    m_flickTimer = new VXTickTimer(this);
    m_flickTimer->setInterval(33);
    connect(m_flickTimer, &VXTickTimer::timeout, this, &TextEdit::flickTick);
    m_doubleTapArea = QRect(0, 0, 50, 50);
    // Connected last, because these slots use the model, the bars and the handles, which must all
    // exist by then.
    connect(this, &QTextEdit::selectionChanged, this, &TextEdit::onSelectionChanged);
    connect(this, &QTextEdit::textChanged, this, &TextEdit::onTextChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TextEdit::onCursorPosChanged);
}

TextEdit::~TextEdit() {
    m_blinkTimer->stop();
    m_longPressTimer->stop();
    m_doubleTapTimer->stop();
    m_flickTimer->stop();
    // The handles live on the host widget, which may outlive the edit.
    delete m_leftHandle;
    delete m_rightHandle;
}

// The handles get this widget as parent in the constructor, and placeHandle and dragHandle map
// coordinates through it. The parent chain must therefore keep giving the same widget afterwards.
QWidget* TextEdit::handleHost() const {
    if (parentWidget() && parentWidget()->parentWidget())
        return parentWidget()->parentWidget();
    return parentWidget() ? parentWidget() : const_cast<TextEdit*>(this);
}

// ---- measuring -----------------------------------------------------------------------------------------

// The form shown: a masked box puts the field's own password character in place of every character
// but the model's ellipses.
QString TextEdit::shownForm(const QString& text) const {
    if (!m_masked)
        return text;
    // One mask character replaces one real character, newlines included, so the length is
    // unchanged and shown positions mean the same with or without the mask.
    const QChar mask(style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, this));
    QString out = text;
    for (QChar& c : out)
        if (c != TextControl::ELLIPSIS.at(0))
            c = mask;
    return out;
}

void TextEdit::setMasked(bool masked) {
    if (m_masked == masked)
        return;
    m_masked = masked;
    refreshUI();
}

int TextEdit::getStrWidth(const QString& text) {
    return QFontMetrics(font()).horizontalAdvance(shownForm(text));
}

bool TextEdit::isOverTwoLines(const QString& text) {
    m_twin->setFont(font());
    // setPlainText takes over the format at the cursor, so without this reset a special font from
    // the last measurement could spread over the new text.
    m_twin->setCurrentCharFormat(QTextCharFormat());
    m_twin->setPlainText(shownForm(text));
    applySpecialFonts(m_twin);
    QTextDocument* doc = m_twin->document();
    doc->setTextWidth(viewport()->width());
    // The size itself is not needed. Asking for it makes the layout finish, so that the line count
    // read below is up to date.
    doc->documentLayout()->documentSize();
    // Wrapped lines are counted in the last paragraph, and three or more give true.
    const QTextLayout* layout = doc->lastBlock().layout();
    return layout && layout->lineCount() > 2;
}

// Gives listed characters their own font family, one character at a time. The language picks the
// list; languages without one still get the check against SPECIAL_All_PATTERN. When both match,
// the second family wins because it is merged later.
void TextEdit::applySpecialFonts(QTextEdit* edit) {
    if (m_limited)
        return;
    const QString* set = nullptr;
    if (m_language == 0 || m_language == 1)
        set = &SPECIAL_CN_PATTERN;
    else if (m_language == 2)
        set = &SPECIAL_KO_PATTERN;
    else if (m_language == 8)
        set = &SPECIAL_JP_PATTERN;
    const QString text = edit->toPlainText();
    auto family = [edit](int at, const char* name) {
        QTextCursor c(edit->document());
        c.setPosition(at);
        c.setPosition(at + 1, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontFamily(QString::fromLatin1(name));
        // Merging changes the family and leaves the colours that refreshUI set before.
        c.mergeCharFormat(f);
    };
    for (int i = 0; i < text.size(); ++i) {
        if (set && set->contains(text.at(i)))
            family(i, FAMILY_KDT);
        if (text.at(i) == SPECIAL_All_PATTERN.at(0))
            family(i, FAMILY_YDGOTHIC);
    }
}

// ---- text ------------------------------------------------------------------------------------------------

void TextEdit::setInputLanguage(int language) {
    // Text already on screen keeps its special fonts until the next refreshUI, which applies the
    // list for the new language.
    m_language = language;
    QFont f = font();
    f.setPixelSize(48);
    setFont(f);
}

void TextEdit::reset() {
    // The composition goes first, since clearPinYin needs the model's current text to find what to
    // delete.
    clearPinYin();
    closeHandles();
    clear();
    m_model->reset();
}

void TextEdit::setDocText(const QString& text, int cursor) {
    m_model->setDocText(withNbsp(text), cursor < 0 ? 0 : cursor);
    refreshUI();
}

void TextEdit::setDocShowParaBegin(const QString& text, int cursor) {
    m_model->setDocTextFirst(withNbsp(text), cursor < 0 ? 0 : cursor);
    refreshUI();
}

// Works on a copy and leaves the model alone. The selection may run backwards once one handle has
// been dragged past the other, hence the ordering of its ends.
QString TextEdit::getDesiredText(QString s) const {
    QString doc = m_model->getDoc();
    if (m_model->hasSelection()) {
        const int lo = qMin(m_model->getDocSelectionStart(), m_model->getDocSelectionEnd());
        const int hi = qMax(m_model->getDocSelectionStart(), m_model->getDocSelectionEnd());
        return doc.replace(lo, hi - lo, s);
    }
    return doc.insert(m_model->getDocCursor(), s);
}

bool TextEdit::canInsert(QString s) const {
    // With a maximum of 5, the document "abcd" with "bc" selected and "xyz" to insert, the result
    // "axyzd" counts 5 and is accepted.
    return countable(getDesiredText(s)) <= static_cast<int>(m_maxCount);
}

void TextEdit::prepareForInsert() {
    if (m_model->hasSelection()) {
        // closeHandles resets the mode and hides the handles but keeps the model's selection, so
        // deleteSelection still has something to delete.
        closeHandles();
        m_model->deleteSelection();
    } else if (m_model->isUICursorOut()) {
        m_model->showCursor();
    }
}

// The warning names the field's own maximum; a document already over it (a lowered maximum, a longer
// initial text) takes nothing more.
void TextEdit::insertPlainText(QString text) {
    prepareForInsert();
    // Measured after prepareForInsert, so the characters of a replaced selection are already free
    // again. It is negative when the document is over the maximum.
    const int room = static_cast<int>(m_maxCount) - countable(m_model->getDoc());
    if (countable(text) > room) {
        emit signalWarningBalloon(tr("You can only enter up to %1 characters.").arg(m_maxCount));
        int keep = 0, counted = 0;
        // Keeps as much of the front as fits. With room for 2, "a\nbcd" is cut to "a\nb": the
        // newline is passed over without being counted. With no room the loop does not start and
        // nothing is kept.
        while (keep < text.size() && counted < qMax(room, 0)) {
            if (text.at(keep) != QLatin1Char('\n'))
                ++counted;
            ++keep;
        }
        text = text.left(keep);
    }
    if (!text.isEmpty())
        m_model->insertText(withNbsp(text));
    // Needed even when no text is left to insert, because prepareForInsert may have deleted a
    // selection or moved the view.
    refreshUI();
    reportCursor();
}

// Rebuilds the widget's whole content and formatting from the model. The text change runs
// onTextChanged, which closes the handles, and placeCursor then clears the model's selection, so
// callers must set a selection after this and not before.
void TextEdit::refreshUI() {
    const QString shown = shownForm(m_model->getShowText());
    const int ui = m_model->getUICursorPos();
    // The lock keeps onSelectionChanged from touching the model while the text is being replaced.
    // The old value is put back at the end so that a caller already holding the lock keeps it.
    const bool blocked = m_selectionLock;
    m_selectionLock = true;
    QTextCharFormat plain;
    plain.setFontFamily(font().family());
    plain.setForeground(FONT_WHITE);
    plain.setFontUnderline(false);
    // Set before the text, because the new text takes this format. Otherwise the green of an
    // ellipsis or the underline of a composition could carry over.
    setCurrentCharFormat(plain);
    setPlainText(shown);
    QTextCursor all(document());
    all.select(QTextCursor::Document);
    QTextCharFormat white;
    white.setForeground(FONT_WHITE);
    all.mergeCharFormat(white);
    auto colour = [this](int at) {
        QTextCursor c(document());
        c.setPosition(at);
        c.setPosition(at + 1, QTextCursor::KeepAnchor);
        QTextCharFormat g;
        g.setForeground(GREEN);
        c.mergeCharFormat(g);
    };
    if (m_model->hasFrontEllipsis())
        colour(0);
    if (m_model->hasBackEllipsis() && !shown.isEmpty())
        colour(shown.size() - 1);
    applySpecialFonts(this);
    QTextBlockFormat block;
    block.setLineHeight(57, QTextBlockFormat::FixedHeight);
    all.mergeBlockFormat(block);
    m_selectionLock = blocked;
    if (m_model->isUICursorOut())
        m_cursorBar->hide();
    else
        placeCursor(ui);
}

// Placing the cursor ends any selection.
void TextEdit::placeCursor(int ui) {
    // The model's cursor position is not set here. A caller that picks a new place, such as
    // mouseReleaseEvent, must also pass it to updateCursor.
    m_model->clearSelection();
    m_selectionMode = 0;
    QTextCursor c = textCursor();
    c.setPosition(qBound(0, ui, toPlainText().size()));
    setTextCursor(c);
    placeBar(m_cursorBar, c.position());
}

void TextEdit::placeBar(QWidget* bar, int ui) {
    QTextCursor c(document());
    c.setPosition(qBound(0, ui, toPlainText().size()));
    const QRect r = cursorRect(c);
    // Centres the 64 pixel bar on the line: with the line's centre at y = 40 the bar starts at 40
    // - 32 + 1 = 9.
    bar->move(r.center().x(), r.center().y() - CURSOR_SIZE.height() / 2 + 1);
    bar->show();
}

void TextEdit::placeHandle(TextSlider* handle, int ui) {
    QTextCursor c(document());
    c.setPosition(qBound(0, ui, toPlainText().size()));
    const QRect r = cursorRect(c);
    // The handle is centred across the cursor position, and its top lies 8 pixels below the middle
    // of the line.
    const QPoint at =
        viewport()->mapTo(handleHost(), QPoint(r.center().x() - handle->width() / 2 + 1, r.center().y() + 8));
    handle->move(at);
    handle->show();
    handle->raise();
}

// The document cursor's report to the window, held back while the lock-out is set.
void TextEdit::reportCursor() {
    if (!m_cursorLockOut)
        emit textCursorPosChanged(static_cast<uint>(m_model->getDocCursor()));
}

bool TextEdit::isFlickEnd() const {
    // Only the horizontal distance counts, with the same 3 pixel limit that flickTick uses.
    return qAbs(m_startPoint.x() - m_endPoint.x()) < 3;
}

void TextEdit::setStartPoint(const QPoint& p) {
    m_startPoint = m_currentPoint = p;
}

// Selects count characters of the shown text from the shown position uiStart, as far as the text goes.
void TextEdit::selectPartText(int uiStart, int count) {
    // With 10 shown characters, start 8 and count 5 select 8 to 10. The lock is not taken, so
    // onSelectionChanged runs as it would for a selection made by the user.
    const int length = toPlainText().size();
    const int from = qBound(0, uiStart, length);
    const int to = qBound(from, from + qMax(0, count), length);
    QTextCursor c = textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString TextEdit::getCharBeforeCursor() const {
    const QString doc = m_model->getDoc();
    const int at = m_model->getDocCursor();
    if (doc.isEmpty() || m_selectionMode != 0 || at <= 0)
        return QString();
    // Taken from the document and not from the shown text, so a masked field gives the real
    // character.
    return doc.mid(at - 1, 1);
}

// ---- selection ---------------------------------------------------------------------------------------

int TextEdit::clampOffEllipses(int ui) const {
    // Keeps a shown position between the ellipses, which are markers and not document text. With
    // 10 shown characters and both ellipses, 0 becomes 1 and 10 becomes 9.
    const int length = toPlainText().size();
    if (m_model->hasFrontEllipsis() && ui < 1)
        return 1;
    if (m_model->hasBackEllipsis() && ui > length - 1)
        return qMax(0, length - 1);
    return qMin(ui, length);
}

void TextEdit::setSelection(unsigned int start, unsigned int end) {
    // The end of the range has to be in view. If it is not, the model is given the text again with
    // the cursor there, and the redraw comes before setDocSelection because it would clear the
    // selection.
    if (m_model->isDocPosOut(static_cast<int>(end))) {
        m_model->setDocText(m_model->getDoc(), static_cast<int>(end));
        refreshUI();
    }
    m_model->setDocSelection(static_cast<int>(start), static_cast<int>(end));
    const int uiStart = clampOffEllipses(m_model->getUISelectionStart());
    const int uiEnd = clampOffEllipses(m_model->getUISelectionEnd());
    // The handles store document positions, which stay valid when the view scrolls. dragHandle and
    // moveHandle read them back as the current range.
    m_leftHandle->setPosition(static_cast<unsigned int>(m_model->getDocSelectionStart()));
    m_rightHandle->setPosition(static_cast<unsigned int>(m_model->getDocSelectionEnd()));
    const bool blocked = m_selectionLock;
    // The change is made silently. dragHandle, moveHandle and onLongTap call onSelectionChanged
    // themselves afterwards, so the window hears of it once the state is complete.
    m_selectionLock = true;
    QTextCursor c = textCursor();
    c.setPosition(uiStart);
    c.setPosition(uiEnd, QTextCursor::KeepAnchor);
    setTextCursor(c);
    m_selectionLock = blocked;
    if (uiStart != uiEnd || m_model->hasSelection())
        m_selectionMode = 1;
    showHandles();
}

// In any mode but 1 this hides the handles and sets the mode to 0, so calling it also ends a
// select-all. In mode 1 an end that is out of view loses its bar and handle while the selection
// stays.
void TextEdit::showHandles() {
    if (m_selectionMode != 1) {
        m_leftHandle->hide();
        m_rightHandle->hide();
        m_selectionStartBar->hide();
        m_selectionMode = 0;
        return;
    }
    if (m_model->isSelectionStartShow()) {
        const int ui = clampOffEllipses(m_model->getUISelectionStart());
        placeBar(m_selectionStartBar, ui);
        placeHandle(m_leftHandle, ui);
    } else {
        m_selectionStartBar->hide();
        m_leftHandle->hide();
    }
    if (m_model->isSelectionEndShow()) {
        const int ui = clampOffEllipses(m_model->getUISelectionEnd());
        // During a selection the cursor bar marks its end, and the separate start bar marks the
        // other side.
        placeBar(m_cursorBar, ui);
        placeHandle(m_rightHandle, ui);
    } else {
        m_cursorBar->hide();
        m_rightHandle->hide();
    }
}

void TextEdit::closeHandles() {
    m_selectionMode = 0;
    showHandles();
}

void TextEdit::selectAll() {
    if (m_model->getDoc().isEmpty())
        return;
    // Mode 2 shows no handles. The arrow keys collapse it to one end of the document, and a
    // deletion removes everything.
    m_selectionMode = 2;
    m_model->setDocSelectAll();
    const bool blocked = m_selectionLock;
    m_selectionLock = true;
    QTextCursor c = textCursor();
    c.setPosition(m_model->getUISelectionStart());
    c.setPosition(m_model->getUISelectionEnd(), QTextCursor::KeepAnchor);
    setTextCursor(c);
    m_selectionLock = blocked;
    if (m_model->isSelectionEndShow())
        placeBar(m_cursorBar, m_model->getUISelectionEnd());
    else
        m_cursorBar->hide();
}

void TextEdit::onSelectionChanged() {
    if (m_selectionLock)
        return;
    // Mode 0 means the widget has no selection of ours, so the model drops its own. Mode 1 reports
    // document positions, and mode 2 reports nothing here.
    if (m_selectionMode == 0)
        m_model->clearSelection();
    else if (m_selectionMode == 1)
        emit textSelectionChanged(static_cast<uint>(m_model->getDocSelectionStart()),
                                  static_cast<uint>(m_model->getDocSelectionEnd()));
}

void TextEdit::onTextChanged() {
    // The selection lock does not cover this slot, so a redraw also lands here and resets the
    // mode.
    closeHandles();
}

void TextEdit::onCursorPosChanged() {
    if (m_model->isUICursorOut())
        m_cursorBar->hide();
    else if (m_selectionMode == 0)
        placeBar(m_cursorBar, textCursor().position());
}

void TextEdit::dragHandle(bool left, int x, int y) {
    QPoint p = mapFrom(handleHost(), QPoint(x, y));
    const int lines = document()->lastBlock().layout() ? document()->lastBlock().layout()->lineCount() : 1;
    // Snaps the finger to one of two rows, since the handle hangs below its line. With wrapped
    // text, y = 80 becomes 102 and y = 50 becomes 34.
    p.setY(lines <= 1 ? 34 : (p.y() > 68 ? 102 : 34));
    const int ui = clampOffEllipses(cursorForPosition(viewport()->mapFrom(this, p)).position());
    const int doc = m_model->docPosFromUIPos(ui);
    // Landing on either handle's position changes nothing. This avoids repeated signals during
    // small movements and keeps the selection from becoming empty.
    if (doc == static_cast<int>(m_leftHandle->position()) ||
        doc == static_cast<int>(m_rightHandle->position()))
        return;
    if (left)
        setSelection(static_cast<unsigned>(doc), m_rightHandle->position());
    else
        setSelection(m_leftHandle->position(), static_cast<unsigned>(doc));
    onSelectionChanged();
    logEdit(left ? 208 : 209, "Drag Bell Caret");
}

void TextEdit::onLeftSliderDraged(int x, int y) {
    dragHandle(true, x, y);
}

void TextEdit::onRightSliderDraged(int x, int y) {
    dragHandle(false, x, y);
}

// ---- composition -------------------------------------------------------------------------------------

QString TextEdit::getPinYin() const {
    // Drops the syllable separators: "ni'hao" gives "nihao". m_py keeps them, as they are part of
    // the text on screen.
    return QString(m_py).remove(QLatin1Char('\''));
}

// Replaces the running composition by removing the old text and inserting the new one into the
// model as ordinary text. The maximum is applied when enterPinYin inserts the result, not here.
void TextEdit::updatePinYin(QString s, unsigned int caret) {
    clearPinYin();
    if (s.isEmpty())
        return;
    m_py = s;
    m_pyLength = s.size();
    prepareForInsert();
    m_model->insertText(withNbsp(s));
    refreshUI();
    // After the redraw the cursor stands behind the inserted text, so a cursor at 7 and a length
    // of 5 give a start of 2. This is a shown position, which clearPinYin converts before
    // deleting.
    m_pyStart = textCursor().position() - m_pyLength;
    QTextCursor c(document());
    c.setPosition(qMax(0, m_pyStart));
    c.setPosition(qMax(0, m_pyStart) + m_pyLength, QTextCursor::KeepAnchor);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    underline.setUnderlineColor(GREEN);
    // The underline exists only in the widget, so it has to follow refreshUI, which rewrites the
    // formats.
    c.mergeCharFormat(underline);
    placeCursor(m_pyStart + static_cast<int>(caret));
}

void TextEdit::clearPinYin() {
    if (m_pyLength <= 0)
        return;
    m_model->deleteText(m_model->docPosFromUIPos(m_pyStart), m_pyLength);
    m_pyLength = 0;
    m_py.clear();
    refreshUI();
}

void TextEdit::enterPinYin() {
    if (!hasPinYin())
        return;
    // Read before clearPinYin, which empties the stored composition.
    const QString text = getPinYin();
    clearPinYin();
    insertPlainText(text);
}

void TextEdit::stopPinYin() {
    // Only reports the text. The composition stays in the document until clearPinYin, enterPinYin
    // or a new update removes it.
    if (hasPinYin())
        emit pyInputStoped(getPinYin());
}

bool TextEdit::cursorAtPYLeftEdge() const {
    return hasPinYin() && textCursor().position() == m_pyStart;
}

// ---- keys ----------------------------------------------------------------------------------------------

void TextEdit::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Backspace:
        controlBackspace();
        return;
    case Qt::Key_Enter:
        insertPlainText(TextControl::ENTER);
        return;
    case Qt::Key_Delete:
        controlDelete();
        return;
    case Qt::Key_Left:
        // The modifiers must be exactly Shift; Ctrl+Shift+Left acts like plain Left.
        if (e->modifiers() == Qt::ShiftModifier)
            controlShiftLeft();
        else
            controlLeft();
        return;
    case Qt::Key_Right:
        if (e->modifiers() == Qt::ShiftModifier)
            controlShiftRight();
        else
            controlRight();
        return;
    default:
        QTextEdit::keyPressEvent(e);
    }
}

void TextEdit::controlBackspace() {
    if (m_selectionMode == 0) {
        if (m_model->isUICursorOut())
            m_model->showCursor();
        const int at = m_model->getDocCursor();
        if (at > 0)
            m_model->deleteText(at - 1, 1);
    } else {
        // Mode 2 has no handles to close, and the redraw below resets its mode.
        if (m_selectionMode == 1)
            closeHandles();
        m_model->deleteSelection();
    }
    refreshUI();
}

void TextEdit::controlDelete() {
    if (m_selectionMode == 0) {
        if (m_model->isUICursorOut())
            m_model->showCursor();
        m_model->deleteText(m_model->getDocCursor(), 1);
    } else {
        if (m_selectionMode == 1)
            closeHandles();
        m_model->deleteSelection();
    }
    refreshUI();
}

void TextEdit::controlRight() {
    if (m_selectionMode == 1) {
        // With a range selected, plain arrows move the start handle and Shift arrows the end
        // handle.
        moveHandle(true, 1);
        return;
    }
    if (m_selectionMode == 2) {
        // Right collapses a select-all to the end of the document; controlLeft collapses it to the
        // start.
        m_model->setDocText(m_model->getDoc(), m_model->getDoc().size());
        refreshUI();
    } else if (m_model->moveCursorRight()) {
        refreshUI();
    } else if (m_model->isUICursorOut()) {
        m_cursorBar->hide();
    } else {
        placeCursor(m_model->getUICursorPos());
    }
    reportCursor();
}

void TextEdit::controlLeft() {
    if (m_selectionMode == 1) {
        moveHandle(true, -1);
        return;
    }
    if (m_selectionMode == 2) {
        m_model->setDocText(m_model->getDoc(), 0);
        refreshUI();
    } else if (m_model->moveCursorLeft()) {
        refreshUI();
    } else if (m_model->isUICursorOut()) {
        m_cursorBar->hide();
    } else {
        placeCursor(m_model->getUICursorPos());
    }
    reportCursor();
}

void TextEdit::controlShiftRight() {
    if (m_selectionMode == 1 && m_model->isSelectionEndShow())
        moveHandle(false, 1);
}

void TextEdit::controlShiftLeft() {
    if (m_selectionMode == 1 && m_model->isSelectionEndShow())
        moveHandle(false, -1);
}

// One character; two when the next position is the other handle's, so the handles never meet.
void TextEdit::moveHandle(bool left, int step) {
    if (left && !m_model->isSelectionStartShow())
        return;
    const int from = static_cast<int>(left ? m_leftHandle->position() : m_rightHandle->position());
    const int other = static_cast<int>(left ? m_rightHandle->position() : m_leftHandle->position());
    int to = from + step;
    // With the left handle at 3, the right at 4 and a step of 1, the target 4 is taken, so the
    // left handle goes on to 5 and the two have crossed.
    if (to == other)
        to += step;
    // Stops at the ends of the document and at the edge of the text in view; the keys do not
    // scroll a selection.
    if (to < 0 || to > m_model->getDoc().size() || m_model->isDocPosOut(to))
        return;
    if (left)
        setSelection(static_cast<unsigned>(to), m_rightHandle->position());
    else
        setSelection(m_leftHandle->position(), static_cast<unsigned>(to));
    onSelectionChanged();
}

// ---- gestures ----------------------------------------------------------------------------------------

void TextEdit::sendMouse(QEvent::Type type, const QPoint& pos) {
    // Lets a touch run through the same press, double click and release handlers as a real mouse.
    // For a release the button state is empty, since Qt reports the buttons still held after the
    // event.
    QMouseEvent m(type, pos, viewport()->mapToGlobal(pos), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &m);
}

bool TextEdit::viewportEvent(QEvent* e) {
    if (!vxcompat::isVidod(e))
        return QTextEdit::viewportEvent(e);
    auto* t = static_cast<QTouchEvent*>(e);
    if (t->touchPoints().isEmpty())
        return true;
    // Only the first finger counts; further touch points are ignored.
    const QPoint p = vxcompat::rounded(t->touchPoints().first().pos());
    if (e->type() == vxcompat::kVidodBegin) {
        stopFlick();
        m_startPoint = m_currentPoint = m_endPoint = p;
        m_firstUpdate = true;
        m_moveState = 0;
        // A second touch within 500 ms, inside the 50 by 50 square centred on the first, becomes a
        // double click. It is sent in place of a press, so mousePressEvent does not run for it.
        if (m_doubleTapTimer->isActive() && m_doubleTapArea.contains(p)) {
            m_doubleTapTimer->stop();
            sendMouse(QEvent::MouseButtonDblClick, p);
        } else {
            m_doubleTapArea.moveCenter(p);
            m_doubleTapTimer->start(500);
            sendMouse(QEvent::MouseButtonPress, p);
        }
    } else if (e->type() == vxcompat::kVidodUpdate) {
        // The first movement sets a new start, so the jump between touching down and the first
        // update does not scroll the text.
        if (m_firstUpdate) {
            m_startPoint = m_currentPoint = p;
            m_firstUpdate = false;
        }
        if ((m_startPoint - p).manhattanLength() > 4)
            m_doubleTapTimer->stop();
        m_endPoint = p;
        // No mouse moves are sent for a touch. The timer scrolls instead, letting m_startPoint
        // catch up with m_endPoint in steps.
        if (qAbs(m_startPoint.x() - m_endPoint.x()) >= 3 && !m_flickTimer->isActive())
            m_flickTimer->start(33);
    } else {
        m_endPoint = p;
        if (qAbs(m_startPoint.x() - m_endPoint.x()) >= 3 && !m_flickTimer->isActive())
            m_flickTimer->start(33);
        // When the text has nearly caught up with the finger it stops at once. Otherwise the
        // remaining distance becomes the momentum of an automatic flick.
        if (qAbs(m_startPoint.x() - m_endPoint.x()) < 3) {
            stopFlick();
        } else {
            m_autoFlick = true;
        }
        sendMouse(QEvent::MouseButtonRelease, p);
    }
    e->accept();
    return true;
}

void TextEdit::stopFlick() {
    m_flickTimer->stop();
    m_autoFlick = false;
}

void TextEdit::flickTick() {
    if (qAbs(m_startPoint.x() - m_endPoint.x()) < 3) {
        if (!m_autoFlick)
            stopFlick();
        return;
    }
    // Each tick covers a fifth of the remaining distance, so the movement slows down. From 20
    // pixels it takes 4, and from the 16 left it takes 3.2, rounded to 3.
    const double dx = (m_endPoint.x() - m_startPoint.x()) / 5.0;
    const double dy = (m_endPoint.y() - m_startPoint.y()) / 5.0;
    QPoint step;
    if (!m_autoFlick) {
        const double sx = std::fabs(dx) < 1 ? (dx < 0 ? -1.0 : 1.0) : dx;
        m_startPoint += QPoint(roundAway(sx), roundAway(dy));
        step = QPoint(roundAway(sx), roundAway(dy));
    } else {
        m_startPoint += QPoint(roundAway(dx), roundAway(dy));
        // After release the text moves much further than the start point does. With 60 pixels
        // remaining, dx is 12 and the step is 180.
        if (std::fabs(dx) >= 10) {
            step = QPoint(roundAway(15 * dx), roundAway(15 * dy));
        } else {
            // A slow flick uses up its distance twice as fast and moves at a fixed 30 pixels. With
            // 40 remaining, dx is 8, so the start point advances 16 in this tick.
            m_startPoint += QPoint(roundAway(dx), roundAway(dy));
            step = QPoint(dx < 0 ? -30 : 30, roundAway(15 * dy));
        }
    }
    m_currentPoint += step;
    moveText();
}

void TextEdit::mousePressEvent(QMouseEvent* e) {
    stopFlick();
    stopPinYin();
    m_moveState = 0;
    // m_pressState tells the release what happened: 1 is a plain press, 2 a double click, 3 a long
    // press and 4 a drag. Only 1 is treated as a tap.
    m_pressState = 1;
    m_pressPoint = m_previousPoint = m_currentPoint = e->pos();
    m_longPressTimer->start(1000);
}

void TextEdit::mouseMoveEvent(QMouseEvent* e) {
    m_currentPoint = e->pos();
    moveText();
}

void TextEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (m_pressState == 1) {
        closeHandles();
        const int ui = clampOffEllipses(cursorForPosition(e->pos()).position());
        // placeCursor moves the widget's cursor and clears the selection, then updateCursor brings
        // the model to the same place. reportCursor reads the model, so it must come last.
        placeCursor(ui);
        m_model->updateCursor(ui);
        reportCursor();
        logEdit(205, "Single Tap");
    }
    m_pressState = 0;
    // Without this, a short tap would still trigger onLongTap a second after the press.
    m_longPressTimer->stop();
    QTextEdit::mouseReleaseEvent(e);
}

void TextEdit::mouseDoubleClickEvent(QMouseEvent*) {
    stopFlick();
    stopPinYin();
    closeHandles();
    // Keeps the release that follows from being taken as a tap, which would undo the selection.
    m_pressState = 2;
    m_model->setDocTextFirst(m_model->getDoc(), m_model->getDoc().size());
    refreshUI();
    selectAll();
    emit selectAllHappened();
    logEdit(206, "Double Tap");
}

void TextEdit::onLongTap() {
    if (m_pressState == 4)
        return;
    const QTextCursor c = cursorForPosition(m_pressPoint);
    const QPoint centre = cursorRect(c).center();
    // A press more than 48 pixels from the nearest text position, such as in the empty area behind
    // a short text, selects nothing.
    if (qAbs(centre.x() - m_pressPoint.x()) > 48 || qAbs(centre.y() - m_pressPoint.y()) > 48)
        return;
    const int pos = c.position();
    const int length = toPlainText().size();
    // cursorForPosition gives the nearest gap between characters. If that gap lies to the right of
    // the finger, the character pressed is the one before it: gap 5 then selects 4 to 5.
    int from = centre.x() > m_pressPoint.x() ? pos - 1 : pos;
    from = qBound(0, from, qMax(0, length - 1));
    if (length == 0)
        return;
    m_pressState = 3;
    setSelection(static_cast<unsigned>(m_model->docPosFromUIPos(from)),
                 static_cast<unsigned>(m_model->docPosFromUIPos(from + 1)));
    onSelectionChanged();
    logEdit(207, "Long Press");
}

void TextEdit::moveText() {
    if (m_handlePressed)
        return;
    if (m_model->hasSelection()) {
        // Scrolling gives up the selection, and the cursor takes the place of its end before the
        // range is cleared.
        m_model->setDocCursor(m_model->getDocSelectionEnd());
        m_model->clearSelection();
        refreshUI();
        reportCursor();
    }
    // Marks the press as a drag, so the release places no cursor and a pending long press is
    // ignored.
    m_pressState = 4;
    const int dx = m_currentPoint.x() - m_previousPoint.x();
    const bool left = dx < 1;
    const int pixels = left ? -dx : dx;
    if (m_moveState == 2)
        return;
    // A drag that starts with no more text hidden on that side switches paragraph instead of
    // scrolling. State 2 then ignores the rest of the gesture, so one drag turns at most one
    // paragraph; a drag already scrolling stays in state 1 and does not turn at the end.
    if (m_moveState == 0 && !(left ? m_model->hasBackEllipsis() : m_model->hasFrontEllipsis())) {
        if (left ? m_model->showNextPara() : m_model->showPrevPara()) {
            refreshUI();
            reportCursor();
        }
        m_moveState = 2;
        return;
    }
    if (left ? m_model->moveLeft(pixels) : m_model->moveRight(pixels)) {
        // Advanced only when the model has moved. If 4 pixels were too few, a further 5 are
        // offered as 9, so slow drags add up.
        m_previousPoint = m_currentPoint;
        m_moveState = 1;
        refreshUI();
    }
}

// ---- blinking ----------------------------------------------------------------------------------------

void TextEdit::showEvent(QShowEvent* e) {
    QTextEdit::showEvent(e);
    m_blinkTimer->start(499);
}

void TextEdit::hideEvent(QHideEvent* e) {
    m_blinkTimer->stop();
    m_cursorBar->hide();
    QTextEdit::hideEvent(e);
}

void TextEdit::controlFlashCursor() {
    // The bars of a selection stay lit, so blinking is limited to mode 0.
    if (!isVisible() || m_selectionMode != 0)
        return;
    if (m_model->isUICursorOut()) {
        m_cursorBar->hide();
        return;
    }
    m_cursorBar->setVisible(m_blinkPhase);
    m_blinkPhase = !m_blinkPhase;
}
