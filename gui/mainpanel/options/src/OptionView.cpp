// The option list pane: construction, the swap between a row's two forms, the preview set handed to
// the option video view manager, painting, language change and the disabled state during takes.
#include <mainpaneloptions/OptionView.h>

#include <mainpaneloptions/OptionListViews.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelcontrollers/IOptionController.h>
#include <mainpanelvideo/GLVideoView.h>
#include <mainpanelvideo/VideoViewManager.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXTickSource.h>

#include <QGLWidget>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

using namespace OptionDef;
using namespace OptionDef::OptionType;

namespace {
// The enumeration has to pair the forms, L on the even number and H right after: row 2 gives 4 for
// L and 5 for H, and eight rows fill 0 to 15.
OPTIONITEM_ID idOf(int row, OPTIONBUTTON_TYPE form) {
    return static_cast<OPTIONITEM_ID>(2 * row + (form == OPTIONBUTTON_H ? 1 : 0));
}
} // namespace

OptionView::OptionView(QGLWidget* share, QFont* f, QWidget* parent)
    : QWidget(parent), PanelPainting(PanelPainting::family1(), true), shareWidget(share), font(f) {
    pressTimer = new VXTickTimer;
    pressTimer->setSingleShot(true);
    connect(pressTimer, &VXTickTimer::timeout, this, &OptionView::slotPressColorChange);
    setFixedSize(559, 1068);
    // The pane's sheet before its widgets: set after the rows, it polished every one of them again.
    setStyleSheet(QStringLiteral(".QWidget{background-color:rgb(38,38,38)}"));

    headerLabel = new QLabel(tr("Option"), this);
    headerLabel->setFixedSize(232, 35);
    if (font) {
        font->setPixelSize(28);
        headerLabel->setFont(*font);
    }
    headerLabel->setStyleSheet(POINT_BTN_STYLE);
    headerLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    headerLabel->move(8, 6);

    scrollList = new VXOptionViewWidget;
    scrollList->setHasSeparator(false);
    scrollList->setParent(this);
    scrollList->move(8, 57);
    // The figures depend on each other: the header ends at y = 41, the list runs from 57 to 1063
    // in a pane 1068 high, and its right edge is at 557 of 559.
    scrollList->setSize(549, 1006);
    scrollList->setSpacingBetweenItems(8);
    scrollList->getVScrollBar()->setFixedHeight(1006);
    scrollList->setSpacingBetweenItemAndScrollbar(0);
    scrollList->setVScrollBarAlignment(Qt::AlignRight);

    // Parent for the row forms that are not in the list. Being hidden, it keeps them out of sight
    // while they stay alive.
    holder = new QWidget(this);
    holder->setFixedSize(0, 0);
    holder->hide();
    OptionRecord none;
    for (int t = 0; t < 8; ++t) {
        auto* item =
            new VXOptionItemWidget(shareWidget, &none, font, static_cast<OPTIONLIST_TYPE>(t), holder);
        itemMap.insert(idOf(t, OPTIONBUTTON_L), item);
        // Appending in row order makes the index in shownItems the row number, which rowOf,
        // showRow and liveViewOf rely on.
        shownItems.append(item);
    }
    // Each of the eight handles gets a default object, one per row, so no H form is built on an
    // empty handle.
    OptionRecord defaults;
    defaults.title1 = std::make_shared<SceneCommonDefine::tagTitleItem>();
    defaults.title2 = std::make_shared<SceneCommonDefine::tagTitleItem>();
    defaults.cameraSs = std::make_shared<CameraCtrl::tagCameraSsData>();
    defaults.trans = std::make_shared<SceneCommonDefine::tagTransItem>();
    defaults.effect = std::make_shared<SceneCommonDefine::tagEffectItem>();
    defaults.effect->effect.iID = -1;
    defaults.logo1 = std::make_shared<SceneCommonDefine::tagLOGOItem>();
    defaults.logo2 = std::make_shared<SceneCommonDefine::tagLOGOItem>();
    defaults.aux = std::make_shared<SceneCommonDefine::tagAuxItem>();
    for (int t = 0; t < 8; ++t) {
        auto* item =
            new VXOptionItemWidget(shareWidget, &defaults, font, static_cast<OPTIONLIST_TYPE>(t), holder);
        itemMap.insert(idOf(t, OPTIONBUTTON_H), item);
    }
    QList<VXBaseItemWidget*> rows;
    for (VXOptionItemWidget* item : shownItems)
        rows.append(item);
    scrollList->addWidgetItems(&rows, -1);

    // Only after both loops: the connections look items up with itemMap[...], which inserts a null
    // entry for a missing key and would leave connect without a receiver.
    setConnectSignalsAndSlots();
    createMenu();
    auxEmptyApplied = false;
    paintPanel();
}

OptionView::~OptionView() {
    optionController = nullptr;
    videoViewManager = nullptr;
    focusedItem = nullptr;
    font = nullptr;
    shownItems.clear();
    videoViews.clear();
    for (OptionMenu*& m : menus) {
        delete m;
        m = nullptr;
    }
    delete headerLabel;
    delete effectIcon;
    delete effectButton;
    effectIcon = nullptr;
    effectButton = nullptr;
    // The items go before the list so that the list forgets none it still shows.
    scrollList->removeAll();
    // Goes before the holder: a parked form is its child, and a deleted child drops out of its
    // parent, so the holder then has none of them left to delete. The other way round, those forms
    // would be freed twice.
    qDeleteAll(itemMap);
    itemMap.clear();
    delete holder;
    delete scrollList;
    delete pressTimer;
}

// Connections made directly here stay up during takes; the ones in connectSignalsAndSlot are taken
// down and restored by disableOperation. A lock signal goes to both forms of a row, so the form
// that is off the list has also received it when showRow brings it in.
void OptionView::setConnectSignalsAndSlots() {
    connectSignalsAndSlot();
    connect(scrollList, &VXOptionViewWidget::signalWheelStart, this, &OptionView::slotWheelStart);
    connect(this, &OptionView::signalAuxLock, itemMap[ITEM_AUX_H], &VXOptionItemWidget::slotLock);
    connect(this, &OptionView::signalAuxLock, itemMap[ITEM_AUX_L], &VXOptionItemWidget::slotLock);
    connect(this, &OptionView::signalAuxLock, this, &OptionView::slotAuxLock);
    const struct {
        void (OptionView::*signal)(bool);
        OPTIONITEM_ID h, l;
    } protects[] = {{&OptionView::signalSceneProtectTitle1, ITEM_TITLE1_H, ITEM_TITLE1_L},
                    {&OptionView::signalSceneProtectTitle2, ITEM_TITLE2_H, ITEM_TITLE2_L},
                    {&OptionView::signalSceneProtectLogo1, ITEM_LOGO1_H, ITEM_LOGO1_L},
                    {&OptionView::signalSceneProtectLogo2, ITEM_LOGO2_H, ITEM_LOGO2_L}};
    for (const auto& p : protects) {
        connect(this, p.signal, itemMap[p.h], &VXOptionItemWidget::slotLock);
        connect(this, p.signal, itemMap[p.l], &VXOptionItemWidget::slotLock);
    }
}

void OptionView::connectSignalsAndSlot() {
    connect(scrollList, &VXScrollViewerWidget::widgetItemPressed, this, &OptionView::slotItemPressed,
            Qt::UniqueConnection);
    connect(scrollList, &VXScrollViewerWidget::widgetItemMouseMove, this, &OptionView::slotItemMouseMove,
            Qt::UniqueConnection);
    connect(scrollList, &VXScrollViewerWidget::widgetItemReleased, this, &OptionView::slotItemReleased,
            Qt::UniqueConnection);
    connect(scrollList, &VXScrollViewerWidget::widgetItemChangeColor, this, &OptionView::slotItemChangeColor,
            Qt::UniqueConnection);
    connect(scrollList, &VXScrollViewerWidget::widgetItemRightPressed, this, &OptionView::slotShowOptionMenu,
            Qt::UniqueConnection);
    connect(scrollList, &VXScrollViewerWidget::widgetItemLongHold, this, &OptionView::slotShowOptionMenu,
            Qt::UniqueConnection);
    connect(scrollList, &VXScrollViewerWidget::signalFlick, this, &OptionView::slotFlick,
            Qt::UniqueConnection);
}

void OptionView::disConnectSignalsAndSlots() {
    disconnect(scrollList, &VXScrollViewerWidget::widgetItemPressed, this, &OptionView::slotItemPressed);
    disconnect(scrollList, &VXScrollViewerWidget::widgetItemMouseMove, this, &OptionView::slotItemMouseMove);
    disconnect(scrollList, &VXScrollViewerWidget::widgetItemReleased, this, &OptionView::slotItemReleased);
    disconnect(scrollList, &VXScrollViewerWidget::widgetItemChangeColor, this,
               &OptionView::slotItemChangeColor);
    disconnect(scrollList, &VXScrollViewerWidget::widgetItemRightPressed, this,
               &OptionView::slotShowOptionMenu);
    disconnect(scrollList, &VXScrollViewerWidget::widgetItemLongHold, this, &OptionView::slotShowOptionMenu);
    disconnect(scrollList, &VXScrollViewerWidget::signalFlick, this, &OptionView::slotFlick);
}

void OptionView::setOptionController(IOptionController* controller) {
    optionController = controller;
    updateLastData();
    if (controller) {
        // By name: the controller class declares its own signal of this name, which a connection to
        // the interface's would miss.
        disconnect(controller, SIGNAL(signalsInitializeCurrentStatus()), this, SLOT(slotUpdateLastData()));
        connect(controller, SIGNAL(signalsInitializeCurrentStatus()), this, SLOT(slotUpdateLastData()));
    }
}

// A hidden pane only remembers the manager. isHidden looks at the pane's own flag, so a pane
// inside a hidden parent can still hand over its views.
void OptionView::setVideoViewManager(IOptionVideoViewManager* manager) {
    videoViewManager = manager;
    if (!isHidden())
        OnOptionViewUpdate();
}

IMainAPPEventFilterController* OptionView::appEvents() const {
    return appEventController ? appEventController : IMainAPPEventFilterController::getInstance();
}

VXOptionItemWidget* OptionView::hItem(int row) const {
    return itemMap.value(idOf(row, OPTIONBUTTON_H));
}

// Gives -1 also for the form of a row that is not in the list just now.
int OptionView::rowOf(VXBaseItemWidget* item) const {
    for (int i = 0; i < shownItems.size(); ++i)
        if (shownItems[i] == item)
            return i;
    return -1;
}

// Swaps one row between its L and H widgets. An unknown row, or a form that is already shown,
// changes nothing. videoViews is not touched; previewBookkeeping does that.
void OptionView::showRow(int row, OPTIONBUTTON_TYPE form) {
    VXOptionItemWidget* target = itemMap.value(idOf(row, form));
    VXOptionItemWidget* current = shownItems.value(row);
    if (!target || current == target)
        return;
    // Rows are addressed by index, so the old widget leaves before the new one enters. For row 2
    // the list drops to seven rows and the newcomer goes in at 2, with the rows below keeping
    // their places.
    scrollList->removeWidgetItem(row);
    shownItems[row] = target;
    itemMap.value(idOf(row, form == OPTIONBUTTON_H ? OPTIONBUTTON_L : OPTIONBUTTON_H))->setParent(holder);
    scrollList->addWidgetItem(target, row);
    if (form == OPTIONBUTTON_L && (row == TITLE1 || row == TITLE2 || row == AUX))
        if (GLVideoView* v = hItem(row)->getVideoView())
            v->setPaintOpacity(false);
}

// Data goes to the H form even while the L form is shown. The handles of the other options stay
// empty in the record passed on, so the item sees only its own.
void OptionView::fillItem(int row, const OptionRecord& source) {
    // A record with only this option's handle; the item reads it inside the call.
    OptionRecord one;
    switch (row) {
    case TITLE1:
        one.title1 = source.title1;
        break;
    case TITLE2:
        one.title2 = source.title2;
        break;
    case CAMERA:
        one.cameraSs = source.cameraSs;
        break;
    case TRANS:
        one.trans = source.trans;
        break;
    case EFFECT:
        one.effect = source.effect;
        break;
    case LOGO1:
        one.logo1 = source.logo1;
        break;
    case LOGO2:
        one.logo2 = source.logo2;
        break;
    case AUX:
        one.aux = source.aux;
        break;
    }
    hItem(row)->setOptionData(&one);
}

// Null for a row outside the list, for a still item and for an item without a video view, so
// callers need just one check.
GLVideoView* OptionView::liveViewOf(int row) const {
    VXOptionItemWidget* item = shownItems.value(row);
    return item && !item->getIsStill() ? item->getVideoView() : nullptr;
}

// Call after the row has changed, with the view it had before: the old pointer serves only as a
// key and is not dereferenced. A row that keeps its view has it taken out and put back; a row
// turned still only loses it.
void OptionView::previewBookkeeping(int row, GLVideoView* oldView) {
    if (oldView)
        videoViews.erase(oldView);
    if (GLVideoView* v = liveViewOf(row))
        videoViews.insert(v);
}

void OptionView::OnOptionViewUpdate() {
    emit signalOnOptionViewUpdateBegin();
    updateOptionVideoViewList();
    emit signalOnOptionViewUpdateEnd();
}

void OptionView::updateOptionVideoViewList() {
    if (!videoViewManager)
        return;
    // The manager's views are replaced as a whole, so those that left videoViews since the last
    // call do not linger there.
    videoViewManager->removeAllOptionVideoView();
    videoViewManager->addOptionVideoView(videoViews);
}

void OptionView::slotUpdateOptionVideoViewList() {
    updateOptionVideoViewList();
}

// Call while the row still shows the item, since the view is looked up through it. The set is
// corrected even when the pane is hidden; only the hand-over to the manager is skipped.
void OptionView::removeOptionVideoView(int row) {
    if (GLVideoView* v = liveViewOf(row))
        videoViews.erase(v);
    if (isHidden())
        return;
    emit signalOnOptionViewUpdateBegin();
    updateOptionVideoViewList();
    emit signalOnOptionViewUpdateEnd();
}

void OptionView::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    if (const QPixmap* p = getPanelPixmap()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, *p);
    }
}

void OptionView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintPanel();
}

// The font is held by pointer and its size can have changed since construction, so 28 is set again
// before the labels take it.
void OptionView::changeSystemLanguage() {
    if (font)
        font->setPixelSize(28);
    if (font)
        headerLabel->setFont(*font);
    headerLabel->setText(tr("Option"));
    // Indexed by row, so the order here has to match the option types. Both forms get the text, or
    // the next swap would bring back the old language.
    const QString names[8] = {tr("Title1"), tr("Title2"), tr("Camera"), tr("Transition"),
                              tr("Effect"), tr("Logo1"),  tr("Logo2"),  tr("AUX")};
    for (int t = 0; t < 8; ++t) {
        if (QLabel* l = itemMap.value(idOf(t, OPTIONBUTTON_L))->getTitleNameLabel()) {
            if (font)
                l->setFont(*font);
            l->setText(names[t]);
        }
        if (VXTextLabelWidget* text = hItem(t)->getTextLabelWidget()) {
            if (font)
                text->setNameLabelFont(font);
            text->setName(names[t]);
        }
    }
    setTextForLanguage();
}

// Disabling also drops the item connections, so presses, flicks and menu requests from the list no
// longer reach the pane. Enabling disconnects before it connects, so doing it twice leaves the
// same seven connections.
void OptionView::disableOperation(bool disable) {
    scrollList->setDisableOpertaion(disable);
    if (disable) {
        scrollList->setIsTake(true);
        disConnectSignalsAndSlots();
        return;
    }
    scrollList->setIsTake(false);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unlock();
    disConnectSignalsAndSlots();
    connectSignalsAndSlot();
}

void OptionView::ResetTime() {
    scrollList->allTimersReset();
}

// An open menu would stay in place while its row scrolls away, so it is hidden. Entries in menus
// can be null.
void OptionView::slotWheelStart() {
    for (OptionMenu* m : menus)
        if (m && !m->isHidden())
            m->setVisible(false);
}
