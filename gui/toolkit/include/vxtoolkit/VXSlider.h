// The skinned touch slider (a handle moved only by dragging it, a value balloon above the handle,
// tick marks, a no-response mode) with the style that lays it out and draws it.
#pragma once

#include <vxtoolkit/VXStyles.h>

#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QProxyStyle>
#include <QSlider>
#include <QStringList>
#include <QTouchEvent>

// Pairs a slider with a proxy style of its own. The slider owns the state: groove and handle
// images, tick rectangles, offsets, the press state and the value label. The style computes the
// groove and handle rectangles and draws from them, reaching the slider through a back pointer.
// Mouse and touch input arrive in the slider's event handlers, and its signals tell listeners
// about presses, releases and the value label.
class VXSLider;

class VXSliderStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit VXSliderStyle(VXSLider* slider);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    virtual QRect getVerticalHandle(const QWidget* widget) const;
    virtual QRect getHorizontalHandle(const QWidget* widget) const;
    virtual QRect getVerticalGroove(const QWidget* widget) const;
    virtual QRect getHorizontalGroove(const QWidget* widget) const;
    // const protects the style object only; m_pSlider points to a slider that is not const, so
    // drawing code can still change the slider through it.
    virtual void drawVerticalSlider(QPainter* painter, QRect groove, QRect handle) const;
    virtual void drawHorizantalSlider(QPainter* painter, QRect groove, QRect handle) const;
    virtual void drawTick(QPainter* painter) const;

private:
    // A plain pointer that does not turn null when the slider is destroyed, so the style must not
    // be used after its slider is gone.
    VXSLider* m_pSlider;
};

class VXSLider : public QSlider {
    Q_OBJECT
public:
    VXSLider(QString skin, QWidget* parent = nullptr);
    ~VXSLider() override;

    void setTick(int value, int width, int height);
    // Stores the offset without a repaint and without touching m_tickRects, so the call alone
    // changes nothing on the screen.
    void setTickoffset(int offset) { m_nTickOffset = offset; }
    void setGrooveOffset(int offset) { m_nGrooveOffset = offset; }
    int grooveOffset() const { return m_nGrooveOffset; }
    void setReponse(bool respond);
    void mouseReleaseHelp();
    // Static, so it searches the list it is given and cannot read m_vidodPoints by itself.
    static bool findVidodPointByID(const QList<QTouchEvent::TouchPoint>& list, int id,
                                   QTouchEvent::TouchPoint& point);

    virtual void ShowTip(QRect handle, QString text);
    virtual void DrawTipText(const QString& text);
    virtual void setLongText(QString text);
    // setEnabled, setDisabled and setValue are not virtual in Qt's classes. These versions hide
    // them and are virtual only from VXSLider down, so a call through a QWidget or QSlider pointer
    // does not arrive here.
    virtual void setEnabled(bool on);
    virtual void setDisabled(bool off);
    virtual void setValue(int value);

    QPixmap* getGrooveCenter() const { return m_pGrooveCenter; }
    QPixmap* getGrooveLeft() const { return m_pGrooveLeft; }
    QPixmap* getGrooveRight() const { return m_pGrooveRight; }
    QPixmap* getHandleStatus() const { return m_pHandle; }
    QPixmap* handleRest() const { return m_pHandleRest; }
    QPixmap* handlePressed() const { return m_pHandlePressed; }
    QPixmap* handleDisabled() const { return m_pHandleDisabled; }
    // A reference to the slider's own list: a caller that keeps the rectangles beyond the slider's
    // life, or across changes to the ticks, needs a copy.
    const QList<QRect>& getRectList() const { return m_tickRects; }
    QLabel* tip() const { return m_pTip; }
    QRect handleRect() const;
    QRect grooveRect() const;

signals:
    void signalDrawTip(VXSLider* slider);
    void signalMousePressed();
    void signalMouseRelease();

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void Initialization(const QString& skin);
    void placeTip(const QRect& handle);
    int lengthAlong() const;

    QPixmap* m_pGrooveCenter = nullptr;
    QPixmap* m_pGrooveLeft = nullptr;
    QPixmap* m_pGrooveRight = nullptr;
    QPixmap* m_pHandleRest = nullptr;
    QPixmap* m_pHandlePressed = nullptr;
    QPixmap* m_pHandleDisabled = nullptr;
    // getHandleStatus() returns this pointer, while the three images above have getters of their
    // own.
    QPixmap* m_pHandle = nullptr;
    QLabel* m_pTip = nullptr;
    QRect m_handleRect;
    QStringList m_skinList;
    int m_nTickOffset = 10;
    VXSliderStyle* m_pSliderStyle = nullptr;
    QList<QRect> m_tickRects;
    QList<QTouchEvent::TouchPoint> m_vidodPoints;
    bool m_bVidodPress = false;
    bool m_bResponse = true;
    int m_nPressOffset = 0;
    int m_nGrooveOffset = 0;
    // Starts at -1, before a touch point has been taken up.
    int m_nVidodId = -1;
    QString m_strLongText;
};

