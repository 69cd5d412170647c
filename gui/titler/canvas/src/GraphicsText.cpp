/*
 * Shows and edits one styled text object on the title canvas. The text is held twice: a
 * QTextDocument lays it out, and mItemText keeps one run per character, with mShadowText as the
 * plain text both last agreed on. Typing changes the document first and slotObjectDocumentChange()
 * carries it into the runs; style changes go from the runs into the document, with mUpdating set
 * so that the slot ignores them. An outer parent item holds position and frame, the inner one the
 * text. Mouse and keyboard events move mFocusFlag between -1 (idle), 1 (selected whole) and 0
 * (editing).
 */
#include <titler/GraphicsText.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXTickSource.h>

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>

const char* const GraphicsText::ENTER = "\n";
const QChar GraphicsText::CHARENTER = QChar('\n');
// The row of the font tables in use, shared by all text items. A row has two entries, the even one
// for alphabetic characters and the odd one for the others: row 2 means entries 4 and 5.
int GraphicsText::mInputLanguage = 2;
// Starting values: adjustLeftAndRightMargin() replaces both from the line height of the item it
// lays out, and as they are static they hold the figures of the item laid out last.
double GraphicsText::BOUNDING_RECT_EXPAND_REGION = 30;
double GraphicsText::BOUNDING_RECT_EXPAND_REGION_FOR_HANDLE = 15;
bool GraphicsText::IS_CN_MODULE = false;
// The family last chosen for each entry. It starts as the default table and is overwritten by
// replaceLastFontWithCurrentCharFont().
std::string GraphicsText::LAST_KEEPED_FONT[10] = {
    LANGUAGE_DEFAULT_FONT[0], LANGUAGE_DEFAULT_FONT[1], LANGUAGE_DEFAULT_FONT[2], LANGUAGE_DEFAULT_FONT[3],
    LANGUAGE_DEFAULT_FONT[4], LANGUAGE_DEFAULT_FONT[5], LANGUAGE_DEFAULT_FONT[6], LANGUAGE_DEFAULT_FONT[7],
    LANGUAGE_DEFAULT_FONT[8], LANGUAGE_DEFAULT_FONT[9]};

namespace {
std::string utf8Of(uint c) {
    const char32_t one[1] = {static_cast<char32_t>(c)};
    return QString::fromUcs4(one, 1).toUtf8().toStdString();
}

// UTF-16 units of the first count code points of text.
int unitsOf(const QString& text, int count) {
    // Runs are counted in code points but QTextCursor in UTF-16 units, so run indexes pass through
    // here before they reach the document. For "a", a surrogate pair and "b", a count of 2 gives 1
    // + 2 = 3. A count past the end stops at text.size().
    int units = 0;
    for (int k = 0; k < count && units < text.size(); ++k)
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size()) ? 2 : 1;
    return units;
}
} // namespace

// An item with a parent enters the scene through that parent, so it adds itself just when it has
// none. The record starts as a new TText.
GraphicsText::GraphicsText(bool isParentObject, QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsTextItem(parent), mIsParentObject(isParentObject) {
    initDataForGraphicsText();
    mItemText.reset(new TText());
    if (scene && !parent)
        scene->addItem(this);
}

// The item works on its own copy of the record, or on a new one for null; the int is ignored. The
// document stays empty until initShowText() is called.
GraphicsText::GraphicsText(TText* text, int, QGraphicsItem* parent, QGraphicsScene* scene)
    : QGraphicsTextItem(parent) {
    initDataForGraphicsText();
    mItemText.reset(text ? new TText(*text) : new TText());
    setAcceptDrops(false);
    setItemShadowInfo(mItemText.get());
    if (scene && !parent)
        scene->addItem(this);
}

GraphicsText::~GraphicsText() = default;

// Runs first in both constructors, because the slots connected here use the three records and the
// timers created here. One timer turns a held finger into a selection, the other gathers quick
// typing into one reported edit.
void GraphicsText::initDataForGraphicsText() {
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    setAcceptTouchEvents(true);
    mLastStyle.reset(new TText());
    mPendingStyle.reset(new TText());
    mReported.reset(new TText());
    mLongPress = new VXTickTimer(this);
    mLongPress->setSingleShot(true);
    connect(mLongPress, &VXTickTimer::timeout, this, &GraphicsText::slotLongPressed);
    mUndoTimer = new VXTickTimer(this);
    mUndoTimer->setSingleShot(true);
    connect(mUndoTimer, &VXTickTimer::timeout, this, &GraphicsText::slotUndoTimeOut);
    document()->setDocumentMargin(27);
    connect(document(), &QTextDocument::contentsChange, this, &GraphicsText::slotObjectDocumentChange);
}

// The ratio scales font sizes and shadow offsets, and the big margin of 40.5 is 27 * 1.5, the same
// step as from 1280 to 1920. Characters already in the document keep their size until their runs
// are inserted again.
void GraphicsText::setRadio(double ratio, bool big) {
    mRatio = ratio;
    mBig = big;
    document()->setDocumentMargin(big ? 40.5 : 27);
}

// Kept for the first character typed into an empty item, and used there when the mode is 1;
// changeAddedTextStyleWhenStyleChange() then clears the pending mark, so it acts once per call.
void GraphicsText::setFontFamilyEnsureMode(int mode) {
    mEnsureMode = mode;
    mEnsurePending = true;
}

std::vector<uint> GraphicsText::codePoints(const QString& text) {
    std::vector<uint> out;
    for (uint c : text.toUcs4())
        out.push_back(c);
    return out;
}

// Line breaks are not counted and a surrogate pair counts as one: "ab\nc" gives 3. This is the
// count the typing limit in cutOffCharsBeyondMaxNum() uses.
int GraphicsText::countChars(const QString& text) {
    int n = 0;
    for (uint c : text.toUcs4())
        if (c != '\n')
            ++n;
    return n;
}

// Sorts a character into one of two font classes: 0 for the listed ranges, 1 for the rest. 'A'
// (0x41) gives 0 and 0x4E2D gives 1. A line break (0x0A) lies below the first range and gives 1,
// so callers that compare classes have to leave line breaks out.
int GraphicsText::getSoftkeyboardMode(uint c) {
    static const struct {
        uint first, last;
    } alphabet[] = {{0x20, 0x7E},     {0x7F, 0xFF},     {0x100, 0x17F},   {0x180, 0x24F},
                    {0x1E00, 0x1EFF}, {0x2C60, 0x2C7F}, {0xA720, 0xA7FF}, {0xFFE6, 0xFFE6}};
    for (const auto& r : alphabet)
        if (c >= r.first && c <= r.last)
            return 0;
    return 1;
}

// The index is twice the row plus the class: in row 2, 'A' gives 4 and 0x4E2D gives 5. An index
// outside 0-9 falls back to the last default. With remembered set, the family last chosen is
// returned in place of the fixed default.
std::string GraphicsText::getDefaultFontAccordingToLanguage(uint c, bool remembered) {
    const int index = 2 * mInputLanguage + getSoftkeyboardMode(c);
    if (index < 0 || index > 9)
        return LANGUAGE_DEFAULT_FONT[9];
    return remembered ? LAST_KEEPED_FONT[index] : std::string(LANGUAGE_DEFAULT_FONT[index]);
}

// Writes the family into the same column of all five rows, so the choice outlives a change of
// input language: class 1 fills entries 1, 3, 5, 7 and 9.
void GraphicsText::replaceLastFontWithCurrentCharFont(uint c, const std::string& family) {
    const int cls = getSoftkeyboardMode(c);
    for (int row = 0; row < 5; ++row)
        LAST_KEEPED_FONT[2 * row + cls] = family;
}

void GraphicsText::slotObjectDisplayInputLanguage(SystemSetupDef::emInputLanguageType language) {
    mInputLanguage = titlerfonts::rowOfInputLanguage(language);
    qDebug() << "mInputLanguage_-__________________" << mInputLanguage;
}

// QFontInfo names the family really used, so a difference from the wanted name means that the font
// is not there. The font is then changed in place, the wanted name is sent out and true is
// returned. The replacement follows the input language, not the character: row 2 takes entry 5.
bool GraphicsText::FontFamilyIsDefaultFamily(QFont& font) {
    const QString wanted = font.family();
    if (!wanted.isEmpty() && QFontInfo(font).family() == wanted)
        return false;
    font.setFamily(IS_CN_MODULE ? LANGUAGE_DEFAULT_FONT[0] : LANGUAGE_DEFAULT_FONT[2 * mInputLanguage + 1]);
    emit signalShowMessageWhenUsingDefaultFont(wanted);
    return true;
}

void GraphicsText::changeTTextToFormat(TextStyle* run, QTextCharFormat& format) {
    QFont font(QString::fromStdString(run->getFontFamily()));
    // A replacement is written back into the run, so later painting and saving use it, and the
    // missing font is not reported again the next time this run is formatted.
    if (FontFamilyIsDefaultFamily(font))
        run->setFontFamily(font.family().toStdString());
    // Qt does not accept a pixel size of 0 or less, hence the lower bound of 1. A size of 40 at a
    // ratio of 1.5 gives 60.
    font.setPixelSize(qMax(1, qRound(run->getFontSize() * mRatio)));
    font.setWeight(run->isFontBold() ? 75 : 50);
    font.setItalic(run->isTextItalic() != 0);
    font.setLetterSpacing(QFont::PercentageSpacing, run->getTextKerning());
    format.setFont(font);
    // The document only lays the characters out; the item paints every run itself.
    QColor colour;
    // setNamedColor() replaces the alpha as well, so the colour is made transparent after it. With
    // the steps swapped the document would draw its own glyphs beneath those painted by
    // drawItemText().
    colour.setNamedColor(QString::fromStdString(run->getFontColor()));
    colour.setAlpha(0);
    format.setForeground(colour);
    if (!run->isTextEdge())
        format.setTextOutline(Qt::NoPen);
}

// This font is also the document's default font: it gives an empty text its line height, and
// paintCursor() uses it while there are no runs.
void GraphicsText::setItemFontFromRun(const TextStyle* run) {
    if (!run)
        return;
    QFont f(QString::fromStdString(run->getFontFamily()));
    f.setPixelSize(qMax(1, qRound(run->getFontSize() * mRatio)));
    setFont(f);
}

// Sets the style that the first character typed into an empty item takes, and gives the item its
// font so that the caret of the empty text already has the right height.
void GraphicsText::setLastAlpaTextStyleValue(TText& text) {
    *mLastStyle = text;
    std::vector<TextStyle*> runs = mLastStyle->getTextItems();
    if (!runs.empty())
        setItemFontFromRun(runs.front());
}

// Splits the record into one run per character and inserts these at the end of the document, so
// the document has to be empty before the call; resetDocument() clears it for that reason.
// mUpdating is set throughout, otherwise each insertion would come back through
// slotObjectDocumentChange() and add the runs a second time.
void GraphicsText::initShowText() {
    mUpdating = 1;
    mTextAlign = mItemText->getTextAlign();
    // One run per character: a run of several characters is split, each part keeping its style.
    std::vector<TextStyle*> runs;
    for (TextStyle* run : mItemText->getTextItems()) {
        std::vector<uint> cps = codePoints(QString::fromStdString(run->getText()));
        if (cps.size() <= 1) {
            runs.push_back(run);
            continue;
        }
        // A run "abc" becomes three runs "a", "b" and "c", and the original is deleted. Until
        // setTextItems() below, the record still lists the deleted run and must not be read.
        for (uint c : cps) {
            auto* one = new TextStyle(*run);
            one->setText(utf8Of(c));
            runs.push_back(one);
        }
        delete run;
    }
    mItemText->setTextItems(runs);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    for (TextStyle* run : runs) {
        // Lifts the width set for the characters so far, so that the next one does not wrap to a
        // new line.
        setTextWidth(-1);
        QTextCharFormat format;
        changeTTextToFormat(run, format);
        cursor.insertText(QString::fromStdString(run->getText()), format);
        mPreviousHeight = QGraphicsTextItem::boundingRect().height();
        // A previous width of 0 tells setDocumentAlign() not to shift the object: a stored
        // position already belongs to the full text.
        updateWidthAndAlign(0, 0);
    }
    if (runs.empty())
        updateWidthAndAlign(0, 0);
    // The next edit is found by comparing the document with this text, so it has to be refreshed
    // whenever the document was changed with mUpdating set.
    mShadowText = document()->toPlainText();
    TText* chosen = runs.empty() ? mLastStyle.get() : mItemText.get();
    setItemShadowInfo(chosen);
    setObjectDropShadowEffect(chosen);
    *mReported = *mItemText;
    mUpdating = 0;
}

// Returns a new record which the caller has to take over. The plain text comes from the document,
// while the styles come from the runs.
TText* GraphicsText::getTextList() const {
    auto* copy = new TText(*mItemText);
    copy->setText(document()->toPlainText().toUtf8().toStdString());
    return copy;
}

// Keeps a style picked with no characters selected for the next character typed, with the caret
// position it was picked at. showCurrentTextStyle() drops it once the caret stands elsewhere. An
// arm value other than 1 does nothing.
void GraphicsText::saveStyleForNextInsert(TText* text, int arm, int propertyId) {
    if (arm != 1 || !text)
        return;
    mPendingFlag = 1;
    mPendingPropertyId = propertyId;
    mPendingCaret = textCursor().position();
    *mPendingStyle = *text;
    std::vector<TextStyle*> runs = mPendingStyle->getTextItems();
    if (!runs.empty())
        setItemFontFromRun(runs.front());
}

// Takes the excess off the end of the change, not off the end of the text, and returns where the
// change now ends. With 298 characters present and "abcde" pasted, a limit of 300 leaves an excess
// of 3: "cde" goes and the result is endPosition - 3. Line breaks met on the way are removed but
// do not reduce the excess.
int GraphicsText::cutOffCharsBeyondMaxNum(int endPosition) {
    const QString text = document()->toPlainText();
    int excess = countChars(text) - MAX_CHARS;
    if (excess <= 0)
        return endPosition;
    // Whole characters before the end of the change: a surrogate pair goes or stays as one.
    int start = endPosition;
    while (excess > 0 && start > 0) {
        const bool pair =
            start >= 2 && text.at(start - 1).isLowSurrogate() && text.at(start - 2).isHighSurrogate();
        const int step = pair ? 2 : 1;
        if (text.at(start - 1) != '\n')
            --excess;
        start -= step;
    }
    mUpdating = 1;
    setTextWidth(-1);
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(endPosition, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QTextCursor caret = textCursor();
    caret.setPosition(start);
    setTextCursor(caret);
    mUpdating = 0;
    return start;
}

// Finds what was typed or deleted by comparing mShadowText with the document and passes it on as
// run indexes. Removal comes before insertion, as both use the same index. A change of format
// alone leaves nothing removed or added, so the runs stay as they are.
void GraphicsText::slotObjectDocumentChange(int position, int charsRemoved, int charsAdded) {
    if (mIsParentObject || mUpdating || (charsRemoved == 0 && charsAdded == 0))
        return;
    // The handles belonged to the text before the change: the caret after it is a plain caret.
    mHandleShown = false;
    const QString old = mShadowText;
    QString now = document()->toPlainText();
    // Read the change against the text before it, from the position the document names: Qt's counts
    // include the block separator of a first insertion and format-only changes.
    int p = qBound(0, position, qMin(old.size(), now.size()));
    // The part after the change is equal in both texts. From "abcd" to "abXd" at position 2 the
    // common tail is "d", which leaves one unit removed ("c") and one added ("X"). The tail stops
    // at p, so neither count can become negative.
    int tail = 0;
    while (tail < old.size() - p && tail < now.size() - p &&
           old.at(old.size() - 1 - tail) == now.at(now.size() - 1 - tail))
        ++tail;
    int removedUnits = old.size() - p - tail;
    int addedUnits = now.size() - p - tail;
    if (addedUnits > 0) {
        const int end = cutOffCharsBeyondMaxNum(p + addedUnits);
        addedUnits = end - p;
        now = document()->toPlainText();
    }
    // Has to be set before charsAddedChange(), which reads the new text from it to find lines and
    // document positions.
    mShadowText = now;
    const int runIndex = static_cast<int>(codePoints(old.left(p)).size());
    const int removed = static_cast<int>(codePoints(old.mid(p, removedUnits)).size());
    const QString added = addedUnits > 0 ? now.mid(p, addedUnits) : QString();
    if (removed > 0 && !added.isEmpty()) {
        // A replacement is one edit of its own: typing still waiting for the timer is reported
        // first, then both records are copied before the runs change, so that the signal carries
        // the state before and after.
        pushLastEditTextIntoStack();
        TText before(*mItemText), lastBefore(*mLastStyle);
        charsRemovedChange(runIndex, removed);
        charsAddedChange(runIndex, added);
        // Receivers copy what they keep.
        emit signalObjectContentsEdited(&before, mItemText.get(), &lastBefore, mLastStyle.get());
        emit signalNotifyTextPropertyAreaObjectSelectionMode(false, false);
        *mReported = *mItemText;
    } else if (removed > 0) {
        // Must come before the runs change, since it copies them as the state before the edit. The
        // report itself waits for the timer.
        stopTimerWhenAddOrRemoveChange();
        charsRemovedChange(runIndex, removed);
    } else if (!added.isEmpty()) {
        stopTimerWhenAddOrRemoveChange();
        charsAddedChange(runIndex, added);
    }
    showCurrentTextStyle();
    mHandleShown = false;
}

// Deletes count runs from one fixed index, because each erase moves the next run into it: with
// runs a, b, c, d, index 1 and count 2, first b and then c goes. A count that reaches past the end
// stops there.
void GraphicsText::charsRemovedChange(int runIndex, int count) {
    std::vector<TextStyle*> runs = mItemText->getTextItems();
    for (int k = 0; k < count && runIndex < static_cast<int>(runs.size()); ++k) {
        TextStyle* run = runs[runIndex];
        if (runIndex == static_cast<int>(runs.size()) - 1) {
            // The style the empty item's next character takes.
            TText last;
            last.setXValue(static_cast<float>(x()));
            last.setYValue(static_cast<float>(y()));
            last.setZValue(static_cast<float>(zValue()));
            last.setText("");
            last.setTextObjectID(0);
            last.setShadowStyle(mItemText->getShadowStyle());
            last.setTextShadow(*mItemText->getTextShadow());
            last.setTextAlign(mItemText->getTextAlign());
            // Copied without its character before the run is deleted below. Without this an item
            // emptied by deleting would have no style left for the next character typed.
            auto* copy = new TextStyle(*run);
            copy->setText("");
            last.setTextItems({copy});
            *mLastStyle = last;
            emit signalNotifyTextPropertyAreaObjectSelectionMode(false, false);
        }
        setItemFontFromRun(run);
        delete run;
        runs.erase(runs.begin() + runIndex);
    }
    mItemText->setTextItems(runs);
    // Width and alignment change block formats and text options, which the document may report as
    // a change; mUpdating keeps that out of the slot. The previous width lets a centred or
    // right-aligned text keep its place.
    mUpdating = 1;
    updateWidthAndAlign(mPreviousWidth, mPreviousHeight);
    mUpdating = 0;
    TText* chosen = runs.empty() ? mLastStyle.get() : mItemText.get();
    setItemShadowInfo(chosen);
    setObjectDropShadowEffect(chosen);
}

// Shadow and alignment belong to the whole object and go into its record; the character gets the
// first run of the source, if there is one. That copy brings the source's text along, so the
// caller has to set the character afterwards.
void GraphicsText::copyTTextToTextStyle(TextStyle* run, TText* from, TText* into, TText* last, bool empty) {
    into->setShadowStyle(from->getShadowStyle());
    into->setTextShadow(*from->getTextShadow());
    into->setTextAlign(from->getTextAlign());
    if (empty) {
        last->setShadowStyle(from->getShadowStyle());
        last->setTextShadow(*from->getTextShadow());
        last->setTextAlign(from->getTextAlign());
    }
    std::vector<TextStyle*> runs = from->getTextItems();
    if (!runs.empty())
        *run = *runs.front();
}

// Picks the neighbour whose style a new character takes. The runs do not hold the new character
// yet, so runIndex - 1 is the one before it and runIndex the one after. In "ab\ncd", a character
// inserted at 3 takes the style of "c", and one inserted at 4 does so as well.
void GraphicsText::getPreviousStyleWhenNoStyleChange(int runIndex, int lineStartRun, bool lineOnlyNew,
                                                     TextStyle* run, uint c) {
    std::vector<TextStyle*> runs = mItemText->getTextItems();
    if (runs.empty())
        return;
    int source = runIndex - 1;
    // At a line start the character that follows gives its style, unless the line holds only new text.
    if (runIndex == lineStartRun && !lineOnlyNew)
        source = runIndex;
    if (source == -1)
        source = 0;
    if (source < 0 || source >= static_cast<int>(runs.size()))
        return;
    const TextStyle* from = runs[source];
    run->setFontBold(from->isFontBold());
    run->setFontColor(from->getFontColor());
    run->setFontFamily(from->getFontFamily());
    run->setFontSize(from->getFontSize());
    run->setIsTextEdge(from->isTextEdge());
    run->setTextEdge(from->getTextEdge());
    run->setIsTextItalic(from->isTextItalic());
    run->setTextKerning(from->getTextKerning());
    const std::vector<uint> first = codePoints(QString::fromStdString(from->getText()));
    // A character of the other class keeps the neighbour's size and colour but takes the family
    // last used for its own class: 'A' typed after 0x4E2D gets the remembered alphabetic font.
    // Line breaks change no family on either side.
    if (!first.empty() && first.front() != '\n' && c != '\n' &&
        getSoftkeyboardMode(first.front()) != getSoftkeyboardMode(c))
        run->setFontFamily(getDefaultFontAccordingToLanguage(c, true));
}

// Runs after the neighbour's style was copied and may replace it: a style kept by
// saveStyleForNextInsert() comes first, then mLastStyle if the item is empty. Otherwise it returns
// false and the neighbour's style stays.
bool GraphicsText::changeAddedTextStyleWhenStyleChange(TextStyle* run, uint c) {
    const bool empty = mItemText->getTextItems().empty();
    if (mPendingFlag) {
        copyTTextToTextStyle(run, mPendingStyle.get(), mItemText.get(), mLastStyle.get(), empty);
        // Property 0 is the family: only a font picked by hand is remembered here for the
        // character's class.
        if (mPendingPropertyId == 0)
            replaceLastFontWithCurrentCharFont(c, run->getFontFamily());
        // Used up by one character. The next ones of the same insertion get the style from a
        // neighbouring run, which by then may be the one just made.
        mPendingFlag = 0;
        return true;
    }
    if (empty) {
        copyTTextToTextStyle(run, mLastStyle.get(), mItemText.get(), mLastStyle.get(), true);
        if (mEnsurePending && mEnsureMode == 1) {
            run->setFontFamily(getDefaultFontAccordingToLanguage(c, true));
            mEnsurePending = false;
        }
        return true;
    }
    return false;
}

// The characters are already in the document and mShadowText; this gives each one a run and a
// format. One run is inserted per pass, so at pass k the runs hold the characters before position
// i, and the index stays in step with the text.
void GraphicsText::charsAddedChange(int runIndex, const QString& added) {
    const std::vector<uint> newCps = codePoints(added);
    const std::vector<uint> all = codePoints(mShadowText);
    const int n = static_cast<int>(newCps.size());
    for (int k = 0; k < n; ++k) {
        const int i = runIndex + k;
        const uint c = newCps[k];
        // The line of the new character in the new text: its start and how many characters it holds.
        int lineStart = i;
        while (lineStart > 0 && all[lineStart - 1] != '\n')
            --lineStart;
        int lineEnd = i;
        while (lineEnd < static_cast<int>(all.size()) && all[lineEnd] != '\n')
            ++lineEnd;
        // With "cd" newly added to "ab\n", runIndex is 3 and n is 2: the line runs from 3 to 5,
        // within the new text, so the style comes from the character before it and not from a
        // following one.
        const bool onlyNew = lineStart >= runIndex && lineEnd <= runIndex + n;
        auto* run = new TextStyle();
        getPreviousStyleWhenNoStyleChange(i, lineStart, onlyNew, run, c);
        changeAddedTextStyleWhenStyleChange(run, c);
        run->setText(utf8Of(c));
        QTextCharFormat format;
        changeTTextToFormat(run, format);
        mUpdating = 1;
        QTextCursor cursor(document());
        // The run index is turned into a document position, and a character above 0xFFFF covers
        // two units there; selecting one unit of it would format half a surrogate pair.
        const int from = unitsOf(mShadowText, i);
        cursor.setPosition(from);
        cursor.setPosition(from + (c > 0xFFFF ? 2 : 1), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
        mUpdating = 0;
        run->setAlphaDefaultFontOfInputLanguage(getDefaultFontAccordingToLanguage(c, false));
        std::vector<TextStyle*> runs = mItemText->getTextItems();
        runs.insert(runs.begin() + qMin(i, static_cast<int>(runs.size())), run);
        mItemText->setTextItems(runs);
    }
    mPendingFlag = 0;
    std::vector<TextStyle*> runs = mItemText->getTextItems();
    if (!runs.empty())
        setItemFontFromRun(runs.front());
    mUpdating = 1;
    updateWidthAndAlign(mPreviousWidth, mPreviousHeight);
    mUpdating = 0;
    setItemShadowInfo(mItemText.get());
    setObjectDropShadowEffect(mItemText.get());
}

// ---- painting, shadow and limits ------------------------------------------------------------------

const QRectF GraphicsText::SCENE_RECT(0, 0, 1280, 720);
const QRectF GraphicsText::BIG_SCENE_RECT(0, 0, 1920, 1080);
const QColor GraphicsText::DROP_SHADOW_COLOR(0, 0, 0, 190);
const QColor GraphicsText::CARET_COLOR(0, 232, 0);

// The argument is ignored: the repaint covers the item's part near the canvas, which
// boundingRect() returns while mClipped is set. The flag goes back to its earlier value and not to
// false, since a caller may have set it already.
void GraphicsText::update(const QRectF&) {
    const bool clipped = mClipped;
    mClipped = true;
    QGraphicsTextItem::update(boundingRect());
    mClipped = clipped;
}

void GraphicsText::setFocusFlag(int flag) {
    mFocusFlag = flag;
    update();
}

// Must build the same font as changeTTextToFormat(): the document measures the characters with
// that one and the item paints them with this one, so a difference would put the glyphs off their
// places.
QFont GraphicsText::fontOfRun(const TextStyle* run) const {
    QFont font(QString::fromStdString(run->getFontFamily()));
    font.setPixelSize(qMax(1, qRound(run->getFontSize() * mRatio)));
    font.setWeight(run->isFontBold() ? 75 : 50);
    font.setItalic(run->isTextItalic() != 0);
    font.setLetterSpacing(QFont::PercentageSpacing, run->getTextKerning());
    return font;
}

// Gives the place of a document position, counted in UTF-16 units, as the x, top and height of its
// line in item coordinates. Line positions are relative to their block, hence the added origin. It
// returns false, with the outputs unset, when there is no such block or no layout yet.
bool GraphicsText::getCaretPoint(int position, double& x, double& top, double& height) const {
    QTextBlock block = document()->findBlock(position);
    if (!block.isValid() || !block.layout())
        return false;
    QTextLayout* layout = block.layout();
    const int inBlock = position - block.position();
    QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid()) {
        if (layout->lineCount() == 0)
            return false;
        // A position that falls in no line is placed on the block's last one.
        line = layout->lineAt(layout->lineCount() - 1);
    }
    const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
    x = origin.x() + line.cursorToX(inBlock);
    top = origin.y() + line.y();
    height = line.height();
    return true;
}

// Without mClipped this is Qt's full rectangle. With it, parts far off the canvas are cut away:
// taking LIMITEDNUM as 100, an item at x = -300 gets a left edge of 0 - 100 + 300 = 200, and one
// at x = 1000 with a width of 600 ends at 1280 + 100 - 1000 = 380.
QRectF GraphicsText::boundingRect() const {
    QRectF r = QGraphicsTextItem::boundingRect();
    if (!mClipped)
        return r;
    const QRectF canvas = mBig ? BIG_SCENE_RECT : SCENE_RECT;
    const QPointF at = scenePos();
    // In item coordinates: the part of the item within the canvas widened by LIMITEDNUM on each side.
    if (at.x() < canvas.left() - LIMITEDNUM)
        r.setLeft(canvas.left() - LIMITEDNUM - at.x());
    if (at.x() + r.right() > canvas.width() + LIMITEDNUM) {
        if (at.x() > 0)
            r.setRight(canvas.width() + LIMITEDNUM - at.x());
        else
            r.setLeft(-LIMITEDNUM - at.x());
    }
    if (at.y() < canvas.top() - LIMITEDNUM)
        r.setTop(canvas.top() - LIMITEDNUM - at.y());
    if (at.y() + r.bottom() > canvas.height() + LIMITEDNUM) {
        if (at.y() > 0)
            r.setBottom(canvas.height() + LIMITEDNUM - at.y());
        else
            r.setTop(-LIMITEDNUM - at.y());
    }
    return r;
}

// Draws the frame on the outer item, in the size of its first child; the text item has no children
// and draws none. Flag 1 gives the solid frame, 0 the one with black dots over the blue line, and
// -1 nothing.
void GraphicsText::drawItemBoundingRect(QPainter* painter) {
    mBoundingLineStatus = mFocusFlag;
    if (mFocusFlag == -1)
        return;
    const QList<QGraphicsItem*> children = childItems();
    if (children.isEmpty())
        return;
    auto* child = dynamic_cast<GraphicsText*>(children.first());
    if (!child)
        return;
    // Qt's own rectangle is asked for by name, so the clipping in boundingRect() does not cut the
    // frame.
    const QRectF r = child->QGraphicsTextItem::boundingRect();
    painter->save();
    if (mFocusFlag == 1) {
        painter->setPen(QPen(QColor("#0099FF"), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->setBrush(QColor(0, 128, 255, 77));
        painter->drawRoundedRect(r, 1, 0, Qt::AbsoluteSize);
    } else {
        painter->setPen(QPen(QColor("#3366FF"), 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->setBrush(QColor(0, 0, 0, 77));
        painter->drawRoundedRect(r, 1, 0, Qt::AbsoluteSize);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QColor("black"), 4, Qt::DotLine, Qt::SquareCap, Qt::MiterJoin));
        painter->drawRoundedRect(r, 1, 0, Qt::AbsoluteSize);
    }
    painter->restore();
}

// Called before the glyphs are filled, so the fill covers the inner half of each stroke and the
// edge shows just on the outside. Line breaks and runs without an edge are skipped.
void GraphicsText::drawItemTextOutLine(QPainter* painter) {
    const std::vector<TextStyle*> runs = mItemText->getTextItems();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (size_t i = 0; i < runs.size(); ++i) {
        const TextStyle* run = runs[i];
        if (run->getText() == ENTER || !run->isTextEdge())
            continue;
        double x, top, h;
        if (!getCaretPoint(unitsOf(mShadowText, static_cast<int>(i)), x, top, h))
            continue;
        QPainterPath path;
        path.addText(QPointF(x - 1, top + 0.85 * h), fontOfRun(run), QString::fromStdString(run->getText()));
        const TEdge edge = run->getTextEdge();
        painter->setPen(QPen(QColor(QString::fromStdString(edge.getEdgeColor())),
                             edgePenWidth(edge.getEdgeWidth()), Qt::SolidLine, Qt::RoundCap,
                             Qt::SvgMiterJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(path.simplified());
    }
    painter->restore();
}

void GraphicsText::drawItemText(QPainter* painter) {
    drawItemTextOutLine(painter);
    const std::vector<TextStyle*> runs = mItemText->getTextItems();
    painter->save();
    for (size_t i = 0; i < runs.size(); ++i) {
        const TextStyle* run = runs[i];
        if (run->getText() == ENTER)
            continue;
        double x, top, h;
        if (!getCaretPoint(unitsOf(mShadowText, static_cast<int>(i)), x, top, h))
            continue;
        painter->setFont(fontOfRun(run));
        painter->setPen(QColor(QString::fromStdString(run->getFontColor())));
        painter->drawText(QPointF(x - 1, top + 0.85 * h), QString::fromStdString(run->getText()));
    }
    painter->restore();
}

// The caret takes its height from the character before it, or from the first one at position 0,
// because a line of mixed sizes is as tall as its largest character.
void GraphicsText::paintCursor(QPainter* painter) {
    const int position = textCursor().position();
    const std::vector<TextStyle*> runs = mItemText->getTextItems();
    const int runIndex = static_cast<int>(codePoints(mShadowText.left(position)).size());
    if (position < 0 || runIndex > static_cast<int>(runs.size()))
        return;
    QFont font = this->font();
    if (!runs.empty())
        font = fontOfRun(runs[qMax(0, runIndex - 1)]);
    double x, top, h;
    if (!getCaretPoint(position, x, top, h))
        return;
    const double fh = QFontMetricsF(font).height();
    painter->save();
    painter->setPen(QPen(CARET_COLOR, 2));
    // For a line at 0 with height 100 and a font height of 40 the caret runs from 85 - 40 - 3 = 42
    // to 103. The upper end is never above the line's top.
    painter->drawLine(QPointF(x, qMax(top, top + 0.85 * h - fh - 3)), QPointF(x, top + h + 3));
    painter->restore();
}

void GraphicsText::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    QStyleOptionGraphicsItem plain(*option);
    // Without the state flags Qt does not draw its own dashed frame round a selected or focused
    // outer item.
    plain.state = QStyle::State_None;
    drawItemBoundingRect(painter);
    const bool clipped = mClipped;
    mClipped = true;
    if (mIsParentObject) {
        QGraphicsTextItem::paint(painter, &plain, widget);
        mClipped = clipped;
        return;
    }
    // The document (its glyphs are transparent) with its selection but without Qt's caret: the caret is
    // the item's own. Switching the interaction off for the paint would take the keyboard focus away.
    adjustCurPosToPaintSelectionWhenContinueSelect();
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    context.clip = option->exposedRect;
    if (textCursor().hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = textCursor();
        selection.format.setBackground(widget ? widget->palette().highlight() : QBrush(QColor(48, 140, 198)));
        // Transparent like the text itself: otherwise the document would draw the selected glyphs
        // in a selection colour under the item's own.
        selection.format.setForeground(QColor(0, 0, 0, 0));
        context.selections.append(selection);
    }
    painter->save();
    painter->setClipRect(QGraphicsTextItem::boundingRect(), Qt::IntersectClip);
    document()->documentLayout()->draw(painter, context);
    painter->restore();
    mClipped = clipped;
    // During a handle drag the document has no selection to draw, so it is painted from the stored
    // ends. This comes before drawItemText(), which leaves the characters on top.
    if (mHandleDrag && !textCursor().hasSelection())
        paintSelectionWhenContinueSelect(painter);
    drawItemText(painter);
    if (mFocusFlag == 0 || (getParentItem() && getParentItem()->getFocusFlag() == 0)) {
        paintCursor(painter);
        paintHandles(painter);
    }
}

// Whole multiples of the standard size, with one more from a remainder of 18 on. For a standard
// size S above 18, 2 * S + 17 gives 2 and 2 * S + 18 gives 3.
int GraphicsText::getRadioValueofStandardSize(int size) {
    return size / STANDARD_FONT_SIZE + (size % STANDARD_FONT_SIZE >= 18 ? 1 : 0);
}

// The smallest character decides how strong the shadow is. Null or a record without runs gives 20.
int GraphicsText::getMinmumSize(TText* text) {
    const std::vector<TextStyle*> runs = text ? text->getTextItems() : std::vector<TextStyle*>();
    if (runs.empty())
        return 20;
    int smallest = runs.front()->getFontSize();
    for (TextStyle* run : runs)
        smallest = qMin(smallest, run->getFontSize());
    return smallest;
}

// Of the stored direction just the sign is used and the distance is worked out anew from the font
// size, so calling this again does not make the offset grow. A record without runs is left as it
// is.
void GraphicsText::setItemShadowInfo(TText* text) {
    if (!text || text->getTextItems().empty())
        return;
    const int r = getRadioValueofStandardSize(getMinmumSize(text));
    TShadow* shadow = text->getTextShadow();
    auto sign = [](int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    shadow->setShadowDirectionX(STANDARD_OFFSET * r * sign(shadow->getShadowDirectionX()));
    shadow->setShadowDirectionY(STANDARD_OFFSET * r * sign(shadow->getShadowDirectionY()));
    shadow->setShadowBlurRadius(qMax(MINIMUM_BLUR_RADIUS, STANDARD_BLUR_RADIUS * r));
}

// The effect is created once and then updated. An offset of zero in both directions switches it
// off, which is how a text without shadow is drawn.
void GraphicsText::setObjectDropShadowEffect(TText* text) {
    if (!text)
        return;
    if (!mShadow) {
        mShadow = new QGraphicsDropShadowEffect();
        setGraphicsEffect(mShadow); // the item owns it
    }
    const TShadow* shadow = text->getTextShadow();
    const QPointF offset(shadow->getShadowDirectionX() * mRatio, shadow->getShadowDirectionY() * mRatio);
    mShadow->setColor(DROP_SHADOW_COLOR);
    mShadow->setOffset(offset);
    mShadow->setBlurRadius(shadow->getShadowBlurRadius());
    mShadow->setEnabled(!offset.isNull());
}

GraphicsText* GraphicsText::getParentItem() const {
    return dynamic_cast<GraphicsText*>(parentItem());
}

// An inner text item stays at (0, 0) in its parent, so moves go to the parent, and to the item
// itself when it has none.
QGraphicsItem* GraphicsText::movedItem() {
    return parentItem() ? parentItem() : this;
}

// Returns 0 when enough of the item stays on the canvas, 1 or 2 for too far left or right, 3 or 4
// for too far up or down; a vertical result hides a horizontal one. With LIMITEDNUM at 100 and a
// width of 400, x may go from -300 to 1180.
int GraphicsText::itemIsOutOfRange(QPointF p) const {
    const QRectF r = QGraphicsTextItem::boundingRect();
    const double w = r.width(), h = r.height();
    int horizontal = 0;
    if (p.x() < SCENE_RECT.left() - (w - LIMITEDNUM))
        horizontal = 1;
    else if (p.x() > SCENE_RECT.width() - LIMITEDNUM)
        horizontal = 2;
    if (p.y() < SCENE_RECT.top() - (h - LIMITEDNUM))
        return 3;
    if (p.y() > SCENE_RECT.height() - LIMITEDNUM)
        return 4;
    return horizontal;
}

// Puts the item exactly on the limit that itemIsOutOfRange() tests. As that test is strict, the
// pinned position counts as inside and is not corrected again.
void GraphicsText::adjustItemPos(int side) {
    QGraphicsItem* moved = movedItem();
    const QRectF r = QGraphicsTextItem::boundingRect();
    switch (side) {
    case 1:
        moved->setX(SCENE_RECT.left() - (r.width() - LIMITEDNUM));
        break;
    case 2:
        moved->setX(SCENE_RECT.width() - LIMITEDNUM);
        break;
    case 3:
        moved->setY(SCENE_RECT.top() - (r.height() - LIMITEDNUM));
        break;
    case 4:
        moved->setY(SCENE_RECT.height() - LIMITEDNUM);
        break;
    default:
        break;
    }
}

void GraphicsText::changeTextItemPosition(float x, float y) {
    const QPointF old(mItemText->getXValue(), mItemText->getYValue());
    const QPointF wanted(x, y);
    const int side = itemIsOutOfRange(wanted);
    if (side == 0) {
        movedItem()->setPos(wanted);
    } else {
        // Only the offending side is pinned; the other coordinate stays where it was.
        const int horizontal = itemIsOutOfRange(QPointF(x, scenePos().y()));
        const int vertical = itemIsOutOfRange(QPointF(scenePos().x(), y));
        if (horizontal == 1 || horizontal == 2)
            adjustItemPos(horizontal);
        else
            movedItem()->setX(x);
        if (vertical == 3 || vertical == 4)
            adjustItemPos(vertical);
        else if (side == 3 || side == 4)
            adjustItemPos(side);
    }
    // Read back after the move, so the record and the signal hold the pinned position and not the
    // wanted one.
    const QPointF now = scenePos();
    mItemText->setXValue(static_cast<float>(now.x()));
    mItemText->setYValue(static_cast<float>(now.y()));
    emit signalObjectPositionChanged(mItemText->getTextObjectID(), old, now);
}

// ---- modes, gestures and the soft keyboard's events ---------------------------------------------

int GraphicsText::getStatusId() const {
    // The order of the tests decides: 1 for selected characters, also while editing, 0 for an
    // object selected whole, 2 for editing with a plain caret, and -1 otherwise.
    if (textCursor().hasSelection())
        return 1;
    if (mFocusFlag == 1)
        return 0;
    if (mFocusFlag == 0 && textInteractionFlags() == Qt::TextEditorInteraction)
        return 2;
    return -1;
}

// The outer item draws the frame from its own copy of mFocusFlag, so this has to follow each
// change of the mode; without it the old frame stays on the canvas.
void GraphicsText::passModeToParent() {
    if (GraphicsText* parent = getParentItem()) {
        parent->setTextInteractionFlags(textInteractionFlags());
        parent->setFocusFlag(mFocusFlag);
    }
    update();
}

// With keep false the selection lasts just long enough for showCurrentTextStyle() to report the
// styles of all characters; then it is dropped again and the user sees none.
void GraphicsText::selectWholeText(bool keep) {
    QTextCursor c(document());
    c.select(QTextCursor::Document);
    setTextCursor(c);
    if (!keep) {
        showCurrentTextStyle();
        c.clearSelection();
        setTextCursor(c);
    }
}

// Leaves editing for the state in which the object is handled whole. The styles of the full text
// are reported first, then focus and text input are given up, and the frame follows through
// passModeToParent().
void GraphicsText::changeItemToSolidLineState() {
    mFocusFlag = 1;
    mHandleShown = false;
    selectWholeText(false);
    clearFocus();
    setTextInteractionFlags(Qt::NoTextInteraction);
    passModeToParent();
    emit signalNotifyIfExistSelectedObject(true);
    emit signalNotifyTextPropertyAreaObjectSelectionMode(true, true);
}

// Switches to editing with the keyboard focus; no characters are selected here.
void GraphicsText::initNewTextSelectAll() {
    mFocusFlag = 0;
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setFocus();
    emit signalNotifySceneCurrentObjectInEditMode(this);
    passModeToParent();
}

// The remembered range changes just while there is a selection, so it outlives a tap that
// collapses it; showOrHideHandleCaretAccordingCurPos() compares the new caret with it.
void GraphicsText::recordHandles() {
    const QTextCursor c = textCursor();
    mAnchorPos = c.anchor();
    mCaretPos = c.position();
    if (c.hasSelection()) {
        mRememberedStart = c.selectionStart();
        mRememberedEnd = c.selectionEnd();
    }
}

// The upper left corner of the handle picture, centred under the caret line. A position that
// cannot be placed gives a point far outside the item, where nothing is seen or touched.
QPointF GraphicsText::handlePoint(int position) const {
    double x, top, h;
    if (position < 0 || !getCaretPoint(position, x, top, h))
        return QPointF(-1000, -1000);
    return QPointF(x - HANDLEPIXMAPWIDTH / 2, top + h);
}

bool GraphicsText::hitsHandle(int position, QPointF at) const {
    if (position < 0)
        return false;
    const QPointF h = handlePoint(position);
    return at.x() >= h.x() - HANDLE_MARGIN && at.x() <= h.x() + HANDLEPIXMAPWIDTH + HANDLE_MARGIN &&
           at.y() >= h.y() - HANDLE_MARGIN && at.y() <= h.y() + HANDLEPIXMAPHEIGHT + HANDLE_MARGIN;
}

void GraphicsText::paintHandles(QPainter* painter) {
    static const QPixmap unpressed(":/Caret/Select_Handle_Single");
    static const QPixmap pressed(":/Caret/Select_Handle_Single_Pressed");
    auto drawLine = [&](int position) {
        double x, top, h;
        if (position < 0 || !getCaretPoint(position, x, top, h))
            return;
        painter->save();
        painter->setPen(QPen(CARET_COLOR, 3));
        painter->drawLine(QPointF(x, top), QPointF(x, top + h));
        painter->restore();
    };
    auto drawPixmap = [&](int position, const QPixmap& pixmap) {
        if (position < 0)
            return;
        // An empty source rectangle stands for the whole picture, scaled into the target.
        painter->drawPixmap(QRectF(handlePoint(position), QSizeF(HANDLEPIXMAPWIDTH, HANDLEPIXMAPHEIGHT)),
                            pixmap, QRectF());
    };
    if (mHandleDrag) {
        // The fixed handle as it was, the one under the finger pressed.
        drawLine(mAnchorPos);
        drawPixmap(mAnchorPos, unpressed);
        drawLine(mCaretPos);
        drawPixmap(mCaretPos, pressed);
        return;
    }
    if (!mHandleShown)
        return;
    // Outside a drag the document's cursor holds the ends. Its position end is drawn according to
    // the state of the finger, its anchor end as not pressed.
    const QTextCursor c = textCursor();
    if (mAnchorPos != -1) {
        if (mReleased) {
            drawLine(c.position());
            drawPixmap(c.position(), unpressed);
        } else if (mMoving || mLongPressed) {
            drawLine(c.position());
            drawPixmap(c.position(), pressed);
        } else if (c.position() == mCaretPos && mPressActive) {
            // The finger is down and has not moved: the handle is shown pressed, without its line.
            drawPixmap(c.position(), pressed);
        }
    }
    if (c.hasSelection()) {
        drawLine(c.anchor());
        drawPixmap(c.anchor(), unpressed);
    }
}

// Lifts the point from the handle to the text line. At the start of a line it is also moved one
// handle width right and at the end one left, so that the hit test lands inside the line. For
// pressedHandle just the sign matters: 0 and 1 are treated alike.
QPointF GraphicsText::adjustMousePressedPos(QPointF at, int pressedHandle) const {
    at -= QPointF(0, HANDLEPIXMAPHEIGHT);
    if (pressedHandle < 0 || mCaretPos < 0)
        return at;
    const QTextBlock block = document()->findBlock(mCaretPos);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return at;
    const QTextLine line = layout->lineForTextPosition(mCaretPos - block.position());
    if (!line.isValid())
        return at;
    const int start = block.position() + line.textStart();
    const int end = start + line.textLength();
    if (mCaretPos == start)
        at.rx() += HANDLEPIXMAPWIDTH;
    else if (mCaretPos == end)
        at.rx() -= HANDLEPIXMAPWIDTH;
    return at;
}

// Changes the event itself: code that reads it later gets the lifted point. The scene position is
// worked out again from the new item position, so that both name the same place.
void GraphicsText::liftEventToTheText(QGraphicsSceneMouseEvent* event) const {
    event->setPos(event->pos() - QPointF(0, HANDLEPIXMAPHEIGHT));
    event->setScenePos(mapToScene(event->pos()));
}

bool GraphicsText::sceneEvent(QEvent* event) {
    if (mIsParentObject)
        return QGraphicsTextItem::sceneEvent(event);
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseMove:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick: {
        auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton || (mouse->buttons() & Qt::RightButton)) {
            event->accept();
            return true;
        }
        // Not done for an object selected whole: mouseMoveEvent() measures that move from the
        // scene position, which this correction would change.
        if (event->type() == QEvent::GraphicsSceneMouseMove && mFocusFlag != 1)
            makeMouseMoveYPosInsideTextObject(mouse);
        break;
    }
    default:
        break;
    }
    return QGraphicsTextItem::sceneEvent(event);
}

// Keeps a drag that leaves the text above or below on its first or last lines. With a margin of 27
// and a height of 100, a point under the text goes to 100 - 13.5 = 86.5 and one above it to 54.
void GraphicsText::makeMouseMoveYPosInsideTextObject(QGraphicsSceneMouseEvent* event) const {
    const QRectF text = QGraphicsTextItem::boundingRect();
    const double margin = document()->documentMargin();
    QPointF at = event->pos();
    if (at.y() > text.bottom())
        at.setY(text.bottom() - margin / 2);
    else if (at.y() < text.top())
        at.setY(text.top() + 2 * margin);
    else
        return;
    event->setPos(at);
    event->setScenePos(mapToScene(at));
}

// During a drag the document's caret must stand on one end of the painted selection. If something
// else has moved it, it goes back to the dragged end.
void GraphicsText::adjustCurPosToPaintSelectionWhenContinueSelect() {
    if (!mHandleDrag || textCursor().hasSelection() || mCaretPos < 0)
        return;
    const int p = textCursor().position();
    if (p != mAnchorPos && p != mCaretPos) {
        QTextCursor c(document());
        c.setPosition(mCaretPos);
        setTextCursor(c);
    }
}

void GraphicsText::paintSelectionWhenContinueSelect(QPainter* painter) {
    if (mAnchorPos < 0 || mCaretPos < 0 || mAnchorPos == mCaretPos)
        return;
    const int from = qMin(mAnchorPos, mCaretPos), to = qMax(mAnchorPos, mCaretPos);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(Qt::darkBlue));
    // One rectangle per line from the upper end to the lower one.
    for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
        for (int k = 0; k < layout->lineCount(); ++k) {
            const QTextLine line = layout->lineAt(k);
            const int start = block.position() + line.textStart();
            const int end = start + line.textLength();
            if (end < from || start > to)
                continue;
            const QRectF natural = line.naturalTextRect().translated(origin);
            // With lines covering 0-5, 6-10 and 11-15 and a range from 3 to 12, the first is
            // painted from 3 to the end of its text, the second over its whole text, and the third
            // from its start to 12.
            const double left =
                from >= start ? origin.x() + line.cursorToX(from - block.position()) : natural.left();
            const double right =
                to <= end ? origin.x() + line.cursorToX(to - block.position()) : natural.right();
            painter->drawRect(QRectF(QPointF(left, origin.y() + line.y()),
                                     QPointF(right, origin.y() + line.y() + line.height())));
        }
    }
    painter->restore();
}

void GraphicsText::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (mIsParentObject) {
        QGraphicsTextItem::mousePressEvent(event);
        return;
    }
    // Every press with a selection hides the handles until the release decides again; whether they were
    // shown decides where the finger acts and what the release keeps.
    mHandlesShownAtPress = mHandleShown;
    const bool withHandles = textCursor().hasSelection() && mAnchorPos >= 0 && mCaretPos >= 0;
    if (withHandles)
        mHandleShown = false;
    // A press on a handle drags it: the other handle stays fixed as the anchor, whichever was pressed.
    if (mFocusFlag == 0 && mHandlesShownAtPress && withHandles) {
        int pressed = -1;
        if (hitsHandle(mAnchorPos, event->pos())) {
            // After the swap mCaretPos is the pressed end and mAnchorPos the fixed one. With ends
            // 2 and 6 and a press on the handle at 2, the anchor becomes 6 and the caret 2, so the
            // range may later turn round.
            std::swap(mAnchorPos, mCaretPos);
            pressed = 1;
        } else if (hitsHandle(mCaretPos, event->pos())) {
            pressed = 0;
        }
        if (pressed >= 0) {
            mHandleDrag = true;
            // The finger acts on the line above the handle, pulled into the line at its ends; the
            // dragged end of the selection is where that point falls.
            const int position = document()->documentLayout()->hitTest(
                adjustMousePressedPos(event->pos(), pressed), Qt::FuzzyHit);
            if (position >= 0)
                mCaretPos = position;
            // While the finger drags, the document holds only the caret; the item paints the selection.
            QTextCursor c(document());
            c.setPosition(mCaretPos);
            setTextCursor(c);
            update();
            return;
        }
    }
    mDoubleClicked = false;
    mPressActive = true;
    mReleased = false;
    mMoving = false;
    // The start for the first move; mouseMoveEvent() then sets it to each new pointer position.
    mReference = event->scenePos();
    // Only a plain caret in editing waits for a long press. A move or the release stops the timer,
    // so a drag does not end in a selected character.
    if (!textCursor().hasSelection() && mFocusFlag == 0)
        mLongPress->start(LONG_PRESS_TIME);
    // While handles are shown the finger sits below the text line: the point 27 pixels up is the one
    // on the text.
    if (mFocusFlag == 0 && mHandlesShownAtPress)
        liftEventToTheText(event);
    // Qt gets the press just while editing, where it places the caret. The release is passed on
    // under the same condition.
    if (mFocusFlag == 0)
        QGraphicsTextItem::mousePressEvent(event);
    if (!mHandlesShownAtPress) {
        QTextCursor c = textCursor();
        c.clearSelection();
        setTextCursor(c);
    }
    emit signalNotifySceneCurrentMousePressedObjectId(mItemText->getTextObjectID());
    update();
}

void GraphicsText::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (mIsParentObject) {
        QGraphicsTextItem::mouseMoveEvent(event);
        return;
    }
    mReleased = false;
    mMoving = true;
    mPressActive = false;
    if (mFocusFlag == 1) {
        // The object moves as a whole, measured from the pointer's last position; a move that would
        // leave less than a hundred pixels on the canvas pins it instead.
        mMovedWhileSelected = true;
        QGraphicsItem* moved = movedItem();
        const QPointF next = moved->pos() + (event->scenePos() - mReference);
        mReference = event->scenePos();
        const int side = itemIsOutOfRange(next);
        if (side)
            adjustItemPos(side);
        else
            moved->setPos(next);
        // The record and the signal wait for the release, so a whole drag is reported as one
        // change of position.
        mPositionChanged = true;
        return;
    }
    mLongPress->stop();
    // In edit mode a plain drag selects nothing: only the handles do. The finger sits on the handle,
    // below the line: the point 27 pixels up is the one on the text.
    if (!mHandleDrag)
        return;
    const int position =
        document()->documentLayout()->hitTest(event->pos() - QPointF(0, HANDLEPIXMAPHEIGHT), Qt::FuzzyHit);
    if (position < 0)
        return;
    // The document gets just a caret and the two stored ends hold the range; mouseReleaseEvent()
    // makes a real selection of them.
    QTextCursor c(document());
    c.setPosition(position);
    setTextCursor(c);
    mCaretPos = position;
    mLongPressed = false;
    mRememberedStart = qMin(mAnchorPos, mCaretPos);
    mRememberedEnd = qMax(mAnchorPos, mCaretPos);
    emit signalNotifySceneCurrentObjectInEditMode(this);
    update();
}

// Acts just on the release that switched to editing: Qt did not see that press, so the caret has
// to be put under the finger here.
void GraphicsText::getPressedPos(QPointF at) {
    if (!mEnteredEdit || document()->isEmpty())
        return;
    const int position = document()->documentLayout()->hitTest(at, Qt::FuzzyHit);
    if (position < 0)
        return;
    QTextCursor c = textCursor();
    c.setPosition(position);
    setTextCursor(c);
}

// Decides on the release what a tap meant. Editing goes on, an object that was dragged stays
// selected, an idle one becomes selected, and one already selected turns to editing. So the first
// tap selects and the second one edits, while a drag between them does not count as a tap.
void GraphicsText::setBoundingRectLineStatus() {
    if (textInteractionFlags() == Qt::TextEditorInteraction) {
        mFocusFlag = 0;
        setFocus();
        mEnteredEdit = false;
    } else if (mMovedWhileSelected) {
        mFocusFlag = 1;
        mMovedWhileSelected = false;
        mHandleShown = false;
        mEnteredEdit = false;
    } else if (mFocusFlag == -1) {
        mFocusFlag = 1;
        selectWholeText(false);
        mHandleShown = false;
        mEnteredEdit = false;
    } else {
        mFocusFlag = 0;
        mEnteredEdit = true;
        mHandleShown = false;
        setTextInteractionFlags(Qt::TextEditorInteraction);
        setFocus();
    }
    passModeToParent();
}

void GraphicsText::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (mIsParentObject) {
        QGraphicsTextItem::mouseReleaseEvent(event);
        return;
    }
    mPressActive = false;
    mMoving = false;
    mReleased = true;
    if (mHandleDrag) {
        mHandleDrag = false;
        // The fixed end becomes the anchor and the dragged one the position. If both are the same
        // there is no selection, and the handles go away.
        QTextCursor c(document());
        c.setPosition(mAnchorPos);
        c.setPosition(mCaretPos, QTextCursor::KeepAnchor);
        setTextCursor(c);
        mHandleShown = c.hasSelection();
        recordHandles();
        update();
        return;
    }
    const bool handlesWereShown = mHandlesShownAtPress;
    // Read before setBoundingRectLineStatus(), which may switch editing on: the release that does
    // so must not reach Qt, which had no press to match it.
    const bool wasEdit = textInteractionFlags() == Qt::TextEditorInteraction;
    setBoundingRectLineStatus();
    if (mPositionChanged) {
        const QPointF old(mItemText->getXValue(), mItemText->getYValue());
        const QPointF now = movedItem()->scenePos();
        mItemText->setXValue(static_cast<float>(now.x()));
        mItemText->setYValue(static_cast<float>(now.y()));
        emit signalObjectPositionChanged(mItemText->getTextObjectID(), old, now);
        mPositionChanged = false;
    }
    // The press was lifted in the same case; without this Qt would see a move of a handle's height
    // between press and release.
    if (wasEdit && handlesWereShown)
        liftEventToTheText(event);
    if (wasEdit)
        QGraphicsTextItem::mouseReleaseEvent(event);
    // mEnteredEdit is valid between setBoundingRectLineStatus() and the next line, so the caret
    // has to be placed here.
    getPressedPos(event->pos());
    mEnteredEdit = false;
    showCurrentTextStyle();
    if (mFocusFlag == 1)
        emit signalNotifyTextPropertyAreaObjectSelectionMode(true, true);
    else
        emit signalNotifyTextPropertyAreaObjectSelectionMode(false, false);
    mLongPress->stop();
    showOrHideHandleCaretAccordingCurPos(handlesWereShown && mFocusFlag == 0);
    emit signalNotifySceneCurrentObjectInEditMode(mFocusFlag == 0 ? this : nullptr);
}

void GraphicsText::showOrHideHandleCaretAccordingCurPos(bool handlesWereShown) {
    if (mDoubleClicked) {
        mHandleShown = false;
        return;
    }
    if (textCursor().hasSelection()) {
        mHandleShown = true;
        recordHandles();
        return;
    }
    if (!handlesWereShown)
        return;
    // A tap on the text while handles are shown keeps a one-character selection with its handles.
    const int last = document()->characterCount() - 1;
    if (last <= 0) {
        mHandleShown = false;
        return;
    }
    QTextCursor c = textCursor();
    const int p = c.position();
    // For a remembered range of 2 to 5 in a longer text, a tap at 2 selects 1-2 and a tap at 5
    // selects 5-6; between them nothing is selected and the handles go. At the ends of the text
    // the one neighbour there is gets selected.
    if (p == last || (p != 0 && p == mRememberedStart))
        c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    else if (p == 0 || p == mRememberedEnd)
        c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    setTextCursor(c);
    mHandleShown = c.hasSelection();
    showCurrentTextStyle();
    recordHandles();
}

// Goes to editing with the full text selected. Qt's handler is not called, as it would select just
// the word. The release that follows sees mDoubleClicked and leaves the handles hidden.
void GraphicsText::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    if (mIsParentObject) {
        QGraphicsTextItem::mouseDoubleClickEvent(event);
        return;
    }
    mHandleShown = false;
    mFocusFlag = 0;
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setFocus();
    selectWholeText(true);
    mDoubleClicked = true;
    passModeToParent();
    emit signalNotifySceneCurrentMousePressedObjectId(mItemText->getTextObjectID());
}

void GraphicsText::slotLongPressed() {
    QTextCursor c = textCursor();
    const int p = c.position();
    // The word is looked up just to see whether there is one here; without it the caret stays
    // plain. For a word from 4 to 9, a press at 6 selects 6-7, one at 4 selects 4-5 and one at 9
    // selects 8-9.
    c.select(QTextCursor::WordUnderCursor);
    if (!c.hasSelection()) {
        c.setPosition(p);
        setTextCursor(c);
        return;
    }
    const int start = c.selectionStart(), end = c.selectionEnd();
    // One character, not the word: the one after the press inside it, else its last or first.
    int from = p;
    if (p >= end)
        from = end - 1;
    else if (p <= start)
        from = start;
    QTextCursor one(document());
    one.setPosition(from);
    one.setPosition(from + (document()->characterAt(from).isHighSurrogate() ? 2 : 1),
                    QTextCursor::KeepAnchor);
    setTextCursor(one);
    mHandleShown = true;
    mLongPressed = true;
    recordHandles();
    emit signalNotifySceneCurrentObjectInEditMode(this);
    update();
}

// Applies a selection sent by the soft keyboard: mode 2 is the whole text, mode 1 a range with
// begin as its fixed end, and other values a caret at current. Positions are limited to the text,
// as setPosition() refuses those outside it.
void GraphicsText::getSelectionInfo(int begin, int end, int current, int mode) {
    qDebug() << "selectionMode" << mode;
    // While a finger drags a handle the item holds the selection itself (the document only the caret):
    // the keyboard's answer to a position the drag already left must not put the selection back.
    if (mHandleDrag && mode != 2)
        return;
    setTextInteractionFlags(Qt::TextEditorInteraction);
    mDoubleClicked = false;
    QTextCursor c(document());
    const int last = document()->characterCount() - 1;
    if (mode == 2) {
        selectWholeText(true);
        emit signalNotifyTextPropertyAreaObjectSelectionMode(true, false);
        mHandleShown = false;
    } else if (mode == 1) {
        mHandleShown = true;
        c.setPosition(qBound(0, begin, last));
        c.setPosition(qBound(0, end, last), QTextCursor::KeepAnchor);
        setTextCursor(c);
        recordHandles();
        const bool whole = qMin(begin, end) == 0 && qMax(begin, end) >= last && mFocusFlag == 0;
        emit signalNotifyTextPropertyAreaObjectSelectionMode(whole, false);
    } else {
        mHandleShown = false;
        c.setPosition(qBound(0, current, last));
        setTextCursor(c);
        emit signalNotifyTextPropertyAreaObjectSelectionMode(false, false);
    }
    showCurrentTextStyle();
    recordHandles();
}

void GraphicsText::customEvent(QEvent* event) {
    if (event->type() == VXInputContext::m_eKeyBoardClosed.type()) {
        qDebug() << "*****SoftKeyBoardClosed event is received*****";
        // Reports waiting typing first, which also brings mReported up to date. The comparison
        // below then finds just those changes that no signal has carried yet, and the same edit is
        // not sent twice.
        pushLastEditTextIntoStack();
        if (!(*mReported == *mItemText)) {
            TText reported(*mReported);
            emit signalObjectContentsEdited(&reported, mItemText.get(), mLastStyle.get(), mLastStyle.get());
            *mReported = *mItemText;
        }
        emit signalSoftWareClosedWhenEditObject();
        emit signalSaveArchive(this);
        // A text of spaces and line breaks counts as empty and the object is to be deleted. That
        // signal comes last, so nothing here touches the item after a receiver has acted on it.
        if (!document()->toPlainText().simplified().trimmed().isEmpty()) {
            changeItemToSolidLineState();
        } else {
            emit signalNotifyIfExistSelectedObject(false);
            emit signalDeleteItem();
        }
        return;
    }
    if (event->type() == VXSoftKeyboardCursorSettingEvent::myType) {
        auto* setting = static_cast<VXSoftKeyboardCursorSettingEvent*>(event);
        getSelectionInfo(setting->getCursorBeginPos(), setting->getCursorEndPos(),
                         setting->getCursorCurrentPos(), setting->getCursorSelectionMode());
        return;
    }
    QGraphicsTextItem::customEvent(event);
}

// Not passed on to Qt, so its editing menu does not open over the canvas.
void GraphicsText::contextMenuEvent(QGraphicsSceneContextMenuEvent* event) {
    if (!event)
        qDebug() << "ContextMenu has no Event ";
}

QVariant GraphicsText::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemSelectedHasChanged && !mIsParentObject)
        emit signalObjectSelectedHasChanged(this);
    return QGraphicsTextItem::itemChange(change, value);
}

// The first change of a burst copies the state before it; later ones just restart the timer.
// Typing "a", "b" and "c" quickly gives one report, from the text before "a" to the text after
// "c". Callers have to call this before they touch the runs.
void GraphicsText::stopTimerWhenAddOrRemoveChange() {
    if (!mUndoTimer->isActive()) {
        mEditSnapshot.reset(new TText(*mItemText));
        mStyleSnapshot = *mLastStyle;
    } else {
        mUndoTimer->stop();
    }
    mUndoTimer->start(EDIT_AUTO_SAVE_TIME);
}

// Reports the burst, unless the text is back where it started, as after a character typed and
// deleted again. Dropping the snapshot and bringing mReported up to date closes the step.
void GraphicsText::slotUndoTimeOut() {
    mUndoTimer->stop();
    if (mEditSnapshot && !(*mEditSnapshot == *mItemText))
        emit signalObjectContentsEdited(mEditSnapshot.get(), mItemText.get(), &mStyleSnapshot,
                                        mLastStyle.get());
    mEditSnapshot.reset();
    *mReported = *mItemText;
}

// Called before a change of another kind, so that typing still waiting for its timer becomes a
// step of its own and is not mixed into that change.
void GraphicsText::pushLastEditTextIntoStack() {
    if (mUndoTimer->isActive())
        slotUndoTimeOut();
}

// ---- reports to the text tools ------------------------------------------------------------------

void GraphicsText::fillObjectFields(TText* target) const {
    // The scene position is needed because an inner item's own position is (0, 0). Text and id
    // stay blank, as the receiver is told a style and not which object has it.
    target->setXValue(static_cast<float>(scenePos().x()));
    target->setYValue(static_cast<float>(scenePos().y()));
    target->setZValue(static_cast<float>(zValue()));
    target->setText("");
    target->setTextObjectID(0);
    target->setShadowStyle(mItemText->getShadowStyle());
    target->setTextShadow(*mItemText->getTextShadow());
    target->setTextAlign(mItemText->getTextAlign());
}

void GraphicsText::copyTextStyle(TText* target, const TextStyle* run) const {
    fillObjectFields(target);
    // Runs already in the target are deleted before the new list replaces them; the target gets
    // its own copy of the run.
    for (TextStyle* old : target->getTextItems())
        delete old;
    auto* copy = new TextStyle(*run);
    copy->setText("");
    target->setTextItems({copy});
}

// Reports the style at the cursor to the text tools: mLastStyle for an empty text, the selected
// runs, a style waiting for the next character, or the character before the caret. The report is a
// local record, so receivers must copy what they need before they return.
void GraphicsText::showCurrentTextStyle() {
    const std::vector<TextStyle*> runs = mItemText->getTextItems();
    const QTextCursor cursor = textCursor();
    TText report;
    for (TextStyle* r : report.getTextItems())
        delete r;
    report.setTextItems({});
    bool send = true;
    if (runs.empty()) {
        report = *mLastStyle;
        report.setXValue(static_cast<float>(scenePos().x()));
        report.setYValue(static_cast<float>(scenePos().y()));
    } else if (cursor.hasSelection()) {
        mPendingCaret = -2;
        fillObjectFields(&report);
        const int from = static_cast<int>(codePoints(mShadowText.left(cursor.selectionStart())).size());
        const int to = static_cast<int>(codePoints(mShadowText.left(cursor.selectionEnd())).size());
        std::vector<TextStyle*> copies;
        for (int k = from; k < to && k < static_cast<int>(runs.size()); ++k)
            copies.push_back(new TextStyle(*runs[k]));
        report.setTextItems(copies);
    } else if (mPendingFlag && cursor.position() == mPendingCaret && !mPendingStyle->getTextItems().empty()) {
        copyTextStyle(&report, mPendingStyle->getTextItems().front());
    } else {
        // The caret has left the place where the style was picked, so that style is given up and
        // the character before the caret counts: a caret at 3 reports run 2, and one at 0 reports
        // run 0.
        mPendingFlag = 0;
        mPendingCaret = -2;
        const int before =
            qMax(0, static_cast<int>(codePoints(mShadowText.left(cursor.position())).size()) - 1);
        if (textInteractionFlags() == Qt::TextEditorInteraction && before < static_cast<int>(runs.size()))
            copyTextStyle(&report, runs[before]);
        else
            send = false;
    }
    if (send)
        emit signalNotifyPropertyAreaObjectSelectionStyleChange(&report);
    // While mSnapshotReady is 0 the reported state stays as it was, so a change made without an
    // undo step does not become the starting point of the next one.
    if (mSnapshotReady == 1)
        *mReported = *mItemText;
}

// ---- alignment, width and style changes ----------------------------------------------------------

void GraphicsText::adjustLeftAndRightMargin() {
    QTextBlock first = document()->firstBlock();
    if (!first.layout() || first.layout()->lineCount() == 0)
        return;
    // The tallest first line of all blocks sets the margins: 60 gives 36 and 18.
    double h = 0;
    for (QTextBlock b = first; b.isValid(); b = b.next())
        if (b.layout() && b.layout()->lineCount() > 0)
            h = qMax(h, b.layout()->lineAt(0).height());
    BOUNDING_RECT_EXPAND_REGION = 0.6 * h;
    BOUNDING_RECT_EXPAND_REGION_FOR_HANDLE = 0.3 * h;
    // Room beside the text for the selection handles (block formats move no cursor).
    QTextCursor c(document());
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        c.setPosition(b.position());
        QTextBlockFormat f = b.blockFormat();
        // Blocks that already have the margins are left alone, so that repeated calls do not cause
        // new layouts and change signals.
        if (f.leftMargin() == BOUNDING_RECT_EXPAND_REGION_FOR_HANDLE &&
            f.rightMargin() == BOUNDING_RECT_EXPAND_REGION_FOR_HANDLE)
            continue;
        f.setLeftMargin(BOUNDING_RECT_EXPAND_REGION_FOR_HANDLE);
        f.setRightMargin(BOUNDING_RECT_EXPAND_REGION_FOR_HANDLE);
        c.setBlockFormat(f);
    }
}

// Keeps the aligned edge in place when the width changes. From 200 to 240, a centred object moves
// by (200 - 240) / 2 = -20 and a right-aligned one by -40; a left-aligned one stays. A previous
// width of 0 means a first layout without a move. The height is not used.
void GraphicsText::setDocumentAlign(double previousWidth, double) {
    const double width = QGraphicsTextItem::boundingRect().width();
    QGraphicsItem* moved = movedItem();
    QTextOption option = document()->defaultTextOption();
    if (mTextAlign == 0) {
        option.setAlignment(Qt::AlignHCenter);
        if (previousWidth != 0)
            moved->moveBy((previousWidth - width) / 2, 0);
        mItemText->setXValue(static_cast<float>(scenePos().x()));
    } else if (mTextAlign == 1) {
        option.setAlignment(Qt::AlignRight);
        if (previousWidth != 0)
            moved->moveBy(previousWidth - width, 0);
        mItemText->setXValue(static_cast<float>(scenePos().x()));
    } else {
        option.setAlignment(Qt::AlignLeft);
    }
    document()->setDefaultTextOption(option);
    if (GraphicsText* parent = getParentItem())
        parent->document()->setDefaultTextOption(option);
}

// Margins come first as they are part of the width. The text is then measured without a limit and
// fixed to that width, since lines need a set width to be centred or right-aligned in. The sizes
// are kept for the next call, and the outer item follows in width and frame.
void GraphicsText::updateWidthAndAlign(double previousWidth, double previousHeight) {
    adjustLeftAndRightMargin();
    setTextWidth(-1);
    setTextWidth(QGraphicsTextItem::boundingRect().width());
    setDocumentAlign(previousWidth, previousHeight);
    const QRectF r = QGraphicsTextItem::boundingRect();
    mPreviousWidth = r.width();
    mPreviousHeight = r.height();
    if (GraphicsText* parent = getParentItem()) {
        parent->setTextWidth(textWidth());
        parent->setFocusFlag(mFocusFlag);
    }
}

// Copies one property by its id and leaves the others alone. Ids 5 to 7 all copy the edge as a
// whole. 8 and 9 belong to the object and are handled in setOverallProperty(), 11 is the position;
// an unknown id changes nothing.
void GraphicsText::setFontProperties(int id, TextStyle* target, const TextStyle* source) {
    switch (id) {
    case 0:
        target->setFontFamily(source->getFontFamily());
        break;
    case 1:
        target->setFontSize(source->getFontSize());
        break;
    case 2:
        target->setFontBold(source->isFontBold());
        break;
    case 3:
        target->setIsTextItalic(source->isTextItalic());
        break;
    case 4:
        target->setFontColor(source->getFontColor());
        break;
    case 5:
    case 6:
    case 7:
        target->setIsTextEdge(source->isTextEdge());
        target->setTextEdge(source->getTextEdge());
        break;
    case 10:
        target->setTextKerning(source->getTextKerning());
        break;
    default:
        break;
    }
}

void GraphicsText::insertRunAtCursor(QTextCursor& cursor, TextStyle* run) {
    QTextCharFormat format;
    changeTTextToFormat(run, format);
    cursor.insertText(QString::fromStdString(run->getText()), format);
}

// Shadow (8) and alignment (9) go into the record, and for an empty text into mLastStyle as well,
// because the shadow is then drawn from that one. mTextAlign takes values from -1 to 1, where 0 is
// centred, 1 right and -1 left.
void GraphicsText::setOverallProperty(int id, TText* text) {
    const bool empty = mItemText->getTextItems().empty();
    if (id == 8) {
        mItemText->setShadowStyle(text->getShadowStyle());
        mItemText->setTextShadow(*text->getTextShadow());
        if (empty) {
            mLastStyle->setShadowStyle(text->getShadowStyle());
            mLastStyle->setTextShadow(*text->getTextShadow());
        }
    } else if (id == 9) {
        mItemText->setTextAlign(text->getTextAlign());
        if (text->getTextAlign() >= -1 && text->getTextAlign() <= 1)
            mTextAlign = text->getTextAlign();
        if (empty)
            mLastStyle->setTextAlign(text->getTextAlign());
    }
}

// Clears the document and writes all runs into it again. The caller must have set mUpdating:
// otherwise the clearing would be taken for the user deleting every character, and the runs to be
// written would be lost. It ends with the object selected whole.
void GraphicsText::changeAllOfTextProperty(TText* text, int id) {
    document()->clear();
    setOverallProperty(id, text);
    QTextCursor cursor(document());
    // Each step moves the object by its own change of width: together the change of the whole text.
    for (TextStyle* run : mItemText->getTextItems()) {
        insertRunAtCursor(cursor, run);
        // From a width of 150, steps to 40, 90 and 150 move a centred text by 55, -25 and -30,
        // which adds up to 0.
        updateWidthAndAlign(mPreviousWidth, mPreviousHeight);
    }
    if (mItemText->getTextItems().empty())
        updateWidthAndAlign(mPreviousWidth, mPreviousHeight);
    mShadowText = document()->toPlainText();
    TText* chosen = mItemText->getTextItems().empty() ? mLastStyle.get() : mItemText.get();
    setItemShadowInfo(chosen);
    setObjectDropShadowEffect(chosen);
    setTextInteractionFlags(Qt::NoTextInteraction);
    mFocusFlag = 1;
    selectWholeText(false);
    passModeToParent();
}

// Applies a change to an object selected whole: a position goes directly to the item, shadow and
// alignment rebuild the text, and the other properties take the path for selected characters, with
// the full text selected for it. The bool is ignored.
void GraphicsText::changeAllStyleWhenSelectionMode(TText* text, int id, bool, int undoFlag) {
    if (!text)
        return;
    mSnapshotReady = undoFlag;
    if (id == 11) {
        changeTextItemPosition(text->getXValue(), text->getYValue());
        showCurrentTextStyle();
        *mReported = *mItemText;
        mSnapshotReady = 1;
        return;
    }
    selectWholeText(true);
    mFocusFlag = 1;
    if (id == 8 || id == 9)
        changeAllStyleWhenHasSelection(text, id);
    else
        changePartStyleWhenHasSelection(text, id, undoFlag);
    mSnapshotReady = 1;
}

// Waiting typing is reported first and the records are copied after that, so that this edit starts
// from the text as it stands. A signal is sent on each call.
void GraphicsText::changeAllStyleWhenHasSelection(TText* text, int id) {
    pushLastEditTextIntoStack();
    mUpdating = 1;
    TText before(*mItemText), lastBefore(*mLastStyle);
    changeAllOfTextProperty(text, id);
    emit signalObjectContentsEdited(&before, mItemText.get(), &lastBefore, mLastStyle.get());
    emit signalNotifyTextPropertyAreaObjectSelectionMode(true, true);
    mUpdating = 0;
    mPendingFlag = 0;
}

// Restyles the runs from lo to hi and puts them back into the document, from which the caller has
// removed these characters. With nothing selected the property goes into mLastStyle instead.
void GraphicsText::changeSelectionProperty(int id, TText* text, int from, int to) {
    std::vector<TextStyle*> source = text->getTextItems();
    if (from == to) {
        std::vector<TextStyle*> last = mLastStyle->getTextItems();
        if (!source.empty() && !last.empty()) {
            setFontProperties(id, last.front(), source.front());
            setItemFontFromRun(last.front());
        }
        return;
    }
    const int lo = qMin(from, to), hi = qMax(from, to);
    std::vector<TextStyle*> runs = mItemText->getTextItems();
    QTextCursor cursor = textCursor();
    // mShadowText still holds the text before the removal. The part before lo is the same in both,
    // so the position is right.
    cursor.setPosition(unitsOf(mShadowText, lo));
    int inserted = 0;
    // For a selection from 3 to 6 and a source of two runs, characters 3 and 4 take the new
    // property and the loop stops at 5, which the second loop puts back as it was.
    for (int k = lo, j = 0; k < hi && k < static_cast<int>(runs.size()); ++k, ++j) {
        if (static_cast<int>(source.size()) < j + 1)
            break; // the panel's record holds no run for this character: the rest stay
        setFontProperties(id, runs[k], source[j]);
        if (id == 0)
            replaceLastFontWithCurrentCharFont(codePoints(QString::fromStdString(runs[k]->getText())).front(),
                                               runs[k]->getFontFamily());
        insertRunAtCursor(cursor, runs[k]);
        ++inserted;
    }
    // Characters not re-styled go back unchanged.
    for (int k = lo + inserted; k < hi && k < static_cast<int>(runs.size()); ++k)
        insertRunAtCursor(cursor, runs[k]);
    // The characters went back at the same place, so the selection can be set over them again and
    // reported. Outside editing it is dropped afterwards.
    QTextCursor select = cursor;
    select.setPosition(unitsOf(mShadowText, lo));
    select.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    setTextCursor(select);
    showCurrentTextStyle();
    if (textInteractionFlags() != Qt::TextEditorInteraction) {
        select.clearSelection();
        setTextCursor(select);
    }
}

void GraphicsText::changePartStyleWhenHasSelection(TText* text, int id, int undoFlag) {
    if (!text)
        return;
    pushLastEditTextIntoStack();
    mSnapshotReady = undoFlag;
    QTextCursor cursor = textCursor();
    // Taken before the removal, while the cursor still has its selection, and counted in
    // characters, as runs are.
    const int s = static_cast<int>(codePoints(mShadowText.left(cursor.selectionStart())).size());
    const int e = static_cast<int>(codePoints(mShadowText.left(cursor.selectionEnd())).size());
    // Without this flag the removal below would reach charsRemovedChange() and delete the very
    // runs that are to be restyled.
    mUpdating = 1;
    // The selected characters leave the document only: their runs stay in the record.
    cursor.removeSelectedText();
    setTextCursor(cursor);
    // Copied before the change: with an undoFlag of 1 showCurrentTextStyle() overwrites *mReported
    // during changeSelectionProperty(), and the state before the edit would be gone.
    TText reported(*mReported), lastBefore(*mLastStyle);
    changeSelectionProperty(id, text, s, e);
    mShadowText = document()->toPlainText();
    updateWidthAndAlign(mPreviousWidth, mPreviousHeight);
    TText* chosen = mItemText->getTextItems().empty() ? mLastStyle.get() : mItemText.get();
    setItemShadowInfo(chosen);
    setObjectDropShadowEffect(chosen);
    if (undoFlag == 1)
        emit signalObjectContentsEdited(&reported, mItemText.get(), &lastBefore, mLastStyle.get());
    mUpdating = 0;
    mPendingFlag = 0;
    mSnapshotReady = 1;
}

// Replaces the whole text by another record. The position goes to the outer item and the inner one
// returns to (0, 0). The document is cleared with mUpdating set, as the runs just copied would
// otherwise be deleted with the old characters.
void GraphicsText::resetDocument(TText* text, int caretPosition) {
    if (!text)
        return;
    *mItemText = *text;
    mUpdating = 1;
    document()->clear();
    if (GraphicsText* parent = getParentItem())
        parent->setPos(text->getXValue(), text->getYValue());
    setPos(0, 0);
    mUpdating = 0;
    initShowText();
    if (caretPosition >= 0) {
        QTextCursor c = textCursor();
        // A caret position past the end of the new text is moved to its end; a negative one leaves
        // the caret alone.
        c.setPosition(qMin(caretPosition, document()->characterCount() - 1));
        setTextCursor(c);
    }
}

void GraphicsText::keyPressEvent(QKeyEvent* event) {
    mDoubleClicked = false;
    // Qt handles the key first, so the caret has already moved when the style is reported. Keys
    // that change the text are reported through the document's change signal, which leaves just
    // the arrows for the switch.
    QGraphicsTextItem::keyPressEvent(event);
    if (mIsParentObject)
        return;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        showCurrentTextStyle();
        emit signalNotifySceneCurrentObjectInEditMode(this);
        break;
    default:
        break;
    }
}

void GraphicsText::focusOutEvent(QFocusEvent* event) {
    qDebug() << "focus out focus position" << textCursor().position();
    QGraphicsTextItem::focusOutEvent(event);
}
