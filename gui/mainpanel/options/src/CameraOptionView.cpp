/*
 * Shows one camera's stored positions as a list of seventeen rows, an Off row and sixteen slots,
 * which the operator can recall, save, rename and delete. Slot data goes from the controller into
 * per-row records and on into row widgets, which exist only once build() has run; until then the
 * records alone hold each row's content and look. One index names the row last pressed, on which
 * the menu acts, and another the row that counts as selected. Saving takes two steps: the pane
 * asks for the video view by signal and stores the slot when setCurrentVideoView answers.
 */
#include <mainpaneloptions/CameraOptionView.h>
#include <mainpaneloptions/PaneReturnButton.h>

#include <mainpaneloptions/OptionMenu.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanellists/ListControllers.h>
#include <mainpanellists/SceneThumbnail.h>
#include <mainpanelshell/IMainMessageController.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <cmnfw/ILogManager.h>
#include <j4sys_fs.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXStoredImage.h>
#include <vxtoolkit/VXWidgets.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>

#include <syslog.h>

namespace {
const QString kEmptyPicture = QStringLiteral(":images/camEmpty.png");
const QString kDefault = QStringLiteral("QPushButton{background:rgb(51, 51, 51);}");
const QString kDefaultFocus =
    QStringLiteral("QPushButton{background:rgb(51, 51, 51);border: 2px solid rgb(0,186,230)}");
const QString kBlue = QStringLiteral("VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, "
                                     "y1:0, x2:0, y2:1, stop:0 rgb(56, 84, 178), stop:1 rgb(24, 55, "
                                     "164));border: 0px;}");
const QString kBlueFocus = QStringLiteral("VXBaseItemWidget{background-color: qlineargradient(spread:pad, "
                                          "x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, 84, 178), stop:1 rgb(24, "
                                          "55, 164));border: 2px solid rgb(0,186,230);}");
const QString kReturnSkin = QStringLiteral(
    "MainButtons:Button_38_Rest_Left:Button_38_Rest_Center:Button_38_Rest_Right:Button_38_Pressed_Left:"
    "Button_38_Pressed_Center:Button_38_Pressed_Right:Button_38_Disabled_Left:Button_38_Disabled_Center:"
    "Button_38_Disabled_Right:Button_38selected_Rest_Left:Button_38selected_Rest_Center:Button_38selected_"
    "Rest_Right:Button_38selected_Pressed_Left:Button_38selected_Pressed_Center:Button_38selected_Pressed_"
    "Right:Button_38selected_Disabled_Left:Button_38selected_Disabled_Center:Button_38selected_Disabled_"
    "Right");
constexpr int kMessageDiskFull = 13;
// Counted in units of 1000 bytes, as getDiskRemainSize returns them, so the limit is 200,000,000
// bytes.
constexpr int64_t kLeastFreeKB = 200000;

// Width and height are scaled separately, so the result fills 240 x 135 whatever the source's
// shape: 1920 x 1080 is scaled by 0.125 both ways, 1440 x 1080 by 0.1667 and 0.125 and so comes
// out stretched. The null check also keeps a zero width or height out of the divisions.
QImage scaledThumbnail(const QImage& picture) {
    if (picture.isNull())
        return QImage();
    QTransform t;
    t.scale(240.0 / picture.width(), 135.0 / picture.height());
    return picture.transformed(t, Qt::FastTransformation);
}

// The empty slot's picture is the same for every slot and compiled in: read and scaled once, not once
// per slot of the list.
const QImage& emptyThumbnail() {
    static const QImage picture = scaledThumbnail(QImage(kEmptyPicture));
    return picture;
}

void logCamera(const QString& text) {
    LOG_USER_OPERATE(L"Camera", 200, text.toStdWString());
}
} // namespace

// ---- one snapshot -------------------------------------------------------------------------------------

CameraBaseItemWidget::CameraBaseItemWidget(int ownId, QFont* f, QWidget* parent)
    : VXBaseItemWidget(parent), selfID(ownId), font(f) {
    // The parts fill the row exactly: the text starts at x 4 and is 258 wide, so the picture
    // starts at 262 and ends at 502. Its 135 lines sit 2 below the top, which leaves 2 free above
    // and below for the focus border.
    setFixedSize(505, 139);
    setItemDefaultStyle();
    textWidget = new VXTextLabelWidget(snapshotName);
    textWidget->setFixedSize(258, 135);
    VXLabel* name = textWidget->getNameLabel();
    name->setParent(textWidget);
    // The label is 67 high and centred vertically, so starting at -15 puts the middle of the name
    // about 18 pixels below the row's top, clear of the description at 45.
    name->move(6, -15);
    name->setFixedSize(252, 67);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = name->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, QColor(220, 220, 220));
    name->setPalette(pal);
    // The font object belongs to the caller and is shared by the pane and its rows, each of which
    // changes its pixel size. Set the size right before handing the font to a widget; the size
    // left by an earlier user can be 20, 24 or 28.
    if (font) {
        font->setPixelSize(28);
        textWidget->setNameLabelFont(font);
    }
    textWidget->adjustName(237);
    QLabel* description = textWidget->getDescriptionLabel();
    description->setParent(textWidget);
    description->move(6, 45);

    thumbnailView = new QGraphicsView;
    thumbnailView->setStyleSheet(QStringLiteral("background:rgb(51, 51, 51);border: 0px"));
    thumbnailView->setFixedSize(240, 135);
    thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Needs thumbnailView, which it dereferences, so it cannot move above the view's creation.
    rebuildThumbnail();
    setChild(textWidget, ChildPosLeft);
    setChild(thumbnailView, ChildPosRight);
    textWidget->move(4, 0);
    thumbnailView->move(262, 2);
    createWidget();
    connect(this, &VXBaseItemWidget::signalLostFocus, this, &CameraBaseItemWidget::slotLostFocus);
}

// The scene has no parent and a view does not own its scene, so it is deleted by hand; its
// destructor detaches it from the view still showing it. Deleting the two child widgets here takes
// them off their parent, so the base destructor does not meet them again.
CameraBaseItemWidget::~CameraBaseItemWidget() {
    if (scene) {
        scene->clear();
        delete scene;
    }
    delete textWidget;
    delete thumbnailView;
}

// Refills the row's own scene, made on first use. Setting the scene again at the end matters after
// a deletion, when the view shows the pane's shared empty scene instead. A picture that cannot be
// loaded leaves the scene blank, and only the view's grey background is seen.
void CameraBaseItemWidget::rebuildThumbnail() {
    if (scene)
        scene->clear();
    else
        scene = new QGraphicsScene;
    image = empty ? emptyThumbnail() : scaledThumbnail(vxtoolkit::storedImage(thumbnailPath));
    if (!image.isNull())
        scene->addPixmap(QPixmap::fromImage(image));
    scene->setSceneRect(0, 0, 240, 135);
    thumbnailView->setScene(scene);
}

// Takes a record only if ownId is this row's own id, which is -1 for the Off row and 1 to 16 for
// the slots. Null data keeps the stored fields but still puts the name and the picture back, which
// undoes a translated label.
void CameraBaseItemWidget::initializeBaseItemWidget(int ownId, const CameraCtrl::tagCameraSsData* data) {
    if (ownId != selfID)
        return;
    if (data) {
        empty = data->bIsEmpty;
        snapshotID = data->iSsID;
        thumbnailPath = QString::fromStdWString(data->wstrThumbnailPath);
        snapshotName = QString::fromStdWString(data->wstrSsName);
    }
    textWidget->setName(snapshotName);
    rebuildThumbnail();
}

// Reads the focus state at the moment of the call, as the selected style does. After a change of
// focus state one of the two has to be called again for the border to follow.
void CameraBaseItemWidget::setItemDefaultStyle() {
    setSelected(false);
    setStyleSheet(getFocusState() ? kDefaultFocus : kDefault);
}

void CameraBaseItemWidget::setItemSelectedStyle() {
    setSelected(true);
    setStyleSheet(getFocusState() ? kBlueFocus : kBlue);
}

void CameraBaseItemWidget::changeSystemLanguage() {
    // Compares the stored name, which stays untranslated; the translation goes into the label
    // only. That is why the comparison still holds at the second and later language changes.
    if (snapshotName == QLatin1String("Off"))
        textWidget->setName(tr("Off"));
    if (font) {
        font->setPixelSize(28);
        textWidget->setNameLabelFont(font);
        font->setPixelSize(20);
        textWidget->getDescriptionLabel()->setFont(*font);
    }
}

// Opening a menu or a modal dialog takes the focus away too. In that case the look is left alone,
// so the row being worked on keeps its border while the menu is up.
void CameraBaseItemWidget::slotLostFocus() {
    QWidget* modal = QApplication::activeModalWidget();
    if ((modal && modal != window()) || QApplication::activePopupWidget())
        return;
    if (isSelected())
        setItemSelectedStyle();
    else
        setItemDefaultStyle();
}

void CameraBaseItemWidget::slotResetTimer() {
    textWidget->ResetTime();
}

// ---- the pane -------------------------------------------------------------------------------------------

// The title and the no-camera note with the pane; the return button, the list and the rows at the
// first show, made from the rows' records.
CameraOptionView::CameraOptionView(QFont* f, QWidget* parent)
    : DeferredPane(parent), PanelPainting(PanelPainting::family1(), true, 1), font(f) {
    setFixedSize(559, 1068);
    // The pane's sheet before its widgets: set after the snapshot rows, it polished all of them again.
    setStyleSheet(
        QStringLiteral("CameraOptionView{background-color:rgb(51,51,51);border: 2px solid black }"));
    createCameraTitle();
    // The Off row is an ordinary record with snapshot id -1, marked loaded from the start. It
    // counts as not empty, since setSelectStyle would otherwise refuse to highlight it.
    CameraCtrl::tagCameraSsData off;
    off.iClientID = 0;
    off.iSsID = -1;
    off.wstrSsName = L"Off";
    off.wstrThumbnailPath = L":/pinp_noeffect";
    off.bIsEmpty = false;
    // Row 0 is Off and rows 1 to 16 are the slots. styleRow and loadRow index this container
    // without a check, and both can be called before the widgets exist, so it gets its full size
    // here.
    rowRecords.resize(17);
    rowRecords[0].data = off;
    rowRecords[0].loaded = true;
    showCameraState();
    if (font)
        font->setPixelSize(28);
}

// The connections need the list and the return area, so both are made first. The camera state is
// applied once more at the end because the earlier calls found no list to enable or disable.
void CameraOptionView::build() {
    createCameraOptionView();
    createSnapshotItemWidget();
    connect(list, &VXScrollViewerWidget::widgetItemLongHold, this, &CameraOptionView::slotItemLongHold);
    connect(list, &VXScrollViewerWidget::widgetItemReleased, this, &CameraOptionView::slotItemRelease);
    connect(list, &VXScrollViewerWidget::widgetItemRightPressed, this,
            &CameraOptionView::slotItemRightPressed);
    connect(returnArea, &VXVidodWidget::signalMousePress, this, &CameraOptionView::slotReturnPressed);
    connect(returnArea, &VXVidodWidget::signalReleased, this, &CameraOptionView::slotReturnRelease);
    connect(list, &CameraScrollViewWidget::signalWheelStart, this, &CameraOptionView::slotWheelStart);
    connect(list, &VXScrollViewerWidget::signalFlick, this, &CameraOptionView::slotFlick);
    paintPanel();
    showCameraState();
}

// The rows belong to items, so they are taken out of the list before they are deleted, and the
// list goes after them. Deleting a null pointer does nothing, which covers a pane that was never
// shown.
CameraOptionView::~CameraOptionView() {
    delete returnButton;
    delete returnArea;
    delete cameraLabel;
    delete noCameraNote;
    if (emptyScene) {
        emptyScene->clear();
        delete emptyScene;
    }
    if (list)
        list->removeAll();
    qDeleteAll(items);
    items.clear();
    delete list;
    delete menu;
}

void CameraOptionView::createCameraTitle() {
    cameraLabel = new QLabel(this);
    cameraLabel->setFixedSize(400, 38);
    cameraLabel->move(77, 5);
    cameraLabel->setAttribute(Qt::WA_AcceptTouchEvents, false);
    // The title lets mouse events through, so a press on the text reaches the return area stacked
    // beneath it.
    cameraLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    cameraLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = cameraLabel->palette();
    pal.setColor(QPalette::WindowText, QColor(220, 220, 220));
    cameraLabel->setPalette(pal);
    setCameraLabel(tr("Camera"));

    // Over the list's first row, while there is no camera to control.
    noCameraNote = new QLabel(this);
    noCameraNote->setGeometry(10, 60, 543, 139);
    noCameraNote->setWordWrap(true);
    noCameraNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noCameraNote->setStyleSheet(QStringLiteral(
        "QLabel{background-color: rgb(51, 51, 51); color: rgb(220, 220, 220); padding: 10px;}"));
    noCameraNote->setText(noCameraText());
}

// Stacked as when they were made in the order return button, title, list, note.
void CameraOptionView::createCameraOptionView() {
    // Also fills in returnArea, which the next line uses.
    returnButton = makePaneReturnButton(this, kReturnSkin, returnArea);
    returnArea->stackUnder(cameraLabel);

    list = new CameraScrollViewWidget(this);
    list->stackUnder(noCameraNote);
    list->setSize(543, 997);
    list->move(10, 60);
}

QString CameraOptionView::noCameraText() {
    return tr("No camera to control: the input on NEXT has no remote-controlled camera (Video Setup, "
              "Remote Control).");
}

// The slots recall, save and rename a camera's positions: with no camera behind NEXT's input there is
// nothing they could act on, and the pane says so instead.
void CameraOptionView::showCameraState() {
    // The ids -1 and 0 both stand for no camera. Disabling the list makes its rows deaf to the
    // mouse as well, so none of the row slots is started by a click meanwhile.
    const bool none = currentCameraID == -1 || currentCameraID == 0;
    if (list)
        list->setEnabled(!none);

    if (font) {
        font->setPixelSize(24);
        noCameraNote->setFont(*font);
    }
    noCameraNote->setVisible(none);
    noCameraNote->raise();
}

// The rows as their records say: a row takes the record last loaded into it and the language
// change, in the order they came, and its look.
void CameraOptionView::createSnapshotItemWidget() {
    for (int i = 0; i < 17; ++i) {
        const RowRecord& r = rowRecords[i];
        // The widget's own id equals its row index except for Off, which has -1. loadRow depends
        // on this match, because a row ignores data sent under another id.
        const int own = i == 0 ? -1 : i;
        auto* item = new CameraBaseItemWidget(own, font, nullptr);
        if (i > 0)
            connect(this, &CameraOptionView::signalResetTimer, item, &CameraBaseItemWidget::slotResetTimer);
        // Loads and the language change are replayed in their real order. The Off record, loaded
        // in the constructor, goes in first and is translated afterwards; the other way round,
        // initializeBaseItemWidget would write the plain "Off" back over the translation.
        if (r.loaded && !r.loadedSinceLanguage)
            item->initializeBaseItemWidget(own, &r.data);
        if (rowsRetranslated)
            item->changeSystemLanguage();
        if (r.loaded && r.loadedSinceLanguage)
            item->initializeBaseItemWidget(own, &r.data);
        // Only the selected look needs applying, as the row's constructor has already set the
        // default one.
        if (r.selectedLook)
            item->setItemSelectedStyle();
        items.append(item);
    }
    QList<VXBaseItemWidget*> rows;
    for (CameraBaseItemWidget* item : items)
        rows.append(item);
    list->addWidgetItems(&rows, -1);
}

// Gives null for an index out of range, and for every index while the widgets do not exist yet.
// Callers use that to tell whether there is a widget to update or a pressed row to act on.
CameraBaseItemWidget* CameraOptionView::row(int index) const {
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

// The widget's word comes before the record's: deleteSnapshot marks only the widget as empty and
// leaves the record as it was. Without a widget the index must be from 0 to 16.
bool CameraOptionView::rowEmpty(int index) const {
    if (const CameraBaseItemWidget* item = row(index))
        return item->isEmpty();
    return !rowRecords[index].loaded || rowRecords[index].data.bIsEmpty;
}

// A slot that was never loaded answers -1, the same as the Off row, so a search by id has to start
// at row 0.
int CameraOptionView::rowSnapshotId(int index) const {
    if (const CameraBaseItemWidget* item = row(index))
        return item->getSnapshotID();
    return rowRecords[index].loaded ? rowRecords[index].data.iSsID : -1;
}

// The look is written to the record as well, so a selection made before the first show is there
// when the widgets are created. The index must be from 0 to 16, since the record is reached
// without a check.
void CameraOptionView::styleRow(int index, bool selectedLook) {
    rowRecords[index].selectedLook = selectedLook;
    if (CameraBaseItemWidget* item = row(index)) {
        if (selectedLook)
            item->setItemSelectedStyle();
        else
            item->setItemDefaultStyle();
    }
}

// A record without data leaves the row's as it was (its name shown again).
void CameraOptionView::loadRow(int index, const CameraCtrl::tagCameraSsData* data) {
    RowRecord& r = rowRecords[index];
    if (data) {
        r.data = *data;
        r.loaded = true;
    }
    // Tells createSnapshotItemWidget to apply this record after the language change rather than
    // before it.
    r.loadedSinceLanguage = true;
    if (CameraBaseItemWidget* item = row(index))
        item->initializeBaseItemWidget(index, data);
}

void CameraOptionView::setCameraLabel(const QString& text) {
    // The font has to be on the label before the text is shortened, because the width is measured
    // with the label's own font. The limit of 400 is the label's fixed width.
    if (font) {
        font->setPixelSize(28);
        cameraLabel->setFont(*font);
    }
    cameraLabel->setText(
        QFontMetrics(cameraLabel->font()).elidedText(text, Qt::ElideRight, 400, Qt::TextShowMnemonic));
}

// Selection falls back to Off before the data is fetched, so a null answer still leaves a defined
// selection. Entries fill the rows from 1 on in the order received, and those after the sixteenth
// are ignored. Callers restore the real selection afterwards with slotSnapshotSelect.
void CameraOptionView::loadSnapshotOptionList(int cameraId) {
    if (!controller)
        return;
    selectedRow = 0;
    styleRow(0, true);
    snapshotData = controller->loadCameraData(cameraId);
    if (!snapshotData)
        return;
    int i = 1;
    for (const auto& entry : *snapshotData) {
        if (i > 16)
            break;
        loadRow(i, entry.get());
        styleRow(i, false);
        ++i;
    }
}

// An unknown or empty snapshot is refused before anything is emitted. Listeners hear of the choice
// before the controller acts on it.
void CameraOptionView::selectSnapshot(int snapshotId) {
    if (!controller)
        return;
    const IMainCameraController::Snapshot entry = controller->getCameraDataItem(snapshotId);
    if (!entry || entry->bIsEmpty)
        return;
    emit signalSelectSnapshot(snapshotId, false);
    controller->selectSnapshot(snapshotId);
    if (currentCameraID != -1)
        currentSnapshotID = snapshotId;
}

// Keeps at most one row highlighted by this path: with row 3 selected and 5 asked for, 3 gets the
// default look first. If row 5 is empty it still becomes selectedRow but gets no highlight. A
// negative index only clears the old one.
void CameraOptionView::setSelectSnapshotItem(int index) {
    if (index != selectedRow) {
        if (selectedRow >= 0)
            styleRow(selectedRow, false);
        selectedRow = index;
    }
    setSelectStyle(index);
}

void CameraOptionView::setSelectStyle(int index) {
    if (index >= 0 && !rowEmpty(index))
        styleRow(index, true);
}

// Gives a row back the look its selection calls for, used after its focus state has changed. An
// index other than selectedRow goes straight to the records, so callers pass only valid ones.
void CameraOptionView::restyle(int index) {
    if (index == selectedRow)
        setSelectStyle(index);
    else
        styleRow(index, false);
}

// Loading puts the selection on Off, so the controller's current snapshot is applied after it.
// Unlike slotSelectScene, this goes through the whole sequence without a camera too and announces
// the result by signal.
void CameraOptionView::slotSelectInput(bool isSelectEffect) {
    if (!controller)
        return;
    currentCameraID = controller->getCurrentCameraID();
    loadSnapshotOptionList(currentCameraID);
    showCameraState();
    currentSnapshotID = controller->getCurrentSnapshotID();
    slotSnapshotSelect();
    emit signalSelectSnapshot(currentSnapshotID, isSelectEffect);
}

void CameraOptionView::slotSelectScene() {
    if (!controller)
        return;
    currentCameraID = controller->getCurrentCameraID();
    showCameraState();
    // The rows are left untouched when there is no camera; the note and the disabled list already
    // show that state.
    if (currentCameraID == 0 || currentCameraID == -1)
        return;
    loadSnapshotOptionList(currentCameraID);
    currentSnapshotID = controller->getCurrentSnapshotID();
    slotSnapshotSelect();
}

// With id -1 the selection is first cleared, then the loop stops at row 0, whose id is -1, and
// pressedRow ends at 0. Rows not yet loaded also answer -1, but they come later and are not
// reached. Without a controller the id counts as 0.
void CameraOptionView::slotSnapshotSelect() {
    const int s = controller ? controller->getCurrentSnapshotID() : 0;
    if (s == 0 || s == -1)
        slotDeleteCamera();
    for (int i = 0; i < 17; ++i) {
        if (rowSnapshotId(i) == s) {
            pressedRow = i;
            setSelectSnapshotItem(i);
            break;
        }
    }
}

// Deletes no snapshot: it moves the selection back to the Off row and forgets the pressed row.
void CameraOptionView::slotDeleteCamera() {
    if (currentCameraID != -1)
        currentSnapshotID = -1;
    if (selectedRow >= 0)
        styleRow(selectedRow, false);
    selectedRow = 0;
    styleRow(0, true);
    pressedRow = -1;
}

void CameraOptionView::slotItemRelease(VXBaseItemWidget* base, QPoint, VXScrollViewerWidget*) {
    auto* item = qobject_cast<CameraBaseItemWidget*>(base);
    // The release that ends a long hold only clears the flag. Otherwise letting go after opening
    // the menu would also recall the preset.
    if (!item || longHold) {
        longHold = false;
        return;
    }
    // The row pressed before loses its focus border here, and this has to happen while pressedRow
    // still points to it.
    if (CameraBaseItemWidget* pressed = row(pressedRow)) {
        pressed->setFocusState(false);
        if (pressedRow != selectedRow)
            styleRow(pressedRow, false);
        else
            setSelectStyle(selectedRow);
    }
    pressedRow = items.indexOf(item);
    if (item->getSelfSnapShotID() == -1) {
        // Off is not selected directly here, only requested by signal. For an empty slot the
        // method ends with nothing recalled, though pressedRow has already moved to it.
        emit signalDeleteCameraForOption();
    } else if (item->isEmpty()) {
        return;
    } else {
        selectSnapshot(item->getSnapshotID());
        setSelectSnapshotItem(pressedRow);
    }
    logCamera(QStringLiteral("Select the %1 Preset").arg(item->getSnapshotID()));
    longHold = false;
}

void CameraOptionView::slotItemLongHold(VXBaseItemWidget* base, QPoint point, VXScrollViewerWidget*) {
    // Set before the row is looked at, so the release that follows is swallowed even if the hold
    // was not on a row.
    longHold = true;
    if (base) {
        auto* item = qobject_cast<CameraBaseItemWidget*>(base);
        if (!item)
            return;
        if (pressedRow >= 0)
            restyle(pressedRow);
        pressedRow = items.indexOf(item);
        item->setFocusState(true);
        restyle(pressedRow);
        showMenu(item, point);
    } else {
        pressedRow = -1;
    }
    list->setFlickAbility(false);
}

void CameraOptionView::slotItemRightPressed(VXBaseItemWidget* base, QPoint point, VXScrollViewerWidget*) {
    // A press beside the rows clears pressedRow, so later menu or rename steps find no row to work
    // on.
    if (!base) {
        pressedRow = -1;
        return;
    }
    auto* item = qobject_cast<CameraBaseItemWidget*>(base);
    if (!item)
        return;
    if (CameraBaseItemWidget* pressed = row(pressedRow)) {
        pressed->setFocusState(false);
        restyle(pressedRow);
    }
    pressedRow = items.indexOf(item);
    item->setFocusState(true);
    restyle(pressedRow);
    showMenu(item, point);
}

// The menu is made once and reused, but what it allows is worked out at each opening: nothing for
// Off, only Save for an empty slot, all three for a stored one. pressedRow must name an existing
// row, which showMenu checks first.
void CameraOptionView::createSnapshotMenu() {
    if (!menu) {
        menu = new SnapshotMenu(this);
        if (font) {
            font->setPixelSize(28);
            menu->setFont(*font);
        }
        menu->saveAction()->setText(tr("Save"));
        menu->renameAction()->setText(tr("Rename"));
        menu->deleteAction()->setText(tr("Delete"));
        connect(menu, &QMenu::triggered, this, &CameraOptionView::slotMenuItemPressed);
        connect(menu, &QMenu::aboutToHide, this, &CameraOptionView::slotSetFocusState);
    }
    const CameraBaseItemWidget* pressed = row(pressedRow);
    const bool off = pressed->getSelfSnapShotID() == -1;
    const bool stored = !off && !pressed->isEmpty();
    menu->saveAction()->setEnabled(!off);
    menu->renameAction()->setEnabled(stored);
    menu->deleteAction()->setEnabled(stored);
}

void CameraOptionView::showMenu(VXBaseItemWidget* item, QPoint point) {
    auto* pressed = qobject_cast<CameraBaseItemWidget*>(item);
    pressedRow = pressed ? items.indexOf(pressed) : -1;
    if (pressedRow < 0)
        return;
    createSnapshotMenu();
    const QPoint g = item->mapToGlobal(point);
    QRect r = geometry();
    // Cuts the rectangle to its top sixteenth: 1068 x 0.0625 is 66.75, cut to 66. QRect counts the
    // bottom line as part of the rectangle, hence the minus one.
    r.setBottom(r.top() + int(r.height() * 0.0625) - 1);
    menu->setPointPos(r.contains(g) ? 4 : 1);
    menu->setShowPosition(g);
    menu->popup(g);
    // popup() returns at once, so this is sent while the menu is open. The matching call with
    // false comes from slotSetFocusState when the menu hides.
    sendAPPEvent(true);
}

void CameraOptionView::sendAPPEvent(bool lock) {
    if (IMainAPPEventFilterController* c = mainpanellists::appEvents())
        c->sendAPPEvent(static_cast<APPEventDefine::LOCKTYPE>(2), lock);
}

void CameraOptionView::slotWheelStart() {
    // Scrolling would move the rows away from under the menu. Hiding it also raises aboutToHide,
    // which runs slotSetFocusState.
    if (menu && !menu->isHidden())
        menu->hide();
}

void CameraOptionView::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
    // When the gesture is not on a row, the caller's value of willFlick stands.
    if (item)
        willFlick = true;
}

void CameraOptionView::slotReturnPressed() {
    returnButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void CameraOptionView::slotReturnRelease(bool bIsReleasedOutside) {
    returnButton->changeButtonState(BUTTON_STATE_REST);
    // Releasing outside the area cancels: the button goes back to rest but the pane stays.
    if (!bIsReleasedOutside)
        emit signalBackToOptions();
}

// A negative result is passed on as -1, and other values are rounded down to whole thousands of
// bytes.
int64_t CameraOptionView::getDiskRemainSize(const QString& folder) {
    const int64_t bytes = j4sys_fs_remain(QFile::encodeName(folder).constData());
    return bytes < 0 ? -1 : bytes / 1000;
}

bool CameraOptionView::checkDiskSpaceIsFull(const QString& folder) {
    // A failed query gives -1 and so counts as full, which blocks the save. At the edge,
    // 199,999,999 bytes become 199,999 and are full, while 200,000,000 are enough.
    return getDiskRemainSize(folder) < kLeastFreeKB;
}

void CameraOptionView::slotMenuItemPressed(QAction* action) {
    if (!action)
        return;
    // Set before slotSetFocusState, which uses the flag up: after a chosen action the row keeps
    // its focus border, after a menu closed without a choice it loses it.
    menuActionTaken = true;
    slotSetFocusState();
    sendAPPEvent(false);
    CameraBaseItemWidget* pressed = row(pressedRow);
    if (!pressed || !menu)
        return;
    // The action is recognised by its position in the menu, so the order of SnapshotMenu's actions
    // and these branches have to stay in step.
    const int index = menu->actions().indexOf(action);
    const int id = pressed->getSnapshotID();
    if (index == 0) {
        // A slot without a path has no folder of its own; the root is checked, as the position is
        // still worth saving (the missing picture is logged when it would be written).
        const QString path = pressed->getThubnailPath();
        // For a path such as /data/cam/3.png this gives /data/cam, the folder whose space is
        // checked.
        const QString folder = path.isEmpty() ? QStringLiteral("/") : QFileInfo(path).path();
        if (checkDiskSpaceIsFull(folder)) {
            if (IMainMessageController* m = mainpanellists::messages())
                m->postMessage(static_cast<MessageDef::Message_ID>(kMessageDiskFull),
                               pressed->getSnapshotName());
        } else {
            saveSnapshot();
            // The row is looked up again because the signal sent by saveSnapshot may have changed
            // it; the id read earlier serves if the row is gone.
            const CameraBaseItemWidget* saved = row(pressedRow);
            emit signalSelectSnapshot(saved ? saved->getSnapshotID() : id, true);
        }
        logCamera(QStringLiteral("Select Save in the %1 Preset").arg(id));
    } else if (index == 1) {
        renameSnapshot();
    } else if (index == 2) {
        logCamera(QStringLiteral("Delete the %1 Preset").arg(id));
        deleteSnapshot();
    }
}

void CameraOptionView::slotSetFocusState() {
    sendAPPEvent(false);
    if (CameraBaseItemWidget* pressed = row(pressedRow)) {
        pressed->setFocusState(menuActionTaken);
        menuActionTaken = false;
        restyle(pressedRow);
    } else {
        menuActionTaken = false;
    }
}

// Stores nothing itself. pressedRow must still name the same slot when the answer arrives, since
// setCurrentVideoView saves into that row.
void CameraOptionView::saveSnapshot() {
    emit signalGetVideoView(currentCameraID);
}

// The thumbnail path comes with the back-end's record, so the picture goes only into the current
// project's folder, and a refused or failed write is logged rather than passed over.
void CameraOptionView::writeThumbnail(const QImage& picture, const QString& path) {
    if (path.isEmpty()) {
        LOG_EVENT(LOG_ERR, "[Camera]", 453, "snapshot thumbnail has no path; nothing written");
        return;
    }
    SceneThumbnail::write(picture, path.toStdWString());
}

// The answer to the pane's own Save (signalGetVideoView), so the rows are made.
void CameraOptionView::setCurrentVideoView(GLVideoView* view) {
    currentVideoView = view;
    CameraBaseItemWidget* pressed = row(pressedRow);
    if (!videoViews || !view || !pressed)
        return;
    // The slot the operator chose is the one stored. Taking the current (recalled) snapshot instead
    // would overwrite another preset, or save nothing while the snapshot is off.
    const int id = pressed->getSnapshotID();
    if (!controller)
        return;
    QImage picture;
    videoViews->getInputThumbnail(view, &picture);
    const IMainCameraController::Snapshot entry = controller->getCameraDataItem(id);
    // The order counts: the file is written and the empty mark cleared before the row reads the
    // record, because the row then loads its picture from that path, and an empty record would
    // show the empty picture instead. Clearing the mark also lets setSelectStyle highlight the row
    // below.
    if (entry) {
        writeThumbnail(picture, QString::fromStdWString(entry->wstrThumbnailPath));
        entry->bIsEmpty = false;
    }
    pressed->initializeBaseItemWidget(id, entry.get());
    // The slot just saved becomes the selected one, with the old highlight removed first.
    if (pressedRow != selectedRow) {
        if (selectedRow >= 0)
            styleRow(selectedRow, false);
        selectedRow = pressedRow;
        setSelectStyle(pressedRow);
    }
    controller->saveSnapshot(id);
}

// Only opens the editor in the row's label; the new name reaches the controller in
// slotRenameFinish.
void CameraOptionView::renameSnapshot() {
    CameraBaseItemWidget* pressed = row(pressedRow);
    if (!pressed || !pressed->getLeftTextWidget())
        return;
    VXTextLabelWidget* text = pressed->getLeftTextWidget();
    text->renameName(tr("Preset Rename"));
    if (VXLineEdit* editor = text->getNameLabel()->getTextEdit()) {
        editor->setFixedSize(250, 48);
        editor->move(0, 19);
        editor->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        editor->setContentsMargins(9, 0, 1, 0);
        if (font) {
            font->setPixelSize(24);
            editor->setFont(*font);
        }
        editor->setStyleSheet(QStringLiteral("QLineEdit{color:rgb(220,220,220);}"));
    }
    // Starting a rename again before the first has finished must not connect twice, or the slot
    // would be called twice for one finish.
    connect(text, &VXTextLabelWidget::renameNameFinish, this, &CameraOptionView::slotRenameFinish,
            Qt::UniqueConnection);
}

void CameraOptionView::slotRenameFinish() {
    CameraBaseItemWidget* pressed = row(pressedRow);
    if (!pressed || !pressed->getLeftTextWidget())
        return;
    VXTextLabelWidget* text = pressed->getLeftTextWidget();
    // Undone after each rename, so the next one starts with a fresh connection. This comes before
    // the controller check so that it happens in either case.
    disconnect(text, &VXTextLabelWidget::renameNameFinish, this, &CameraOptionView::slotRenameFinish);
    if (!controller)
        return;
    const QString name = text->getName();
    controller->renameSnapshot(pressed->getSnapshotID(), name.toStdWString());
    setFocus(Qt::OtherFocusReason);
    logCamera(QStringLiteral("Rename the %1 Preset to %2").arg(pressed->getSnapshotID()).arg(name));
}

// The row keeps its snapshot id and path, so a later Save can fill the same slot. Being marked
// empty, it no longer reacts to a release, and its menu offers only Save.
void CameraOptionView::deleteSnapshot() {
    CameraBaseItemWidget* pressed = row(pressedRow);
    if (!pressed)
        return;
    const int id = pressed->getSnapshotID();
    if (id == currentSnapshotID)
        currentSnapshotID = -1;
    if (controller)
        controller->deleteSnapshot(id);
    // One scene, made at the first deletion, serves all deleted rows, as several views can show
    // the same scene. The pane owns it; the row's own scene stays alive and returns with its next
    // rebuildThumbnail.
    if (!emptyScene) {
        emptyScene = new QGraphicsScene;
        emptyScene->addPixmap(QPixmap::fromImage(emptyThumbnail()));
        emptyScene->setSceneRect(0, 0, 240, 135);
    }
    pressed->getRightThumbnailWidget()->setScene(emptyScene);
    pressed->setFocusState(false);
    pressed->setItemDefaultStyle();
    pressed->setEmpty(true);
    // Deleting the selected slot leaves nothing to stay selected, so the same signal is sent as
    // for a press on Off.
    if (pressedRow == selectedRow)
        emit signalDeleteCameraForOption();
}

void CameraOptionView::resetCameraTimer() {
    if (list)
        list->allTimersReset();
}

// The rows not made yet take the change when they are made (after their records loaded before it).
void CameraOptionView::changeSystemLanguage() {
    setCameraLabel(cameraLabel->text());
    noCameraNote->setText(noCameraText());
    showCameraState();
    // A menu not made yet needs nothing here, as it takes its texts when it is created.
    if (menu) {
        if (font) {
            font->setPixelSize(28);
            menu->setFont(*font);
        }
        menu->saveAction()->setText(tr("Save"));
        menu->renameAction()->setText(tr("Rename"));
        menu->deleteAction()->setText(tr("Delete"));
    }
    // Marks every record as older than this change, so rows made later are loaded first and then
    // translated. A record loaded after this point sets its own mark again and is applied last.
    rowsRetranslated = true;
    for (RowRecord& r : rowRecords)
        r.loadedSinceLanguage = false;
    for (CameraBaseItemWidget* item : items)
        item->changeSystemLanguage();
}

void CameraOptionView::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter painter(this);
    // The panel picture goes down first, and the list frame is drawn over it.
    if (const QPixmap* p = getPanelPixmap())
        painter.drawPixmap(0, 0, *p);
    PanelPainting::drawListFrame(painter);
}
