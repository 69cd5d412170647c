/*
 * Runs the panes of both logo layers from one base class, where layerNo picks the controller call
 * and the two small subclasses add titles and slots. Setting the controller loads the rows; taps,
 * the menu and the controller's notices then work on two pointers: selectedItem, the layer's
 * current logo, and focusedItem, the row that menu commands and additions refer to. They may be
 * the same row or null, and must be cleared before their rows are deleted. items owns the rows,
 * while the list only displays them. The menu locks application events as it opens and unlocks
 * them as it hides.
 */
#include <mainpaneloptions/LogoOptionView.h>
#include <mainpaneloptions/PaneReturnButton.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanellists/ListControllers.h>
#include <mainpanellists/VXMediaDialog.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelshell/MessageTypes.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXWidgets.h>

#include <QLabel>
#include <QPainter>

namespace {
const QString kReturnSkin = QStringLiteral(
    "MainButtons:Button_38_Rest_Left:Button_38_Rest_Center:Button_38_Rest_Right:Button_38_Pressed_Left:"
    "Button_38_Pressed_Center:Button_38_Pressed_Right:Button_38_Disabled_Left:Button_38_Disabled_Center:"
    "Button_38_Disabled_Right:Button_38selected_Rest_Left:Button_38selected_Rest_Center:Button_38selected_"
    "Rest_Right:Button_38selected_Pressed_Left:Button_38selected_Pressed_Center:Button_38selected_Pressed_"
    "Right:Button_38selected_Disabled_Left:Button_38selected_Disabled_Center:Button_38selected_Disabled_"
    "Right");
// Used for the limit in the menu and handed to the media dialog, so both agree.
constexpr int kMaxLogos = 7;
// The ids link a posted message to its closing notice: slotCloseMessage compares against them to
// see which message was answered.
constexpr int kMessageOnAir = 24;
constexpr int kMessageTooMany = 25;
constexpr int kMessageConfirm = 41;

PanelPainting::Pieces paneFrame() {
    using namespace LogoDef;
    return {{TOP_LEFT_IMAGE, TOP_CENTER_IMAGE, TOP_RIGHT_IMAGE, MIDDLE_LEFT_IMAGE, MIDDLE_CENTER_IMAGE,
             MIDDLE_RIGHT_IMAGE, BOTTOM_LEFT_IMAGE, BOTTOM_CENTER_IMAGE, BOTTOM_RIGHT_IMAGE},
            TOP_LEFT_IMAGE,
            BOTTOM_LEFT_IMAGE};
}

QLabel* newLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAttribute(Qt::WA_AcceptTouchEvents, false);
    // Labels made here let mouse events through to the widget below, so they can lie over the
    // return area without blocking it.
    l->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    return l;
}
} // namespace

// The layer must match the subclass, 1 for Logo1OptionView and 2 for Logo2OptionView, because
// later code casts this object by that number. The title text is left to the subclasses, as a base
// constructor cannot reach their titleText.
LogoOptionViewBase::LogoOptionViewBase(int layer, QFont* f, QWidget* parent)
    : QWidget(parent), PanelPainting(paneFrame(), true, 4), layerNo(layer), font(f) {
    resize(559, 1068);
    setFixedSize(559, 1068);
    setStyleSheet(layer == 1 ? LogoDef::LOGO1_VIEW_STYLE : LogoDef::LOGO2_VIEW_STYLE);

    returnButton = makePaneReturnButton(this, kReturnSkin, returnArea);

    titleLabel = newLabel(this);
    if (font) {
        font->setPixelSize(28);
        titleLabel->setFont(*font);
    }
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel->setFixedSize(400, 38);
    QPalette pal = titleLabel->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, QColor(220, 220, 220));
    titleLabel->setPalette(pal);
    titleLabel->move(77, 5);

    lockLabel = newLabel(this);
    lockLabel->setStyleSheet(LogoDef::LOCK_LABEL_STYLE);
    lockLabel->setFixedSize(32, 32);
    lockLabel->move(177, 8);
    // Stays hidden until sceneProtect shows it.
    lockLabel->hide();

    list = new LogoScrollViewWidget(nullptr);
    list->setSize(543, 997);
    list->setParent(this);
    list->move(10, 60);

    connect(list, &VXScrollViewerWidget::widgetItemReleased, this, &LogoOptionViewBase::slotItemReleased);
    connect(list, &VXScrollViewerWidget::widgetItemRightPressed, this,
            &LogoOptionViewBase::slotItemRightPressed);
    connect(list, &VXScrollViewerWidget::widgetItemLongHold, this, &LogoOptionViewBase::slotItemLongHold);
    connect(list, &VXScrollViewerWidget::signalDragOneItem, this, &LogoOptionViewBase::slotDragOneItem);
    connect(list, &LogoScrollViewWidget::signalWheelStart, this, &LogoOptionViewBase::slotWheelStart);
    connect(list, &VXScrollViewerWidget::signalFlick, this, &LogoOptionViewBase::slotFlick);
    connect(returnArea, &VXVidodWidget::signalMousePress, this, &LogoOptionViewBase::slotReturnPressed);
    connect(returnArea, &VXVidodWidget::signalReleased, this, &LogoOptionViewBase::slotReturnRelease);
    paintPanel();
}

LogoOptionViewBase::~LogoOptionViewBase() {
    returnButton->deleteLater();
    returnArea->deleteLater();
    // The list is only scheduled for deletion here, so the rows have to be out of it before they
    // are deleted below.
    list->removeAll();
    list->deleteLater();
    qDeleteAll(items);
    items.clear();
    delete titleLabel;
    delete lockLabel;
    delete menu;
    font = nullptr;
    logoController = nullptr;
    focusedItem = selectedItem = nullptr;
}

Logo1OptionView::Logo1OptionView(QFont* f, QWidget* parent) : LogoOptionViewBase(1, f, parent) {
    getTitleLabel()->setText(titleText(false));
}

QString Logo1OptionView::titleText(bool afterLanguageChange) const {
    // The two spellings are separate source texts, so a translation needs an entry for each.
    return afterLanguageChange ? tr("Logo 1") : tr("Logo1");
}

Logo2OptionView::Logo2OptionView(QFont* f, QWidget* parent) : LogoOptionViewBase(2, f, parent) {
    getTitleLabel()->setText(titleText(false));
}

QString Logo2OptionView::titleText(bool afterLanguageChange) const {
    return afterLanguageChange ? tr("Logo 2") : tr("Logo2");
}

// ---- the layer's controller calls -----------------------------------------------------------------------

ILogoController::LogoList* LogoOptionViewBase::loadData() {
    // This helper and the ones after it choose by layer and use the controller without testing it.
    // Callers must have made sure that one is set.
    return layerNo == 1 ? logoController->loadLogo1Data() : logoController->loadLogo2Data();
}
ILogoController::LogoList* LogoOptionViewBase::addedData() {
    return layerNo == 1 ? logoController->updateLogo1Data() : logoController->updateLogo2Data();
}
void LogoOptionViewBase::controllerSelect(int id) {
    layerNo == 1 ? logoController->selectLogo1(id) : logoController->selectLogo2(id);
}
void LogoOptionViewBase::showSubTab() {
    layerNo == 1 ? logoController->showLogo1SubTab() : logoController->showLogo2SubTab();
}
int LogoOptionViewBase::currentID() {
    return layerNo == 1 ? logoController->getCurrentLogo1ID() : logoController->getCurrentLogo2ID();
}
bool LogoOptionViewBase::onOffStatus() {
    return layerNo == 1 ? logoController->getLogo1OnOffStatus() : logoController->getLogo2OnOffStatus();
}
void LogoOptionViewBase::setOnOffStatus(bool on) {
    layerNo == 1 ? logoController->setLogo1OnOffStatus(on) : logoController->setLogo2OnOffStatus(on);
}
std::shared_ptr<SceneCommonDefine::tagLOGOItem> LogoOptionViewBase::dataItem(int id) {
    // The result can be empty when the controller has no such logo; callers test it before use.
    return layerNo == 1 ? logoController->getLogo1DataItem(id) : logoController->getLogo2DataItem(id);
}
bool LogoOptionViewBase::isExporting(int id) {
    return layerNo == 1 ? logoController->getLogo1IsExporting(id) : logoController->getLogo2IsExporting(id);
}

void LogoOptionViewBase::logOperation(const QString& text) const {
    mainpanellists::logOperation(layerNo == 1 ? "Logo 1" : "Logo 2", text);
}

// ---- controller hand-over and loading -------------------------------------------------------------------

void LogoOptionViewBase::setController(ILogoController* c) {
    // Cuts every connection from the old controller, so that its notices cannot reach rows loaded
    // from the new one.
    if (logoController)
        disconnect(logoController, nullptr, this, nullptr);
    logoController = c;
    if (c) {
        if (layerNo == 1) {
            // The slots for editing and deleting are declared in the subclass, which is why the
            // cast is needed; the layer number set in the constructor makes it valid.
            auto* self = static_cast<Logo1OptionView*>(this);
            connect(c, &ILogoController::signalsUpdateLogo1, this, &LogoOptionViewBase::slotUpdateAddedDatas,
                    Qt::UniqueConnection);
            connect(c, &ILogoController::signalsEditLogo1, self, &Logo1OptionView::slotEditLogo1Files,
                    Qt::UniqueConnection);
            connect(c, &ILogoController::signalsDeleteLogo1, self, &Logo1OptionView::slotDeleteLogo1Files,
                    Qt::UniqueConnection);
        } else {
            auto* self = static_cast<Logo2OptionView*>(this);
            connect(c, &ILogoController::signalsUpdateLogo2, this, &LogoOptionViewBase::slotUpdateAddedDatas,
                    Qt::UniqueConnection);
            connect(c, &ILogoController::signalsEditLogo2, self, &Logo2OptionView::slotEditLogo2Files,
                    Qt::UniqueConnection);
            connect(c, &ILogoController::signalsDeleteLogo2, self, &Logo2OptionView::slotDeleteLogo2Files,
                    Qt::UniqueConnection);
        }
    }
    // Runs for a null controller too and then just empties the list.
    loadOptionList();
}

void LogoOptionViewBase::loadOptionList() {
    setUpdatesEnabled(false);
    // Cleared before the rows they point to are deleted. The choice is not restored here; showList
    // or followOnOff finds it again by id.
    selectedItem = focusedItem = nullptr;
    list->removeAll();
    qDeleteAll(items);
    items.clear();
    if (logoController) {
        if (ILogoController::LogoList* records = loadData()) {
            QList<VXBaseItemWidget*> rows;
            for (const auto& record : *records) {
                auto* item = new LogoBaseItemWidget(record.get(), font, nullptr);
                items.append(item);
                rows.append(item);
            }
            list->addWidgetItems(&rows, -1);
        }
    }
    setUpdatesEnabled(true);
    update(list->geometry());
    if (logoController)
        logoController->removeSubTab();
}

// ---- taps and the on/off key ----------------------------------------------------------------------------

void LogoOptionViewBase::restyle(LogoBaseItemWidget* item) {
    if (!item)
        return;
    if (item == selectedItem)
        item->setItemSelectedStyle();
    else
        item->setItemDefaultStyle();
}

void LogoOptionViewBase::slotItemReleased(VXBaseItemWidget* base, QPoint, VXScrollViewerWidget*) {
    auto* item = qobject_cast<LogoBaseItemWidget*>(base);
    // The release that ends a long hold is not a tap: the menu is already open, so the release is
    // swallowed and the flag reset for the next one.
    if (!item || longHold) {
        longHold = false;
        return;
    }
    // A row whose file is missing cannot be chosen; it only loses its focus mark.
    if (item->getFilePath().isEmpty()) {
        item->setFocusState(false);
        restyle(item);
    } else {
        if (focusedItem) {
            focusedItem->setFocusState(false);
            restyle(focusedItem);
        }
        setItemStyle(item);
    }
    logOperation(QStringLiteral("Select the %1Logo").arg(item->getLogoItemID()));
    longHold = false;
}

// A tap on the chosen row switches the layer on or off, a tap on another row chooses that one and
// switches the layer on. With row 3 chosen and on, tapping 3 switches off; tapping 5 instead puts
// 3 back to the default look and leaves the layer on.
void LogoOptionViewBase::setItemStyle(LogoBaseItemWidget* tapped) {
    if (selectedItem && selectedItem != tapped)
        selectedItem->setItemDefaultStyle();
    if (!logoController)
        return;
    // Read before anything changes, because the lines below act on the state the layer had before
    // the tap.
    const bool on = onOffStatus();
    if (tapped == selectedItem) {
        emitLayerOn(!on);
        if (on)
            tapped->turnLogoOff();
        else
            tapped->turnLogoOn();
        setOnOffStatus(!on);
        return;
    }
    // Everything called from here still sees the old selectedItem; the pointers move only
    // afterwards.
    selectLogo(tapped->getLogoItemID());
    selectedItem = focusedItem = tapped;
    tapped->turnLogoOn();
    if (!on)
        setOnOffStatus(true);
}

void LogoOptionViewBase::changeItemStatus() {
    // The key does nothing while the menu is open, so the row the menu refers to keeps its state.
    if (menu && !menu->isHidden())
        return;
    if (!logoController || !selectedItem)
        return;
    const bool on = onOffStatus();
    emitLayerOn(!on);
    if (on)
        selectedItem->turnLogoOff();
    else
        selectedItem->turnLogoOn();
    setOnOffStatus(!on);
}

void LogoOptionViewBase::selectLogo(int id) {
    // Layer 2 announces the choice before the controller acts, layer 1 after it. Receivers depend
    // on this order, so keep the two tests apart.
    if (layerNo == 2)
        emit signalSelectLogo(static_cast<uint32_t>(id));
    if (logoController) {
        controllerSelect(id);
        if (shown)
            showSubTab();
    }
    if (layerNo == 1)
        emit signalSelectLogo(static_cast<uint32_t>(id));
}

// ---- following the option list and the scene ------------------------------------------------------------

void LogoOptionViewBase::followOnOff(bool on) {
    if (!logoController)
        return;
    // An id of -1 is treated as 0 for the search below.
    const int id = std::max(currentID(), 0);
    if (focusedItem) {
        focusedItem->setFocusState(false);
        focusedItem->setItemDefaultStyle();
    }
    if (selectedItem)
        selectedItem->setItemDefaultStyle();
    for (LogoBaseItemWidget* item : items) {
        if (item->getLogoItemID() == id) {
            selectedItem = focusedItem = item;
            break;
        }
    }
    // When no row has the id, the earlier choice is still in place and is the one switched.
    if (selectedItem) {
        if (on)
            selectedItem->turnLogoOn();
        else
            selectedItem->turnLogoOff();
    }
}

void LogoOptionViewBase::showList() {
    if (!logoController)
        return;
    int id = currentID();
    // Every row goes back to the default look before the choice is emptied, so that none keeps the
    // chosen look of a logo that is no longer current.
    if (focusedItem) {
        focusedItem->setFocusState(false);
        focusedItem->setItemDefaultStyle();
    }
    if (selectedItem)
        selectedItem->setItemDefaultStyle();
    if (id < 0) {
        selectedItem = focusedItem = nullptr;
        id = 0;
    }
    for (LogoBaseItemWidget* item : items) {
        if (item->getLogoItemID() == id) {
            selectedItem = focusedItem = item;
            // Shows the chosen look only if the row is switched on; otherwise it stays at the
            // default.
            item->setItemSelectedStyle();
            break;
        }
    }
    // An id of 0 may have found a row above, but it counts as no logo here: the sub tab goes and
    // the controller is not asked to select anything.
    if (id <= 0) {
        if (shown)
            logoController->removeSubTab();
        return;
    }
    // Calls the controller directly instead of selectLogo, so signalSelectLogo is not sent when
    // the pane merely follows the current state.
    controllerSelect(id);
    if (shown)
        showSubTab();
}

void LogoOptionViewBase::openList() {
    // Does not look at the shown flag, unlike the other places that open the sub tab.
    if (logoController)
        showSubTab();
}

void LogoOptionViewBase::deleteFromOption() {
    if (logoController && currentID() < 0 && shown)
        logoController->removeSubTab();
    // Only the choice is given up; the row itself stays in the list. deleteLogo needs the pointer,
    // so it is cleared last.
    if (selectedItem)
        selectedItem->deleteLogo();
    selectedItem = focusedItem = nullptr;
}

void LogoOptionViewBase::sceneProtect(bool lock) {
    lockLabel->setVisible(lock);
}

void LogoOptionViewBase::resetTimer() {
    list->allTimersReset();
}

// ---- controller notices ---------------------------------------------------------------------------------

// The last row as the list shows it: after a drag the display order is no longer the load order.
LogoBaseItemWidget* LogoOptionViewBase::lastDisplayedItem() const {
    const int n = list->count();
    if (n <= 0)
        return nullptr;
    const QList<VXBaseItemWidget*> last = list->getWidgetItems(n - 1, 1);
    return last.isEmpty() ? nullptr : qobject_cast<LogoBaseItemWidget*>(last.first());
}

void LogoOptionViewBase::slotUpdateAddedDatas() {
    if (!logoController)
        return;
    ILogoController::LogoList* records = addedData();
    // Leaving here on an empty list is what allows batch.first() further down.
    if (!records || records->empty())
        return;
    QList<VXBaseItemWidget*> batch;
    for (const auto& record : *records)
        batch.append(new LogoBaseItemWidget(record.get(), font, nullptr));
    setUpdatesEnabled(false);
    // The item list follows the display order, so that it and the list stay the same sequence.
    int at = list->count();
    // New rows go right behind the focused one, or to the end without one. With A, B, C shown and
    // B focused, X and Y give A, B, X, Y, C, and X takes over the focus.
    if (focusedItem) {
        focusedItem->setFocusState(false);
        restyle(focusedItem);
        at = list->getIndexOfWidgetItem(focusedItem) + 1;
    }
    int itemAt = focusedItem ? items.indexOf(focusedItem) + 1 : items.size();
    for (VXBaseItemWidget* row : batch)
        items.insert(itemAt++, static_cast<LogoBaseItemWidget*>(row));
    list->addWidgetItems(&batch, at);
    setUpdatesEnabled(true);
    update(list->geometry());
    auto* first = static_cast<LogoBaseItemWidget*>(batch.first());
    focusedItem = first;
    first->setFocusState(true);
    restyle(first);
    // Must follow the insertion, as it compares the new row's position with the first visible one.
    list->scrollbarValueChanged(first);
}

void LogoOptionViewBase::editFiles() {
    if (!logoController)
        return;
    QList<int> ids =
        layerNo == 1 ? logoController->getEditLogo1IdInfo() : logoController->getEditLogo2IdInfo();
    for (LogoBaseItemWidget* item : items) {
        // The ids are crossed off as their rows are found, so the walk ends early once all are
        // done. Ids without a row are simply left over.
        if (ids.isEmpty())
            break;
        const int id = item->getLogoItemID();
        if (!ids.contains(id))
            continue;
        if (auto record = dataItem(id)) {
            item->setLogoItem(record.get());
            // Choosing the logo again passes its changed data on, but only while the layer is on;
            // the options are told either way.
            if (item == selectedItem) {
                if (onOffStatus())
                    selectLogo(id);
                emit signalUpdateOptions();
            }
        }
        ids.removeOne(id);
    }
}

// The rows are not removed: each one named by the controller loses its path and shows the note for
// a missing file. If it is the chosen one, its layer is switched off too.
void LogoOptionViewBase::deleteFiles() {
    if (!logoController)
        return;
    QList<int> ids =
        layerNo == 1 ? logoController->getLogo1DeleteList() : logoController->getLogo2DeleteList();
    for (LogoBaseItemWidget* item : items) {
        if (ids.isEmpty())
            break;
        const int id = item->getLogoItemID();
        if (!ids.contains(id))
            continue;
        if (auto record = dataItem(id)) {
            // The record says the file is gone too, so that the controller no longer offers it.
            record->wstrThumbnailPath.clear();
            item->setLogoItem(record.get());
            if (item == selectedItem) {
                emitLayerOn(false);
                item->turnLogoOff();
                setOnOffStatus(false);
                logoController->removeSubTab();
            }
        }
        ids.removeOne(id);
    }
}

// ---- the menu -------------------------------------------------------------------------------------------

void LogoOptionViewBase::slotItemRightPressed(VXBaseItemWidget* base, QPoint point, VXScrollViewerWidget*) {
    auto* item = qobject_cast<LogoBaseItemWidget*>(base);
    showContextMenu(item, point, base != nullptr);
}

void LogoOptionViewBase::slotItemLongHold(VXBaseItemWidget* base, QPoint point, VXScrollViewerWidget*) {
    // Set before the menu opens, so that the release which follows is not taken for a tap.
    longHold = true;
    showContextMenu(qobject_cast<LogoBaseItemWidget*>(base), point, base != nullptr);
    list->setFlickAbility(false);
}

// Moves the focus to the pressed row and opens the menu there. A press beside the rows passes
// null: then nothing is focused, "Delete" is disabled and new pictures go to the end.
void LogoOptionViewBase::showContextMenu(LogoBaseItemWidget* item, QPoint point, bool) {
    if (item) {
        if (focusedItem && focusedItem != item) {
            focusedItem->setFocusState(false);
            restyle(focusedItem);
        }
        focusedItem = item;
        item->setFocusState(true);
        restyle(item);
    } else {
        focusedItem = nullptr;
    }
    // Made at the first use and kept, so the two connections below are made just once.
    if (!menu) {
        menu = new LogoMenu(this);
        if (font) {
            font->setPixelSize(28);
            menu->setFont(*font);
        }
        connect(menu, &QMenu::triggered, this, &LogoOptionViewBase::slotSelectMenuItem);
        connect(menu, &QMenu::aboutToHide, this, &LogoOptionViewBase::slotSetFocusState);
    }
    // Stays enabled even when the list is full; the limit is tested when the entry is chosen.
    menu->addAction()->setEnabled(true);
    menu->deleteAction()->setEnabled(item != nullptr);
    // The point is relative to the row that was pressed, or to the list when there was none.
    const QPoint global = item ? item->mapToGlobal(point) : list->mapToGlobal(point);
    // The upper part of the pane, on the screen: the pointer goes left there, right below it.
    QRect upper(mapToGlobal(QPoint(0, 0)), QSize(width(), height() / 7 * menuRows));
    menu->setPointPos(upper.contains(global) ? 16 : 32);
    menu->setShowPosition(global);
    menu->popup(global);
    // popup() returns at once, so the lock is sent while the menu is open. slotSetFocusState
    // releases it when the menu hides.
    sendAPPEvent(true);
}

void LogoOptionViewBase::sendAPPEvent(bool lock) {
    if (IMainAPPEventFilterController* c = mainpanellists::appEvents())
        c->sendAPPEvent(static_cast<APPEventDefine::LOCKTYPE>(2), lock);
}

// Called when the menu hides and again after a choice. The row keeps its focus mark only if
// something was chosen, and the flag is reset for the next menu.
void LogoOptionViewBase::slotSetFocusState() {
    sendAPPEvent(false);
    if (focusedItem) {
        focusedItem->setFocusState(menuChoice);
        restyle(focusedItem);
    }
    menuChoice = false;
}

void LogoOptionViewBase::slotWheelStart() {
    // Hiding the menu also triggers slotSetFocusState, which releases the event lock.
    if (menu && !menu->isHidden())
        menu->hide();
}

void LogoOptionViewBase::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
    if (item)
        willFlick = true;
}

void LogoOptionViewBase::slotDragOneItem(VXBaseItemWidget* base, int, VXScrollViewerWidget*) {
    auto* item = qobject_cast<LogoBaseItemWidget*>(base);
    if (!item)
        return;
    item->setFocusState(true);
    focusedItem = item;
    restyle(item);
}

void LogoOptionViewBase::slotSelectMenuItem(QAction* action) {
    if (!action)
        return;
    // Qt hides the menu before it reports the chosen entry, so the row has already lost its mark;
    // setting the flag and calling the slot again puts it back for the command that follows.
    menuChoice = true;
    slotSetFocusState();
    sendAPPEvent(false);
    auto* entry = qobject_cast<LogoAction*>(action);
    if (!entry)
        return;
    switch (entry->getLogoType()) {
    case Logo::ADD_STILL_PICTURE:
        // Six rows still let another picture in; with seven the message is posted with the limit
        // as its text and nothing is requested.
        if (items.size() > kMaxLogos - 1) {
            if (IMainMessageController* m = mainpanellists::messages())
                m->postMessage(static_cast<MessageDef::Message_ID>(kMessageTooMany),
                               QString::number(kMaxLogos));
            return;
        }
        logOperation(
            focusedItem
                ? QStringLiteral("Select Add Still Picture in the %1Logo").arg(focusedItem->getLogoItemID())
                : QStringLiteral("Select Add Still Picture in the -1 Logo"));
        addMediaFile();
        break;
    case Logo::DELETE_LOGO:
        logOperation(
            QStringLiteral("Delete the %1Logo").arg(focusedItem ? focusedItem->getLogoItemID() : -1));
        showDeleteDialog();
        break;
    default:
        break;
    }
}

// ---- adding still pictures ------------------------------------------------------------------------------

void LogoOptionViewBase::addMediaFile() {
    IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles();
    // Without a client there is nobody to ask for a picture, so the request is dropped.
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    if (layerNo == 1) {
        auto* self = static_cast<Logo1OptionView*>(this);
        // Removes a connection left by an earlier request that was never answered; otherwise one
        // answer would run the slot twice.
        disconnect(cb, &IMainMediaFileManagerCallBack::signalsGetLogoResourceOK, self,
                   &Logo1OptionView::slotGetLogo1MediaFileOK);
        connect(cb, &IMainMediaFileManagerCallBack::signalsGetLogoResourceOK, self,
                &Logo1OptionView::slotGetLogo1MediaFileOK);
    } else {
        auto* self = static_cast<Logo2OptionView*>(this);
        disconnect(cb, &IMainMediaFileManagerCallBack::signalsGetLogoResourceOK, self,
                   &Logo2OptionView::slotGetLogo2MediaFileOK);
        connect(cb, &IMainMediaFileManagerCallBack::signalsGetLogoResourceOK, self,
                &Logo2OptionView::slotGetLogo2MediaFileOK);
    }
    // The answer arrives as a signal, so the connection has to be in place before the request goes
    // out.
    cb->getLogoResource();
}

void LogoOptionViewBase::mediaFileOK() {
    IMainMediaFileManagerCallBack* cb = mainpanellists::mediaFiles();
    if (!cb || cb->getCurrentClientID() == -1)
        return;
    // Both layers wait for the same signal. Dropping the connection after the answer keeps a
    // request made by the other pane from opening a dialog here.
    disconnect(cb, &IMainMediaFileManagerCallBack::signalsGetLogoResourceOK, this, nullptr);
    AddSourceDef::_tagMediaFileInfoParam* data = cb->getLogoData();
    VXMediaDialog dialog(font, inputFont, this);
    connect(cb, &IMainMediaFileManagerCallBack::signalsAddLogoResult, &dialog,
            &VXMediaDialog::slotAddAUXResult);
    // Tells the dialog which logo the new ones belong behind: the focused row, else the last one
    // displayed. In an empty list -1 remains and becomes 4294967295 in the cast to unsigned.
    int anchor = -1;
    if (focusedItem)
        anchor = focusedItem->getLogoItemID();
    else if (LogoBaseItemWidget* last = lastDisplayedItem())
        anchor = last->getLogoItemID();
    // The dialog gets the limit and the present number of rows; with 5 rows there is room for 2
    // more.
    dialog.setMaxCount(kMaxLogos);
    dialog.setMediaSource(data, static_cast<unsigned>(anchor),
                          layerNo == 1 ? VXMediaDialog::FROM_LOGO1 : VXMediaDialog::FROM_LOGO2,
                          static_cast<unsigned>(items.size()));
    // Runs its own event loop until it is closed, so other slots of this pane can run in the
    // meantime.
    dialog.exec();
}

// ---- deleting -------------------------------------------------------------------------------------------

void LogoOptionViewBase::showDeleteDialog() {
    if (!focusedItem)
        return;
    // A logo being exported is not deleted. The user gets a message instead, and slotCloseMessage
    // gives the row its focus mark back when that is closed.
    if (logoController && isExporting(focusedItem->getLogoItemID())) {
        if (IMainMessageController* m = mainpanellists::messages()) {
            // Comes before the connection because Qt must know a custom type before it can pass it
            // through a queued signal.
            mainpanel::registerMessageTypes();
            connect(m, &IMainMessageController::signalCloseMessage, this,
                    &LogoOptionViewBase::slotCloseMessage, Qt::UniqueConnection);
            m->postMessage(static_cast<MessageDef::Message_ID>(kMessageOnAir));
        }
        return;
    }
    deleteLogoItem(true);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
}

// Deletes the focused row for good, or with false only restores its focus mark. The controller is
// told first, then the row leaves items, then the list, and only then is it freed.
void LogoOptionViewBase::deleteLogoItem(bool remove) {
    if (!focusedItem)
        return;
    if (!remove) {
        focusedItem->setFocusState(true);
        restyle(focusedItem);
        return;
    }
    // A copy of the pointer, as calls made below may change focusedItem.
    LogoBaseItemWidget* gone = focusedItem;
    if (logoController) {
        if (layerNo == 1)
            logoController->removeLogo1Item(gone->getLogoItemID());
        else
            logoController->removeLogo2Item(gone->getLogoItemID());
    }
    items.removeOne(gone);
    // Remembered before the signal goes out, since a receiver may clear selectedItem, as
    // deleteFromOption does. The row is still alive at that point and can be restyled.
    const bool wasSelected = gone == selectedItem;
    if (wasSelected) {
        emitRemovedForOption();
        if (logoController)
            logoController->removeSubTab();
    }
    gone->removeLeftChild();
    gone->removeRightChild();
    // The index can be looked up only while the row is still in the list.
    list->removeWidgetItem(list->getIndexOfWidgetItem(gone));
    delete gone;
    // Neither pointer may be left on the deleted row. If another logo was chosen, the focus
    // returns to that one, which can also be null.
    if (wasSelected)
        selectedItem = focusedItem = nullptr;
    else
        focusedItem = selectedItem;
}

void LogoOptionViewBase::slotCloseMessage(MessageDefine::tagCloseParam param) {
    IMainMessageController* m = mainpanellists::messages();
    if (param.messageID == kMessageOnAir) {
        // The closing signal is sent for other messages as well, so the connection lasts only
        // until the awaited one is answered.
        if (m)
            disconnect(m, &IMainMessageController::signalCloseMessage, this,
                       &LogoOptionViewBase::slotCloseMessage);
        if (focusedItem) {
            focusedItem->setFocusState(true);
            restyle(focusedItem);
        }
    } else if (param.messageID == kMessageConfirm) {
        if (m)
            disconnect(m, &IMainMessageController::signalCloseMessage, this,
                       &LogoOptionViewBase::slotCloseMessage);
    }
}

// ---- return, language, showing, painting ----------------------------------------------------------------

void LogoOptionViewBase::slotReturnPressed() {
    returnButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void LogoOptionViewBase::slotReturnRelease(bool bIsReleasedOutside) {
    returnButton->changeButtonState(BUTTON_STATE_REST);
    // Letting go outside the area cancels the return.
    if (!bIsReleasedOutside)
        emit signalBackToOptions();
}

void LogoOptionViewBase::changeSystemLanguage() {
    if (font) {
        font->setPixelSize(28);
        titleLabel->setFont(*font);
    }
    titleLabel->setText(titleText(true));
    // The menu may not exist yet; it then translates its entries itself when it is made. Those
    // texts are looked up under "LogoMenu" and these under the pane's own class, so both need a
    // translation.
    if (menu) {
        if (font)
            menu->setFont(*font);
        menu->addAction()->setText(tr("Add Still Picture"));
        menu->deleteAction()->setText(tr("Delete"));
    }
    for (LogoBaseItemWidget* item : items)
        item->changeSystemLanguage();
}

void LogoOptionViewBase::changeInputLanguageFont(QFont* f) {
    // The first font given is kept and later calls do not replace it. It is passed to the media
    // dialog.
    if (!inputFont)
        inputFont = f;
}

void LogoOptionViewBase::showEvent(QShowEvent* e) {
    // While this is false, choosing a logo still reaches the controller but does not open the sub
    // tab.
    shown = true;
    QWidget::showEvent(e);
}

void LogoOptionViewBase::hideEvent(QHideEvent* e) {
    shown = false;
    QWidget::hideEvent(e);
}

void LogoOptionViewBase::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter painter(this);
    // The panel goes down first and the list frame is drawn over it.
    if (const QPixmap* p = getPanelPixmap())
        painter.drawPixmap(0, 0, *p);
    PanelPainting::drawListFrame(painter);
}
