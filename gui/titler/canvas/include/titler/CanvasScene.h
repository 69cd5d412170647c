// The title canvas: the 1280 x 720 scene holding one title's text objects (at most four, ids 1-4) and
// its background picture. It numbers and places new objects, moves focus between them, draws the
// safe-area frames and the canvas background, routes the text tools' style changes to the active
// object, asks the input context for the soft keyboard, turns every change into an undo command, and
// saves the title file after every step.
#pragma once

#include <titler/SceneThread.h>

#include <titlemodel/Archive.h>
#include <titlemodel/TText.h>

#include <QEvent>
#include <QGraphicsScene>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

// Forward declarations suffice because the class holds these types only through pointers and
// references. Code that calls into one of them must include its own header.
class CanvasController;
class FontStyle;
class GraphicsPixmap;
class GraphicsText;
class ThumbnailRender;
class QAction;
class QGraphicsPixmapItem;
class QGraphicsRectItem;
class QUndoCommand;

// Each undo command in CanvasCommands.h stores a plain pointer to its scene, so the stack holding
// those commands must be emptied or destroyed before the scene goes.
class CanvasScene : public QGraphicsScene {
    Q_OBJECT
public:
    static const char* const FAMILY_FOR_CN_MODULE;
    // One static object shared by every scene. It may be delivered with sendEvent, but not with
    // postEvent, because Qt deletes a posted event after delivery.
    static QEvent mRegisterEvent;
    static constexpr int OFFSET = 20;
    enum {
        ALL_STYLE_CHANGED_WHEN_SELECTION_MODE = 0,
        ALL_STYLE_CHANGED_WHEN_EDIT_MODE = 1,
        ALL_STYLE_CHANGED_WHEN__HAS_SELECTION_MODE = 2,
        PART_STYLE_CHANGED_WHEN_HAS_SELECTION_MODE = 3,
        STYLE_SAVED_FOR_NEXT_INSER_MODE = 4
    };

    explicit CanvasScene(QObject* parent = nullptr);
    // Must be defined where CanvasController, FontStyle and ThumbnailRender are complete types,
    // since the unique_ptr members delete them; an inline default here would not compile. Items
    // still in the scene are deleted later, by the QGraphicsScene destructor, when the members
    // below no longer exist, so an item's destructor must not call back into them.
    ~CanvasScene() override;

    int initCGraphicsTextItem();
    void deleteItem(GraphicsText* item);
    void deleteSelectedItems();
    void clearItemsSelectionAndFocus();
    void clearItemsSelectionMode();
    bool itemIsSelectionMode();
    bool itemIsEditorInteraction();
    void disableTextPropertyArea();
    void connectSignalAndSlot(GraphicsText* item);
    // Returns a copy of the list, so a caller can loop over it while the scene's own list changes.
    // The pointers are shared: an item deleted during the loop leaves a dangling entry in the
    // copy.
    QList<GraphicsText*> getTextItemList() const { return mTextItems; }
    // Replaces the list only: the former items are neither deleted nor taken out of the scene, and
    // the new ones are not added to it.
    void setTextItemList(QList<GraphicsText*> items) { mTextItems = items; }
    // Drops the first matching entry and does nothing when there is none. The item itself stays
    // alive and in the scene.
    void removeItemListItem(GraphicsText* item) { mTextItems.removeOne(item); }
    int getTextObjectMaxZValue();
    int getNewItemTextObjectId() const;
    QPointF getInitItemScenePosition();
    static GraphicsText* getParentItem(GraphicsText* item);
    QList<QGraphicsItem*> enableItems() const;
    // Both arguments are results, written through references, so the caller passes variables of
    // its own.
    void findTheActiveItem(GraphicsText*& item, int& status);
    static int getItemTextEditId(int status, bool wholeItem, int same);
    void changeItemTextStyleAccordingToItemStatus(GraphicsText* item, TText* text, int id, int mode,
                                                  bool wholeItem, int colorIsNeedSaved);
    static bool isTheSame(TText* record);
    void setModuleInfo(int model);
    void slotSceneInputLanguageChanged(int language);
    void resetLastFontInfo();
    int getCursorSelectionStartPosition() const;
    // Only raises the flag that bigThumbnailDue() reports; no file is written here.
    void saveArchiveFlag() { mBigThumbnailDue = true; }
    bool isEditFinish() const;

    // Title file side.
    void savePreviousArchiveInfo();
    bool archiveIsNull(const Archive* archive);
    void saveArchive();
    void saveArchiveXML(const QString& path);
    void createThumnailPicture();
    // Whether a title file may be drawn and written back: sizes 1-999, at most four objects with
    // distinct ids 1-4, texts of at most 300 characters, finite positions, picture names that are one
    // file name. The reason of a refusal goes into why.
    static bool archiveIsDrawable(const Archive* archive, QString* why = nullptr);

    // This and the pointers returned by sceneArchive(), thumbnailRender() and canvasController()
    // are borrowed: the scene's unique_ptr stays the owner, so callers must not delete them.
    TText* lastTextStyle() const { return mLastTextStyle.get(); }
    const Archive* sceneArchive() const { return mArchive.get(); }
    bool contentsChanged() const { return mContentsChanged; }
    bool bigThumbnailDue() const { return mBigThumbnailDue; }
    bool familyForcedForCN() const { return mCNFamilyForced; }
    int topZ() const { return mTopZ; }
    QList<QGraphicsRectItem*> safeAreaFrames() const;
    ThumbnailRender* thumbnailRender() const { return mThumbnailRender.get(); }
    CanvasController* canvasController() const { return mController.get(); }
    GraphicsPixmap* backgroundPicture() const { return mBackground; }

public slots:
    void slotObjectLostFocus(GraphicsText* item);
    void slotInsertNewTextItem() { addCGraphicsTextItem(); }
    void slotChangeObjectTextStyle(TText* styleText, int id, int colorIsNeedSaved);
    void slotUpdateArchive(const Archive* archive);
    void slotObjectContentsChange() { mContentsChanged = true; }
    // Takes an id, not an item pointer, as MoveItemCommand does: an undo may come after the item
    // was deleted and built again. A push onto a QUndoStack runs redo() at once, so newPosition is
    // applied again then.
    void slotCreateMoveUndoCommand(int id, QPointF oldPosition, QPointF newPosition);
    void slotSetCurrentMousePressedObjectId(int objectId) { mPressedObjectId = objectId; }
    // The order matches the EditTextCommand constructor: text before, text after, style before,
    // style after. That command holds the two texts as pointers but the two styles as TText
    // values.
    void slotCreateEditUndoCommand(TText* oldTText, TText* newTText, TText* oldLastAlphaTText,
                                   TText* newLastAlphaTText);
    void slotMakeSceneThumnail();
    void slotDrawSafeArea(bool isOK);
    void slotShowCanvasBG(QAction* canvasAction);
    void slotSendCustomEvent(GraphicsText* sendEventItem);
    // Assigns into the TText already held, so mCurrentTextProperty must exist before this slot
    // first runs; a null one would crash here.
    void slotUpdateCurrentTextProperty(TText& currentText) { *mCurrentTextProperty = currentText; }
    void slotDeleteEmptyItems();
    void slotShowMessageWhenUsingDefaultFont(QString defaultFont);
    void slotSaveArchive(GraphicsText* item);
    void slotSetItemInputlanguage(GraphicsText* item);
    // Deliberately empty body: a signal connected here changes nothing in the scene.
    void slotNotifyEditAreaSizeToolBoxEditDone() {}

signals:
    void signalTextInserted();
    void signalNewTextInsertedFailed();
    void signalItemSelected(QGraphicsItem* item);
    void signalPixmapItemInserted(QGraphicsPixmapItem* item);
    void signalSaveOk(QString path, QImage image);
    void signalNotifyPropertyAreaUpdateCurrentTextStyle(TText* style);
    // The command travels as a raw pointer and QUndoStack::push takes ownership. Exactly one
    // receiver should push it: with none it leaks, with two it would be owned twice.
    void signalPushUndoCommandIntoStack(QUndoCommand* command);
    void signalSceneNotifyIfExistSelectedObject(bool selected);
    void signalSceneNotifyTextPropertyAreaObjectSelectionMode(bool hasSelectionMode, bool canEnableMoveBtn);
    void signalBeginNewTextItem();
    void signalStartEditTextItem();
    void signalHasMessageToShowInformation(bool show, QString text);
    void signalDisableNewTextButton(bool disable);
    void signalCanvasSceneMousePressed();
    void signalSceneSoftWareClosedWhenEditObject();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Qt routes events with a type of QEvent::User or above to this handler.
    void customEvent(QEvent* event) override;

private:
    void addCGraphicsTextItem();
    void changeTextStyleToTText();
    void initItemTextDataWithLastTextStyle(TText* record);
    int initItemLastAlphaStyleWithLastTextStyle(TText* record);
    void changeItemFocusStatus();
    void setValueForLastTextStyle(TText* styleText);
    void drawSafeAreaRect();
    void removeSafeAreaRect();
    void setSafeAreaRectLineZValue(int z);
    void addCGraphicsPixmapItem(const QString& path, QPointF at, double z);
    void pushDelete(GraphicsText* item);
    void dropItemReferences();
    bool windowIsVisible() const;
    QString getDataInfo(GraphicsText* item);
    QString getCommonStateDataInfo(GraphicsText* item);
    QString getNewTextDataInfo();
    QString getDoubleClickDataInfo();

    QString mDefaultText;
    // The raw item pointers among these members own nothing, and Qt does not reset them when an
    // item is deleted. Whoever deletes an item must clear each one that may point at it, and its
    // entry in mTextItems.
    GraphicsText* mNewItem = nullptr;
    GraphicsPixmap* mBackground = nullptr;
    QList<GraphicsText*> mTextItems;
    std::unique_ptr<Archive> mArchive;
    std::unique_ptr<CanvasController> mController;
    std::unique_ptr<FontStyle> mFontStyle;
    std::unique_ptr<TText> mLastTextStyle;
    std::unique_ptr<TText> mCurrentTextProperty;
    bool mContentsChanged = false;
    GraphicsText* mCurrentEditItem = nullptr;
    // Starts at -1, which is outside the object ids 1-4 and so matches no object.
    int mPressedObjectId = -1;
    std::unique_ptr<ThumbnailRender> mThumbnailRender;
    // Members are destroyed in reverse order of declaration, so the worker goes before the render,
    // the controller and the archive. Keep it below them.
    std::unique_ptr<SceneThread> mSaveWorker;
    bool mSafeAreaVisible = false;
    // All four start null, in step with mSafeAreaVisible being false, so code using them must
    // allow for missing frames.
    QGraphicsRectItem* mFrames[4] = {nullptr, nullptr, nullptr, nullptr};
    bool mNewTextPending = false;
    bool mDefaultFontMessagePending = false;
    QString mDefaultFontMessage;
    bool mCNFamilyForced = false;
    GraphicsText* mParentObject = nullptr;
    int mInputLanguageIndex = 4;
    bool mInputLanguageChanged = false;
    int mTopZ = 0;
    bool mBigThumbnailDue = false;
    int mModelKind = 0;
    // A title is loaded (and may be written), whatever items are left enabled.
    bool mTitleLoaded = false;
};
