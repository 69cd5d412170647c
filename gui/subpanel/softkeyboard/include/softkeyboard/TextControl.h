// The keyboard's text model: the document split into paragraphs at line feeds, the current paragraph
// (the cursor's) and the part of it that fits the edit's two lines, with an ellipsis wherever text is
// hidden on either side. It maps document, paragraph and shown (UI) positions and applies insertions,
// deletions, cursor moves, sideways scrolling and paragraph changes to the document and the shown window
// together. It draws nothing and measures only through TextEditInterface. Callers keep positions within
// the document.
#pragma once

#include <softkeyboard/TextEditInterface.h>

#include <QString>
#include <QStringList>

class TextControl {
public:
    static const QString ELLIPSIS;
    static const QString ENTER;

    explicit TextControl(TextEditInterface* edit);

    void reset();
    void setOneLineWidth(const int& width) { m_oneLineWidth = width; }
    QString getDoc() const { return m_doc; }
    QString getShowText() const;
    bool hasFrontEllipsis() const { return m_front; }
    bool hasBackEllipsis() const { return m_back; }
    int getDocCursor() const { return m_docCursor; }
    int getUICursorPos() const { return paraPosToUIPos(m_paraCursor); }
    bool isUICursorOut() const { return m_paraCursor < m_leftCut || m_paraCursor > m_rightCut; }
    int getStrWidth(const QString& text) { return m_edit ? m_edit->getStrWidth(text) : 0; }
    bool isOverTwoLines(const QString& text) { return m_edit && m_edit->isOverTwoLines(text); }

    int paraPosFromUIPos(int ui) const { return ui - (m_front ? 1 : 0) + m_leftCut; }
    int paraPosToUIPos(int para) const { return para - m_leftCut + (m_front ? 1 : 0); }
    int docPosToParaPos(int doc) const { return doc - paraStart(); }
    int docPosFromParaPos(int para) const { return para + paraStart(); }
    int docPosToUIPos(int doc) const { return paraPosToUIPos(docPosToParaPos(doc)); }
    int docPosFromUIPos(int ui) const { return docPosFromParaPos(paraPosFromUIPos(ui)); }
    int getDocLeftCutPos() const { return docPosFromParaPos(m_leftCut); }
    int getDocRightCutPos() const { return docPosFromParaPos(m_rightCut); }
    bool isDocPosOut(int doc) const { return doc < getDocLeftCutPos() || doc > getDocRightCutPos(); }

    void setDocSelection(int start, int end);
    void setDocSelectAll() { setDocSelection(0, m_doc.size()); }
    void clearSelection() { setDocSelection(0, 0); }
    bool hasSelection() const { return m_selStart != m_selEnd; }
    int getDocSelectionStart() const { return m_selStart; }
    int getDocSelectionEnd() const { return m_selEnd; }
    void deleteSelection();
    bool isSelectionStartShow() const { return !isDocPosOut(m_selStart); }
    bool isSelectionEndShow() const { return !isDocPosOut(m_selEnd); }
    int getUISelectionStart() const { return uiClamped(m_selStart); }
    int getUISelectionEnd() const { return uiClamped(m_selEnd); }

    void setDocText(const QString& text, int position);
    void setDocTextFirst(const QString& text, int position);
    void setDocCursor(int position);
    void updateCursor(int ui);
    void insertText(const QString& text);
    void deleteText(int position, int count);
    bool moveCursorLeft();
    bool moveCursorRight();
    void showCursor();
    bool moveLeft(int pixels);
    bool moveRight(int pixels);
    bool showNextPara();
    bool showPrevPara();

    // For the edit and the tests.
    int paragraphIndex() const { return m_paraIndex; }
    int paragraphCursor() const { return m_paraCursor; }
    int paragraphCount() const { return m_paras.size(); }
    int leftCut() const { return m_leftCut; }
    int rightCut() const { return m_rightCut; }
    QString paragraph() const { return m_para; }

private:
    QString getRightAbleText(const QString& text, int& pos, int budget);
    QString getLeftAbleText(const QString& text, int& pos, int budget);
    int budget();
    void getShowTextFullFromLeft();
    void getShowTextFullFromRight();
    void correctShowTextAtRight();
    void correctShowTextAtLeft();
    void getShowTextFromBegin();
    void getShowTextFromCursor();
    void showLeftOutCursor();
    void showRightOutCursor();
    void getShowTextAfterInsert();
    void getShowTextAfterDelete();
    void getCursorPara(const QString& doc, int position);
    int paraStart() const;
    int uiClamped(int doc) const;
    bool overTwoLines() { return isOverTwoLines(getShowText()); }

    QString m_doc;
    QString m_para;
    QString m_body;
    int m_docCursor = 0;
    int m_paraCursor = 0;
    QStringList m_paras;
    int m_paraIndex = 0;
    int m_rightCut = 0;
    int m_leftCut = 0;
    bool m_front = false;
    bool m_back = false;
    TextEditInterface* m_edit = nullptr;
    int m_oneLineWidth = 0;
    int m_selStart = 0;
    int m_selEnd = 0;
};
