// The title file side of the canvas scene: loading a title, closing it, saving it after every step,
// and the thumbnails.
#include <titler/CanvasScene.h>

#include <titler/CanvasController.h>
#include <titler/GraphicsPixmap.h>
#include <titler/GraphicsText.h>
#include <titler/MessageBoxController.h>
#include <titler/ThumbnailRender.h>

#include <vxinputcontext/VXInputContext.h>

#include <cmnfw/ILogManager.h>

#include <QFile>
#include <QGraphicsView>

#include <cmath>

namespace {
// An empty name passes, since only a slash and the two dot names are refused: "a.png" and ""
// return true, "sub/a.png" and ".." return false.
bool isOneFileName(const std::string& name) {
    return name.find('/') == std::string::npos && name != "." && name != "..";
}
bool finite(float v) {
    return std::isfinite(v);
}
} // namespace

// Checks a title before anything of it is copied or drawn, and stops at the first failure, with
// the reason in why unless that is null. The archive is read without a null test, so the caller
// has to make one first, as slotUpdateArchive() does.
bool CanvasScene::archiveIsDrawable(const Archive* archive, QString* why) {
    auto refuse = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const std::vector<TText*> texts = archive->getText();
    if (texts.size() > 4)
        return refuse("more than four text objects");
    bool held[5] = {false, false, false, false, false};
    for (const TText* t : texts) {
        const int id = t->getTextObjectID();
        if (id < 1 || id > 4)
            return refuse("text object id outside 1-4");
        if (held[id])
            return refuse("text object id repeated");
        held[id] = true;
        if (QString::fromUtf8(t->getText().c_str()).toUcs4().size() > GraphicsText::MAX_CHARS)
            return refuse("text over 300 characters");
        if (!finite(t->getXValue()) || !finite(t->getYValue()) || !finite(t->getZValue()))
            return refuse("text position not finite");
        for (const TextStyle* run : t->getTextItems())
            if (run->getFontSize() <= 0 || run->getFontSize() > 999)
                return refuse("font size outside 1-999");
    }
    if (!finite(archive->getBgPointX()) || !finite(archive->getBgPointY()) || !finite(archive->getBgPointZ()))
        return refuse("background position not finite");
    for (const std::string& name : {archive->getThumbnailSmall(), archive->getThumbnailBlack(),
                                    archive->getThumbnailBig(), archive->getThumbnailMiddle()})
        if (!isOneFileName(name))
            return refuse("thumbnail name is not one file name");
    // A background may also be empty or a path from the root. The empty test stands first because
    // front() on an empty string is undefined.
    for (const std::string& name : {archive->getBgResource(), archive->getBgResourceBig()})
        if (!name.empty() && name.front() != '/' && !isOneFileName(name))
            return refuse("background name is not one file name");
    return true;
}

// More than a test: for null it also finishes the empty canvas, drawing the safe area if it is
// switched on and sending the button signal with true, so the caller has nothing left to do but
// return.
bool CanvasScene::archiveIsNull(const Archive* archive) {
    if (archive)
        return false;
    if (mSafeAreaVisible)
        drawSafeAreaRect();
    emit signalDisableNewTextButton(true);
    return true;
}

// The order matters. The old title is taken down while mArchive and mTitleLoaded still describe
// it, then both are reset, and the new archive is checked before it is copied. A null or refused
// archive therefore leaves an empty record with mTitleLoaded false, and saveArchive() writes
// nothing.
void CanvasScene::slotUpdateArchive(const Archive* archive) {
    savePreviousArchiveInfo();
    mTitleLoaded = false;
    *mArchive = Archive();
    QString why;
    if (archive && !archiveIsDrawable(archive, &why)) {
        LOG_USER_OPERATE(L"Titler", 400,
                         (L"Title not loaded (" + why.toStdWString() + L"): ") +
                             QString::fromUtf8(archive->getPath().c_str()).toStdWString());
        archive = nullptr;
    }
    if (archiveIsNull(archive))
        return;
    *mArchive = *archive;
    mTitleLoaded = true;
    emit signalDisableNewTextButton(false);
    resetLastFontInfo();

    const QString background = mArchive->getFullPathOfBgResource();
    if (!background.isEmpty())
        addCGraphicsPixmapItem(background, QPointF(mArchive->getBgPointX(), mArchive->getBgPointY()),
                               mArchive->getBgPointZ());

    // Each text becomes two items: an outer one with the position and the depth, and inside it the
    // one with the characters, at (0, 0). For a record at (200, 100) the outer item is put there,
    // and the inner one's scenePos() is (200, 100) too.
    for (TText* record : mArchive->getText()) {
        mParentObject = new GraphicsText(true, nullptr, this);
        mParentObject->setPos(record->getXValue(), record->getYValue());
        mParentObject->setZValue(record->getZValue());
        GraphicsText* item = new GraphicsText(record, 0, mParentObject, nullptr);
        mNewItem = item;
        item->setZValue(record->getZValue());
        connectSignalAndSlot(item);
        item->setInputLanguage(mInputLanguageIndex);
        item->setPos(0, 0);
        // Has to follow connectSignalAndSlot(): laying out a run whose font is not installed emits
        // a signal, which a connection made afterwards would miss.
        item->initShowText();
        mTextItems.append(item);
    }
    mTopZ = getTextObjectMaxZValue();

    // Looked at after the loop, so a title gives one message at most here, not one per text. With
    // the window visible the archive is saved as well, because runs now hold their replacement
    // fonts; otherwise the message goes out as a signal.
    if (mDefaultFontMessagePending) {
        mDefaultFontMessagePending = false;
        if (windowIsVisible()) {
            MessageBoxController::getInstance()->postMessage(MessageDef::ID_0016, mDefaultFontMessage);
            saveArchive();
            mBigThumbnailDue = true;
        } else {
            emit signalHasMessageToShowInformation(true, mDefaultFontMessage);
        }
    }
    if (mSafeAreaVisible)
        drawSafeAreaRect();
}

void CanvasScene::addCGraphicsPixmapItem(const QString& path, QPointF at, double z) {
    mBackground = new GraphicsPixmap(path);
    addItem(mBackground);
    mBackground->setPos(at);
    mBackground->setZValue(z);
    emit signalPixmapItemInserted(mBackground);
}

void CanvasScene::savePreviousArchiveInfo() {
    if (itemIsEditorInteraction()) {
        clearItemsSelectionAndFocus();
        slotDeleteEmptyItems();
        disableTextPropertyArea();
        if (VXInputContext* context = VXInputContext::instance())
            context->dummyCloseSoftKeyBoardWindow();
    } else if (itemIsSelectionMode()) {
        clearItemsSelectionMode();
        slotDeleteEmptyItems();
        disableTextPropertyArea();
    }
    mDefaultFontMessagePending = false;
    // clear() deletes the items, so pointers to them have to go before it, and mTextItems, which
    // still lists them, is emptied right after.
    dropItemReferences();
    QGraphicsScene::clear();
    mTextItems.clear();
}

bool CanvasScene::windowIsVisible() const {
    for (QGraphicsView* view : views())
        if (view->window()->isVisible())
            return true;
    return false;
}

void CanvasScene::saveArchive() {
    // A loaded title is written whatever is left on it: with its last object deleted it is written
    // with no text objects, so the object does not come back when the title is opened again.
    if (!mTitleLoaded)
        return;
    const QString path = QString::fromUtf8(mArchive->getPath().c_str());
    saveArchiveXML(path);
}

// Rebuilds the texts of the record from the canvas. Outer items are skipped, as the inner one
// carries the text and its scenePos() already includes the outer position. getTextList() makes a
// new copy on each call, and these copies replace the texts mArchive held.
void CanvasScene::saveArchiveXML(const QString& path) {
    std::vector<TText*> texts;
    for (QGraphicsItem* entry : enableItems()) {
        if (entry->type() == GraphicsText::Type) {
            GraphicsText* item = static_cast<GraphicsText*>(entry);
            if (item->isParentObject())
                continue;
            TText* copy = item->getTextList();
            const QPointF at = item->scenePos();
            copy->setXValue(float(at.x()));
            copy->setYValue(float(at.y()));
            copy->setZValue(item->getItemTText()->getZValue());
            texts.push_back(copy);
        } else if (entry->type() == GraphicsPixmap::Type) {
            mArchive->setBgPointX(float(entry->scenePos().x()));
            mArchive->setBgPointY(float(entry->scenePos().y()));
            mArchive->setBgPointZ(float(entry->zValue()));
        }
    }
    mArchive->releaseVectorText();
    mArchive->setText(texts);
    const int result = mController->saveArchiveChange(path, mArchive.get());
    if (result != 1 && !path.isEmpty()) {
        // The file keeps its last good content; the changes stay marked so that the next step
        // writes them all, and no picture is made of a title that is not on disk.
        mContentsChanged = true;
        mBigThumbnailDue = true;
        MessageBoxController::getInstance()->postMessage(MessageDef::ID_3012, tr("File"));
        return;
    }
    mThumbnailRender->makeThumbnail(mArchive.get(), false);
    mContentsChanged = false;
}

void CanvasScene::slotSaveArchive(GraphicsText* item) {
    saveArchive();
    mBigThumbnailDue = true;
    if (item)
        item->update();
}

void CanvasScene::createThumnailPicture() {
    mThumbnailRender->makeThumbnail(mArchive.get(), false);
    mBigThumbnailDue = true;
}

// The flag falls whether or not a picture was made, so a title whose file does not exist is not
// tried again until a later step marks the picture as due.
void CanvasScene::slotMakeSceneThumnail() {
    if (mBigThumbnailDue && QFile::exists(QString::fromUtf8(mArchive->getPath().c_str())))
        mThumbnailRender->makeThumbnail(mArchive.get(), true);
    mBigThumbnailDue = false;
}
