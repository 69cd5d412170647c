// The streaming page's settings-file import dialog: the operator picks a USB drive, browses its
// folders and chooses a ".xml" streaming settings file; the dialog hands path and name back to the page
// and never opens the file itself. Each listing mounts the drive read-only with the dialog's own
// requester tag (7) and unmounts it right after; for the chosen file the drive is mounted again and
// stays mounted until the page has the back-end's reply and calls doUnmount(). Folders are read with
// the device file lister. GUI thread only.
#pragma once

#include <subpanelstreaming/SubStreamingController.h>

#include <payload/MessageDefine.h>

#include <vxtoolkit/VXDialogs.h>
#include <vxtoolkit/VXTreeModel.h>

#include <QDateTime>
#include <QDir>
#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QPixmap;
class VXCombobox;
class VXPushbutton;
class VXTreeView;
class VXTreeModelDefaultSortHelper;

namespace StreamingDialogDefine {
extern const char* const DIALOG_UPPER_LEFT;
extern const char* const DIALOG_UPPER_CENTER;
extern const char* const DIALOG_UPPER_RIGHT;
extern const char* const DIALOG_MIDDLE_LEFT;
extern const char* const DIALOG_MIDDLE_CENTER;
extern const char* const DIALOG_MIDDLE_RIGHT;
extern const char* const DIALOG_BOTTOM_LEFT;
extern const char* const DIALOG_BOTTOM_CENTER;
extern const char* const DIALOG_BOTTOM_RIGHT;
extern const char* const PANE_UPPER_LEFT;
extern const char* const PANE_UPPER_CENTER;
extern const char* const PANE_UPPER_RIGHT;
extern const char* const PANE_MIDDLE_LEFT;
extern const char* const PANE_MIDDLE_RIGHT;
extern const char* const PANE_BOTTOM_LEFT;
extern const char* const PANE_BOTTOM_CENTER;
extern const char* const PANE_BOTTOM_RIGHT;
} // namespace StreamingDialogDefine

// One row of the dialog's list.
struct StreamingXMLRow {
    QString name;
    QString path;
    bool folder = false;
    QDateTime date;
    int xmlIndex = -1; // the entry given with loadXMLInfoList, or -1
};

// The rows of the list as the tree model builds them: no child rows, column 1 dates, column 0 text.
class StreamingXMLFactory : public VXModelDataFactory {
    Q_OBJECT
public:
    StreamingXMLFactory(const std::vector<std::unique_ptr<StreamingXMLRow>>* rows, const QFont& nameFont,
                        const QFont& dateFont);
    int minColumnCount() override { return mColumns; }
    int minRowCount() override { return 0; }
    void setMinColumnCount(int n) override { mColumns = n; }
    void setMinRowCount(int) override {}
    void* getChildNode(void* node) override;
    void* getNextNode(void* node) override;
    void setColumnDataType(int column, VXDataType type) override { mTypes[column] = type; }
    VXDataType getColumnDataType(int column) override { return mTypes.value(column, VXDataType_None); }
    void InstallItemAttribute(VXModelAttributeItem* item, void* record) override;
    QWidget* createControl(QWidget*, _controlType, VXModelAttributeItem*, QModelIndex) override {
        return nullptr;
    }

private:
    const std::vector<std::unique_ptr<StreamingXMLRow>>* mRows;
    QFont mNameFont;
    QFont mDateFont;
    int mColumns = 2;
    QMap<int, VXDataType> mTypes;
};

class SubStreamingDialog : public VXDialog {
    Q_OBJECT
public:
    SubStreamingDialog(QFont* systemFont, QFont* inputFont, QWidget* parent);
    ~SubStreamingDialog() override;

    bool loadXMLInfoList(std::vector<SubCommonDefine::_tagStreamingXML>* list);
    void doUnmount();
    void changeSystemLanguage();
    void changeIntputLanguageFont(QFont* font);

    // Read access for tests.
    VXCombobox* deviceBox() const { return mDevices; }
    VXTreeView* listView() const { return mList; }
    VXPushbutton* backButton() const { return mBack; }
    VXPushbutton* okButton() const { return mOk; }
    VXPushbutton* cancelButton() const { return mCancel; }
    QStringList rowNames() const;
    QString currentPath() const { return mCurrentPath; }

signals:
    void signalSelectXMLPath(QString path, QString name);

public slots:
    void slotComboPressed();
    void slotDeviceActivated(int index);
    void slotLoadDeviceListInfo();
    void slotMountDeviceOK();
    void slotMountDeviceOKForLoadFile();
    void slotMountDeviceOKForReturnFile();
    void slotMountDeviceOKForOkButton();
    void slotRowClicked(const QModelIndex& index);
    void slotBackReleased(bool outside);
    void slotOkReleased(bool outside);
    void slotCancelReleased(bool outside);
    void slotShowComboList(bool shown);
    void slotCloseMessage2019(MessageDefine::tagCloseParam param);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void paintBackground();
    void emptyList();
    void rebuild();
    void appendRow(std::unique_ptr<StreamingXMLRow> row);
    void clearDevices();
    void listMounted(const QString& path);
    void listNotMounted(const QString& path);
    void mountSelected(void (SubStreamingDialog::*slot)());
    void requestDeviceList();
    void lockCombo(bool lock);
    void closeDialog();
    void setOkEnabled(bool on);
    void setBackEnabled(bool on);
    StreamingXMLRow* rowAt(const QModelIndex& index) const;

    QFont mSystemFont;
    QFont mInputFont;
    QLabel* mTitle = nullptr;
    VXPushbutton* mBack = nullptr;
    VXCombobox* mDevices = nullptr;
    VXTreeView* mList = nullptr;
    VXTreeModel* mModel = nullptr;
    VXTreeModelDefaultSortHelper* mSortHelper = nullptr;
    StreamingXMLFactory* mFactory = nullptr;
    std::vector<std::unique_ptr<StreamingXMLRow>> mRows;
    VXPushbutton* mOk = nullptr;
    VXPushbutton* mCancel = nullptr;
    QPixmap* mBackground = nullptr;

    QDir mFolder;
    QMap<QString, std::wstring> mDeviceMap;
    QList<QString> mDeviceNames;
    QString mSelectedDevice;
    QString mMountRoot;
    QString mCurrentPath;
    int mSelectedRow = -1;
    bool mUserRequest = false;
    bool mFirstFill = true;
};
