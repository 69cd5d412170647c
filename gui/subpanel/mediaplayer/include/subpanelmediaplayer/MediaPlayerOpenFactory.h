// The model data factory of the open dialog's file lists: the entries of one list container hung
// under their parent ids, each row a name and a date column. The entries stay the container's.
#pragma once

#include <vxtoolkit/VXTreeModel.h>

#include <payload/FileManagerDefine.h>

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>

#include <string>

class QFont;
class VXFileLineEdit;

class MediaPlayerOpenFactory : public VXModelDataFactory {
    Q_OBJECT
public:
    explicit MediaPlayerOpenFactory(QObject* parent);

    void setDisablePath(std::wstring path) { mDisablePath = std::move(path); }
    void setIsRename(bool rename) { mRename = rename; }
    void setCurrItemList(QList<int> ids) { mCurrItemList = std::move(ids); }
    void setFont(QFont* font) { mFont = font; }
    void importFileExplorerSourceData(const FileManagerDefine::_tagFileParam* param,
                                      FileManagerDefine::_emINFO_TYPE type);
    // As above, leaving out the entries whose name without its extension is one of names (the clips
    // being recorded or streamed, still growing).
    void importFileExplorerSourceData2(const FileManagerDefine::_tagFileParam* param,
                                       FileManagerDefine::_emINFO_TYPE type, QList<QString> names);

    int minColumnCount() override { return mMinColumnCount; }
    int minRowCount() override { return mMinRowCount; }
    void setMinColumnCount(int n) override { mMinColumnCount = n; }
    void setMinRowCount(int n) override { mMinRowCount = n; }
    void* getChildNode(void* node) override;
    void* getNextNode(void* node) override;
    void setColumnDataType(int column, VXDataType type) override { mColumnTypes[column] = type; }
    VXDataType getColumnDataType(int column) override { return mColumnTypes.value(column, VXDataType_None); }
    void InstallItemAttribute(VXModelAttributeItem* item, void* node) override;
    QWidget* createControl(QWidget*, _controlType, VXModelAttributeItem*, QModelIndex) override {
        return nullptr;
    }

    FileManagerDefine::_emINFO_TYPE infoType() const { return mInfoType; }

    // A name up to its last "." (the whole name without one).
    static QString baseName(const std::wstring& name);

signals:
    void signalRename(VXFileLineEdit* editor, QModelIndex index);
    void signalInvalidText(bool invalid, int reason);
    void signalCloseEditorState();

public slots:
    void slotEditEnd() { emit signalCloseEditorState(); }

private:
    using Info = FileManagerDefine::_tagFileInfo;
    void import(const FileManagerDefine::_tagFileParam* param, FileManagerDefine::_emINFO_TYPE type,
                const QList<QString>* excluded);
    bool isDisabledFolder(const Info& info) const;

    int mMinColumnCount = 3;
    int mMinRowCount = 0;
    QMap<int, QList<Info*>> mTree;
    QMap<int, VXDataType> mColumnTypes;
    FileManagerDefine::_emINFO_TYPE mInfoType = FileManagerDefine::INFO_TYPE_NONE;
    std::wstring mDisablePath;
    bool mRename = false;
    QList<int> mCurrItemList;
    QFont* mFont = nullptr;
};
