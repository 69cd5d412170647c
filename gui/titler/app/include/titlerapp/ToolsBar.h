// The row of eight touch buttons over the titler's editing area (Folder, New Text, Delete, Undo, Redo,
// Safe Area, Canvas, Close): taps become signals for the window and the canvas scene, one operation-log
// line each; the buttons' looks follow the undo stack and the scene's selection; the Canvas button's
// menu (black, white or checker background) is painted here. GUI thread only.
#pragma once

#include <QPixmap>
#include <QSize>
#include <QWidget>

class QAction;
class QEvent;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMouseEvent;
class QPushButton;
class QVBoxLayout;
class VXPushbutton;

class ToolsBar : public QWidget {
    Q_OBJECT
public:
    static const QSize TOOLBARBTN_SIZE;
    // Items of the canvas menu: 60 px high, one every 64 px, from y 11 and x 9.
    static constexpr int kMenuItemTop = 11;
    static constexpr int kMenuItemPitch = 64;
    static constexpr int kMenuItemHeight = 60;
    static constexpr int kMenuItemLeft = 9;

    ToolsBar(QAction* undoAction, QAction* redoAction, QWidget* parent = nullptr);
    ~ToolsBar() override;

    void translateText();
    void resetToDefaultState();
    void resetSafeArea();
    void setFolderButtonEnabled(bool enabled);
    void setFolderButtonRest();
    void hideCanvasMenu();

    bool safeAreaOn() const { return mSafeArea; }
    QMenu* canvasMenu() const { return mCanvasMenu; }
    // The menu item under a point of the menu, -1 for none or a disabled one.
    int cursorItem(const QPoint& point) const;
    int menuCursor() const { return mMenuCursor; }
    // Tests: the buttons and captions by name ("Folder", "New Text", "Delete", "Undo", "Redo",
    // "Safe Area", "Canvas", "Close").
    VXPushbutton* button(const QString& name) const;
    QLabel* caption(const QString& name) const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void folderButtonClick();
    void newTextButtonClick();
    void closeButtonClick();
    void redoButtonClicked();
    void undoButtonClicked();
    void deleteButtonClick();
    void SafeAreaButtonClicked();
    void SafeAreaButtonClickedForDrawRect(bool isOK);
    void canvasButtonClicked(QAction* action);
    void exeUndoAction();
    void exeRedoAction();
    void signalShowCanvasMenu(bool isShow);
    void menuTriggered(QAction* action);

public slots:
    void slotlCanvasSceneMousePressed() {}

protected slots:
    virtual bool onMouseButtonPress(QMouseEvent* event);
    virtual bool onMouseButtonMove(QMouseEvent* event);
    virtual bool onMouseButtonRelease(QMouseEvent* event);
    virtual bool onMouseLeave(QEvent* event);
    virtual bool paintCanvasMenu(QEvent* event);

private slots:
    void showCanvasMenu();
    void clickedFolderButton();
    void clickedInsertButton();
    void setUndoButtonEnabled();
    void setRedoButtonEnabled();
    void clickedDeleteButton();
    void setInsertUnchecked();
    void changeBtnStatus(bool hasSelectedItem);
    void folderBtnPressed();
    void textBtnPressed();
    void closeBtnPressed();
    void deleteBtnPressed();
    void safeAreaBtnPressed();
    void undoBtnPressed();
    void redoBtnPressed();
    void folderBtnReleased();
    void textBtnReleased();
    void closeBtnReleased();
    void deleteBtnReleased();
    void safeAreaBtnReleased();
    void undoBtnReleased();
    void redoBtnReleased();
    void canvasBtnReleased();
    void canvasBtnSelected();
    void slotUndoButtonClicked();
    void slotRedoButtonClicked();
    void clickedSafeAreaButton();
    void slotDisableNewTextButton(bool needDisable);
    void setPushButtonDisabled(QPushButton* pushButton);

private:
    void createToolsBarPanel();
    void createConnection();
    VXPushbutton* makeButton(const QString& icon);
    void setLook(VXPushbutton* button, QLabel* caption, const QString& icon, bool bright);
    void drawMenuItems(QPainter& painter);

    QHBoxLayout* mRow = nullptr;
    QVBoxLayout* mColumn = nullptr;
    VXPushbutton* mFolder = nullptr;
    VXPushbutton* mNewText = nullptr;
    VXPushbutton* mClose = nullptr;
    VXPushbutton* mDelete = nullptr;
    VXPushbutton* mSafeAreaButton = nullptr;
    VXPushbutton* mCanvas = nullptr;
    QMenu* mCanvasMenu = nullptr;
    VXPushbutton* mUndo = nullptr;
    VXPushbutton* mRedo = nullptr;
    QAction* mUndoAction = nullptr;
    QAction* mRedoAction = nullptr;
    QAction* mBlack = nullptr;
    QAction* mWhite = nullptr;
    QAction* mChecker = nullptr;
    QLabel* mFolderCaption = nullptr;
    QLabel* mNewTextCaption = nullptr;
    QLabel* mDeleteCaption = nullptr;
    QLabel* mUndoCaption = nullptr;
    QLabel* mRedoCaption = nullptr;
    QLabel* mSafeAreaCaption = nullptr;
    QLabel* mCanvasCaption = nullptr;
    QLabel* mCloseCaption = nullptr;
    bool mSafeArea = false;
    QObject* mTouchedOutside = nullptr;
    QPixmap mMenuBackground;
    int mMenuCursor = -1;
};
