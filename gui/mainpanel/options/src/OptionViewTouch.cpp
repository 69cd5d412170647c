// The option list pane's touch handling: the 200 ms press look, what a release on each part of a row
// does, the seven menus with their relabelled entries, protect, lock, reset and the removals.
#include <mainpaneloptions/OptionView.h>

#include <mainpaneloptions/OptionListViews.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelvideo/GLVideoView.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXTickSource.h>

#include <QLabel>

using namespace OptionDef;
using namespace OptionDef::OptionType;

// The pane's menus are built here and filed under their type, the index by which createHOptionMenu
// and createLOptionMenu fetch them. The texts are set last, when all the menus exist.
void OptionView::createMenu() {
    const OptionMenu::MenuType order[] = {
        OptionMenu::H_TITLE_LOGO, OptionMenu::H_EFFECT, OptionMenu::L_TITLE_LOGO, OptionMenu::L_AUX,
        OptionMenu::H_AUX,        OptionMenu::L_CAMERA, OptionMenu::H_CAMERA};
    for (OptionMenu::MenuType t : order) {
        auto* m = new OptionMenu(t, this);
        if (font) {
            font->setPixelSize(28);
            m->setFont(*font);
        }
        connect(m, &QMenu::triggered, this, &OptionView::slotMenuItemPressed);
        // aboutToHide comes however a menu closes, also by a touch outside it, so the focus look
        // and the event lock are undone even when no entry was chosen.
        connect(m, &QMenu::aboutToHide, this, &OptionView::slotSetFocusState);
        m->hide();
        menus[t] = m;
    }
    setTextForLanguage();
}

void OptionView::setTextForLanguage() {
    for (OptionMenu* m : menus) {
        if (!m)
            continue;
        if (font) {
            font->setPixelSize(28);
            m->setFont(*font);
        }
        const QList<QAction*> a = m->actions();
        // Entries are addressed by position and value() gives null past the end, so OptionMenu has
        // to build each type with at least the entries named here. Entry 0 of the title, logo and
        // AUX menus is left alone: its text depends on the row's state and is set as the menu
        // opens.
        switch (m->menuType()) {
        case OptionMenu::H_EFFECT:
            a.value(0)->setText(tr("Remove"));
            break;
        case OptionMenu::H_TITLE_LOGO:
        case OptionMenu::H_AUX:
            a.value(1)->setText(tr("Remove"));
            break;
        case OptionMenu::L_CAMERA:
            a.value(0)->setText(tr("Reset Camera"));
            break;
        case OptionMenu::H_CAMERA:
            a.value(0)->setText(tr("Reset Camera"));
            a.value(1)->setText(tr("Remove"));
            break;
        case OptionMenu::L_TITLE_LOGO:
        case OptionMenu::L_AUX:
            break;
        }
    }
}

// The point is in the row's own coordinates and geometry() in the parent's, hence the mapping.
bool OptionView::insideRow(VXBaseItemWidget* item, const QPoint& point) const {
    return item && item->geometry().contains(item->mapToParent(point));
}

// The body ends at the left child's right(), its left plus width minus one. For a child at 0 and
// 400 wide that is 399: x 398 is body, 400 is arrow, and 399 belongs to neither, so a press there
// sets no part.
bool OptionView::onBody(VXBaseItemWidget* item, const QPoint& point) const {
    QWidget* left = item ? item->getLeftChild() : nullptr;
    return left && point.x() < left->geometry().right();
}

bool OptionView::onArrow(VXBaseItemWidget* item, const QPoint& point) const {
    QWidget* left = item ? item->getLeftChild() : nullptr;
    return left && point.x() > left->geometry().right();
}

// Notes the pressed part and starts the delay for its look; the action waits for slotItemReleased.
// pressPart is 1 for the body, 2 for the arrow, 4 for a row with a single child, whichever side is
// touched, and 0 when nothing is pending.
void OptionView::slotItemPressed(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget*) {
    if (!item)
        return;
    // Cleared at the next press and not when the menu closes, so the release that ends the gesture
    // which opened a menu is still ignored.
    menuOpened = false;
    pressPart = 0;
    pressedItem = item;
    const bool shown = rowOf(item) >= 0;
    const bool inside = insideRow(item, point);
    if (inside && onBody(item, point) && shown)
        pressPart = item->haveOnlyOneChild() ? 4 : 1;
    if (inside && onArrow(item, point) && shown)
        pressPart = item->haveOnlyOneChild() ? 4 : 2;
    if (pressPart != 0)
        pressTimer->start(200);
    LOG_USER_OPERATE("OptionView][slotItemPressed", 200, "%s", "end");
}

// slotPressColorChange calls this when the delay is over, showOption at once. Part 0 changes
// nothing.
void OptionView::ItemPressStyle(VXOptionItemWidget* item) {
    if (!item)
        return;
    switch (pressPart) {
    case 4:
        item->setLButtonPressedStyle();
        break;
    case 1:
        item->setLeftChildPressedStyle();
        break;
    case 2:
        item->setRightChildPressedStyle();
        break;
    default:
        break;
    }
}

void OptionView::slotPressColorChange() {
    LOG_USER_OPERATE("OptionView][slotPressColorChange", 200, "%s", "Begin");
    pressTimer->stop();
    ItemPressStyle(qobject_cast<VXOptionItemWidget*>(pressedItem));
    LOG_USER_OPERATE("OptionView][slotPressColorChange", 200, "%s", "end");
}

void OptionView::slotItemMouseMove(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* list) {
    if (!item)
        return;
    // Movement within a row of a resting list keeps the press; a moving list or a point outside
    // the row cancels it.
    if (!(list && list->GetIsMoving()) && insideRow(item, point))
        return;
    pressTimer->stop();
    if (menuOpened)
        return;
    const int row = rowOf(item);
    if (row < 0)
        return;
    VXOptionItemWidget* shown = shownItems[row];
    const int old = pressPart;
    // With the part cleared, the later release finds nothing to do in releaseLook. The old value
    // still picks the look to undo.
    pressPart = 0;
    if (old == 2)
        shown->setRightChildReleaseStyle();
    else if (old == 4)
        shown->setLButtonReleasedStyle();
    else if (old == 1)
        shown->setLeftChildReleaseStyle();
}

// Restores the look and, when act is true, carries out the press: the body selects the row, the
// arrow or a single button opens the option's view. A press on the body released over the arrow
// does nothing, while part 4 only asks that the point is inside the row.
void OptionView::releaseLook(VXBaseItemWidget* item, const QPoint& point, bool act) {
    const int row = rowOf(item);
    if (row < 0 || !insideRow(item, point))
        return;
    VXOptionItemWidget* shown = shownItems[row];
    switch (pressPart) {
    case 1:
        if (!onBody(item, point))
            return;
        shown->setLeftChildReleaseStyle();
        if (act)
            selectCurrentItem(row);
        break;
    case 2:
        if (!onArrow(item, point))
            return;
        shown->setRightChildReleaseStyle();
        if (act)
            showCurrentOptionView(row);
        break;
    case 4:
        shown->setLButtonReleasedStyle();
        if (act)
            showCurrentOptionView(row);
        break;
    default:
        break;
    }
}

void OptionView::slotItemReleased(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget*) {
    // A tap released before the 200 ms are over, say after 120, acts without ever showing the
    // pressed look.
    pressTimer->stop();
    if (menuOpened || !item)
        return;
    releaseLook(item, point, true);
}

// Takes the path of a release with act false: the look goes back, but nothing is selected or
// opened.
void OptionView::slotItemChangeColor(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget*) {
    if (menuOpened || !item)
        return;
    releaseLook(item, point, false);
}

void OptionView::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
    if (item)
        willFlick = true;
}

// This list has to match the cases of createLOptionMenu, which returns null for other rows.
bool OptionView::hasMenu(VXOptionItemWidget* item) const {
    const int row = rowOf(item);
    return row == TITLE1 || row == TITLE2 || row == CAMERA || row == LOGO1 || row == LOGO2 || row == AUX;
}

void OptionView::slotShowOptionMenu(VXBaseItemWidget* base, QPoint point, VXScrollViewerWidget*) {
    auto* item = qobject_cast<VXOptionItemWidget*>(base);
    if (!item || !insideRow(item, point))
        return;
    const bool full = item->getOptionType() == OPTIONBUTTON_H;
    if (full && onArrow(item, point))
        return;
    // TRANS has to be kept out here: the default case of createHOptionMenu would give it the
    // effect menu with its Remove entry.
    if (full && item != shownItems.value(TRANS)) {
        if (OptionMenu* m = createHOptionMenu(item)) {
            // Set before the popup, so that the moves and the release still to come for this touch
            // leave the row alone.
            menuOpened = true;
            showOption(m, item, point);
        }
    } else if (!full && hasMenu(item)) {
        if (OptionMenu* m = createLOptionMenu(item)) {
            menuOpened = true;
            showOption(m, item, point);
        }
    }
    scrollList->setFlickAbility(false);
}

// Two titles and two logos share one menu, so its first entry is set from the row's own flag at
// each opening; otherwise it would show the state of the row that opened it last.
OptionMenu* OptionView::createHOptionMenu(VXOptionItemWidget* item) {
    switch (rowOf(item)) {
    case TITLE1:
        createProtectMenu(menus[OptionMenu::H_TITLE_LOGO], protectTitle1);
        return menus[OptionMenu::H_TITLE_LOGO];
    case TITLE2:
        createProtectMenu(menus[OptionMenu::H_TITLE_LOGO], protectTitle2);
        return menus[OptionMenu::H_TITLE_LOGO];
    case LOGO1:
        createProtectMenu(menus[OptionMenu::H_TITLE_LOGO], protectLogo1);
        return menus[OptionMenu::H_TITLE_LOGO];
    case LOGO2:
        createProtectMenu(menus[OptionMenu::H_TITLE_LOGO], protectLogo2);
        return menus[OptionMenu::H_TITLE_LOGO];
    case AUX:
        createLockMenu(menus[OptionMenu::H_AUX], auxLock);
        updateAuxRemoveAbility(menus[OptionMenu::H_AUX], auxLock);
        return menus[OptionMenu::H_AUX];
    case CAMERA:
        return menus[OptionMenu::H_CAMERA];
    default:
        return menus[OptionMenu::H_EFFECT];
    }
}

OptionMenu* OptionView::createLOptionMenu(VXOptionItemWidget* item) {
    switch (rowOf(item)) {
    case TITLE1:
        createProtectMenu(menus[OptionMenu::L_TITLE_LOGO], protectTitle1);
        return menus[OptionMenu::L_TITLE_LOGO];
    case TITLE2:
        createProtectMenu(menus[OptionMenu::L_TITLE_LOGO], protectTitle2);
        return menus[OptionMenu::L_TITLE_LOGO];
    case LOGO1:
        createProtectMenu(menus[OptionMenu::L_TITLE_LOGO], protectLogo1);
        return menus[OptionMenu::L_TITLE_LOGO];
    case LOGO2:
        createProtectMenu(menus[OptionMenu::L_TITLE_LOGO], protectLogo2);
        return menus[OptionMenu::L_TITLE_LOGO];
    case AUX:
        createLockMenu(menus[OptionMenu::L_AUX], auxLock);
        updateAuxRemoveAbility(menus[OptionMenu::L_AUX], auxLock);
        return menus[OptionMenu::L_AUX];
    case CAMERA:
        return menus[OptionMenu::L_CAMERA];
    default:
        return nullptr;
    }
}

// The text names what a choice will do, not the present state: a protected row offers Unprotect.
// The role is what slotMenuItemPressed goes by.
void OptionView::createProtectMenu(OptionMenu* menu, bool isProtected) {
    if (QAction* a = menu->actions().value(0)) {
        a->setText(isProtected ? tr("Unprotect") : tr("Protect"));
        OptionMenuRole::set(a, OptionMenuRole::PROTECT);
    }
}

void OptionView::createLockMenu(OptionMenu* menu, bool locked) {
    if (QAction* a = menu->actions().value(0)) {
        a->setText(locked ? tr("UnLock") : tr("Lock"));
        // The L AUX menu's entry was built as Remove: relabelled, it is the lock entry.
        OptionMenuRole::set(a, OptionMenuRole::LOCK);
    }
}

// Remove is greyed out while AUX is locked and comes back at the next opening after an unlock. The
// size test lets a menu with a single entry through unchanged.
void OptionView::updateAuxRemoveAbility(OptionMenu* menu, bool locked) {
    const QList<QAction*> a = menu->actions();
    if (a.size() >= 2)
        a[1]->setEnabled(!locked);
}

void OptionView::showOption(OptionMenu* menu, VXOptionItemWidget* item, QPoint point) {
    if (!menu || !item)
        return;
    if (focusedItem) {
        focusedItem->setFocusState(false);
        focusedItem->updateFocusState();
    }
    // Protect, lock and removal act on focusedItem, so it has to be set before an entry can be
    // chosen.
    focusedItem = item;
    item->setFocusState(true);
    ItemPressStyle(item);
    const QPoint g = item->mapToGlobal(point);
    // The whole-number division comes first: a pane 1084 high gives 4 * 135 = 540, not 542.
    const QRect g4(geometry().topLeft(), QSize(4 * width(), 4 * (height() / 8)));
    menu->setPointPos(g4.contains(g) ? 4 : 1);
    menu->setShowPosition(g);
    menu->popup(g);
    // popup() returns at once, so the lock is on while the menu is up; slotSetFocusState sends the
    // matching false as it closes.
    sendAPPEvent(true);
}

void OptionView::sendAPPEvent(bool lock) {
    if (IMainAPPEventFilterController* c = appEvents())
        c->sendAPPEvent(static_cast<APPEventDefine::LOCKTYPE>(2), lock);
}

void OptionView::slotSetFocusState() {
    // Sent before the null test, so the lock is lifted even when no row has the focus.
    sendAPPEvent(false);
    if (!focusedItem)
        return;
    if (entryChosen) {
        // The flag counts for one call; left set, the next menu closed without a choice would keep
        // the focus look.
        entryChosen = false;
        focusedItem->setFocusState(true);
    } else {
        focusedItem->setFocusState(false);
    }
    focusedItem->updateFocusState();
}

void OptionView::slotMenuItemPressed(QAction* action) {
    entryChosen = true;
    // QMenu hides before it emits triggered, so slotSetFocusState has already run with entryChosen
    // false and dropped the focus. This call, with the flag set, gives it back to the row.
    slotSetFocusState();
    sendAPPEvent(false);
    // The entry's role, not its text: the texts are translated in the menus' context and the pane's.
    switch (OptionMenuRole::of(action)) {
    case OptionMenuRole::REMOVE:
        deleteOption();
        break;
    case OptionMenuRole::RESET_CAMERA:
        if (optionController)
            optionController->resetCamera();
        break;
    case OptionMenuRole::LOCK:
        AuxlockUnlock();
        break;
    case OptionMenuRole::PROTECT:
        sceneProtect();
        break;
    default:
        break;
    }
}

// Each flag is flipped first, so that the signal and the controller both get the new value: for a
// protected TITLE1 both get false.
void OptionView::sceneProtect() {
    switch (rowOf(focusedItem)) {
    case TITLE1:
        protectTitle1 = !protectTitle1;
        emit signalSceneProtectTitle1(protectTitle1);
        if (optionController)
            optionController->setProtectTitle1(protectTitle1);
        break;
    case TITLE2:
        protectTitle2 = !protectTitle2;
        emit signalSceneProtectTitle2(protectTitle2);
        if (optionController)
            optionController->setProtectTitle2(protectTitle2);
        break;
    case LOGO1:
        protectLogo1 = !protectLogo1;
        emit signalSceneProtectLogo1(protectLogo1);
        if (optionController)
            optionController->setProtectLogo1(protectLogo1);
        break;
    case LOGO2:
        protectLogo2 = !protectLogo2;
        emit signalSceneProtectLogo2(protectLogo2);
        if (optionController)
            optionController->setProtectLogo2(protectLogo2);
        break;
    default:
        break;
    }
}

// Takes the flags over from the controller and announces each, so that listeners start from the
// same state. Without a controller the flags stay as they are and no signal goes out.
void OptionView::initSceneProtect() {
    if (!optionController)
        return;
    protectTitle1 = optionController->getProtectTitle1();
    emit signalSceneProtectTitle1(protectTitle1);
    protectTitle2 = optionController->getProtectTitle2();
    emit signalSceneProtectTitle2(protectTitle2);
    protectLogo1 = optionController->getProtectLogo1();
    emit signalSceneProtectLogo1(protectLogo1);
    protectLogo2 = optionController->getProtectLogo2();
    emit signalSceneProtectLogo2(protectLogo2);
}

// Only asks the controller for the opposite state. auxLock itself changes in slotAuxLock, unlike
// the protect flags, which are flipped on the spot.
void OptionView::AuxlockUnlock() {
    // The null test matters: value() gives null for a missing AUX row, which a null focusedItem
    // would equal.
    if (focusedItem && focusedItem == shownItems.value(AUX) && optionController)
        optionController->setAuxLock(!auxLock);
}

void OptionView::slotAuxLock(bool bLock) {
    auxLock = bLock;
}

void OptionView::deleteOption() {
    // Painting is held back while the row changes and loses its focus look, so one repaint shows
    // the result. Each path has to reach the call that turns updates on again.
    setUpdatesEnabled(false);
    switch (rowOf(focusedItem)) {
    case TITLE1:
        deleteTitle1();
        break;
    case TITLE2:
        deleteTitle2();
        break;
    case CAMERA:
        deleteCAM();
        break;
    case LOGO1:
        deleteLogo1();
        break;
    case LOGO2:
        deleteLogo2();
        break;
    case EFFECT:
        deleteEffect();
        break;
    case AUX:
        deleteAUX();
        break;
    default:
        break;
    }
    // The row object is used again after the removal, so showRow must not destroy it.
    if (focusedItem) {
        focusedItem->setFocusState(false);
        focusedItem->updateFocusState();
    }
    focusedItem = nullptr;
    setUpdatesEnabled(true);
    update();
}

// The signal comes last, when the controller has dropped the title and the row is back in its
// OPTIONBUTTON_L form.
void OptionView::deleteTitle1() {
    removeOptionVideoView(TITLE1);
    if (optionController)
        optionController->deleteTitle1();
    showRow(TITLE1, OPTIONBUTTON_L);
    emit signalDeleteTitle1();
}

void OptionView::deleteTitle2() {
    removeOptionVideoView(TITLE2);
    if (optionController)
        optionController->deleteTitle2();
    showRow(TITLE2, OPTIONBUTTON_L);
    emit signalDeleteTitle2();
}

// Unlike the other removals, this one emits first, so directly connected listeners run while the
// controller has not yet been told and the row has its old form.
void OptionView::deleteCAM() {
    emit signalDeleteCamera();
    if (optionController)
        optionController->deleteCamera();
    showRow(CAMERA, OPTIONBUTTON_L);
}

void OptionView::deleteLogo1() {
    if (optionController)
        optionController->deleteLogo1();
    showRow(LOGO1, OPTIONBUTTON_L);
    emit signalDeleteLogo1();
}

void OptionView::deleteLogo2() {
    if (optionController)
        optionController->deleteLogo2();
    showRow(LOGO2, OPTIONBUTTON_L);
    emit signalDeleteLogo2();
}

void OptionView::deleteEffect() {
    if (optionController)
        optionController->deleteEffect();
    deleteEffectBtn();
    showRow(EFFECT, OPTIONBUTTON_L);
    emit signalDeleteEffect();
    emit signalChangeEffectStatus(-1);
}

void OptionView::deleteAUX() {
    removeOptionVideoView(AUX);
    if (optionController)
        optionController->deleteAux();
    showRow(AUX, OPTIONBUTTON_L);
    emit signalDeleteAux();
}

// This slot and those below remove without deleteOption, so focusedItem and its look stay as they
// were. The removal also emits its own signal, which must not be connected back to the same slot,
// or the two would call each other without end.
void OptionView::slotDeleteTitle1() {
    deleteTitle1();
}
void OptionView::slotDeleteTitle2() {
    deleteTitle2();
}
void OptionView::slotRemoveLogo1ForOption() {
    deleteLogo1();
}
void OptionView::slotRemoveLogo2ForOption() {
    deleteLogo2();
}
void OptionView::slotDeleteCAMForOption() {
    deleteCAM();
}
void OptionView::slotRemoveAuxForOption() {
    deleteAUX();
}
void OptionView::slotSelectEffectOff() {
    deleteEffect();
}
