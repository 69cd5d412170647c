// The character spacing of the text tools: one step narrower or wider per click over five steps
// (80 to 120 per cent), carrying the label of the row it shares with the alignment buttons.
#pragma once

#include <titler/TextToolTypes.h>

#include <QWidget>

class QHBoxLayout;
class QLabel;
class VXPushbutton;

class KerningToolBox : public QWidget {
    Q_OBJECT
public:
    enum { DOUBLESMALL = 0, SMALL = 1, NORMAL = 2, BIGGER = 3, DOUBLEBIGGER = 4 };
    static const int SMALLERBUTTON_WIDTH = 50;
    static const int LARGERBUTTON_WIDTH = 50;
    static const int WIDGET_HEIGHT = 48;
    static const int SPACING_BEWTEEN_ALIGNLABEL_AND_SMALLERBUTTON = 39;
    static const int SPACING_BEWTEEN_LARGERBUTTON_AND_ALIGNBUTTON = 10;
    static const int SWITCHSEPARATOR_WIDTH = 3;
    static const int LAYOUT_SPACING = 0;
    static const int LAYOUT_MARGIN = 0;
    static const char* const LABEL_REST_STYLE;
    static const char* const LABEL_DISABLED_STYLE;
    static const char* const SWITCHSEPARATOR_STYLE;
    static const char* const SWITCHSEPARATOR_DISABLED_STYLE;
    static const char* const KERNING_SMALLER_ICON_PATH;
    static const char* const KERNING_SMALLER_DISABLED_ICON_PATH;
    static const char* const KERNING_BIGGER_ICON_PATH;
    static const char* const KERNING_BIGGER_DISABLED_ICON_PATH;

    explicit KerningToolBox(QWidget* parent);
    ~KerningToolBox() override;

    void setKerning(int kerningIndex) { m_kerning = kerningIndex; }
    int getKerning() { return m_kerning; }
    void setWidgetEnabled();
    void setWidgetDisabled();
    void resetInitializeStyle();
    void translateText();
    void matchToKerningIndex(int index);

    VXPushbutton* smallerButton() const { return m_pSmallerBtn; }
    VXPushbutton* largerButton() const { return m_pLargerBtn; }
    QLabel* label() const { return m_pLabel; }
    QLabel* separator() const { return m_pSeparator; }

signals:
    void kerningChange(int_32 kerningIndex, int_32 id);
    void signalClearSizeBoxLineEditFocus(bool isObjectProperty);

public slots:
    void setFontSpaceLarger();
    void setFontSpaceSmaller();
    void spaceSmallerBtnReleased();
    void spaceLargerBtnReleased();
    void spaceSmallerBtnPressed();
    void spaceLargerBtnPressed();

private:
    QLabel* m_pLabel = nullptr;
    VXPushbutton* m_pSmallerBtn = nullptr;
    QLabel* m_pSeparator = nullptr;
    VXPushbutton* m_pLargerBtn = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    int m_kerning = NORMAL;
};
