// The modal dialog with which the operator adds one video source (a card input, black or colour bars)
// to the input list, a title layer or the AUX list. OK asks for a fresh source list and then sends the
// chosen row; the dialog stays open until Close.
#pragma once

#include <mainpanellists/ListControllers.h>
#include <mainpanellists/VXAddSourceDataFactory.h>

#include <vxtoolkit/VXDialogs.h>

#include <mainpanelshell/MessageTypes.h>

#include <payload/AddSourceDef.h>

class QLabel;
class VXPushbutton;
class VXTreeModel;
class VXTreeModelDefaultSortHelper;
class VXTreeView;

class VXSourceDialog : public VXDialog {
    Q_OBJECT
public:
    // The names and numbers 0 to 6 match VXMediaDialog::FROM_VIEW, but the two are separate types.
    // A value carried from one dialog to the other needs a cast, which keeps its meaning only
    // while both lists stay in step.
    enum FROM_VIEW {
        FROM_INPUT = 0,
        FROM_TITLE1 = 1,
        FROM_TITLE2 = 2,
        FROM_LOGO1 = 3,
        FROM_LOGO2 = 4,
        FROM_AUX = 5,
        FROM_NONE = 6
    };

    VXSourceDialog(QFont* font, QWidget* parent);
    ~VXSourceDialog() override;

    // One pointer serves every instance, so a second call changes the window for all of them. It
    // is a bare pointer: the window has to stay alive while a dialog may still use it.
    static void setMainWidow(QWidget* mainWindow) { mMianWindow = mainWindow; }
    static bool DialogIsShow() { return mDialogIsShow; }

    virtual void setAddSourceDialog(AddSourceDef::_tagSourceParam* param, unsigned int position,
                                    FROM_VIEW view, unsigned int count);
    void changeSystemLanguage();

    VXTreeView* view() const { return mView; }
    VXPushbutton* okButton() const { return mOk; }
    VXPushbutton* cancelButton() const { return mCancel; }
    QLabel* titleLabel() const { return mTitle; }
    // A reference to the dialog's own member, valid only while the dialog lives; copy it to keep a
    // choice beyond that.
    const AddSourceDef::_tagAddSourceSelectedParam& selection() const { return mSelection; }

public slots:
    void slotGetSourceDataOK();
    void slotClickCancelButton();
    int exec() override;
    void slotAddAUXResourceResult(ADDSOURCESTATE emStatus);
    void slotCloseMessage(MessageDefine::tagCloseParam param);
    void slotFinishSelect();
    void slotEnableOkButton();
    void slotButtonOKPressed();
    void slotButtonOKReleased();
    void slotButtonCancelPressed();
    void slotButtonCancelReleased();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void setAllWidgetsFont();
    QString currentName() const;

    static QWidget* mMianWindow;
    // A class-wide flag, so DialogIsShow() needs no instance, and two dialogs would share the one
    // answer.
    static bool mDialogIsShow;

    unsigned int mPosition = 0;
    FROM_VIEW mTarget = FROM_NONE;
    VXAddSourceDataFactory* mFactory = nullptr;
    VXTreeModel* mModel = nullptr;
    VXTreeModelDefaultSortHelper* mSortHelper = nullptr;
    // Held by value. The factory's entries are bare pointers to the records they were imported
    // from, so a list that rows point into must not be replaced or cleared while those rows are in
    // use.
    AddSourceDef::_tagSourceParam mSources;
    AddSourceDef::_tagAddSourceSelectedParam mSelection;
    unsigned int mItemCount = 0;
    QFont* mFont = nullptr;

    QLabel* mTitle = nullptr;
    QWidget* mSeparator = nullptr;
    VXTreeView* mView = nullptr;
    VXPushbutton* mOk = nullptr;
    VXPushbutton* mCancel = nullptr;
};
