/*
 * Shows a modal, frameless palette of colour swatches with OK and Cancel, and reports through
 * sendColorValue with a state: 0 for each swatch chosen, 1 for OK, 2 for Cancel. A swatch's button
 * id is also its index in mColorTable and mColorButtons, and mCurrentIndex and mCurrentColor
 * follow the choice. setCurrentColor should run before the palette is shown, as it stores the
 * colour that Cancel gives back. The window has no title bar, so the mouse handlers move it,
 * within the rectangle given to setTitlerWindowRect.
 */
#include <titler/ColorPalette.h>

#include <titler/DrawBoundingRectangle.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXButtons.h>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

// Both lines are painted at fixed places, the upper one over y 50 to 53 and the lower over y 262
// to 265. They do not follow the layout, so a change to the spacings in createColorPaletteWidget
// means moving them too.
const QRect ColorPalette::TOPLINE_RECT(2, 50, 636, 4);
const QRect ColorPalette::BOTTOMLINE_RECT(2, 262, 636, 4);
const char* const ColorPalette::PALETTE_LABEL_STYLE = "color:rgb(220, 220, 220); font-size:24px;";
// A folder name followed by left, centre and right pictures for six looks: rest, pressed and
// disabled, then the same three for a selected button. Swatches, OK and Cancel share it.
const char* const ColorPalette::BUTTON_SKIN =
    "TextToolPanel_Buttons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:"
    "Button_48_Pressed_Left:Button_48_Pressed_Center:Button_48_Pressed_Right:"
    "Button_48_Disabled_Left:Button_48_Disabled_Center:Button_48_Disabled_Right:"
    "Button_48selected_Rest_Left:Button_48selected_Rest_Center:Button_48selected_Rest_Right:"
    "Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:Button_48selected_Pressed_Right:"
    "Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:Button_48selected_Disabled_Right";

namespace {
const char* const kCursorImage = ":/TextToolPanel_Buttons/color_palette_select_cursor";
const char* const kSeparatorImage = ":/Separator_H";
const int kColorButtonWidth = 55;
const int kColorButtonHeight = 48;
} // namespace

ColorPalette::ColorPalette(QString colour, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), mCurrentColor(colour) {
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                   Qt::WindowStaysOnTopHint);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_AcceptTouchEvents, true);
    setObjectName("ColorPalette");
    setModal(true);
    setFixedSize(PALETTE_WIDTH, PALETTE_HEIGHT);
    // The order matters: the swatches read their colours from the table, and translateText and
    // createConnections use widgets that must exist by then.
    initColorValueList();
    createColorPaletteWidget();
    translateText();
    createConnections();
}

// The buttons and layouts are the palette's children; Qt takes them with it.
ColorPalette::~ColorPalette() = default;

// The position in this list is the button id, from 0 to 29, so the grid must not have more cells
// than the list has entries. Colours are looked up by exact text, so "#ffffff" would not match
// "#FFFFFF".
void ColorPalette::initColorValueList() {
    mColorTable =
        QStringList{"#FFFFFF", "#C6C6C6", "#717171", "#393939", "#000000", "#D2E9F7", "#FFFDA8", "#7489B3",
                    "#8D9786", "#273F69", "#C80000", "#FF8000", "#FFF700", "#95ED07", "#00C743", "#51DDE6",
                    "#2987F2", "#0D5EFF", "#9410E6", "#F250B2", "#610707", "#916C0F", "#D6D4A9", "#1D470D",
                    "#BEEBC0", "#187D85", "#0B2159", "#C8BBED", "#8E6580", "#FFC4FD"};
}

void ColorPalette::createColorPaletteWidget() {
    mMainLayout = new QVBoxLayout(this);
    mMainLayout->setSpacing(0);
    mMainLayout->setContentsMargins(0, 0, 0, 0);
    // These three calls create the row layouts that are added below; addLayout then gives each of
    // them its parent.
    createColorPaletteLabel();
    createColorBtnGroup();
    createOKAndCancelWidget();
    mMainLayout->addSpacing(10);
    mMainLayout->addLayout(mTitleRowLayout);
    mMainLayout->addSpacing(20);
    mMainLayout->addLayout(mGridRowLayout);
    mMainLayout->addSpacing(30);
    mMainLayout->addLayout(mButtonRowLayout);
    mMainLayout->addSpacing(10);
}

void ColorPalette::createColorPaletteLabel() {
    mTitleLabel = new QLabel(this);
    mTitleLabel->setStyleSheet(PALETTE_LABEL_STYLE);
    mTitleLabel->setFixedSize(PALETTE_LABEL_WIDTH, PALETTE_LABEL_HEIGHT);
    mTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mTitleRowLayout = new QHBoxLayout;
    mTitleRowLayout->setContentsMargins(0, 0, 0, 0);
    mTitleRowLayout->setSpacing(0);
    mTitleRowLayout->addSpacing(15);
    mTitleRowLayout->addWidget(mTitleLabel);
    mTitleRowLayout->addStretch();
}

void ColorPalette::createColorBtnGroup() {
    mButtonGroup = new QButtonGroup(this);
    mGridLayout = new QGridLayout;
    mGridLayout->setContentsMargins(0, 0, 0, 0);
    mGridLayout->setHorizontalSpacing(8);
    mGridLayout->setVerticalSpacing(30);
    for (int row = 0; row < ROW_COUNT; ++row) {
        for (int column = 0; column < CULUMN_COUNT; ++column) {
            // Ids run along each row from the top left, starting at 0 for "#FFFFFF".
            const int id = row * CULUMN_COUNT + column;
            auto* button = new VXPushbutton(BUTTON_SKIN, this);
            button->installEventFilter(this);
            button->setFocusPolicy(Qt::NoFocus);
            button->setFixedSize(kColorButtonWidth, kColorButtonHeight);
            button->changeButtonState(BUTTON_STATE_REST);
            button->setSelected(false);
            auto* swatch = new QLabel(button);
            // Lets presses pass through the label to the button beneath, which would otherwise not
            // get them.
            swatch->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            // At (3, 3) a label of 49 by 42 leaves 3 pixels free on each side of the 55 by 48
            // button, and there the skin or the selection cursor stays visible.
            swatch->setFixedSize(49, 42);
            swatch->move(3, 3);
            swatch->setStyleSheet("background-color:" + mColorTable.at(id) + ";border-radius:1px");
            mGridLayout->addWidget(button, row, column);
            mButtonGroup->addButton(button, id);
            mColorButtons.append(button);
        }
    }
    mGridRowLayout = new QHBoxLayout;
    mGridRowLayout->setSpacing(0);
    mGridRowLayout->setContentsMargins(0, 0, 0, 0);
    mGridRowLayout->addSpacing(9);
    mGridRowLayout->addLayout(mGridLayout);
    mGridRowLayout->addSpacing(9);
}

void ColorPalette::createOKAndCancelWidget() {
    auto make = [this] {
        auto* button = new VXPushbutton(BUTTON_SKIN, this);
        button->changeButtonState(BUTTON_STATE_REST);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(OK_CANCEL_WIDTH, OK_CANCEL_HEIGHT);
        QFont font = button->font();
        font.setPixelSize(24);
        button->setFont(font);
        return button;
    };
    mOkButton = make();
    mCancelButton = make();
    mButtonRowLayout = new QHBoxLayout;
    mButtonRowLayout->setContentsMargins(0, 0, 0, 0);
    mButtonRowLayout->setSpacing(0);
    mButtonRowLayout->addSpacing(300);
    mButtonRowLayout->addWidget(mOkButton);
    mButtonRowLayout->addSpacing(10);
    mButtonRowLayout->addWidget(mCancelButton);
    mButtonRowLayout->addSpacing(10);
}

void ColorPalette::createConnections() {
    // The signature text picks the int overload of the group's signals, which carries the button
    // id. Connections made by text are checked only at run time, so a renamed slot still compiles
    // but is no longer called.
    connect(mButtonGroup, SIGNAL(buttonPressed(int)), this, SLOT(colorButtonPressed(int)));
    connect(mButtonGroup, SIGNAL(buttonReleased(int)), this, SLOT(colorButtonReleased(int)));
    connect(mOkButton, SIGNAL(clicked()), this, SLOT(oKButtonClicked()));
    connect(mOkButton, SIGNAL(pressed()), this, SLOT(oKButtonPressed()));
    connect(mOkButton, SIGNAL(released()), this, SLOT(oKButtonReleased()));
    connect(mCancelButton, SIGNAL(clicked()), this, SLOT(cancelButtonClicked()));
    connect(mCancelButton, SIGNAL(pressed()), this, SLOT(cancelButtonPressed()));
    connect(mCancelButton, SIGNAL(released()), this, SLOT(cancelButtonReleased()));
}

void ColorPalette::translateText() {
    mTitleLabel->setText(tr("Color Palette"));
    mOkButton->setText(tr("OK"));
    mCancelButton->setText(tr("Cancel"));
}

// Selects the swatch of the colour the palette opens with and remembers it for Cancel. Example:
// "#C80000" selects swatch 10; choosing swatch 11 sends "#FF8000" with 0, then OK would send
// "#FF8000" with 1 and Cancel "#C80000" with 2.
void ColorPalette::setCurrentColor(QString colour) {
    const int old = mColorTable.indexOf(mCurrentColor);
    // The colour held so far must be a table entry, or the call ends here with nothing changed.
    // The other branches keep this true, since mCurrentColor is only ever overwritten with a table
    // colour.
    if (old < 0)
        return;
    mColorButtons[old]->changeButtonState(BUTTON_STATE_REST);
    mColorButtons[old]->setSelected(false);
    const int index = mColorTable.indexOf(colour);
    if (index < 0) {
        // A colour outside the table (one a title brought along) selects nothing, yet it is still the
        // colour the palette opened with: Cancel gives it back.
        mOpeningColor = colour;
        return;
    }
    mCurrentColor = colour;
    mOpeningColor = colour;
    mColorButtons[index]->changeButtonState(BUTTON_STATE_SELECTED);
    mColorButtons[index]->setSelected(true);
    mCurrentIndex = index;
    update();
}

void ColorPalette::setTitlerWindowRect(QRect rect) {
    mWindowRect = rect;
}

void ColorPalette::colorButtonPressed(int index) {
    // value gives null for an index outside the list, so an unknown id is ignored.
    if (VXPushbutton* button = mColorButtons.value(index))
        button->changeButtonState(index == mCurrentIndex ? BUTTON_STATE_SELECTED_PRESSED
                                                         : BUTTON_STATE_PRESSED);
}

void ColorPalette::colorButtonReleased(int index) {
    setColorValue(index);
}

// Moves the selection to a swatch and reports its colour at once with state 0, before OK or
// Cancel. mOpeningColor is not touched, which is what lets Cancel return to it.
void ColorPalette::setColorValue(int colorValueIndex) {
    if (colorValueIndex < 0 || colorValueIndex >= mColorTable.size())
        return;
    // The old swatch is found through mCurrentColor, so this has to come before the new colour is
    // stored. Choosing the same swatch again resets it, selects it anew and emits once more.
    const int old = mColorTable.indexOf(mCurrentColor);
    if (old >= 0) {
        mColorButtons[old]->changeButtonState(BUTTON_STATE_REST);
        mColorButtons[old]->setSelected(false);
    }
    mColorButtons[colorValueIndex]->changeButtonState(BUTTON_STATE_SELECTED);
    mColorButtons[colorValueIndex]->setSelected(true);
    mCurrentIndex = colorValueIndex;
    // Repaints the palette with its buttons, so that the cursor drawn by eventFilter leaves the
    // old swatch and appears on the new one.
    update();
    mCurrentColor = mColorTable.at(colorValueIndex);
    emit sendColorValue(mCurrentColor, 0);
}

void ColorPalette::hideSoftKeyboardMask() {
    // The input context is only asked for while an application object exists.
    if (QCoreApplication::instance())
        VXInputContext::instance()->hideMaskOnSoftKeyboard();
}

void ColorPalette::oKButtonClicked() {
    // The colour is sent before the window closes, so directly connected receivers run while the
    // palette is still open.
    emit sendColorValue(mCurrentColor, 1);
    close();
    hideSoftKeyboardMask();
}

void ColorPalette::cancelButtonClicked() {
    emit sendColorValue(mOpeningColor, 2);
    close();
    hideSoftKeyboardMask();
}

void ColorPalette::oKButtonPressed() {
    mOkButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void ColorPalette::oKButtonReleased() {
    mOkButton->changeButtonState(BUTTON_STATE_REST);
}

void ColorPalette::cancelButtonPressed() {
    mCancelButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void ColorPalette::cancelButtonReleased() {
    mCancelButton->changeButtonState(BUTTON_STATE_REST);
}

// Replaces the painting of the current swatch's button: the cursor image is drawn and true keeps
// the button from painting its skin. The colour label is a child with a paint event of its own, so
// it still appears on top. The count check keeps the filter passive until the grid is complete.
bool ColorPalette::eventFilter(QObject* obj, QEvent* e) {
    if (e->type() == QEvent::Paint && mColorButtons.size() == ROW_COUNT * CULUMN_COUNT &&
        obj == mColorButtons.value(mCurrentIndex)) {
        drawFocusBoundingRect(mColorButtons[mCurrentIndex]);
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

void ColorPalette::drawFocusBoundingRect(QWidget* button) {
    // Qt allows painting on a widget only during its paint event, so this may be called only from
    // the filter's paint branch.
    QPainter painter(button);
    painter.drawImage(QPoint(0, 0), QImage(kCursorImage));
}

void ColorPalette::mousePressEvent(QMouseEvent* e) {
    // The distance from the window's corner to the pointer; subtracting it during a move keeps the
    // grabbed point under the pointer. mDragMark is non-empty only between press and release and
    // serves as the dragging flag.
    mPressOffset = e->globalPos() - pos();
    mDragMark = objectName();
    QDialog::mousePressEvent(e);
}

void ColorPalette::mouseReleaseEvent(QMouseEvent* e) {
    mDragMark.clear();
    QDialog::mouseReleaseEvent(e);
}

// Moves the palette with the pointer but keeps it inside mWindowRect; while that rectangle is null
// there is no dragging. Outside on one axis, the palette sticks to that edge and still follows on
// the other. Outside on both, no branch applies and it stays where it was.
void ColorPalette::mouseMoveEvent(QMouseEvent* e) {
    if (!mDragMark.isEmpty() && mDragMark == objectName() && !mWindowRect.isNull()) {
        const QPoint p = e->globalPos() - mPressOffset;
        const int left = mWindowRect.left();
        const int top = mWindowRect.top();
        // QRect::right() is the last column inside, so the flush position is one more than this
        // value. With a window from x 0 to 1279 and a palette 640 wide, right is 639; a drag to x
        // 700 ends at 640, where the palette covers 640 to 1279.
        const int right = mWindowRect.right() - width();
        const int bottom = mWindowRect.bottom() - height();
        const bool outsideH = p.x() <= left || p.x() > right;
        const bool outsideV = p.y() <= top || p.y() > bottom;
        if (outsideH && top <= p.y() && p.y() <= bottom + 1)
            move(p.x() > left ? right + 1 : left, p.y());
        else if (outsideV && left <= p.x() && p.x() <= right + 1)
            move(p.x(), p.y() > top ? bottom + 1 : top);
        else if (left < p.x() && p.x() <= right && top < p.y() && p.y() <= bottom)
            move(p);
    }
    QDialog::mouseMoveEvent(e);
}

// The frame is prepared here and kept, so that paintEvent only has to draw it; until the first
// resize it is null and paintEvent skips it.
void ColorPalette::resizeEvent(QResizeEvent* e) {
    DrawBoundingRectangle frame;
    mFramePixmap = frame.paintBoundingRectangle(4);
    QDialog::resizeEvent(e);
}

void ColorPalette::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter painter(this);
    if (!mFramePixmap.isNull())
        painter.drawPixmap(-7, -9, mFramePixmap);
    drawHorizontalLine(painter, TOPLINE_RECT);
    drawHorizontalLine(painter, BOTTOMLINE_RECT);
}

void ColorPalette::drawHorizontalLine(QPainter& painter, const QRect& rect) {
    // Drawing into a rectangle scales the separator image to fill it, whatever its own size.
    painter.drawImage(rect, QImage(kSeparatorImage));
}
