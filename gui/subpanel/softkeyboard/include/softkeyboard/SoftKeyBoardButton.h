// A key of the key pad (and a candidate of the candidate strip): a touch push button that keeps the
// nine fields of its layout row as text.
#pragma once

#include <vxtoolkit/VXButtons.h>

#include <QString>

// Generates a text field with its getter and setter, and uses it to give a touch button its layout
// data. SKB_TEXT_PROPERTY(getKey, setKey, m_key), for example, yields a public getKey() and
// setKey() and a private m_key. The setter only stores the string: it neither checks it nor
// resizes or repaints the button. Every expansion ends in a private section, so whatever follows a
// use needs its own access specifier to be public.
#define SKB_TEXT_PROPERTY(getter, setter, member)                                                            \
public:                                                                                                      \
    QString getter() const {                                                                                 \
        return member;                                                                                       \
    }                                                                                                        \
    void setter(const QString& v) {                                                                          \
        member = v;                                                                                          \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    QString member;

class SoftKeyBoardButton : public VXPushbutton {
    Q_OBJECT
public:
    explicit SoftKeyBoardButton(QWidget* parent = nullptr) : VXPushbutton(parent) {}

    // Sizes, coordinates and font size are strings too, so code that calculates with them must
    // convert them first. A field that was never set is a null QString, for which toInt() gives 0.
    SKB_TEXT_PROPERTY(getKey, setKey, m_key)
    SKB_TEXT_PROPERTY(getType, setType, m_type)
    SKB_TEXT_PROPERTY(getTextShow, setTextShow, m_textShow)
    SKB_TEXT_PROPERTY(getValue, setValue, m_value)
    SKB_TEXT_PROPERTY(getPixelWidth, setPixelWidth, m_pixelWidth)
    SKB_TEXT_PROPERTY(getPixelHeight, setPixelHeight, m_pixelHeight)
    SKB_TEXT_PROPERTY(getXCoordinate, setXCoordinate, m_x)
    SKB_TEXT_PROPERTY(getYCoordinate, setYCoordinate, m_y)
    SKB_TEXT_PROPERTY(getFontSize, setFontSize, m_fontSize)
};
