/*
 * Supplies the rows, the menu and the scrolling list from which a logo pane is put together. A row
 * copies its data from a logo record and draws either the picture or a note that the file is
 * missing. Its look follows from three states, selected, on and focused, and is worked out again
 * by the style methods after each change. The menu's entries carry a logo type by which the pane
 * tells them apart, and the list paints its frame over the rows.
 */
#include <mainpaneloptions/LogoListWidgets.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXStoredImage.h>
#include <vxtoolkit/VXWidgets.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

// ---- menu entries and the menu -------------------------------------------------------------------------

LogoAction::LogoAction(const QString& text, QObject* parent) : QAction(text, parent) {}

LogoMenu::LogoMenu(QWidget* parent) : VXMenu(parent, nullptr) {
    addText = QCoreApplication::translate("LogoMenu", "Add Still Picture");
    deleteText = QCoreApplication::translate("LogoMenu", "Delete");
    addEntry = new LogoAction(addText, this);
    addEntry->setLogoType(Logo::ADD_STILL_PICTURE);
    deleteEntry = new LogoAction(deleteText, this);
    deleteEntry->setLogoType(Logo::DELETE_LOGO);
    entries << addEntry << deleteEntry;
    addActions(entries);
    // The registration is taken back in the destructor, so that the filter is not left with a menu
    // that no longer exists.
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);
}

LogoMenu::~LogoMenu() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    entries.clear();
    delete addEntry;
    delete deleteEntry;
}

// ---- one logo row ---------------------------------------------------------------------------------------

LogoBaseItemWidget::LogoBaseItemWidget(SceneCommonDefine::tagLOGOItem* item, QFont* f, QWidget* parent)
    : VXBaseItemWidget(parent), font(f) {
    // The data is copied first because building the row reads the name and the path. A null record
    // leaves both empty, and the row then shows the note for a missing file.
    getItemDate(item);
    initializeBaseItem();
    initializeSignalSlots();
}

LogoBaseItemWidget::~LogoBaseItemWidget() {
    delete textArea;
    if (scene) {
        scene->clear();
        delete scene;
    }
    delete thumbnailView;
}

void LogoBaseItemWidget::getItemDate(SceneCommonDefine::tagLOGOItem* item) {
    if (!item)
        return;
    logoID = item->iLogoID;
    filePath = QString::fromStdWString(item->wstrThumbnailPath);
    logoName = QString::fromStdWString(item->wstrName);
}

void LogoBaseItemWidget::initializeBaseItem() {
    setFixedSize(505, 139);
    setStyleSheet(LogoDef::ITEM_STYLE);
    textArea = new VXTextLabelWidget(logoName);
    textArea->setFixedSize(258, 139);
    if (font) {
        font->setPixelSize(28);
        textArea->setNameLabelFont(font);
    }
    textArea->setName(logoName);
    textArea->setStyleSheet(LogoDef::LOGO_NAME_STYLE);

    thumbnailView = new QGraphicsView;
    thumbnailView->setStyleSheet(QStringLiteral("background:rgb(51, 51, 51);border: 0px"));
    thumbnailView->setFixedSize(240, 135);
    thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scene = new QGraphicsScene;
    // Needs both the text area and the scene, so it cannot move further up.
    setThumbnail();
    thumbnailView->setScene(scene);
    thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    thumbnailView->setEnabled(false);

    setChild(textArea, ChildPosLeft);
    setChild(thumbnailView, ChildPosRight);
    thumbnailView->setParent(this);
    thumbnailView->move(262, 2);
    textArea->setParent(this);
    // The text area covers 4 to 262, where the picture begins. Inside it the name is 37 high and
    // the description starts at y 37, directly below.
    textArea->move(4, 0);
    textArea->getNameLabel()->setParent(textArea);
    textArea->getNameLabel()->move(6, 0);
    textArea->getDescriptionLabel()->setParent(textArea);
    textArea->getDescriptionLabel()->move(6, 37);
    createWidget();
    setItemDefaultStyle();
}

void LogoBaseItemWidget::initializeSignalSlots() {
    connect(this, &VXBaseItemWidget::signalLostFocus, this, &LogoBaseItemWidget::slotLostFocus);
}

// Adds pictures to the scene without removing old ones, so the scene must be empty when this is
// called. An empty path is what stands for a missing file.
void LogoBaseItemWidget::setThumbnail() {
    VXLabel* name = textArea->getNameLabel();
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name->setFixedSize(textArea->width() - 4, 37);
    if (font) {
        font->setPixelSize(28);
        textArea->setNameLabelFont(font);
    }
    name->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
    // The scene keeps exactly the thumbnail's rectangle, so a picture of any size fills the view.
    scene->setSceneRect(0, 0, 240, 135);
    if (!filePath.isEmpty()) {
        const QImage picture = vxtoolkit::storedImage(filePath);
        QImage scaled;
        if (!picture.isNull()) {
            QTransform t;
            // Width and height are scaled apart: a 480 x 270 picture gets 0.5 for both, a 100 x
            // 100 one gets 2.4 and 1.35 and is stretched. A null picture is kept out above, as its
            // width of 0 would be divided by.
            t.scale(240.0 / picture.width(), 135.0 / picture.height());
            scaled = picture.transformed(t, Qt::FastTransformation);
        }
        // Lies under the picture and is all that shows when the path is set but the image cannot
        // be loaded; the missing-file note is not used then.
        scene->addPixmap(QPixmap(LogoDef::TRANS_PARENT_IMAGE));
        if (!scaled.isNull())
            scene->addPixmap(QPixmap::fromImage(scaled));
        return;
    }
    name->setText(QString());
    scene->addPixmap(QPixmap(LogoDef::NO_THUMBNAIL_IMAGE));
    QLabel* note = textArea->getDescriptionLabel();
    note->setFixedSize(textArea->width() - 4, 90);
    if (font) {
        font->setPixelSize(28);
        note->setFont(*font);
    }
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setText(tr("File not found"));
    note->setStyleSheet(QStringLiteral("color:rgb(255, 220, 0)"));
}

void LogoBaseItemWidget::setLogoItem(SceneCommonDefine::tagLOGOItem* item) {
    if (!item)
        return;
    getItemDate(item);
    // The name goes in before setThumbnail, which empties the label again when the path is empty.
    // Clearing the scene deletes the old pixmaps, which would otherwise pile up under the new one.
    textArea->setName(logoName);
    scene->clear();
    setThumbnail();
}

void LogoBaseItemWidget::applyLook(const QString& item, const QString& child) {
    setStyleSheet(item);
    textArea->setStyleSheet(child);
}

void LogoBaseItemWidget::setItemDefaultStyle() {
    setSelected(false);
    applyLook(getFocusState() ? LogoDef::DEFAULT_FOCUS : LogoDef::NO_DEFAULT_FOCUS, LogoDef::DEFAULT_CHILD);
}

void LogoBaseItemWidget::setItemSelectedStyle() {
    setSelected(true);
    // A logo that is chosen but switched off looks like any other row, and the call also resets
    // its selected state.
    if (!onFlag) {
        setItemDefaultStyle();
        return;
    }
    const QString& look = getFocusState() ? LogoDef::SELECTED_FOCUS_STYLE : LogoDef::SELECTED_STYLE;
    applyLook(look, look);
}

void LogoBaseItemWidget::turnLogoOn() {
    // The flag is set before the style is applied because setItemSelectedStyle reads it.
    onFlag = true;
    setItemSelectedStyle();
}

void LogoBaseItemWidget::turnLogoOff() {
    onFlag = false;
    setItemDefaultStyle();
}

// Drops the chosen look but leaves the flag on, so a later setItemSelectedStyle shows the row as
// chosen again.
void LogoBaseItemWidget::deleteLogo() {
    onFlag = true;
    setItemDefaultStyle();
}

bool LogoBaseItemWidget::getPopupWidgetState() const {
    QWidget* popup = QApplication::activePopupWidget();
    return popup && !popup->isHidden();
}

bool LogoBaseItemWidget::getModalWidgetState() const {
    QWidget* modal = QApplication::activeModalWidget();
    // The row's own window does not count, so a list that sits inside a modal dialog can still
    // lose its focus mark.
    return modal && !modal->isHidden() && modal != window();
}

void LogoBaseItemWidget::slotLostFocus() {
    // Focus that went to a menu or a dialog is expected back, so the row stays marked as the one
    // they act on.
    if (getModalWidgetState() || getPopupWidgetState()) {
        setFocusState(true);
        return;
    }
    if (isSelected() && onFlag)
        setItemSelectedStyle();
    else
        setItemDefaultStyle();
}

void LogoBaseItemWidget::changeSystemLanguage() {
    // Without a font nothing is done, not even the texts.
    if (!font)
        return;
    font->setPixelSize(28);
    textArea->setNameLabelFont(font);
    textArea->setName(logoName);
    font->setPixelSize(20);
    textArea->getDescriptionLabel()->setFont(*font);
    if (filePath.isEmpty()) {
        // The missing-file note uses 28 pixels like the name, while an ordinary description keeps
        // the 20 set above.
        font->setPixelSize(28);
        textArea->getDescriptionLabel()->setFont(*font);
        textArea->getDescriptionLabel()->setText(tr("File not found"));
    }
}

// ---- the list -------------------------------------------------------------------------------------------

namespace {
PanelPainting::Pieces listPieces() {
    using namespace LogoDef;
    // The pieces are given by position, row by row from top left to bottom right, so their order
    // must not change.
    return {{SCROLL_TOP_LEFT, SCROLL_TOP_CENTER, SCROLL_TOP_RIGHT, SCROLL_MIDDLE_LEFT, SCROLL_MIDDLE_CENTER,
             SCROLL_MIDDLE_RIGHT, SCROLL_BOTTOM_LEFT, SCROLL_BOTTOM_CENTER, SCROLL_BOTTOM_RIGHT},
            SCROLL_TOP_LEFT,
            SCROLL_BOTTOM_LEFT};
}
} // namespace

LogoScrollViewWidget::LogoScrollViewWidget(QWidget* parent)
    : VXScrollViewerWidget(parent), PanelPainting(listPieces()) {
    setVScrollBarAlignment(Qt::AlignRight);
    verticalScrollBar()->setEnabled(false);
    // Matches the 505 pixel width of a row.
    setHEffectiveArea(0, 505);
    // Makes a first pixmap at once, since the paint and resize handlers renew only one that
    // already exists.
    paintPanel();
}

LogoScrollViewWidget::~LogoScrollViewWidget() = default;

void LogoScrollViewWidget::scrollbarValueChanged(LogoBaseItemWidget* item) {
    if (!item)
        return;
    const QList<VXBaseItemWidget*> shown = getWidgetItems(QRect(0, 0, width(), height()));
    if (shown.isEmpty())
        return;
    // Compares positions relative to the first visible row, and 997 is the height the pane gives
    // the list. With that row at 0, an item at 858 is left alone, while one at 1001 moves the bar
    // by one step of 143, capped at its maximum.
    if (item->y() - shown.first()->y() <= 997)
        return;
    QAbstractSlider* bar = getVScrollBar();
    bar->setValue(std::min(bar->value() + 143, bar->maximum()));
}

void LogoScrollViewWidget::wheelEvent(QWheelEvent* e) {
    // Sent before the rows move, so that the pane can close an open menu first.
    emit signalWheelStart();
    VXScrollViewerWidget::wheelEvent(e);
}

void LogoScrollViewWidget::paintEvent(QPaintEvent* e) {
    VXScrollViewerWidget::paintEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintPanel();
    if (const QPixmap* p = getPanelPixmap()) {
        QPainter painter(viewport());
        // The viewport may start inside the widget's frame; mapping the widget's corner into it
        // keeps the frame picture aligned with the whole widget. It is drawn after the rows and so
        // lies on top.
        painter.drawPixmap(viewport()->mapFrom(this, QPoint(0, 0)), *p);
    }
}

void LogoScrollViewWidget::resizeEvent(QResizeEvent* e) {
    VXScrollViewerWidget::resizeEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintPanel();
}
