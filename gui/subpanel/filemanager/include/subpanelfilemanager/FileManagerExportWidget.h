// The file manager tab's Export page: on the left the recordings or streaming files of the internal
// disk with a check box each, the tapped file's thumbnail and the checked files' total size; on the
// right a USB device, the folder of it that receives the files and its free space. The device is
// mounted for each operation that reads it and unmounted (tag 4) afterwards; an export keeps it
// mounted until it ends. Every dialogue with the operator is a message box of the message centre.
#pragma once

#include <payload/FileManagerDefine.h>
#include <payload/MessageDefine.h>

#include <vxtoolkit/VXWidgets.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <string>

// The header holds only pointers and references to these types, so code that calls through one of
// the accessors below has to include the matching header itself.
class FileManagerDeviceFactory;
class FileManagerExportFactory;
class ISubDiskController;
class ISubExportController;
class ISubMessageController;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPixmap;
class VXCombobox;
class VXPushbutton;
class VXTreeModel;
class VXTreeModelDefaultSortHelper;
class VXTreeView;

namespace FileManagerExportDefine {
// A style sheet fragment whose path starts with ":/", so the picture comes from the program's
// compiled-in Qt resources and not from disk.
constexpr const char* EXPORT_ARROW_IMAGE = "background-image:url(:/SubButtons/Parts_038_Export);";
} // namespace FileManagerExportDefine

// Work on the device runs in two halves: one slot asks the disk controller for a mount, and a
// second slot without parameters carries on when the reply signal arrives. The event loop runs in
// between, so taps, new lists and message answers can come first. Whatever the second half needs
// therefore has to wait in members, and a row or record remembered across the gap must be held in
// a form that survives a reload.
class FileManagerExportWidget : public VXCommonWidget {
    Q_OBJECT
public:
    // The private helpers take this value as a parameter, so one implementation such as loadList()
    // or exportNotify() serves both lists, while the public slots come in recording and streaming
    // pairs.
    enum _enumSelectedTable { RECORDING_TABLE = 0, STREAMING_TABLE = 1 };

    FileManagerExportWidget(QFont* font, QWidget* parent);
    // The body runs before the members go, and the QWidget base deletes the child widgets only
    // after that. It is thus the last point at which the record lists and the rows pointing into
    // them both still exist.
    ~FileManagerExportWidget() override;

    // Q_INVOKABLE lets these three be called by name through the meta-object system. A caller that
    // uses the name as a string is not checked by the compiler, so a rename has to be followed
    // there by hand.
    Q_INVOKABLE void initialize();
    Q_INVOKABLE void changeSystemLanguage();
    Q_INVOKABLE void changeIntputLanguageFont(QFont* font);
    // Only stores the value: it neither loads a list nor changes which tree is visible.
    void setCurrentTable(_enumSelectedTable table) { m_CurrentTable = table; }

    // Tests give a stand-in; otherwise the process's message controller, fetched before each message.
    void setMessageController(ISubMessageController* messages);

    // For the tab and tests.
    _enumSelectedTable currentTable() const { return m_CurrentTable; }
    VXTreeView* recordingTree() const { return m_pRecordingTree; }
    VXTreeView* streamingTree() const { return m_pStreamingTree; }
    VXTreeView* deviceTree() const { return m_pDeviceTree; }
    VXCombobox* deviceCombo() const { return m_pDeviceCombo; }
    VXPushbutton* exportButton() const { return m_pExportButton; }
    VXPushbutton* backButton() const { return m_pBackButton; }
    VXPushbutton* recordingButton() const { return m_pRecordingButton; }
    VXPushbutton* streamingButton() const { return m_pStreamingButton; }
    QLabel* totalLabel() const { return m_pTotalLabel; }
    QLabel* remainLabel() const { return m_pRemainLabel; }
    QLabel* resolutionLabel() const { return m_pResolutionLabel; }
    QGraphicsView* thumbnailView() const { return m_pThumbnailView; }
    QProgressBar* remainBar() const;
    bool isDeviceReady() const { return m_DeviceReady; }
    QString currentPath() const { return m_CurrentPath; }
    QString deviceUUID() const { return m_DeviceUUID; }
    // The ids come in the order of the map's keys, not in id order. QModelIndex compares by row
    // first, so checked rows 0 and 2 with ids 40 and 7 give 40, 7.
    QList<int> exportIds() const { return m_ExportSet.values(); }
    QStringList recordingBusyNames() const { return m_RecordingBusyNames; }

    // The total label's size text for a sum of kilobytes (units of 1024).
    static QString totalText(long long kiloBytes);
    // The remain label's value and unit for a free space in kilobytes of 1000 bytes.
    static QString remainText(double kiloBytes);

public slots:
    void slotRecordingIsStart(bool started, QString name);
    void slotStreamingRecIsStart(bool started, QString name);

    // Local side.
    void recordingButtonPressed();
    void streamingButtonPressed();
    void recordingButtonReleased(bool outside);
    void streamingButtonReleased(bool outside);
    void slotLoadRecordingFileInfo();
    void slotLoadStreamingFileInfo();
    void slotRecordingRowSelected(QModelIndex index);
    void slotStreamingRowSelected(QModelIndex index);

    // Device side.
    void slotShowPopup();
    void slotComboLock(bool shown);
    void slotLoadDeviceListInfo();
    void slotCurrentIndexChanged(int index);
    void slotUnmountForwardDevice();
    void slotMountDeviceOK();
    void slotGetDeviceDiskRemainInfoOK();
    void slotDeviceRowSelected(QModelIndex index);
    void slotMountOKDeviceClicked();
    void slotBackButtonClicked();
    void slotMountOKBackButtonClicked();
    void backButtonPressed();
    void backButtonReleased();
    void slotMountOKUpdateActiveTab();
    void slotUpdateDateTimeData();
    void slotMountOKUpdateDateTimeData();
    void slotDoUnmount();
    void slotFormatDeviceDiskNotify();
    // The slots that take a tagCloseParam are the answers to message boxes. They share one
    // signature so that any of them fits CloseSlot and can be handed to raise() together with the
    // message id.
    void slotDeviceLockedMsg(MessageDefine::tagCloseParam param);
    void slotDeviceFaildMsg(MessageDefine::tagCloseParam param);
    void slotEmptyDeviceMsg(MessageDefine::tagCloseParam param);

    // Export run.
    void exportButtonPressed();
    void exportButtonReleased();
    void slotExportButtonClicked();
    void slotMountOKExportButtonClicked();
    void slotOverNumMessage(MessageDefine::tagCloseParam param);
    void slotExportRecordingNotify();
    void slotExportStreamingNotify();
    void slotExportUnmount();
    void slotExportingCancelMsg(MessageDefine::tagCloseParam param);
    void slotCancelConfirmMsg(MessageDefine::tagCloseParam param);
    void slotDoCancelOK();
    void slotDoCancelOKNotShow_0011();
    void slotCancelShow_0011();
    void slotCancelNotShow_0011();
    void slotHandleExportingException();
    void slotOverWriteMessage(MessageDefine::tagCloseParam param);
    void slotCancelMessage(MessageDefine::tagCloseParam param);
    void slotDeviceFullMsg(MessageDefine::tagCloseParam param);
    void slotDeviceNotExistMsg(MessageDefine::tagCloseParam param);
    void slotReadOnlyMsg(MessageDefine::tagCloseParam param);
    void slotReadOnlyMsgOnHFSPlus(MessageDefine::tagCloseParam param);
    void slotDeviceSizeOver4G(MessageDefine::tagCloseParam param);
    void slotBeforeExportShow_3028(MessageDefine::tagCloseParam param);
    void slotBeforeExportShow_3019(MessageDefine::tagCloseParam param);
    void slotDeviceAlreadyFullMsg(MessageDefine::tagCloseParam param);
    void slotExportCompleteMsg(MessageDefine::tagCloseParam param);
    void slotCancelFinishedMsg(MessageDefine::tagCloseParam param);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    using Info = FileManagerDefine::_tagFileInfo;
    using CloseSlot = void (FileManagerExportWidget::*)(MessageDefine::tagCloseParam);
    using Signal = void (ISubDiskController::*)();
    using Slot = void (FileManagerExportWidget::*)();

    void paintBackground();
    // Returns the view and hands the model back through the reference, so one call fills both
    // members of a list, such as m_pRecordingTree and m_pRecordingModel.
    VXTreeView* makeSourceList(VXTreeModel*& model);
    void categoryReleased(_enumSelectedTable table, bool outside);
    void loadList(_enumSelectedTable table);
    void rowSelected(_enumSelectedTable table, const QModelIndex& index);
    VXTreeView* currentTree() const;
    VXTreeView* tree(_enumSelectedTable table) const;
    // The record belongs to the list held in m_RecordingList or m_StreamingList, so the pointer is
    // good only until that list is replaced. Keep the record's id for anything that lasts longer.
    Info* item(VXTreeView* tree, const QModelIndex& index) const;
    void clearStatus();
    void setExportFileInfo();
    void setTotalSize(VXTreeView* tree);
    void setExportButtonEnabled(bool on);
    void changeExportButtonState();
    bool hasChecked(VXTreeView* tree) const;
    void hideThumbnail();

    // Device side.
    void requestDeviceList();
    bool deviceListMountable(FileManagerDefine::_tagDevicesParam* list);
    void reportNoDevice(MessageDef::Message_ID id, CloseSlot slot);
    void addItemToComboBox(FileManagerDefine::_tagDevicesParam* list);
    void removeItemFromComboBox();
    // The continuation is a member function without parameters, so the tapped row or the chosen
    // folder cannot be passed along and has to be stored before the call.
    void mountDevice(Slot slot, const std::wstring& identity);
    bool mountOKGetDeviceData(FileManagerDefine::_tagDeviceMountCallBack* reply);
    // Path and identity are wide strings, the same type as m_MountPath and m_MountedDeviceUUID,
    // while the rest of the device state is kept as QString.
    void unmount(const std::wstring& path, FileManagerDefine::_Unmount_TYPE tag,
                 const std::wstring& identity);
    void refreshListingForCategory();
    void folderVanished();
    void setComboText(const QString& text);

public:
    // Reads the folder from the drive, so the device has to be mounted when this is called, from
    // outside the class as well.
    void loadDeviceDataByPath(QString path, bool resetOrder);
    // FileManagerDeviceFactory returns null for every child and sibling, so the model gets no rows
    // from it and each entry must be added explicitly. The factory types column 1 as a date and
    // column 0 as plain.
    void addRowToDeviceTreeView(const QFileInfo& info);
    QModelIndex indexOfExistedFile(QString name);
    void clearDeviceDate();
    void refreshDeviceRemainInfo(double kb, float used);
    void changeTreeViewFont();

private:
    void clearTableData();
    void updateDeviceData();
    // Lists the folder shown again from the drive (mounted by the caller), keeping the order.
    void relistDeviceFolder();

    // Export run.
    void exportFiles();
    void exportNotify(_enumSelectedTable table, FileManagerDefine::_tagExportNotify* notice);
    void handleExportedFile(_enumSelectedTable table, int id);
    void doCancelExport();
    void closeProgress();
    void raiseOverwrite();
    void flashProgress();

    // Replies: connect right before the request, the slot disconnects itself.
    void once(Signal signal, Slot slot);
    // Takes the same pair that was given to once(). Qt keeps a connection until it is removed, so
    // a slot left connected would run again on the next reply, even one meant for another
    // operation, and a pair connected twice would run twice per reply.
    void drop(Signal signal, Slot slot);
    ISubMessageController* messages();
    void listen(CloseSlot slot);
    void unlisten(CloseSlot slot);
    void raise(MessageDef::Message_ID id, CloseSlot slot);
    void raise(MessageDef::Message_ID id, CloseSlot slot, const QString& text);
    void raise(MessageDef::Message_ID id, CloseSlot slot, int box, const QString& text);
    // Unlike raise(), the post() overloads take no answer slot, so they suit messages whose
    // closing needs no reaction here.
    void post(MessageDef::Message_ID id, const QString& text);
    void post(MessageDef::Message_ID id, int box, const QString& text);

    // Has no default value, unlike the pointers after it, so every constructor must set it.
    QFont* m_pFont;
    QFont* m_pInputFont = nullptr;
    VXPushbutton* m_pRecordingButton = nullptr;
    VXPushbutton* m_pStreamingButton = nullptr;
    QGraphicsView* m_pThumbnailView = nullptr;
    QGraphicsScene* m_pThumbnailScene = nullptr;
    QLabel* m_pResolutionLabel = nullptr;
    VXTreeView* m_pRecordingTree = nullptr;
    VXTreeModel* m_pRecordingModel = nullptr;
    FileManagerExportFactory* m_pRecordingFactory = nullptr;
    VXTreeView* m_pStreamingTree = nullptr;
    VXTreeModel* m_pStreamingModel = nullptr;
    FileManagerExportFactory* m_pStreamingFactory = nullptr;
    VXTreeModelDefaultSortHelper* m_pSortHelper = nullptr;
    VXTreeView* m_pDeviceTree = nullptr;
    VXTreeModel* m_pDeviceModel = nullptr;
    FileManagerDeviceFactory* m_pDeviceFactory = nullptr;
    QWidget* m_pExportArrow = nullptr;
    VXPushbutton* m_pExportButton = nullptr;
    VXPushbutton* m_pBackButton = nullptr;
    VXCombobox* m_pDeviceCombo = nullptr;
    QLabel* m_pTotalLabel = nullptr;
    QLabel* m_pRemainLabel = nullptr;
    QProgressBar* m_pRemainBar = nullptr;
    // QPixmap is not a QObject, so no parent widget frees it as Qt does for child widgets.
    QPixmap* m_pBackground = nullptr;
    ISubExportController* m_pExportController = nullptr;
    ISubDiskController* m_pDiskController = nullptr;
    ISubMessageController* m_pMessageController = nullptr;
    // Turns null by itself when the given controller is destroyed. Null alone therefore cannot
    // tell "none was given" from "given and gone", which is what the flag below can keep apart.
    QPointer<ISubMessageController> m_pGivenMessages;
    bool m_OwnMessages = true;

    // The lists the rows point into: the controller frees its record when the next transfer of the
    // category starts, long before that list arrives here.
    std::unique_ptr<FileManagerDefine::_tagFileParam> m_RecordingList;
    // Replacing either list frees its records, while the export factory and the rows still hold
    // raw pointers to them. The old rows have to be out of use before the old list goes.
    std::unique_ptr<FileManagerDefine::_tagFileParam> m_StreamingList;

    _enumSelectedTable m_CurrentTable = RECORDING_TABLE;
    // An id, not a pointer, so it stays meaningful after the list is replaced; -1 stands for no
    // file.
    int m_SelectedFileId = -1;
    // Maps a row to its record id. A plain QModelIndex is valid only until its model changes, so
    // entries must not be used across a reload or a sort.
    QMap<QModelIndex, int> m_ExportSet;
    int m_ExportCount = 0;
    // The factory compares these with base names, exactly and case-sensitively: "Clip1.mov" or
    // "clip1" would not hide the record whose base name is "Clip1".
    QStringList m_RecordingBusyNames;
    QStringList m_StreamingBusyNames;
    bool m_DeviceReady = false;
    QMap<QString, std::wstring> m_DeviceNameMap;
    QStringList m_DeviceNames;
    QMap<int, QString> m_MountPathMap;
    QString m_SelectedName;
    int m_SelectedIndex = -1;
    bool m_ListRequested = false;
    bool m_FirstDeviceList = true;
    QString m_DeviceUUID;
    std::wstring m_MountPath;
    std::wstring m_MountedDeviceUUID;
    QString m_DeviceRootPath;
    QString m_CurrentPath;
    // A default QDir means the working directory, not "no folder", so a path has to be set before
    // it is read.
    QDir m_Dir;
    // Persistent, unlike the keys of m_ExportSet: it follows its row when the model changes and
    // becomes invalid if the row is removed, so check isValid() after a wait.
    QPersistentModelIndex m_ClickIndex;
    // In kilobytes of 1000 bytes, as remainText() expects. A 32-bit int would end at 2,147,483,647
    // of them, about 2.1 TB, which a large drive can exceed.
    double m_RemainKB = 0;
    float m_UsedRatio = 0;
    int m_ExportingFileId = -1;
    int m_LastStatus = 0;
    int m_SkippedFileId = -1;
    // Starts outside the range 0 to 100, so a first report of 0 percent still differs from it.
    int m_LastPercent = -1;
    bool m_ProgressConnected = false;
    QString m_OverwriteName;
};
