/*
 * Builds and paints a fixed 1280 x 768 page made of two nested widgets: mBackground carries the
 * title bar, and mContent the page body. The constructor loads the skin images, then buildTitleBar
 * and the make functions fill the two widgets, and finishFrame puts the body in place and renders
 * its frame once into mBasePixmap. From then on eventFilter answers the paint events: it copies
 * that pixmap and calls paintContent for the body, and calls paintTitleBar for the background. The
 * helpers share one borrowed font, whose pixel size they change as they go, and the image list
 * mSkins.
 */
#include <subpanelcommon/SubSetupPageFrame.h>

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kPageW = 1280;
constexpr int kPageH = 768;
// The body fills what the 8 pixel border and the title strip leave: 1280 - 2 * 8 = 1264 wide, and
// from y 65 down to the border at 760, 695 high. finishFrame and paintTitleBar repeat these
// positions as plain numbers, so a change here has to be made there too.
constexpr int kContentW = 1264;
constexpr int kContentH = 695;
} // namespace

// One leading group name, then left, center and right pieces for rest, pressed and disabled, and
// the same nine again for the selected look. The position in the list gives a piece its role, so
// the order must be kept.
const char* const SubSetupPageFrame::kFullSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button_48selected_Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button_48selected_Pressed_Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button_48selected_Disabled_Right";
// Same order as the full skin, but each right piece is a separator, so the button can join a
// neighbour on its right.
const char* const SubSetupPageFrame::kLeftSkin =
    "SubButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button-48_switch_separator:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button-48_switch_separator:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button-48_switch_separator_Disabled:Button_48selected_Rest_Left:Button_48selected_Rest_Center:"
    "Button-48_switch_separator:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:"
    "Button-48_switch_separator:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:"
    "Button-48_switch_separator_Disabled";
// The mirror case: here each left piece is the separator and the right end keeps its own image.
const char* const SubSetupPageFrame::kRightSkin =
    "SubButtons:Button-48_switch_separator:Button_48_Rest_Center:Button_48_Rest_Right:"
    "Button-48_switch_separator:Button_48_Pressed_Center:Button_48_Pressed_Right:"
    "Button-48_switch_separator_Disabled:Button_48_Disabled_Center:Button_48_Disabled_Right:"
    "Button-48_switch_separator:Button_48selected_Rest_Center:Button_48selected_Rest_Right:"
    "Button-48_switch_separator:Button_48selected_Pressed_Center:Button_48selected_Pressed_Right:"
    "Button-48_switch_separator_Disabled:Button_48selected_Disabled_Center:Button_48selected_Disabled_Right";
const char* const SubSetupPageFrame::kSliderSkin =
    "Slider:Slider_H_L_Handle_Rest:Slider_H_L_Handle_Pressed:Slider_H_L_Handle_Disabled:Slider_H_L_Left:"
    "Slider_H_L_Center:Slider_H_L_Right";

SubSetupPageFrame::SubSetupPageFrame(QFont* font, QWidget* parent) : VXCommonWidget(parent) {
    // The order must match the enum values that index mSkins. Note that the bottom row stands
    // before the middle row.
    static const char* const names[SkinCount] = {":/Pane_Tab/Pane_1_Upper_Left",
                                                 ":/Pane_Tab/Pane_1_Upper_Center",
                                                 ":/Pane_Tab/Pane_1_Upper_Right",
                                                 ":/Pane_Tab/Pane_1_Bottom_Left",
                                                 ":/Pane_Tab/Pane_1_Bottom_Center",
                                                 ":/Pane_Tab/Pane_1_Bottom_Right",
                                                 ":/Pane_Tab/Pane_1_Middle_Left",
                                                 ":/Pane_Tab/Pane_1_Middle_Center",
                                                 ":/Pane_Tab/Pane_1_Middle_Right",
                                                 ":/Pane_Tab/Separator_H",
                                                 ":/SubButtons/MinusIcon",
                                                 ":/SubButtons/PlusIcon",
                                                 ":/SubButtons/Sub_icon_minus_disable",
                                                 ":/SubButtons/Sub_icon_plus_disable"};
    setFrameFont(font);
    for (const char* name : names)
        mSkins.append(QImage(QString::fromLatin1(name)));
    setFixedSize(kPageW, kPageH);
    mBackground = new QWidget(this);
    mBackground->setGeometry(0, 0, kPageW, kPageH);
    mContent = new QWidget(mBackground);
    mContent->setFixedSize(kContentW, kContentH);
    // The filters let this class paint both plain widgets without a subclass for either.
    mBackground->installEventFilter(this);
    mContent->installEventFilter(this);
}

SubSetupPageFrame::~SubSetupPageFrame() {
    // The child widgets go with their Qt parents; the pixmap has no parent and must be deleted
    // here.
    delete mBasePixmap;
}

// Keeps the pointer, not a copy, so the font must outlive its use here, and the caller's own
// object is resized. Null is accepted: the widgets then keep their default font.
void SubSetupPageFrame::setFrameFont(QFont* font) {
    mFont = font;
    if (mFont)
        mFont->setPixelSize(24);
}

// The selected flag set here is what showPressed and restoreLook read later, so it must change
// together with the look.
void SubSetupPageFrame::pressButtonOn(VXPushbutton* button) {
    button->changeButtonState(BUTTON_STATE_SELECTED);
    button->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    button->setSelected(true);
}

void SubSetupPageFrame::pressButtonOff(VXPushbutton* button) {
    button->changeButtonState(BUTTON_STATE_REST);
    button->setStyleSheet(QStringLiteral("color:black"));
    button->setSelected(false);
}

// Changes only the look and leaves the selected flag alone, which is how restoreLook can find the
// right state after the press ends.
void SubSetupPageFrame::showPressed(VXPushbutton* button) {
    button->changeButtonState(button->isSelected() ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_PRESSED);
}

void SubSetupPageFrame::restoreLook(VXPushbutton* button) {
    button->changeButtonState(button->isSelected() ? BUTTON_STATE_SELECTED : BUTTON_STATE_REST);
}

void SubSetupPageFrame::buildTitleBar(const QString& title, int titleWidth) {
    mTitle = new QLabel(mBackground);
    if (mFont) {
        // The title is larger than the rest. setFont takes a copy, so the shared font can go back
        // to 24 at once without shrinking the title.
        mFont->setPixelSize(28);
        mTitle->setFont(*mFont);
        mFont->setPixelSize(24);
    }
    mTitle->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    mTitle->setText(title);
    // The width of the drawing leaves the Return button room; the whole title must show in the
    // panel's font (the narrower width cut "Camera Settings" short).
    mTitle->setFixedSize(std::max(titleWidth, 400), 48);
    mTitle->move(21, 16);
    mReturn = new VXPushbutton(QString::fromLatin1(kFullSkin), mBackground);
    mReturn->setFixedSize(104, 48);
    mReturn->setImage(QStringLiteral(":/SubButtons/Return_48"));
    mReturn->setFocusPolicy(Qt::NoFocus);
    mReturn->move(1162, 14);
}

// Positions are relative to mContent: once finishFrame has run, (0, 0) here is (8, 65) on the
// page. The label belongs to mContent.
QLabel* SubSetupPageFrame::makeCaption(const QString& text, int w, int h, int x, int y,
                                       Qt::Alignment alignment) {
    auto* label = new QLabel(mContent);
    if (mFont) {
        mFont->setPixelSize(24);
        label->setFont(*mFont);
    }
    label->setStyleSheet(QStringLiteral("color:rgb(220,220,220)"));
    label->setText(text);
    label->setFixedSize(w, h);
    label->setAlignment(alignment);
    label->move(x, y);
    return label;
}

VXPushbutton* SubSetupPageFrame::makeButton(const char* skin, const QString& text, int w, int h, int x,
                                            int y) {
    auto* button = new VXPushbutton(QString::fromLatin1(skin), mContent);
    button->setFixedSize(w, h);
    if (mFont) {
        mFont->setPixelSize(24);
        button->setFont(*mFont);
    }
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(text);
    button->move(x, y);
    // A new button starts unselected with black text, so its flag, look and colour agree from the
    // start.
    pressButtonOff(button);
    return button;
}

VXSLider* SubSetupPageFrame::makeSlider(int x, int y, int minimum, int maximum, int value) {
    auto* slider = new VXSLider(QString::fromLatin1(kSliderSkin), mContent);
    slider->setOrientation(Qt::Horizontal);
    slider->setFixedSize(476, 124);
    slider->setTickPosition(QSlider::TicksAbove);
    // The range comes before the value because a slider limits a value to its current range; a
    // value of 150 set under the default 0 to 99 would end as 99.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    slider->move(x, y);
    return slider;
}

// Until this has run, the body sits at the top left corner of the background and has no frame
// pixmap to show.
void SubSetupPageFrame::finishFrame() {
    mContent->move(8, 65);
    paintBase();
}

void SubSetupPageFrame::paintBase() {
    // Frees the previous pixmap so that a repeated call does not leak. The pointer must therefore
    // be null or owned before the first call.
    delete mBasePixmap;
    mBasePixmap = new QPixmap(kContentW, kContentH);
    mBasePixmap->fill(Qt::black);
    QPainter p(mBasePixmap);
    const int W = kContentW;
    const int H = kContentH;
    const QImage& ul = mSkins[UpperLeft];
    const QImage& ur = mSkins[UpperRight];
    const QImage& ml = mSkins[MiddleLeft];
    const QImage& mc = mSkins[MiddleCenter];
    const QImage& mr = mSkins[MiddleRight];
    const QImage& bl = mSkins[BottomLeft];
    const QImage& bc = mSkins[BottomCenter];
    const QImage& br = mSkins[BottomRight];
    const QImage& sep = mSkins[SeparatorH];
    // An image that failed to load has width and height 0; a step of at least 1 keeps the loops
    // from running forever.
    const int stepX = std::max(1, mc.width());
    const int stepY = std::max(1, mc.height());
    // The middle first, then the bottom row, then the top row over them.
    for (int y = ul.height() - 3; y <= H - bl.height(); y += stepY) {
        // The side pieces start three rows inside the height of the upper left corner, and the
        // last one may reach into the bottom row. The corner and the bottom row are drawn later
        // and cover the overlap on the left.
        p.drawImage(0, y, ml);
        p.drawImage(W - mr.width(), y, mr);
    }
    // The fill begins below the separator's height, which leaves the top rows to the line drawn
    // last.
    for (int y = sep.height(); y <= H - bl.height(); y += stepY)
        for (int x = ml.width(); x <= W - mr.width(); x += stepX)
            p.drawImage(x, y, mc);
    const int bottom = H - bl.height();
    p.drawImage(0, bottom, bl);
    p.drawImage(W - br.width(), bottom, br);
    for (int x = bl.width(); x < W - br.width(); x += std::max(1, bc.width()))
        p.drawImage(x, bottom, bc);
    p.drawImage(0, 0, ul);
    for (int x = ul.width() - 1; x <= W - ur.width(); x += std::max(1, sep.width()))
        p.drawImage(x, 0, sep);
}

// Paints straight onto mBackground, which Qt allows only while that widget's paint event is being
// handled, so eventFilter is the place to call it from.
void SubSetupPageFrame::paintTitleBar() {
    QPainter p(mBackground);
    const QImage& ul = mSkins[UpperLeft];
    const QImage& uc = mSkins[UpperCenter];
    const QImage& ur = mSkins[UpperRight];
    const QImage& ml = mSkins[MiddleLeft];
    const QImage& mc = mSkins[MiddleCenter];
    const QImage& mr = mSkins[MiddleRight];
    p.drawImage(8, 8, ul);
    // The fixed numbers leave three columns for each corner: 8 to 10 on the left and 1269 to 1271
    // on the right, with the center tiles between them.
    for (int x = 11; x < 1269; x += std::max(1, uc.width()))
        p.drawImage(x, 8, uc);
    p.drawImage(1269, 8, ur);
    // The strip ends at row 64, because mContent begins at 65. A tile that reaches lower is hidden
    // by mContent, which is painted after its parent.
    for (int y = 11; y < 65; y += std::max(1, ml.height())) {
        p.drawImage(8, y, ml);
        p.drawImage(1269, y, mr);
    }
    for (int y = 11; y <= 64; y += std::max(1, mc.height()))
        for (int x = 11; x <= 1268; x += std::max(1, mc.width()))
            p.drawImage(x, y, mc);
    // The border comes last, to cover tiles that run past the pane. Without a pen each rectangle
    // fills exactly its corners, both included: 0 to 7 is 8 pixels.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRect(QPoint(0, 0), QPoint(7, 767)));
    p.drawRect(QRect(QPoint(0, 0), QPoint(1279, 7)));
    p.drawRect(QRect(QPoint(1272, 0), QPoint(1279, 767)));
    p.drawRect(QRect(QPoint(0, 760), QPoint(1279, 767)));
}

// Adds nothing by default. It is called after the frame pixmap is drawn, with a painter already
// active on mContent, so code here should draw with that painter and not open another.
void SubSetupPageFrame::paintContent(QPainter&) {}

bool SubSetupPageFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        if (watched == mContent) {
            QPainter p(mContent);
            if (mBasePixmap)
                p.drawPixmap(0, 0, *mBasePixmap);
            paintContent(p);
            // True ends the event here, so mContent's own paint handling is skipped. Its child
            // widgets get their own paint events and still appear.
            return true;
        }
        if (watched == mBackground) {
            paintTitleBar();
            // False lets the background go on with its normal handling; the painter in
            // paintTitleBar is already closed by then.
            return false;
        }
    }
    return VXCommonWidget::eventFilter(watched, event);
}
