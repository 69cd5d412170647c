// The soft keyboard's text box: renders the text model's two-line window (ellipses in green), draws a
// blinking green cursor bar, shows the input method's composition underlined, keeps to the field's
// maximum character count, and turns touches into tap, double tap, long press, sideways drag and flick,
// with two selection handles. Every timer (blink, double tap, long press, flick) is a VXTickTimer, so
// tests step time. A hidden twin of the edit's exact size and fonts measures whether a text takes more
// than two lines.
#pragma once

#include <softkeyboard/TextControl.h>
#include <softkeyboard/TextEditInterface.h>
#include <softkeyboard/TextSlider.h>

#include <QPoint>
#include <QRect>
#include <QTextEdit>

#include <memory>

class VXTickTimer;

class TextEdit : public QTextEdit, public TextEditInterface {
    Q_OBJECT
public:
    static constexpr int TEXTEDIT_WIDTH = 1232;
    static constexpr int TEXTEDIT_HEIGHT = 136;
    static constexpr int TEXTEDIT_TEXT_WIDTH = 1212;

    explicit TextEdit(QWidget* parent = nullptr);
    ~TextEdit() override;

    void reset();
    void setDocText(const QString& text, int cursor);
    void setDocShowParaBegin(const QString& text, int cursor);
    QString docText() const { return m_model->getDoc(); }
    QString getDesiredText(QString s) const;
    bool canInsert(QString s) const;
    void setMaxCharacterCount(unsigned int max) { m_maxCount = max; }
    unsigned int maxCharacterCount() const { return m_maxCount; }
    void setInputLanguage(int language);
    void changeLimited(int type) { m_limited = type == 11; }
    // A secret's field (a stream key): the box shows one mask character per character, as the field
    // itself does, and measures what it shows.
    void setMasked(bool masked);
    bool masked() const { return m_masked; }
    void keyEvent(QKeyEvent* e) { keyPressEvent(e); }
    bool hasPinYin() const { return m_pyLength > 0; }
    QString getPinYin() const;
    void updatePinYin(QString s, unsigned int caret);
    void enterPinYin();
    void clearPinYin();
    bool cursorAtPYLeftEdge() const;
    bool hasSlider() const { return m_selectionMode == 1; }
    void selectAll();
    void setSelection(unsigned int start, unsigned int end);
    void setSelectionChangeLock(bool on) { m_selectionLock = on; }
    QString getCharBeforeCursor() const;
    void setCursorChangeLockOut(bool on) { m_cursorLockOut = on; }
    void setAutoFlick(bool on) { m_autoFlick = on; }
    bool isAutoFilck() const { return m_autoFlick; }
    void setStartPoint(const QPoint& p);
    bool isFlickEnd() const;
    void selectPartText(int uiStart, int count);

    // TextEditInterface
    int getStrWidth(const QString& text) override;
    bool isOverTwoLines(const QString& text) override;

    // What tests look at.
    TextControl& model() { return *m_model; }
    int selectionMode() const { return m_selectionMode; }
    QWidget* cursorBar() const { return m_cursorBar; }
    TextSlider* leftHandle() const { return m_leftHandle; }
    TextSlider* rightHandle() const { return m_rightHandle; }

signals:
    void pyInputStoped(QString pinyin);
    void textCursorPosChanged(uint pos);
    void textSelectionChanged(uint start, uint end);
    void selectAllHappened();
    void signalWarningBalloon(QString text);

public slots:
    void insertPlainText(QString text);

private slots:
    void controlFlashCursor();
    void onCursorPosChanged();
    void onLeftSliderDraged(int x, int y);
    void onRightSliderDraged(int x, int y);
    void onSelectionChanged();
    void onTextChanged();
    void onLongTap();
    void onSliderPressed() { m_handlePressed = true; }
    void onSliderReleased() { m_handlePressed = false; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    QString shownForm(const QString& text) const;
    void refreshUI();
    void applySpecialFonts(QTextEdit* edit);
    void placeCursor(int ui);
    void placeBar(QWidget* bar, int ui);
    void placeHandle(TextSlider* handle, int ui);
    void showHandles();
    void closeHandles();
    int clampOffEllipses(int ui) const;
    void prepareForInsert();
    void controlBackspace();
    void controlDelete();
    void controlLeft();
    void controlRight();
    void controlShiftLeft();
    void controlShiftRight();
    void moveHandle(bool left, int step);
    void stopPinYin();
    void moveText();
    void reportCursor();
    void stopFlick();
    void flickTick();
    void dragHandle(bool left, int x, int y);
    void sendMouse(QEvent::Type type, const QPoint& pos);
    QWidget* handleHost() const;

    QPoint m_startPoint, m_endPoint;
    QRect m_doubleTapArea;
    VXTickTimer* m_flickTimer = nullptr;
    bool m_autoFlick = false;
    bool m_firstUpdate = false;
    int m_moveState = 0;
    std::unique_ptr<TextControl> m_model;
    unsigned int m_maxCount = 300;
    int m_language = -1;
    bool m_limited = false;
    bool m_masked = false;
    int m_pyStart = 0;
    int m_pyLength = 0;
    QString m_py;
    bool m_cursorLockOut = false;
    bool m_selectionLock = false;
    TextSlider* m_leftHandle = nullptr;
    TextSlider* m_rightHandle = nullptr;
    int m_selectionMode = 0;
    QPoint m_pressPoint, m_previousPoint, m_currentPoint;
    int m_pressState = 0;
    bool m_handlePressed = false;
    VXTickTimer* m_longPressTimer = nullptr;
    VXTickTimer* m_blinkTimer = nullptr;
    VXTickTimer* m_doubleTapTimer = nullptr;
    bool m_blinkPhase = false;
    QWidget* m_cursorBar = nullptr;
    QWidget* m_selectionStartBar = nullptr;
    QTextEdit* m_twin = nullptr;
};
