// The media player's open dialog: four categories (Still, Movie, Recording, Streaming), the chosen
// category's file list, the selected entry's thumbnail and resolution, OK and Cancel. The tab makes it
// once, has it refresh its lists, runs it with exec() and reads the accepted entry.
#pragma once

#include <vxtoolkit/VXDialogs.h>

#include <payload/FileManagerDefine.h>

#include <QString>

#include <memory>

// Lets the operator pick a clip and hands the caller a pointer to the chosen entry. The button
// slots come in two stages: the click slots lead to pressFeedback, and the category CheckOK slots
// lead to categoryChange. A list row reaches the dialog through slotThumbnailOK as an entry plus
// its view type. The entry under selection and the accepted one are held in separate members, so
// callers read a result that browsing alone does not stand for.
class MediaPlayerOpenFileListWidget;
class QFont;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QPainter;
class VXPushbutton;

class MediaPlayerOpenDialog : public VXDialog {
    Q_OBJECT
public:
    MediaPlayerOpenDialog(QFont* font, QWidget* parent);
    ~MediaPlayerOpenDialog() override;

    void getTitleResource();
    void getMovieResource();
    void getRecordingResource();
    void getStreamingResource();
    // Returns the accepted entry, not the one currently highlighted, and is null until something
    // has been accepted. The caller gets a borrowed pointer and must not delete it, since the
    // entries stay with their list container.
    FileManagerDefine::_tagFileInfo* getCurrSelectedRow() const { return mAccepted; }
    // Reads a member of its own rather than mCurrView, so it can differ from currentViewType(). It
    // is 0 before a selection is recorded.
    int getCurrSelectedViewType() const { return mSelectedViewType; }
    // Just raises a flag; no widget is built and no list is requested here.
    void initialize() { mChain = true; }
    void changeSystemLanguage();
    void changeIntputLanguageFont(QFont* font);
    void setFont();
    void resetTimer();
    void getState();
    void saveState();
    void getThumbnailPath();

    // For the tests and the tab: the parts a person sees.
    MediaPlayerOpenFileListWidget* list(int viewType) const;
    // The value is one of FileManagerDefine::_emINFO_TYPE carried as an int, for example
    // INFO_TYPE_MOVIE in a new dialog.
    int currentViewType() const { return mCurrView; }
    VXPushbutton* categoryButton(int viewType) const;
    VXPushbutton* okButton() const { return mOK; }
    VXPushbutton* cancelButton() const { return mCancel; }
    QLabel* resolutionLabel() const { return mResolution; }
    QGraphicsView* thumbnailView() const { return mThumbnailView; }
    QGraphicsScene* thumbnailScene() const { return mScene; }

public slots:
    void slotBtnTilteClick() { pressFeedback(mStill); }
    void slotBtnMovieClick() { pressFeedback(mMovie); }
    void slotBtnRecordingClick() { pressFeedback(mRecording); }
    void slotBtnStreamingClick() { pressFeedback(mStreaming); }
    void slotBtnOKClick() { pressFeedback(mOK); }
    void slotBtnCancelClick() { pressFeedback(mCancel); }
    // isOutside is handed through unchanged, so what it means for the switch is decided in
    // categoryChange, in one place for the four categories.
    void slotTilteCheckOK(bool isOutside) { categoryChange(mStill, isOutside); }
    void slotMovieCheckOK(bool isOutside) { categoryChange(mMovie, isOutside); }
    void slotRecordingCheckOK(bool isOutside) { categoryChange(mRecording, isOutside); }
    void slotStreamingCheckOK(bool isOutside) { categoryChange(mStreaming, isOutside); }
    void slotOKCheckOK();
    void slotCancelCheckOK();
    void releasedOKButton();
    void releasedCancelButton();
    void slotGetTitleResourceOK();
    void slotGetMovieResourceOK();
    void slotGetRecordingResourceOK();
    void slotGetStreamingResourceOK();
    // Takes the same two parameters as the list widget's signalRowSelect; keep both signatures in
    // step, or a connection between them no longer matches.
    void slotThumbnailOK(FileManagerDefine::_tagFileInfo* node, FileManagerDefine::_emINFO_TYPE emCurrView);
    void slotUpdateDateTimeData();
    void slotGetMetaData();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void pressFeedback(VXPushbutton* button);
    void categoryChange(VXPushbutton* button, bool isOutside);
    void selectCategory(VXPushbutton* button);
    void listComplete(int viewType);
    void clearThumbnailInfo();
    void showThumbnail(const QString& path);
    void setResolution(FileManagerDefine::_tagFileInfo* entry);
    void disableOK();
    void finish(bool accepted);
    void drawWidgetFrame(const QRect& rect, const QString& names, QPainter& painter);

    // These two fonts have no default value, unlike the pointers below, so the constructor has to
    // set them before anything reads them.
    QFont* mListFont;
    QFont* mLabelFont;
    QFont* mInputFont = nullptr;
    VXPushbutton* mStill = nullptr;
    VXPushbutton* mMovie = nullptr;
    VXPushbutton* mRecording = nullptr;
    VXPushbutton* mStreaming = nullptr;
    VXPushbutton* mOK = nullptr;
    VXPushbutton* mCancel = nullptr;
    QGraphicsView* mThumbnailView = nullptr;
    QLabel* mTitle = nullptr;
    QLabel* mResolution = nullptr;
    QWidget* mContent = nullptr;
    MediaPlayerOpenFileListWidget* mStillList = nullptr;
    MediaPlayerOpenFileListWidget* mMovieList = nullptr;
    MediaPlayerOpenFileListWidget* mRecordingList = nullptr;
    MediaPlayerOpenFileListWidget* mStreamingList = nullptr;
    int mCurrView = FileManagerDefine::INFO_TYPE_MOVIE;
    QWidget* mExplorer = nullptr;
    // Both entry pointers are borrowed from a list container. Once that container is replaced or
    // freed they dangle, so they must not be followed across such a change.
    FileManagerDefine::_tagFileInfo* mCurrent = nullptr;
    FileManagerDefine::_tagFileInfo* mAccepted = nullptr;
    int mSelectedViewType = 0;
    QGraphicsScene* mScene = nullptr;
    bool mChain = false;
    // The dialog owns this byte buffer; assigning a new one frees the old, so nothing may still be
    // reading the old bytes at that moment.
    std::unique_ptr<unsigned char[]> mThumbnail;
};
