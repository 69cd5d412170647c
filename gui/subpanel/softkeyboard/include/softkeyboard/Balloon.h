// The keyboard's speech bubbles: the enlarged preview of a held key (arrow at the bottom, above the
// key) and the warning tip under the text box (arrow at the top, below its anchor). One borderless
// push button is the surface; the balloon sizes, places and paints it from the skin images.
#pragma once

#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QString>

class Balloon : public QObject {
    Q_OBJECT
public:
    struct tagBalloon_t {
        QRect anchor;
        QString text;
        int arrowType = 16; // 16: arrow at the bottom, balloon above; 0: arrow at the top, below
        int width = 0;
    };
    static constexpr int NORMAL_FONTSIZE = 36;
    static constexpr int BIG_FONTSIZE = 48;
    static constexpr int ADD_LENGTH = 40;
    // Parents every surface; balloons are placed in its coordinates.
    static QWidget* s_ParentWindow;

    Balloon();
    ~Balloon() override;

    QPushButton* showButtonText(tagBalloon_t request, QFont font, QWidget* parent);
    QPushButton* showPromptText(tagBalloon_t request, QFont font, int promptFlag, QWidget* parent);
    // 0 marks the previewed text as a special character of that language (or of all).
    void isKeyBoardKO(int v) { m_ko = v == 0; }
    void isKeyBoardCN(int v) { m_cn = v == 0; }
    void isKeyBoardTW(int v) { m_tw = v == 0; }
    void isKeyBoardJP(int v) { m_jp = v == 0; }
    void isAllSpecialFont(int v) { m_all = v == 0; }
    void setBalloonFont(QFont font, QString text, int width);

    QRect textRect() const { return m_textRect; }
    QPushButton* surface() const { return m_surface; }

protected:
    virtual void calculateTextRect(QString text, QFont font, QWidget* parent);
    virtual void setTextRect(QString text, int width, QFont font, QWidget* parent);
    virtual void designballon(QWidget* surface);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ensureSurface(QWidget* parent);
    void place(QWidget* parent, QPoint topLeft);
    QRect m_textRect;
    int m_arrowType = 16;
    QPixmap m_upperLeft, m_upperCenter, m_upperRight, m_middleLeft, m_middleRight, m_bottomLeft,
        m_bottomCenter, m_bottomRight, m_bottomArrow, m_topArrow;
    QPointer<QPushButton> m_surface;
    int m_promptFlag = -1;
    bool m_ko = false, m_cn = false, m_tw = false, m_jp = false, m_all = false;
    QString m_previewText;
};
