/*
 * Carries out deleting, moving, pasting and selecting titles in the list as undoable steps. Each
 * command holds on to its ArchiveItem and takes it out of the list or puts it back, so the same
 * item serves repeated undo and redo. Every change of the list is followed by saving its order;
 * delete and paste also report the title as removed or added and keep the edit context's record of
 * new files in step. Move and focus do nothing on their first redo.
 */
#include <titler/ArchiveCommands.h>

#include <titler/ArchiveItem.h>
#include <titler/ArchiveList.h>
#include <titler/EditContextController.h>
#include <titler/EditTitlerController.h>

#include <payload/FileManagerDefine.h>

#include <QString>

#include <string>

namespace {
std::wstring fileNameOf(const ArchiveItem* item) {
    const std::string path = item->getArchiveDataPath();
    // Without a "/" rfind() gives npos, and npos + 1 wraps to 0, so the whole path is taken as the
    // name.
    return ArchiveController::fromPath(path.substr(path.rfind('/') + 1)).toStdWString();
}

void report(FileManagerDefine::_emTITLECHANGE_TYPE type, const ArchiveItem* item) {
    EditTitlerController::getInstance()->changeTitlerStatus(
        type, ArchiveController::fromPath(item->getArchiveDataPath()));
}
} // namespace

DeleteArchiveCommand::DeleteArchiveCommand(ArchiveList* list, ArchiveItem* item, int position, bool reselect,
                                           QUndoCommand* parent)
    : QUndoCommand(parent), mList(list), mItem(item), mPosition(position), mReselect(reselect) {}

void DeleteArchiveCommand::redo() {
    mList->takeArchiveItem(mItem);
    mList->saveArchiveListOrder();
    report(FileManagerDefine::TITLECHANGE_DELETE, mItem);
    EditContextController* context = EditContextController::getInstance();
    // Remembered for undo(), which puts the name back in the record only if it was there before
    // the delete.
    mWasNew = context->isNewCreateFile(fileNameOf(mItem));
    if (mWasNew)
        context->deleteFilePath(fileNameOf(mItem));
    // The item that moved up into the gap is selected, or the new last one: deleting position 4 of
    // 5 leaves a count of 4, so min(4, 3) selects 3. An emptied list gives -1.
    if (mReselect)
        mList->selectArchive(qMin(mPosition, mList->count() - 1));
}

void DeleteArchiveCommand::undo() {
    mList->putArchiveItem(mItem, mPosition);
    mList->saveArchiveListOrder();
    if (mReselect)
        mList->selectArchive(mPosition);
    if (mWasNew)
        EditContextController::getInstance()->insertFilePath(fileNameOf(mItem));
    report(FileManagerDefine::TITLECHANGE_ADD, mItem);
}

MoveArchiveCommand::MoveArchiveCommand(ArchiveList* list, ArchiveItem* item, int from, int to,
                                       QUndoCommand* parent)
    : QUndoCommand(parent), mList(list), mItem(item), mFrom(from), mTo(to) {}

void MoveArchiveCommand::moveTo(int position) {
    // The item leaves the list before it is put back, so position counts the list without it.
    mList->removeWidgetItem(mItem);
    mList->putArchiveItem(mItem, position);
    mList->saveArchiveListOrder();
    EditTitlerController::getInstance()->updateTitlerOrder();
}

void MoveArchiveCommand::redo() {
    // QUndoStack::push() calls redo() at once. That first call only clears the flag, so the list
    // must already show the move when the command is pushed; later redos do move the item.
    if (mFirstRedo) {
        mFirstRedo = false;
        return;
    }
    moveTo(mTo);
}

void MoveArchiveCommand::undo() {
    moveTo(mFrom);
    mList->slotMenuAboutToClose();
}

PasteArchiveCommand::PasteArchiveCommand(ArchiveList* list, Archive* title, int insertPosition,
                                         int reselectPosition, QUndoCommand* parent)
    : QUndoCommand(parent), mList(list), mItem(list->createPasteUndoItem(title, nullptr)),
      mInsertPosition(insertPosition), mReselectPosition(reselectPosition) {}

void PasteArchiveCommand::redo() {
    setText(QStringLiteral("PasteArchiveCommand-redo"));
    // The paste goes directly behind the insert position: 2 puts the item at 3, and -1 puts it at
    // the head.
    const int at = mInsertPosition + 1;
    mList->putArchiveItem(mItem, at);
    mList->saveArchiveListOrder();
    EditContextController::getInstance()->insertFilePath(fileNameOf(mItem));
    report(FileManagerDefine::TITLECHANGE_ADD, mItem);
    mList->selectArchive(at);
    // Only the first redo, the paste itself, also makes this call; a redo after an undo just
    // selects the item.
    if (!mFirstRedoDone) {
        mList->selectOperationArchive(at);
        mFirstRedoDone = true;
    }
}

void PasteArchiveCommand::undo() {
    setText(QStringLiteral("PasteArchiveCommand-undo"));
    mList->takeArchiveItem(mItem);
    mList->saveArchiveListOrder();
    report(FileManagerDefine::TITLECHANGE_DELETE, mItem);
    EditContextController::getInstance()->deleteFilePath(fileNameOf(mItem));
    mList->selectArchive(mReselectPosition);
}

FocusArchiveCommand::FocusArchiveCommand(ArchiveList* list, ArchiveItem* newItem, ArchiveItem* previousItem,
                                         QUndoCommand* parent)
    : QUndoCommand(parent), mList(list), mNewItem(newItem), mPreviousItem(previousItem) {}

void FocusArchiveCommand::show(ArchiveItem* from, ArchiveItem* to) {
    if (from == to)
        return;
    // The old item loses its selected look before the new one gets it, then the new title is
    // stored as the last one and the canvas follows.
    mList->setDefaultItemState(from);
    mList->setSelectItemState(to);
    mList->saveLastArchivePathAndNotifyCanvasUpdate(to);
}

void FocusArchiveCommand::redo() {
    if (mFirstRedo) {
        mFirstRedo = false;
        return;
    }
    show(mPreviousItem, mNewItem);
}

void FocusArchiveCommand::undo() {
    show(mNewItem, mPreviousItem);
}

bool FocusArchiveCommand::mergeWith(const QUndoCommand* other) {
    // The id check has to come before the static_cast, which is valid only for another focus
    // command.
    if (other->id() != id())
        return false;
    const auto* focus = static_cast<const FocusArchiveCommand*>(other);
    if (focus->mList != mList)
        return false;
    // Only the target is taken over, so A to B followed by B to C becomes A to C and one undo
    // returns to A. If the merged target is A again, show() finds both items equal and does
    // nothing.
    mNewItem = focus->mNewItem;
    return true;
}
