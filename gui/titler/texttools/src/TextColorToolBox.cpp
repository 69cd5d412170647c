/*
 * Shows the current text colour as a swatch on a button and passes colour choices on as a signal.
 * A chosen colour arrives through getColorValue, which stores it in mColor, repaints the swatch
 * and emits textColorChange. Disabling paints a faded version and leaves mColor alone, so enabling
 * can bring the full colour back.
 */
#include <titler/TextColorToolBox.h>

#include <titler/ColorPalette.h>

#include <vxtoolkit/VXButtons.h>

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

const char* const TextColorToolBox::COLOR_LABEL_LEFTSTYLE = "background-color:";
const char* const TextColorToolBox::COLOR_LABEL_RIGHTSTYLE = "; border-radius:1px";
const char* const TextColorToolBox::DEFAULT_COLORVALUE = "#FFFFFF";

TextColorToolBox::TextColorToolBox(QWidget* parent) : QWidget(parent), mColor(DEFAULT_COLORVALUE) {
    createFontColorWidget();
}

void TextColorToolBox::createFontColorWidget() {
    mLayout = new QHBoxLayout(this);
    mLayout->setSpacing(COLORBOX_LAYOUT_SPACING);
    mLayout->setContentsMargins(COLORBOX_LAYOUT_MARGIN, COLORBOX_LAYOUT_MARGIN, COLORBOX_LAYOUT_MARGIN,
                                COLORBOX_LAYOUT_MARGIN);
    mColorButton = new VXPushbutton(ColorPalette::BUTTON_SKIN, this);
    mColorButton->changeButtonState(BUTTON_STATE_REST);
    mColorButton->setSelected(false);
    mColorButton->setFixedSize(COLORBUTTON_WIDTH, COLORBUTTON_HEIGHT);
    mColorButton->setFocusPolicy(Qt::NoFocus);
    mSwatch = new QLabel(mColorButton);
    // The label lies on top of the button; without this it would take the clicks meant for the
    // button beneath.
    mSwatch->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    mSwatch->setFixedSize(44, 42);
    mSwatch->move(3, 3);
    showOnSwatch(mFadedColor);
    mLayout->addWidget(mColorButton);
}

void TextColorToolBox::showOnSwatch(const QString& colour) {
    mSwatch->setStyleSheet(COLOR_LABEL_LEFTSTYLE + colour + COLOR_LABEL_RIGHTSTYLE);
}

void TextColorToolBox::getColorValue(QString colour, int state) {
    mColor = colour;
    mColorButton->changeButtonState(BUTTON_STATE_REST);
    showOnSwatch(colour);
    // The state goes out unchanged: the panel's changeTextColor writes this colour for states
    // below 2 and puts saved colours back from 2 up.
    emit textColorChange(colour, 4, state);
}

// An invalid colour string counts as black; "#FFFFFF" gives rgba(255, 255, 255, 76).
QString TextColorToolBox::getRgbaValue(QString colour) {
    QColor c(colour);
    if (!c.isValid())
        c = QColor(0, 0, 0);
    // Opacity 0.3 on the 0-255 scale rounded down, as the skins were drawn for (QColor rounds to 77).
    const int alpha = int(0.3 * 255);
    return QString("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

void TextColorToolBox::setWidgetEnabled() {
    mColorButton->setEnabled(true);
    mColorButton->changeButtonState(BUTTON_STATE_REST);
    showOnSwatch(mColor);
}

void TextColorToolBox::setWidgetDisabled() {
    mColorButton->setEnabled(false);
    mColorButton->changeButtonState(BUTTON_STATE_DISABLED);
    mFadedColor = getRgbaValue(mColor);
    showOnSwatch(mFadedColor);
}
