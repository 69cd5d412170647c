/*
 * Keeps the list of effects as plain data and turns it into rows that can be tapped. Setting the
 * controller fills rows and marks, which share one index with items; the widgets come from
 * showItems, run by build() or by a later load. A tap goes through selectEffect to the signals,
 * the marks and the controller, while slotCurrentEffect and slotDeleteEffect bring changes made
 * elsewhere back into the marks. currentEffect holds the id whose row is unmarked at the next
 * change, so it must still be the old id when unmark is called.
 */
#include <mainpaneloptions/EffectOptionView.h>
#include <mainpaneloptions/PaneReturnButton.h>

#include <mainpanelcontrollers/IEffectController.h>

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXStoredImage.h>
#include <vxtoolkit/VXWidgets.h>

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPainter>

namespace {
const QString kItemRest = QStringLiteral("QPushButton{Background:rgb(51, 51, 51)}");
const QString kItemBlue = QStringLiteral("VXBaseItemWidget{background-color: qlineargradient(spread:pad, "
                                         "x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, 84, "
                                         "178), stop:1 rgb(24, 55, 164));border: 0px;}");
const QString kReturnSkin = QStringLiteral(
    "MainButtons:Button_38_Rest_Left:Button_38_Rest_Center:Button_38_Rest_Right:Button_38_Pressed_Left:"
    "Button_"
    "38_Pressed_Center:Button_38_Pressed_Right:Button_38_Disabled_Left:Button_38_Disabled_Center:Button_38_"
    "Disabled_Right:Button_38selected_Rest_Left:Button_38selected_Rest_Center:Button_38selected_Rest_Right:"
    "Button_38selected_Pressed_Left:Button_38selected_Pressed_Center:Button_38selected_Pressed_Right:Button_"
    "38selected_Disabled_Left:Button_38selected_Disabled_Center:Button_38selected_Disabled_Right");
QString richName(const QString& name) {
    return QStringLiteral("<html><head/><body><p><span style=\" color:#dcdcdc;\">") + name +
           QStringLiteral("</span></p></body></html>");
}
} // namespace

// ---- one effect ---------------------------------------------------------------------------------------

EffectBaseItemWidget::EffectBaseItemWidget(const SceneCommonDefine::tagEffectItem* item, QFont* f,
                                           QWidget* parent)
    : VXBaseItemWidget(parent), font(f) {
    initializeBaseItem(item);
}

// A view does not own its scene, so the scene is deleted by hand. The scene is tested because an
// item built from a null record never made one.
EffectBaseItemWidget::~EffectBaseItemWidget() {
    if (thumbnailScene) {
        thumbnailScene->clear();
        delete thumbnailScene;
    }
    delete textLabel;
    delete thumbnailView;
}

// The parts fill the 505 x 139 row: the text starts at 4 and is 258 wide, so it ends at 262 where
// the 240 wide picture begins, and 135 of height at y 2 leaves 2 above and below. A null record
// gives an empty row at rest, without label or picture.
void EffectBaseItemWidget::initializeBaseItem(const SceneCommonDefine::tagEffectItem* item) {
    setFixedSize(505, 139);
    setStyleSheet(kItemRest);
    if (!item)
        return;
    effectID = item->effect.iID;
    const QString name = richName(QString::fromStdWString(item->name));
    textLabel = new VXTextLabelWidget(name);
    textLabel->setFixedSize(258, 135);
    VXLabel* nameLabel = textLabel->getNameLabel();
    nameLabel->setParent(textLabel);
    nameLabel->move(6, 0);
    nameLabel->setFixedSize(252, 37);
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (font) {
        // The font object is shared with the pane and the other rows, so its pixel size is
        // whatever the last user left. Set the size before each use.
        font->setPixelSize(28);
        textLabel->setNameLabelFont(font);
    }
    nameLabel->setText(name);
    QLabel* description = textLabel->getDescriptionLabel();
    description->setParent(textLabel);
    description->move(6, 40);
    description->setFixedSize(252, 32);
    description->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    description->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
    if (font)
        description->setFont(*font);
    QVector<QString> lines{QString::fromStdWString(item->detail)};
    textLabel->setDescription(lines);

    thumbnailView = new QGraphicsView;
    thumbnailView->setFixedSize(240, 135);
    thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailView->setStyleSheet(QStringLiteral("border:0px"));
    thumbnailScene = new QGraphicsScene;
    const QImage picture = vxtoolkit::storedImage(QString::fromStdWString(item->thumbnailPath));
    // A picture that cannot be loaded leaves the scene empty; the row still gets its view. The
    // aspect ratio is ignored so that the picture fills the whole 240 x 135.
    if (!picture.isNull())
        thumbnailScene->addPixmap(
            QPixmap::fromImage(picture.scaled(240, 135, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    // A fixed rectangle of the view's own size keeps the picture from being shifted, and holds for
    // an empty scene too.
    thumbnailScene->setSceneRect(0, 0, 240, 135);
    thumbnailView->setScene(thumbnailScene);
    setChild(textLabel, ChildPosLeft);
    setChild(thumbnailView, ChildPosRight);
    textLabel->move(4, 0);
    thumbnailView->move(262, 2);
    createWidget();
}

void EffectBaseItemWidget::drawBlueBackground() {
    marked = true;
    setStyleSheet(kItemBlue);
}

void EffectBaseItemWidget::unDrawBlueBackground() {
    marked = false;
    setStyleSheet(kItemRest);
}

// Only three ids have texts of their own here: 12 and 13 replace the description and 0 the name.
// Other effects keep the texts they were built with and just get the fonts again.
void EffectBaseItemWidget::changeSystemLanguage() {
    if (!textLabel)
        return;
    if (effectID == 12)
        textLabel->getDescriptionLabel()->setText(tr("Chromakey"));
    else if (effectID == 13)
        textLabel->getDescriptionLabel()->setText(tr("Chromakey+PinP"));
    else if (effectID == 0)
        textLabel->getNameLabel()->setText(richName(tr("Off")));
    if (font) {
        font->setPixelSize(28);
        textLabel->setNameLabelFont(font);
        font->setPixelSize(20);
        textLabel->getDescriptionLabel()->setFont(*font);
    }
}

// ---- the pane -------------------------------------------------------------------------------------------

// The sheet and the title with the pane; the return button, the list and its items at the first show.
EffectOptionView::EffectOptionView(QFont* f, QWidget* parent)
    : DeferredPane(parent), PanelPainting(PanelPainting::family1(), true, 1), font(f) {
    initializeTitle();
}

// The return area and the list have to exist before the connections and showItems use them. Data
// loaded before this point is already waiting in rows, so showItems can show it at once.
void EffectOptionView::build() {
    initializeEffectListUI();
    connect(returnArea, &VXVidodWidget::signalMousePress, this, &EffectOptionView::slotReturnPressed);
    connect(returnArea, &VXVidodWidget::signalReleased, this, &EffectOptionView::slotReturnRelease);
    paintPanel();
    showItems();
}

// The rows leave the list before either is deleted. A pane that was never built has no list, which
// releaseItemList allows for. The font and the controller are not owned and are only forgotten.
EffectOptionView::~EffectOptionView() {
    releaseItemList();
    delete list;
    delete effectLabel;
    delete returnButton;
    delete returnArea;
    font = nullptr;
    controller = nullptr;
}

void EffectOptionView::initializeTitle() {
    resize(559, 1068);
    setFixedSize(559, 1068);
    setStyleSheet(QStringLiteral("EffectOptionView{background: rgb(65, 65, 65);}"));
    effectLabel = new QLabel;
    effectLabel->setAttribute(Qt::WA_AcceptTouchEvents, false);
    // Mouse events pass through the title to the widget beneath it, which matters because build()
    // puts the return area under this label.
    effectLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    effectLabel->setText(tr("Effect"));
    if (font) {
        font->setPixelSize(28);
        effectLabel->setFont(*font);
    }
    effectLabel->setFixedSize(400, 38);
    effectLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    effectLabel->setParent(this);
    effectLabel->move(77, 5);
    QPalette pal = effectLabel->palette();
    pal.setColor(QPalette::WindowText, QColor(220, 220, 220));
    effectLabel->setPalette(pal);
}

void EffectOptionView::initializeEffectListUI() {
    returnButton = makePaneReturnButton(this, kReturnSkin, returnArea);
    // Below the title, as when it was made first.
    returnArea->stackUnder(effectLabel);

    list = new EffectScrollViewWidget(this);
    list->setSize(543, 997);
    list->move(10, 60);
}

// The rows belong to items, not to the list: removeAll takes them out and qDeleteAll frees them.
// This also frees the lone "Off" row, which was never handed to the list.
void EffectOptionView::releaseItemList() {
    if (list)
        list->removeAll();
    qDeleteAll(items);
    items.clear();
}

// The pane does not own the controller. Passing null keeps the rows loaded earlier, because the
// load returns at once.
void EffectOptionView::setEffectController(IEffectController* c) {
    controller = c;
    loadEffectsOptionList();
}

// "Off" marked and one row per effect; with no effect "Off" alone, out of the list, and nothing
// reaches the rows.
void EffectOptionView::loadEffectsOptionList() {
    if (!controller)
        return;
    // Taken off first, as the connection below is not a unique one: a second load would otherwise
    // run the slot twice for each signal. With no effects it stays off.
    disconnect(this, &EffectOptionView::signalDeleteEffect, this, &EffectOptionView::slotDeleteEffect);
    currentEffect = 0;
    SceneCommonDefine::tagEffectItem off;
    off.effect.iID = 0;
    off.name = L"Off";
    off.thumbnailPath = L":/pinp_noeffect";
    // From here on rows and marks must grow together. Records with the ids 3, null and 12 give
    // rows 0, 3, 12 and marks true, false, false, so a row's index is not the record's index.
    rows.assign(1, off);
    marks.assign(1, true);
    const IEffectController::EffectList* records = controller->loadEffectData();
    listed = records && !records->empty();
    if (listed) {
        // Each record is copied by value, so the rows do not depend on how long the controller
        // keeps its own list.
        for (const auto& r : *records)
            if (r) {
                rows.push_back(*r);
                marks.push_back(false);
            }
        connect(this, &EffectOptionView::signalDeleteEffect, this, &EffectOptionView::slotDeleteEffect);
        // Signal and slot are matched by name at run time, so renaming either one still compiles
        // but breaks the link.
        connect(this, SIGNAL(signalChangeEffectStatus(int)), controller, SLOT(slotChangeEffectStatus(int)),
                Qt::UniqueConnection);
    }
    // Fresh rows start with the texts they were loaded with; the next language change sets this
    // again.
    itemsRetranslated = false;
    // Before the first show there is no list to fill, so just the data is kept and build() shows
    // it later.
    if (isBuilt())
        showItems();
}

// Rebuilds every row widget from rows and marks, so it can be called again after each load. The
// list must exist. Its signals are disconnected first and connected again only when the rows go
// into the list.
void EffectOptionView::showItems() {
    setUpdatesEnabled(false);
    disconnect(list, &VXScrollViewerWidget::widgetItemReleased, this,
               &EffectOptionView::slotWidgetItemPressed);
    disconnect(list, &VXScrollViewerWidget::signalFlick, this, &EffectOptionView::slotFlick);
    releaseItemList();
    for (size_t r = 0; r < rows.size(); ++r) {
        // The item reads the record in its constructor and keeps copies of what it needs, not the
        // pointer, so rows may be reassigned later.
        auto* item = new EffectBaseItemWidget(&rows[r], font, nullptr);
        if (marks[r])
            item->drawBlueBackground();
        if (itemsRetranslated)
            item->changeSystemLanguage();
        items.append(item);
    }
    if (listed) {
        // Inside this block the name stands for the local list and hides the member flag that
        // tells whether the pane is visible.
        QList<VXBaseItemWidget*> shown;
        for (EffectBaseItemWidget* item : items)
            shown.append(item);
        list->addWidgetItems(&shown, -1);
        connect(list, &VXScrollViewerWidget::widgetItemReleased, this,
                &EffectOptionView::slotWidgetItemPressed, Qt::UniqueConnection);
        connect(list, &VXScrollViewerWidget::signalFlick, this, &EffectOptionView::slotFlick,
                Qt::UniqueConnection);
    }
    setUpdatesEnabled(true);
    update(list->geometry());
}

// The row of an effect is looked up by its id, not taken as its index among the rows, so a project
// whose effects are not numbered 1, 2, 3 ... in list order unmarks the right one.
int EffectOptionView::rowOf(int effectId) const {
    // With duplicate ids the first row wins; -1 means that no row has the id, and callers must
    // test for it before using the result as an index.
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].effect.iID == effectId)
            return static_cast<int>(r);
    return -1;
}

// The mark is stored even when no widgets exist yet, so a choice made before the first show
// appears once showItems runs. The row must be a valid index into marks.
void EffectOptionView::setMark(int row, bool on) {
    marks[row] = on;
    if (row < items.size()) {
        if (on)
            items[row]->drawBlueBackground();
        else
            items[row]->unDrawBlueBackground();
    }
}

// An effect's own row is marked and made current; other effects' rows keep their marks.
void EffectOptionView::markEffects(int effectId) {
    if (!listed)
        return;
    // With rows 0, 3, 12 and effectId 12, "Off" loses its mark, 12 gains one and becomes current,
    // and 3 is left alone. The caller therefore unmarks the old row first. An id without a row
    // leaves currentEffect as it was.
    for (size_t r = 0; r < rows.size(); ++r) {
        const int own = rows[r].effect.iID;
        if (own >= 1) {
            if (effectId == own) {
                setMark(static_cast<int>(r), true);
                currentEffect = own;
            }
        } else if (own == 0) {
            setMark(static_cast<int>(r), effectId == 0 || effectId == -1);
        }
    }
}

// Negative ids and ids without a row are ignored, so callers can pass currentEffect without
// testing it.
void EffectOptionView::unmark(int effectId) {
    const int row = effectId >= 0 ? rowOf(effectId) : -1;
    if (row >= 0)
        setMark(row, false);
}

void EffectOptionView::selectEffect(int effectId) {
    if (!controller)
        return;
    if (effectId >= 1) {
        // Has to come before markEffects, which overwrites currentEffect; after that the old row
        // could no longer be found.
        unmark(currentEffect);
        // Its receivers first, the rows after them, as when the items took the signal themselves.
        emit signalSelectEffects(effectId);
        markEffects(effectId);
        // Asked before the controller is told of the choice, so the comparison is with the effect
        // it held until now.
        if (effectId != controller->getCurrentEffectID())
            emit signalSetDefaultEffectID();
        controller->selectEffect(effectId);
        if (shown)
            controller->showEffectSubTab(effectSelect);
    } else if (effectId == 0) {
        unmark(currentEffect);
        emit signalSelectEffectOff();
        controller->selectEffect(0);
    } else if (shown) {
        controller->removeEffectSubTab();
    }
}

void EffectOptionView::slotWidgetItemPressed(VXBaseItemWidget* base, QPoint, VXScrollViewerWidget*) {
    auto* item = qobject_cast<EffectBaseItemWidget*>(base);
    if (!item)
        return;
    // A tap on the row that is already current changes nothing and leaves the automatic chromakey
    // alone; it is still logged below.
    if (item->getEffectID() != currentEffect) {
        if (controller)
            controller->resetAutoChromakey();
        item->setSelected(true);
        selectEffect(item->getEffectID());
    }
    LOG_USER_OPERATE(L"Effect", 200,
                     QStringLiteral("Select the %1 Effect").arg(item->getEffectID()).toStdWString());
}

void EffectOptionView::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
    // The answer goes back to the sender through the reference; without an item under the finger
    // the sender's value stays as it was.
    if (item)
        willFlick = true;
}

void EffectOptionView::slotCurrentEffect() {
    if (!controller)
        return;
    // Uses the old currentEffect, so it must run before the new id is read.
    unmark(currentEffect);
    if (shown)
        controller->showEffectSubTab(effectSelect);
    currentEffect = controller->getCurrentEffectID();
    if (currentEffect == -1) {
        currentEffect = 0;
        controller->removeEffectSubTab();
    }
    // Read again because currentEffect may just have been turned from -1 into 0. Receivers still
    // get the -1, and markEffects takes it as "Off".
    const int current = controller->getCurrentEffectID();
    emit signalSelectCurrentEffect(current);
    markEffects(current);
}

// A removal unmarks every row and marks "Off".
void EffectOptionView::slotDeleteEffect() {
    for (size_t r = 0; r < rows.size(); ++r)
        setMark(static_cast<int>(r), false);
    currentEffect = 0;
    // Until a controller has been set there are no rows at all, so even "Off" can be missing.
    const int off = rowOf(0);
    if (off >= 0)
        setMark(off, true);
    if (controller)
        controller->removeEffectSubTab();
}

void EffectOptionView::slotOpenEffectList() {
    if (!controller)
        return;
    // The return button sets this back to false when the pane is left.
    controller->setOptionViewShowStatus(true);
    controller->showEffectSubTab(effectSelect);
}

void EffectOptionView::slotChangeInput(int iInput) {
    // Kept even without a controller, because later calls that show the sub tab pass this value
    // on.
    effectSelect = iInput;
    if (controller)
        controller->setEffectSelect(static_cast<SystemSetupDef::emEffectSelect>(iInput));
}

void EffectOptionView::changeSubUpdateStatusFromInput(bool on) {
    if (controller)
        controller->changeSubUpdateStatusFromInput(on);
}

void EffectOptionView::resetTimer() {
    if (list)
        list->allTimersReset();
}

// Works before the first show as well: the title exists from the constructor on, and the flag
// makes showItems apply the language to rows built later.
void EffectOptionView::changeSystemLanguage() {
    if (font) {
        font->setPixelSize(28);
        effectLabel->setFont(*font);
    }
    effectLabel->setText(tr("Effect"));
    itemsRetranslated = true;
    for (EffectBaseItemWidget* item : items)
        item->changeSystemLanguage();
}

void EffectOptionView::slotReturnPressed() {
    returnButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void EffectOptionView::slotReturnRelease(bool bIsReleasedOutside) {
    returnButton->changeButtonState(BUTTON_STATE_REST);
    // Sliding off the button before letting go cancels the return; only the button's look is
    // restored.
    if (bIsReleasedOutside)
        return;
    if (controller)
        controller->setOptionViewShowStatus(false);
    emit signalBackToOptions();
    if (controller)
        controller->resetAutoChromakey();
}

void EffectOptionView::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter painter(this);
    if (const QPixmap* p = getPanelPixmap())
        painter.drawPixmap(0, 0, *p);
    PanelPainting::drawListFrame(painter);
}

void EffectOptionView::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The sub tab is opened on a selection only while this is set, so a choice made for a hidden
    // pane does not bring it up.
    shown = true;
}

void EffectOptionView::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    shown = false;
}
