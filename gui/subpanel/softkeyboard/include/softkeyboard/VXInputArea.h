// The frame behind the keyboard's text box, which also shows the keyboard's warning tips as a balloon
// that closes by itself after five seconds (on the toolkit's tick source).
#pragma once

#include <softkeyboard/Balloon.h>

#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class VXTickTimer;

class VXInputArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int INPUTAREA_WIDTH = 1240;
    static constexpr int INPUTAREA_HEIGHT = 136;
    static constexpr int DRAWIMAGE_STARTPOINT_X = 4;
    static constexpr int TIME_LIMIT = 5000;

    explicit VXInputArea(QWidget* parent = nullptr);
    ~VXInputArea() override;

    void setBalloonFlag(int flag) { m_balloonFlag = flag; }
    void setBalloonFont(QFont font) { m_balloonFont = font; }
    QWidget* shownBalloon() const { return m_shown; }

public slots:
    void showTip(QString strTip);
    void closeTip();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QPointer<QWidget> m_shown;
    QPixmap m_background;
    VXTickTimer* m_tipTimer = nullptr;
    Balloon m_balloon;
    QRect m_tipGeometry;
    QString m_tipText;
    QFont m_balloonFont;
    int m_balloonFlag = 0;
};
