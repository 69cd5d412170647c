#include <softkeyboard/TextControl.h>

#include <QtGlobal>

const QString TextControl::ELLIPSIS = QString(QChar(0x2026));
const QString TextControl::ENTER = QString(QChar(0x000A));

TextControl::TextControl(TextEditInterface* edit) : m_edit(edit) {
    m_oneLineWidth = 0;
    reset();
}

void TextControl::reset() {
    m_doc.clear();
    m_para.clear();
    m_body.clear();
    m_paras.clear();
    m_docCursor = m_paraCursor = m_paraIndex = 0;
    m_leftCut = m_rightCut = 0;
    m_selStart = m_selEnd = 0;
    m_front = m_back = false;
}

QString TextControl::getShowText() const {
    return (m_front ? ELLIPSIS : QString()) + m_body + (m_back ? ELLIPSIS : QString());
}

int TextControl::paraStart() const {
    int start = 0;
    for (int i = 0; i < m_paraIndex && i < m_paras.size(); ++i)
        start += m_paras[i].size() + ENTER.size();
    return start;
}

int TextControl::uiClamped(int doc) const {
    const int front = m_front ? 1 : 0;
    if (doc < getDocLeftCutPos())
        return front;
    if (doc > getDocRightCutPos())
        return m_body.size() + front;
    return docPosToUIPos(doc);
}

// Positions come from the caller (a client's keyboard request among them): each is held to the document,
// 0 to its length.
void TextControl::setDocSelection(int start, int end) {
    m_selStart = qBound(0, start, static_cast<int>(m_doc.size()));
    m_selEnd = qBound(0, end, static_cast<int>(m_doc.size()));
}

// ---- width-bounded slices and the window ------------------------------------------------------------

QString TextControl::getRightAbleText(const QString& text, int& pos, int budget) {
    QString result;
    while (pos < text.size()) {
        result.append(text.at(pos));
        if (getStrWidth(result) > budget) {
            result.chop(1);
            break;
        }
        ++pos;
    }
    return result;
}

QString TextControl::getLeftAbleText(const QString& text, int& pos, int budget) {
    QString result;
    for (;;) {
        --pos;
        if (pos < 0) {
            pos = 0;
            break;
        }
        result.prepend(text.at(pos));
        if (getStrWidth(result) > budget) {
            result.remove(0, 1);
            ++pos;
            break;
        }
    }
    return result;
}

int TextControl::budget() {
    const int ellipses = (m_front ? 1 : 0) + (m_back ? 1 : 0);
    return 2 * m_oneLineWidth - ellipses * getStrWidth(ELLIPSIS);
}

void TextControl::getShowTextFullFromLeft() {
    int pos = m_leftCut;
    m_body = getRightAbleText(m_para, pos, budget());
    m_rightCut = m_leftCut + m_body.size();
    correctShowTextAtRight();
}

void TextControl::getShowTextFullFromRight() {
    int pos = m_rightCut;
    m_body = getLeftAbleText(m_para, pos, budget());
    m_rightCut = qMin(m_rightCut, m_para.size());
    m_leftCut = m_rightCut - m_body.size();
    correctShowTextAtLeft();
}

// The pixel budget is an estimate (the edit wraps its lines): the window is corrected one character at
// a time against the edit's own layout.
void TextControl::correctShowTextAtRight() {
    if (overTwoLines()) {
        while (!m_body.isEmpty() && overTwoLines()) {
            m_body.chop(1);
            --m_rightCut;
        }
        return;
    }
    while (m_rightCut < m_para.size()) {
        m_body.append(m_para.at(m_rightCut));
        if (overTwoLines()) {
            m_body.chop(1);
            break;
        }
        ++m_rightCut;
    }
}

void TextControl::correctShowTextAtLeft() {
    if (overTwoLines()) {
        while (!m_body.isEmpty() && overTwoLines()) {
            m_body.remove(0, 1);
            ++m_leftCut;
        }
        return;
    }
    while (m_leftCut > 0) {
        --m_leftCut;
        m_body.prepend(m_para.at(m_leftCut));
        if (overTwoLines()) {
            m_body.remove(0, 1);
            ++m_leftCut;
            break;
        }
    }
}

void TextControl::getCursorPara(const QString& doc, int position) {
    m_doc = doc;
    position = qBound(0, position, static_cast<int>(doc.size()));
    m_paras = doc.split(ENTER, Qt::KeepEmptyParts);
    int start = 0;
    m_paraIndex = m_paras.size() - 1;
    for (int i = 0; i < m_paras.size(); ++i) {
        const int end = start + m_paras[i].size();
        if (end >= position) {
            m_paraIndex = i;
            break;
        }
        start = end + ENTER.size();
    }
    m_para = m_paras.value(m_paraIndex);
    m_docCursor = position;
    m_paraCursor = position - paraStart();
}

void TextControl::getShowTextFromBegin() {
    m_leftCut = 0;
    m_front = m_back = false;
    if (isOverTwoLines(m_para)) {
        m_back = true;
        getShowTextFullFromLeft();
    } else {
        m_body = m_para;
        m_rightCut = m_para.size();
    }
}

void TextControl::getShowTextFromCursor() {
    getShowTextFromBegin();
    if (m_rightCut < m_paraCursor)
        showRightOutCursor();
}

void TextControl::showLeftOutCursor() {
    if (m_paraCursor == 0) {
        m_leftCut = 0;
        m_front = false;
    } else if (getStrWidth(m_para.left(m_paraCursor)) > getStrWidth(ELLIPSIS)) {
        m_front = true;
        m_leftCut = m_paraCursor;
    } else {
        m_leftCut = 0;
        m_front = false;
    }
    m_back = true;
    getShowTextFullFromLeft();
}

// A tail no wider than the ellipsis is shown in place of the ellipsis.
void TextControl::showRightOutCursor() {
    m_front = true;
    if (m_paraCursor < m_para.size()) {
        if (getStrWidth(m_para.mid(m_paraCursor)) > getStrWidth(ELLIPSIS)) {
            m_back = true;
            m_rightCut = m_paraCursor;
        } else {
            m_back = false;
            m_rightCut = m_para.size();
        }
    } else {
        m_back = false;
        m_rightCut = m_paraCursor;
    }
    getShowTextFullFromRight();
}

void TextControl::showCursor() {
    if (m_paraCursor < m_leftCut)
        showLeftOutCursor();
    else if (m_paraCursor > m_rightCut)
        showRightOutCursor();
}

// ---- setting, inserting, deleting --------------------------------------------------------------------

void TextControl::setDocText(const QString& text, int position) {
    clearSelection();
    getCursorPara(text, position);
    getShowTextFromCursor();
}

void TextControl::setDocTextFirst(const QString& text, int position) {
    clearSelection();
    getCursorPara(text, position);
    getShowTextFromBegin();
}

void TextControl::setDocCursor(int position) {
    getCursorPara(m_doc, position);
}

void TextControl::updateCursor(int ui) {
    m_paraCursor = paraPosFromUIPos(ui);
    m_docCursor = docPosFromParaPos(m_paraCursor);
}

void TextControl::insertText(const QString& text) {
    if (text.isEmpty())
        return;
    m_doc.insert(m_docCursor, text);
    m_docCursor += text.size();
    if (text.contains(ENTER)) {
        setDocText(m_doc, m_docCursor);
        return;
    }
    getCursorPara(m_doc, m_docCursor);
    getShowTextAfterInsert();
}

void TextControl::getShowTextAfterInsert() {
    if (!isOverTwoLines(m_para)) {
        m_front = m_back = false;
        m_leftCut = 0;
        m_body = m_para;
        m_rightCut = m_para.size();
        return;
    }
    m_back = false;
    m_leftCut = qMin(m_leftCut, m_para.size());
    m_body = m_para.mid(m_leftCut);
    if (overTwoLines()) {
        m_back = true;
        getShowTextFullFromLeft();
        if (m_rightCut < m_paraCursor)
            showRightOutCursor();
    } else {
        m_rightCut = m_para.size();
        getShowTextFullFromRight();
    }
}

void TextControl::deleteText(int position, int count) {
    if (position < 0 || count <= 0 || position >= m_doc.size())
        return;
    const QString removed = m_doc.mid(position, count);
    if (removed.isEmpty())
        return;
    const int removedCount = removed.size();
    m_docCursor = position;
    m_doc.remove(position, removedCount);
    if (removed.contains(ENTER)) {
        setDocText(m_doc, m_docCursor);
        return;
    }
    const int p = position - paraStart();
    if (p < m_leftCut) {
        if (p + removedCount > m_rightCut) {
            setDocText(m_doc, m_docCursor);
            return;
        }
        m_leftCut = p;
        m_rightCut -= removedCount;
    } else if (p + removedCount > m_rightCut) {
        m_rightCut = p;
    } else {
        m_rightCut -= removedCount;
    }
    getCursorPara(m_doc, m_docCursor);
    getShowTextAfterDelete();
}

void TextControl::getShowTextAfterDelete() {
    m_front = m_back = false;
    m_leftCut = qBound(0, m_leftCut, m_para.size());
    m_rightCut = qBound(m_leftCut, m_rightCut, m_para.size());
    if (!isOverTwoLines(m_para)) {
        m_leftCut = 0;
        m_body = m_para;
        m_rightCut = m_para.size();
    } else if (m_leftCut == 0) {
        m_back = true;
        getShowTextFullFromLeft();
    } else {
        m_front = true;
        m_body = m_para.mid(m_leftCut);
        if (overTwoLines()) {
            m_back = true;
            getShowTextFullFromLeft();
        } else {
            m_rightCut = m_para.size();
            getShowTextFullFromRight();
        }
    }
}

void TextControl::deleteSelection() {
    if (!hasSelection())
        return;
    const int lo = qMin(m_selStart, m_selEnd);
    const int hi = qMax(m_selStart, m_selEnd);
    deleteText(lo, hi - lo);
    clearSelection();
}

// ---- moving ------------------------------------------------------------------------------------------

bool TextControl::moveCursorLeft() {
    if (m_docCursor <= 0)
        return false;
    if (m_paraCursor == 0) {
        setDocText(m_doc, m_docCursor - 1);
        return true;
    }
    --m_docCursor;
    --m_paraCursor;
    return false;
}

bool TextControl::moveCursorRight() {
    if (m_docCursor >= m_doc.size())
        return false;
    if (m_paraCursor == m_para.size()) {
        setDocText(m_doc, m_docCursor + 1);
        return true;
    }
    ++m_docCursor;
    ++m_paraCursor;
    return false;
}

bool TextControl::moveRight(int pixels) {
    if (!m_front || m_leftCut <= 0 || getStrWidth(m_para.at(m_leftCut - 1)) > pixels)
        return false;
    const QString before = m_para.left(m_leftCut);
    if (getStrWidth(before) > pixels + getStrWidth(ELLIPSIS)) {
        int pos = m_leftCut;
        getLeftAbleText(before, pos, pixels);
        m_leftCut = pos;
        m_front = m_back = true;
    } else {
        m_leftCut = 0;
        m_front = false;
        m_back = true;
    }
    getShowTextFullFromLeft();
    return true;
}

bool TextControl::moveLeft(int pixels) {
    if (!m_back || m_leftCut >= m_para.size() || getStrWidth(m_para.at(m_leftCut)) > pixels)
        return false;
    if (getStrWidth(m_para.mid(m_rightCut)) > pixels + getStrWidth(ELLIPSIS)) {
        int pos = m_leftCut;
        getRightAbleText(m_para, pos, pixels);
        m_leftCut = pos;
        m_front = m_back = true;
        getShowTextFullFromLeft();
    } else {
        m_back = false;
        m_front = true;
        m_rightCut = m_para.size();
        getShowTextFullFromRight();
    }
    return true;
}

bool TextControl::showNextPara() {
    if (m_paraIndex >= m_paras.size() - 1)
        return false;
    setDocText(m_doc, paraStart() + m_para.size() + ENTER.size());
    return true;
}

bool TextControl::showPrevPara() {
    if (m_paraIndex <= 0)
        return false;
    setDocText(m_doc, paraStart() - ENTER.size());
    return true;
}
