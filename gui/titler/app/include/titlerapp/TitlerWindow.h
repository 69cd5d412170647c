// The titler's one top-level window, covering the 1920 x 1080 titler screen: it owns the tools bar,
// the canvas scene and view, the title list, the text tools panel, the folder and template dialogs,
// the dimming masks, the undo stack and the process factory, and wires the controllers that talk to
// the other processes. Built once, hidden; a request of the main panel (ITitler) or the sub panel shows
// it, Close reports the result and hides it again. The views of the title library and the text tools
// are plugged in by name (TitlerViews). GUI thread only.
#pragma once

#include <titler/TitlerDefines.h>

#include <payload/MessageDefine.h>
#include <payload/SystemSetupDef.h>

#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

class Archive;
class CanvasScene;
class EditContextController;
class EditTitlerController;
class GraphicsView;
class QAction;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTranslator;
class QUndoCommand;
class QUndoStack;
class QVBoxLayout;
class ShowMessageController;
class ShowTitlerController;
class SystemSetupInfoController;
class TitlerAPPEventFilterController;
class TitlerPowerController;
class TitlerProjectDataController;
class TitlerToolFactory;
class ToolsBar;
class VXBaseItemWidget;
class VXInputContext;
class VXPushbutton;
class VXScrollViewerWidget;
class VXTickTimer;
class ISoftKeyBoardController;

class TitlerWindow : public QMainWindow {
    Q_OBJECT
public:
    static const QRect MAIN_RECT;
    static const QRect SCENE_RECT;
    static const QPoint STARTPOINT_OF_CANVASSCENE_BG;
    static const QRect VSEPARATOR_RECT;
    static const QRect HSEPARATOR_TOP_RECT;
    static const QRect HSEPARATOR_BOTTOM_RECT;
    static const QRect TEXTTOOLS_PRESS_RECT;
    static bool WINDOW_IS_SHOWN;
    // The waits for the picture thread (close, power-off): looked at every 100 ms with the event loop
    // running, given up (logged) after 10 s.
    static constexpr int kPictureWaitStep = 100;
    static constexpr int kPictureWaitLimit = 10000;

    TitlerWindow(bool deferredList, QWidget* parent = nullptr);
    ~TitlerWindow() override;

    void setRealClose(bool on) { mRealClose = on; }
    bool realClose() const { return mRealClose; }
    bool windowIsVisible() const { return WINDOW_IS_SHOWN; }
    bool dataSaveIsFinished() const;
    bool archiveListIsMoveMode() const { return !mMoveOff; }
    // Waits (timer, event loop running) until the picture thread is idle or the bound has passed, then
    // runs then; at once when it is idle. Used by close, power-off and the termination handler.
    void whenPicturesWritten(const char* what, std::function<void()> then);

    // Reached by tests and the entry.
    ToolsBar* toolsBar() const { return mToolsBar; }
    CanvasScene* canvasScene() const { return mScene; }
    GraphicsView* canvasView() const { return mView; }
    QUndoStack* undoStack() const { return mUndoStack; }
    QWidget* archiveList() const { return mArchiveList; }
    QWidget* textToolsPanel() const { return mTextToolsPanel; }
    QWidget* folderPicker() const { return mFolderPicker; }
    QWidget* templatePicker() const { return mTemplatePicker; }
    VXPushbutton* moveButton() const { return mMoveButton; }
    QWidget* dialogBackdrop() const { return mDialogBackdrop; }
    QWidget* messageMask() const { return mMessageMask; }
    QWidget* dialogMask() const { return mDialogMask; }
    TitlerToolFactory* factory() const { return mFactory; }
    bool requestFlag() const { return mRequest; }
    int moduleInfo() const { return mModuleInfo; }
    QString translationFolder() const { return mTranslationFolder; }
    // Test seam: the factory is not made (a window without inter-process traffic).
    static void setMakeFactory(bool on);

signals:
    void moveButtonClicked(bool isMove);
    void titlerWindowGeometry(QRect rect);
    void modifyFontComboxItem(bool isAllItems);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void closeTitlerWindow();
    void continueCloseTitler(MessageDefine::tagCloseParam param);
    void closeTitlerMainWindow();
    void pushUndoStack(QUndoCommand* command);
    void showTemplateDialog();
    void showTemplateDialogOnUser();
    void openFolderDialog();
    void clearUndoStack();
    void editAndDoneButtonClicked();
    void hideSoftWareWithDeleteEmptyItems();
    void slotDeleteEmptyItems();
    void hideSoftWareWithOutDeleteEmptyItems();
    void listWidgetReleasedEvent(VXBaseItemWidget* item, QPoint point, VXScrollViewerWidget* viewer);
    void showTitlerWindow(titler_paramter paramter);
    void slotCanvasButtonClicked(QAction* action);
    void slotChangeDoneToMoveMode();
    void setHasMessageToShowInformation(bool isNeedShow, QString defaultFont);
    void slotSystemLanguageChanged(SystemSetupDef::emSystemLanguageType language);
    void slotInputLanguageChanged(SystemSetupDef::emInputLanguageType language);
    void slotGetModuleInfo(int model);
    void slotCancelClicked();
    void moveButtonPressed();
    void moveButtonReleased();
    void slotPowerOff();
    void pressDelectButton();
    void slotNewTextButtonClicked();
    void slotCancelArchiveListMoveMode();
    void slotShowEdgeSlider(bool isShow);
    void slotHideEdgeSlider();
    void slotShowCanvasMenu(bool isShow);
    void slotHideCanvasMenu();
    void slotShowFontFamilyComboxList(bool isShow);
    void slotHideFontFamilyComboxList();
    void slotShowFontSizeComboxList(bool isShow);
    void slotHideFontSizeComboxList();
    void slotStartCreateNewArchiveFromTemplate(Archive* archiveData);
    void slotStartPasteArchive();
    void slotShowDialogMaskWidget(bool isShow);
    void slotShowMessageMaskWidget(bool isShow);

private:
    void setAppDefaultParameter();
    void initWindowWidget();
    void createToolsBar();
    void createCanvasScene();
    void createTextToolsPanel();
    void createArchiveList();
    void initChildWindows();
    void connectWidget();
    void connectForToolsBar();
    void connectForMainScene();
    void connectForTextToolsAndArchiveList();
    void connectForUndoRedoCommand();
    void initProcessFactory();
    void initProcessCommunications();
    void connectForController();
    void switchTranslator(int language);
    void retranslateUI();
    void useSpecifiedFont(int language);
    void emitFontListForModule();
    void refreshArchiveList(const QString& path);
    void showFolderDialog();
    void showMainMessageMaskWidget(bool isShow);
    void showMainDialogMaskWidget(bool isShow);
    void sendAPPEvent(bool on);
    void tidyEditing(bool deleteEmpty, bool trace);
    bool cursorOverGraphicsView() const;
    void resetOperationItem();
    QString archiveListPath() const;
    QRect archiveListScreenRect() const;
    QWidget* makeView(const char* name, QSize size, QLabel* label, bool load);
    QWidget* makeMask(bool acceptTouch);
    bool ask(QWidget* view, const char* method, bool fallback) const;
    void leaveMoveMode(bool sendAlways);

    QWidget* mCentral = nullptr;
    QHBoxLayout* mMainRow = nullptr;
    QVBoxLayout* mOuterColumn = nullptr;
    QHBoxLayout* mArchiveRow = nullptr;
    QVBoxLayout* mArchiveColumn = nullptr;
    QHBoxLayout* mArchiveHeader = nullptr;
    QVBoxLayout* mRightColumn = nullptr;
    QHBoxLayout* mCanvasRow = nullptr;
    ToolsBar* mToolsBar = nullptr;
    GraphicsView* mView = nullptr;
    CanvasScene* mScene = nullptr;
    QWidget* mArchiveList = nullptr;
    QWidget* mTextToolsPanel = nullptr;
    QUndoStack* mUndoStack = nullptr;
    QWidget* mTemplatePicker = nullptr;
    QWidget* mFolderPicker = nullptr;
    VXPushbutton* mMoveButton = nullptr;
    QTranslator* mTranslator = nullptr;
    QWidget* mDialogBackdrop = nullptr;
    QWidget* mMessageMask = nullptr;
    QWidget* mDialogMask = nullptr;
    TitlerToolFactory* mFactory = nullptr;
    EditContextController* mEditContext = nullptr;
    ShowTitlerController* mShowTitler = nullptr;
    SystemSetupInfoController* mSystemSetup = nullptr;
    EditTitlerController* mEditTitler = nullptr;
    ShowMessageController* mMessages = nullptr;
    TitlerPowerController* mPower = nullptr;
    TitlerProjectDataController* mProjectData = nullptr;
    VXInputContext* mInputContext = nullptr;
    ISoftKeyBoardController* mSoftKeyboard = nullptr;
    TitlerAPPEventFilterController* mAppEvents = nullptr;
    bool mDeferredList = true;
    bool mRealClose = true;
    bool mFolderDialog = false;
    bool mMoveOff = true;
    bool mMessagePending = false;
    bool mRequest = false;
    QString mMessageText;
    QString mTranslationFolder;
    QPixmap mListFrame;
    QPixmap mPanelFrame;
    QPushButton* mFolderIcon = nullptr;
    QLabel* mFolderLabel = nullptr;
    int mModuleInfo = 0;
    VXTickTimer* mPictureWait = nullptr;
};
