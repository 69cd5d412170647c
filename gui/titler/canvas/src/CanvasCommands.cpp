/*
 * Carries out the canvas's undoable changes: creating, deleting, editing and moving a text object.
 * A command remembers its object by record id and looks it up again at each run, because undoing a
 * deletion builds new items and old pointers no longer lead to the object. Each change calls
 * saveArchiveFlag first, then alters the scene, then repaints and saves through finish. A kept
 * record becomes an object again through rebuild.
 */
#include <titler/CanvasCommands.h>

#include <titler/CanvasScene.h>
#include <titler/GraphicsText.h>

#include <QObject>

int EditTextCommand::mRedoButtonClickedFlag = 0;

namespace canvascommands {

// Walks the enabled items only, so an object that deleteItem has disabled is not found although it
// is still in the scene.
GraphicsText* findItem(CanvasScene* scene, int objectId) {
    for (QGraphicsItem* entry : scene->enableItems()) {
        if (entry->type() != GraphicsText::Type)
            continue;
        GraphicsText* item = static_cast<GraphicsText*>(entry);
        if (item->isParentObject())
            continue;
        if (item->getItemTText()->getTextObjectID() == objectId)
            return item;
    }
    return nullptr;
}

// Position and depth go to the parent object; the child stays at 0,0 inside it.
GraphicsText* rebuild(CanvasScene* scene, TText* record, TText& style) {
    GraphicsText* parent = new GraphicsText(true, nullptr, scene);
    parent->setPos(record->getXValue(), record->getYValue());
    parent->setZValue(record->getZValue());
    GraphicsText* item = new GraphicsText(false, parent, nullptr);
    scene->connectSignalAndSlot(item);
    item->setLastAlpaTextStyleValue(style);
    item->resetDocument(record, 0);
    // The getter's list is changed as a copy and set back. Without this the object would be
    // missing from the scene's list, and its id would be given out again.
    QList<GraphicsText*> items = scene->getTextItemList();
    items.append(item);
    scene->setTextItemList(items);
    item->setPos(0, 0);
    item->setZValue(record->getZValue());
    item->changeItemToSolidLineState();
    return parent;
}

} // namespace canvascommands

namespace {
void finish(CanvasScene* scene) {
    scene->update(QRectF());
    scene->saveArchive();
}
} // namespace

// The object is created right here, by initCGraphicsTextItem; the command keeps only the id.
CreateItemCommand::CreateItemCommand(CanvasScene* scene, QUndoCommand* parent)
    : QUndoCommand(parent), mScene(scene), mObjectId(scene->initCGraphicsTextItem()) {}

CreateItemCommand::~CreateItemCommand() {
    delete mSnapshot;
}

void CreateItemCommand::redo() {
    mScene->saveArchiveFlag();
    // The redo that runs on the push finds no snapshot and builds nothing. Only an undo leaves one
    // behind.
    if (mSnapshot) {
        mLastParent = canvascommands::rebuild(mScene, mSnapshot, mLastStyle);
        delete mSnapshot;
        mSnapshot = nullptr;
    }
    finish(mScene);
}

void CreateItemCommand::undo() {
    mScene->saveArchiveFlag();
    if (GraphicsText* item = canvascommands::findItem(mScene, mObjectId)) {
        delete mSnapshot;
        // Taken before deleteItem, so a redo brings back the text as it was at the undo. The
        // caller owns this copy.
        mSnapshot = item->getTextList();
        mLastStyle = *item->getLastAlpaTextStyleValue();
        mScene->deleteItem(item);
    }
    finish(mScene);
}

DeleteItemCommand::DeleteItemCommand(CanvasScene* scene, TText* record, QUndoCommand* parent)
    : QUndoCommand(parent), mScene(scene), mRecord(new TText(*record)) {}

DeleteItemCommand::~DeleteItemCommand() {
    delete mRecord;
}

void DeleteItemCommand::redo() {
    mScene->saveArchiveFlag();
    // The constructor gets only the record, so the last style is picked up here, before the object
    // goes.
    if (GraphicsText* item = canvascommands::findItem(mScene, mRecord->getTextObjectID())) {
        mLastStyle = *item->getLastAlpaTextStyleValue();
        mScene->deleteItem(item);
    }
    finish(mScene);
}

void DeleteItemCommand::undo() {
    mScene->saveArchiveFlag();
    // The record is kept after the rebuild: its id lets the next redo find the new item.
    mLastParent = canvascommands::rebuild(mScene, mRecord, mLastStyle);
    finish(mScene);
}

EditTextCommand::EditTextCommand(TText* before, TText* after, TText* styleBefore, TText* styleAfter,
                                 CanvasScene* scene, QUndoCommand* parent)
    : QUndoCommand(parent), mScene(scene), mBefore(new TText(*before)), mAfter(new TText(*after)),
      mStyleBefore(*styleBefore), mStyleAfter(*styleAfter) {
    // The flag is shared by all edit commands. QUndoStack::push calls redo at once, so a new
    // command sets 0 and that first redo leaves the canvas alone; later redos find 1 and apply the
    // record.
    mRedoButtonClickedFlag = 0;
}

EditTextCommand::~EditTextCommand() {
    releaseTTextPointerSpace(mBefore);
    releaseTTextPointerSpace(mAfter);
}

void EditTextCommand::apply(TText* record, TText& style) {
    mItem = canvascommands::findItem(mScene, record->getTextObjectID());
    if (!mItem)
        return;
    mItem->setLastAlpaTextStyleValue(style);
    mItem->resetDocument(record, 0);
    mItem->changeItemToSolidLineState();
}

void EditTextCommand::redo() {
    mScene->saveArchiveFlag();
    if (mRedoButtonClickedFlag == 0) {
        // The push's redo: the edit already stands on the canvas.
        setText(QObject::tr("edit redo"));
        finish(mScene);
        mRedoButtonClickedFlag = 1;
        return;
    }
    apply(mAfter, mStyleAfter);
    finish(mScene);
    setText(QObject::tr("edit redo"));
}

void EditTextCommand::undo() {
    mScene->saveArchiveFlag();
    apply(mBefore, mStyleBefore);
    finish(mScene);
    setText(QObject::tr("edit undo"));
}

MoveItemCommand::MoveItemCommand(CanvasScene* scene, int id, QPointF before, QPointF after,
                                 QUndoCommand* parent)
    : QUndoCommand(parent), mScene(scene), mObjectId(id), mBefore(before), mAfter(after) {}

void MoveItemCommand::moveTo(QPointF position) {
    mScene->saveArchiveFlag();
    mItem = canvascommands::findItem(mScene, mObjectId);
    if (mItem) {
        // This is the item's own record, not a copy; record and parent object must name the same
        // position.
        mRecord = mItem->getItemTText();
        mRecord->setXValue(float(position.x()));
        mRecord->setYValue(float(position.y()));
        if (GraphicsText* parent = CanvasScene::getParentItem(mItem))
            parent->setPos(position);
        mItem->setPos(0, 0);
        mItem->changeItemToSolidLineState();
    }
    finish(mScene);
}
