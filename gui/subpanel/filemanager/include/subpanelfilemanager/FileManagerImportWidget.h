// The file manager tab's Import page: five categories (Still, Movie, Logo, Font, Titler Template) with
// the library table of the active one and the internal disk's free space on the left, the Import
// button in the middle, and on the right a USB device's folders with check boxes. The device is never
// kept mounted: every access mounts it read-only, does its work in the slot that receives the mount
// reply and unmounts it with this view's own tag before that slot returns; an import keeps it mounted
// from the tap until the run is over. Per-file problems of a run become message boxes whose choices go
// back to the back-end's import job.
#pragma once

#include <payload/FileManagerDefine.h>
#include <payload/MessageDefine.h>

#include <vxtoolkit/VXWidgets.h>

#include <QList>
#include <QMap>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QVector>

#include <vector>

class FileManagerImportFactory;
class ISubDiskController;
class ISubImportController;
class ISubMessageController;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QTimer;
class VXCombobox;
class VXPushbutton;
class VXRemainProgressBar;
class VXTreeModel;
class VXTreeModelDefaultSortHelper;
class VXTreeView;
struct _tagDeivceFileInfo;

class FileManagerImportWidget : public VXCommonWidget {
    Q_OBJECT
public:
    enum _enumCurrentTable {
        TITLETABLE = 0,
        MOVIETABLE = 1,
        LOGOTABLE = 2,
        FONTTABLE = 3,
        TITLERTEMPLATETABLE = 4,
    };
    static constexpr int kTables = 5;

    FileManagerImportWidget(QFont* font, QWidget* parent);
    ~FileManagerImportWidget() override;

    Q_INVOKABLE bool initialize();
    Q_INVOKABLE bool isInitialize() const { return m_bInitialized; }
    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void changeIntputLanguageFont(QFont* font);
    Q_INVOKABLE void updateLocalDiskRemainInfo();
    Q_INVOKABLE void connectLocalDataUpdate();
    void disconnectLocalDataUpdate();
    void addRowToTree(VXTreeView* table, const FileManagerDefine::_tagFileInfo* item);
    void addRowToTitleTree(VXTreeView* table, const FileManagerDefine::_tagFileInfo* item);
    void setActiveTab(_enumCurrentTable category);
    Q_INVOKABLE void updateLocalData();
    Q_INVOKABLE void updateAll();

    // The message centre the view posts to; the sub panel's own unless set (test hosts).
    void setMessageController(ISubMessageController* messages);

    // Quarter-size reduction of a 32-bit picture: each 4 x 4 block becomes the mean of the 8 pixels
    // of its first two rows.
    static void scaledToQuaterSizeWithAAF(const QImage& source, QImage& target);
    // The picture the preview draws stills and logos over.
    static QImage checkerPicture();
    // The movie suffixes taken from the media service's list (".ext " per entry).
    static QStringList movieSuffixes(const std::wstring& extensions, int count);

    // For the tab and tests.
    _enumCurrentTable currentTable() const { return m_currentTable; }
    VXPushbutton* categoryButton(int i) const { return m_pBtnTable[i]; }
    VXTreeView* libraryTable(int i) const { return m_pLocalTreeView[i]; }
    const QList<int>& libraryItemIds(int i) const { return m_libraryItemIds[i]; }
    int titleFolderCount() const { return m_nTitleFolderCount; }
    VXPushbutton* importButton() const { return m_pImportBtn; }
    VXPushbutton* returnButton() const { return m_pReturnBtn; }
    VXCombobox* deviceCombo() const { return m_pDeviceCombo; }
    VXTreeView* deviceTable() const { return m_pDeviceTreeView; }
    QLabel* remainLabel() const { return m_pRemainLabel; }
    VXRemainProgressBar* remainBar() const { return m_pRemainBar; }
    QGraphicsView* previewView() const { return m_pGraphicsView; }
    QGraphicsScene* previewScene() const { return m_pGraphicsScene; }
    QLabel* resolutionLabel() const { return m_pResolutionLabel; }
    const QVector<QString>& importFileList() const { return m_importFileList; }
    const QVector<QString>& importingFileList() const { return m_importingFileList; }
    Qt::CheckState folderState(const QString& path) const {
        return m_folderCheckState.value(path, Qt::Unchecked);
    }
    QString deviceUUID() const { return m_strDeviceUUID; }
    QString rootPath() const { return m_strRootPath; }
    QString currentPath() const { return m_strCurrentPath; }
    QString thumbnailFile() const { return m_strThumbnailFile; }
    int progress() const { return m_nProgress; }
    QStringList getFileInfoListSuffixes() const;
    QList<_tagDeivceFileInfo> getFileInfoListFolder(const QString& folder) const;
    Qt::CheckState getFileCheckState(const QString& path) const;
    void folderCheckStateChange(const QString& folder, Qt::CheckState state);
    void fileCheckStateChanged(const QString& folder);
    void setImportFilePath(const QString& path, Qt::CheckState state);
    void drawThumbnail(const QString& path, const QString& name, bool isFolder);
    void drawTitleThumbnail(const QString& path);
    void drawLogoThumbnail(const QString& path);
    void drawMovieThumbnail(const QString& path);
    void exceptionHandling(FileManagerDefine::_tagFileManagerErrorMsgParam* record, bool flag);

public slots:
    void categoryButtonPressed(int category);
    void categoryButtonReleased(bool isOutside, int category);
    void slotLoadTitleFileInfo();
    void slotLoadMovieFileInfo();
    void slotLoadLogoFileInfo();
    void slotLoadFontFileInfo();
    void slotLoadTitlerTemplateFileInfo();
    void slotReconnectLocalDataSignals();
    void slotGetLocalDiskRemainInfoOK();
    // Device choice and mounting.
    void slotPopupShow();
    void slotComboLock(bool isShow);
    void slotGetDeviceDiskListOK();
    void slotComboboxDeviceIndexChanged(int index);
    void slotGetCurrentMountPathOK();
    void slotMountDeviceOK();
    void slotDoUnmount();
    void slotFormatDeviceDiskNotify();
    // Device folder table.
    void slotDeviceClicked(const QModelIndex& index);
    void slotMountOKDeviceClicked();
    void slotBtnReturnClick();
    void slotMountOKBtnReturn();
    void backButtonPressed();
    void backButtonReleased();
    void slotMountOKUpdateActiveTab();
    void slotUpdateDateTimeData();
    void slotMountOKUpdateDateTimeData();
    void slotStopEventFilterForThumbnail();
    void slotGetMetaData();
    // Import run.
    void importButtonPressed();
    void importButtonReleased();
    void slotBtnImportClick();
    void slotMountOKBtnImportClick();
    void slotBeforeImportShow_3018(MessageDefine::tagCloseParam param);
    void slotCloseID_0004(MessageDefine::tagCloseParam param);
    void slotImportTitleNotify();
    void slotImportMovieNotify();
    void slotImportLogoNotify();
    void slotImportFontNotify();
    void slotImportTitlerTemplateNotify();
    void slotImportUnmount();
    void slotDoCancelOK();
    // Errors and message boxes.
    void slotDealWithImportingError();
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotCloseID_3027(MessageDefine::tagCloseParam param);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    using FileInfo = FileManagerDefine::_tagFileInfo;
    using Notice = FileManagerDefine::_tagImportNotify;
    using ErrorRecord = FileManagerDefine::_tagFileManagerErrorMsgParam;
    using Close = MessageDefine::tagCloseParam;
    using CloseSlot = void (FileManagerImportWidget::*)(MessageDefine::tagCloseParam);

    void paintBackground();
    void createTableTreeView();
    void createDeviceSide();
    ISubMessageController* messages() const;
    void listen(CloseSlot slot, bool on);
    void post(MessageDef::Message_ID id);
    void post(MessageDef::Message_ID id, const QString& text);
    void post(MessageDef::Message_ID id, MessageDefine::_emBoxType box, const QString& text);
    void postProgressEnd(const char* module, const char* by);
    void slotLoadFileInfo(int category, FileManagerDefine::_tagFileParam* list);
    void installLibraryFactory(int category);
    void installDeviceFactory();
    // Device side.
    void updateDeviceDiskList();
    bool deviceListMountable(FileManagerDefine::_tagDevicesParam* list);
    void setComboBoxItem(FileManagerDefine::_tagDevicesParam* list);
    void addItemToDeviceComboBox(FileManagerDefine::_tagDevicesParam* list);
    void removeItemFromDeviceComboBox();
    void emptyComboAfterPress(MessageDef::Message_ID id);
    void lockCombo(bool lock);
    bool mountOKGetDeviceData(FileManagerDefine::_tagDeviceMountCallBack* reply, bool clearOnFailure);
    void startMountCycle(void (FileManagerImportWidget::*continuation)());
    bool beginContinuation(void (FileManagerImportWidget::*continuation)(),
                           FileManagerDefine::_tagDeviceMountCallBack** reply);
    void unmountAfterAccess(const FileManagerDefine::_tagDeviceMountCallBack* reply);
    void requestUnmount(const std::wstring& mountPath);
    void releaseStillHold();
    void releaseDeviceTableInformation();
    void clearDeviceTableInform();
    void clearDeviceSideInformation();
    void clearDeviceDate();
    void clearSelectItemPath();
    void hidePreview();
    void showMovieFrame();
    // Folder table.
    void updateDeviceTableInform(const QString& folder, bool resetSort);
    void UpdateTableInfo(bool resetSort);
    QPersistentModelIndex drawLocalTreeItem(int i, const QList<_tagDeivceFileInfo>& list);
    QString getSelectItemPath() const;
    void setSelectItemPath(const QString& path);
    void updateDeviceComboAndRtBtnStatus(const QString& folder);
    void resetReturnBtnStatus();
    void changeTreeViewFont();
    void updateTabPreview(_enumCurrentTable previous);
    QFont inputFont() const;
    QFont interfaceFont(int px) const;
    // Import run.
    void importFiles(_enumCurrentTable category, const QVector<QString>& paths);
    void importFiles(_enumCurrentTable category, FileManagerDefine::_tagImportInfo* entries, int count);
    bool checkAlreadyFull();
    bool checkOverMaxNumWhenImport();
    void popUpImportDialog();
    void updateImportBtnStatus();
    void importNotify(_enumCurrentTable category);
    Notice* noticeOf(_enumCurrentTable category) const;
    void changeItemText(_enumCurrentTable category, const Notice* notice);
    void notifyUpdateDatasAfterImported();
    void importUmountUSB();
    void DoPause();
    void DoResume();
    void DoCancel();
    void DoDiskFullStop();
    void dealWithImportingCancel();
    // Errors.
    void postChoice(MessageDef::Message_ID id, const QString& name, bool single,
                    MessageDefine::_emBoxType singleBox, const char* module = nullptr);
    void skipChoice(const Close& p, void (ISubImportController::*one)(), void (ISubImportController::*all)());

    bool m_bInitialized = false;
    QFont* m_pFont;
    QFont* m_pInputFont = nullptr;
    VXPushbutton* m_pBtnTable[kTables] = {};
    VXTreeView* m_pLocalTreeView[kTables] = {};
    VXTreeModel* m_pLocalTreeModel[kTables] = {};
    FileManagerImportFactory* m_pLocalFactory[kTables] = {};
    VXTreeModelDefaultSortHelper* m_pSortHelper = nullptr;
    VXTreeModelDefaultSortHelper* m_pDeviceSortHelper = nullptr;
    QList<int> m_libraryItemIds[kTables];
    int m_nTitleFolderCount = 0;
    VXPushbutton* m_pImportBtn = nullptr;
    QLabel* m_pRemainLabel = nullptr;
    VXRemainProgressBar* m_pRemainBar = nullptr;
    QPixmap* m_pBackground = nullptr;
    QPointer<ISubDiskController> m_pDiskController;
    QPointer<ISubImportController> m_pImportController;
    QPointer<ISubMessageController> m_pMessageController;
    bool m_bOwnMessages = true;
    _enumCurrentTable m_currentTable = TITLETABLE;
    _enumCurrentTable m_previousTable = TITLETABLE;
    // Device side.
    VXCombobox* m_pDeviceCombo = nullptr;
    VXPushbutton* m_pReturnBtn = nullptr;
    VXTreeView* m_pDeviceTreeView = nullptr;
    VXTreeModel* m_pDeviceTreeModel = nullptr;
    FileManagerImportFactory* m_pDeviceFactory = nullptr;
    QString m_strDeviceUUID;
    QString m_strRootPath;
    QString m_strCurrentPath;
    QMap<QString, QString> m_deviceNameMap;
    QMap<QString, QString> m_mountPathMap;
    QStringList m_devicePathList;
    QStringList m_deviceNameList;
    bool m_bPopupRequested = false;
    int m_deviceListsAsked = 0; // device lists asked for and not answered yet
    QString m_remainText;       // the free space last shown ("500.0GB"), empty before the first answer
    bool m_bResetComboSelection = true;
    int m_nChosenDeviceIndex = -1;
    QString m_strChosenDeviceName;
    bool m_bUnmountOnSwitch = false;
    QPersistentModelIndex m_ClickIndex;
    QString m_strSelectPath[4];
    QVector<QString> m_importFileList;
    QMap<QString, Qt::CheckState> m_folderCheckState;
    // Preview.
    QGraphicsView* m_pGraphicsView = nullptr;
    QGraphicsScene* m_pGraphicsScene = nullptr;
    QLabel* m_pResolutionLabel = nullptr;
    QString m_strThumbnailFile;
    QString m_strMovieThumbnailFile;
    std::vector<unsigned char> m_pThumbnailBuffer;
    // The media service reads a movie's still from the device after the request has returned: while
    // one is awaited, the accesses' unmounts are held back and sent once it is in (or its wait is over).
    bool m_bStillPending = false;
    int m_nHeldUnmounts = 0;
    std::wstring m_heldMountPath;
    QString m_strHeldDeviceUUID;
    QTimer* m_pStillTimer = nullptr;
    // Import run.
    QVector<QString> m_importingFileList;
    bool m_bOverwriteChosen = false;
    bool m_bImportWarned = false;
    int m_nProgress = -1;
    bool m_bImportCanceled = false;
    bool m_bCancelConfirming = false;
};
