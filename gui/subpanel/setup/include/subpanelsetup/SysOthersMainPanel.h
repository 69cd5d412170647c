// The "Others" menu of the setup frame: a column of five menu buttons under a return area on the left,
// and the page area on the right, where exactly the selected button's page is shown.
#pragma once

#include <vxtoolkit/VXWidgets.h>

#include <QFont>
#include <QPixmap>

class ISysOthersController;
class ISysVideoController;
class VXPushbutton;
class VXVidodWidget;
class QLabel;

// The common face of the five others pages (the AUX, GPI, remote camera, PGM/NEXT and transition rate
// pages): each takes the others controller, and re-translates itself.
class SysOthersPage : public VXCommonWidget {
    Q_OBJECT
public:
    SysOthersPage(QFont* font, QWidget* parent);
    virtual void initializeController(ISysOthersController* controller) { mController = controller; }
    virtual void changeSystemLanguage() {}
    ISysOthersController* controller() const { return mController; }

protected:
    QFont* mFont = nullptr;
    ISysOthersController* mController = nullptr;
};

class VXCombobox;
class VXLineEdit;
class VXTimeDialog;

// The AUX clean page: whether titles 1 and 2 and logos 1 and 2 are kept off the AUX output.
class SysOthersAUXView : public SysOthersPage {
    Q_OBJECT
public:
    SysOthersAUXView(QFont* font, QWidget* parent);
    void initializeController(ISysOthersController* controller) override;
    void changeSystemLanguage() override;
    VXCombobox* box(int index) const { return mBoxes[index]; }

public slots:
    void slotSetOtherAuxLockFromMain(bool locked);

private slots:
    void slotUpdateAUXData();

private:
    void chosen(int index, const QString& text);
    void translateTexts();
    QLabel* mHeading = nullptr;
    QLabel* mLabels[4] = {};
    VXCombobox* mBoxes[4] = {};
};

// The GPI output page: the function of each of the four outputs, tally functions named with the
// input they follow.
class SysOthersGPIView : public SysOthersPage {
    Q_OBJECT
public:
    static constexpr int kFunctionCount = 13;
    SysOthersGPIView(QFont* font, QWidget* parent);
    void initializeController(ISysOthersController* controller) override;
    void changeSystemLanguage() override;
    virtual void loadVideoSetupInputController(ISysVideoController* controller);
    ISysVideoController* videoController() const { return mVideo; }
    VXCombobox* box(int index) const { return mBoxes[index]; }

private slots:
    void slotUpdateGPIData();
    void slotUpdateVideoInputName();

private:
    void chosen(int output, int index);
    void translateTexts();
    void setItemTexts();
    ISysVideoController* mVideo = nullptr;
    QStringList mOutputNames;
    QStringList mFunctionNames;
    QLabel* mHeading = nullptr;
    QLabel* mIcons[4] = {};
    QLabel* mLabels[4] = {};
    VXCombobox* mBoxes[4] = {};
};

// The remote camera page: automatic power control of the cameras, and their reset.
class SysOthersRemoteCameraView : public SysOthersPage {
    Q_OBJECT
public:
    SysOthersRemoteCameraView(QFont* font, QWidget* parent);
    void initializeController(ISysOthersController* controller) override;
    void changeSystemLanguage() override;
    VXCombobox* box() const { return mBox; }
    VXPushbutton* resetButton() const { return mReset; }

private slots:
    void slotUpdateRemoteCamData();

private:
    void translateTexts();
    QLabel* mLabel = nullptr;
    VXCombobox* mBox = nullptr;
    VXPushbutton* mReset = nullptr;
};

// The PGM viewer position and GUI tally page.
class SysOthersPgmNextView : public SysOthersPage {
    Q_OBJECT
public:
    SysOthersPgmNextView(QFont* font, QWidget* parent);
    void initializeController(ISysOthersController* controller) override;
    void changeSystemLanguage() override;
    VXCombobox* positionBox() const { return mPosition; }
    VXCombobox* tallyBox() const { return mTally; }

private slots:
    void slotUpdateOthersPgmData();

private:
    void translateTexts();
    QLabel* mPositionLabel = nullptr;
    QLabel* mTallyLabel = nullptr;
    VXCombobox* mPosition = nullptr;
    VXCombobox* mTally = nullptr;
};

// The transition rate page: three rates in seconds and tenths, each picked in a two-column time dialog.
class SysOthersTransRateView : public SysOthersPage {
    Q_OBJECT
public:
    static constexpr const char* TRANSRATE_A_LINEEDIT_VALUE = "1.0";
    static constexpr const char* TRANSRATE_B_LINEEDIT_VALUE = "1.5";
    static constexpr const char* TRANSRATE_C_LINEEDIT_VALUE = "2.0";
    SysOthersTransRateView(QFont* font, QWidget* parent);
    ~SysOthersTransRateView() override;
    void initializeController(ISysOthersController* controller) override;
    void changeSystemLanguage() override;
    VXLineEdit* field(int index) const { return mFields[index]; }
    // The picker of a rate, made on the field's first tap.
    VXTimeDialog* picker(int index) const { return mPickers[index]; }
    // Prepares and runs the picker of a rate, as a tap on its field does.
    void openPicker(int index);

private slots:
    void slotUpdateTransRateData();
    void slotUpdateAButtonValue(int* values, int count);
    void slotUpdateBButtonValue(int* values, int count);
    void slotUpdateCButtonValue(int* values, int count);

private:
    void updateRate(int index, int* values, int count);
    void translateTexts();
    QString rateText(int whole, int tenths) const;
    QLabel* mHeading = nullptr;
    QLabel* mLabels[3] = {};
    QLabel* mUnits[3] = {};
    VXLineEdit* mFields[3] = {};
    VXTimeDialog* mPickers[3] = {};
};

class SysOthersMainPanel : public VXCommonWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 1264;
    static constexpr int kHeight = 702;
    static constexpr int kPageCount = 5;

    SysOthersMainPanel(QFont* font, QWidget* parent);
    ~SysOthersMainPanel() override;

    Q_INVOKABLE void setOthersController(ISysOthersController* controller);
    Q_INVOKABLE void setVideoInputController(ISysVideoController* controller);
    Q_INVOKABLE void changeSystemLanguage();

    VXPushbutton* menuButton(int index) const { return mButtons[index]; }
    SysOthersPage* page(int index) const { return mPages[index]; }
    VXVidodWidget* returnArea() const { return mReturnArea; }
    VXPushbutton* returnButton() const { return mReturnButton; }
    QLabel* titleLabel() const { return mTitle; }
    int selectedPage() const { return mSelected; }

signals:
    void signalReturnTopMenuWidget();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void menuPressed(int index);
    void menuReleased(int index, bool outside);
    void loadPage(int index, bool outside);
    void returnPressed();
    void returnReleased(bool outside);
    void translateTexts();
    void paintBackground();

    QWidget* mParent = nullptr;
    QFont* mFont = nullptr;
    QPixmap mBackground;
    QWidget* mMenu = nullptr;
    VXVidodWidget* mReturnArea = nullptr;
    VXPushbutton* mReturnButton = nullptr;
    QLabel* mReturnIcon = nullptr;
    QLabel* mTitle = nullptr;
    QWidget* mButtonsBox = nullptr;
    VXPushbutton* mButtons[kPageCount] = {};
    QWidget* mPageArea = nullptr;
    SysOthersPage* mPages[kPageCount] = {};
    int mSelected = 0;
    bool mTranslated = false;
};
