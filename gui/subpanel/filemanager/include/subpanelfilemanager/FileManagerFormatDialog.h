// The dialog that formats a USB device: the devices the back-end offers for formatting, one chosen,
// a confirmation, then the format with its progress and result boxes, all of them message-centre
// boxes. The dialog stays open after a format and is left with Cancel.
#pragma once

#include <payload/FileManagerDefine.h>
#include <payload/MessageDefine.h>

#include <vxtoolkit/VXDialogs.h>
#include <vxtoolkit/VXTreeModel.h>

#include <QModelIndex>
#include <QPointer>

#include <vector>

class ISubDiskController;
class ISubMessageController;
class QLabel;
class VXPushbutton;
class VXRadiobutton;
class VXTreeView;
class QEventLoop;
class QTimer;

// The table's factory: no rows of its own; the dialog inserts one row per device.
class FileManagerFormatFactory : public VXModelDataFactory {
    Q_OBJECT
public:
    explicit FileManagerFormatFactory(QObject* parent = nullptr) : VXModelDataFactory(parent) {}
    int minColumnCount() override { return 1; }
    int minRowCount() override { return 0; }
    void setMinColumnCount(int) override {}
    void setMinRowCount(int) override {}
    void* getChildNode(void*) override { return nullptr; }
    void* getNextNode(void*) override { return nullptr; }
    void setColumnDataType(int, VXDataType) override {}
    VXDataType getColumnDataType(int column) override {
        return column == 1 ? VXDataType_DateTime : VXDataType_None;
    }
    void InstallItemAttribute(VXModelAttributeItem*, void*) override {}
    QWidget* createControl(QWidget*, _controlType, VXModelAttributeItem*, QModelIndex) override {
        return nullptr;
    }
};

class FileManagerFormatDialog : public VXDialog {
    Q_OBJECT
public:
    FileManagerFormatDialog(QFont* font, QWidget* parent);
    ~FileManagerFormatDialog() override;

    // Asks for the device list, then runs the dialog modally once the list names a drive. With no drive
    // the "no drive" message is the one question on the screens: its Retry asks again (and the dialog
    // comes with the drive found), its Cancel ends the format as the dialog's own Cancel does.
    int exec() override;
    void changeSystemLanguage();

    // Tests give a stand-in; otherwise the process's message controller.
    void setMessageController(ISubMessageController* messages);
    VXTreeView* deviceTable() const { return m_pTable; }
    VXPushbutton* okButton() const { return m_pOK; }
    VXPushbutton* cancelButton() const { return m_pCancel; }
    bool isFormatting() const { return m_bFormatting; }

signals:
    void signalDeviceDiskLink();
    void signalCancelBtnClicked();

public slots:
    void slotInitialization();
    void slotDeviceDiskListUpdate();
    void slotCurrentCellChanged(QModelIndex index);
    void slotBtnOKPressed();
    void slotBtnOKReleased(bool outside);
    void slotBtnCancelPressed();
    void slotBtnCancelReleased(bool outside);
    void slotFormatNotify();
    void slotCloseMessage(MessageDefine::tagCloseParam param);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void setOKEnabled(bool on);
    void startFormat();
    void listen();
    void unlisten();
    ISubMessageController* messages();
    void finishProgress(int value);
    void endListWait(bool show);

    QFont* m_pFont;
    QLabel* m_pTitle = nullptr;
    VXTreeView* m_pTable = nullptr;
    VXTreeModel* m_pModel = nullptr;
    VXTreeModelDefaultSortHelper* m_pSortHelper = nullptr;
    FileManagerFormatFactory* m_pFactory = nullptr;
    VXPushbutton* m_pOK = nullptr;
    VXPushbutton* m_pCancel = nullptr;
    VXRadiobutton* m_pExFat = nullptr;
    VXRadiobutton* m_pFat32 = nullptr;
    ISubDiskController* m_pDiskController = nullptr;
    ISubMessageController* m_pMessageController = nullptr;
    QPointer<ISubMessageController> m_pGivenMessages;
    bool m_OwnMessages = true;
    // The devices of the last list, in table order (the controller's record changes with each list).
    std::vector<FileManagerDefine::_tagDeviceInfo> m_Devices;
    bool m_bHasList = false;
    bool m_bFormatting = false;
    // While exec() waits for a list with a drive in it: the wait, and whether the dialog is to come.
    QEventLoop* m_pListWait = nullptr;
    QTimer* m_pListGuard = nullptr;
    bool m_bShowAfterWait = false;
};
