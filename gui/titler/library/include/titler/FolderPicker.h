// The titler's modal "Folder" dialog: the title library as a tree of folders (Name, Date) with their
// titles; the user opens a folder or a title, makes a new folder, duplicates one with all its files,
// renames one inline on the soft keyboard, or cancels. Every change on disk is reported to the
// back-end's file manager, whose own renames and deletions the tree follows.
#pragma once

#include <titler/FolderPickerController.h>
#include <titler/FolderPickerFactory.h>

#include <payload/FileManagerDefine.h>
#include <payload/MessageDefine.h>

#include <QDialog>
#include <QFont>
#include <QModelIndex>
#include <QPixmap>
#include <QPoint>
#include <QSize>

#include <string>

class QGraphicsPixmapItem;
// The picker holds these by pointer, so forward declarations are enough; QFileInfo and
// FolderEditor, also used below, come in through FolderPickerFactory.h.
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class VXPushbutton;
class VXTreeModel;
class VXTreeModelDefaultSortHelper;
class VXTreeView;

// What the picker tells the back-end and asks of the edit context; the titler's controllers by
// default, a recorder in tests.
class FolderPickerContext {
public:
    virtual ~FolderPickerContext() = default;
    // These four have bodies instead of being pure virtual because the picker keeps a plain
    // FolderPickerContext by value as its default; making one pure would stop mDefaultContext from
    // compiling.
    virtual void renameFolderStart(const QString& path);
    virtual void folderNameChanged(const QString& oldName, const QString& newName);
    virtual void titlerStatus(FileManagerDefine::_emTITLECHANGE_TYPE type, const QString& path);
    virtual bool isCreateNew();
};

// The values count up from 0, and the picker passes and stores them as int: mButtonState starts at
// the literal 4, which is FOLDER_BUTTON_STATE_4. Inserting or reordering an entry would silently
// change what that literal means.
enum folderButtonState {
    FOLDER_BUTTON_STATE_0 = 0,
    FOLDER_BUTTON_STATE_1,
    FOLDER_BUTTON_STATE_2,
    FOLDER_BUTTON_STATE_3,
    FOLDER_BUTTON_STATE_4
};

class FolderPicker : public QDialog {
    Q_OBJECT
public:
    explicit FolderPicker(QWidget* parent = nullptr);
    ~FolderPicker() override;

    static const QSize FOLDER_PICKER_SIZE;
    static const QSize FOLDER_TREEVIEW_SIZE;
    static const QPoint STARTPOINT_OF_TOP_HSEPARATOR;
    static const QPoint STARTPOINT_OF_BOTTOM_HSEPARATOR;
    static constexpr int HSEPARATOR_LENGTH = 1069;
    // With WIDGET_HEIGHT this gives a 16:9 area: 240 / 16 = 15 and 15 * 9 = 135. The height
    // matches ArchiveItem::CHILD_HEIGHT, not ArchiveItem::WIDGET_HEIGHT, which is 139.
    static constexpr int LEFT_WIDTH = 240;
    static constexpr int WIDGET_HEIGHT = 135;
    // Separate from the constant of the same name and value in ArchiveList, so a change here
    // leaves the title list's limit as it is.
    static constexpr long LIMIT_REMAIN = 200;
    static constexpr long KB_MILLION = 1000;
    static const char* const DISPLAY_FILE_SIZE;
    static const char* const COLOR_TRANSPARENT;

    // Called by the titler window by name: invokable.
    Q_INVOKABLE void updateTreeView();
    // Calls by name are resolved at run time: after a rename or a changed parameter type the
    // caller still compiles, but the call fails. Qt normalises const QString& to QString, so the
    // caller passes a plain QString argument.
    Q_INVOKABLE void setCurrentFolderName(const QString& name);
    Q_INVOKABLE void translateText();
    Q_INVOKABLE void setSystemLanFont(QFont font);
    Q_INVOKABLE void showSoftKeyboard();
    // Takes no argument and can only raise the flag, so a caller has no way to lower it again
    // through this method.
    Q_INVOKABLE void setKeepFolderDialog() { mKeepOpen = true; }
    Q_INVOKABLE void setCancelButtonEnabled(bool on);
    Q_INVOKABLE void setCreateFolderButtonEnabled(bool on);
    Q_INVOKABLE void setDuplicateButtonEnabled(bool on);
    Q_INVOKABLE void showDialogMaskWidget(bool on);
    Q_INVOKABLE void showMessageMaskWidget(bool on);
    Q_INVOKABLE void showOpacityWidget(bool on);

    // Tests only: the reporter in place of the titler's controllers (null restores them; not owned).
    void setContextForTest(FolderPickerContext* context);

    // Read-outs for the window and tests.
    VXTreeView* treeView() const { return mTreeView; }
    VXTreeModel* treeModel() const { return mModel; }
    // Null while no editor has been handed over, so check it before use.
    FolderEditor* editor() const { return mEditor; }
    int buttonState() const { return mButtonState; }
    int editMode() const { return mEditMode; }
    bool touchLocked() const { return mTouchLock; }
    QString openedFolder() const { return mOpenedFolder; }
    VXPushbutton* duplicateButton() const { return mDuplicate; }
    VXPushbutton* newFolderButton() const { return mNewFolder; }
    VXPushbutton* openButton() const { return mOpen; }
    VXPushbutton* cancelButton() const { return mCancel; }
    QGraphicsView* thumbnailView() const { return mThumbView; }
    QLabel* infoLabel() const { return mInfo; }

public slots:
    void createFolder();
    void ChangeButtonState(int state);
    void slotCloseSoftwareKeyBoardForFileManager();

signals:
    // Carries the same argument list as ArchiveList::refreshArchiveList, as changeFolderFile does
    // for refreshArchiveListInFile.
    void changeFolderPath(QString path);
    void changeFolderFile(QString path, QString fileName);
    void clearUndoCommandStack();
    // The old name comes first. Both arguments are QString, so the compiler does not catch a
    // swapped pair.
    void folderNameChange(QString before, QString after);
    void signalCancelClicked();

protected:
    // Returning true keeps the event from reaching the watched object.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void duplicateFolder();
    void openFolder();
    void cancelFolder();
    // Takes the same argument as FolderPickerFactory::signalCreateEditor, through which the
    // factory announces an editor.
    void slotCreateEditor(FolderEditor* editor);
    void slotPressedClose();
    void slotPressedEnter();
    void slotEditStateEnd();
    void slotInvalidInput();
    void slotLongInput();
    void slotValidInput();
    void slotTextChanged(QString text);
    void slotCurrentChangedByVidod(QModelIndex index);
    void reCallcallSoftKeyBoard(MessageDefine::tagCloseParam param);
    void pressedFolder(QModelIndex index);
    void startEditing(QModelIndex index);
    // The incoming direction: a rename described by the file manager's own parameter type.
    // FolderPickerContext::folderNameChanged is the outgoing report of an old and a new name.
    void folderNameChanged(FileManagerDefine::_tagChangeFolderNameParam param);
    void continuefolderNameChanged(QString name);
    // The name arrives as std::wstring and needs converting before it can be compared with the
    // QString names used elsewhere in the picker.
    void slotDeleteFolder(std::wstring name);

private:
    void regetRootPath();
    VXPushbutton* makeButton();
    void makeFactory();
    QModelIndex getFolderIndex(const QString& name);
    bool checkFolderNameIsExist(const QString& name);
    QString editorObjectName() const;
    void callSoftKeyBoard();
    void requestKeyboard();
    bool renameAction();
    void doEdit(const QString& name);
    void setDefauleItemAttribute(const QModelIndex& index, const QString& name);
    void setAttributeAtDoEdit(QFileInfo* info, const QModelIndex& index);
    void canSendSignal(const QString& name, bool done);
    bool checkCanShowTemplate(QModelIndex index);
    bool checkCanCreateNew(QModelIndex index);
    bool checkDiskSpaceIsFull(const QString& path, bool withFolderSize);
    void updateThumbnailArea(const QString& path);
    void hideThumbnail();
    void closeEditorOnly();
    void passWindowIdOnClose();
    // The slot is a reference to the caller's pointer, so a widget made here can be stored
    // straight into a member such as mDialogMask, which starts null.
    QWidget* layer(QWidget*& slot, bool focusless);
    void setTouchInput();
    // Reports go through this accessor because mContext is null unless a test has set it; the
    // default context then takes its place.
    FolderPickerContext* context();
    // A row has a name and a date cell, each with its own index; this leads from either to the
    // row's first column.
    QModelIndex column0(const QModelIndex& index) const;
    QString text(const QModelIndex& index) const;
    bool isFolderRow(const QModelIndex& index) const;
    void setEditable(const QModelIndex& row0, bool name);

    // Declared before mController and therefore initialised before it, so the root path cannot be
    // taken from the controller in the initialiser of this member.
    QString mRoot;
    FolderPickerController mController;
    FolderPickerFactory* mFactory = nullptr;
    VXTreeModelDefaultSortHelper* mSorter = nullptr;
    VXTreeModel* mModel = nullptr;
    VXTreeView* mTreeView = nullptr;
    QGraphicsScene* mScene = nullptr;
    QGraphicsView* mThumbView = nullptr;
    QLabel* mTitle = nullptr;
    QLabel* mInfo = nullptr;
    VXPushbutton* mDuplicate = nullptr;
    VXPushbutton* mNewFolder = nullptr;
    VXPushbutton* mOpen = nullptr;
    VXPushbutton* mCancel = nullptr;
    QWidget* mDialogMask = nullptr;
    QWidget* mMessageMask = nullptr;
    QWidget* mOpacity = nullptr;
    // Separate from the factory's own editor pointer: FolderPickerFactory::slotReleaseEditor
    // clears that one and leaves this one untouched.
    FolderEditor* mEditor = nullptr;
    bool mEditing = false;
    int mEditMode = 0;
    QString mNameBeforeEdit;
    QString mDefaultNewName;
    QString mCurrentTitlerFolder;
    QString mOpenedFolder;
    // A plain QModelIndex does not follow its row when rows are inserted, removed or reloaded, so
    // it is valid only until the model next changes.
    QModelIndex mRemembered;
    QString mDuplicateSource;
    QString mRenameReportName;
    bool mInputAccepted = true;
    bool mTouchLock = false;
    bool mKeepOpen = false;
    int mButtonState = 4;
    QFont mFont;
    QPixmap mFrame;
    // Lives inside the dialog, so its address stays valid as long as the picker does and nothing
    // has to free it.
    FolderPickerContext mDefaultContext;
    FolderPickerContext* mContext = nullptr;
};
