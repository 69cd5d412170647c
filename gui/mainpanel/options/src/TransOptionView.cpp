/*
 * Shows the transitions a controller offers as a scrolling list of text and picture rows, and lets
 * the user choose one. A load copies the controller's entries into the pane, and the rows are
 * built from those copies once the pane itself is built, so data may arrive before the first show.
 * A released row goes through the controller, then out as a signal, and last to the rows, which
 * recolour themselves. The current mark and the language state are kept beside the rows, because
 * the rows are thrown away and rebuilt on each load. The pane, its rows and the title share one
 * borrowed font whose pixel size is changed in place.
 */
#include <mainpaneloptions/TransOptionView.h>
#include <mainpaneloptions/PaneReturnButton.h>

#include <mainpaneloptions/OptionNames.h>

#include <mainpanelcontrollers/ITransController.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/PathManagerEx.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXStoredImage.h>
#include <vxtoolkit/VXWidgets.h>

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

namespace {

const QString kItemRest = QStringLiteral("QPushButton{Background:rgb(51, 51, 51)}");
// A type selector in a Qt style sheet also matches subclasses, which is how this rule reaches the
// transition rows.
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
// Puts the colour into the label's own rich text; #dcdcdc is the same grey as the 220, 220, 220 of
// the pane title.
const QString kNameHead = QStringLiteral("<html><head/><body><p><span style=\" color:#dcdcdc;\">");
const QString kNameTail = QStringLiteral("</span></p></body></html>");

// The transition list names its pictures relative to the data root (the folder the path settings are
// relative to); absolute paths and resource paths stand as given.
std::wstring underDataRoot(const std::wstring& path) {
    // The empty test must come first, since the others read path[0].
    if (path.empty() || path[0] == L'/' || path[0] == L':')
        return path;
    PathManagerEx* paths = PathManagerEx::getInstance();
    const std::wstring root = paths ? paths->getBasePath() : std::wstring();
    // Nothing is put between the two parts, so the base path has to end in its own separator. With
    // no path manager or an empty base path the relative path is returned unchanged.
    return root.empty() ? path : root + path;
}

} // namespace

// ---- one transition ---------------------------------------------------------------------------------

TransBaseItemWidget::TransBaseItemWidget(const SceneCommonDefine::tagTransItem* item, QFont* f,
                                         QWidget* parent)
    : VXBaseItemWidget(parent), font(f) {
    // A null item leaves the row without id, texts or picture, and initializeBaseItem() then does
    // no more than size and colour it.
    if (item) {
        valid = true;
        transID = item->transID;
        name = QString::fromStdWString(item->name);
        detail = QString::fromStdWString(item->detail);
        thumbnailPath = underDataRoot(item->thumbnailPath);
    }
    initializeBaseItem();
}

TransBaseItemWidget::~TransBaseItemWidget() {
    delete textLabel;
    delete thumbnail;
    // A view does not own the scene set on it, so the scene needs its own delete. The font is
    // borrowed and is only let go.
    if (thumbnailScene) {
        thumbnailScene->clear();
        delete thumbnailScene;
    }
    delete thumbnailView;
    font = nullptr;
}

bool TransBaseItemWidget::initializeBaseItem() {
    setFixedSize(505, 139);
    setStyleSheet(kItemRest);
    // An invalid row stops here with no child widgets, which is why changeSystemLanguage() tests
    // textLabel.
    if (!valid)
        return false;
    initializeTextWidget();
    thumbnailView = new QGraphicsView;
    thumbnailView->setFixedSize(240, 135);
    thumbnailView->setStyleSheet(QStringLiteral("background:rgb(51, 51, 51);border: 0px"));
    thumbnail = new QImage(vxtoolkit::storedImage(QString::fromStdWString(thumbnailPath)));
    thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailScene = new QGraphicsScene;
    // A picture that failed to load adds nothing to the scene; the row keeps its layout and shows
    // the plain grey view. Others are stretched to 240 by 135 whatever their proportions.
    if (!thumbnail->isNull())
        thumbnailScene->addPixmap(
            QPixmap::fromImage(thumbnail->scaled(240, 135, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    // The scene rectangle equals the view size, so the picture fills the view exactly with nothing
    // to scroll.
    thumbnailScene->setSceneRect(0, 0, 240, 135);
    thumbnailView->setScene(thumbnailScene);
    // A disabled view does not act on mouse input itself; the picture is only there to be seen.
    thumbnailView->setEnabled(false);
    moveBaseItem();
    return true;
}

void TransBaseItemWidget::initializeTextWidget() {
    textLabel = new VXTextLabelWidget(kNameHead + name + kNameTail);
    textLabel->setFixedSize(258, 135);
    textLabel->getNameLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    textLabel->getDescriptionLabel()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The font object is shared with the pane and the other rows, so this size stays in force for
    // whoever uses it next without setting one. The description below takes its 28 pixels from
    // here.
    if (font)
        font->setPixelSize(28);
    textLabel->getNameLabel()->setFixedSize(textLabel->width() - 6, 37);
    if (font)
        textLabel->setNameLabelFont(font);
    textLabel->getNameLabel()->setText(kNameHead + name + kNameTail);
    textLabel->getDescriptionLabel()->setFixedSize(textLabel->width() - 6, 90);
    if (font)
        textLabel->getDescriptionLabel()->setFont(*font);
}

void TransBaseItemWidget::moveBaseItem() {
    setChild(textLabel, ChildPosLeft);
    setChild(thumbnailView, ChildPosRight);
    // The parts fill the 505 by 139 row: text from 4 to 262, picture from 262 to 502, with 2
    // pixels free above and below the picture.
    thumbnailView->move(262, 2);
    textLabel->move(4, 0);
    // setParent() puts a widget back at 0, 0 of its new parent, so each move has to follow it. The
    // name takes 37 pixels of height and the description runs from 45 to 135, the bottom of the
    // text label.
    textLabel->getNameLabel()->setParent(textLabel);
    textLabel->getNameLabel()->move(6, 0);
    textLabel->getDescriptionLabel()->setParent(textLabel);
    textLabel->getDescriptionLabel()->move(6, 45);
    createWidget();
}

void TransBaseItemWidget::drawBlueBackground() {
    marked = true;
    setStyleSheet(kItemBlue);
}

void TransBaseItemWidget::unDrawBlueBackground() {
    marked = false;
    setStyleSheet(kItemRest);
}

// Called on each row with the same id, so marking one also clears the previous one: with id 3, row
// 3 turns blue and row 5 goes back to grey.
void TransBaseItemWidget::markFor(int32_t id) {
    if (id == transID)
        drawBlueBackground();
    else
        unDrawBlueBackground();
}

void TransBaseItemWidget::changeSystemLanguage() {
    if (!font || !textLabel)
        return;
    font->setPixelSize(28);
    textLabel->setNameLabelFont(font);
    // The name must have been given its font before the shared object shrinks to 20 for the
    // description. The font is left at 20 afterwards.
    font->setPixelSize(20);
    textLabel->getDescriptionLabel()->setFont(*font);
}

// ---- the list -----------------------------------------------------------------------------------------

TransScrollViewWidget::TransScrollViewWidget(QWidget* parent)
    : VXScrollViewerWidget(parent), PanelPainting(PanelPainting::family2()) {
    paintBaseImage();
    setVScrollBarAlignment(Qt::AlignRight);
    getVScrollBar()->setEnabled(false);
    // 505 is the fixed width of a row; the list itself is 543 wide.
    setHEffectiveArea(0, 505);
}

TransScrollViewWidget::~TransScrollViewWidget() = default;

void TransScrollViewWidget::paintEvent(QPaintEvent* e) {
    VXScrollViewerWidget::paintEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintBaseImage();
    if (const QPixmap* p = getPanelPixmap()) {
        // A scroll area's paint event belongs to its viewport, so the painter has to open there
        // and not on the list. Mapping the list's origin keeps the pixmap aligned with the whole
        // widget: a viewport inset by 2, 2 draws it from -2, -2.
        QPainter painter(viewport());
        painter.drawPixmap(viewport()->mapFrom(this, QPoint(0, 0)), *p);
    }
}

void TransScrollViewWidget::resizeEvent(QResizeEvent* e) {
    VXScrollViewerWidget::resizeEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintBaseImage();
}

// ---- the pane -------------------------------------------------------------------------------------------

// The title with the pane; the return button, the list and its items at the first show.
TransOptionView::TransOptionView(QFont* f, QWidget* parent)
    : DeferredPane(parent), PanelPainting(PanelPainting::family1(), true), font(f) {
    setFixedSize(559, 1068);
    initializeTitle();
}

// The connections need returnArea, and showItems() needs the list, so initializeTransListUI() has
// to run first. Transitions loaded before this point get their rows here.
void TransOptionView::build() {
    initializeTransListUI();
    connect(returnArea, &VXVidodWidget::signalMousePress, this, &TransOptionView::slotReturnPressed);
    connect(returnArea, &VXVidodWidget::signalReleased, this, &TransOptionView::slotReturnRelease);
    paintBaseImage();
    showItems();
}

TransOptionView::~TransOptionView() {
    // The list must drop its rows before they are deleted, as the pane deletes them itself through
    // items. If the pane was never built, list is null and items is empty.
    if (list)
        list->removeAll();
    qDeleteAll(items);
    items.clear();
    delete list;
    delete returnButton;
    delete returnArea;
    delete titleLabel;
    font = nullptr;
    controller = nullptr;
}

void TransOptionView::initializeTitle() {
    titleLabel = new QLabel(tr("Trans"), this);
    titleLabel->setFixedSize(400, 38);
    titleLabel->move(77, 5);
    if (font) {
        font->setPixelSize(28);
        titleLabel->setFont(*font);
    }
    titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette pal = titleLabel->palette();
    // All three colour groups are set so that the title keeps its grey when the window is inactive
    // or the pane disabled.
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(g, QPalette::WindowText, QColor(220, 220, 220));
    titleLabel->setPalette(pal);
    titleLabel->setAttribute(Qt::WA_AcceptTouchEvents, false);
    // The title lies over the return area, so it has to let presses through to it.
    titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void TransOptionView::initializeTransListUI() {
    returnButton = makePaneReturnButton(this, kReturnSkin, returnArea);
    // Below the title, as when it was made first.
    returnArea->stackUnder(titleLabel);

    list = new TransScrollViewWidget(this);
    list->setSize(543, 997);
    list->move(10, 60);
}

// A null controller is refused and leaves the earlier one and its list in place. The result tells
// whether there is at least one transition to show.
bool TransOptionView::setTransInstance(ITransController* c) {
    if (!c)
        return false;
    controller = c;
    return loadTransOptionList();
}

// One item per transition, whatever their count (a list of other than six used to stay empty). A
// load's items are unmarked until the next mark.
bool TransOptionView::loadTransOptionList() {
    transitions.clear();
    // Null entries are skipped and the rest copied, so six entries with one null give five rows.
    // No controller or no data gives an empty list.
    if (const ITransController::TransList* data = controller ? controller->loadTransData() : nullptr)
        for (const auto& entry : *data)
            if (entry)
                transitions.push_back(*entry);
    markedTrans.reset();
    itemsRetranslated = false;
    // Before the pane is built there is no list to fill; build() calls showItems() later.
    if (isBuilt())
        showItems();
    return !transitions.empty();
}

// Replaces the rows with new ones made from transitions. The list must exist, and it lets go of
// the old rows before they are deleted.
void TransOptionView::showItems() {
    setUpdatesEnabled(false);
    list->removeAll();
    qDeleteAll(items);
    items.clear();
    if (!transitions.empty()) {
        QList<VXBaseItemWidget*> rows;
        for (const SceneCommonDefine::tagTransItem& entry : transitions) {
            auto* item = new TransBaseItemWidget(&entry, font, nullptr);
            // New rows start grey and with the first font sizes, so a mark or language change that
            // came before them is applied again here.
            if (markedTrans)
                item->markFor(*markedTrans);
            if (itemsRetranslated)
                item->changeSystemLanguage();
            items.append(item);
            rows.append(item);
        }
        list->addWidgetItems(&rows, -1);
        // The list outlives its rows and this code runs again on each load; without the unique
        // connection one release would call the slot several times.
        connect(list, &VXScrollViewerWidget::widgetItemReleased, this,
                &TransOptionView::slotWidgetItemPressed, Qt::UniqueConnection);
        connect(list, &VXScrollViewerWidget::signalFlick, this, &TransOptionView::slotFlick,
                Qt::UniqueConnection);
    }
    setUpdatesEnabled(true);
    update(list->geometry());
}

// The signal's receivers first, the items after them, as when the items took the signal themselves.
void TransOptionView::markTrans(int id) {
    emit signalSelectTrans(id);
    // Stored after the signal because a receiver that reloads the list clears the mark; this way
    // the new rows are marked too. Before the pane is built the id simply waits here for
    // showItems().
    markedTrans = id;
    for (TransBaseItemWidget* item : items)
        item->markFor(id);
}

void TransOptionView::selectTrans(int id) {
    if (controller)
        controller->selectTrans(id);
    markTrans(id);
}

void TransOptionView::slotWidgetItemPressed(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*) {
    auto* t = qobject_cast<TransBaseItemWidget*>(item);
    if (!t)
        return;
    // The id is copied first, since a reload set off by selectTrans() would delete the row, and
    // the log line still needs the number.
    const int id = t->getTransID();
    selectTrans(id);
    LOG_USER_OPERATE(L"Transition", 200, QStringLiteral("Select the %1Transition").arg(id).toStdWString());
}

void TransOptionView::slotFlick(VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
    if (item)
        willFlick = true;
}

// Takes over the controller's present choice without calling selectTrans() on it, though
// signalSelectTrans still goes out.
void TransOptionView::slotCurrentTrans() {
    if (controller)
        markTrans(controller->getCurrentTransID());
}

void TransOptionView::slotSelectScene() {
    slotCurrentTrans();
}

void TransOptionView::slotReturnPressed() {
    returnButton->changeButtonState(BUTTON_STATE_PRESSED);
}

void TransOptionView::slotReturnRelease(bool bIsReleasedOutside) {
    returnButton->changeButtonState(BUTTON_STATE_REST);
    // Letting go outside the area cancels: the button springs back, but the pane stays open.
    if (!bIsReleasedOutside)
        returnOptionView();
}

void TransOptionView::returnOptionView() {
    emit signalBackToOptions();
}

void TransOptionView::resetTransTimer() {
    // The list is null until the pane has been built.
    if (list)
        list->allTimersReset();
}

void TransOptionView::changeSystemLanguage() {
    if (font) {
        font->setPixelSize(28);
        titleLabel->setFont(*font);
    }
    titleLabel->setText(tr("Transition"));
    // Kept for rows made later, such as those of a first show after the language change; a new
    // load clears it.
    itemsRetranslated = true;
    for (TransBaseItemWidget* item : items)
        item->changeSystemLanguage();
}

void TransOptionView::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter painter(this);
    if (const QPixmap* p = getPanelPixmap())
        painter.drawPixmap(0, 0, *p);
    // Drawn last so that the frame lies over the panel pixmap.
    PanelPainting::drawListFrame(painter);
}
