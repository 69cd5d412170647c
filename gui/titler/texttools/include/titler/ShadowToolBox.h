// The drop-shadow row of the text tools: Off, right-down, centre-down and left-down. A click reports
// the choice; the stored index changes only when the panel loads the text's style again.
#pragma once

#include <titler/TextToolTypes.h>

#include <QWidget>

class QHBoxLayout;
class QLabel;
class VXPushbutton;

class ShadowToolBox : public QWidget {
    Q_OBJECT
public:
    static const int SHADOWLABEL_WIDTH = 90;
    static const int WIDGET_HEIGHT = 48;
    static const int OFFBUTTON_WIDTH = 50;
    static const int RIGHTBUTTON_WIDTH = 49;
    static const int CENTERBUTTON_WIDTH = 49;
    static const int LEFTBUTTON_WIDTH = 50;
    static const int SPACING_BETWEEN_SHADOWLABEL_AND_OFFBUTTON = 41;
    static const int SWITCHSEPARATOR_WIDTH = 3;
    static const int SHADOWBOX_LAYOUT_SPACING = 0;
    static const int SHADOWBOX_LAYOUT_MARGIN = 0;
    static const char* const SELECTED_ENABLED_TEXT_STYLE;
    static const char* const REST_ENABLED_TEXT_STYLE;
    static const char* const SELECTED_DISABLED_TEXT_STYLE;
    static const char* const REST_DISABLED_TEXT_STYLE;
    static const char* const LABEL_REST_STYLE;
    static const char* const LABEL_DISABLED_STYLE;
    static const char* const SWITCHSEPARATOR_STYLE;
    static const char* const SWITCHSEPARATOR_DISABLED_STYLE;
    static const char* const SHADOW_RIGHTDOWN_ICON_PATH;
    static const char* const SHADOW_RIGHTDOWN_DISABLED_ICON_PATH;
    static const char* const SHADOW_CENTERDOWN_ICON_PATH;
    static const char* const SHADOW_CENTERDOWN_DISABLED_ICON_PATH;
    static const char* const SHADOW_LEFTDOWN_ICON_PATH;
    static const char* const SHADOW_LEFTDOWN_DISABLED_ICON_PATH;

    explicit ShadowToolBox(QWidget* parent);
    ~ShadowToolBox() override;

    void setShadow(int shadowIndex) { m_shadowIndex = shadowIndex; }
    int getShadow();
    void setWidgetEnabled();
    void setWidgetDisabled();
    void resetInitializeStyle();
    void translateText();

    // Read access for the panel's tests: 0 Off, 1 right-down, 2 centre-down, 3 left-down.
    VXPushbutton* button(int index) const;
    QLabel* label() const { return m_pLabel; }
    QLabel* separator(int i) const;

signals:
    void shadowChange(int_32 shadowIndex, int_32 id);
    void signalClearSizeBoxLineEditFocus(bool isObjectProperty);

public slots:
    void setNoneShadow();
    void setRightDownShadow();
    void setCenterDownShadow();
    void setLeftDownShadow();
    void offBtnReleased();
    void leftBtnReleased();
    void centerBtnReleased();
    void rightBtnReleased();
    void offBtnPressed();
    void leftBtnPressed();
    void centerBtnPressed();
    void rightBtnPressed();

private:
    void choose(VXPushbutton* b, int index);
    void showChoice(VXPushbutton* chosen);

    QLabel* m_pLabel = nullptr;
    VXPushbutton* m_pOffBtn = nullptr;
    VXPushbutton* m_pRightDownBtn = nullptr;
    VXPushbutton* m_pCenterDownBtn = nullptr;
    VXPushbutton* m_pLeftDownBtn = nullptr;
    QLabel* m_pSeparators[3] = {nullptr, nullptr, nullptr};
    QHBoxLayout* m_pLayout = nullptr;
    int m_shadowIndex = 0;
};
