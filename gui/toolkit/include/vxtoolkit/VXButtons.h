// Touch buttons: the touch-to-mouse base with its tolerance rectangle, the skinned push button with
// an id on its signals, and the check box and radio button with the toolkit's style sheets.
#pragma once

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QStringList>
#include <QTouchEvent>

using QVidodEvent = QTouchEvent;

// Four widget classes override event(), where Qt delivers touches, ahead of the stock button
// behaviour. The base button has one virtual hook per touch phase and carries the last position,
// the pressed flag and the released-outside flag in members from one phase to the next.
// VXPushbutton derives from it and adds the skin, the drawing state, two optional images and an id
// that its own signals carry. The check box and the radio button derive straight from Qt's classes
// and share none of that state.
class VidodEventButton : public QPushButton {
    Q_OBJECT
public:
    explicit VidodEventButton(QWidget* parent = nullptr);
    // Only stores the rectangle. Before the first call it is a null QRect, which contains no
    // point.
    void setVidodRect(QRect rect) { m_vidodRect = rect; }
    QRect vidodRect() const { return m_vidodRect; }

    // Qt stops delivering a touch whose TouchBegin is not accepted, so the begin must be taken for
    // the update and end hooks to run.
    virtual bool vidodBeginEvent(QVidodEvent* e);
    virtual bool vidodUpdateEvent(QVidodEvent* e);
    virtual bool vidodEndEvent(QVidodEvent* e);

signals:
    void signalReleased(bool bIsReleasedOutside);
    void signalPressedPoint(QPoint point);

public slots:
    virtual void slotEmitReleased();

protected:
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    // The position clamped into the button when the tolerance rectangle holds it.
    QPoint clampToButton(const QPoint& pos) const;

    int m_vidodId = -1;
    QPoint m_lastPos;
    QRect m_vidodRect;
    bool m_bVidodPressed = false;
    bool m_bIsReleasedOutside = false;
};

// Each selected state is its plain state plus 3: REST 0 gives SELECTED 3, PRESSED 1 gives 4,
// DISABLED 2 gives 5. Keep the order when adding values.
enum _enumButtonState {
    BUTTON_STATE_REST = 0,
    BUTTON_STATE_PRESSED = 1,
    BUTTON_STATE_DISABLED = 2,
    BUTTON_STATE_SELECTED = 3,
    BUTTON_STATE_SELECTED_PRESSED = 4,
    BUTTON_STATE_SELECTED_DISABLED = 5,
};

class VXPushbutton : public VidodEventButton {
    Q_OBJECT
public:
    explicit VXPushbutton(QWidget* parent = nullptr);
    VXPushbutton(QString skin, QWidget* parent);
    ~VXPushbutton() override;

    void setBackgroudImage(QString skin);
    void changeButtonState(_enumButtonState state);
    _enumButtonState getButtonState() const { return m_buttonState; }
    void setImage(QString path);
    // Hands out the button's own pointer, not a copy; the member starts as null, so check it
    // before use.
    QImage* getImage() const { return m_pImage; }
    void setMovableImage(QString path);
    void setMovableImagePosition(int x, int y);
    void setTextAlignment(Qt::Alignment alignment) { m_textAlignment = alignment; }
    Qt::Alignment getTextAlignment() const { return m_textAlignment; }
    void setTextMargin(int margin) { m_textMargin = margin; }
    int textMargin() const { return m_textMargin; }
    void setID(int id) { m_id = id; }
    int id() const { return m_id; }
    // Changes the flag alone: getButtonState() keeps its value and no repaint is requested.
    void setSelected(bool selected) { m_bSelected = selected; }
    bool isSelected() const { return m_bSelected; }
    bool isSpecified() const { return m_bSpecified; }
    QStringList imageNames() const { return m_imageNames; }

signals:
    void pressed(int id);
    // Hides the base's one-argument signal, so connect to that one as
    // &VidodEventButton::signalReleased.
    void signalReleased(bool bIsReleasedOutside, int id);

public slots:
    void slotPressed();
    void slotReleased(bool bIsReleasedOutside);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    // Starts with one null entry, not empty, so index 0 exists from the start.
    QStringList m_imageNames{QString()};
    _enumButtonState m_buttonState = BUTTON_STATE_REST;
    bool m_bSpecified = false;
    bool m_bSelected = false;
    QImage* m_pImage = nullptr;
    QImage* m_pMovableImage = nullptr;
    int m_movableImageX = 0;
    int m_movableImageY = 0;
    Qt::Alignment m_textAlignment = Qt::AlignCenter;
    int m_textMargin = 8;
    int m_id = -1;
};

class VXCheckbox : public QCheckBox {
    Q_OBJECT
public:
    explicit VXCheckbox(QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    // QAbstractButton asks this to decide whether a mouse position counts as on the button, so it
    // sets the clickable area. The radio button below keeps Qt's own.
    bool hitButton(const QPoint& pos) const override;
};

class VXRadiobutton : public QRadioButton {
    Q_OBJECT
public:
    explicit VXRadiobutton(QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};
