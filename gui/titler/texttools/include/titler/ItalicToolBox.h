// The italic toggle of the text tools. Its selected look and its value move together.
#pragma once

#include <titler/TextToolTypes.h>

#include <QWidget>

class QHBoxLayout;
class VXPushbutton;

class ItalicToolBox : public QWidget {
    Q_OBJECT
public:
    static const int ITALICBUTTON_WIDTH = 61;
    static const int ITALICBUTTON_HEIGHT = 48;
    static const int LAYOUT_MARGIN = 0;
    static const char* const ITALIC_ICON_PATH;
    static const char* const ITALIC_SELECTED_ICON_PATH;
    static const char* const ITALIC_DISABLED_ICON_PATH;

    explicit ItalicToolBox(QWidget* parent);
    ~ItalicToolBox() override;

    void setFontItalic(int italicValue);
    int getFontItalic() { return m_italic; }
    void setWidgetEnabled();
    void setWidgetDisabled();
    void resetInitializeStyle();

    VXPushbutton* button() const { return m_pItalicBtn; }

signals:
    void italicChange(int_32 italicValue, int_32 id);
    void signalClearSizeBoxLineEditFocus(bool isObjectProperty);

public slots:
    void fontItalicChanged();
    void italicBtnPressed();
    void italicBtnReleased();

private:
    VXPushbutton* m_pItalicBtn = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    int m_italic = 0;
};
