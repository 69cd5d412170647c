// The option list pane's effect row: the effect button with its status icon, the status (0 BG, 1 FG1,
// 2 FG2) told to the option controller, and the thumbnail of the effect in that status.
#include <mainpaneloptions/OptionView.h>

#include <mainpaneloptions/OptionListViews.h>

#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelshell/EffectDef.h>

#include <cmnfw/ILogManager.h>

#include <QLabel>

using namespace OptionDef;
using namespace OptionDef::OptionType;

namespace {
// Steps the effect status by button or by input and keeps the row's icon and thumbnail, the signal
// receivers and the option controller in line with it. effectId and effectStatus are the shared
// state: a change writes them first, and the thumbnail lookup and setEffectStatus then read them,
// so the order of those calls matters. A refill runs the other way, from the controller's record
// through a copy into the row. The button is created by the first refill that finds an effect, so
// the other methods test its pointer before they use it.
const QString kEffectSkin = QStringLiteral(
    "MainButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:Button_48selected_"
    "Rest_Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:Button_48selected_Pressed_"
    "Right:Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:Button_48selected_Disabled_"
    "Right");
} // namespace

// Without a controller the answer is false, so the effect is then stepped through all three
// statuses.
bool OptionView::twoStatus(int id) {
    return optionController && optionController->getEffectTypeByEffectId(id) == 1;
}

void OptionView::createEffectBtn(QWidget* parent) {
    effectButton = new VXPushbutton(kEffectSkin, parent);
    effectButton->setFocusPolicy(Qt::NoFocus);
    effectButton->setFixedSize(189, 48);
    effectButton->move(11, 49);
    effectIcon = new QLabel(effectButton);
    effectIcon->setFixedSize(28, 28);
    // The icon is centred on the button: (189 - 28) / 2 gives 80.5, taken as 81, and (48 - 28) / 2
    // gives 10.
    effectIcon->move(81, 10);
    connect(effectButton, &VXPushbutton::pressed, this, &OptionView::slotEffectBtnPressed);
    connect(effectButton, &VXPushbutton::signalReleased, this, &OptionView::slotEffectBtnClick);
    effectButton->show();
}

// Both pointers go back to null because the refill paths create a button only when effectButton is
// null.
void OptionView::deleteEffectBtn() {
    if (!effectButton)
        return;
    disconnect(effectButton, &VXPushbutton::pressed, this, &OptionView::slotEffectBtnPressed);
    disconnect(effectButton, &VXPushbutton::signalReleased, this, &OptionView::slotEffectBtnClick);
    // The icon is a child of the button, which would delete it along with itself; deleted first,
    // it is gone from the parent and is not freed twice.
    delete effectIcon;
    effectIcon = nullptr;
    delete effectButton;
    effectButton = nullptr;
}

// Stores the id and shows the current status on the icon and through both signals, without a call
// to the controller. A status outside 0 to 2 leaves the icon's style as it was.
void OptionView::setEffectBtnText(int id) {
    effectId = id;
    emit signalChangeInput(effectStatus);
    if (effectIcon) {
        if (effectStatus == 1)
            effectIcon->setStyleSheet(EffectDef::FG_LNAME);
        else if (effectStatus == 2)
            effectIcon->setStyleSheet(EffectDef::FG_RNAME);
        else if (effectStatus == 0)
            effectIcon->setStyleSheet(EffectDef::BG_NAME);
    }
    emit signalChangeEffectStatus(effectStatus);
}

// A two-status effect (one foreground: patterns 1 and 12 have two thumbnails) has no status 2; one
// coming from the controller is brought to 1 and told back, before any thumbnail is looked up.
void OptionView::clampTwoStatus(int id) {
    const bool twoEntries = id == 1 || id == 12;
    if (effectStatus == 2 && (twoEntries || twoStatus(id))) {
        // The status must change before the call, which sends the member's value: effect 12 in
        // status 2 becomes 1, so the controller gets selectEffectFG1.
        effectStatus = 1;
        setEffectStatus();
    }
}

// Writes into the item it is given, so callers pass a copy and settle effectStatus beforehand.
// When the lookup finds nothing, the item keeps the path it came with.
void OptionView::setEffectThumbnail(SceneCommonDefine::tagEffectItem& effect) {
    if (const std::wstring* path = effectThumbnail(effect.effect.iID, effectStatus))
        effect.thumbnailPath = *path;
}

// Changes just the picture of the row already filled, from the stored id and status. With no path
// found, the picture set earlier stays.
void OptionView::setEffectChangeThumbnail() {
    if (const std::wstring* path = effectThumbnail(effectId, effectStatus))
        hItem(EFFECT)->updateThumbnail(*path, EFFECT);
}

// Both signals go out even without a controller; only the selection and its log entry depend on
// one.
void OptionView::setEffectStatus() {
    emit signalChangeInput(effectStatus);
    emit signalChangeEffectStatus(effectStatus);
    if (!optionController)
        return;
    switch (effectStatus) {
    case 1:
        optionController->selectEffectFG1();
        LOG_USER_OPERATE(L"Effect", 200, L"[Effect]Select the FG1 Effect Button");
        break;
    case 2:
        optionController->selectEffectFG2();
        LOG_USER_OPERATE(L"Effect", 200, L"[Effect]Select the FG2 Effect Button");
        break;
    case 0:
        optionController->selectEffectBG();
        LOG_USER_OPERATE(L"Effect", 200, L"[Effect]Select the BG Effect Button");
        break;
    default:
        break;
    }
}

void OptionView::getAllStatus() {
    // The cycle is 0, 1, 2 and back to 0; a value outside it also ends at 0. Telling the
    // controller is left to the caller.
    effectStatus = effectStatus == 0 ? 1 : effectStatus == 1 ? 2 : 0;
    if (effectIcon)
        effectIcon->setStyleSheet(effectStatus == 1   ? EffectDef::FG_LNAME
                                  : effectStatus == 2 ? EffectDef::FG_RNAME
                                                      : EffectDef::BG_NAME);
}

// Swaps 0 and 1 and leaves other values alone. The general picture set here is a fallback: both
// callers run setEffectChangeThumbnail next, which replaces it when the effect has a picture of
// its own.
void OptionView::getBGFGStatus() {
    if (effectStatus == 0) {
        effectStatus = 1;
        if (effectIcon)
            effectIcon->setStyleSheet(EffectDef::FG_NAME);
        hItem(EFFECT)->updateThumbnail(EFFECT_FGL_PATH, EFFECT);
    } else if (effectStatus == 1) {
        effectStatus = 0;
        if (effectIcon)
            effectIcon->setStyleSheet(EffectDef::BG_NAME);
        hItem(EFFECT)->updateThumbnail(EFFECT_BG_PATH, EFFECT);
    }
}

// The same swap for the case where no button, and so no icon, exists.
void OptionView::getBGFGStatusFromInput() {
    if (effectStatus == 0) {
        effectStatus = 1;
        hItem(EFFECT)->updateThumbnail(EFFECT_FGL_PATH, EFFECT);
    } else if (effectStatus == 1) {
        effectStatus = 0;
        hItem(EFFECT)->updateThumbnail(EFFECT_BG_PATH, EFFECT);
    }
}

void OptionView::slotEffectBtnPressed() {
    if (effectButton)
        effectButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void OptionView::slotEffectBtnClick(bool bIsReleasedOutside) {
    // The look is restored before the outside test, so a press dragged off the button does not
    // leave it looking pressed.
    if (effectButton)
        effectButton->changeButtonState(BUTTON_STATE_REST);
    if (bIsReleasedOutside)
        return;
    // Example: an effect with three statuses at 1 goes to 2, gets the thumbnail for status 2, and
    // the controller is told through selectEffectFG2.
    if (twoStatus(effectId))
        getBGFGStatus();
    else
        getAllStatus();
    setEffectChangeThumbnail();
    setEffectStatus();
}

// Takes the same steps as a click on the button, but also works while the button does not exist;
// then the status moves on without an icon to restyle.
void OptionView::changeEffectStatusFromInput() {
    if (effectButton) {
        if (twoStatus(effectId))
            getBGFGStatus();
        else
            getAllStatus();
    } else if (twoStatus(effectId)) {
        getBGFGStatusFromInput();
    } else {
        effectStatus = effectStatus == 0 ? 1 : effectStatus == 1 ? 2 : 0;
    }
    setEffectChangeThumbnail();
    setEffectStatus();
}

void OptionView::slotSelectEffect(int32_t id) {
    if (!optionController)
        return;
    // The effect is set before the status is read back, so the status belongs to the new
    // selection.
    optionController->setEffect(static_cast<unsigned int>(id));
    effectId = id;
    effectStatus = optionController->getEffectStatus();
    if (twoStatus(id) && effectStatus == 2) {
        effectStatus = 1;
        setEffectStatus();
    }
    emit signalChangeEffectStatus(effectStatus);
}

void OptionView::slotSetDefaultEffectID() {
    // Only the id is reset; effectStatus keeps its value.
    effectId = 0;
}

void OptionView::updataOptionEffect(const OptionRecord& r) {
    if (!optionController)
        return;
    effectStatus = optionController->getEffectStatus();
    effectId = 0;
    if (r.effect) {
        // The thumbnail goes into a copy: the record's entry is the controller's.
        OptionRecord one;
        one.effect = std::make_shared<SceneCommonDefine::tagEffectItem>(*r.effect);
        // Clamping comes before the thumbnail, which is looked up by status, and the button must
        // exist before setEffectBtnText can style its icon.
        clampTwoStatus(one.effect->effect.iID);
        setEffectThumbnail(*one.effect);
        fillItem(EFFECT, one);
        if (!effectButton)
            createEffectBtn(hItem(EFFECT));
        setEffectBtnText(one.effect->effect.iID);
        showRow(EFFECT, OPTIONBUTTON_H);
    } else {
        updataEffectNull();
    }
    emit signalCurrentEffect();
}

// Receivers of the status signal get -1 for "no effect", a value effectStatus itself is not given
// here.
void OptionView::updataEffectNull() {
    deleteEffectBtn();
    if (shownItems[EFFECT]->getOptionType() == OPTIONBUTTON_H)
        showRow(EFFECT, OPTIONBUTTON_L);
    emit signalChangeEffectStatus(-1);
}

void OptionView::showOptionListFromEffect() {
    if (!optionController)
        return;
    // The default status is set before the record is fetched and stays set if there is none.
    // effectStatus is not read again here, so the status last held is the one shown.
    optionController->setCurrentStatus(DEFAULT_STATUS);
    OptionRecord* record = optionController->getOptionItem();
    if (!record)
        return;
    if (record->effect) {
        OptionRecord one;
        one.effect = std::make_shared<SceneCommonDefine::tagEffectItem>(*record->effect);
        clampTwoStatus(one.effect->effect.iID);
        setEffectThumbnail(*one.effect);
        fillItem(EFFECT, one);
        if (!effectButton)
            createEffectBtn(hItem(EFFECT));
        setEffectBtnText(one.effect->effect.iID);
        showRow(EFFECT, OPTIONBUTTON_H);
    } else {
        showRow(EFFECT, OPTIONBUTTON_L);
    }
    OnOptionViewUpdate();
    emit signalShowOptionList();
}
