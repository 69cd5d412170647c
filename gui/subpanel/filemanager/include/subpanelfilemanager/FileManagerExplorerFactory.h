// The rows of one explorer list: the category's records hung under their parent ids, each row a name,
// a date and a size column, which rows may be checked and renamed, and the inline rename editor with
// its name rules. The records stay the list record's; a factory must not outlive it.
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
class VXRegExpValidator;

// The name suffix that marks a title folder's editor (a folder name carries no extension).
#define CURRENT_SELECT_TITLE_FOLDER "TitleFolder"

class FileManagerExplorerFactory : public VXModelDataFactory {
    Q_OBJECT
public:
    explicit FileManagerExplorerFactory(QObject* parent);

    void setDisablePath(std::wstring name) { mDisablePath = std::move(name); }
    void setIsRename(bool rename) { mRename = rename; }
    void setCurrItemList(QList<int> ids) { mCurrItemList = std::move(ids); }
    void setFont(QFont* font) { mFont = font; }
    void importFileExplorerSourceData(const FileManagerDefine::_tagFileParam* list,
                                      FileManagerDefine::_emINFO_TYPE category);

    int minColumnCount() override { return mMinColumnCount; }
    int minRowCount() override { return mMinRowCount; }
    void setMinColumnCount(int n) override { mMinColumnCount = n; }
    void setMinRowCount(int n) override { mMinRowCount = n; }
    void* getChildNode(void* node) override;
    void* getNextNode(void* node) override;
    void setColumnDataType(int column, VXDataType type) override { mColumnKinds[column] = type; }
    VXDataType getColumnDataType(int column) override { return mColumnKinds.value(column, VXDataType_None); }
    void InstallItemAttribute(VXModelAttributeItem* row, void* item) override;
    QWidget* createControl(QWidget* parent, _controlType type, VXModelAttributeItem* row,
                           QModelIndex index) override;

    FileManagerDefine::_emINFO_TYPE category() const { return mCategory; }
    VXFileLineEdit* editor() const { return mEditor; }
    VXRegExpValidator* validator() const { return mValidator; }
    QString nameSuffix() const { return mSuffix; }

    // The size column's text: units of 1024 for recordings and streams, of 1000 for the rest.
    static QString sizeText(int kiloBytes, FileManagerDefine::_emINFO_TYPE category);
    // The editor's longest name for a category and name suffix.
    static int maxNameLength(FileManagerDefine::_emINFO_TYPE category, const QString& suffix);
    // The editor's pattern: up to max characters, none that a file name or the back-end's lists reject.
    static QString namePattern(int max);
    // Whether a record may be checked and renamed in this list.
    bool isOpen(const FileManagerDefine::_tagFileInfo& item) const;

signals:
    void signalRename(VXFileLineEdit* editor, QModelIndex index);
    void signalInvalidText(bool invalid, int count);
    void signalCloseEditorState();

public slots:
    void slotEditEnd() { emit signalCloseEditorState(); }

private:
    using Info = FileManagerDefine::_tagFileInfo;

    int mMinColumnCount = 3;
    int mMinRowCount = 0;
    QMap<int, QList<Info*>> mTree;
    QMap<int, VXDataType> mColumnKinds;
    FileManagerDefine::_emINFO_TYPE mCategory = FileManagerDefine::INFO_TYPE_NONE;
    std::wstring mDisablePath;
    bool mRename = false;
    QList<int> mCurrItemList;
    QFont* mFont = nullptr;
    VXFileLineEdit* mEditor = nullptr;
    VXRegExpValidator* mValidator = nullptr;
    QString mSuffix;
};
