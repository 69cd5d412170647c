// Speech-balloon tool tips: a frameless translucent label carrying its kind in the property
// "tooltype", painted by a shared VXToolTip installed as its event filter, sized from its text and
// kept on the main window.
#pragma once

#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QRect>

// Builds balloon labels through static functions and paints them from one event filter object. The
// public show functions take the anchor rectangle, the text, the widget and a type, and return the
// label. The arrow point, the main window and the slider images are static and so common to all
// tips, while the balloon's border pieces and the last text rectangle belong to the filter object.
class VXToolTip : public QObject {
    Q_OBJECT
public:
    // The values are separate bits, so a type can combine them: TIP_ARROW_BOTTOM | TIP_SMALL_FONT
    // is 0x220. Such a sum is no enumerator, which is why the functions take an int.
    enum TipType {
        TIP_ARROW_TOP = 0x10,
        TIP_ARROW_BOTTOM = 0x20,
        TIP_SLIDER = 0x100,
        TIP_SMALL_FONT = 0x200,
        TIP_ARROW_FOLLOWS_POINT = 0x1000,
    };

    VXToolTip();
    ~VXToolTip() override;

    static QLabel* showText(const QRect& rect, const QString& text, QWidget* widget, int type);
    static QLabel* showTextForTreeView(const QRect& rect, const QString& text, QWidget* widget, int type);
    static QLabel* showTextForSlider(const QRect& rect, const QString& text, QWidget* widget, int type);
    static void setArrowPos(QPoint globalPos);

    virtual QString changeTextLength(const QString& text, int width, int type);
    virtual QRect calculateTextRect(QString text, QWidget* label);
    virtual QString getLongestLineText(const QString& text, QWidget* label);
    virtual void designToolTip(QWidget* label);
    void adjustToolTipPostion(QWidget* label, QRect rect, QWidget* widget);
    bool eventFilter(QObject* obj, QEvent* e) override;

    QRect textRect() const { return m_textRect; }
    // Returns the pointer as it stands and creates nothing.
    static VXToolTip* shared() { return s_VxToolTip; }

    static VXToolTip* s_VxToolTip;
    static QWidget* s_mainWindow;
    // Static in spite of its prefix: a new arrow position replaces the one before it, whichever
    // tip that was set for.
    static QPoint m_arrowPoint;
    static QImage* Slider_Horizontal_Center;
    static QImage* Slider_Horizontal_Center_Allow;
    static QImage* Slider_Horizontal_Left;
    static QImage* Slider_Horizontal_Right;

private:
    enum class Show { Wrapped, Plain, Slider };
    static QLabel* show(const QRect& rect, const QString& text, QWidget* widget, int type, Show how);
    static void loadSliderImages();
    QFont measureFont(int pixels) const;
    void setSize(QWidget* label);
    void paintArrowBottom(QLabel* label, int type);
    void paintArrowTop(QLabel* label, int type);
    void paintSlider(QLabel* label, int type);

    QRect m_textRect{0, 0, 0, 0};
    QImage* m_pUpperLeft;
    QImage* m_pUpperCenter;
    QImage* m_pUpperRight;
    QImage* m_pArrowDown;
    QImage* m_pBottomLeft;
    QImage* m_pBottomCenter;
    QImage* m_pBottomRight;
    QImage* m_pMiddleLeft;
    QImage* m_pMiddleCenter;
    QImage* m_pMiddleRight;
    QImage* m_pArrowUp;
};
