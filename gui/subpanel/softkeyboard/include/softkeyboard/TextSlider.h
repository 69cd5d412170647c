// A selection handle of the keyboard's text box: a 60 x 60 button that reports where it is dragged.
#pragma once

#include <QPushButton>
#include <QTouchEvent>

class TextSlider : public QPushButton {
    Q_OBJECT
public:
    explicit TextSlider(QWidget* parent = nullptr);
    void setImages(const QString& rest, const QString& pressed);
    unsigned int position() const { return m_position; }
    void setPosition(unsigned int p) { m_position = p; }

signals:
    void mousePressed();
    void mouseReleased();
    // In the parent's coordinates, moved up by the handle's height.
    void draged(int x, int y);

protected:
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    void setBackground(const QString& path);
    QString m_rest;
    QString m_pressed;
    unsigned int m_position = 0;
    QList<QTouchEvent::TouchPoint> m_touchPoints;
};
