// The editable text object of the title canvas: a title text record (TText) kept in step with a Qt
// rich-text document at every change, one style run per character (per code point: a character
// outside the basic plane is one run), run texts in UTF-8. The document only lays the characters out
// (its glyphs are transparent); fonts come from the runs, sizes in title pixels scaled by the display
// ratio. The item covers the record, the formats, typing and deleting, the language fonts, the
// character limit, and the painting (frame, outline, characters, caret), the drop shadow, the clipped
// bounding rectangle and the limits that keep a moved object on the canvas.
#pragma once

#include <titler/TitlerDefines.h>

#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <payload/SystemSetupDef.h>

#include <QGraphicsDropShadowEffect>
#include <QGraphicsTextItem>
#include <QLineF>
#include <QString>
#include <QTextCharFormat>

#include <memory>
#include <string>

class VXTickTimer;

class GraphicsText : public QGraphicsTextItem {
    Q_OBJECT
public:
    enum { Type = UserType + 10 };
    static const char* const ENTER;
    static const QChar CHARENTER;
    static constexpr double SCENEPERCENTAGE = 2.0 / 3.0;
    static constexpr int MAX_CHARS = 300;
    static constexpr int LIMITEDNUM = 100;
    static constexpr int STANDARD_FONT_SIZE = 34;
    static constexpr int STANDARD_OFFSET = 4;
    static constexpr int STANDARD_BLUR_RADIUS = 16;
    static constexpr int MINIMUM_BLUR_RADIUS = 1;
    static const QRectF SCENE_RECT;
    static const QRectF BIG_SCENE_RECT;
    static const QColor DROP_SHADOW_COLOR;
    static const QColor CARET_COLOR;
    static constexpr int LONG_PRESS_TIME = 1000;
    static constexpr int HANDLEPIXMAPWIDTH = 24;
    static constexpr int HANDLEPIXMAPHEIGHT = 27;
    static constexpr int HANDLE_MARGIN = 8;
    static constexpr int EDIT_AUTO_SAVE_TIME = 5000;

    // The input language's row of the language font tables (2: English, the row of every other
    // language but 7-10 is 4; see slotObjectDisplayInputLanguage).
    static int mInputLanguage;
    static bool IS_CN_MODULE;
    // Remembered families per row and script class, changed when the operator picks a family.
    static std::string LAST_KEEPED_FONT[10];

    GraphicsText(bool isParentObject, QGraphicsItem* parent = nullptr, QGraphicsScene* scene = nullptr);
    GraphicsText(TText* text, int, QGraphicsItem* parent = nullptr, QGraphicsScene* scene = nullptr);
    ~GraphicsText() override;

    int type() const override { return Type; }
    bool isParentObject() const { return mIsParentObject; }

    // Builds the document from the record. Runs of several characters (a title file written by hand)
    // are split into one run per character first.
    void initShowText();
    TText* getItemTText() const { return mItemText.get(); }
    // The undo commands' way back: the record replaces the item's, the document is rebuilt, the parent
    // object goes to the record's position, and a caret position of 0 or more is restored.
    void resetDocument(TText* text, int caretPosition);
    // A copy of the record with the document's plain text (the caller owns it).
    TText* getTextList() const;
    TText* getLastAlpaTextStyleValue() const { return mLastStyle.get(); }
    void setLastAlpaTextStyleValue(TText& text);
    static void setInputLanguage(int row) { mInputLanguage = row; }
    void setFontFamilyEnsureMode(int mode);
    void setRadio(double ratio, bool big);
    double radio() const { return mRatio; }

    // Style changes from the text tools (property ids 0-11; 8, 9 and 11 are object-wide). undoFlag 1
    // makes the change an edit entry (signalObjectContentsEdited).
    void changeAllStyleWhenSelectionMode(TText* text, int propertyId, bool objectWide, int undoFlag);
    void changeAllStyleWhenEditMode(TText* text, int propertyId, bool objectWide, int undoFlag) {
        changeAllStyleWhenSelectionMode(text, propertyId, objectWide, undoFlag);
    }
    void changeAllStyleWhenHasSelection(TText* text, int propertyId);
    void changePartStyleWhenHasSelection(TText* text, int propertyId, int undoFlag);
    // Keeps the object's anchor (centre, right edge) from the width and height before the change.
    void updateWidthAndAlign(double previousWidth, double previousHeight);
    static double BOUNDING_RECT_EXPAND_REGION;
    static double BOUNDING_RECT_EXPAND_REGION_FOR_HANDLE;

    // Arms the style the next typed character takes (arm 1), while the caret stays where it is.
    void saveStyleForNextInsert(TText* text, int arm, int propertyId);

    void changeTTextToFormat(TextStyle* run, QTextCharFormat& format);
    bool FontFamilyIsDefaultFamily(QFont& font);
    // 0 for the alphabet (the Latin ranges and the won sign), 1 for every other character.
    static int getSoftkeyboardMode(uint codePoint);
    static int getSoftkeyboardMode(QChar c) { return getSoftkeyboardMode(uint(c.unicode())); }
    static std::string getDefaultFontAccordingToLanguage(uint codePoint, bool remembered);
    static void replaceLastFontWithCurrentCharFont(uint codePoint, const std::string& family);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void setBoundingRectFlag(bool on) { mClipped = on; }
    // Repaints the whole item within its clipped rectangle (the given rectangle is not used), so that
    // a repaint never reaches far beyond the canvas.
    void update(const QRectF& rect = QRectF());
    // -1 no focus, 0 edit mode, 1 selection mode.
    int getFocusFlag() const { return mFocusFlag; }
    void setFocusFlag(int flag);
    int getBoundingLineStatus() const { return mBoundingLineStatus; }

    // Shadow: R from the smallest size, length 4R in the old directions' signs, blur max(1, 16R).
    static int getRadioValueofStandardSize(int size);
    static int getMinmumSize(TText* text);
    void setItemShadowInfo(TText* text);
    void setObjectDropShadowEffect(TText* text);
    QGraphicsDropShadowEffect* dropShadow() const { return mShadow; }
    // The width of the outline pen of an edge width (title pixels) at the display ratio.
    int edgePenWidth(int edgeWidth) const { return int(edgeWidth * 2 * mRatio); }

    // Which side a scene position would leave with less than 100 pixels of the object on the canvas:
    // 1 left, 2 right, 3 top, 4 bottom (a vertical side wins), 0 none.
    int itemIsOutOfRange(QPointF position) const;
    // Pins the parent object (or the item itself without one) at the side's limit.
    void adjustItemPos(int side);
    // The move control's move: within the limits the object goes there, else it is pinned on the
    // offending side only; the record takes the position reached, which is reported.
    void changeTextItemPosition(float x, float y);
    GraphicsText* getParentItem() const;

    // 1 a non-empty selection, 0 selection mode, 2 edit mode with a caret, else -1.
    int getStatusId() const;
    void changeItemToSolidLineState();
    void initNewTextSelectAll();
    bool isHandleCaret() const { return mHandleShown; }
    // Document positions of the fixed (anchor) and the moving (caret) handle; -1 when unknown.
    int anchorHandlePosition() const { return mAnchorPos; }
    int caretHandlePosition() const { return mCaretPos; }
    // The top-left corner of a handle hanging centred under the caret line of a position.
    QPointF handlePoint(int position) const;
    bool isDoubleClickedSelection() const { return mDoubleClicked; }
    // Reports the current style to the text tools (signalNotifyPropertyAreaObjectSelectionStyleChange,
    // whose record the receivers copy): the empty item's last style, the selected runs, or the run
    // before the caret (the pending style while the caret has not moved from where it was armed).
    void showCurrentTextStyle();
    // Flushes a running burst of typing as one edit entry.
    void pushLastEditTextIntoStack();

    // Characters of the document without line breaks, counted by code point.
    static int countChars(const QString& text);

signals:
    void signalObjectHasLostFocus(GraphicsText* item);
    void signalObjectSelectedHasChanged(QGraphicsItem* item);
    void signalNotifyPropertyAreaObjectSelectionStyleChange(TText* style);
    void signalObjectPositionChanged(int id, QPointF oldPosition, QPointF newPosition);
    void signalNotifySceneCurrentMousePressedObjectId(int id);
    void signalObjectContentsEdited(TText* before, TText* after, TText* lastBefore, TText* lastAfter);
    void signalNotifySceneCurrentObjectInEditMode(GraphicsText* item);
    void signalNotifyIfExistSelectedObject(bool selected);
    void signalNotifyTextPropertyAreaObjectSelectionMode(bool hasSelectionMode, bool canEnableMoveButton);
    void signalSaveArchive(GraphicsText* item);
    void signalDeleteItem();
    void signalShowMessageWhenUsingDefaultFont(QString family);
    void signalGetSceneInputLanguage(GraphicsText* item);
    void signalSoftWareClosedWhenEditObject();

public slots:
    // Connected by the item itself to its document's contentsChange (a second connection would track
    // every change twice).
    void slotObjectDocumentChange(int position, int charsRemoved, int charsAdded);
    void slotLongPressed();
    void slotUndoTimeOut();
    void slotObjectDisplayInputLanguage(SystemSetupDef::emInputLanguageType language);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void customEvent(QEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // The item's own filter: right-button events are dropped, and outside selection mode a move keeps
    // the pointer's y inside the text.
    bool sceneEvent(QEvent* event) override;

private:
    void initDataForGraphicsText();
    void setBoundingRectLineStatus();
    void getPressedPos(QPointF at);
    void selectWholeText(bool keep);
    void passModeToParent();
    void stopTimerWhenAddOrRemoveChange();
    void getSelectionInfo(int begin, int end, int current, int mode);
    void recordHandles();
    void setDocumentAlign(double previousWidth, double previousHeight);
    void adjustLeftAndRightMargin();
    void changeAllOfTextProperty(TText* text, int propertyId);
    void setOverallProperty(int propertyId, TText* text);
    void changeSelectionProperty(int propertyId, TText* text, int from, int to);
    static void setFontProperties(int propertyId, TextStyle* target, const TextStyle* source);
    void insertRunAtCursor(QTextCursor& cursor, TextStyle* run);
    void copyTextStyle(TText* target, const TextStyle* run) const;
    void fillObjectFields(TText* target) const;
    bool hitsHandle(int position, QPointF at) const;
    void paintHandles(QPainter* painter);
    void charsAddedChange(int runIndex, const QString& added);
    void charsRemovedChange(int runIndex, int count);
    // Deletes what the document holds beyond the limit before the given position; the position after.
    int cutOffCharsBeyondMaxNum(int endPosition);
    void getPreviousStyleWhenNoStyleChange(int runIndex, int lineStartRun, bool lineOnlyNew, TextStyle* run,
                                           uint c);
    bool changeAddedTextStyleWhenStyleChange(TextStyle* run, uint c);
    static void copyTTextToTextStyle(TextStyle* run, TText* from, TText* into, TText* last, bool empty);
    void setItemFontFromRun(const TextStyle* run);
    QFont fontOfRun(const TextStyle* run) const;
    // The caret line of a document position (UTF-16 units): x, the line's top and its height.
    bool getCaretPoint(int position, double& x, double& top, double& height) const;
    void drawItemBoundingRect(QPainter* painter);
    void drawItemTextOutLine(QPainter* painter);
    void drawItemText(QPainter* painter);
    void paintCursor(QPainter* painter);
    void makeMouseMoveYPosInsideTextObject(QGraphicsSceneMouseEvent* event) const;
    void liftEventToTheText(QGraphicsSceneMouseEvent* event) const;
    // Where a press on a handle (0 the caret's, 1 the anchor's, -1 none) acts in the text: 27 pixels up,
    // and 24 pixels into the line when the pressed handle sits at the line's start or end.
    QPointF adjustMousePressedPos(QPointF at, int pressedHandle) const;
    void adjustCurPosToPaintSelectionWhenContinueSelect();
    void paintSelectionWhenContinueSelect(QPainter* painter);
    void showOrHideHandleCaretAccordingCurPos(bool handlesWereShown);
    QGraphicsItem* movedItem();
    static std::vector<uint> codePoints(const QString& text);

    bool mIsParentObject = false;
    std::unique_ptr<TText> mItemText;
    std::unique_ptr<TText> mLastStyle;
    std::unique_ptr<TText> mPendingStyle;
    int mPendingFlag = 0;
    int mPendingPropertyId = 0;
    int mPendingCaret = -2;
    int mSnapshotReady = 1;
    double mPreviousWidth = 0;
    double mPreviousHeight = 0;
    int mUpdating = 0;
    int mTextAlign = -1;
    double mRatio = SCENEPERCENTAGE;
    bool mBig = false;
    int mEnsureMode = 2;
    bool mEnsurePending = false;
    // The document's plain text after the last tracked change: a change is read against it.
    QString mShadowText;
    int mFocusFlag = -1;
    int mBoundingLineStatus = -1;
    bool mClipped = false;
    QGraphicsDropShadowEffect* mShadow = nullptr;
    std::unique_ptr<TText> mReported;
    std::unique_ptr<TText> mEditSnapshot;
    TText mStyleSnapshot;
    VXTickTimer* mLongPress = nullptr;
    VXTickTimer* mUndoTimer = nullptr;
    bool mHandleShown = false;
    bool mHandleDrag = false;
    bool mHandlesShownAtPress = false;
    // The last pointer phase: released, moved since the press, pressed and not moved; and whether the
    // current selection came from a long press. They choose how the cursor's handle is drawn.
    bool mReleased = false;
    bool mMoving = false;
    bool mPressActive = false;
    bool mLongPressed = false;
    // The selection last announced to the soft keyboard.
    int mRememberedStart = -1;
    int mRememberedEnd = -1;
    int mAnchorPos = -1;
    int mCaretPos = -1;
    bool mDoubleClicked = false;
    bool mEnteredEdit = false;
    bool mMovedWhileSelected = false;
    bool mPositionChanged = false;
    QPointF mReference;
};
