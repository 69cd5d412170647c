/*
 * Shows one title as a row: an optional picture on the left and a stack of text labels on the
 * right. A row made with a mode starts without its picture, and in list mode without its text too,
 * until initArchiveItemChildWidget builds both; the other constructor builds them at once. Texts
 * flow from the title through setTextArea into the labels, which are made once and refilled on
 * later updates. The title is borrowed, except in a clone, which keeps its own copy. The font
 * family is one static value shared by the rows.
 */
#include <titler/ArchiveItem.h>
#include <vxtoolkit/VXStoredImage.h>

#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QVBoxLayout>

const QPoint ArchiveItem::LEFT_CHILD_POS(3, 2);
const QPoint ArchiveItem::RIGHT_CHILD_POS(250, 2);
QString ArchiveItem::SYSTEM_FONT_FAMILY = QStringLiteral("KDT");

ArchiveItem::ArchiveItem(int mode, Archive* title, QWidget* parent)
    : VXBaseItemWidget(parent), mArchiveData(title), mMode(mode) {
    if (mMode == TEMPLATE_MODE)
        setFixedSize(RIGHT_CHILD_WIDTH, WIDGET_HEIGHT);
    else
        setFixedSize(WIDGET_WIDTH, WIDGET_HEIGHT);
    setFocusPolicy(Qt::NoFocus);
    if (mMode == TEMPLATE_MODE)
        initArchiveItemTextAreaWidget();
    createWidget();
}

ArchiveItem::ArchiveItem(Archive* title, QWidget* parent)
    : VXBaseItemWidget(parent), mArchiveData(title), mMode(LIST_MODE) {
    setFixedSize(WIDGET_WIDTH, WIDGET_HEIGHT);
    setFocusPolicy(Qt::NoFocus);
    initArchiveItemChildWidget();
    createWidget();
}

// Labels are deleted before the text area that parents them, so Qt does not delete them a second
// time, and the view goes before the scene it shows. The title pointer is merely dropped, since
// the row borrows it.
ArchiveItem::~ArchiveItem() {
    qDeleteAll(mLabels);
    mLabels.clear();
    delete mTextArea;
    mTextArea = nullptr;
    delete mPictureView;
    mPictureView = nullptr;
    delete mPictureScene;
    mPictureScene = nullptr;
    mArchiveData = nullptr;
}

void ArchiveItem::initArchiveItemChildWidget() {
    // ArchiveList queues this call for rows that may be filled already; a second run would put
    // another view and text area over the first.
    if (mPictureView)
        return;
    QImage picture;
    const QString small = mArchiveData ? mArchiveData->getFullPathOfThumbnailSmall() : QString();
    if (!small.isEmpty())
        picture = vxtoolkit::storedImage(small);
    mPictureScene = new QGraphicsScene;
    mPictureScene->addPixmap(QPixmap::fromImage(picture));
    mPictureScene->setBackgroundBrush(QBrush(QPixmap(QStringLiteral(":/checker"))));
    mPictureView = new QGraphicsView(mPictureScene, this);
    mPictureView->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    mPictureView->setFocusPolicy(Qt::NoFocus);
    mPictureView->setEnabled(false);
    mPictureView->setFixedSize(LEFT_CHILD_WIDTH, CHILD_HEIGHT);
    mPictureView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mPictureView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mPictureView->setStyleSheet(QStringLiteral("border:0;"));
    mPictureView->setSceneRect(0, 0, LEFT_CHILD_WIDTH, CHILD_HEIGHT);
    initTextAreaWidget();
    setChild(mPictureView, ChildPosLeft);
    setChild(mTextArea, ChildPosRight);
    mPictureView->move(LEFT_CHILD_POS);
    mTextArea->move(RIGHT_CHILD_POS);
    // Qt leaves a child hidden when it joins a parent that is already on screen, and rows can be
    // filled that late.
    mPictureView->show();
    mTextArea->show();
}

void ArchiveItem::initArchiveItemTextAreaWidget() {
    initTextAreaWidget();
    setChild(mTextArea, ChildPosRight);
    mTextArea->show();
    mTextArea->setObjectName(QStringLiteral("mTextWidget"));
    mTextArea->setStyleSheet(QStringLiteral(" QWidget#mTextWidget { background:rgb(38, 38, 38); }"));
}

static QList<TText*> textsOf(const Archive* title) {
    QList<TText*> out;
    if (title)
        for (TText* t : title->getText())
            out.append(t);
    return out;
}

void ArchiveItem::initTextAreaWidget() {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    mTextArea = new QWidget;
    mTextArea->setLayout(layout);
    mTextArea->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    mTextArea->setFocusPolicy(Qt::NoFocus);
    mTextArea->setFixedSize(RIGHT_CHILD_WIDTH, CHILD_HEIGHT);
    setTextArea(layout, textsOf(mArchiveData));
}

std::string ArchiveItem::getArchiveDataPath() const {
    return mArchiveData ? mArchiveData->getPath() : std::string();
}

void ArchiveItem::updateArchiveData(Archive* title) {
    if (!title || !mArchiveData)
        return;
    *mArchiveData = *title;
}

// The texts come from the stored title, so updateArchiveData has to run first, as
// ArchiveList::refreshBaseItem does.
void ArchiveItem::updateContents(QImage picture) {
    updateLeftChild(picture);
    updateRightChild();
}

void ArchiveItem::updateLeftChild(QImage picture) {
    if (!getLeftChild() || !mPictureScene || !mPictureView)
        return;
    QGraphicsPixmapItem* item = mPictureScene->addPixmap(QPixmap::fromImage(picture));
    mPictureView->update();
    mPictureView->viewport()->update();
    clearPreviousPixmapItem(item, mPictureScene);
}

void ArchiveItem::updateRightChild() {
    QWidget* right = getRightChild();
    if (!right)
        return;
    auto* layout = qobject_cast<QVBoxLayout*>(right->layout());
    if (layout)
        setTextArea(layout, textsOf(mArchiveData));
}

void ArchiveItem::setTextArea(QVBoxLayout* layout, QList<TText*> texts) {
    if (mLabels.isEmpty())
        createLabelList(layout);
    // Old lines are wiped first because the writers below touch just the labels they need: going
    // from three texts to one could leave stale lines. Setting the font again lets a changed
    // family reach existing rows.
    for (QLabel* line : mLabels) {
        line->clear();
        setLabelFont(line);
    }
    if (texts.size() == 1)
        setOneTextArea(texts);
    else if (texts.size() > 1)
        setManyTextArea(texts, texts.size());
}

// Spreads one text over the labels. If "ABCDEFGHIJ" is cut to "ABCDE…", the result has 6
// characters, so the label gets "ABCDEF" and "GHIJ" goes on to the next; the last label keeps its
// ellipsis.
void ArchiveItem::setOneTextArea(QList<TText*> texts) {
    QString s = QString::fromStdString(texts.first()->getText()).simplified();
    for (int i = 0; i < mLabels.size() && i < LEFT_CHILD_LABEL_COUNT; ++i) {
        QLabel* line = setLabelText(s, mLabels[i]);
        const int a = line->text().length();
        if (a >= s.length() || i == LEFT_CHILD_LABEL_COUNT - 1)
            break;
        line->setText(s.left(a));
        s = s.mid(a);
    }
}

// The list is passed by value, so sorting leaves the title's own order alone. Ids 3, 1, 2 are
// shown as 1, 2, 3, one elided text per label, and texts beyond the last label are not shown.
void ArchiveItem::setManyTextArea(QList<TText*> texts, int count) {
    // Neighbour swaps keep texts of one id in their stored order.
    for (int end = texts.size() - 1; end > 0; --end)
        for (int k = 0; k < end; ++k)
            if (texts[k]->getTextObjectID() > texts[k + 1]->getTextObjectID())
                texts.swapItemsAt(k, k + 1);
    for (int j = 0; j < LEFT_CHILD_LABEL_COUNT && j < count && j < mLabels.size(); ++j)
        setLabelText(QString::fromStdString(texts[j]->getText()).simplified(), mLabels[j]);
}

void ArchiveItem::createLabelList(QVBoxLayout* layout) {
    layout->setSpacing(0);
    for (int i = 0; i < LEFT_CHILD_LABEL_COUNT; ++i) {
        auto* line = new QLabel;
        setLabelProperty(line);
        layout->addWidget(line);
        mLabels.append(line);
    }
    layout->addStretch();
}

void ArchiveItem::setLabelProperty(QLabel* line) {
    line->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    if (mMode == TEMPLATE_MODE) {
        line->setStyleSheet(QStringLiteral(" background: transparent; color:rgb(178, 178, 178);"));
        setLabelFont(line);
        line->setFixedSize(250, 24);
    } else {
        line->setStyleSheet(QStringLiteral(" background: transparent; color:rgb(220, 220, 220);"));
        setLabelFont(line);
        line->setFixedSize(DISPLY_TEXT_SIZE_LENTH, LABEL_HEIGHT);
    }
    line->setContentsMargins(0, -4, 0, 0);
    line->setFocusPolicy(Qt::NoFocus);
    line->setEnabled(false);
}

void ArchiveItem::setLabelFont(QLabel* line) {
    QFont f(SYSTEM_FONT_FAMILY);
    f.setPixelSize(DISPLY_TEXT_SIZE);
    line->setFont(f);
}

// Needs the font and fixed width to be set already, since both decide the cut: a text 300 pixels
// wide is elided on a 250 pixel template label.
QLabel* ArchiveItem::setLabelText(QString text, QLabel* line) {
    line->setText(text);
    const QFontMetrics metrics(line->font());
    if (metrics.horizontalAdvance(text) > line->width()) {
        line->clear();
        line->setText(metrics.elidedText(text, Qt::ElideRight, line->width()));
    }
    return line;
}

void ArchiveItem::clearPreviousPixmapItem(QGraphicsPixmapItem* keep, QGraphicsScene* scene) {
    if (!keep || !scene)
        return;
    // items() returns a copy of the list, so deleting inside the loop does not disturb the walk;
    // removeItem hands the item to the caller, who must delete it.
    for (QGraphicsItem* item : scene->items()) {
        if (item == keep)
            continue;
        scene->removeItem(item);
        delete item;
    }
}

void ArchiveItem::setSystemFontFamily(QString family) {
    SYSTEM_FONT_FAMILY = family;
}

VXBaseItemWidget* ArchiveItem::clone() {
    // Moving the unique_ptr later does not change the address the new row already holds, so the
    // clone keeps its title after the original's is deleted.
    auto copy = std::make_unique<Archive>(mArchiveData ? *mArchiveData : Archive());
    auto* item = new ArchiveItem(copy.get(), parentWidget());
    item->mOwnedCopy = std::move(copy);
    item->setStyleSheet(
        QString::fromLatin1(isSelected() ? OPERATE_AND_SELECT_STATE : OPERATE_AND_UN_SELECT_STATE));
    return item;
}
