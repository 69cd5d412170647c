// The option list pane's data flows: scene selection, the return from an option's list pane, updates
// while a list pane is open, the last-state restore, opening a list pane, on/off of titles and logos
// and the selections passed through to the option controller.
#include <mainpaneloptions/OptionView.h>

#include <mainpaneloptions/OptionListViews.h>

#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelvideo/GLVideoView.h>

#include <QLabel>

using namespace OptionDef;
using namespace OptionDef::OptionType;

namespace {

// Moves the controller's option record into the rows of the list, and the user's choices back to
// the controller. A scene change refills the rows through updateOptionData; a return from a pane
// refills the one row concerned, lays the list out again and asks for it to be shown. Switching a
// title or logo writes the on state to the controller before the row is restyled and the change
// signalled. Title and AUX rows can have live views, so videoViews has to be kept in step when
// they are refilled or emptied. lastOptionListIndex, auxEmptyApplied and the camera fields carry
// state between calls.
std::shared_ptr<SceneCommonDefine::tagTitleItem> titleOf(int row, const OptionRecord& r) {
    return row == TITLE1 ? r.title1 : r.title2;
}
// Like titleOf, this takes any row but its first as the second, so callers must sort out other
// rows beforehand. The pointer is null when the option is not set, which is what callers test.
std::shared_ptr<SceneCommonDefine::tagLOGOItem> logoOf(int row, const OptionRecord& r) {
    return row == LOGO1 ? r.logo1 : r.logo2;
}
// The placeholders shown when an option is missing with an error.
OptionRecord placeholder(int row) {
    // Just one member is filled, the one for the row asked for; the camera, transition and effect
    // rows get an empty record.
    OptionRecord r;
    if (row == TITLE1 || row == TITLE2) {
        auto t = std::make_shared<SceneCommonDefine::tagTitleItem>();
        t->iTitleID = -2;
        (row == TITLE1 ? r.title1 : r.title2) = t;
    } else if (row == LOGO1 || row == LOGO2) {
        auto l = std::make_shared<SceneCommonDefine::tagLOGOItem>();
        l->iLogoID = -2;
        (row == LOGO1 ? r.logo1 : r.logo2) = l;
    } else if (row == AUX) {
        r.aux = std::make_shared<SceneCommonDefine::tagAuxItem>();
        r.aux->iAuxID = -2;
    }
    return r;
}

} // namespace

// Only titles, logos and AUX have an error flag. Other rows, and any row without a controller,
// count as free of errors, so a missing option then leads to the low row instead of a placeholder.
bool OptionView::optionError(int row) const {
    if (!optionController)
        return false;
    switch (row) {
    case TITLE1:
        return optionController->getTitle1IsError();
    case TITLE2:
        return optionController->getTitle2IsError();
    case LOGO1:
        return optionController->getLogo1IsError();
    case LOGO2:
        return optionController->getLogo2IsError();
    case AUX:
        return optionController->getAuxIsError();
    default:
        return false;
    }
}

// Changes the look alone; the on state in the controller and the signals are up to the caller.
void OptionView::onLook(int row) {
    hItem(row)->setLeftFontOnStyle();
    hItem(row)->setItemSelectedStyle();
}

void OptionView::offLook(int row) {
    hItem(row)->setLeftFontOffStyle();
    hItem(row)->setItemDefaultStyle();
}

// Reads the on state and passes it on to the row and the signal receivers without changing it,
// whereas setTitleItemStyle flips it. It runs after fillItem, so the style is applied to the new
// content.
void OptionView::updateTitleStyle(int row) {
    if (!optionController)
        return;
    const bool on = row == TITLE1 ? optionController->getOnTitle1() : optionController->getOnTitle2();
    if (on) {
        onLook(row);
        emit(row == TITLE1 ? signalTurnTitle1On() : signalTurnTitle2On());
    } else {
        offLook(row);
        emit(row == TITLE1 ? signalTurnTitle1Off() : signalTurnTitle2Off());
    }
}

// The logo counterpart of updateTitleStyle: the controller's on state is read, shown and
// signalled, but not changed.
void OptionView::updateLogoStyle(int row) {
    if (!optionController)
        return;
    const bool on = row == LOGO1 ? optionController->getOnLogo1() : optionController->getOnLogo2();
    if (on) {
        onLook(row);
        emit(row == LOGO1 ? signalTurnLogo1On() : signalTurnLogo2On());
    } else {
        offLook(row);
        emit(row == LOGO1 ? signalTurnLogo1Off() : signalTurnLogo2Off());
    }
}

// ---- scene selection ----------------------------------------------------------------------------

void OptionView::slotSelectScene() {
    if (!optionController)
        return;
    OptionRecord* record = optionController->getOptionItem();
    // isHidden is the widget's own flag, so it can be false while a parent is hidden.
    const bool shown = !isHidden();
    // Painting is held back while the rows change. Qt does not count these calls, so
    // updateOptionData has already turned painting on again when signalUpdateMask goes out; with a
    // null record it returns early and the pair here does the work.
    if (shown)
        setUpdatesEnabled(false);
    updateOptionData(record);
    emit signalUpdateMask();
    if (shown) {
        setUpdatesEnabled(true);
        update();
    }
}

// A null record leaves the rows as they are.
void OptionView::updateOptionData(OptionRecord* record) {
    if (!record)
        return;
    const bool shown = !isHidden();
    // The list is hidden during the refill so that half-filled rows are not seen. The same flag
    // guards the lines at the end, so what is switched off here is switched on again.
    if (shown) {
        setUpdatesEnabled(false);
        scrollList->hide();
    }
    // The rows read a copy: the controller refreshes its record on every call.
    const OptionRecord r = *record;
    updataOptionTitle(TITLE1, r);
    updataOptionTitle(TITLE2, r);
    UpdateOptionCamera(r);
    updataOptionTrans(r);
    updataOptionEffect(r);
    updataOptionLogo(LOGO1, r);
    updataOptionLogo(LOGO2, r);
    updataOptionAux(r);
    if (shown) {
        // The layout is renewed before the list is shown again. A hidden pane skips this step;
        // updateLastData does it when it brings up a hidden list.
        OnOptionViewUpdate();
        scrollList->show();
        setUpdatesEnabled(true);
        update();
    }
}

void OptionView::updataOptionTitle(int row, const OptionRecord& r) {
    // The live view is read before fillItem, so previewBookkeeping can compare the state before
    // the refill with the row after it.
    GLVideoView* old = liveViewOf(row);
    if (titleOf(row, r)) {
        fillItem(row, r);
        updateTitleStyle(row);
        showRow(row, OPTIONBUTTON_H);
        previewBookkeeping(row, old);
        return;
    }
    // With the title gone, its view must leave videoViews whether a placeholder or the low row
    // follows.
    if (old)
        videoViews.erase(old);
    if (optionError(row)) {
        fillItem(row, placeholder(row));
        // A placeholder is always shown as off, whatever on state the controller holds.
        offLook(row);
        showRow(row, OPTIONBUTTON_H);
        previewBookkeeping(row, nullptr);
    } else {
        showRow(row, OPTIONBUTTON_L);
    }
    // Goes out for the error case too, since the title itself is missing there as well.
    emit(row == TITLE1 ? signalDeleteTitle1() : signalDeleteTitle2());
}

void OptionView::UpdateOptionCamera(const OptionRecord& r) {
    // A snapshot that exists but has bIsEmpty set is treated like none at all.
    if (r.cameraSs && !r.cameraSs->bIsEmpty) {
        fillItem(CAMERA, r);
        showRow(CAMERA, OPTIONBUTTON_H);
    } else {
        showRow(CAMERA, OPTIONBUTTON_L);
    }
}

void OptionView::updataOptionTrans(const OptionRecord& r) {
    if (r.trans) {
        fillItem(TRANS, r);
        // Sent only when a transition is set; the return path in showOptionListFromTrans refills
        // the row without it.
        emit signalCurrentTrans();
        showRow(TRANS, OPTIONBUTTON_H);
    } else {
        showRow(TRANS, OPTIONBUTTON_L);
    }
}

// Follows the same three cases as titles (set, error, empty) but has no live view to keep track
// of.
void OptionView::updataOptionLogo(int row, const OptionRecord& r) {
    if (logoOf(row, r)) {
        fillItem(row, r);
        updateLogoStyle(row);
        showRow(row, OPTIONBUTTON_H);
        return;
    }
    if (optionError(row)) {
        fillItem(row, placeholder(row));
        offLook(row);
        showRow(row, OPTIONBUTTON_H);
    } else {
        showRow(row, OPTIONBUTTON_L);
    }
    emit(row == LOGO1 ? signalDeleteLogo1() : signalDeleteLogo2());
}

void OptionView::updataOptionAux(const OptionRecord& r) {
    GLVideoView* old = liveViewOf(AUX);
    if (r.aux) {
        // Set again, AUX may be emptied again later: the return path's guard is cleared here.
        auxEmptyApplied = false;
        fillItem(AUX, r);
        emit signalAuxSelect();
        showRow(AUX, OPTIONBUTTON_H);
        previewBookkeeping(AUX, old);
        return;
    }
    // The guard is set for the error case too, so a later return from the AUX pane leaves the
    // placeholder standing until AUX is set again.
    auxEmptyApplied = true;
    if (old)
        videoViews.erase(old);
    if (optionError(AUX)) {
        fillItem(AUX, placeholder(AUX));
        // A placeholder is announced as a selection and signalDeleteAux is kept for the empty row,
        // unlike titles, which signal the deletion in both cases.
        emit signalAuxSelect();
        showRow(AUX, OPTIONBUTTON_H);
        previewBookkeeping(AUX, nullptr);
    } else {
        showRow(AUX, OPTIONBUTTON_L);
        emit signalDeleteAux();
    }
}

// ---- return from a list pane ----------------------------------------------------------------------

void OptionView::returnTitle(int row) {
    if (!optionController)
        return;
    // The default status is set first and stays even when no record comes back; in that case
    // neither the layout nor signalShowOptionList follows.
    optionController->setCurrentStatus(DEFAULT_STATUS);
    OptionRecord* record = optionController->getOptionItem();
    if (!record)
        return;
    // The copy shares the title items through their shared pointers, so they stay alive while the
    // row is filled, but they are not duplicated.
    const OptionRecord r = *record;
    if (titleOf(row, r)) {
        // The old view is removed before the refill, and the view is looked up anew afterwards,
        // because the earlier pointer must not be used again.
        if (liveViewOf(row))
            removeOptionVideoView(row);
        fillItem(row, r);
        updateTitleStyle(row);
        showRow(row, OPTIONBUTTON_H);
        if (GLVideoView* v = liveViewOf(row))
            videoViews.insert(v);
    } else if (!optionError(row)) {
        // Reached only without an error flag. A missing title with an error takes neither branch:
        // the row stays as it is and the list is still shown.
        removeOptionVideoView(row);
        showRow(row, OPTIONBUTTON_L);
        emit(row == TITLE1 ? signalDeleteTitle1() : signalDeleteTitle2());
    }
    OnOptionViewUpdate();
    emit signalShowOptionList();
}

// Works like returnTitle without the live view steps. Here too, an error with no logo leaves the
// row untouched.
void OptionView::returnLogo(int row) {
    if (!optionController)
        return;
    optionController->setCurrentStatus(DEFAULT_STATUS);
    OptionRecord* record = optionController->getOptionItem();
    if (!record)
        return;
    const OptionRecord r = *record;
    if (logoOf(row, r)) {
        fillItem(row, r);
        updateLogoStyle(row);
        showRow(row, OPTIONBUTTON_H);
    } else if (!optionError(row)) {
        showRow(row, OPTIONBUTTON_L);
        emit(row == LOGO1 ? signalDeleteLogo1() : signalDeleteLogo2());
    }
    OnOptionViewUpdate();
    emit signalShowOptionList();
}

void OptionView::showOptionListFromTitle1() {
    returnTitle(TITLE1);
}
void OptionView::showOptionListFromTitle2() {
    returnTitle(TITLE2);
}
void OptionView::showOptionListFromLogo1() {
    returnLogo(LOGO1);
}
void OptionView::showOptionListFromLogo2() {
    returnLogo(LOGO2);
}

void OptionView::showOptionListFromCamera() {
    if (!optionController)
        return;
    optionController->setCurrentStatus(DEFAULT_STATUS);
    OptionRecord* record = optionController->getOptionItem();
    if (!record)
        return;
    // The row is filled from a temporary copy, which lives until the call has ended.
    UpdateOptionCamera(OptionRecord(*record));
    OnOptionViewUpdate();
    emit signalShowOptionList();
}

void OptionView::showOptionListFromTrans() {
    if (!optionController)
        return;
    optionController->setCurrentStatus(DEFAULT_STATUS);
    OptionRecord* record = optionController->getOptionItem();
    if (!record)
        return;
    const OptionRecord r = *record;
    if (r.trans) {
        fillItem(TRANS, r);
        showRow(TRANS, OPTIONBUTTON_H);
    } else {
        showRow(TRANS, OPTIONBUTTON_L);
    }
    OnOptionViewUpdate();
    emit signalShowOptionList();
}

void OptionView::showOptionListFromAux() {
    if (!optionController)
        return;
    optionController->setCurrentStatus(DEFAULT_STATUS);
    OptionRecord* record = optionController->getOptionItem();
    if (!record)
        return;
    const OptionRecord r = *record;
    if (r.aux) {
        auxEmptyApplied = false;
        // As with titles, an existing live view goes before the refill, and the one found
        // afterwards is entered in videoViews.
        if (liveViewOf(AUX))
            removeOptionVideoView(AUX);
        fillItem(AUX, r);
        showRow(AUX, OPTIONBUTTON_H);
        if (GLVideoView* v = liveViewOf(AUX))
            videoViews.insert(v);
    } else if (!auxEmptyApplied) {
        // The emptying runs once. The first return without AUX removes the view and lowers the
        // row; a second one finds the guard set and only lays out and shows the list. Setting AUX
        // clears the guard.
        auxEmptyApplied = true;
        removeOptionVideoView(AUX);
        showRow(AUX, OPTIONBUTTON_L);
    }
    OnOptionViewUpdate();
    emit signalShowOptionList();
}

// This slot and the seven after it take the return path in full, so they also reset the
// controller's status to the default and ask for the list to be shown.
void OptionView::slotUpdateTitle1() {
    showOptionListFromTitle1();
}
void OptionView::slotUpdateTitle2() {
    showOptionListFromTitle2();
}
void OptionView::slotUpdateEffect() {
    showOptionListFromEffect();
}
void OptionView::slotUpdateTrans() {
    showOptionListFromTrans();
}
void OptionView::slotUpdateLogo1() {
    showOptionListFromLogo1();
}
void OptionView::slotUpdateLogo2() {
    showOptionListFromLogo2();
}
void OptionView::slotUpdateAux() {
    showOptionListFromAux();
}
void OptionView::slotUpdateCamera() {
    showOptionListFromCamera();
}

// ---- updates while a list pane is open -------------------------------------------------------------

void OptionView::returnWhileShown(int row) {
    // Unlike the return path, this leaves the controller's status alone and does not ask for the
    // list, so the open pane stays. An option that is not set leaves its row as it was.
    if (!optionController)
        return;
    OptionRecord* record = optionController->getOptionItem();
    if (!record)
        return;
    const OptionRecord r = *record;
    // Any row that is neither AUX nor a title is read as a logo, so callers must not pass camera,
    // transition or effect rows.
    const bool set = row == AUX                         ? bool(r.aux)
                     : (row == TITLE1 || row == TITLE2) ? bool(titleOf(row, r))
                                                        : bool(logoOf(row, r));
    if (set) {
        // Logos have no live view, so removal and insertion are skipped for them.
        const bool live = row == TITLE1 || row == TITLE2 || row == AUX;
        if (live && liveViewOf(row))
            removeOptionVideoView(row);
        if (row == AUX)
            auxEmptyApplied = false;
        fillItem(row, r);
        showRow(row, OPTIONBUTTON_H);
        if (live)
            if (GLVideoView* v = liveViewOf(row))
                videoViews.insert(v);
    }
    // A hidden list needs no layout now; the return functions do it before they show the list.
    if (!isHidden())
        OnOptionViewUpdate();
}

void OptionView::slotUpdateTitle1WhenOptionShow() {
    returnWhileShown(TITLE1);
}
void OptionView::slotUpdateTitle2WhenOptionShow() {
    returnWhileShown(TITLE2);
}
void OptionView::slotUpdateLogo1WhenOptionShow() {
    returnWhileShown(LOGO1);
}
void OptionView::slotUpdateLogo2WhenOptionShow() {
    returnWhileShown(LOGO2);
}
void OptionView::slotUpdateAuxWhenOptionShow() {
    returnWhileShown(AUX);
}

// Gives the row its new data without fillItem, so the row's kind and the live view bookkeeping are
// not touched here. The off look is applied even when there is no record.
void OptionView::slotUpdateAUXWhenDeleteFiles() {
    if (!optionController)
        return;
    if (OptionRecord* record = optionController->getOptionItem()) {
        OptionRecord copy = *record;
        hItem(AUX)->setOptionData(&copy);
    }
    hItem(AUX)->setLeftFontOffStyle();
    hItem(AUX)->setItemDefaultStyle();
}

// ---- opening a list pane, taps and keys --------------------------------------------------------------

void OptionView::showCurrentOptionView(unsigned int i) {
    // The index is stored before it is examined, so it is kept even for a value that opens no
    // pane.
    lastOptionListIndex = static_cast<int>(i);
    // Stays null when no pane status is to be kept, and the controller's status is then left
    // unchanged.
    const std::wstring* status = nullptr;
    switch (i) {
    case TITLE1:
        emit signalShowTitle1OptionView();
        status = &CURRENT_STATUS_TITLE1;
        break;
    case TITLE2:
        emit signalShowTitle2OptionView();
        status = &CURRENT_STATUS_TITLE2;
        break;
    case TRANS:
        emit signalShowTransOptionView();
        status = &CURRENT_STATUS_TRANS;
        break;
    case EFFECT:
        // The status is sent ahead of the signal that shows the pane, so receivers have it by
        // then. Without a controller the last known value serves.
        emit signalChangeInput(optionController ? optionController->getEffectStatus() : effectStatus);
        emit signalShowEffectOptionView();
        status = &CURRENT_STATUS_EFFECT;
        break;
    case LOGO1:
        emit signalShowLogo1OptionView();
        status = &CURRENT_STATUS_LOGO1;
        break;
    case LOGO2:
        emit signalShowLogo2OptionView();
        status = &CURRENT_STATUS_LOGO2;
        break;
    case AUX:
        emit signalShowAuxOptionView();
        status = &CURRENT_STATUS_AUX;
        break;
    case CAMERA:
        // Without a camera that answers the pane opens all the same, where it tells why its slots cannot
        // be used; it is kept as the panel's state only with a camera to control.
        emit signalShowCameraOptionView();
        if (cameraId != -1 && cameraConnected)
            status = &CURRENT_STATUS_CAMERA;
        break;
    default:
        break;
    }
    if (status && optionController)
        optionController->setCurrentStatus(*status);
    // Moves the keyboard focus to the header label for any index, including those that open
    // nothing.
    headerLabel->setFocus(Qt::OtherFocusReason);
}

void OptionView::setTitleItemStyle(int row) {
    if (!optionController)
        return;
    OptionRecord* record = optionController->getOptionItem();
    auto title = record ? titleOf(row, *record) : nullptr;
    // A title that is an input may be switched without a thumbnail; any other title needs an alpha
    // thumbnail path. Failing that, the row looks off, while the controller's on state and the
    // signal receivers are not involved.
    if (!title || (!title->bIsInput && title->wstrThumbnailAlphaPath.empty())) {
        offLook(row);
        return;
    }
    const bool one = row == TITLE1;
    if (one ? optionController->getOnTitle1() : optionController->getOnTitle2()) {
        // The controller is updated first, so receivers of the signal that ask it already find the
        // new state.
        one ? optionController->setOnTitle1(false) : optionController->setOnTitle2(false);
        offLook(row);
        emit(one ? signalTurnTitle1Off() : signalTurnTitle2Off());
    } else {
        one ? optionController->setOnTitle1(true) : optionController->setOnTitle2(true);
        onLook(row);
        emit(one ? signalTurnTitle1On() : signalTurnTitle2On());
    }
}

void OptionView::setLogoItemStyle(int row) {
    if (!optionController)
        return;
    OptionRecord* record = optionController->getOptionItem();
    auto logo = record ? logoOf(row, *record) : nullptr;
    // Logos have no input case, so an empty thumbnail path alone rules out switching.
    if (!logo || logo->wstrThumbnailPath.empty()) {
        offLook(row);
        return;
    }
    const bool one = row == LOGO1;
    if (one ? optionController->getOnLogo1() : optionController->getOnLogo2()) {
        one ? optionController->setOnLogo1(false) : optionController->setOnLogo2(false);
        offLook(row);
        emit(one ? signalTurnLogo1Off() : signalTurnLogo2Off());
    } else {
        one ? optionController->setOnLogo1(true) : optionController->setOnLogo2(true);
        onLook(row);
        emit(one ? signalTurnLogo1On() : signalTurnLogo2On());
    }
}

void OptionView::selectCurrentItem(unsigned int i) {
    // The focus mark is cleared before the new style is set. Transition and effect rows are left
    // out here and do nothing in the switch either.
    if (i == TITLE1 || i == TITLE2 || i == CAMERA || i == LOGO1 || i == LOGO2 || i == AUX)
        if (hItem(i)->getFocusState())
            hItem(i)->setFocusState(false);
    switch (i) {
    case TITLE1:
    case TITLE2:
        setTitleItemStyle(i);
        break;
    case CAMERA:
        hItem(CAMERA)->setItemSelectedStyle();
        break;
    case LOGO1:
    case LOGO2:
        setLogoItemStyle(i);
        break;
    case AUX:
        // An AUX source in error is not marked as selected; without a controller no error is
        // known, so the row is marked.
        if (optionController && optionController->getAuxIsError())
            hItem(AUX)->setItemDefaultStyle();
        else
            hItem(AUX)->setItemSelectedStyle();
        break;
    default:
        break;
    }
}

void OptionView::OptionOnOROff(int key) {
    const int rows[] = {TITLE1, TITLE2, LOGO1, LOGO2};
    // The range test must come before the subtraction is used as an index: key 8 gives rows[0],
    // TITLE1, and key 10 gives rows[2], LOGO1.
    if (key < 8 || key > 11)
        return;
    const int row = rows[key - 8];
    // Keys act only on a row shown as OPTIONBUTTON_H; an empty low row ignores them.
    if (shownItems[row]->getOptionType() != OPTIONBUTTON_H)
        return;
    if (row == TITLE1 || row == TITLE2)
        setTitleItemStyle(row);
    else
        setLogoItemStyle(row);
}

namespace {
// Set is deduced as a pointer to a member function, so one helper serves all four setters. The
// controller must be tested by the caller.
template <class Set> void onOff(IOptionController* c, Set set, bool on) {
    (c->*set)(on);
}
} // namespace

// Switching on only tells the controller. Switching off also restyles and refills the row from the
// current record; no turn-on or turn-off signal is sent from here.
void OptionView::slotSelectTitle1On(bool on) {
    if (!optionController)
        return;
    onOff(optionController, &IOptionController::setOnTitle1, on);
    if (!on) {
        offLook(TITLE1);
        fillItem(TITLE1, OptionRecord(*optionController->getOptionItem()));
    }
}

void OptionView::slotSelectTitle2On(bool on) {
    if (!optionController)
        return;
    onOff(optionController, &IOptionController::setOnTitle2, on);
    if (!on) {
        offLook(TITLE2);
        fillItem(TITLE2, OptionRecord(*optionController->getOptionItem()));
    }
}

// The logo slots follow the title slots: the controller is told in both directions, and the row is
// touched only on the way to off.
void OptionView::slotSelectLogo1On(bool on) {
    if (!optionController)
        return;
    onOff(optionController, &IOptionController::setOnLogo1, on);
    if (!on) {
        offLook(LOGO1);
        fillItem(LOGO1, OptionRecord(*optionController->getOptionItem()));
    }
}

void OptionView::slotSelectLogo2On(bool on) {
    if (!optionController)
        return;
    onOff(optionController, &IOptionController::setOnLogo2, on);
    if (!on) {
        offLook(LOGO2);
        fillItem(LOGO2, OptionRecord(*optionController->getOptionItem()));
    }
}

// The cast wraps a negative id: with a 32-bit unsigned int, -1 reaches the controller as
// 4294967295.
void OptionView::slotSelectTrans(int32_t id) {
    if (optionController)
        optionController->setTrans(static_cast<unsigned int>(id));
}
void OptionView::slotSelectTitle1(uint32_t id) {
    if (optionController)
        optionController->setTitle1(id);
}
void OptionView::slotSelectTitle2(uint32_t id) {
    if (optionController)
        optionController->setTitle2(id);
}
void OptionView::slotSelectLogo1(uint32_t id) {
    if (optionController)
        optionController->setLogo1(id);
}
void OptionView::slotSelectLogo2(uint32_t id) {
    if (optionController)
        optionController->setLogo2(id);
}
void OptionView::slotSelectAux(uint32_t id) {
    if (optionController)
        optionController->setAux(id);
}
void OptionView::slotSelectSceneForAux(uint32_t id) {
    if (optionController)
        optionController->setAuxForSelectScene(id);
}
void OptionView::slotSelectCameraSs(int32_t id, bool isSaveAction) {
    if (optionController)
        optionController->selectCameraSnapShot(id, isSaveAction);
}

// ---- camera row --------------------------------------------------------------------------------------

void OptionView::slotInputChanged(int32_t id, bool isConnected) {
    // Both fields are stored before the row is touched, since showCurrentOptionView and
    // updateLastData rely on them. An id of -1 means no camera, and the warning then stays as it
    // was.
    cameraId = id;
    cameraConnected = isConnected;
    if (hItem(CAMERA) && cameraId != -1)
        hItem(CAMERA)->updateWarningInfo(!isConnected);
}

// The flag is ignored: either value refills the camera row from the current record, without a new
// layout.
void OptionView::slotSelectInput(bool) {
    if (!optionController)
        return;
    if (OptionRecord* record = optionController->getOptionItem())
        UpdateOptionCamera(OptionRecord(*record));
}

// Lowers the row only. The controller's snapshot stays, so the next UpdateOptionCamera with a
// snapshot that is not empty raises the row again.
void OptionView::slotTurnCameraLow() {
    showRow(CAMERA, OPTIONBUTTON_L);
}

// ---- last state --------------------------------------------------------------------------------------

void OptionView::updateLastData() {
    if (!optionController)
        return;
    // The rows are brought up to date before any pane opens. The index is then cleared, so a
    // status that belongs to no pane leaves it at -1.
    updateOptionData(optionController->getOptionItem());
    lastOptionListIndex = -1;
    const std::wstring status = optionController->getCurrentStatus();
    // Sent before the pane is opened below, and only when a status had been kept.
    if (!status.empty())
        emit signalRemoveMaskBeforeOpenOptions();
    switch (optionListOf(status)) {
    case TITLE1:
        lastOptionListIndex = TITLE1;
        emit signalShowTitle1OptionView();
        break;
    case TITLE2:
        lastOptionListIndex = TITLE2;
        emit signalShowTitle2OptionView();
        break;
    case LOGO1:
        lastOptionListIndex = LOGO1;
        emit signalShowLogo1OptionView();
        break;
    case LOGO2:
        lastOptionListIndex = LOGO2;
        emit signalShowLogo2OptionView();
        break;
    case EFFECT:
        lastOptionListIndex = EFFECT;
        // Read again after the refill, which may have brought a status of 2 down to 1 and told the
        // controller so.
        effectStatus = optionController->getEffectStatus();
        emit signalChangeInput(effectStatus);
        emit signalShowEffectOptionView();
        break;
    case CAMERA:
        lastOptionListIndex = CAMERA;
        // Stricter than showCurrentOptionView: without a connected camera the pane is not opened
        // here, though the index still names CAMERA.
        if (cameraId != -1 && cameraConnected) {
            emit signalShowCameraOptionView();
            optionController->setCurrentStatus(CURRENT_STATUS_CAMERA);
        }
        break;
    case TRANS:
        lastOptionListIndex = TRANS;
        emit signalShowTransOptionView();
        break;
    case AUX:
        lastOptionListIndex = AUX;
        emit signalShowAuxOptionView();
        break;
    default:
        // With no pane to restore, the list is laid out and requested only if it is hidden; a
        // visible one was already refreshed by updateOptionData.
        if (isHidden()) {
            OnOptionViewUpdate();
            update();
            emit signalShowOptionList();
            update();
        }
        break;
    }
    emit signalUpdateMask();
}

void OptionView::slotUpdateLastData() {
    // The rows and pane are restored first; initSceneProtect follows even when updateLastData
    // returned early for lack of a controller.
    updateLastData();
    initSceneProtect();
}
