// The canvas's undo steps: creating, deleting, editing and moving a text object. Each finds its object
// anew by id among the enabled items, repaints the scene and saves the title on every undo and redo.
#pragma once

#include <titlemodel/TText.h>

#include <QPointF>
#include <QUndoCommand>

class CanvasScene;
class GraphicsText;

class CreateItemCommand : public QUndoCommand {
public:
    CreateItemCommand(CanvasScene* scene, QUndoCommand* parent = nullptr);
    ~CreateItemCommand() override;
    void undo() override;
    void redo() override;
    int objectId() const { return mObjectId; }

private:
    CanvasScene* mScene;
    TText* mSnapshot = nullptr;
    TText mLastStyle;
    int mObjectId;
    GraphicsText* mLastParent = nullptr;
};

class DeleteItemCommand : public QUndoCommand {
public:
    DeleteItemCommand(CanvasScene* scene, TText* record, QUndoCommand* parent = nullptr);
    ~DeleteItemCommand() override;
    void undo() override;
    void redo() override;

private:
    CanvasScene* mScene;
    TText* mRecord;
    TText mLastStyle;
    GraphicsText* mLastParent = nullptr;
};

class EditTextCommand : public QUndoCommand {
public:
    EditTextCommand(TText* before, TText* after, TText* styleBefore, TText* styleAfter, CanvasScene* scene,
                    QUndoCommand* parent = nullptr);
    ~EditTextCommand() override;
    void undo() override;
    void redo() override;
    static void releaseTTextPointerSpace(TText* text) { delete text; }

    // One for the class: cleared by every new command, set by the first redo after it (the push's).
    static int mRedoButtonClickedFlag;

private:
    void apply(TText* record, TText& style);

    CanvasScene* mScene;
    TText* mBefore;
    TText* mAfter;
    TText mStyleBefore;
    TText mStyleAfter;
    GraphicsText* mItem = nullptr;
};

class MoveItemCommand : public QUndoCommand {
public:
    MoveItemCommand(CanvasScene* scene, int id, QPointF before, QPointF after,
                    QUndoCommand* parent = nullptr);
    void undo() override { moveTo(mBefore); }
    void redo() override { moveTo(mAfter); }

private:
    void moveTo(QPointF position);

    CanvasScene* mScene;
    int mObjectId;
    QPointF mBefore;
    QPointF mAfter;
    GraphicsText* mItem = nullptr;
    TText* mRecord = nullptr;
};

// The frame every step runs in, and the search by object id (the first enabled text item, parents
// skipped, in the scene's order).
namespace canvascommands {
GraphicsText* findItem(CanvasScene* scene, int objectId);
GraphicsText* rebuild(CanvasScene* scene, TText* record, TText& style);
} // namespace canvascommands
