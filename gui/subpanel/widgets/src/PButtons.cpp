/*
 * Builds the sub panel's touch controls: a push button, a two-way selector, a menu of buttons and
 * a horizontal slider with a value field. Each reads a plain record, creates its vxtoolkit widgets
 * on the caller's parent and keeps the caller's font pointer. For the buttons, slots and setters
 * change flags and then call updateButtons, which redraws through applyLook. A finger release only
 * emits a signal; the selection changes when setSelect is called. The slider works in hundredths
 * of the value and reports both moves and the final release through one signal.
 */
#include <subpanelwidgets/PButtons.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXSlider.h>

#include <QFont>

namespace subpanelwidgets {

namespace {
const char* const kStates[] = {
    "Button_48_Rest",         "Button_48_Pressed",         "Button_48_Disabled",
    "Button_48selected_Rest", "Button_48selected_Pressed", "Button_48selected_Disabled"};

// side 0: full three slices; 1: right slice replaced by the centre; 2: left slice replaced by it.
QString skin(int side) {
    // The result is one colon-separated string: the set name, then six states of three slices, 19
    // names in all. With side 1 the rest state gives Button_48_Rest_Left, Button_48_Rest_Center,
    // Button_48_Rest_Center, so the edge that faces the partner button has no end slice.
    QStringList parts{QStringLiteral("SubButtons")};
    for (const char* state : kStates) {
        QString s = QString::fromLatin1(state);
        parts << (side == 2 ? s + "_Center" : s + "_Left") << s + "_Center"
              << (side == 1 ? s + "_Center" : s + "_Right");
    }
    return parts.join(':');
}

// A sheet set on a button also covers its child widgets, so the menu's status label, a child of
// its entry button, takes its text colour from here as well.
const char kOnStyle[] = "QWidget{color:rgb(220,220,220);}";
const char kOffStyle[] = "QWidget{color:black;}";
const char kDimStyle[] = "color:rgb(40,40,40)";
const char kCaptionStyle[] = ".VXLabel {color:rgb(220, 220, 220)}";

// The look of one button: disabled first, then selected, else rest; pressed shows the pressed form.
void applyLook(VXPushbutton* button, bool selected, bool pressed) {
    // isEnabled is read live, so a caller must change the enabled flag before it asks for the
    // look; the setDisable methods do so and then call updateButtons.
    if (!button->isEnabled()) {
        button->changeButtonState(BUTTON_STATE_DISABLED);
        button->setStyleSheet(kDimStyle);
    } else if (selected) {
        button->changeButtonState(pressed ? BUTTON_STATE_SELECTED_PRESSED : BUTTON_STATE_SELECTED);
        button->setStyleSheet(kOnStyle);
    } else {
        button->changeButtonState(pressed ? BUTTON_STATE_PRESSED : BUTTON_STATE_REST);
        button->setStyleSheet(kOffStyle);
    }
}
} // namespace

QString executeSkin() {
    return skin(0);
}
QString sideASkin() {
    return skin(1);
}
QString sideBSkin() {
    return skin(2);
}

QString valueText(float value, bool plus) {
    QString text = QString::number(value, 'f', 1);
    // Zero gets no plus, and a negative value brings its own minus from QString::number: with plus
    // set, 12.34 gives +12.3 and -2.5 gives -2.5.
    return plus && value > 0 ? "+" + text : text;
}

int toPosition(float value) {
    return static_cast<int>(value * 100 + 0.5f);
}

} // namespace subpanelwidgets

using subpanelwidgets::applyLook;

// ---- PButtonExecute

PButtonExecute::PButtonExecute(QFont* font, QWidget* parent, tagPButtonExecute* record)
    : VXCommonWidget(parent), mFont(font), mText(QString::fromUtf8(record->text)) {
    // This changes the caller's own font object, so other users of the same QFont see the new size
    // too.
    mFont->setPixelSize(24);
    // Created on parent and not on this widget, so the record's x and y are coordinates in the
    // parent, and hiding this object does not hide the button.
    mButton = new VXPushbutton(subpanelwidgets::executeSkin(), parent);
    mButton->setFixedSize(record->width, 48);
    mButton->setFont(*mFont);
    mButton->move(record->x, record->y);
    mButton->setText(tr(record->text));
    connect(mButton, SIGNAL(pressed()), this, SLOT(slotButtonPress()));
    connect(mButton, SIGNAL(signalReleased(bool)), this, SLOT(slotButtonRelease(bool)));
    updateButtons();
}

void PButtonExecute::slotButtonPress() {
    mPressed = true;
    updateButtons();
}

void PButtonExecute::slotButtonRelease(bool isReleaseOutSide) {
    mPressed = false;
    // The look is brought back before the signal goes out, so a listener that calls setSelect or
    // setDisable from its slot finds the press already cleared.
    updateButtons();
    if (!isReleaseOutSide)
        emit signalSelected();
}

void PButtonExecute::setSelect(bool selected) {
    mButton->setSelected(selected);
    updateButtons();
}

void PButtonExecute::setDisable(bool disable) {
    // True only when the flag has to change: disable is true on an enabled button, or false on a
    // disabled one.
    if (disable == mButton->isEnabled())
        mButton->setEnabled(!disable);
    updateButtons();
}

void PButtonExecute::changeSystemLanguage(QString text) {
    mFont->setPixelSize(24);
    mButton->setFont(*mFont);
    mButton->setText(text);
}

void PButtonExecute::updateButtons() {
    applyLook(mButton, mButton->isSelected(), mPressed);
}

// ---- PButtonSelectAB

PButtonSelectAB::PButtonSelectAB(QFont* font, QWidget* parent, tagPButtonSelectAB* record)
    : VXCommonWidget(parent), mFont(font) {
    mFont->setPixelSize(24);
    // Without a title no caption is made, which is why changeSystemLanguage tests mCaption;
    // titleWidth still shifts the buttons.
    if (record->title) {
        mCaptionText = QString::fromUtf8(record->title);
        mCaption = new VXLabel(parent);
        mCaption->setFixedSize(record->titleWidth, 48);
        mCaption->setFont(*mFont);
        mCaption->setStyleSheet(subpanelwidgets::kCaptionStyle);
        mCaption->move(record->x, record->y);
        mCaption->setText(tr(record->title));
    }
    const char* texts[2] = {record->textA, record->textB};
    for (int side = 0; side < 2; ++side) {
        Side& s = mSide[side];
        s.text = QString::fromUtf8(texts[side]);
        s.button =
            new VXPushbutton(side == 0 ? subpanelwidgets::sideASkin() : subpanelwidgets::sideBSkin(), parent);
        s.button->setID(side);
        s.button->setFixedSize(141, 48);
        s.button->setFont(*mFont);
        // The buttons are 141 wide and step by 142, which leaves a gap of one pixel: with x 30 and
        // titleWidth 180 they start at 210 and 352.
        s.button->move(record->x + record->titleWidth + 142 * side, record->y);
        s.button->setText(tr(texts[side]));
        connect(s.button, SIGNAL(pressed(int)), this, SLOT(slotButtonPress(int)));
        connect(s.button, SIGNAL(signalReleased(bool)), this, SLOT(slotButtonRelease(bool)));
    }
    updateButtons();
}

void PButtonSelectAB::slotButtonPress(int side) {
    if (side < 0 || side > 1)
        return;
    // signalReleased does not say which side it came from, so the side is remembered here and used
    // up by the release, which sets it back to -1.
    mPressedSide = side;
    mSide[side].pressed = true;
    updateButtons();
}

void PButtonSelectAB::slotButtonRelease(bool isReleaseOutSide) {
    mSide[0].pressed = mSide[1].pressed = false;
    updateButtons();
    if (!isReleaseOutSide && mPressedSide >= 0)
        emit signalSelected(mPressedSide);
    mPressedSide = -1;
}

void PButtonSelectAB::setSelect(int side) {
    // A value other than 0 or 1 matches neither side and so clears the selection. No signal is
    // emitted.
    mSelected = side;
    updateButtons();
}

void PButtonSelectAB::setDisable(bool disable) {
    for (Side& s : mSide)
        if (disable == s.button->isEnabled())
            s.button->setEnabled(!disable);
    updateButtons();
}

void PButtonSelectAB::changeSystemLanguage(QString caption, QString* texts) {
    mFont->setPixelSize(24);
    if (mCaption) {
        mCaption->setFont(*mFont);
        mCaption->setText(caption);
    }
    for (int side = 0; side < 2; ++side) {
        mSide[side].button->setFont(*mFont);
        mSide[side].button->setText(texts[side]);
    }
}

void PButtonSelectAB::updateButtons() {
    for (int side = 0; side < 2; ++side) {
        bool selected = side == mSelected;
        mSide[side].button->setSelected(selected);
        applyLook(mSide[side].button, selected, mSide[side].pressed);
    }
}

// ---- PButtonSelectMenu

PButtonSelectMenu::PButtonSelectMenu(QFont* font, QWidget* parent, tagPButtonSelectMenu* entries, int count)
    : VXCommonWidget(parent), mFont(font) {
    mFont->setPixelSize(24);
    for (int i = 0; i < count; ++i) {
        Entry e;
        e.id = entries[i].id;
        e.text = entries[i].text;
        e.x = entries[i].x;
        e.y = entries[i].y;
        e.button = new VXPushbutton(subpanelwidgets::executeSkin(), parent);
        e.button->setID(e.id);
        e.button->setFixedSize(284, 48);
        e.button->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        e.button->setFont(*mFont);
        e.button->move(e.x, e.y);
        e.button->setText(e.text);
        // As a child of the button the label hides with it and is placed relative to it: 229 plus
        // 50 leaves 5 pixels free at the right of 284, and 12 above and below centres 24 in 48.
        e.statusLabel = new VXLabel(e.button);
        e.statusLabel->setFixedSize(50, 24);
        e.statusLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e.statusLabel->setFont(*mFont);
        e.statusLabel->move(229, 12);
        e.statusLabel->setText(e.status);
        connect(e.button, SIGNAL(pressed(int)), this, SLOT(slotButtonPress(int)));
        connect(e.button, SIGNAL(signalReleased(bool)), this, SLOT(slotButtonRelease(bool)));
        mEntries.push_back(e);
    }
    updateButtons();
}

void PButtonSelectMenu::slotButtonPress(int id) {
    mPressedId = id;
    // Also clears the other entries, so a second press without a release in between leaves no
    // stale pressed look.
    for (Entry& e : mEntries)
        e.pressed = e.id == id;
    updateButtons();
}

void PButtonSelectMenu::slotButtonRelease(bool isReleaseOutSide) {
    for (Entry& e : mEntries)
        e.pressed = false;
    updateButtons();
    if (!isReleaseOutSide)
        emit signalSelected(mPressedId);
}

void PButtonSelectMenu::setSelect(int id) {
    mSelected = id;
    updateButtons();
}

void PButtonSelectMenu::setDisable(int id, bool disable) {
    for (Entry& e : mEntries) {
        if (e.id != id)
            continue;
        e.button->setEnabled(!disable);
        // setStatus still writes the text while the label is hidden, so it is up to date when the
        // entry is enabled again.
        e.statusLabel->setVisible(!disable);
    }
    updateButtons();
}

void PButtonSelectMenu::setHide(int id, bool hide) {
    for (Entry& e : mEntries)
        if (e.id == id)
            e.button->setVisible(!hide);
}

bool PButtonSelectMenu::isEnable(int id) const {
    // isHidden reports the entry's own hide flag and not whether it is on screen now, so an entry
    // on a page that is itself hidden can still count as enabled.
    for (const Entry& e : mEntries)
        if (e.id == id && e.button->isEnabled() && !e.button->isHidden())
            return true;
    return false;
}

void PButtonSelectMenu::setStatus(int id, QString text) {
    for (Entry& e : mEntries) {
        if (e.id != id)
            continue;
        e.status = text;
        e.statusLabel->setText(text);
    }
}

void PButtonSelectMenu::changeSystemLanguage(QString* texts) {
    mFont->setPixelSize(24);
    // texts follows the order of the constructor's records, not the ids, and must hold at least
    // one string per entry.
    for (int j = 0; j < mEntries.size(); ++j) {
        mEntries[j].button->setFont(*mFont);
        mEntries[j].button->setText(texts[j]);
        mEntries[j].statusLabel->setFont(*mFont);
        mEntries[j].statusLabel->setText(mEntries[j].status);
    }
}

void PButtonSelectMenu::updateButtons() {
    for (Entry& e : mEntries) {
        bool selected = e.id == mSelected;
        e.button->setSelected(selected);
        applyLook(e.button, selected, e.pressed);
    }
}

// ---- PSliderH

PSliderH::PSliderH(QFont* font, QWidget* parent, tagPSliderH* record)
    : VXCommonWidget(parent), mFont(font), mPlus(record->plus) {
    mFont->setPixelSize(24);
    if (record->title) {
        mCaptionText = QString::fromUtf8(record->title);
        mCaption = new VXLabel(parent);
        mCaption->setFixedSize(record->titleWidth, 40);
        mCaption->setFont(*mFont);
        mCaption->setStyleSheet(subpanelwidgets::kCaptionStyle);
        mCaption->move(record->x, record->y);
        mCaption->setText(tr(record->title));
    }
    mSlider = new VXSLider(QStringLiteral("Slider:Slider_H_S_Handle_Rest:Slider_H_S_Handle_Pressed:"
                                          "Slider_H_S_Handle_Disabled:Slider_H_S_Left:Slider_H_S_Center:"
                                          "Slider_H_S_Right"),
                           parent);
    mSlider->setOrientation(Qt::Horizontal);
    mSlider->setFixedSize(392, 40);
    mSlider->move(record->x + record->titleWidth, record->y);
    // The range must be set before the value, because the slider clamps a value to the range it
    // has at that moment. A record from -180 to 179.9 gives -17999 to 17990.
    mSlider->setRange(subpanelwidgets::toPosition(record->min), subpanelwidgets::toPosition(record->max));
    mValue = record->max;
    mSlider->setValue(subpanelwidgets::toPosition(record->max));
    mSlider->setLongText(QStringLiteral("+888.8"));
    // Connected after the first setValue, so construction emits no signalValueChanged.
    connect(mSlider, SIGNAL(valueChanged(int)), this, SLOT(slotValueChanged(int)));
    connect(mSlider, SIGNAL(sliderPressed()), this, SLOT(slotSliderPressed()));
    connect(mSlider, SIGNAL(sliderReleased()), this, SLOT(slotSliderReleased()));
    connect(mSlider, SIGNAL(signalDrawTip(VXSLider*)), this, SLOT(slotSliderDrawTip(VXSLider*)));

    mField = new VXLineEdit(QStringLiteral("TextField::::Textbox_Readonly_40_Left:Textbox_Readonly_40_Center:"
                                           "Textbox_Readonly_40_Right"),
                            parent);
    mField->setReadOnly(true);
    mField->setFixedSize(90, 40);
    mField->setFont(*mFont);
    mField->setStyleSheet(QStringLiteral("color: rgb(200, 200, 200)"));
    mField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mField->setFocusPolicy(Qt::NoFocus);
    mField->move(record->x + record->titleWidth + 422, record->y);
    mField->setText(subpanelwidgets::valueText(record->max, mPlus));
}

void PSliderH::slotSliderPressed() {
    mHeld = true;
}

void PSliderH::slotSliderReleased() {
    mHeld = false;
    // mValue can be newer than the handle, since setValue stores a value during the hold without
    // moving it. The second argument is true for this final report and false for moves.
    emit signalValueChanged(mValue, true);
}

void PSliderH::slotValueChanged(int position) {
    mValue = position / 100.0f;
    mField->setText(subpanelwidgets::valueText(mValue, mPlus));
    emit signalValueChanged(mValue, false);
}

void PSliderH::setValue(float value) {
    mValue = value;
    // While the handle is held, an outside update must not pull it away, so slider and field stay
    // as they are. The stored value goes out on release unless a further move overwrites it.
    if (mHeld)
        return;
    // While connected, the slider's move would run slotValueChanged, which would send the value
    // back out as if the user had moved it and replace mValue by the position: -2.5 would turn
    // into -2.49.
    disconnect(mSlider, SIGNAL(valueChanged(int)), this, SLOT(slotValueChanged(int)));
    mSlider->setValue(subpanelwidgets::toPosition(value));
    connect(mSlider, SIGNAL(valueChanged(int)), this, SLOT(slotValueChanged(int)));
    mField->setText(subpanelwidgets::valueText(value, mPlus));
}

void PSliderH::slotSliderDrawTip(VXSLider* slider) {
    // Reads the slider's own position and not mValue, as the two can differ during a hold.
    slider->DrawTipText(subpanelwidgets::valueText(slider->value() / 100.0f, mPlus));
}

void PSliderH::setDisable(bool disable) {
    if (disable == mSlider->isEnabled())
        mSlider->setDisabled(disable);
}

void PSliderH::changeSystemLanguage(QString caption) {
    mFont->setPixelSize(24);
    if (mCaption) {
        mCaption->setFont(*mFont);
        mCaption->setText(caption);
    }
    mSlider->setFont(*mFont);
    mField->setFont(*mFont);
}
