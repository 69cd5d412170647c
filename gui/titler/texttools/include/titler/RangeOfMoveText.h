// The move control of the text tools: four arrows that nudge the selected text object up, right,
// down or left, and the step per tap, 2 or 10 pixels. It only reports the tap; the panel moves the
// object and decides when the control is usable.
#pragma once

#include <titler/TextToolTypes.h>

#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class VXPushbutton;
class VXRadiobutton;

class RangeOfMoveText : public QWidget {
    Q_OBJECT
public:
    static const int MOVEBUTTON_WIDTH = 80;
    static const int WIDGET_HEIGHT = 48;
    static const int MOVEBOX_LAYOUT_SPACING = 0;
    static const int MOVEBOX_LAYOUT_MARGIN = 0;
    static const int DESCRIPTIONLABEL_WIDTH = 210;
    static const int UPBUTTON_INDEX = 0;
    static const int RIGHTBUTTON_INDEX = 1;
    static const int DOWNBUTTON_INDEX = 2;
    static const int LEFTBUTTON_INDEX = 3;
    static const int SPACING_BETWEEN_LEFTBUTTON_AND_UPBUTTON = 21;
    static const int SPACING_BETWEEN_UPBUTTON_AND_RIGHTBUTTON = 20;
    static const int SPACING_BETWEEN_UPBUTTON_AND_DOWNBUTTON = 24;
    static const char* const MOVEDIRECTION_LEFT_ICON_PATH;
    static const char* const MOVEDIRECTION_UP_ICON_PATH;
    static const char* const MOVEDIRECTION_RIGHT_ICON_PATH;
    static const char* const MOVEDIRECTION_DOWN_ICON_PATH;
    static const char* const MOVEDIRECTION_LEFT_ICON_DISABLED_PATH;
    static const char* const MOVEDIRECTION_UP_ICON_DISABLED_PATH;
    static const char* const MOVEDIRECTION_RIGHT_ICON_DISABLED_PATH;
    static const char* const MOVEDIRECTION_DOWN_ICON_DISABLED_PATH;

    explicit RangeOfMoveText(QWidget* parent);
    ~RangeOfMoveText() override;

    void translateText();
    void resetInitializeStyle();
    void setWidgetEnabled();
    void setWidgetDisabled();

    // Read access for the panel's tests.
    int range() const { return m_range; }
    VXPushbutton* directionButton(int id) const;
    VXRadiobutton* twoPixelChoice() const { return m_p2pxRadio; }
    VXRadiobutton* tenPixelChoice() const { return m_p10pxRadio; }
    QLabel* descriptionLabel() const { return m_pDescriptionLabel; }

signals:
    void moveRangeChanged(int_32 rangeValue, int_32 moveDirection, int_32 id);
    void signalClearSizeBoxLineEditFocus(bool isObjectProperty);

public slots:
    void moveChanged(int btnId);
    void moveBtnPressed(int btnId);
    void moveBtnReleased(int btnId);
    void rangeBtnReleased(int btnId);

private:
    void createRangeOfMoveTextWidget();
    void createDirectionWidget();
    void createDescriptionWidget();
    void createRangeWidget();
    void setArrowLook(bool disabledIcons);

    VXPushbutton* m_pUpBtn = nullptr;
    VXPushbutton* m_pLeftBtn = nullptr;
    VXPushbutton* m_pDownBtn = nullptr;
    VXPushbutton* m_pRightBtn = nullptr;
    QButtonGroup* m_pDirectionGroup = nullptr;
    QLabel* m_pDescriptionLabel = nullptr;
    VXRadiobutton* m_p2pxRadio = nullptr;
    VXRadiobutton* m_p10pxRadio = nullptr;
    QVBoxLayout* m_pMainLayout = nullptr;
    QHBoxLayout* m_pDirectionLayout = nullptr;
    QHBoxLayout* m_pDescriptionLayout = nullptr;
    QVBoxLayout* m_pLeftLayout = nullptr;
    QVBoxLayout* m_pRightLayout = nullptr;
    QVBoxLayout* m_pMiddleLayout = nullptr;
    int m_range = 2;
    QButtonGroup* m_pRangeGroup = nullptr;
};
