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

class SysOthersAUXView : public SysOthersPage {
    Q_OBJECT
public:
    using SysOthersPage::SysOthersPage;
};
class SysOthersGPIView : public SysOthersPage {
    Q_OBJECT
public:
    using SysOthersPage::SysOthersPage;
    // The GPI page names the inputs of its functions.
    virtual void loadVideoSetupInputController(ISysVideoController* controller) { mVideo = controller; }
    ISysVideoController* videoController() const { return mVideo; }

private:
    ISysVideoController* mVideo = nullptr;
};
class SysOthersRemoteCameraView : public SysOthersPage {
    Q_OBJECT
public:
    using SysOthersPage::SysOthersPage;
};
class SysOthersPgmNextView : public SysOthersPage {
    Q_OBJECT
public:
    using SysOthersPage::SysOthersPage;
};
class SysOthersTransRateView : public SysOthersPage {
    Q_OBJECT
public:
    using SysOthersPage::SysOthersPage;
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
