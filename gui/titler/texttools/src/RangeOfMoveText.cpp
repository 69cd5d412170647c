/*
 * Builds a control with four arrow buttons and two radio buttons that choose how far one tap
 * moves, 2 or 10. Each set sits in a QButtonGroup, so one slot serves a whole set and tells its
 * buttons apart by id. Releasing a radio button stores the distance in m_range; clicking an arrow
 * sends m_range and the direction out through moveRangeChanged. The widgets must exist before the
 * look, the texts and the connections are set. Enabling and disabling keep the chosen distance,
 * while resetInitializeStyle goes back to 2.
 */
#include <titler/RangeOfMoveText.h>

#include <vxtoolkit/VXButtons.h>

#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// One string with names split by colons: first the resource folder, then left, center and right
// pieces for rest, pressed and disabled, then the same nine for the selected look. The literals
// join with nothing between them, so each break must keep its colon or, as in "Rest_" and
// "Center", leave it out on purpose.
const char* const kArrowSkin =
    "TextToolPanel_Buttons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:"
    "Button_48_Pressed_Left:Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:"
    "Button_48_Disabled_Center:Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_"
    "Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";
const char* const kLabelDisabledStyle = "font:20px; color:rgb(118, 118, 118);";
const char* const kLabelEnabledStyle = "font:20px; color:rgb(220, 220, 220);";
} // namespace

const char* const RangeOfMoveText::MOVEDIRECTION_LEFT_ICON_PATH = ":/TextToolPanel_Buttons/Icon_MoveLeft";
const char* const RangeOfMoveText::MOVEDIRECTION_UP_ICON_PATH = ":/TextToolPanel_Buttons/Icon_MoveUp";
const char* const RangeOfMoveText::MOVEDIRECTION_RIGHT_ICON_PATH = ":/TextToolPanel_Buttons/Icon_MoveRight";
const char* const RangeOfMoveText::MOVEDIRECTION_DOWN_ICON_PATH = ":/TextToolPanel_Buttons/Icon_MoveDown";
const char* const RangeOfMoveText::MOVEDIRECTION_LEFT_ICON_DISABLED_PATH =
    ":/TextToolPanel_Buttons/Icon_MoveLeft_Disabled";
const char* const RangeOfMoveText::MOVEDIRECTION_UP_ICON_DISABLED_PATH =
    ":/TextToolPanel_Buttons/Icon_MoveUp_Disabled";
const char* const RangeOfMoveText::MOVEDIRECTION_RIGHT_ICON_DISABLED_PATH =
    ":/TextToolPanel_Buttons/Icon_MoveRight_Disabled";
const char* const RangeOfMoveText::MOVEDIRECTION_DOWN_ICON_DISABLED_PATH =
    ":/TextToolPanel_Buttons/Icon_MoveDown_Disabled";

RangeOfMoveText::RangeOfMoveText(QWidget* parent) : QWidget(parent) {
    texttools::registerTypes();
    createRangeOfMoveTextWidget();
    resetInitializeStyle();
    translateText();
    connect(m_pRangeGroup, &QButtonGroup::idReleased, this, &RangeOfMoveText::rangeBtnReleased);
    connect(m_pDirectionGroup, &QButtonGroup::idClicked, this, &RangeOfMoveText::moveChanged);
    connect(m_pDirectionGroup, &QButtonGroup::idPressed, this, &RangeOfMoveText::moveBtnPressed);
    connect(m_pDirectionGroup, &QButtonGroup::idReleased, this, &RangeOfMoveText::moveBtnReleased);
}

RangeOfMoveText::~RangeOfMoveText() {
    // The groups are made without a parent, so nothing else deletes them. A group does not own its
    // buttons; those are children of this widget and go with it.
    delete m_pDirectionGroup;
    delete m_pRangeGroup;
}

// Gives null for an id with no button, as the group returns null and qobject_cast passes it on.
VXPushbutton* RangeOfMoveText::directionButton(int id) const {
    return qobject_cast<VXPushbutton*>(m_pDirectionGroup->button(id));
}

void RangeOfMoveText::createRangeOfMoveTextWidget() {
    m_pMainLayout = new QVBoxLayout(this);
    m_pMainLayout->setSpacing(MOVEBOX_LAYOUT_SPACING);
    m_pMainLayout->setContentsMargins(MOVEBOX_LAYOUT_MARGIN, MOVEBOX_LAYOUT_MARGIN, MOVEBOX_LAYOUT_MARGIN,
                                      MOVEBOX_LAYOUT_MARGIN);
    // Made before createDirectionWidget, which fills it. It has no parent until addLayout below
    // hands it to the main layout. The description layout is made inside its own create method, so
    // it can be added only after that call.
    m_pDirectionLayout = new QHBoxLayout;
    m_pDirectionLayout->setSpacing(0);
    m_pDirectionLayout->setContentsMargins(0, 0, 0, 0);
    createDirectionWidget();
    createDescriptionWidget();
    createRangeWidget();
    m_pMainLayout->addLayout(m_pDirectionLayout);
    m_pMainLayout->addLayout(m_pDescriptionLayout);
    m_pMainLayout->addStretch();
}

void RangeOfMoveText::createDirectionWidget() {
    m_pDirectionGroup = new QButtonGroup;
    // The id given to the group here is the one that comes back in idPressed, idReleased and
    // idClicked, and it is also the direction sent to listeners.
    auto make = [this](int id) {
        auto* b = new VXPushbutton(QString::fromLatin1(kArrowSkin), this);
        b->setFixedSize(MOVEBUTTON_WIDTH, WIDGET_HEIGHT);
        b->setFocusPolicy(Qt::NoFocus);
        m_pDirectionGroup->addButton(b, id);
        return b;
    };
    m_pUpBtn = make(UPBUTTON_INDEX);
    m_pRightBtn = make(RIGHTBUTTON_INDEX);
    m_pDownBtn = make(DOWNBUTTON_INDEX);
    m_pLeftBtn = make(LEFTBUTTON_INDEX);

    // Left and right get a column each, with up and down stacked in the column between them, so
    // the arrows form a cross.
    m_pLeftLayout = new QVBoxLayout;
    m_pLeftLayout->addWidget(m_pLeftBtn);
    m_pMiddleLayout = new QVBoxLayout;
    m_pMiddleLayout->setSpacing(0);
    m_pMiddleLayout->setContentsMargins(0, 0, 0, 0);
    m_pMiddleLayout->addWidget(m_pUpBtn);
    m_pMiddleLayout->addSpacing(SPACING_BETWEEN_UPBUTTON_AND_DOWNBUTTON);
    m_pMiddleLayout->addWidget(m_pDownBtn);
    m_pRightLayout = new QVBoxLayout;
    m_pRightLayout->addWidget(m_pRightBtn);

    m_pDirectionLayout->addSpacing(3);
    m_pDirectionLayout->addLayout(m_pLeftLayout);
    m_pDirectionLayout->addSpacing(SPACING_BETWEEN_LEFTBUTTON_AND_UPBUTTON);
    m_pDirectionLayout->addLayout(m_pMiddleLayout);
    m_pDirectionLayout->addSpacing(SPACING_BETWEEN_UPBUTTON_AND_RIGHTBUTTON);
    m_pDirectionLayout->addLayout(m_pRightLayout);
}

void RangeOfMoveText::createDescriptionWidget() {
    m_pDescriptionLayout = new QHBoxLayout;
    m_pDescriptionLayout->setContentsMargins(0, 0, 0, 0);
    m_pDescriptionLayout->setSpacing(0);
    m_pDescriptionLabel = new QLabel(this);
    m_pDescriptionLabel->setAlignment(Qt::AlignLeft);
    m_pDescriptionLabel->setFixedHeight(27);
    m_pDescriptionLabel->setMinimumWidth(DESCRIPTIONLABEL_WIDTH);
    m_pDescriptionLabel->setStyleSheet(QString::fromLatin1(kLabelDisabledStyle));
    m_pDescriptionLabel->setEnabled(false);
    m_pDescriptionLayout->addSpacing(1);
    m_pDescriptionLayout->addWidget(m_pDescriptionLabel);
}

void RangeOfMoveText::createRangeWidget() {
    // Without its style sheet the control still offers both steps (drawn in the toolkit's own look):
    // the start look and every reset need the 2px choice.
    QString sheet;
    QFile file(QStringLiteral(":/RadioButton"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        sheet = QString::fromUtf8(file.readAll());
    m_pRangeGroup = new QButtonGroup;
    // The radio buttons are placed by hand, not by a layout. With a size of 100 by 36 at y 153,
    // the first covers x 0 to 99 and the second x 120 to 219, so the minimum size set at the end
    // comes to 220 by 189. Moving or resizing them changes that result too.
    auto make = [this, &sheet](int x, int id) {
        auto* r = new VXRadiobutton(this);
        r->move(x, 153);
        r->setFixedSize(100, 36);
        QFont f = r->font();
        f.setPixelSize(20);
        r->setFont(f);
        r->setFocusPolicy(Qt::NoFocus);
        if (!sheet.isEmpty())
            r->setStyleSheet(sheet);
        m_pRangeGroup->addButton(r, id);
        return r;
    };
    // Ids 0 and 1 must match rangeBtnReleased, which turns 1 into a distance of 10 and the rest
    // into 2.
    m_p2pxRadio = make(0, 0);
    m_p10pxRadio = make(120, 1);
    // A button group is exclusive by default, so checking one choice clears the other.
    m_p2pxRadio->setChecked(true);
    // The choices sit below the layout's rows: the control reaches down to them, or they could be
    // neither seen nor touched.
    setMinimumSize(m_p10pxRadio->geometry().right() + 1, m_p10pxRadio->geometry().bottom() + 1);
}

void RangeOfMoveText::translateText() {
    m_pDescriptionLabel->setText(tr("Range of move per 1 tap"));
    m_p2pxRadio->setText(tr("2px"));
    m_p10pxRadio->setText(tr("10px"));
}

// Sets icon and state of all four arrows together. It does not touch their enabled flags;
// setWidgetEnabled and setWidgetDisabled set those themselves before calling it.
void RangeOfMoveText::setArrowLook(bool disabledIcons) {
    struct Arrow {
        VXPushbutton* button;
        const char* icon;
        const char* disabledIcon;
    };
    const Arrow arrows[] = {
        {m_pUpBtn, MOVEDIRECTION_UP_ICON_PATH, MOVEDIRECTION_UP_ICON_DISABLED_PATH},
        {m_pRightBtn, MOVEDIRECTION_RIGHT_ICON_PATH, MOVEDIRECTION_RIGHT_ICON_DISABLED_PATH},
        {m_pDownBtn, MOVEDIRECTION_DOWN_ICON_PATH, MOVEDIRECTION_DOWN_ICON_DISABLED_PATH},
        {m_pLeftBtn, MOVEDIRECTION_LEFT_ICON_PATH, MOVEDIRECTION_LEFT_ICON_DISABLED_PATH}};
    for (const Arrow& a : arrows) {
        a.button->setImage(QString::fromLatin1(disabledIcons ? a.disabledIcon : a.icon));
        a.button->changeButtonState(disabledIcons ? BUTTON_STATE_DISABLED : BUTTON_STATE_REST);
    }
}

void RangeOfMoveText::resetInitializeStyle() {
    setArrowLook(true);
    // The plain cast holds because createDirectionWidget puts nothing but VXPushbutton objects in
    // this group. A button of another type added there would break it.
    for (QAbstractButton* b : m_pDirectionGroup->buttons())
        static_cast<VXPushbutton*>(b)->setSelected(false);
    m_pDescriptionLabel->setStyleSheet(QString::fromLatin1(kLabelDisabledStyle));
    m_pDescriptionLabel->setEnabled(false);
    // Set by hand, since setChecked does not make the group emit idReleased and rangeBtnReleased
    // would not run. Without this line the 2px choice could show while taps still moved by 10.
    m_range = 2;
    m_p2pxRadio->setChecked(true);
}

// Neither m_range nor the checked radio button changes here, so a distance of 10 chosen before the
// control was disabled still holds afterwards.
void RangeOfMoveText::setWidgetEnabled() {
    for (QAbstractButton* b : m_pDirectionGroup->buttons())
        b->setEnabled(true);
    m_p2pxRadio->setEnabled(true);
    m_p10pxRadio->setEnabled(true);
    setArrowLook(false);
    m_pDescriptionLabel->setStyleSheet(QString::fromLatin1(kLabelEnabledStyle));
    m_pDescriptionLabel->setEnabled(true);
}

void RangeOfMoveText::setWidgetDisabled() {
    for (QAbstractButton* b : m_pDirectionGroup->buttons())
        b->setEnabled(false);
    m_p2pxRadio->setEnabled(false);
    m_p10pxRadio->setEnabled(false);
    setArrowLook(true);
    m_pDescriptionLabel->setStyleSheet(QString::fromLatin1(kLabelDisabledStyle));
    m_pDescriptionLabel->setEnabled(false);
}

void RangeOfMoveText::moveChanged(int btnId) {
    // An id other than right, down or left counts as up, so listeners get one of four known
    // directions.
    const int direction =
        (btnId == RIGHTBUTTON_INDEX || btnId == DOWNBUTTON_INDEX || btnId == LEFTBUTTON_INDEX)
            ? btnId
            : UPBUTTON_INDEX;
    // Emitted before the move, so a slot connected directly has dealt with the size field by the
    // time the move is announced.
    emit signalClearSizeBoxLineEditFocus(true);
    emit moveRangeChanged(m_range, direction, 11);
}

void RangeOfMoveText::moveBtnPressed(int btnId) {
    // The range test stands in for a null test: the pointer is used straight away below, so each
    // id from UPBUTTON_INDEX to LEFTBUTTON_INDEX must have a button in the group.
    if (btnId < UPBUTTON_INDEX || btnId > LEFTBUTTON_INDEX)
        return;
    directionButton(btnId)->changeButtonState(BUTTON_STATE_PRESSED);
}

void RangeOfMoveText::moveBtnReleased(int btnId) {
    // Runs before moveChanged on a tap, because Qt emits the release ahead of the click. An id
    // without a button is ignored.
    if (VXPushbutton* b = directionButton(btnId))
        b->changeButtonState(BUTTON_STATE_REST);
}

void RangeOfMoveText::rangeBtnReleased(int btnId) {
    // Only the stored distance changes; nothing is emitted until an arrow is clicked.
    m_range = btnId == 1 ? 10 : 2;
}
