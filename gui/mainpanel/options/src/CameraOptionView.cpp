#include <mainpaneloptions/CameraOptionView.h>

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
constexpr int64_t kLeastFreeKB = 200000;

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
    setFixedSize(505, 139);
    setItemDefaultStyle();
    textWidget = new VXTextLabelWidget(snapshotName);
    textWidget->setFixedSize(258, 135);
    VXLabel* name = textWidget->getNameLabel();
    name->setParent(textWidget);
    name->move(6, -15);
    name->setFixedSize(252, 67);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = name->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, QColor(220, 220, 220));
    name->setPalette(pal);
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
    rebuildThumbnail();
    setChild(textWidget, ChildPosLeft);
    setChild(thumbnailView, ChildPosRight);
    textWidget->move(4, 0);
    thumbnailView->move(262, 2);
    createWidget();
    connect(this, &VXBaseItemWidget::signalLostFocus, this, &CameraBaseItemWidget::slotLostFocus);
}

CameraBaseItemWidget::~CameraBaseItemWidget() {
    if (scene) {
        scene->clear();
        delete scene;
    }
    delete textWidget;
    delete thumbnailView;
}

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

void CameraBaseItemWidget::setItemDefaultStyle() {
    setSelected(false);
    setStyleSheet(getFocusState() ? kDefaultFocus : kDefault);
}

void CameraBaseItemWidget::setItemSelectedStyle() {
    setSelected(true);
    setStyleSheet(getFocusState() ? kBlueFocus : kBlue);
}

void CameraBaseItemWidget::changeSystemLanguage() {
    if (snapshotName == QLatin1String("Off"))
        textWidget->setName(tr("Off"));
    if (font) {
        font->setPixelSize(28);
        textWidget->setNameLabelFont(font);
        font->setPixelSize(20);
        textWidget->getDescriptionLabel()->setFont(*font);
    }
}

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

CameraOptionView::CameraOptionView(QFont* f, QWidget* parent)
    : QWidget(parent), PanelPainting(PanelPainting::family1(), true, 1), font(f) {
    setFixedSize(559, 1068);
    // The pane's sheet before its widgets: set after the snapshot rows, it polished all of them again.
    setStyleSheet(
        QStringLiteral("CameraOptionView{background-color:rgb(51,51,51);border: 2px solid black }"));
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
    if (font)
        font->setPixelSize(28);
}

CameraOptionView::~CameraOptionView() {
    delete returnButton;
    delete returnArea;
    delete cameraLabel;
    delete noCameraNote;
    if (emptyScene) {
        emptyScene->clear();
        delete emptyScene;
    }
    list->removeAll();
    qDeleteAll(items);
    items.clear();
    delete list;
    delete menu;
}

void CameraOptionView::createCameraOptionView() {
    returnArea = new VXVidodWidget(this);
    returnArea->setFixedSize(270, 44);
    returnArea->move(3, 2);
    returnArea->setVidodRect(QRect(0, 0, 270, 144));
    returnButton = new VXPushbutton(kReturnSkin, returnArea);
    returnButton->setAttribute(Qt::WA_AcceptTouchEvents, false);
    returnButton->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    returnButton->setFixedSize(70, 38);
    returnButton->changeButtonState(BUTTON_STATE_REST);
    returnButton->setImage(QStringLiteral(":/Parts_004_B"));
    returnButton->move(1, 3);

    cameraLabel = new QLabel(this);
    cameraLabel->setFixedSize(400, 38);
    cameraLabel->move(77, 5);
    cameraLabel->setAttribute(Qt::WA_AcceptTouchEvents, false);
    cameraLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    cameraLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = cameraLabel->palette();
    pal.setColor(QPalette::WindowText, QColor(220, 220, 220));
    cameraLabel->setPalette(pal);
    setCameraLabel(tr("Camera"));

    list = new CameraScrollViewWidget(this);
    list->setSize(543, 997);
    list->move(10, 60);

    // Over the list's first row, while there is no camera to control.
    noCameraNote = new QLabel(this);
    noCameraNote->setGeometry(10, 60, 543, 139);
    noCameraNote->setWordWrap(true);
    noCameraNote->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    noCameraNote->setStyleSheet(QStringLiteral(
        "QLabel{background-color: rgb(51, 51, 51); color: rgb(220, 220, 220); padding: 10px;}"));
    noCameraNote->setText(noCameraText());
}

QString CameraOptionView::noCameraText() {
    return tr("No camera to control: the input on NEXT has no remote-controlled camera (Video Setup, "
              "Remote Control).");
}

// The slots recall, save and rename a camera's positions: with no camera behind NEXT's input there is
// nothing they could act on, and the pane says so instead.
void CameraOptionView::showCameraState() {
    const bool none = currentCameraID == -1 || currentCameraID == 0;
    list->setEnabled(!none);

    if (font) {
        font->setPixelSize(24);
        noCameraNote->setFont(*font);
    }
    noCameraNote->setVisible(none);
    noCameraNote->raise();
}

void CameraOptionView::createSnapshotItemWidget() {
    CameraCtrl::tagCameraSsData off;
    off.iClientID = 0;
    off.iSsID = -1;
    off.wstrSsName = L"Off";
    off.wstrThumbnailPath = L":/pinp_noeffect";
    off.bIsEmpty = false;
    auto* offItem = new CameraBaseItemWidget(-1, font, nullptr);
    offItem->initializeBaseItemWidget(-1, &off);
    items.append(offItem);
    for (int i = 1; i <= 16; ++i) {
        auto* item = new CameraBaseItemWidget(i, font, nullptr);
        connect(this, &CameraOptionView::signalResetTimer, item, &CameraBaseItemWidget::slotResetTimer);
        items.append(item);
    }
    QList<VXBaseItemWidget*> rows;
    for (CameraBaseItemWidget* item : items)
        rows.append(item);
    list->addWidgetItems(&rows, -1);
}

void CameraOptionView::setCameraLabel(const QString& text) {
    if (font) {
        font->setPixelSize(28);
        cameraLabel->setFont(*font);
    }
    cameraLabel->setText(
        QFontMetrics(cameraLabel->font()).elidedText(text, Qt::ElideRight, 400, Qt::TextShowMnemonic));
}

void CameraOptionView::loadSnapshotOptionList(int cameraId) {
    if (!controller)
        return;
    selectedItem = items.first();
    selectedItem->setItemSelectedStyle();
    snapshotData = controller->loadCameraData(cameraId);
    if (!snapshotData)
        return;
    int i = 1;
    for (const auto& entry : *snapshotData) {
        if (i > 16)
            break;
        items[i]->initializeBaseItemWidget(i, entry.get());
        items[i]->setItemDefaultStyle();
        ++i;
    }
}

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

void CameraOptionView::setSelectSnapshotItem(CameraBaseItemWidget* item) {
    if (item != selectedItem) {
        if (selectedItem)
            selectedItem->setItemDefaultStyle();
        selectedItem = item;
    }
    setSelectStyle(item);
}

void CameraOptionView::setSelectStyle(CameraBaseItemWidget* item) {
    if (item && !item->isEmpty())
        item->setItemSelectedStyle();
}

void CameraOptionView::restyle(CameraBaseItemWidget* item) {
    if (item == selectedItem)
        setSelectStyle(item);
    else
        item->setItemDefaultStyle();
}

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
    if (currentCameraID == 0 || currentCameraID == -1)
        return;
    loadSnapshotOptionList(currentCameraID);
    currentSnapshotID = controller->getCurrentSnapshotID();
    slotSnapshotSelect();
}

void CameraOptionView::slotSnapshotSelect() {
    const int s = controller ? controller->getCurrentSnapshotID() : 0;
    if (s == 0 || s == -1)
        slotDeleteCamera();
    for (CameraBaseItemWidget* item : items) {
        if (item->getSnapshotID() == s) {
            pressedItem = item;
            setSelectSnapshotItem(item);
            break;
        }
    }
}

void CameraOptionView::slotDeleteCamera() {
    if (currentCameraID != -1)
        currentSnapshotID = -1;
    if (selectedItem)
        selectedItem->setItemDefaultStyle();
    selectedItem = items.first();
    selectedItem->setItemSelectedStyle();
    pressedItem = nullptr;
}

void CameraOptionView::slotItemRelease(VXBaseItemWidget* base, QPoint, VXScrollViewerWidget*) {
    auto* item = qobject_cast<CameraBaseItemWidget*>(base);
    if (!item || longHold) {
        longHold = false;
        return;
    }
    if (pressedItem) {
        pressedItem->setFocusState(false);
        if (pressedItem != selectedItem)
            pressedItem->setItemDefaultStyle();
        else
            setSelectStyle(selectedItem);
    }
    pressedItem = item;
    if (item->getSelfSnapShotID() == -1) {
        emit signalDeleteCameraForOption();
    } else if (item->isEmpty()) {
        return;
    } else {
        selectSnapshot(item->getSnapshotID());
        setSelectSnapshotItem(item);
    }
    logCamera(QStringLiteral("Select the %1 Preset").arg(item->getSnapshotID()));
    longHold = false;
}

void CameraOptionView::slotItemLongHold(VXBaseItemWidget* base, QPoint point, VXScrollViewerWidget*) {
    longHold = true;
    if (base) {
        auto* item = qobject_cast<CameraBaseItemWidget*>(base);
        if (!item)
            return;
        if (pressedItem)
            restyle(pressedItem);
        pressedItem = item;
        item->setFocusState(true);
        restyle(item);
        showMenu(item, point);
    } else {
        pressedItem = nullptr;
    }
    list->setFlickAbility(false);
}

void CameraOptionView::slotItemRightPressed(VXBaseItemWidget* base, QPoint point, VXScrollViewerWidget*) {
    if (!base) {
        pressedItem = nullptr;
        return;
    }
    auto* item = qobject_cast<CameraBaseItemWidget*>(base);
    if (!item)
        return;
    if (pressedItem) {
        pressedItem->setFocusState(false);
        restyle(pressedItem);
    }
    pressedItem = item;
    item->setFocusState(true);
    restyle(item);
    showMenu(item, point);
}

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
    const bool off = pressedItem->getSelfSnapShotID() == -1;
    const bool stored = !off && !pressedItem->isEmpty();
    menu->saveAction()->setEnabled(!off);
    menu->renameAction()->setEnabled(stored);
    menu->deleteAction()->setEnabled(stored);
}

void CameraOptionView::showMenu(VXBaseItemWidget* item, QPoint point) {
    pressedItem = qobject_cast<CameraBaseItemWidget*>(item);
    if (!pressedItem)
        return;
    createSnapshotMenu();
    const QPoint g = item->mapToGlobal(point);
    QRect r = geometry();
    r.setBottom(r.top() + int(r.height() * 0.0625) - 1);
    menu->setPointPos(r.contains(g) ? 4 : 1);
    menu->setShowPosition(g);
    menu->popup(g);
    sendAPPEvent(true);
}

void CameraOptionView::sendAPPEvent(bool lock) {
    if (IMainAPPEventFilterController* c = mainpanellists::appEvents())
        c->sendAPPEvent(static_cast<APPEventDefine::LOCKTYPE>(2), lock);
}

void CameraOptionView::slotWheelStart() {
    if (menu && !menu->isHidden())
        menu->hide();
}

void CameraOptionView::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
    if (item)
        willFlick = true;
}

void CameraOptionView::slotReturnPressed() {
    returnButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void CameraOptionView::slotReturnRelease(bool bIsReleasedOutside) {
    returnButton->changeButtonState(BUTTON_STATE_REST);
    if (!bIsReleasedOutside)
        emit signalBackToOptions();
}

int64_t CameraOptionView::getDiskRemainSize(const QString& folder) {
    const int64_t bytes = j4sys_fs_remain(QFile::encodeName(folder).constData());
    return bytes < 0 ? -1 : bytes / 1000;
}

bool CameraOptionView::checkDiskSpaceIsFull(const QString& folder) {
    return getDiskRemainSize(folder) < kLeastFreeKB;
}

void CameraOptionView::slotMenuItemPressed(QAction* action) {
    if (!action)
        return;
    menuActionTaken = true;
    slotSetFocusState();
    sendAPPEvent(false);
    if (!pressedItem || !menu)
        return;
    const int index = menu->actions().indexOf(action);
    const int id = pressedItem->getSnapshotID();
    if (index == 0) {
        // A slot without a path has no folder of its own; the root is checked, as the position is
        // still worth saving (the missing picture is logged when it would be written).
        const QString path = pressedItem->getThubnailPath();
        const QString folder = path.isEmpty() ? QStringLiteral("/") : QFileInfo(path).path();
        if (checkDiskSpaceIsFull(folder)) {
            if (IMainMessageController* m = mainpanellists::messages())
                m->postMessage(static_cast<MessageDef::Message_ID>(kMessageDiskFull),
                               pressedItem->getSnapshotName());
        } else {
            saveSnapshot();
            emit signalSelectSnapshot(pressedItem ? pressedItem->getSnapshotID() : id, true);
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
    if (pressedItem) {
        pressedItem->setFocusState(menuActionTaken);
        menuActionTaken = false;
        restyle(pressedItem);
    } else {
        menuActionTaken = false;
    }
}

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

void CameraOptionView::setCurrentVideoView(GLVideoView* view) {
    currentVideoView = view;
    if (!videoViews || !view || !pressedItem)
        return;
    // The slot the operator chose is the one stored. Taking the current (recalled) snapshot instead
    // would overwrite another preset, or save nothing while the snapshot is off.
    const int id = pressedItem->getSnapshotID();
    if (!controller)
        return;
    QImage picture;
    videoViews->getInputThumbnail(view, &picture);
    const IMainCameraController::Snapshot entry = controller->getCameraDataItem(id);
    if (entry) {
        writeThumbnail(picture, QString::fromStdWString(entry->wstrThumbnailPath));
        entry->bIsEmpty = false;
    }
    pressedItem->initializeBaseItemWidget(id, entry.get());
    if (pressedItem != selectedItem) {
        if (selectedItem)
            selectedItem->setItemDefaultStyle();
        selectedItem = pressedItem;
        setSelectStyle(pressedItem);
    }
    controller->saveSnapshot(id);
}

void CameraOptionView::renameSnapshot() {
    if (!pressedItem || !pressedItem->getLeftTextWidget())
        return;
    VXTextLabelWidget* text = pressedItem->getLeftTextWidget();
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
    connect(text, &VXTextLabelWidget::renameNameFinish, this, &CameraOptionView::slotRenameFinish,
            Qt::UniqueConnection);
}

void CameraOptionView::slotRenameFinish() {
    if (!pressedItem || !pressedItem->getLeftTextWidget())
        return;
    VXTextLabelWidget* text = pressedItem->getLeftTextWidget();
    disconnect(text, &VXTextLabelWidget::renameNameFinish, this, &CameraOptionView::slotRenameFinish);
    if (!controller)
        return;
    const QString name = text->getName();
    controller->renameSnapshot(pressedItem->getSnapshotID(), name.toStdWString());
    setFocus(Qt::OtherFocusReason);
    logCamera(QStringLiteral("Rename the %1 Preset to %2").arg(pressedItem->getSnapshotID()).arg(name));
}

void CameraOptionView::deleteSnapshot() {
    if (!pressedItem)
        return;
    const int id = pressedItem->getSnapshotID();
    if (id == currentSnapshotID)
        currentSnapshotID = -1;
    if (controller)
        controller->deleteSnapshot(id);
    if (!emptyScene) {
        emptyScene = new QGraphicsScene;
        emptyScene->addPixmap(QPixmap::fromImage(emptyThumbnail()));
        emptyScene->setSceneRect(0, 0, 240, 135);
    }
    pressedItem->getRightThumbnailWidget()->setScene(emptyScene);
    pressedItem->setFocusState(false);
    pressedItem->setItemDefaultStyle();
    pressedItem->setEmpty(true);
    if (pressedItem == selectedItem)
        emit signalDeleteCameraForOption();
}

void CameraOptionView::resetCameraTimer() {
    list->allTimersReset();
}

void CameraOptionView::changeSystemLanguage() {
    setCameraLabel(cameraLabel->text());
    noCameraNote->setText(noCameraText());
    showCameraState();
    if (menu) {
        if (font) {
            font->setPixelSize(28);
            menu->setFont(*font);
        }
        menu->saveAction()->setText(tr("Save"));
        menu->renameAction()->setText(tr("Rename"));
        menu->deleteAction()->setText(tr("Delete"));
    }
    for (CameraBaseItemWidget* item : items)
        item->changeSystemLanguage();
}

void CameraOptionView::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter painter(this);
    if (const QPixmap* p = getPanelPixmap())
        painter.drawPixmap(0, 0, *p);
    PanelPainting::drawListFrame(painter);
}
