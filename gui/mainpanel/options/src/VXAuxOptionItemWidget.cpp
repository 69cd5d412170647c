/*
 * Draws one auxiliary source as a fixed-size row, with name and description on the left and a 240
 * by 135 preview on the right. The constructor builds everything from the entry through
 * createItem, which takes either the still path (a picture in a graphics scene) or the animated
 * path (a GL video view), as getIsStill decides. Later setters rewrite labels, picture or entry in
 * place. The font belongs to the caller and serves several labels at different sizes, so a method
 * sets its pixel size before using it. Selection and focus state together pick the style sheet.
 */
#include <mainpaneloptions/VXAuxOptionItemWidget.h>

#include <mainpaneloptions/OptionNames.h>

#include <mainpanelvideo/GLVideoView.h>
#include <vxtoolkit/VXStoredImage.h>

#include <QApplication>
#include <QGLWidget>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>

namespace {
const QString kGrey = QStringLiteral("color:rgb(220, 220, 220)");
const QString kGreyWidget = QStringLiteral("QWidget{color:rgb(220, 220, 220)}");
const QString kYellow = QStringLiteral("color:rgb(255, 220, 0)");
const QString kSelected = QStringLiteral("VXBaseItemWidget{background-color: qlineargradient(spread:pad, "
                                         "x1:0, y1:0, x2:0, y2:1, stop:0 rgb(56, 84, "
                                         "178), stop:1 rgb(24, 55, 164));border: 0px;}");
const QString kSelectedFocus =
    QStringLiteral("VXBaseItemWidget{background-color: qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, "
                   "stop:0 rgb(56, 84, "
                   "178), stop:1 rgb(24, 55, 164));border: 2px solid rgb(0,186,230);}");
// Types 8 to 12 are handled as one group. They share video ID 3, count as live even when
// bIsAnimate is false, and use the description for the entry name or a hint that no file is
// selected.
bool mediaPlayer(int type) {
    return type >= 8 && type <= 12;
}
QString q(const std::wstring& s) {
    return QString::fromStdWString(s);
}
} // namespace

VXAuxOptionItemWidget::VXAuxOptionItemWidget(QGLWidget* share, Entry e, QFont* f, QWidget* parent)
    : VXBaseItemWidget(parent), entry(std::move(e)), shareWidget(share), font(f) {
    defaultThumbnail = OptionDef::NO_THUMBNAIL;
    setFixedSize(505, 139);
    // This style lasts only for an item without an entry. With one, createItem ends in the default
    // or selected style, which replaces it.
    setStyleSheet(AUXDef::ITEM_STYLE);
    createItem();
    connect(this, &VXBaseItemWidget::signalLostFocus, this, &VXAuxOptionItemWidget::slotLostFocus);
}

VXAuxOptionItemWidget::~VXAuxOptionItemWidget() {
    // The video and thumbnail views are children of previewHolder, so they go first. Deleting the
    // holder before them would destroy them too, and their own deletes would then hit freed
    // objects. doneCurrent releases the GL context from this thread before its widget goes.
    if (videoView) {
        videoView->doneCurrent();
        delete videoView;
    }
    delete textLabel;
    // A QGraphicsView does not own the scene set on it, so the scene needs a delete of its own.
    if (thumbnailScene) {
        thumbnailScene->clear();
        delete thumbnailScene;
    }
    delete thumbnailView;
    delete previewHolder;
}

// Types without a fixed number give the input number plus 4, so type 3 with input 2 gives 6, while
// types 8 to 12 give 3 whatever their input. VXOptionItemWidget::auxVideoID holds the same table;
// change both together, or the two widgets will show different pictures for one source.
int VXAuxOptionItemWidget::videoIdOf(int type, int inputNumber) {
    switch (type) {
    case 1:
        return 0;
    case 2:
        return 2;
    case 6:
        return 11;
    case 7:
        return 10;
    default:
        return mediaPlayer(type) ? 3 : inputNumber + 4;
    }
}

// A missing entry also gives false, so false alone does not mean a live source. createItem and
// setTitlerItem test the entry before asking.
bool VXAuxOptionItemWidget::getIsStill() const {
    return entry && !entry->bIsAnimate && !mediaPlayer(entry->iType);
}

void VXAuxOptionItemWidget::createItem() {
    if (!entry)
        return;
    // The holder must exist before doStill or doAnimate, which parent their preview to it. Those
    // two in turn create textLabel, which the placing code below needs.
    previewHolder = new QWidget;
    previewHolder->setFixedSize(240, 135);
    if (getIsStill())
        doStill();
    else
        doAnimate();
    setChild(textLabel, ChildPosLeft);
    setChild(previewHolder, ChildPosRight);
    previewHolder->setParent(this);
    // Text at 4 with a width of 258 ends at 262, where the preview begins. The preview then ends
    // at 502 in a row 505 wide, and 2 plus 135 leaves 2 pixels free below in a height of 139.
    previewHolder->move(262, 2);
    textLabel->setParent(this);
    textLabel->move(4, 0);
    placeLabels();
    createWidget();
    if (entry->bSpare)
        setItemSelectedStyle();
    else
        setItemDefaultStyle();
}

void VXAuxOptionItemWidget::placeLabels() {
    textLabel->getNameLabel()->setParent(textLabel);
    textLabel->getNameLabel()->move(6, 0);
    textLabel->getDescriptionLabel()->setParent(textLabel);
    textLabel->getDescriptionLabel()->move(6, 37);
}

void VXAuxOptionItemWidget::setVideoID() {
    videoView = new GLVideoView(previewHolder, shareWidget, nullptr);
    // Mouse events pass through the video to the widgets beneath, so a click on the preview still
    // reaches the row.
    videoView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    videoView->setFixedSize(240, 135);
    videoView->setVideoID(videoIdOf(entry->iType, entry->iInputID));
}

// Names the system gives its own sources are shown in the operator's language.
void VXAuxOptionItemWidget::showTranslatedName() {
    // The comparison uses the stored name, not the text on the label, so it still matches after an
    // earlier translation. A name that matches nothing leaves the label alone, which is why
    // callers set the plain name first.
    const QString name = q(entry->wstrName);
    if (mediaPlayer(entry->iType))
        textLabel->setName(tr("Media Player"));
    else if (name == QLatin1String("Color Bar"))
        textLabel->setName(tr("Color Bar"));
    else if (name == QLatin1String("Black"))
        textLabel->setName(tr("Black"));
    else if (name == QLatin1String("Media Player"))
        textLabel->setName(tr("Media Player"));
}

void VXAuxOptionItemWidget::doAnimate() {
    setVideoID();
    textLabel = new VXTextLabelWidget(q(entry->wstrName), QVector<QString>{q(entry->wstrDetail)});
    if (font) {
        font->setPixelSize(28);
        textLabel->setNameLabelFont(font);
    }
    textLabel->getNameLabel()->setStyleSheet(kGrey);
    textLabel->setName(q(entry->wstrName));
    showTranslatedName();
    textLabel->setFixedSize(258, 135);
    textLabel->getNameLabel()->setFixedSize(252, 37);
    textLabel->getNameLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QLabel* d = textLabel->getDescriptionLabel();
    d->setFixedSize(252, 90);
    d->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // setFont copies the font, so a size set later on the shared object, such as the 12 in
    // setName, does not change this label.
    if (font)
        d->setFont(*font);
    d->setStyleSheet(kYellow);
    if (mediaPlayer(entry->iType)) {
        // Both an empty path and the marker .FileNotFound count as no file. The yellow set just
        // above then stays for the hint, while a real path turns the text grey and shows the entry
        // name.
        if (!entry->wstrPath.empty() && entry->wstrPath != L".FileNotFound") {
            d->setStyleSheet(kGreyWidget);
            textLabel->setDescriptionLabelText(q(entry->wstrName));
        } else {
            textLabel->setDescriptionLabelText(tr("File not selected"));
        }
        textLabel->getNameLabel()->setFixedSize(252, 37);
        if (font)
            d->setFont(*font);
    }
}

// Type 4 is headed by its detail text, other types by their name. The label has to exist before
// setName runs, because setName returns at once without it.
void VXAuxOptionItemWidget::doStill() {
    setThumbnail();
    textLabel = new VXTextLabelWidget(entry->iType == 4 ? q(entry->wstrDetail) : q(entry->wstrName));
    setName();
}

// An entry without a picture path gets the default image. View and scene are made once and reused,
// and each call adds a pixmap on top of what the scene holds, so a caller replacing the picture
// clears the scene first, as setTitlerItem does. The picture is not scaled here; the scene
// rectangle matches the view, so anything beyond 240 by 135 is cut off.
void VXAuxOptionItemWidget::setThumbnail() {
    const QString path = entry->wstrThumbnailPath.empty() ? defaultThumbnail : q(entry->wstrThumbnailPath);
    thumbnail = vxtoolkit::storedImage(path);
    if (!thumbnailView) {
        thumbnailView = new QGraphicsView(previewHolder);
        thumbnailView->setStyleSheet(QStringLiteral("background:rgb(51, 51, 51);border: 0px"));
        thumbnailView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        thumbnailView->setFixedSize(240, 135);
        thumbnailView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        thumbnailView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        thumbnailView->setEnabled(false);
    }
    if (!thumbnailScene)
        thumbnailScene = new QGraphicsScene;
    thumbnailScene->addPixmap(QPixmap::fromImage(thumbnail));
    thumbnailScene->setSceneRect(0, 0, 240, 135);
    thumbnailView->setScene(thumbnailScene);
}

void VXAuxOptionItemWidget::setName() {
    if (!entry || !textLabel)
        return;
    if (font) {
        font->setPixelSize(28);
        textLabel->setNameLabelFont(font);
    }
    QLabel* d = textLabel->getDescriptionLabel();
    if (entry->iType == 4) {
        textLabel->setFixedSize(262, 135);
        setTitlerName();
    } else {
        textLabel->setName(q(entry->wstrName));
        showTranslatedName();
        QVector<QString> lines{q(entry->wstrDetail)};
        textLabel->setDescription(lines);
        textLabel->setFixedSize(258, 135);
        textLabel->getNameLabel()->setFixedSize(252, 37);
        d->setFixedSize(252, 90);
        if (mediaPlayer(entry->iType)) {
            if (font)
                font->setPixelSize(28);
            textLabel->getNameLabel()->setFixedSize(252, 37);
            if (font)
                d->setFont(*font);
            if (!entry->wstrPath.empty()) {
                d->setStyleSheet(kGreyWidget);
                textLabel->setDescriptionLabelText(q(entry->wstrName));
            } else {
                d->setStyleSheet(kYellow);
                textLabel->setDescriptionLabelText(tr("File not selected"));
            }
        } else if (!entry->wstrThumbnailPath.empty() || entry->bIsAnimate) {
            d->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (font) {
                // Detail text is set small. The shared font stays at 12 after this, so code that
                // needs 28 must set it again and not rely on an earlier call.
                font->setPixelSize(12);
                d->setFont(*font);
            }
            d->setStyleSheet(kGrey);
        } else {
            // An entry that is not live and has no picture path is shown as missing: the name is
            // blanked and a yellow message takes the description.
            textLabel->IsNotTitler();
            textLabel->setName(QString());
            textLabel->setDescriptionLabelText(tr("File not found"));
            d->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            if (font) {
                font->setPixelSize(28);
                d->setFont(*font);
            }
            d->setStyleSheet(kYellow);
        }
    }
    textLabel->getNameLabel()->setStyleSheet(kGrey);
}

// With a picture path or a live source the name label takes the whole text area and the
// description shrinks to nothing. Otherwise both labels are sized from textLabel, which setName
// has just made 262 wide, so they come out 256 wide. Calling this before that resize would give
// other widths.
void VXAuxOptionItemWidget::setTitlerName() {
    QLabel* d = textLabel->getDescriptionLabel();
    if (!entry->wstrThumbnailPath.empty() || entry->bIsAnimate) {
        QVector<QString> empty{QString()};
        textLabel->setDescription(empty);
        textLabel->setName(q(entry->wstrDetail));
        textLabel->getNameLabel()->setFixedSize(258, 135);
        d->setFixedSize(0, 0);
    } else {
        textLabel->IsNotTitler();
        textLabel->setName(QString());
        textLabel->getNameLabel()->setFixedSize(textLabel->width() - 6, 37);
        d->setFixedSize(textLabel->width() - 6, 90);
        textLabel->setDescriptionLabelText(tr("File not found"));
        d->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        if (font) {
            font->setPixelSize(28);
            d->setFont(*font);
        }
        d->setStyleSheet(kYellow);
    }
}

// A null entry is stored, but the row keeps its old text and picture, since the return comes
// before anything is cleared.
void VXAuxOptionItemWidget::setTitlerItem(Entry e) {
    entry = std::move(e);
    if (!entry)
        return;
    if (thumbnailScene)
        thumbnailScene->clear();
    // An existing thumbnail view is refilled even when the new entry is live, because its scene
    // has just been emptied and would stay blank.
    if (getIsStill() || thumbnailView)
        setThumbnail();
    setName();
}

void VXAuxOptionItemWidget::setAuxName(std::wstring name) {
    if (!entry || !textLabel)
        return;
    entry->wstrName = std::move(name);
    if (font) {
        font->setPixelSize(28);
        textLabel->setNameLabelFont(font);
    }
    textLabel->setName(q(entry->wstrName));
}

// Only the stored path changes here. The description follows when changeSystemLanguage next
// rebuilds the text.
void VXAuxOptionItemWidget::setFilePath(std::wstring path) {
    if (entry)
        entry->wstrPath = std::move(path);
}

// The three known states must match exactly, brackets included, and are shown translated without
// them. Any other text leaves the list empty, so setDescription receives no lines.
void VXAuxOptionItemWidget::setVideoFormatInfo(QString text) {
    if (!textLabel)
        return;
    formatLines.clear();
    if (text == QLatin1String("(No Signal)"))
        formatLines.append(tr("No Signal"));
    else if (text == QLatin1String("(Format Mismatch)"))
        formatLines.append(tr("Format Mismatch"));
    else if (text == QLatin1String("(HDCP)"))
        formatLines.append(tr("HDCP"));
    if (font) {
        font->setPixelSize(28);
        textLabel->getDescriptionLabel()->setFont(*font);
    }
    textLabel->setDescription(formatLines);
}

// The labels hold finished strings and do not follow a language change by themselves, so name and
// hints are set again from the entry.
void VXAuxOptionItemWidget::changeSystemLanguage() {
    if (!entry || !textLabel)
        return;
    QLabel* d = textLabel->getDescriptionLabel();
    if (font) {
        font->setPixelSize(28);
        textLabel->setNameLabelFont(font);
    }
    textLabel->setName(entry->iType == 4 ? q(entry->wstrDetail) : q(entry->wstrName));
    if (font)
        d->setFont(*font);
    showTranslatedName();
    if (mediaPlayer(entry->iType)) {
        textLabel->getNameLabel()->setFixedSize(252, 37);
        if (!entry->wstrPath.empty()) {
            d->setStyleSheet(kGreyWidget);
            textLabel->setDescriptionLabelText(q(entry->wstrName));
        } else {
            d->setStyleSheet(kYellow);
            textLabel->setDescriptionLabelText(tr("File not selected"));
        }
    } else if (entry->wstrThumbnailPath.empty() && !entry->bIsAnimate) {
        textLabel->IsNotTitler();
        textLabel->setName(QString());
        textLabel->getNameLabel()->setFixedSize(252, 37);
        textLabel->setDescriptionLabelText(tr("File not found"));
    }
}

void VXAuxOptionItemWidget::setItemDefaultStyle() {
    setSelected(false);
    setStyleSheet(getFocusState() ? AUXDef::DEFAULT_FOCUS : AUXDef::CHILD_DEFAULT);
}

void VXAuxOptionItemWidget::setItemSelectedStyle() {
    setSelected(true);
    setStyleSheet(getFocusState() ? kSelectedFocus : kSelected);
}

// The constructor picks its look from bSpare, so the current focus and selection are carried over
// afterwards. Focus goes first because the style setters read it. Text set through
// setVideoFormatInfo is not carried over, as the copy is rebuilt from the entry.
VXBaseItemWidget* VXAuxOptionItemWidget::clone() {
    auto* c = new VXAuxOptionItemWidget(shareWidget, entry, font, parentWidget());
    c->setFocusState(getFocusState());
    if (isSelected())
        c->setItemSelectedStyle();
    else
        c->setItemDefaultStyle();
    return c;
}

bool VXAuxOptionItemWidget::getPopupWidgetState() const {
    QWidget* p = QApplication::activePopupWidget();
    return p && !p->isHidden();
}

bool VXAuxOptionItemWidget::getModalWidgetState() const {
    QWidget* m = QApplication::activeModalWidget();
    // A modal dialog that contains this row does not count; only one opened over it does.
    return m && !m->isHidden() && m != window();
}

void VXAuxOptionItemWidget::slotDeleteAux() {
    setItemDefaultStyle();
}

// While a popup or another modal window is open the row stays marked as focused and keeps its
// look. Otherwise the flag is cleared before restyling, since the style setters choose the focus
// variant from it.
void VXAuxOptionItemWidget::slotLostFocus() {
    if (getModalWidgetState() || getPopupWidgetState()) {
        setFocusState(true);
        return;
    }
    setFocusState(false);
    if (isSelected())
        setItemSelectedStyle();
    else
        setItemDefaultStyle();
}
