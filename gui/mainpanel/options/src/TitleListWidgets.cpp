/*
 * Shows titles as a scrolling list of rows and supplies a menu of five typed entries. A row takes
 * its texts and picture path from a record and puts text on the left and, on the right, a live
 * video view for an input or a scaled thumbnail otherwise. Its look follows from the selected,
 * focus and on states, which have to be set before a style setter reads them. The list keeps its
 * frame as a pixmap made by PanelPainting and makes it again when the size changes.
 */
#include <mainpaneloptions/TitleListWidgets.h>

#include <mainpanelvideo/GLVideoView.h>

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
#include <QWheelEvent>

#include <algorithm>

// ---- menu entries and the menu -------------------------------------------------------------------------

TitleAction::TitleAction(const QString& text, QObject* parent) : QAction(text, parent) {}

TitleMenu::TitleMenu(QWidget* parent) : VXMenu(parent, nullptr) {
    const char* texts[] = {"Add Source", "Add Still Picture", "Create New", "Edit", "Delete"};
    QList<QAction*> list;
    // The index is both the text's place and the entry's TITLE_ACTION_TYPE, so the texts have to
    // stay in the order of that enum.
    for (int type = 0; type < 5; ++type) {
        auto* a = new TitleAction(QCoreApplication::translate("TitleMenu", texts[type]), this);
        a->setTitleType(static_cast<Title::TITLE_ACTION_TYPE>(type));
        entries << a;
        list << a;
    }
    addActions(list);
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);
}

TitleMenu::~TitleMenu() {
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    // Entries deleted here leave the menu's child list, so the QObject destructor does not delete
    // them a second time.
    qDeleteAll(entries);
    entries.clear();
}

// ---- one title row --------------------------------------------------------------------------------------

TitleBaseItemWidget::TitleBaseItemWidget(QGLWidget* share, Record item, QFont* f, QWidget* parent)
    : VXBaseItemWidget(parent), shareWidget(share), font(f) {
    // The record has to be read first, as the widgets are built from its values.
    getItemDate(item);
    initializeBaseItem();
    connect(this, &VXBaseItemWidget::signalLostFocus, this, &TitleBaseItemWidget::slotLostFocus);
}

// The views go before rightContainer, their parent, which would otherwise delete them first and
// leave these pointers dangling. font and shareWidget are borrowed, so they are only forgotten.
TitleBaseItemWidget::~TitleBaseItemWidget() {
    delete textArea;
    if (scene) {
        scene->clear();
        delete scene;
    }
    delete thumbnailView;
    if (liveView) {
        liveView->doneCurrent();
        delete liveView;
    }
    delete rightContainer;
    font = nullptr;
    shareWidget = nullptr;
}

void TitleBaseItemWidget::getItemDate(const Record& item) {
    if (!item)
        return;
    data = item;
    titleID = item->iTitleID;
    picturePath = QString::fromStdWString(item->wstrThumbnailAlphaPath);
    // A TITLER_TYPE record shows its detail text as the name and has a blank description; other
    // types show the name with the detail below.
    if (item->iType == Title::TITLER_TYPE) {
        name = QString::fromStdWString(item->wstrDetail);
        description = {QString()};
    } else {
        name = QString::fromStdWString(item->wstrName);
        description = {QString::fromStdWString(item->wstrDetail)};
    }
}

void TitleBaseItemWidget::initializeBaseItem() {
    setFixedSize(505, 139);
    setStyleSheet(TitleDef::BASEITEM_STYLE);
    // Built first because setName and, when there is no picture path, setThumbnail write to its
    // labels. The halves sit side by side: 4 + 258 = 262, where the right one starts, and 262 +
    // 240 = 502 stays within 505.
    textArea = new VXTextLabelWidget(name, description);
    textArea->setFixedSize(258, 135);
    textArea->setStyleSheet(TitleDef::TITLE_NAME_STYLE);
    setName();
    createRightChild();
    setChild(textArea, ChildPosLeft);
    textArea->setParent(this);
    textArea->move(4, 0);
    textArea->getNameLabel()->setParent(textArea);
    textArea->getNameLabel()->move(3, 0);
    textArea->getDescriptionLabel()->setParent(textArea);
    textArea->getDescriptionLabel()->move(3, 37);
    createWidget();
    setItemDefaultStyle();
}

void TitleBaseItemWidget::setName() {
    VXLabel* nameLabel = textArea->getNameLabel();
    QLabel* note = textArea->getDescriptionLabel();
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (font) {
        font->setPixelSize(28);
        textArea->setNameLabelFont(font);
        note->setFont(*font);
    }
    textArea->setName(name);
    textArea->setDescription(description);
    // A TITLER_TYPE name takes the full height of 135 and the note shrinks to nothing. Otherwise
    // the name gets 37 and the note 90 below it, 127 in all.
    if (getTitleType() == Title::TITLER_TYPE) {
        nameLabel->setFixedSize(textArea->width() - 6, textArea->height());
        note->setFixedSize(0, 0);
        note->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
    } else {
        nameLabel->setFixedSize(textArea->width() - 6, 37);
        note->setFixedSize(252, 90);
        if (font) {
            font->setPixelSize(28);
            note->setFont(*font);
        }
        note->setStyleSheet(TitleDef::NOFILE_STYLE);
    }
    nameLabel->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220)"));
}

void TitleBaseItemWidget::createRightChild() {
    if (!data)
        return;
    rightContainer = new QWidget;
    rightContainer->setFixedSize(240, 135);
    // A row gets either liveView or scene, and setTitleData tells the two kinds apart by the
    // scene.
    if (data->bIsInput) {
        liveView = new GLVideoView(rightContainer, shareWidget, nullptr);
        liveView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        liveView->setFixedSize(240, 135);
        liveView->setVideoID(data->iPortNum + 4);
    } else {
        thumbnailView = new QGraphicsView(rightContainer);
        thumbnailView->setStyleSheet(QStringLiteral("background:rgb(51, 51, 51);border: 0px"));
        thumbnailView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        thumbnailView->setFixedSize(240, 135);
        thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        thumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scene = new QGraphicsScene;
        setThumbnail();
        thumbnailView->setScene(scene);
        thumbnailView->setEnabled(false);
    }
    setChild(rightContainer, ChildPosRight);
    rightContainer->setParent(this);
    rightContainer->move(262, 2);
}

void TitleBaseItemWidget::setThumbnail() {
    scene->setSceneRect(0, 0, 240, 135);
    if (!picturePath.isEmpty()) {
        const QImage picture = vxtoolkit::storedImage(picturePath);
        scene->addPixmap(QPixmap(TitleDef::TRANSPARENTIMAGE_PATH));
        // Each axis has its own scale, so the picture fills 240 by 135 whatever its shape: 1920 by
        // 1080 gives 0.125 both ways, 1024 by 768 about 0.234 and 0.176. A picture that does not
        // load leaves just the backdrop, and the test keeps its zero size out of the divisions.
        if (!picture.isNull()) {
            QTransform t;
            t.scale(240.0 / picture.width(), 135.0 / picture.height());
            scene->addPixmap(QPixmap::fromImage(picture.transformed(t, Qt::FastTransformation)));
        }
        return;
    }
    // The sizes are set again because setName gives the note of a TITLER_TYPE row size 0, where
    // the message would not show.
    textArea->getNameLabel()->setFixedSize(252, 37);
    QLabel* note = textArea->getDescriptionLabel();
    note->setFixedSize(252, 90);
    textArea->IsNotTitler();
    textArea->getNameLabel()->setText(QString());
    scene->addPixmap(QPixmap(TitleDef::DEFAULTIMAGE_PATH));
    if (font) {
        font->setPixelSize(28);
        note->setFont(*font);
    }
    note->setStyleSheet(TitleDef::NOFILE_STYLE);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    note->setText(tr("File not found"));
}

// A null record changes nothing. The right half keeps the kind it was built with: a live row gets
// new texts, but its video id stays.
void TitleBaseItemWidget::setTitleData(Record item) {
    if (!item)
        return;
    getItemDate(item);
    setName();
    if (scene) {
        // clear() deletes the old pixmaps, which would otherwise pile up under the new ones.
        scene->clear();
        setThumbnail();
    }
}

void TitleBaseItemWidget::setInputName(const std::wstring& newName) {
    name = QString::fromStdWString(newName);
    // Kept in the record too, so that clone() of a row not of TITLER_TYPE starts with the new
    // name.
    if (data)
        data->wstrName = newName;
    if (font) {
        font->setPixelSize(28);
        textArea->setNameLabelFont(font);
    }
    textArea->setName(name);
}

void TitleBaseItemWidget::setVideoFormatInfo(const QString& text) {
    // The text is matched whole, brackets included; one that matches nothing leaves the list empty
    // and so clears the description.
    description.clear();
    if (text == QLatin1String("(No Signal)"))
        description.append(tr("No Signal"));
    else if (text == QLatin1String("(Format Mismatch)"))
        description.append(tr("Format Mismatch"));
    else if (text == QLatin1String("(HDCP)"))
        description.append(tr("HDCP"));
    if (font) {
        font->setPixelSize(28);
        textArea->getDescriptionLabel()->setFont(*font);
    }
    textArea->setDescription(description);
}

void TitleBaseItemWidget::setItemDefaultStyle() {
    setSelected(false);
    setStyleSheet(getFocusState() ? TitleDef::DEFAULTFOCUS_STYLE : TitleDef::DEFAULTNOFOCUS_STYLE);
}

void TitleBaseItemWidget::setItemSelectedStyle() {
    setSelected(true);
    // A row that is not on cannot stay selected: setItemDefaultStyle takes back the
    // setSelected(true) just made.
    if (!onFlag) {
        setItemDefaultStyle();
        return;
    }
    const QString& look = getFocusState() ? TitleDef::SELECTED_FOCUS_STYLE : TitleDef::SELECTED_STYLE;
    setStyleSheet(look);
    textArea->setStyleSheet(look);
}

void TitleBaseItemWidget::slotTurnTitleOn() {
    onFlag = true;
    setSelected(true);
    setItemSelectedStyle();
}

void TitleBaseItemWidget::slotTurnTitleOff() {
    onFlag = false;
    setSelected(false);
    setItemDefaultStyle();
}

void TitleBaseItemWidget::slotDeleteTitle() {
    onFlag = true;
    setSelected(false);
    setItemDefaultStyle();
}

bool TitleBaseItemWidget::getPopupWidgetState() const {
    QWidget* popup = QApplication::activePopupWidget();
    return popup && !popup->isHidden();
}

bool TitleBaseItemWidget::getModalWidgetState() const {
    QWidget* modal = QApplication::activeModalWidget();
    // A modal window that holds the row itself does not count, or a list in a dialog would never
    // be seen to lose the focus.
    return modal && !modal->isHidden() && modal != window();
}

void TitleBaseItemWidget::slotLostFocus() {
    // A menu or dialog that takes the focus does not end the row's focus state, so its look stays
    // as it is.
    if (getModalWidgetState() || getPopupWidgetState()) {
        setFocusState(true);
        return;
    }
    if (isSelected() && onFlag)
        setItemSelectedStyle();
    else
        setItemDefaultStyle();
}

void TitleBaseItemWidget::changeSystemLanguage() {
    if (font) {
        font->setPixelSize(28);
        textArea->setNameLabelFont(font);
    }
    textArea->setName(name);
    textArea->setDescription(description);
    if (font)
        textArea->getDescriptionLabel()->setFont(*font);
    // The calls above have overwritten the message from setThumbnail, so it is written again in
    // the current language.
    if (picturePath.isEmpty() && getIsStill()) {
        textArea->getNameLabel()->setFixedSize(252, 37);
        textArea->IsNotTitler();
        textArea->getNameLabel()->setText(QString());
        if (font)
            textArea->getDescriptionLabel()->setFont(*font);
        textArea->getDescriptionLabel()->setText(tr("File not found"));
    }
}

// The copy is built from the same record, font and GL widget but has its own child widgets. Focus
// is set first because both style setters read it.
VXBaseItemWidget* TitleBaseItemWidget::clone() {
    auto* copy = new TitleBaseItemWidget(shareWidget, data, font, parentWidget());
    copy->setFocusState(getFocusState());
    if (isSelected())
        copy->setItemSelectedStyle();
    else
        copy->setItemDefaultStyle();
    return copy;
}

// ---- the list -------------------------------------------------------------------------------------------

TitleScrollViewWidget::TitleScrollViewWidget(QWidget* parent)
    : VXScrollViewerWidget(parent), PanelPainting(PanelPainting::family2()) {
    paintBaseImage();
    setHEffectiveArea(0, 505);
    setVScrollBarAlignment(Qt::AlignRight);
}

TitleScrollViewWidget::~TitleScrollViewWidget() = default;

void TitleScrollViewWidget::scrollbarValueChanged(TitleBaseItemWidget* item, int itemHeight) {
    if (!item)
        return;
    const QList<VXBaseItemWidget*> shown = getWidgetItems(QRect(0, 0, width(), height()));
    if (shown.isEmpty())
        return;
    // Scrolls one row down once the item lies more than 997 below the first visible one. With rows
    // 139 high and 4 apart, six rows make 858 and stay, seven make 1001 and scroll.
    if (item->y() - shown.first()->y() <= 997)
        return;
    QAbstractSlider* bar = getVScrollBar();
    bar->setValue(std::min(bar->value() + itemHeight + 4, bar->maximum()));
}

void TitleScrollViewWidget::wheelEvent(QWheelEvent* e) {
    if (disableFlag) {
        // Accepted, so that the event does not go on to the parent widget.
        e->accept();
        return;
    }
    emit signalWheelStart();
    VXScrollViewerWidget::wheelEvent(e);
}

void TitleScrollViewWidget::paintEvent(QPaintEvent* e) {
    VXScrollViewerWidget::paintEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintBaseImage();
    if (const QPixmap* p = getPanelPixmap()) {
        QPainter painter(viewport());
        // The painter works in viewport coordinates; mapFrom shifts the pixmap so that it starts
        // at the corner of the whole widget.
        painter.drawPixmap(viewport()->mapFrom(this, QPoint(0, 0)), *p);
    }
}

void TitleScrollViewWidget::resizeEvent(QResizeEvent* e) {
    VXScrollViewerWidget::resizeEvent(e);
    if (getPanelPixmap() && getPanelPixmap()->size() != size())
        paintBaseImage();
}
