// The modal dialog with which the operator adds still pictures of the media library to the input list,
// a title layer or a logo layer: a tree of folders and files (newest first, folders first), a preview of
// the tapped file, and OK that sends every checked file in one request. When some files are already in
// the list or not all fit, it asks and sends again only on the operator's confirmation.
#pragma once

#include <mainpanellists/ListControllers.h>
#include <mainpanellists/VXMediaSourceDataFactory.h>

#include <vxtoolkit/VXDialogs.h>

#include <mainpanelshell/MessageTypes.h>

#include <payload/AddSourceDef.h>

#include <QModelIndex>

#include <list>

class QFrame;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class VXPushbutton;
class VXTreeModel;
class VXTreeModelDefaultSortHelper;
class VXTreeView;

class VXMediaDialog : public VXDialog {
    Q_OBJECT
public:
    enum FROM_VIEW {
        FROM_INPUT = 0,
        FROM_TITLE1 = 1,
        FROM_TITLE2 = 2,
        FROM_LOGO1 = 3,
        FROM_LOGO2 = 4,
        FROM_AUX = 5,
        FROM_NONE = 6
    };

    VXMediaDialog(QFont* font, QFont* inputFont, QWidget* parent);
    ~VXMediaDialog() override;

    static void setMainWidow(QWidget* mainWindow) { mMianWindow = mainWindow; }
    static bool DialogIsShow() { return mDialogIsShow; }

    void setMaxCount(unsigned int count) { mMaxCount = count; }
    virtual void setMediaSource(AddSourceDef::_tagMediaFileInfoParam* param, unsigned int position,
                                FROM_VIEW view, unsigned int count);
    void changeSystemLanguage();
    // Shows as much of text as fits the label, cut in steps of two characters with "..."; true when cut.
    static bool AdaptTextForLabel(QString text, QLabel* label);

    VXTreeView* view() const { return mView; }
    VXPushbutton* okButton() const { return mOk; }
    VXPushbutton* cancelButton() const { return mCancel; }
    QLabel* fileNameLabel() const { return mFileName; }
    QLabel* resolutionLabel() const { return mResolution; }
    QGraphicsView* preview() const { return mPreview; }
    QLabel* nameTip() const { return mNameTip; }
    bool acceptExisting() const { return mAcceptExisting; }
    bool acceptOverLimit() const { return mAcceptOverLimit; }

public slots:
    void slotAddAUXResult(ADDSOURCESTATE state);
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotUpdateFileIDNotify();
    int exec() override;
    void slotClicked(QModelIndex index);
    void slotButtonOK();
    void slotButtonOKPressed();
    void slotButtonOKReleased();
    void slotButtonCancel();
    void slotButtonCancelPressed();
    void slotButtonCancelReleased();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void initUI();
    void setAllWidgetsFont();
    void addOptions(int* ids, int n);
    void clearSelectedStatus();
    void listenToMessages();

    static QWidget* mMianWindow;
    static bool mDialogIsShow;

    int mPosition = -1;
    QGraphicsScene* mScene = nullptr;
    VXMediaSourceDataFactory* mFactory = nullptr;
    VXTreeModel* mModel = nullptr;
    VXTreeModelDefaultSortHelper* mSortHelper = nullptr;
    FROM_VIEW mTarget = FROM_NONE;
    bool mAcceptExisting = false;
    bool mAcceptOverLimit = false;
    bool mNameShortened = false;
    QString mFileNameText;
    QLabel* mNameTip = nullptr;
    unsigned int mItemCount = 0;
    QFont* mFont = nullptr;
    QFont* mInputFont = nullptr;
    unsigned int mMaxCount = 99;
    // The dialog's own copies of the library lists, which the rows point into (the factory keeps the
    // nodes of every import).
    std::list<AddSourceDef::_tagMediaFileInfoParam> mLibraries;

    QFrame* mFrame = nullptr;
    QGraphicsView* mPreview = nullptr;
    VXTreeView* mView = nullptr;
    QWidget* mSeparator = nullptr;
    QWidget* mSeparator2 = nullptr;
    QLabel* mResolution = nullptr;
    QLabel* mTitle = nullptr;
    VXPushbutton* mCancel = nullptr;
    VXPushbutton* mOk = nullptr;
    QLabel* mFileName = nullptr;
};
