// The skinned scroll bar: 32 pixels thick, no arrows, a handle of at least 42 pixels, pressed images
// while the mouse or a finger holds it.
#pragma once

#include <QScrollBar>

class QStyle;

class VXScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit VXScrollBar(QWidget* parent = nullptr);
    ~VXScrollBar() override;
    bool isPressed() const { return m_bPressed; }
    QRect handleRect() const;

    virtual void paintVertical(QPainter* painter, QRect& handle);
    virtual void paintHorizontal(QPainter* painter, QRect& handle);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QStyle* m_pStyle;
    bool m_bPressed = false;
};
