// The titler window's construction: layout, children, the process factory with the service clients,
// the wiring tables, the undo stack, languages and the destruction order.
#include <titlerapp/TitlerWindow.h>

#include <titlerapp/TitlerViews.h>
#include <titlerapp/ToolsBar.h>

#include <titler/CanvasScene.h>
#include <titler/EditContextController.h>
#include <titler/EditTitlerController.h>
#include <titler/GraphicsView.h>
#include <titler/MessageBoxController.h>
#include <titler/ShowTitlerController.h>
#include <titler/SystemInfo.h>
#include <titler/TitlerServiceClients.h>
#include <titler/TitlerToolFactory.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXMenu.h>
#include <vxtoolkit/VXScrollViewerWidget.h>
#include <vxtoolkit/VXTickSource.h>
#include <vxtoolkit/VXToolTip.h>

#include <cmnfw/ILogManager.h>

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>
#include <QUndoStack>

#include <new>

// QRect built from two corner points counts both corners in, so 0 to 1919 is 1920 wide and 0 to
// 1079 is 1080 high. The other rectangles here are written the same way.
const QRect TitlerWindow::MAIN_RECT(QPoint(0, 0), QPoint(1919, 1079));
const QRect TitlerWindow::SCENE_RECT(QPoint(0, 0), QPoint(1279, 719));
const QPoint TitlerWindow::STARTPOINT_OF_CANVASSCENE_BG(579, 75);
// The separators are 4 px thick: x 574 to 577 for this one, y 83 to 86 and 845 to 848 for the
// horizontal ones, which run 1330 px from x 578, the column right after this line.
const QRect TitlerWindow::VSEPARATOR_RECT(QPoint(574, 10), QPoint(577, 1069));
const QRect TitlerWindow::HSEPARATOR_TOP_RECT(QPoint(578, 83), QPoint(1907, 86));
const QRect TitlerWindow::HSEPARATOR_BOTTOM_RECT(QPoint(578, 845), QPoint(1907, 848));
// Starts at y 849, the row after the lower separator's last one, 848, so the strip and the line
// share no pixel.
const QRect TitlerWindow::TEXTTOOLS_PRESS_RECT(QPoint(578, 849), QPoint(1907, 1068));
bool TitlerWindow::WINDOW_IS_SHOWN = false;

namespace {
bool gMakeFactory = true;

// Connections to a view plugged in by name, by signature text; none to or from a view's stand-in.
void link(QObject* sender, const char* signal, QObject* receiver, const char* slot) {
    auto* ws = qobject_cast<QWidget*>(sender);
    auto* wr = qobject_cast<QWidget*>(receiver);
    if (!sender || !receiver || TitlerViews::isPlaceholder(ws) || TitlerViews::isPlaceholder(wr))
        return;
    // The receiver runs inside the emit, on the emitting thread, and is done before the emit
    // returns. A signature text that matches no signal or slot is noticed only at run time: Qt
    // prints a warning and makes no connection.
    QObject::connect(sender, signal, receiver, slot, Qt::DirectConnection);
}

// Calls on a view by name; nothing on a stand-in.
template <class... Args> bool call(QWidget* view, const char* method, Args... args) {
    if (!view || TitlerViews::isPlaceholder(view))
        return false;
    // The call is direct, so the method has finished before this returns and the Q_ARG values,
    // which travel as pointers to the caller's data, are still alive. The result is also false
    // when the view has no method of that name and argument types.
    return QMetaObject::invokeMethod(view, method, Qt::DirectConnection, args...);
}
} // namespace

// The flag is read in initProcessFactory, while a window is being constructed; changing it later
// has no effect on a window that already exists.
void TitlerWindow::setMakeFactory(bool on) {
    gMakeFactory = on;
}

// The order of the steps matters. The undo stack comes before the widgets because the tools bar
// takes its actions from it, the widgets come before connectWidget because link skips a null end
// without a word, and the factory comes before the two steps that return at once when there is
// none.
TitlerWindow::TitlerWindow(bool deferredList, QWidget* parent) : QMainWindow(parent) {
    INIT_LOGGING(L"VX2Titler");
    setAppDefaultParameter();
    setAttribute(Qt::WA_AcceptTouchEvents);
    VXMenu::setMainWindow(this);
    VXScrollViewerWidget::s_mainWnd = this;

    mMessagePending = false;
    mMoveOff = true;
    mFolderDialog = false;
    mRealClose = true;
    mRequest = false;
    // Must be set before initWindowWidget: createArchiveList passes its inverse to the title
    // list's maker, so a deferred list is built with loadNow false.
    mDeferredList = deferredList;
    mModuleInfo = 0;

    setWindowTitle(tr("Titler"));
    setGeometry(MAIN_RECT);
    QPalette black = palette();
    black.setBrush(QPalette::Window, QColor(0, 0, 0, 255));
    setPalette(black);

    // Has no parent, so the destructor deletes it by hand at a chosen point instead of leaving it
    // to the order in which Qt deletes children.
    mUndoStack = new QUndoStack(nullptr);
    // Qt accepts a limit only while the stack is empty, so it is set here, before anything can
    // push. The 26th command drops the oldest one.
    mUndoStack->setUndoLimit(25);

    mPictureWait = new VXTickTimer(this);
    mPictureWait->setInterval(kPictureWaitStep);

    initWindowWidget();
    initChildWindows();
    connectWidget();
    VXToolTip::s_mainWindow = this;

    initProcessFactory();
    initProcessCommunications();
    connectForController();
    call(mArchiveList, "setMainScene", Q_ARG(CanvasScene*, mScene));
    // There may be no application filter, hence the test. The destructor takes the window out
    // again under the same condition, so that the filter keeps no pointer to a deleted window.
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->registerEventFilter(this);
}

// The controllers cleared here go while the factory is still alive, since several of them were
// handed it in initProcessCommunications. The child widgets outlive this whole body: the base
// class deletes them afterwards.
TitlerWindow::~TitlerWindow() {
    ShowTitlerController::clearInstance();
    SystemSetupInfoController::clearInstance();
    ShowMessageController::clearInstance();
    TitlerPowerController::clearInstance();
    EditContextController::clearInstance();
    TitlerProjectDataController::clearInstance();
    TitlerAPPEventFilterController::clearInstance();
    if (APPEventFilter* filter = APPEventFilter::instance())
        filter->unegisterEventFilter(this);
    // The input context is a shared instance that is not deleted here, so its pointer to the
    // keyboard stub is taken away before the stub is deleted below. It is null when the window ran
    // without a factory.
    if (mInputContext)
        mInputContext->setSoftKeyBoard(nullptr);
    // The translator's parent is the application, so destroying the window would not free it.
    if (mTranslator)
        mTranslator->deleteLater();
    // Both this and the factory are null in a window built without a factory, where delete does
    // nothing. The stub was created by the factory and goes before it.
    delete mSoftKeyboard;
    delete mFactory;
    // Deletes the commands still on the stack, which it owns, while the window's child widgets
    // still exist.
    delete mUndoStack;
    UNINIT_LOGGING();
}

void TitlerWindow::setAppDefaultParameter() {
    // Text crosses into Qt as UTF-8 everywhere (no process-wide C-string codec is set).
    QApplication::setFont(QFont(QStringLiteral("KDT-Medium"), 12));
    // Taken before the change below, because the last line of this method gives it back to the
    // widget classes.
    const QPalette before = QApplication::palette();
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::Highlight, QBrush(Qt::darkBlue));
    palette.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(QColor(0, 0, 0, 0)));
    QApplication::setPalette(palette);
    // Has to follow the call without a class name, which overrides palettes set for single
    // classes. The name covers whatever inherits QObject, so widgets get the earlier palette.
    QApplication::setPalette(before, "QObject");
}

QWidget* TitlerWindow::makeView(const char* name, QSize size, QLabel* label, bool load) {
    if (TitlerViews::Maker maker = TitlerViews::maker(name))
        if (QWidget* view = maker(label, load, this))
            return view;
    auto* stand = new QWidget(this);
    stand->setObjectName(QStringLiteral("TitlerViews::") + QLatin1String(name));
    stand->setProperty("titlerViewPlaceholder", true);
    if (size.width() > 0)
        stand->setFixedWidth(size.width());
    if (size.height() > 0)
        stand->setFixedHeight(size.height());
    return stand;
}

void TitlerWindow::createToolsBar() {
    // Both actions belong to the window and are kept enabled or disabled by the stack itself, as
    // undo and redo become possible or not. The stack must exist by now.
    mToolsBar = new ToolsBar(mUndoStack->createUndoAction(this, QString()),
                             mUndoStack->createRedoAction(this, QString()), this);
    mToolsBar->setFixedHeight(5 + ToolsBar::TOOLBARBTN_SIZE.height() + 3);
}

void TitlerWindow::createCanvasScene() {
    mScene = new CanvasScene(this);
    mScene->setSceneRect(QRectF(SCENE_RECT.x(), SCENE_RECT.y(), SCENE_RECT.width(), SCENE_RECT.height()));
    mView = new GraphicsView(mScene, this);
    // The border is removed because a frame would take its pixels from the fixed 1280 x 720 area,
    // and the viewport would then be smaller than the canvas.
    mView->setStyleSheet(QStringLiteral("background-color:transparent; border:0"));
    // The view shows the whole canvas, one scene pixel per screen pixel.
    mView->setFixedSize(SCENE_RECT.size());
    // Without scroll bars nothing can cover a strip of the canvas, which fits the view exactly.
    mView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(mView, &GraphicsView::deleteEmptyItem, this, &TitlerWindow::slotDeleteEmptyItems);
}

void TitlerWindow::createTextToolsPanel() {
    // The stand-in takes the strip between the lower separator's gap and the frame's bottom.
    mTextToolsPanel = makeView(TitlerViews::TextToolsPanel, QSize(0, 200), nullptr, false);
}

// The folder label has to exist before the list, since makeView hands it to the list's maker. The
// Move button is made here too, although it is placed in the header by initWindowWidget.
void TitlerWindow::createArchiveList() {
    mFolderLabel = new QLabel(this);
    mFolderLabel->setStyleSheet(QStringLiteral("color:rgb(220,220,220); text-align:left; font:28px;"));
    mFolderIcon = new QPushButton(this);
    mFolderIcon->setIcon(QIcon(QStringLiteral(":/FolderPicker/Titler_folder_icon")));
    mFolderIcon->setFixedSize(28, 30);
    // Used as a picture only: disabled, it takes no clicks.
    mFolderIcon->setEnabled(false);
    mFolderIcon->setStyleSheet(QStringLiteral("border:0; background:transparent;"));
    mFolderIcon->setIconSize(QSize(28, 28));
    mArchiveList = makeView(TitlerViews::ArchiveList, QSize(549, 997), mFolderLabel, !mDeferredList);
    mArchiveList->setFixedWidth(549);
    mArchiveList->setFixedHeight(997);
    mMoveButton = new VXPushbutton(
        QStringLiteral(
            "TextToolPanel_Buttons:Button-38B_Rest_Left:Button-38B_Rest_Center:Button-38B_Rest_Right:"
            "Button-38B_Pressed_Left:Button-38B_Pressed_Center:Button-38B_Pressed_Right::::Button-"
            "38selected_Rest_Left:Button-38selected_Rest_Center:Button-38selected_Rest_Right:Button-"
            "38selected_Pressed_Left:Button-38selected_Pressed_Center:Button-38selected_Pressed_Right:::"),
        this);
    mMoveButton->setAttribute(Qt::WA_AcceptTouchEvents);
    mMoveButton->changeButtonState(BUTTON_STATE_REST);
    mMoveButton->setSelected(false);
    mMoveButton->setFixedSize(70, 38);
    mMoveButton->setText(tr("Move"));
    mMoveButton->setStyleSheet(QStringLiteral("color:rgb(220, 220, 220); font:20px;"));
    mMoveButton->setFocusPolicy(Qt::NoFocus);
    connect(mMoveButton, &QAbstractButton::clicked, this, &TitlerWindow::editAndDoneButtonClicked);
    connect(mMoveButton, &QAbstractButton::pressed, this, &TitlerWindow::moveButtonPressed);
    connect(mMoveButton, &QAbstractButton::released, this, &TitlerWindow::moveButtonReleased);
}

// Creates the four areas first and then places them in nested layouts. The widgets start as
// children of the window; adding them to a layout moves them under the widget that the layout
// belongs to.
void TitlerWindow::initWindowWidget() {
    mCentral = new QWidget(this);
    setCentralWidget(mCentral);
    // Clears the style's default margins and spacing, so that the gaps on screen are exactly the
    // addSpacing values below.
    auto bare = [](QBoxLayout* l) {
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
    };
    createToolsBar();
    createCanvasScene();
    createTextToolsPanel();
    createArchiveList();

    mOuterColumn = new QVBoxLayout(mCentral);
    mMainRow = new QHBoxLayout();
    mRightColumn = new QVBoxLayout();
    mCanvasRow = new QHBoxLayout();
    mArchiveColumn = new QVBoxLayout();
    mArchiveHeader = new QHBoxLayout();
    // The casts give the list one element type, which the compiler could not deduce from a mix of
    // QVBoxLayout and QHBoxLayout pointers. mArchiveRow is created later and is cleared on its
    // own.
    for (QBoxLayout* l : {static_cast<QBoxLayout*>(mOuterColumn), static_cast<QBoxLayout*>(mMainRow),
                          static_cast<QBoxLayout*>(mRightColumn), static_cast<QBoxLayout*>(mCanvasRow),
                          static_cast<QBoxLayout*>(mArchiveColumn), static_cast<QBoxLayout*>(mArchiveHeader)})
        bare(l);

    auto* archiveContainer = new QWidget(mCentral);
    archiveContainer->setFixedWidth(549);
    mArchiveRow = new QHBoxLayout(archiveContainer);
    bare(mArchiveRow);
    mArchiveRow->addSpacing(6);
    mArchiveRow->addLayout(mArchiveColumn);

    mArchiveHeader->addSpacing(6);
    mArchiveHeader->addWidget(mFolderIcon);
    mArchiveHeader->addSpacing(7);
    mArchiveHeader->addWidget(mFolderLabel);
    mArchiveHeader->addStretch();
    mArchiveHeader->addWidget(mMoveButton);
    mArchiveHeader->addSpacing(0);

    // With a header as high as the 38 px Move button, the column ends at 8 (outer gap) + 8 + 38 +
    // 10 + 997 = 1061, which leaves 19 of the 1080 rows to the stretch.
    mArchiveColumn->addSpacing(8);
    mArchiveColumn->addLayout(mArchiveHeader);
    mArchiveColumn->addSpacing(10);
    mArchiveColumn->addWidget(mArchiveList, 2);
    mArchiveColumn->addStretch();

    // The widths add up to the full screen: 8 before the title list, 549 for its container, 52,
    // the canvas with 1280, and 31 come to 1920. Changing one of them means taking the difference
    // from another.
    mCanvasRow->addSpacing(52);
    mCanvasRow->addWidget(mView);
    mCanvasRow->addSpacing(31);

    mRightColumn->addWidget(mToolsBar);
    mRightColumn->addSpacing(22);
    mRightColumn->addLayout(mCanvasRow);
    mRightColumn->addSpacing(43);
    mRightColumn->addWidget(mTextToolsPanel);

    mMainRow->addSpacing(8);
    mMainRow->addWidget(archiveContainer);
    mMainRow->addLayout(mRightColumn);

    mOuterColumn->addSpacing(8);
    mOuterColumn->addLayout(mMainRow);
    // Takes up the height left over, so the row above stays at the top instead of being spread
    // out.
    mOuterColumn->addStretch();
}

// Makes a sheet of black at 166 of 255, about 65 percent, over the window. It takes the window's
// size at this moment and is raised over the children that exist so far, so it has to be made
// after setGeometry and after the widgets it is to cover.
QWidget* TitlerWindow::makeMask(bool acceptTouch) {
    auto* mask = new QWidget(this);
    QPalette dim = mask->palette();
    dim.setBrush(QPalette::Window, QColor(0, 0, 0, 166));
    mask->setPalette(dim);
    // A child widget does not paint its palette's background by itself; without this the mask
    // would be invisible.
    mask->setAutoFillBackground(true);
    mask->setGeometry(rect());
    mask->raise();
    if (!acceptTouch)
        mask->setAttribute(Qt::WA_AcceptTouchEvents, false);
    return mask;
}

// The backdrop is made before the two dialogs, so a dialog that is a plain child of the window is
// stacked above it and not dimmed.
void TitlerWindow::initChildWindows() {
    mDialogBackdrop = makeMask(true);
    mDialogBackdrop->hide();
    mFolderPicker = makeView(TitlerViews::FolderPicker, QSize(1088, 742), nullptr, false);
    mTemplatePicker = makeView(TitlerViews::TemplatePicker, QSize(1371, 833), nullptr, false);
    for (QWidget* dialog : {mFolderPicker, mTemplatePicker})
        if (TitlerViews::isPlaceholder(dialog))
            dialog->hide();
}

// Canvas choices go to two receivers. Qt calls slots in the order they were connected, so the
// window's slot runs before the scene changes its background.
void TitlerWindow::connectForToolsBar() {
    connect(mToolsBar, &ToolsBar::closeButtonClick, this, &TitlerWindow::closeTitlerWindow);
    connect(mToolsBar, &ToolsBar::folderButtonClick, this, &TitlerWindow::openFolderDialog);
    // Undo and Redo lead here only to the window's handling of the editing state; the stack's own
    // actions were given to the bar in createToolsBar.
    connect(mToolsBar, &ToolsBar::redoButtonClicked, this,
            &TitlerWindow::hideSoftWareWithOutDeleteEmptyItems);
    connect(mToolsBar, &ToolsBar::undoButtonClicked, this,
            &TitlerWindow::hideSoftWareWithOutDeleteEmptyItems);
    connect(mToolsBar, &ToolsBar::canvasButtonClicked, this, &TitlerWindow::slotCanvasButtonClicked);
    connect(mToolsBar, &ToolsBar::newTextButtonClick, this, &TitlerWindow::slotNewTextButtonClicked);
    connect(mToolsBar, &ToolsBar::deleteButtonClick, this, &TitlerWindow::pressDelectButton);
    connect(mToolsBar, &ToolsBar::SafeAreaButtonClickedForDrawRect, mScene, &CanvasScene::slotDrawSafeArea);
    connect(mToolsBar, &ToolsBar::canvasButtonClicked, mScene, &CanvasScene::slotShowCanvasBG);
}

void TitlerWindow::connectForMainScene() {
    // The text form is needed for the bar's slots in this method that are private: a pointer to a
    // private member would not compile here, while a lookup by name ignores access.
    connect(mScene, SIGNAL(signalTextInserted()), mToolsBar, SLOT(setInsertUnchecked()));
    connect(mScene, SIGNAL(signalSceneNotifyIfExistSelectedObject(bool)), mToolsBar,
            SLOT(changeBtnStatus(bool)));
    link(mScene, SIGNAL(signalSceneNotifyIfExistSelectedObject(bool)), mTextToolsPanel,
         SLOT(changeFontPropertyBtnStatus(bool)));
    connect(mScene, SIGNAL(signalDisableNewTextButton(bool)), mToolsBar,
            SLOT(slotDisableNewTextButton(bool)));
    link(mScene, SIGNAL(signalSaveOk(QString, QImage)), mArchiveList, SLOT(refreshBaseItem(QString, QImage)));
    link(mScene, SIGNAL(signalStartEditTextItem()), mArchiveList, SLOT(moveCurrentArchiveItemVisble()));
    link(mScene, SIGNAL(signalNotifyPropertyAreaUpdateCurrentTextStyle(TText*)), mTextToolsPanel,
         SLOT(updateTextStyle(TText*)));
    link(mScene, SIGNAL(signalSceneNotifyTextPropertyAreaObjectSelectionMode(bool, bool)), mTextToolsPanel,
         SLOT(selectionModeForShadowAndAlign(bool, bool)));
    link(mScene, SIGNAL(signalBeginNewTextItem()), mTextToolsPanel, SLOT(slotBeginNewTextItem()));
    connect(mScene, &CanvasScene::signalHasMessageToShowInformation, this,
            &TitlerWindow::setHasMessageToShowInformation);
    connect(mScene, &CanvasScene::signalNewTextInsertedFailed, this,
            &TitlerWindow::hideSoftWareWithDeleteEmptyItems);
    connect(mScene, &CanvasScene::signalCanvasSceneMousePressed, mToolsBar,
            &ToolsBar::slotlCanvasSceneMousePressed);
    link(mScene, SIGNAL(signalSceneSoftWareClosedWhenEditObject()), mTextToolsPanel,
         SLOT(slotHideColorPaletteWhenCloseSoftWare()));
    link(mTextToolsPanel, SIGNAL(signalShowEdgeSlider(bool)), this, SLOT(slotShowEdgeSlider(bool)));
    connect(mToolsBar, &ToolsBar::signalShowCanvasMenu, this, &TitlerWindow::slotShowCanvasMenu);
    // Connected after the window's own slot, so the panel hears of the canvas menu once the window
    // has dealt with it.
    link(mToolsBar, SIGNAL(signalShowCanvasMenu(bool)), mTextToolsPanel,
         SLOT(slotAbsoluteShowCanvasMenu(bool)));
    link(mTextToolsPanel, SIGNAL(signalShowFontFamilyComboxList(bool)), this,
         SLOT(slotShowFontFamilyComboxList(bool)));
    link(mTextToolsPanel, SIGNAL(signalShowFontSizeComboxList(bool)), this,
         SLOT(slotShowFontSizeComboxList(bool)));
}

void TitlerWindow::connectForTextToolsAndArchiveList() {
    link(mArchiveList, SIGNAL(signalUpdateCanvas(const Archive*)), mScene,
         SLOT(slotUpdateArchive(const Archive*)));
    link(mArchiveList, SIGNAL(itemSetDefaultState()), mScene, SLOT(slotMakeSceneThumnail()));
    link(mArchiveList, SIGNAL(startTemplatePicker()), this, SLOT(showTemplateDialog()));
    link(mArchiveList, SIGNAL(startUserTemplatePicker()), this, SLOT(showTemplateDialogOnUser()));
    link(mArchiveList, SIGNAL(cleanUndoStack()), this, SLOT(clearUndoStack()));
    link(mArchiveList, SIGNAL(widgetItemReleased(VXBaseItemWidget*, QPoint, VXScrollViewerWidget*)), this,
         SLOT(listWidgetReleasedEvent(VXBaseItemWidget*, QPoint, VXScrollViewerWidget*)));
    link(mArchiveList, SIGNAL(archiveListMenuShow()), this, SLOT(hideSoftWareWithDeleteEmptyItems()));
    // The second slot on this click. editAndDoneButtonClicked was connected when the button was
    // made, so it runs first and this one follows.
    connect(mMoveButton, &QAbstractButton::clicked, this, &TitlerWindow::hideSoftWareWithDeleteEmptyItems);
    link(mTextToolsPanel, SIGNAL(signalNotifyEditAreaSizeToolBoxEditDone()), mScene,
         SLOT(slotNotifyEditAreaSizeToolBoxEditDone()));
    link(mTextToolsPanel, SIGNAL(textStyleChange(TText*, int, int)), mScene,
         SLOT(slotChangeObjectTextStyle(TText*, int, int)));
    // The style is passed as a plain reference, which works because link connects directly: the
    // scene gets the panel's own object, and that object is still alive during the call.
    link(mTextToolsPanel, SIGNAL(signalUpdateCurrentTextProperty(TText&)), mScene,
         SLOT(slotUpdateCurrentTextProperty(TText&)));
    link(this, SIGNAL(modifyFontComboxItem(bool)), mTextToolsPanel, SLOT(modifyFontFamilyComboxItem(bool)));
}

void TitlerWindow::connectForUndoRedoCommand() {
    // The list's four kinds of command all end in pushUndoStack, as do the scene's, so a single
    // place decides whether a command is kept and who owns it.
    for (const char* signal :
         {SIGNAL(deleteCommandSignal(QUndoCommand*)), SIGNAL(pasteCommandSignal(QUndoCommand*)),
          SIGNAL(focusCommandSignal(QUndoCommand*)), SIGNAL(moveCommandSignal(QUndoCommand*))})
        link(mArchiveList, signal, this, SLOT(pushUndoStack(QUndoCommand*)));
    connect(mScene, &CanvasScene::signalPushUndoCommandIntoStack, this, &TitlerWindow::pushUndoStack);
}

// Wires the widgets to each other; connections to the service clients follow in
// connectForController. A child created after this call would stay unconnected.
void TitlerWindow::connectWidget() {
    connectForToolsBar();
    connectForMainScene();
    connectForTextToolsAndArchiveList();
    link(mTemplatePicker, SIGNAL(selectedTemplate(Archive*)), this,
         SLOT(slotStartCreateNewArchiveFromTemplate(Archive*)));
    link(mTemplatePicker, SIGNAL(signalCloseSoftwareKeyBoardForFileManager()), mFolderPicker,
         SLOT(slotCloseSoftwareKeyBoardForFileManager()));
    link(mArchiveList, SIGNAL(signalStartPasteArchive()), this, SLOT(slotStartPasteArchive()));
    link(mFolderPicker, SIGNAL(clearUndoCommandStack()), this, SLOT(clearUndoStack()));
    link(mFolderPicker, SIGNAL(signalCancelClicked()), this, SLOT(slotCancelClicked()));
    link(mFolderPicker, SIGNAL(changeFolderPath(QString)), mArchiveList, SLOT(refreshArchiveList(QString)));
    link(mFolderPicker, SIGNAL(changeFolderFile(QString, QString)), mArchiveList,
         SLOT(refreshArchiveListInFile(QString, QString)));
    link(mFolderPicker, SIGNAL(folderNameChange(QString, QString)), mArchiveList,
         SLOT(refreshArchiveListForChangeFolderName(QString, QString)));
    link(this, SIGNAL(moveButtonClicked(bool)), mArchiveList, SLOT(moveButtonClicked(bool)));
    link(this, SIGNAL(titlerWindowGeometry(QRect)), mTextToolsPanel, SLOT(titlerWindowRectSlot(QRect)));
    link(mArchiveList, SIGNAL(addUserSignal(QString)), mTemplatePicker, SLOT(slotSaveAsTemplate(QString)));
    connectForUndoRedoCommand();
}

// Leaves mFactory null when it is switched off or when memory runs out, and the later steps take
// that as running alone. If initialize fails, the factory is kept, so the controllers are still
// set up and connected.
void TitlerWindow::initProcessFactory() {
    if (!gMakeFactory)
        return;
    mFactory = new (std::nothrow) TitlerToolFactory();
    if (mFactory && !mFactory->initialize())
        LOG_EVENT(L"Titler", 400, L"the titler's endpoint did not open; it runs without its service", 3);
}

void TitlerWindow::initProcessCommunications() {
    if (!mFactory)
        return;
    mInputContext = VXInputContext::instance();
    // winId makes Qt create the native window now, although it has not been shown yet, so the
    // input context has an identifier to work with.
    mInputContext->setWindowID(winId());
    mSoftKeyboard = mFactory->createStub<ISoftKeyBoardController>(95);
    // The stub and the input context are introduced to each other, one call for each direction.
    // Without a stub the context is given no keyboard and the rest of the set-up goes on.
    if (mSoftKeyboard) {
        mSoftKeyboard->registerCallBack(mInputContext);
        mInputContext->setSoftKeyBoard(mSoftKeyboard);
    }
    mEditContext = EditContextController::getInstance();
    mShowTitler = ShowTitlerController::getInstance();
    mSystemSetup = SystemSetupInfoController::getInstance();
    mEditTitler = EditTitlerController::getInstance();
    mMessages = ShowMessageController::getInstance();
    mPower = TitlerPowerController::getInstance();
    mProjectData = TitlerProjectDataController::getInstance();
    mAppEvents = TitlerAPPEventFilterController::getInstance();
    // The factory is handed out before watchAwaitedPeers starts looking for the other processes.
    mShowTitler->setFactory(mFactory);
    mSystemSetup->setFactory(mFactory);
    mEditTitler->setFactory(mFactory);
    mMessages->setFactory(mFactory);
    mPower->setFactory(mFactory);
    mProjectData->setFactory(mFactory);
    mAppEvents->initialize(mFactory);
    mAppEvents->sendAPPEvent(APPEventDefine::LOCKTYPE(2), false);
    // The peers that do not listen yet are looked at by a timer; nothing here waits for them.
    mFactory->watchAwaitedPeers();
}

// Returns under the same condition as initProcessCommunications, because without a factory the
// controller members are still null.
void TitlerWindow::connectForController() {
    if (!mFactory)
        return;
    // Two controllers can ask for the window; both requests carry the same kind of parameter and
    // end in the same slot.
    connect(mShowTitler, &ShowTitlerController::signalShowTitlerParameter, this,
            &TitlerWindow::showTitlerWindow);
    connect(mEditContext, &EditContextController::signalShowTitlerParameter, this,
            &TitlerWindow::showTitlerWindow);
    link(mEditTitler, SIGNAL(importNewFontFamilies(QString)), mTextToolsPanel,
         SLOT(slotImportNewFontFamlies(QString)));
    link(mEditTitler, SIGNAL(importNewUserTemplate(QString)), mTemplatePicker,
         SLOT(slotImportNewUserTemplate(QString)));
    link(mEditTitler, SIGNAL(deleteUserTemplate(QString)), mTemplatePicker,
         SLOT(slotDeleteUserTemplate(QString)));
    link(mEditTitler, SIGNAL(renameUserTemplate(QString, QString, QString)), mTemplatePicker,
         SLOT(slotRenameUserTemplate(QString, QString, QString)));
    connect(mMessages, &MessageBoxController::signalCloseMessage, this, &TitlerWindow::continueCloseTitler);
    connect(mSystemSetup, &SystemSetupInfoController::signalsInputLanguageInfo, this,
            &TitlerWindow::slotInputLanguageChanged);
    connect(mSystemSetup, &SystemSetupInfoController::signalsSystemLanguageInfo, this,
            &TitlerWindow::slotSystemLanguageChanged);
    connect(mSystemSetup, &SystemSetupInfoController::signalsSystemInfo, this,
            &TitlerWindow::slotGetModuleInfo);
    connect(mPower, &TitlerPowerController::signalPowerOff, this, &TitlerWindow::slotPowerOff);
    // One restore signal puts five things back in the order of these connections: the list's move
    // mode, the edge slider, the canvas menu, then the font family and font size lists.
    connect(mAppEvents, &ITitlerAPPEventFilterController::signalRestoreOriginal, this,
            &TitlerWindow::slotCancelArchiveListMoveMode);
    connect(mAppEvents, &ITitlerAPPEventFilterController::signalRestoreOriginal, this,
            &TitlerWindow::slotHideEdgeSlider);
    connect(mAppEvents, &ITitlerAPPEventFilterController::signalRestoreOriginal, this,
            &TitlerWindow::slotHideCanvasMenu);
    connect(mAppEvents, &ITitlerAPPEventFilterController::signalRestoreOriginal, this,
            &TitlerWindow::slotHideFontFamilyComboxList);
    connect(mAppEvents, &ITitlerAPPEventFilterController::signalRestoreOriginal, this,
            &TitlerWindow::slotHideFontSizeComboxList);
    connect(mMessages, &ShowMessageController::signalsShowDialogMaskWidget, this,
            &TitlerWindow::slotShowDialogMaskWidget);
    connect(mMessages, &ShowMessageController::signalsShowMessageMaskWidget, this,
            &TitlerWindow::slotShowMessageMaskWidget);
}

// --- undo and forwarding ----------------------------------------------------------------------------------

void TitlerWindow::pushUndoStack(QUndoCommand* command) {
    // Takes ownership of the command: it ends up either on the stack, which deletes it later, or
    // deleted right here. Callers must not touch it afterwards.
    if (!command)
        return;
    // A focus change of the title list on a clean stack is no step the operator could undo.
    if (mUndoStack->isClean() && command->id() == 1) {
        // Example: on a cleared stack a command with id 1 is dropped here. After another command
        // has been pushed the stack is no longer clean, and the next one with id 1 is kept.
        delete command;
        return;
    }
    // Pushing also runs the command's redo at once and discards the commands that had been undone
    // and could still be redone.
    mUndoStack->push(command);
}

// Clearing deletes the commands and leaves the stack clean, so pushUndoStack drops a focus change
// that comes next.
void TitlerWindow::clearUndoStack() {
    mUndoStack->clear();
    resetOperationItem();
}

// Fetches the list's current operation item and hands it straight back to be cleared. This
// bypasses the call helper because a return value is needed.
void TitlerWindow::resetOperationItem() {
    if (!mArchiveList || TitlerViews::isPlaceholder(mArchiveList))
        return;
    // The item is only passed through, so an untyped pointer is enough; the type is given to Qt as
    // text, and both arguments take the address of the pointer. If the first method is not found,
    // the second is not called.
    void* item = nullptr;
    if (QMetaObject::invokeMethod(mArchiveList, "getCurrentOperationArchive", Qt::DirectConnection,
                                  QGenericReturnArgument("ArchiveItem*", &item)))
        QMetaObject::invokeMethod(mArchiveList, "clearOperationItemState", Qt::DirectConnection,
                                  QGenericArgument("ArchiveItem*", &item));
}

void TitlerWindow::slotStartPasteArchive() {
    mScene->createThumnailPicture();
}

void TitlerWindow::slotStartCreateNewArchiveFromTemplate(Archive* archiveData) {
    call(mArchiveList, "createArchiveFromTemplate", Q_ARG(Archive*, archiveData));
    mScene->createThumnailPicture();
}

void TitlerWindow::slotNewTextButtonClicked() {
    // A tap that arrives while the window is hidden inserts nothing.
    if (!isHidden())
        mScene->slotInsertNewTextItem();
}

void TitlerWindow::slotInputLanguageChanged(SystemSetupDef::emInputLanguageType language) {
    // The scene takes the language as a number, while the panel's method is found by its argument
    // type and so gets the enum itself.
    mScene->slotSceneInputLanguageChanged(int(language));
    call(mTextToolsPanel, "displayInputLanguage", Q_ARG(SystemSetupDef::emInputLanguageType, language));
}

void TitlerWindow::slotGetModuleInfo(int model) {
    // Kept for emitFontListForModule, which is not called from here.
    mModuleInfo = model;
    mScene->setModuleInfo(model);
    call(mTemplatePicker, "setModuleInfo", Q_ARG(int, model));
    call(mTextToolsPanel, "setModuleInfo", Q_ARG(int, model));
}

void TitlerWindow::emitFontListForModule() {
    // False for model 1 and true for any other, including the initial 0.
    emit modifyFontComboxItem(mModuleInfo != 1);
}

// --- languages ------------------------------------------------------------------------------------------

void TitlerWindow::slotSystemLanguageChanged(SystemSetupDef::emSystemLanguageType language) {
    // The font and the templates follow the new language even if switchTranslator could not load
    // its file.
    switchTranslator(int(language));
    useSpecifiedFont(int(language));
    call(mTemplatePicker, "reloadTemplates", Q_ARG(SystemSetupDef::emSystemLanguageType, language));
}

void TitlerWindow::switchTranslator(int language) {
    // Made on the first language message; until then translationFolder() is empty. Later messages
    // reuse the same object and folder.
    if (!mTranslator) {
        mTranslator = new QTranslator(qApp);
        mTranslationFolder = SystemInfo::getInstance()->getPrefixPath() +
                             QStringLiteral("/share/orvanta/translations/titler/");
    }
    // Language 2 selects the Chinese texts; any other value falls back to English.
    const QString file = language == 2 ? QStringLiteral("cn.qm") : QStringLiteral("en.qm");
    // When the file cannot be loaded, the captions on screen are left as they are.
    if (!mTranslator->load(file, mTranslationFolder))
        return;
    // Must come before retranslateUI, since tr() looks only in installed translators.
    QApplication::installTranslator(mTranslator);
    retranslateUI();
}

void TitlerWindow::retranslateUI() {
    setWindowTitle(tr("Titler"));
    // The caption depends on the mode: a language change during move mode has to show Done, not
    // Move.
    mMoveButton->setText(mMoveOff ? tr("Move") : tr("Done"));
    call(mTextToolsPanel, "translateText");
    mToolsBar->translateText();
    call(mFolderPicker, "translateText");
    call(mArchiveList, "translateText");
    call(mTemplatePicker, "translateText");
}

// The list's method takes the family name and those of the two dialogs take a QFont; since methods
// are matched by argument type, the Q_ARG types must stay as declared there.
void TitlerWindow::useSpecifiedFont(int language) {
    const QString family = language == 2 ? QStringLiteral("DFHeiW5-A") : QStringLiteral("KDT");
    call(mFolderPicker, "setSystemLanFont", Q_ARG(QFont, QFont(family)));
    // Replaces the window's whole style sheet, so a rule added to it elsewhere would be lost at
    // the next language change.
    setStyleSheet(QStringLiteral(" * {font-family:'") + family + QStringLiteral("';}"));
    call(mArchiveList, "setSystemLanFont", Q_ARG(QString, family));
    call(mTemplatePicker, "setSystemLanFont", Q_ARG(QFont, QFont(family)));
}
