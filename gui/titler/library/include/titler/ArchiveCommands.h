// The saved-title list's undoable changes: deleting, moving, pasting (or making from a template) and
// selecting a title. They work through the list's own operations, keep the folder's order file and the
// back-end in step, and never delete a row or a title file: a deleted row stays alive for its undo.
#pragma once

#include <QUndoCommand>

class Archive;
class ArchiveItem;
class ArchiveList;

class DeleteArchiveCommand : public QUndoCommand {
public:
    DeleteArchiveCommand(ArchiveList* list, ArchiveItem* item, int position, bool reselect,
                         QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;

private:
    ArchiveList* mList;
    ArchiveItem* mItem;
    int mPosition;
    bool mReselect;
    bool mWasNew = false;
};

class MoveArchiveCommand : public QUndoCommand {
public:
    MoveArchiveCommand(ArchiveList* list, ArchiveItem* item, int from, int to,
                       QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;

private:
    void moveTo(int position);

    ArchiveList* mList;
    ArchiveItem* mItem;
    int mFrom;
    int mTo;
    bool mFirstRedo = true;
};

class PasteArchiveCommand : public QUndoCommand {
public:
    PasteArchiveCommand(ArchiveList* list, Archive* title, int insertPosition, int reselectPosition,
                        QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    ArchiveItem* item() const { return mItem; }

private:
    ArchiveList* mList;
    ArchiveItem* mItem;
    int mInsertPosition;
    int mReselectPosition;
    bool mFirstRedoDone = false;
};

class FocusArchiveCommand : public QUndoCommand {
public:
    static constexpr int FOCUS_COMMAND_ID = 1;

    FocusArchiveCommand(ArchiveList* list, ArchiveItem* newItem, ArchiveItem* previousItem,
                        QUndoCommand* parent = nullptr);
    void undo() override;
    void redo() override;
    int id() const override { return FOCUS_COMMAND_ID; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void show(ArchiveItem* from, ArchiveItem* to);

    ArchiveList* mList;
    ArchiveItem* mNewItem;
    ArchiveItem* mPreviousItem;
    bool mFirstRedo = true;
};
