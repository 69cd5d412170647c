// The file manager tab's Explorer page: the category buttons (Font hidden) with the selected row's
// 240 x 135 thumbnail and resolution under them, and one file list per category, of which the
// selected category's is shown. It asks for the eight library lists in two chains at the start and
// hands every list that arrives to its file list.
#pragma once

#include <subpanelfilemanager/FileManagerExplorerFileListWidget.h>

#include <payload/FileManagerDefine.h>

#include <QMap>
#include <QString>
#include <QWidget>

#include <vector>

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class VXPushbutton;

class FileManagerExplorerWidget : public QWidget {
    Q_OBJECT
public:
    // The media player and the project page, which this library does not link, are told of every
    // deleted entry through these; the window sets them before the page is made, and every file list
    // of a page made afterwards gets them.
    static void setDeletedHooks(std::vector<FileManagerExplorerFileListWidget::DeletedHook> hooks);

    FileManagerExplorerWidget(QFont* font, QWidget* parent);
    ~FileManagerExplorerWidget() override;

    void initialize();
    void saveState();
    void getState() {}
    void resetTimer();
    void changeSystemLanguage();
    void changeIntputLanguageFont(QFont* font);

    // For the tab and tests.
    FileManagerDefine::_emINFO_TYPE currentCategory() const { return mCurrent; }
    FileManagerExplorerFileListWidget* list(FileManagerDefine::_emINFO_TYPE category) const {
        return mLists.value(category);
    }
    VXPushbutton* button(FileManagerDefine::_emINFO_TYPE category) const { return mButtons.value(category); }
    QGraphicsView* thumbnailView() const { return mThumbnail; }
    QLabel* resolutionLabel() const { return mResolution; }
    bool isInitialLoad() const { return mInitialLoad; }

signals:
    void signalRecordingIsStart(bool isStart, QString fileName);
    void signalStreamingRecIsStart(bool isStart, QString fileName);
    void signalStartVODRecordNotify();

public slots:
    void slotThumbnailOK(FileManagerDefine::_tagFileInfo* info, FileManagerDefine::_emINFO_TYPE category);
    void slotUpdateDateTimeData();
    void slotGetLocalRemainResourceOK();
    void slotGetMetaData();
    // Pressed and released on a category button (released outside: true).
    void slotCategoryPressed(FileManagerDefine::_emINFO_TYPE category);
    void slotCategoryReleased(FileManagerDefine::_emINFO_TYPE category, bool isOutside);
    void slotListArrived(FileManagerDefine::_emINFO_TYPE category);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void selectCategory(FileManagerDefine::_emINFO_TYPE category);
    void getThumbnailPath();
    void clearThumbnailInfo();
    void showThumbnail(const QString& path);
    void setResolution(const FileManagerDefine::_tagFileInfo& info);
    void requestList(FileManagerDefine::_emINFO_TYPE category);
    FileManagerDefine::_tagFileParam* listData(FileManagerDefine::_emINFO_TYPE category);

    QFont* mFont;
    QFont* mInputFont = nullptr;
    QWidget* mColumn = nullptr;
    QWidget* mListArea = nullptr;
    QMap<FileManagerDefine::_emINFO_TYPE, VXPushbutton*> mButtons;
    QMap<FileManagerDefine::_emINFO_TYPE, FileManagerExplorerFileListWidget*> mLists;
    QGraphicsView* mThumbnail = nullptr;
    QGraphicsScene* mScene = nullptr;
    QLabel* mResolution = nullptr;
    std::vector<unsigned char> mRaw;
    FileManagerDefine::_emINFO_TYPE mCurrent = FileManagerDefine::INFO_TYPE_TITLE;
    bool mInitialLoad = false;
};
