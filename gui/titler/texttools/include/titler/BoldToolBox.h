// The bold toggle of the text tools, carrying the "Style" label of the row it shares with the
// italic toggle. Its selected look and its value move together.
#pragma once

#include <titler/TextToolTypes.h>

#include <QWidget>

class QHBoxLayout;
class QLabel;
class VXPushbutton;

class BoldToolBox : public QWidget {
    Q_OBJECT
public:
    static const int LABEL_WIDTH = 100;
    static const int BUTTON_WIDTH = 61;
    static const int WIDGET_HEIGHT = 48;
    static const int SPACING_BETWEEN_LABEL_AND_BOLDBTN = 12;
    static const int SPACING_BETWEEN_BOLDBTN_AND_ITALICBTN = 10;
    static const int LAYOUT_SPACING = 0;
    static const int LAYOUT_MARGIN = 0;
    static const char* const LABEL_REST_STYLE;
    static const char* const LABEL_DISABLED_STYLE;
    static const char* const BOLD_ICON_PATH;
    static const char* const BOLD_SELECTED_ICON_PATH;
    static const char* const BOLD_DISABLED_ICON_PATH;

    explicit BoldToolBox(QWidget* parent);
    ~BoldToolBox() override;

    void setFontBold(int boldValue);
    int getFontBold() { return m_bold; }
    void setWidgetEnabled();
    void setWidgetDisabled();
    void resetInitializeStyle();
    void translateText();

    VXPushbutton* button() const { return m_pBoldBtn; }
    QLabel* label() const { return m_pLabel; }

signals:
    void boldChange(int_32 boldValue, int_32 id);
    void signalClearSizeBoxLineEditFocus(bool isObjectProperty);

public slots:
    void fontBoldChanged();
    void boldBtnPressed();
    void boldBtnReleased();

private:
    QLabel* m_pLabel = nullptr;
    VXPushbutton* m_pBoldBtn = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    int m_bold = 0;
};
