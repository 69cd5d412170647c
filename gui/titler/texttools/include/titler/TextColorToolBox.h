// The text colour tool: a skinned button whose swatch shows the colour of the selected text and whose
// click opens the panel's colour palette; the palette's colours come back through getColorValue and
// go on to the panel as textColorChange (property id 4).
#pragma once

#include <titler/TextToolTypes.h>

#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class VXPushbutton;

class TextColorToolBox : public QWidget {
    Q_OBJECT
public:
    static const int COLORBUTTON_WIDTH = 50;
    static const int COLORBUTTON_HEIGHT = 48;
    static const int COLORBOX_LAYOUT_SPACING = 0;
    static const int COLORBOX_LAYOUT_MARGIN = 0;
    static const char* const COLOR_LABEL_LEFTSTYLE;
    static const char* const COLOR_LABEL_RIGHTSTYLE;
    static const char* const DEFAULT_COLORVALUE;

    explicit TextColorToolBox(QWidget* parent);

    QString getColor() const { return mColor; }
    void setColor(QString colour) { mColor = colour; }
    VXPushbutton* getColorButtonWidget() const { return mColorButton; }
    void getColorValue(QString colour, int state);
    // The colour at 30 % opacity in the style-sheet form "rgba(r, g, b, 76)"; a name that does not
    // parse gives black.
    static QString getRgbaValue(QString colour);
    void setWidgetEnabled();
    void setWidgetDisabled();

    QLabel* swatch() const { return mSwatch; }

signals:
    void textColorChange(QString lastColorValue, int_32 id, int_32 isOK);

private:
    void createFontColorWidget();
    void showOnSwatch(const QString& colour);

    VXPushbutton* mColorButton = nullptr;
    QLabel* mSwatch = nullptr;
    QString mColor;
    QString mFadedColor;
    QHBoxLayout* mLayout = nullptr;
};
