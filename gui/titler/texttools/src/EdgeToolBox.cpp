/*
 * Lets the user switch a text edge on or off and choose its width and colour, and reports changes
 * through edgeChange. The owner loads an edge with setEdge and then calls setWidgetEnabled or
 * setWidgetDisabled to style the controls. User actions run the other way: a handler updates the
 * controls, copies the values into mEdge and emits it. Width changes come from the popup slider,
 * as previews while it moves and as a save when it closes. mColorString holds the real colour,
 * while mDimmedColorString is used just for the swatch of a disabled box.
 */
#include <titler/EdgeToolBox.h>

#include <titler/ColorPalette.h>
#include <titler/EdgeSizeSlider.h>
#include <titler/TextColorToolBox.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>

#include <QHBoxLayout>
#include <QLabel>

const char* const EdgeToolBox::SELECTED_ENABLED_TEXT_STYLE = "color:rgb(220, 220, 220); font:20px;";
const char* const EdgeToolBox::REST_ENABLED_TEXT_STYLE = "color:rgb(0, 0, 0); font:20px;";
const char* const EdgeToolBox::SELECTED_DISABLED_TEXT_STYLE = "color:rgb(101, 107, 128); font:20px;";
const char* const EdgeToolBox::REST_DISABLED_TEXT_STYLE = "color:rgb(40, 40, 40); font:20px;";
const char* const EdgeToolBox::LABEL_REST_STYLE = "QLabel {color:rgb(220, 220, 220); font:24px;}";
const char* const EdgeToolBox::LABEL_DISABLED_STYLE = "QLabel {color:rgb(118, 118, 118); font:24px;}";
const char* const EdgeToolBox::SWITCHSEPARATOR_STYLE =
    "background-image:url(:/TextToolPanel_Buttons/Button_48_switch_separator)";
const char* const EdgeToolBox::SWITCHSEPARATOR_DISABLED_STYLE =
    "background-image:url(:/TextToolPanel_Buttons/Button_48_Disabled_switch_separator)";
// The colour goes between these two halves: "#393939" gives "background-color:#393939;
// border-radius:1px;".
const char* const EdgeToolBox::EDGECOLOR_LABEL_LEFTSTYLE = "background-color:";
const char* const EdgeToolBox::EDGECOLOR_LABEL_RIGHTSTYLE = "; border-radius:1px;";
const char* const EdgeToolBox::DEFAULT_COLORVALUE = "#393939";

namespace {
// Skins of the switch ends: the left end keeps its left piece, the right end its right piece.
QString endSkin(bool left) {
    const char* states[] = {
        "Button_48_Rest",         "Button_48_Pressed",         "Button_48_Disabled",
        "Button_48selected_Rest", "Button_48selected_Pressed", "Button_48selected_Disabled"};
    QString skin = "TextToolPanel_Buttons";
    for (const char* s : states) {
        const QString state(s);
        skin += left ? ":" + state + "_Left:" + state + "_Center:" + state + "_Center"
                     : ":" + state + "_Center:" + state + "_Center:" + state + "_Right";
    }
    return skin;
}
// The group name comes first, then left, centre and right pieces for rest, pressed and disabled.
const char* const kWidthSkin =
    "ComboBox:Combo_Rest_Left:Combo_Rest_Center:Combo_Rest_Right:Combo_Pressed_Left:"
    "Combo_Pressed_Center:Combo_Pressed_Right:Combo_Disabled_Left:"
    "Combo_Disabled_Center:Combo_Disabled_Right";
} // namespace

EdgeToolBox::EdgeToolBox(QWidget* parent)
    : QWidget(parent), mEdge(std::make_unique<TEdge>()), mColorString(DEFAULT_COLORVALUE) {
    // The order matters: the layout needs the widgets, translateText and createConnection both use
    // mSliderMenu, and connecting last keeps the setup from running the slots. mColorString is
    // already set, because the swatch is drawn during the first step.
    createEdgeSizeWidget();
    createLayout();
    createSlider();
    translateText();
    resetInitializeStyle();
    createConnection();
}

EdgeToolBox::~EdgeToolBox() {
    // Deleting the child here also takes it off this widget's list of children, so Qt does not
    // delete it a second time.
    delete mSliderMenu;
}

void EdgeToolBox::createEdgeSizeWidget() {
    mEdgeLabel = new QLabel(this);
    mEdgeLabel->setFixedSize(92, 40);
    mEdgeLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    mOffButton = new VXPushbutton(endSkin(true), this);
    mOffButton->setFixedSize(OFFBUTTON_WIDTH, WIDGET_HEIGHT);
    // None of the buttons takes keyboard focus, so pressing one does not move the focus away from
    // the widget that has it.
    mOffButton->setFocusPolicy(Qt::NoFocus);
    mSeparator = new QLabel(this);
    mSeparator->setFixedSize(SWITCHSEPARATOR_WIDTH, WIDGET_HEIGHT);
    mOnButton = new VXPushbutton(endSkin(false), this);
    mOnButton->setFixedSize(ONBUTTON_WIDTH, WIDGET_HEIGHT);
    mOnButton->setFocusPolicy(Qt::NoFocus);
    mWidthButton = new VXPushbutton(kWidthSkin, this);
    mWidthButton->setFixedSize(EDGEWIDTHBUTTON_WIDTH, WIDTHBTN_HEIGHT);
    mWidthButton->setText(QString::number(DEFAULT_SLIDERVALUE));
    mWidthButton->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mWidthButton->setFocusPolicy(Qt::NoFocus);
    mUnitLabel = new QLabel(this);
    mUnitLabel->setFixedSize(PXLABEL_WIDTH, 34);
    mUnitLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    mColorButton = new VXPushbutton(ColorPalette::BUTTON_SKIN, this);
    mColorButton->setFixedSize(EDGECOLORBUTTON_WIDTH, WIDGET_HEIGHT);
    mColorButton->changeButtonState(BUTTON_STATE_REST);
    mColorButton->setSelected(false);
    mColorButton->setFocusPolicy(Qt::NoFocus);
    mSwatch = new QLabel(mColorButton);
    mSwatch->setFixedSize(44, 42);
    mSwatch->move(3, 3);
    // The swatch covers part of the button; letting mouse events through keeps that part
    // clickable.
    mSwatch->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    showSwatch(mColorString);
}

void EdgeToolBox::createLayout() {
    auto* row = new QHBoxLayout(this);
    row->setSpacing(EDGEBOX_LAYOUT_SPACING);
    row->setContentsMargins(EDGEBOX_LAYOUT_MARGIN, EDGEBOX_LAYOUT_MARGIN, EDGEBOX_LAYOUT_MARGIN,
                            EDGEBOX_LAYOUT_MARGIN);
    auto* switchRow = new QHBoxLayout;
    // No spacing inside the switch, so both ends touch the separator and look like one control.
    switchRow->setSpacing(0);
    switchRow->setContentsMargins(0, 0, 0, 0);
    switchRow->addWidget(mOffButton);
    switchRow->addWidget(mSeparator);
    switchRow->addWidget(mOnButton);
    row->addWidget(mEdgeLabel);
    row->addSpacing(SPACING_BEWTEEN_EDGELABEL_AND_OFFBUTTON);
    row->addLayout(switchRow);
    row->addSpacing(SPACING_BEWTEEN_ONBUTTON_AND_WIDTHBUTTON);
    row->addWidget(mWidthButton);
    row->addWidget(mUnitLabel);
    row->addSpacing(SPACING_BEWTEEN_PXLABEL_AND_COLORBUTTON);
    row->addWidget(mColorButton);
    row->addStretch();
}

void EdgeToolBox::createSlider() {
    mSliderMenu = new EdgeSizeSlider(this);
    mSliderMenu->setFocusPolicy(Qt::NoFocus);
}

void EdgeToolBox::createConnection() {
    connect(mOffButton, SIGNAL(clicked()), this, SLOT(offEdgeBtnClicked()));
    connect(mOffButton, SIGNAL(pressed()), this, SLOT(offEdgeBtnPressed()));
    connect(mOffButton, SIGNAL(released()), this, SLOT(offEdgeBtnReleased()));
    connect(mOnButton, SIGNAL(clicked()), this, SLOT(onEdgeBtnClicked()));
    connect(mOnButton, SIGNAL(pressed()), this, SLOT(onEdgeBtnPressed()));
    connect(mOnButton, SIGNAL(released()), this, SLOT(onEdgeBtnReleased()));
    connect(mWidthButton, SIGNAL(clicked()), this, SLOT(edgeWidthBtnClicked()));
    connect(mWidthButton, SIGNAL(released()), this, SLOT(edgeWidthBtnReleased()));
    connect(mWidthButton, SIGNAL(pressed()), this, SLOT(edgeWidthBtnPressed()));
    // The slider's movement, closing and opening arrive as three separate signals. They form one
    // editing session: opening notes the old width, moving previews, closing saves if the width
    // differs.
    connect(mSliderMenu, SIGNAL(sliderValueSignal(int)), this, SLOT(edgeWidthChangedForPreview(int)));
    connect(mSliderMenu, SIGNAL(aboutToHide()), this, SLOT(edgeWidthChangedForSave()));
    connect(mSliderMenu, SIGNAL(aboutToShow()), this, SLOT(getSliderValueBeforeChanged()));
    // The opposite direction: setEdge emits setCurrentSize to move the slider to a loaded width.
    connect(this, SIGNAL(setCurrentSize(int)), mSliderMenu->getSiderWidget(), SLOT(setValue(int)));
}

void EdgeToolBox::translateText() {
    mEdgeLabel->setText(tr("Edge"));
    mUnitLabel->setText(tr("px"));
    mOffButton->setText(tr("Off"));
    mOnButton->setText(tr("On"));
    mSliderMenu->translateText();
}

void EdgeToolBox::showSwatch(const QString& colour) {
    mSwatch->setStyleSheet(EDGECOLOR_LABEL_LEFTSTYLE + colour + EDGECOLOR_LABEL_RIGHTSTYLE);
}

// Reads the width back from the button's text, which previews keep up to date. The text is written
// with QString::number; toInt would give 0 for text that is not a number.
int EdgeToolBox::shownWidth() const {
    return mWidthButton->text().toInt();
}

QString EdgeToolBox::getRgbaValue(QString colour) {
    return TextColorToolBox::getRgbaValue(colour);
}

// Loads an edge without restyling the buttons; setWidgetEnabled does that from mEdgeOn, so call
// this first. With on at 0 and force false, the shown colour and width stay as they were, although
// mEdge has been replaced. Pass force to show the values of an edge that is off.
void EdgeToolBox::setEdge(int on, TEdge edge, bool force) {
    *mEdge = edge;
    mEdgeOn = on != 0;
    if (on != 0 || force) {
        // Set before the slider is moved: a changed slider value comes back through
        // edgeWidthChangedForPreview, which copies mColorString into mEdge.
        mColorString = QString::fromStdString(edge.getEdgeColor());
        mCurrentWidth = edge.getEdgeWidth();
        mWidthButton->setText(QString::number(mCurrentWidth));
        emit setCurrentSize(mCurrentWidth);
        showSwatch(mColorString);
    }
}

// Copies the shown colour and width into mEdge first, so the result matches the controls even
// after setEdge left them unchanged. The box keeps ownership, and the pointer is valid only as
// long as the box lives.
TEdge* EdgeToolBox::getEdge() {
    mEdge->setEdgeColor(mColorString.toStdString());
    mEdge->setEdgeWidth(shownWidth());
    return mEdge.get();
}

// Reports whether the On end is selected, which is a matter of the buttons and not of mEdgeOn.
bool EdgeToolBox::getEdgeModificationStatus() const {
    return mOnButton->isSelected();
}

void EdgeToolBox::onEdgeBtnClicked() {
    mOnButton->setFocusPolicy(Qt::NoFocus);
    // The selected end is disabled so that it cannot be clicked twice; clicking the other end
    // enables it again.
    mOnButton->setEnabled(false);
    mOnButton->changeButtonState(BUTTON_STATE_SELECTED);
    mOnButton->setStyleSheet(SELECTED_ENABLED_TEXT_STYLE);
    mOnButton->setSelected(true);
    mOffButton->setEnabled(true);
    mOffButton->changeButtonState(BUTTON_STATE_REST);
    mOffButton->setStyleSheet(REST_ENABLED_TEXT_STYLE);
    mOffButton->setSelected(false);
    mWidthButton->changeButtonState(BUTTON_STATE_REST);
    mColorButton->setEnabled(true);
    mColorButton->changeButtonState(BUTTON_STATE_REST);
    mWidthButton->setEnabled(true);
    // Brings back the full colour after offEdgeBtnClicked has dimmed the swatch.
    showSwatch(mColorString);
    // mEdge is filled before the signal, because edgeChange carries its content. The width is
    // mCurrentWidth, the one last loaded by setEdge.
    mEdge->setEdgeColor(mColorString.toStdString());
    mEdge->setEdgeWidth(mCurrentWidth);
    emit signalClearSizeBoxLineEditFocus(false);
    emit edgeChange(1, *mEdge, 5, 1, 1);
}

void EdgeToolBox::offEdgeBtnClicked() {
    mOffButton->setFocusPolicy(Qt::NoFocus);
    mOffButton->setEnabled(false);
    mOffButton->changeButtonState(BUTTON_STATE_SELECTED);
    mOffButton->setStyleSheet(SELECTED_ENABLED_TEXT_STYLE);
    mOffButton->setSelected(true);
    mOnButton->setEnabled(true);
    mOnButton->changeButtonState(BUTTON_STATE_REST);
    mOnButton->setStyleSheet(REST_ENABLED_TEXT_STYLE);
    mOnButton->setSelected(false);
    mColorButton->setEnabled(false);
    mColorButton->changeButtonState(BUTTON_STATE_DISABLED);
    // The dimmed colour gets its own string. mColorString stays untouched, so switching the edge
    // on again finds the real colour.
    mDimmedColorString = getRgbaValue(mColorString);
    showSwatch(mDimmedColorString);
    mWidthButton->setEnabled(false);
    mWidthButton->changeButtonState(BUTTON_STATE_DISABLED);
    emit signalClearSizeBoxLineEditFocus(false);
    // The first argument 0 says the edge is off; mEdge goes along with the colour and width it
    // already had.
    emit edgeChange(0, *mEdge, 5, 1, 1);
}

void EdgeToolBox::offEdgeBtnPressed() {
    mOffButton->changeButtonState(BUTTON_STATE_PRESSED);
}

// Qt emits released before clicked, so after a full click the clicked handler replaces this rest
// look with the selected one. If the pointer leaves the button first, no click follows and the
// rest look stays. The On end works the same way.
void EdgeToolBox::offEdgeBtnReleased() {
    mOffButton->changeButtonState(BUTTON_STATE_REST);
    mOffButton->setStyleSheet(REST_ENABLED_TEXT_STYLE);
}

void EdgeToolBox::onEdgeBtnPressed() {
    mOnButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void EdgeToolBox::onEdgeBtnReleased() {
    mOnButton->changeButtonState(BUTTON_STATE_REST);
    mOnButton->setStyleSheet(REST_ENABLED_TEXT_STYLE);
}

void EdgeToolBox::edgeWidthBtnPressed() {
    mWidthButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void EdgeToolBox::edgeWidthBtnReleased() {
    mWidthButton->changeButtonState(BUTTON_STATE_REST);
}

void EdgeToolBox::edgeWidthBtnClicked() {
    const QPoint p = mWidthButton->mapToGlobal(QPoint(0, 0));
    emit signalClearSizeBoxLineEditFocus(false);
    // Opens upwards, with the menu's last pixel row 10 below the button's top. For a button at
    // (300, 500) and the menu's height of 121, the menu starts at (291, 390) and ends at row 510.
    mSliderMenu->popup(QPoint(p.x() - 9, p.y() + 10 - (mSliderMenu->height() - 1)));
    // popup returns at once instead of waiting for the menu to close, so the button is back at
    // rest while the slider is open.
    mWidthButton->changeButtonState(BUTTON_STATE_REST);
}

// Runs on aboutToShow, before the user can move the slider, and keeps the width last loaded by
// setEdge for the comparison on closing.
void EdgeToolBox::getSliderValueBeforeChanged() {
    mWidthBeforeOpening = mCurrentWidth;
    emit signalShowEdgeSlider(true);
}

// Runs for each slider step. It passes 6 and 0 where the save passes 7 and 1, which lets the
// receiver tell the two apart.
void EdgeToolBox::edgeWidthChangedForPreview(int value) {
    mWidthButton->setText(QString::number(value));
    mEdge->setEdgeWidth(value);
    mEdge->setEdgeColor(mColorString.toStdString());
    emit edgeChange(1, *mEdge, 6, 0, 2);
}

// Runs on aboutToHide, so any way of closing the menu ends the session, including hideSlider and a
// press outside.
void EdgeToolBox::edgeWidthChangedForSave() {
    emit signalShowEdgeSlider(false);
    const int value = mSliderMenu->getSiderWidget()->value();
    // Nothing to save if the slider is back where it began: opened at 4, moved to 7 and returned
    // to 4, it has sent previews but sends no save. Closed at 7, it sends one. The hidden signal
    // above goes out in both cases.
    if (value == mWidthBeforeOpening)
        return;
    mWidthButton->setText(QString::number(value));
    mEdge->setEdgeWidth(value);
    emit edgeChange(1, *mEdge, 7, 1, 2);
}

// Takes a colour chosen elsewhere. The caller's state is handed on as the fourth argument, the
// place where the width handlers pass 0 for a preview and 1 for a save.
void EdgeToolBox::getColorValue(QString colour, int state) {
    mColorButton->changeButtonState(BUTTON_STATE_REST);
    mColorString = colour;
    showSwatch(colour);
    mEdge->setEdgeColor(colour.toStdString());
    // Uses the shown width, so a colour change keeps a width that has only been previewed so far.
    mEdge->setEdgeWidth(shownWidth());
    emit edgeChange(1, *mEdge, 7, state, 3);
}

void EdgeToolBox::hideSlider() {
    mSliderMenu->hide();
}

void EdgeToolBox::hideEdgeSliderMenu() {
    mSliderMenu->hide();
}

bool EdgeToolBox::sliderIsShown() const {
    return mSliderMenu && !mSliderMenu->isHidden();
}

bool EdgeToolBox::getEdgeSliderTipState() const {
    return mSliderMenu->getSliderTipState();
}

// Gives the look before any edge is loaded: neither end of the switch is selected, so
// getEdgeModificationStatus returns false.
void EdgeToolBox::resetInitializeStyle() {
    mEdgeLabel->setStyleSheet(LABEL_DISABLED_STYLE);
    mEdgeLabel->setEnabled(false);
    mUnitLabel->setStyleSheet(REST_DISABLED_TEXT_STYLE);
    mUnitLabel->setEnabled(false);
    mSeparator->setStyleSheet(SWITCHSEPARATOR_DISABLED_STYLE);
    mOffButton->changeButtonState(BUTTON_STATE_DISABLED);
    mOffButton->setSelected(false);
    mOnButton->changeButtonState(BUTTON_STATE_DISABLED);
    mOnButton->setSelected(false);
    mWidthButton->setSelected(false);
    mWidthButton->setStyleSheet(REST_DISABLED_TEXT_STYLE);
}

// Greys everything out but keeps showing which end was selected, by using the selected variant of
// the disabled look.
void EdgeToolBox::setWidgetDisabled() {
    mEdgeLabel->setStyleSheet(LABEL_DISABLED_STYLE);
    mEdgeLabel->setEnabled(false);
    mUnitLabel->setStyleSheet(REST_DISABLED_TEXT_STYLE);
    mUnitLabel->setEnabled(false);
    mSeparator->setStyleSheet(SWITCHSEPARATOR_DISABLED_STYLE);
    // Read before the button is changed, since the look and the text style below both depend on
    // it.
    const bool offSelected = mOffButton->isSelected();
    mOffButton->setEnabled(false);
    mOffButton->changeButtonState(offSelected ? BUTTON_STATE_SELECTED_DISABLED : BUTTON_STATE_DISABLED);
    mOffButton->setStyleSheet(offSelected ? SELECTED_DISABLED_TEXT_STYLE : REST_DISABLED_TEXT_STYLE);
    // Off wins if both ends are marked as selected, so at most one end is drawn as selected.
    const bool onSelected = mOnButton->isSelected() && !offSelected;
    mOnButton->setEnabled(false);
    mOnButton->changeButtonState(onSelected ? BUTTON_STATE_SELECTED_DISABLED : BUTTON_STATE_DISABLED);
    mOnButton->setStyleSheet(onSelected ? SELECTED_DISABLED_TEXT_STYLE : REST_DISABLED_TEXT_STYLE);
    mWidthButton->setEnabled(false);
    mWidthButton->changeButtonState(BUTTON_STATE_DISABLED);
    mWidthButton->setStyleSheet(REST_DISABLED_TEXT_STYLE);
    mColorButton->setEnabled(false);
    mColorButton->changeButtonState(BUTTON_STATE_DISABLED);
    mDimmedColorString = getRgbaValue(mColorString);
    showSwatch(mDimmedColorString);
}

// Styles the controls from mEdgeOn as set by setEdge, not from the buttons' earlier selection.
// Width and colour can be used only while the edge is on.
void EdgeToolBox::setWidgetEnabled() {
    mEdgeLabel->setStyleSheet(LABEL_REST_STYLE);
    mEdgeLabel->setEnabled(true);
    mUnitLabel->setStyleSheet(SELECTED_ENABLED_TEXT_STYLE);
    mUnitLabel->setEnabled(true);
    mSeparator->setStyleSheet(SWITCHSEPARATOR_STYLE);
    VXPushbutton* selected = mEdgeOn ? mOnButton : mOffButton;
    VXPushbutton* other = mEdgeOn ? mOffButton : mOnButton;
    // As after a click, the selected end is disabled and only the other one can be pressed.
    selected->setEnabled(false);
    selected->changeButtonState(BUTTON_STATE_SELECTED);
    selected->setStyleSheet(SELECTED_ENABLED_TEXT_STYLE);
    selected->setSelected(true);
    other->setEnabled(true);
    other->changeButtonState(BUTTON_STATE_REST);
    other->setStyleSheet(REST_ENABLED_TEXT_STYLE);
    other->setSelected(false);
    mWidthButton->setEnabled(mEdgeOn);
    mWidthButton->changeButtonState(mEdgeOn ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    mWidthButton->setStyleSheet(mEdgeOn ? REST_ENABLED_TEXT_STYLE : REST_DISABLED_TEXT_STYLE);
    mColorButton->setEnabled(mEdgeOn);
    mColorButton->changeButtonState(mEdgeOn ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    // Only the off case redraws the swatch; when the edge is on, setEdge has drawn it in full
    // colour.
    if (!mEdgeOn) {
        mDimmedColorString = getRgbaValue(mColorString);
        showSwatch(mDimmedColorString);
    }
}
