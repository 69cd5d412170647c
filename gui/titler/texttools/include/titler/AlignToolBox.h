// The alignment buttons of the text tools: left, centre and right alignment of the whole text
// object (-1, 0, 1). A click reports the choice; the look follows the panel's next load.
#pragma once

#include <titler/TextToolTypes.h>

#include <QWidget>

class QHBoxLayout;
class QLabel;
class VXPushbutton;

class AlignToolBox : public QWidget {
    Q_OBJECT
public:
    static const int LEFTBUTTON_WIDTH = 48;
    static const int CENTERBUTTON_WIDTH = 46;
    static const int RIGHTBUTTON_WIDTH = 48;
    static const int BUTTON_HEIGHT = 48;
    static const int SWITCHSEPARATOR_WIDTH = 3;
    static const int LAYOUT_SPACING = 0;
    static const int LAYOUT_MARGIN = 0;
    static const char* const SEPARATOR_STYLE;
    static const char* const SEPARATOR_DISABLED_STYLE;
    static const char* const ALIGNLEFT_ICON_PATH;
    static const char* const ALIGNLEFT_ICON_SELECTED_PATH;
    static const char* const ALIGNLEFT_ICON_DISABLED_PATH;
    static const char* const ALIGNCENTER_ICON_PATH;
    static const char* const ALIGNCENTER_ICON_SELECTED_PATH;
    static const char* const ALIGNCENTER_ICON_DISABLED_PATH;
    static const char* const ALIGNRIGHT_ICON_PATH;
    static const char* const ALIGNRIGHT_ICON_SELECTED_PATH;
    static const char* const ALIGNRIGHT_ICON_DISABLED_PATH;

    explicit AlignToolBox(QWidget* parent);
    ~AlignToolBox() override;

    void setAlign(int alignFlag) { m_align = alignFlag; }
    int getAlign();
    void setWidgetEnabled();
    void setWidgetDisabled();
    void resetInitializeStyle();

    // Read access for the panel's tests: -1 left, 0 centre, 1 right.
    VXPushbutton* button(int alignFlag) const;
    QLabel* separator(int i) const { return i == 0 ? m_pSeparator1 : i == 1 ? m_pSeparator2 : nullptr; }

signals:
    void alignChange(int_32 alignFlag, int_32 id);
    void signalClearSizeBoxLineEditFocus(bool isObjectProperty);

public slots:
    void leftBtnClicked();
    void centerBtnClicked();
    void rightBtnClicked();
    void leftBtnReleased();
    void centerBtnReleased();
    void rightBtnReleased();
    void leftBtnPressed();
    void centerBtnPressed();
    void rightBtnPressed();

private:
    void choose(VXPushbutton* b, int alignFlag);
    void setIcons(bool disabled);

    VXPushbutton* m_pLeftBtn = nullptr;
    VXPushbutton* m_pCenterBtn = nullptr;
    VXPushbutton* m_pRightBtn = nullptr;
    QLabel* m_pSeparator1 = nullptr;
    QLabel* m_pSeparator2 = nullptr;
    QHBoxLayout* m_pLayout = nullptr;
    int m_align = -1;
};
