/*
 * Runs the title canvas: text objects made of a parent item that holds the position and a child
 * that holds the text, plus the guide frames and the background. Item signals arrive through
 * connectSignalAndSlot. Edits, moves and deletions become undo commands that are emitted for
 * pushing, and the commands call back here to create or delete items. The id of the pressed object
 * links a press with its release, where the other objects lose their focus. Style changes go to
 * the one active object according to its mode, and the soft keyboard is driven by a custom event
 * the scene sends to itself.
 */
#include <titler/CanvasScene.h>

#include <titler/CanvasCommands.h>
#include <titler/CanvasController.h>
#include <titler/FontStyle.h>
#include <titler/GraphicsPixmap.h>
#include <titler/GraphicsText.h>
#include <titler/MessageBoxController.h>
#include <titler/ThumbnailRender.h>
#include <titler/TitlerDefines.h>

#include <vxinputcontext/VXInputContext.h>

#include <cmnfw/ILogManager.h>

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPen>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

const char* const CanvasScene::FAMILY_FOR_CN_MODULE = "DFHeiW5-A";
// One event object serves every keyboard request. This works because sendEvent delivers at once
// and does not take ownership; postEvent would delete it.
QEvent CanvasScene::mRegisterEvent(QEvent::User);

namespace {
// Text made only of spaces or line breaks counts as empty.
bool isEmptyText(GraphicsText* item) {
    return item->toPlainText().simplified().trimmed().isEmpty();
}

// Parent objects have the same item type, so the type alone does not tell an editable child from
// its parent.
GraphicsText* asEditable(QGraphicsItem* item) {
    if (!item || item->type() != GraphicsText::Type)
        return nullptr;
    GraphicsText* text = static_cast<GraphicsText*>(item);
    return text->isParentObject() ? nullptr : text;
}
} // namespace

CanvasScene::CanvasScene(QObject* parent) : QGraphicsScene(parent) {
    mSaveWorker.reset(new SceneThread());
    mArchive.reset(new Archive());
    mController.reset(new CanvasController());
    mFontStyle.reset(new FontStyle());
    mLastTextStyle.reset(new TText());
    mCurrentTextProperty.reset(new TText());
    // Must run before changeTextStyleToTText, which copies the loaded font style into the default
    // record.
    mController->getTextStyle(mFontStyle.get());
    changeTextStyleToTText();
    mThumbnailRender.reset(new ThumbnailRender());
    connect(mThumbnailRender.get(), &ThumbnailRender::saveHalfThumbnailsOK, this, &CanvasScene::signalSaveOk);
}

CanvasScene::~CanvasScene() {
    mTextItems.clear();
    mFontStyle.reset();
    mLastTextStyle.reset();
    mCurrentTextProperty.reset();
    mController.reset();
    mThumbnailRender.reset();
    if (mBackground) {
        // removeItem hands ownership back, so the background is deleted by hand and is no longer
        // there when clear deletes the rest.
        removeItem(mBackground);
        delete mBackground;
        mBackground = nullptr;
    }
    mArchive.reset();
    // The members are dropped before clear deletes the items they point to, so none of them is
    // left dangling.
    dropItemReferences();
    QGraphicsScene::clear();
}

void CanvasScene::dropItemReferences() {
    mNewItem = nullptr;
    mBackground = nullptr;
    mCurrentEditItem = nullptr;
    mParentObject = nullptr;
    for (QGraphicsRectItem*& frame : mFrames)
        frame = nullptr;
}

void CanvasScene::changeTextStyleToTText() {
    mDefaultText = tr("Title goes here");
    mLastTextStyle->setText(mDefaultText.toUtf8().toStdString());
    mLastTextStyle->releaseVectorTextStyle();
    std::vector<TextStyle*> runs;
    // One run per code point: a character outside the basic plane is two units in the QString but
    // a single run here. The untranslated "Title goes here" gives 15 runs, all with the same
    // loaded style.
    for (uint c : mDefaultText.toUcs4()) {
        const char32_t one[1] = {c};
        TextStyle* run = new TextStyle();
        run->setText(QString::fromUcs4(one, 1).toUtf8().toStdString());
        run->setFontBold(mFontStyle->getBold());
        run->setFontColor(mFontStyle->getColor());
        run->setFontFamily(mFontStyle->getFamily());
        run->setFontSize(mFontStyle->getSize());
        run->setIsTextItalic(mFontStyle->getItalic());
        run->setIsTextEdge(mFontStyle->getEdge());
        run->setTextEdge(*mFontStyle->getEdgePoint());
        run->setTextKerning(mFontStyle->getKerning());
        runs.push_back(run);
    }
    mLastTextStyle->setTextItems(runs);
    mLastTextStyle->setShadowStyle(mFontStyle->getShadowStyle());
    mLastTextStyle->setTextShadow(*mFontStyle->getShadowPoint());
    mLastTextStyle->setTextAlign(mFontStyle->getAlign());
}

// ---- items and ids ----

QList<QGraphicsItem*> CanvasScene::enableItems() const {
    // Deleted objects stay in the scene but disabled, so this filter hides them from every loop
    // that starts here. Qt lists the topmost item first, which decides which object a loop with a
    // break takes. The result is a copy, so items may be added or disabled while a caller walks
    // it.
    QList<QGraphicsItem*> out;
    for (QGraphicsItem* item : items())
        if (item->isEnabled())
            out.append(item);
    return out;
}

GraphicsText* CanvasScene::getParentItem(GraphicsText* item) {
    if (!item)
        return nullptr;
    QGraphicsItem* parent = item->parentItem();
    if (parent && parent->type() == GraphicsText::Type)
        return static_cast<GraphicsText*>(parent);
    return nullptr;
}

int CanvasScene::getTextObjectMaxZValue() {
    // Starting at 0 gives the first object on an empty canvas depth 1, as initCGraphicsTextItem
    // adds one.
    int top = 0;
    for (QGraphicsItem* item : enableItems())
        if (GraphicsText* text = asEditable(item))
            top = qMax(top, int(text->getItemTText()->getZValue()));
    return top;
}

// Gives the lowest free id from 1 to 4: with 1 and 3 held the result is 2, with all four held it
// is -1.
int CanvasScene::getNewItemTextObjectId() const {
    for (int id = 1; id <= 4; ++id) {
        bool held = false;
        for (GraphicsText* item : mTextItems)
            held = held || item->getItemTText()->getTextObjectID() == id;
        if (!held)
            return id;
    }
    return -1;
}

QPointF CanvasScene::getInitItemScenePosition() {
    // The frames go below the texts during the search. itemAt returns the topmost item, and a
    // frame lying over the point would hide the text object there and end the search too early.
    setSafeAreaRectLineZValue(-1);
    QPointF at(sceneRect().width() / 2, sceneRect().height() / 2);
    for (;;) {
        QGraphicsItem* top = itemAt(at, QTransform());
        if (!top || top->type() != GraphicsText::Type)
            break;
        // Each step goes right and up by OFFSET until no text object is on top at the point, so
        // new objects do not pile up on one spot.
        at += QPointF(OFFSET, -OFFSET);
    }
    // Lifts the frames above the texts again, still with the old mTopZ; initCGraphicsTextItem
    // repeats this once the new depth is known.
    setSafeAreaRectLineZValue(mTopZ + 4);
    return at;
}

// Must be called once for each new child, by initCGraphicsTextItem and by canvascommands::rebuild.
// A second call would connect everything twice and, for example, push two undo entries for one
// edit.
void CanvasScene::connectSignalAndSlot(GraphicsText* item) {
    connect(item, &GraphicsText::signalSoftWareClosedWhenEditObject, this,
            &CanvasScene::signalSceneSoftWareClosedWhenEditObject);
    connect(item, &GraphicsText::signalNotifyIfExistSelectedObject, this,
            &CanvasScene::signalSceneNotifyIfExistSelectedObject);
    connect(item, &GraphicsText::signalGetSceneInputLanguage, this, &CanvasScene::slotSetItemInputlanguage);
    connect(item, &GraphicsText::signalObjectHasLostFocus, this, &CanvasScene::slotObjectLostFocus);
    connect(item, &GraphicsText::signalObjectSelectedHasChanged, this, &CanvasScene::signalItemSelected);
    // The item follows its own document (it connects itself); the scene only notes that it changed.
    connect(item, &GraphicsText::signalNotifyPropertyAreaObjectSelectionStyleChange, this,
            &CanvasScene::signalNotifyPropertyAreaUpdateCurrentTextStyle);
    connect(item->document(), &QTextDocument::contentsChange, this, &CanvasScene::slotObjectContentsChange);
    connect(item, &GraphicsText::signalObjectPositionChanged, this, &CanvasScene::slotCreateMoveUndoCommand);
    connect(item, &GraphicsText::signalNotifySceneCurrentMousePressedObjectId, this,
            &CanvasScene::slotSetCurrentMousePressedObjectId);
    connect(item, &GraphicsText::signalObjectContentsEdited, this, &CanvasScene::slotCreateEditUndoCommand);
    connect(item, &GraphicsText::signalNotifySceneCurrentObjectInEditMode, this,
            &CanvasScene::slotSendCustomEvent);
    connect(item, &GraphicsText::signalNotifyTextPropertyAreaObjectSelectionMode, this,
            &CanvasScene::signalSceneNotifyTextPropertyAreaObjectSelectionMode);
    connect(item, &GraphicsText::signalSaveArchive, this, &CanvasScene::slotSaveArchive);
    connect(item, &GraphicsText::signalDeleteItem, this, &CanvasScene::slotDeleteEmptyItems);
    connect(item, &GraphicsText::signalShowMessageWhenUsingDefaultFont, this,
            &CanvasScene::slotShowMessageWhenUsingDefaultFont);
}

// ---- new text ----

void CanvasScene::addCGraphicsTextItem() {
    // Objects in use are released first, and an abandoned empty one is removed so that it does not
    // take up one of the four places counted below. Typing still in progress is pushed as its own
    // entry by clearItemsSelectionAndFocus.
    if (itemIsEditorInteraction()) {
        saveArchive();
        mBigThumbnailDue = true;
        clearItemsSelectionAndFocus();
        slotDeleteEmptyItems();
    } else if (itemIsSelectionMode()) {
        clearItemsSelectionMode();
        slotDeleteEmptyItems();
    }
    // Four objects are the limit, in line with the ids 1 to 4 of getNewItemTextObjectId.
    // signalTextInserted is emitted on this path too, so by itself it does not mean that an object
    // was added.
    if (mTextItems.size() > 3) {
        emit signalTextInserted();
        emit signalNewTextInsertedFailed();
        disableTextPropertyArea();
        MessageBoxController::getInstance()->postMessage(MessageDef::ID_2011);
        return;
    }
    emit signalBeginNewTextItem();
    // Constructing the command already creates the object and sets mNewItem; the push only makes
    // it undoable.
    CreateItemCommand* command = new CreateItemCommand(this, nullptr);
    emit signalPushUndoCommandIntoStack(command);
    emit signalTextInserted();
    // Set before initNewTextSelectAll, so that a keyboard request arising from that call already
    // reports a new text. customEvent clears it.
    mNewTextPending = true;
    if (mNewItem)
        mNewItem->initNewTextSelectAll();
    emit signalSceneNotifyIfExistSelectedObject(true);
    emit signalSceneNotifyTextPropertyAreaObjectSelectionMode(false, false);
    emit signalStartEditTextItem();
}

// Fills in the object-wide values only. The style of the first character to be typed comes from
// the record that initItemLastAlphaStyleWithLastTextStyle prepares.
void CanvasScene::initItemTextDataWithLastTextStyle(TText* record) {
    mDefaultText = tr("");
    record->setText(mDefaultText.toUtf8().toStdString());
    record->setShadowStyle(mCurrentTextProperty->getShadowStyle());
    record->setTextShadow(*mCurrentTextProperty->getTextShadow());
    record->setTextAlign(mCurrentTextProperty->getTextAlign());
}

// Builds the style an empty object keeps until it has characters. The return value says where the
// family came from: 0 the forced family, 1 the remembered family of the input language, 2 the
// current text property. The caller hands it to setFontFamilyEnsureMode.
int CanvasScene::initItemLastAlphaStyleWithLastTextStyle(TText* record) {
    record->setText("");
    TextStyle* run = new TextStyle();
    run->setText("");
    const std::vector<TextStyle*> current = mCurrentTextProperty->getTextItems();
    const TextStyle* first = current.empty() ? nullptr : current.front();
    // Without a current run the new run keeps its default values.
    if (first) {
        run->setFontBold(first->isFontBold());
        run->setFontColor(first->getFontColor());
        run->setFontSize(first->getFontSize());
        run->setIsTextItalic(first->isTextItalic());
        run->setIsTextEdge(first->isTextEdge());
        run->setTextEdge(first->getTextEdge());
        run->setTextKerning(first->getTextKerning());
    }
    int mode;
    if (mCNFamilyForced) {
        run->setFontFamily(FAMILY_FOR_CN_MODULE);
        mode = 0;
    } else if (mInputLanguageChanged) {
        // The table has two entries for each language row and this takes the second: row 4 gives
        // entry 9, the last of the ten.
        run->setFontFamily(GraphicsText::LAST_KEEPED_FONT[mInputLanguageIndex * 2 + 1]);
        mode = 1;
    } else {
        if (first)
            run->setFontFamily(first->getFontFamily());
        mode = 2;
    }
    std::vector<TextStyle*> runs = record->getTextItems();
    runs.push_back(run);
    record->setTextItems(runs);
    // A language change is used up by one new object; the next one follows the current text
    // property again.
    mInputLanguageChanged = false;
    record->setShadowStyle(mCurrentTextProperty->getShadowStyle());
    record->setTextShadow(*mCurrentTextProperty->getTextShadow());
    record->setTextAlign(mCurrentTextProperty->getTextAlign());
    return mode;
}

int CanvasScene::initCGraphicsTextItem() {
    TText scratch;
    initItemTextDataWithLastTextStyle(&scratch);
    scratch.setTextObjectID(getNewItemTextObjectId());
    const QPointF at = getInitItemScenePosition();
    scratch.setXValue(float(at.x()));
    scratch.setYValue(float(at.y()));
    // The new object goes above all others and the frames above it: with a highest depth of 2 it
    // gets 3, and the frames get 7.
    mTopZ = getTextObjectMaxZValue() + 1;
    scratch.setZValue(float(mTopZ));

    mParentObject = new GraphicsText(true, nullptr, this);
    mParentObject->setPos(at);
    mParentObject->setZValue(mTopZ);
    // No scene is passed for the child, since it enters the scene through its parent.
    GraphicsText* item = new GraphicsText(&scratch, 0, mParentObject, nullptr);
    mNewItem = item;
    connectSignalAndSlot(item);

    // An empty text has no run to take a style from, so this separate record supplies it. It is
    // set, together with the family mode, before initShowText builds the document.
    TText lastAlpha;
    lastAlpha.releaseVectorTextStyle();
    lastAlpha.setTextItems({});
    const int ensure = initItemLastAlphaStyleWithLastTextStyle(&lastAlpha);
    item->setLastAlpaTextStyleValue(lastAlpha);
    item->setInputLanguage(mInputLanguageIndex);
    item->setAcceptDrops(false);
    item->setFontFamilyEnsureMode(ensure);
    item->setPos(0, 0);
    item->setZValue(mTopZ);
    item->initShowText();
    mTextItems.append(item);

    // The point found was meant as the object's centre, and the size is known only after
    // initShowText. A box of 200 by 60 at (640, 360) moves the corner to (540, 330).
    const QRectF box = mParentObject->boundingRect();
    const QPointF corner(at.x() - box.width() / 2, at.y() - box.height() / 2);
    mParentObject->setPos(corner);
    // Written to the item's own record, because scratch still holds the centre and ends with this
    // method.
    item->getItemTText()->setXValue(float(corner.x()));
    item->getItemTText()->setYValue(float(corner.y()));
    setSafeAreaRectLineZValue(mTopZ + 4);
    return scratch.getTextObjectID();
}

// ---- focus, modes ----

bool CanvasScene::itemIsSelectionMode() {
    for (QGraphicsItem* item : enableItems())
        if (GraphicsText* text = asEditable(item))
            if (text->getFocusFlag() == 1)
                return true;
    return false;
}

// Edit mode is read from the interaction flags, whereas itemIsSelectionMode reads the focus flag.
bool CanvasScene::itemIsEditorInteraction() {
    for (QGraphicsItem* item : enableItems())
        if (GraphicsText* text = asEditable(item))
            if (text->textInteractionFlags() == Qt::TextEditorInteraction)
                return true;
    return false;
}

void CanvasScene::disableTextPropertyArea() {
    emit signalSceneNotifyIfExistSelectedObject(false);
}

// Called on release: the pressed object keeps its focus and only has its depth restored, while all
// others leave selection and edit mode. With a pressed id of -1 no object matches, so a press
// beside the texts clears them all.
void CanvasScene::changeItemFocusStatus() {
    for (QGraphicsItem* entry : enableItems()) {
        GraphicsText* item = asEditable(entry);
        if (!item)
            continue;
        const double z = item->getItemTText()->getZValue();
        GraphicsText* parent = getParentItem(item);
        if (item->getItemTText()->getTextObjectID() == mPressedObjectId) {
            item->setZValue(z);
            if (parent) {
                parent->setZValue(z);
                parent->update();
            }
            continue;
        }
        // Typing in progress is flushed before the cursor and the flags change, so that it ends as
        // one edit entry.
        item->pushLastEditTextIntoStack();
        QTextCursor c = item->textCursor();
        c.clearSelection();
        // textCursor returns a copy; without setting it back the selection would stay.
        item->setTextCursor(c);
        item->setFocusFlag(-1);
        item->setTextInteractionFlags(Qt::NoTextInteraction);
        item->setZValue(z);
        item->update();
        if (parent) {
            parent->setFocusFlag(-1);
            parent->setTextInteractionFlags(Qt::NoTextInteraction);
            parent->setZValue(z);
            parent->update();
        }
    }
}

// Does the same as changeItemFocusStatus but spares no object, not even the pressed one.
void CanvasScene::clearItemsSelectionAndFocus() {
    for (QGraphicsItem* entry : enableItems()) {
        GraphicsText* item = asEditable(entry);
        if (!item)
            continue;
        const double z = item->getItemTText()->getZValue();
        item->pushLastEditTextIntoStack();
        QTextCursor c = item->textCursor();
        c.clearSelection();
        item->setTextCursor(c);
        item->setTextInteractionFlags(Qt::NoTextInteraction);
        item->setFocusFlag(-1);
        item->setZValue(z);
        item->update();
        if (GraphicsText* parent = getParentItem(item)) {
            parent->setFocusFlag(-1);
            parent->setTextInteractionFlags(item->textInteractionFlags());
            parent->setZValue(z);
            parent->update();
        }
    }
}

// The lighter form for objects in selection mode: only the focus flag and the depth are reset.
// Cursor, interaction flags and pending typing are left as they are.
void CanvasScene::clearItemsSelectionMode() {
    for (QGraphicsItem* entry : enableItems()) {
        GraphicsText* item = asEditable(entry);
        if (!item)
            continue;
        const double z = item->getItemTText()->getZValue();
        item->setFocusFlag(-1);
        item->setZValue(z);
        item->update();
        if (GraphicsText* parent = getParentItem(item)) {
            parent->setFocusFlag(-1);
            parent->setZValue(z);
            parent->update();
        }
    }
}

// ---- pointer, keys, focus ----

void CanvasScene::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // Reset before the base class delivers the press: during that call the item under the pointer
    // reports its id, and a later reset would lose it. If no item answers, -1 stands for the empty
    // canvas.
    mPressedObjectId = -1;
    QGraphicsScene::mousePressEvent(event);
}

void CanvasScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    changeItemFocusStatus();
    if (mPressedObjectId != -1) {
        LOG_USER_OPERATE(L"Edit Area", 200, L"Select Text Object");
        emit signalStartEditTextItem();
        // Needs the pressed id still set, because the object just pressed must not be removed even
        // when it is empty.
        slotDeleteEmptyItems();
    }
    emit signalSceneNotifyIfExistSelectedObject(mPressedObjectId != -1);
    // After a press on the empty canvas there is no object to edit. With a null edit item the
    // event makes customEvent close the soft keyboard.
    if (mPressedObjectId == -1) {
        mCurrentEditItem = nullptr;
        QCoreApplication::sendEvent(this, &mRegisterEvent);
    }
    // Cleared only after its last use above, so that a later slotDeleteEmptyItems does not spare
    // an object from an old press.
    mPressedObjectId = -1;
    QGraphicsScene::mouseReleaseEvent(event);
    emit signalCanvasSceneMousePressed();
}

void CanvasScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsScene::mouseMoveEvent(event);
}

void CanvasScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) {
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void CanvasScene::keyPressEvent(QKeyEvent* event) {
    for (QGraphicsItem* entry : enableItems()) {
        GraphicsText* item = asEditable(entry);
        if (item && item->textInteractionFlags() == Qt::TextEditorInteraction) {
            // The base class sends keys to the focus item, so the object being edited gets the
            // focus back first.
            setFocusItem(item, Qt::OtherFocusReason);
            break;
        }
    }
    QGraphicsScene::keyPressEvent(event);
}

void CanvasScene::focusInEvent(QFocusEvent* event) {
    QGraphicsScene::focusInEvent(event);
}

void CanvasScene::focusOutEvent(QFocusEvent* event) {
    // The base class would take the focus away from the focus item. Skipping it lets the edited
    // object keep its caret when the view loses focus.
    if (itemIsEditorInteraction())
        return;
    QGraphicsScene::focusOutEvent(event);
}

// ---- deletion ----

void CanvasScene::pushDelete(GraphicsText* item) {
    // Flushed before the command is made, so the typing lies below the deletion on the stack: undo
    // first brings the object back and then undoes the typing.
    item->pushLastEditTextIntoStack();
    DeleteItemCommand* command = new DeleteItemCommand(this, item->getItemTText(), nullptr);
    // The object goes only when the command's redo runs, which QUndoStack does as part of the
    // push.
    emit signalPushUndoCommandIntoStack(command);
}

void CanvasScene::deleteSelectedItems() {
    for (QGraphicsItem* entry : enableItems()) {
        GraphicsText* item = asEditable(entry);
        // Takes the topmost object that shows its frame and then stops, one deletion per call.
        // Empty objects are left to slotDeleteEmptyItems.
        if (item && item->getBoundingLineStatus() != -1 && !isEmptyText(item)) {
            pushDelete(item);
            break;
        }
    }
    disableTextPropertyArea();
}

void CanvasScene::slotDeleteEmptyItems() {
    for (QGraphicsItem* entry : enableItems()) {
        GraphicsText* item = asEditable(entry);
        // The pressed object is spared so that an empty text can still be tapped and filled. One
        // call removes at most one object.
        if (item && isEmptyText(item) && item->getItemTText()->getTextObjectID() != mPressedObjectId) {
            pushDelete(item);
            break;
        }
    }
    update(QRectF());
}

void CanvasScene::slotObjectLostFocus(GraphicsText* item) {
    // Until a change of contents has been noted, losing focus removes nothing, not even an empty
    // object.
    if (!mContentsChanged)
        return;
    if (item && isEmptyText(item) && item->type() == GraphicsText::Type) {
        pushDelete(item);
        qDebug() << "slotObjectLostFocus(GraphicsText *item)";
    }
    update(QRectF());
}

// Takes the object off the canvas without freeing it. Disabling and hiding the parent also covers
// the child, so enableItems and findItem pass over both, while pointers to them stay valid for
// code still running inside the item. An undo builds a new pair instead of reviving this one.
void CanvasScene::deleteItem(GraphicsText* item) {
    qDebug() << "deleteItem(QGraphicsItem *item)";
    removeItemListItem(item);
    if (mCurrentEditItem == item)
        mCurrentEditItem = nullptr;
    if (GraphicsText* parent = getParentItem(item)) {
        parent->setFlag(QGraphicsItem::ItemHasNoContents, true);
        parent->setEnabled(false);
        parent->setVisible(false);
        parent->setTextInteractionFlags(Qt::NoTextInteraction);
    }
}

// ---- undo commands ----

void CanvasScene::slotCreateEditUndoCommand(TText* oldTText, TText* newTText, TText* oldLastAlphaTText,
                                            TText* newLastAlphaTText) {
    // The command copies all four records, so the sender keeps ownership of its own.
    EditTextCommand* command =
        new EditTextCommand(oldTText, newTText, oldLastAlphaTText, newLastAlphaTText, this);
    emit signalPushUndoCommandIntoStack(command);
}

void CanvasScene::slotCreateMoveUndoCommand(int id, QPointF oldPosition, QPointF newPosition) {
    // A press and release on the same spot would otherwise leave an undo entry that changes
    // nothing.
    if (oldPosition == newPosition)
        return;
    emit signalPushUndoCommandIntoStack(new MoveItemCommand(this, id, oldPosition, newPosition));
}

// ---- safe area and background ----

void CanvasScene::slotDrawSafeArea(bool isOK) {
    mSafeAreaVisible = isOK;
    if (isOK)
        drawSafeAreaRect();
    else
        removeSafeAreaRect();
}

void CanvasScene::drawSafeAreaRect() {
    // There are only four slots, so old frames must go first or they would stay in the scene with
    // no pointer to them.
    removeSafeAreaRect();
    QPen solid;
    solid.setColor(Qt::black);
    solid.setWidth(2);
    QPen dotted(Qt::DotLine);
    dotted.setColor(Qt::white);
    dotted.setWidth(2);
    // Measured against a 1280 by 720 picture, the outer frame leaves 5 per cent on each side (64
    // and 36) and the inner one 10 per cent (128 and 72).
    const QRectF outer(64, 36, 1152, 648);
    const QRectF inner(128, 72, 1024, 576);
    mFrames[0] = addRect(outer, solid);
    // Each rectangle is drawn twice, white dots over a solid black line, so that it shows on both
    // dark and bright pictures. At equal depth the item added later lies on top, so the order of
    // the calls matters.
    mFrames[1] = addRect(outer, dotted);
    mFrames[2] = addRect(inner, solid);
    mFrames[3] = addRect(inner, dotted);
    setSafeAreaRectLineZValue(mTopZ + 4);
}

void CanvasScene::removeSafeAreaRect() {
    // The slot is taken by reference so that the null reaches the member; the other loops over the
    // frames rely on it to skip removed ones.
    for (QGraphicsRectItem*& frame : mFrames) {
        if (frame) {
            removeItem(frame);
            delete frame;
            frame = nullptr;
        }
    }
}

void CanvasScene::setSafeAreaRectLineZValue(int z) {
    for (QGraphicsRectItem* frame : mFrames)
        if (frame)
            frame->setZValue(z);
}

QList<QGraphicsRectItem*> CanvasScene::safeAreaFrames() const {
    QList<QGraphicsRectItem*> out;
    for (QGraphicsRectItem* frame : mFrames)
        if (frame)
            out.append(frame);
    return out;
}

void CanvasScene::slotShowCanvasBG(QAction* canvasAction) {
    // No action counts as 2 and ends as transparent. Data that is not a number reads as 0 and
    // gives black.
    const int kind = canvasAction ? canvasAction->data().toInt() : 2;
    if (kind == 1)
        setBackgroundBrush(QBrush(Qt::white));
    else if (kind == 0)
        setBackgroundBrush(QBrush(Qt::black));
    else
        setBackgroundBrush(QBrush(Qt::transparent));
}

// ---- style dispatch ----

void CanvasScene::setValueForLastTextStyle(TText* styleText) {
    // Condenses the incoming record to its object-wide values and a single run with the first
    // run's style. That run carries no text: it is what saveStyleForNextInsert receives. When the
    // record has no runs, the new run keeps its defaults.
    mLastTextStyle->setTextAlign(styleText->getTextAlign());
    mLastTextStyle->setShadowStyle(styleText->getShadowStyle());
    mLastTextStyle->setTextShadow(*styleText->getTextShadow());
    mLastTextStyle->releaseVectorTextStyle();
    TextStyle* run = new TextStyle();
    const std::vector<TextStyle*> runs = styleText->getTextItems();
    if (!runs.empty()) {
        const TextStyle* first = runs.front();
        run->setFontBold(first->isFontBold());
        run->setFontColor(first->getFontColor());
        run->setFontFamily(first->getFontFamily());
        run->setFontSize(first->getFontSize());
        run->setIsTextEdge(first->isTextEdge());
        run->setTextEdge(first->getTextEdge());
        run->setIsTextItalic(first->isTextItalic());
        run->setTextKerning(first->getTextKerning());
    }
    mLastTextStyle->setTextItems({run});
}

// Tells whether the runs can stand for one style. The first run supplies the reference values, and
// the later runs are compared with them one property at a time.
bool CanvasScene::isTheSame(TText* record) {
    const std::vector<TextStyle*> runs = record ? record->getTextItems() : std::vector<TextStyle*>();
    // Without runs there is nothing that differs.
    if (runs.size() <= 1)
        return true;
    const TextStyle* first = runs.front();
    std::string family = first->getFontFamily();
    int size = first->getFontSize();
    int bold = first->isFontBold();
    std::string color = first->getFontColor();
    int kerning = first->getTextKerning();
    int edge = first->isTextEdge();
    std::string edgeColor = first->getTextEdge().getEdgeColor();
    int edgeWidth = first->getTextEdge().getEdgeWidth();
    int italic = first->isTextItalic();
    bool same = true;
    // An empty reference is not compared. The first mismatch empties it, so the remaining runs are
    // no longer checked for this property.
    auto text = [&same](std::string& ref, const std::string& v) {
        if (!ref.empty() && ref != v) {
            same = false;
            ref.clear();
        }
    };
    // Works the same way with -1 as the mark: for sizes 34, 34, 40 the third run clears same and
    // sets the reference to -1.
    auto number = [&same](int& ref, int v) {
        if (ref != -1 && ref != v) {
            same = false;
            ref = -1;
        }
    };
    auto flag = [&same](int& ref, int v) {
        if (ref && !v) {
            same = false;
            ref = 0;
        }
    };
    for (size_t k = 1; k < runs.size(); ++k) {
        const TextStyle* r = runs[k];
        text(family, r->getFontFamily());
        number(size, r->getFontSize());
        flag(bold, r->isFontBold());
        text(color, r->getFontColor());
        number(kerning, r->getTextKerning());
        flag(edge, r->isTextEdge());
        text(edgeColor, r->getTextEdge().getEdgeColor());
        number(edgeWidth, r->getTextEdge().getEdgeWidth());
        flag(italic, r->isTextItalic());
    }
    return same;
}

// Stops at the first object in the list that is selected or being edited. When there is none, item
// is left untouched, so the caller must set it to null beforehand; status then holds the last
// object's value.
void CanvasScene::findTheActiveItem(GraphicsText*& item, int& status) {
    for (GraphicsText* candidate : mTextItems) {
        status = candidate->getStatusId();
        if (status == 0 || status == 1 || status == 2) {
            item = candidate;
            return;
        }
    }
}

// Chooses the kind of change from the object's status (0 selection mode, 1 selected characters, 2
// caret only) and the property's scope. With a caret, property 8 changes the whole object, while
// property 3 is only kept for the next typed character.
int CanvasScene::getItemTextEditId(int status, bool wholeItem, int same) {
    switch (status) {
    case 0:
        return ALL_STYLE_CHANGED_WHEN_SELECTION_MODE;
    case 1:
        return wholeItem ? ALL_STYLE_CHANGED_WHEN__HAS_SELECTION_MODE
                         : PART_STYLE_CHANGED_WHEN_HAS_SELECTION_MODE;
    case 2:
        // With a bare caret there must be one clear style to apply. Runs that differ offer none,
        // and -1 matches no case in the dispatch.
        if (!same)
            return -1;
        return wholeItem ? ALL_STYLE_CHANGED_WHEN_EDIT_MODE : STYLE_SAVED_FOR_NEXT_INSER_MODE;
    }
    return -1;
}

void CanvasScene::changeItemTextStyleAccordingToItemStatus(GraphicsText* item, TText* text, int id, int mode,
                                                           bool wholeItem, int colorIsNeedSaved) {
    switch (mode) {
    case ALL_STYLE_CHANGED_WHEN_SELECTION_MODE:
        item->changeAllStyleWhenSelectionMode(text, id, wholeItem, colorIsNeedSaved);
        break;
    case ALL_STYLE_CHANGED_WHEN_EDIT_MODE:
        item->changeAllStyleWhenEditMode(text, id, wholeItem, colorIsNeedSaved);
        break;
    case ALL_STYLE_CHANGED_WHEN__HAS_SELECTION_MODE:
        item->changeAllStyleWhenHasSelection(text, id);
        break;
    case PART_STYLE_CHANGED_WHEN_HAS_SELECTION_MODE:
        item->changePartStyleWhenHasSelection(text, id, colorIsNeedSaved);
        break;
    case STYLE_SAVED_FOR_NEXT_INSER_MODE:
        // Uses the condensed single-run record instead of the incoming one, since only one style
        // can wait for the next character. The flag arms it.
        item->saveStyleForNextInsert(mLastTextStyle.get(), colorIsNeedSaved, id);
        // Choosing a style in the tools can take the focus away, so edit mode and focus are
        // restored and typing can go on.
        item->setTextInteractionFlags(Qt::TextEditorInteraction);
        item->setFocus(Qt::MouseFocusReason);
        // Returns before the thumbnail is marked as due, because nothing on the canvas has changed
        // yet.
        return;
    default:
        break;
    }
    mBigThumbnailDue = true;
}

void CanvasScene::slotChangeObjectTextStyle(TText* styleText, int id, int colorIsNeedSaved) {
    if (!styleText)
        return;
    // Stored before the search for an active object, so the style is kept even when no object can
    // take it.
    setValueForLastTextStyle(styleText);
    const bool same = isTheSame(styleText);
    GraphicsText* item = nullptr;
    int status = -1;
    findTheActiveItem(item, status);
    if (!item)
        return;
    // A style chosen by hand outranks a pending language change: the next new object takes the
    // current property's family instead of the remembered one.
    mInputLanguageChanged = false;
    // Property 0 also ends the forced family for new objects.
    if (id == 0)
        mCNFamilyForced = false;
    const bool wholeItem = id == 8 || id == 9 || id == 11;
    const int mode = getItemTextEditId(status, wholeItem, same);
    changeItemTextStyleAccordingToItemStatus(item, styleText, id, mode, wholeItem, colorIsNeedSaved);
}

// ---- fonts by model and input language ----

void CanvasScene::setModuleInfo(int model) {
    // Model 1 puts one family into all ten remembered entries. mModelKind is kept because
    // resetLastFontInfo needs it to fill them the same way after each language change.
    if (model == 1) {
        mModelKind = 1;
        mCNFamilyForced = true;
        for (std::string& family : GraphicsText::LAST_KEEPED_FONT)
            family = FAMILY_FOR_CN_MODULE;
        GraphicsText::IS_CN_MODULE = true;
    } else {
        mModelKind = 0;
        mCNFamilyForced = false;
        GraphicsText::IS_CN_MODULE = false;
    }
}

void CanvasScene::slotSceneInputLanguageChanged(int language) {
    // Translates the language number into a row of the font tables, which hold two entries a row:
    // language 8 gives row 3, that is entries 6 and 7. Languages other than 7 to 10 share row 4.
    switch (language) {
    case 7:
        mInputLanguageIndex = 2;
        break;
    case 8:
        mInputLanguageIndex = 3;
        break;
    case 9:
        mInputLanguageIndex = 0;
        break;
    case 10:
        mInputLanguageIndex = 1;
        break;
    default:
        mInputLanguageIndex = 4;
        break;
    }
    mInputLanguageChanged = true;
    // Families remembered from earlier choices are dropped here, so each language starts from its
    // defaults.
    resetLastFontInfo();
}

void CanvasScene::resetLastFontInfo() {
    for (int k = 0; k < 10; ++k)
        GraphicsText::LAST_KEEPED_FONT[k] = mModelKind == 1 ? FAMILY_FOR_CN_MODULE : LANGUAGE_DEFAULT_FONT[k];
}

void CanvasScene::slotSetItemInputlanguage(GraphicsText* item) {
    // setInputLanguage is static, so the row then applies to all text items and not just to the
    // one that asked.
    if (item)
        item->setInputLanguage(mInputLanguageIndex);
}

void CanvasScene::slotShowMessageWhenUsingDefaultFont(QString defaultFont) {
    // Only noted here, and a later message replaces an earlier one.
    mDefaultFontMessagePending = true;
    mDefaultFontMessage = defaultFont;
}

// ---- soft keyboard ----

int CanvasScene::getCursorSelectionStartPosition() const {
    // Returns the end of the selection opposite the caret: for characters 3 to 8 it is 3 with the
    // caret at 8, and 8 with the caret at 3. Without a selection both ends equal the caret, so the
    // caret position comes back.
    if (!mCurrentEditItem)
        return 0;
    const QTextCursor c = mCurrentEditItem->textCursor();
    if (c.position() == c.selectionEnd())
        return c.selectionStart();
    if (c.position() == c.selectionStart())
        return c.selectionEnd();
    return 0;
}

void CanvasScene::slotSendCustomEvent(GraphicsText* sendEventItem) {
    // Must be set before the event is sent, since customEvent runs inside sendEvent and reads it.
    mCurrentEditItem = sendEventItem;
    QCoreApplication::sendEvent(this, &mRegisterEvent);
}

QString CanvasScene::getCommonStateDataInfo(GraphicsText* item) {
    // Builds eleven fields joined by '#', where empty ones keep their place. A caret at 5 without
    // selection or handle gives 0#Text Input#1#300##5#5#5#0##300 in the untranslated form. The
    // selection field is read from mCurrentEditItem, so item must be that same object.
    const int position = item->textCursor().position();
    return QStringList{"0",
                       tr("Text Input"),
                       "1",
                       "300",
                       "",
                       QString::number(position),
                       QString::number(getCursorSelectionStartPosition()),
                       QString::number(position),
                       item->isHandleCaret() ? "1" : "0",
                       "",
                       "300"}
        .join('#');
}

// Has -1 in the three position fields and 2 in place of the handle flag. The double click form
// differs only in its third field, 1 instead of 0.
QString CanvasScene::getNewTextDataInfo() {
    return QStringList{"0", tr("Text Input"), "0", "300", "", "-1", "-1", "-1", "2", "", "300"}.join('#');
}

QString CanvasScene::getDoubleClickDataInfo() {
    return QStringList{"0", tr("Text Input"), "1", "300", "", "-1", "-1", "-1", "2", "", "300"}.join('#');
}

void CanvasScene::customEvent(QEvent* event) {
    Q_UNUSED(event);
    VXInputContext* context = VXInputContext::instance();
    // A null edit item is the request to close the keyboard; all other requests open it for that
    // item.
    if (!mCurrentEditItem) {
        if (context)
            context->dummyCloseSoftKeyBoardWindow();
        return;
    }
    QWidget* view = views().isEmpty() ? nullptr : views().first();
    if (context && view)
        context->setFocusWidget(view);
    QString data;
    // Tested before the new text flag, which then stays set for a later request.
    if (mCurrentEditItem->isDoubleClickedSelection()) {
        data = getDoubleClickDataInfo();
    } else if (mNewTextPending) {
        if (context)
            context->resetFocusWidget();
        mNewTextPending = false;
        data = getNewTextDataInfo();
    } else {
        data = getCommonStateDataInfo(mCurrentEditItem);
    }
    // The object name carries the string, so it is set before the request goes to the input
    // context.
    mCurrentEditItem->setObjectName(data);
    if (context && view) {
        // Set once more because the new text branch has reset the focus widget in between.
        context->setFocusWidget(view);
        QEvent request(QEvent::RequestSoftwareInputPanel);
        // Handed over directly and handled before the call returns, so the event can live on the
        // stack.
        context->filterEvent(&request);
    }
}

bool CanvasScene::isEditFinish() const {
    // Speaks for the thumbnail thread only, not for changes that still wait to be saved.
    return mThumbnailRender->makePictureThreadIsFinished();
}
