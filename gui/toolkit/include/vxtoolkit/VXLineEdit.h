// Text fields typed on the soft keyboard: VXLineEdit (skinned, character class and length limits with
// the keyboard's limit balloon, keypad Enter ends the editing, long press shows a cut-off text),
// VXRegExpValidator (every verdict as a signal) and VXFileLineEdit (the file lists' rename editor).
#pragma once

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QRegExp>
#include <QRegExpValidator>
#include <QStringList>
#include <QTimer>
#include <QTouchEvent>

// Limits, shows and ends the editing of text typed on the soft keyboard. A validator turns its
// verdicts into signals whose arguments fit VXLineEdit's slotInvalidText() and slotValidText(), so
// the field can react to a refused character as well as an accepted one. VXLineEdit keeps one
// validator for the character class and one for the length, and runs separate timers for the tip
// and the caret. VXFileLineEdit derives straight from QLineEdit and has none of these limits,
// while VXLabel holds a VXLineEdit as its inline editor.
class VXRegExpValidator : public QRegExpValidator {
    Q_OBJECT
public:
    VXRegExpValidator(const QRegExp& rx, QObject* parent);
    explicit VXRegExpValidator(QObject* parent);
    // QLineEdit calls this for each edit before taking it over, and an Invalid verdict makes it
    // drop the edit. Slots connected to the signals therefore run while the edit is still
    // undecided.
    QValidator::State validate(QString& input, int& pos) const override;

signals:
    // Const because validate() is const and could not emit a non-const signal.
    void invalidText(bool flag, int count) const;
    void validText(QString input) const;
};

class VXLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit VXLineEdit(QWidget* parent);
    VXLineEdit(QString skin, QWidget* parent);
    ~VXLineEdit() override;

    virtual void setTextLimit(bool) {}
    virtual void setLimitText(QString charClass);
    // Hides QLineEdit's non-virtual setMaxLength(), so a call through a QLineEdit pointer bypasses
    // it. The limit set here is read with limitMaxLength(); QLineEdit::maxLength() reports Qt's
    // own.
    virtual void setMaxLength(int n);
    virtual void setLimitNonASCII(bool flag) { m_bLimitNonASCII = flag; }
    virtual void setPressedTextShowTip(int a, int b);
    virtual void setName(QString name, bool flag);
    virtual void setDrawFullSelection(bool on);
    virtual bool getDrawFullSelection() { return m_bDrawFullSelection; }
    // Whether the field paints its own skin and its text over QLineEdit's (from x 8 to the width less 9).
    bool isSkinned() const { return m_bSkinned; }
    virtual void setTextColor(QColor c, bool use);
    virtual QColor getTextColor();

    // The texts are static, so one call changes them for all fields of the process.
    static void setLimitMessage(QString limitMsg, QString maxLengthMsg);
    void setNetWorkLimitText(QString text) { m_strNetworkLimitText = text; }
    void setMessageLogText(QString text) { m_strMessageLogText = text; }
    // QLineEdit::setText() is not virtual: through a QLineEdit pointer Qt's version runs and this
    // one is skipped.
    void setText(const QString& text);
    void allTimersReset();
    bool checkMaxLength(QString& text);
    bool checkInllegaText(QString&) { return false; }
    bool checkNonASCIIText(QString&) { return true; }
    void removeTooltip();

    // Read access for owners and tests.
    int limitMaxLength() const { return m_nMaxLength; }
    int tipInterval() const { return m_nTipInterval; }
    bool isElided() const { return m_bElided; }
    bool isLastInvalid() const { return m_bLastInvalid; }
    bool isCaretOn() const { return m_bCaretOn; }
    QLabel* tip() const { return m_pTip; }
    QTimer* tipTimer() const { return m_pTipTimer; }
    // Points at a member, not a heap object: callers must not delete it, and it dies with the
    // field.
    QTimer* blinkTimer() { return &m_blinkTimer; }

signals:
    void signalMouseReleaseEvent();
    void signalFoucusOut();
    void signalEntreComplete();

public slots:
    virtual void slotTextChange(QString) {}
    virtual void slotTimeOutToShowTip();
    virtual void slotTimeOutToDeleteTip();
    virtual void slotHandleBlink();
    virtual void slotInvalidText(bool isShow, int length);
    virtual void slotValidText(QString text);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    // QObject::event() sends types from QEvent::User (1000) upwards here, so the keyboard-closed
    // notice, type 1100, arrives in this handler.
    void customEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Empty, so dragging does not extend a selection as it would in a plain QLineEdit.
    void mouseMoveEvent(QMouseEvent*) override {}
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void init();
    bool enterPressed();
    void restartBlink();
    // The pointer comes by reference so that the caller's own member can be filled. QLineEdit
    // holds one validator at a time and does not delete the one it replaces, so installing the
    // limit or the length validator displaces the other.
    void installValidator(VXRegExpValidator*& slot, const QString& pattern);
    void paintCaret(QPainter& p);
    void paintSelection(QPainter& p, const QRect& textRect, const QString& shown);

    QStringList m_skinParts;
    bool m_bSkinned = false;
    bool m_bFocused = false;
    QLabel* m_pTip = nullptr;
    bool m_bOverLength = false;
    bool m_bLimitNonASCII = true;
    QString m_strLimitText;
    // -1 is no possible length, so it can mark a field whose limit was not set.
    int m_nMaxLength = -1;
    bool m_bTipOnPress = false;
    int m_nTipArg = 0;
    QTimer* m_pTipTimer = nullptr;
    int m_nTipInterval = -1;
    bool m_bCaretOn = false;
    QTimer m_blinkTimer;
    bool m_bLastInvalid = false;
    int m_nLastLength = -1;
    VXRegExpValidator* m_pLimitValidator = nullptr;
    VXRegExpValidator* m_pLengthValidator = nullptr;
    // Holds copies of the touch points, which stay usable after the touch event they came from is
    // gone.
    QList<QTouchEvent::TouchPoint> m_vidodPoints;
    bool m_bTipShownByPress = false;
    bool m_bDrawFullSelection = false;
    QString m_strNetworkLimitText;
    // Null in a new field, so test it before reading the colour.
    QColor* m_pTextColor = nullptr;
    QPoint m_pressGlobalPos;
    bool m_bElided = false;
    QString m_strMessageLogText;

    static QString m_strLimitMsgText;
    static QString m_strMaxLengthMsgText;
};

class VXFileLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit VXFileLineEdit(QWidget* parent);

signals:
    void signalSaveArchive();

protected:
    bool event(QEvent* e) override;
    // As in VXLineEdit, the keyboard-closed event comes in here because its type lies above
    // QEvent::User.
    void customEvent(QEvent* e) override;

private:
    QList<QTouchEvent::TouchPoint> m_vidodPoints;
};

// The toolkit's label, with an inline editor laid over it on request.
class VXLabel : public QLabel {
    Q_OBJECT
public:
    explicit VXLabel(QWidget* parent);
    ~VXLabel() override;

    virtual void textEdit(QString text, QString name);
    // The member starts as null, so a caller that has not started an edit must expect null.
    virtual VXLineEdit* getTextEdit() { return m_pTextEdit; }
    QString getName();
    bool EnterOrReturnKey();
    bool escapeKey();
    bool focusOut();
    void TimerReset();
    bool eventFilter(QObject* obj, QEvent* e) override;

signals:
    void textEditEnd();
    void signaltextChange(QString);
    void signalfocusOut();

private slots:
    void slotTextChanged(QString) {}
    void slotSoftKyeBoardClose();

private:
    VXLineEdit* m_pTextEdit = nullptr;
    // Qt deletes an event given to postEvent() but not one given to sendEvent(), so who frees this
    // object depends on how it is delivered.
    QEvent* m_pRequestEvent = nullptr;
};

// The text field skin of the toolkit.
extern const char* const kVXTextFieldSkin;
