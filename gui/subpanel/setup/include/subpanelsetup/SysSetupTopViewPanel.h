// The setup menu's first screen: nine menu buttons, one per setup page (a release only emits the
// page's signal; the frame shows the page), and the back-light sliders of the main and sub panels.
#pragma once

#include <QPixmap>
#include <QWidget>

// Folds the nine buttons' press and release slots into two private handlers that take a button
// index, and gives each of the two back-light sliders its own slots for value, press and release.
// Buttons, labels and icons sit in parallel arrays of the same size, so one index serves all
// three. The LCD controller and the tab button are handed in after construction; until then both
// pointers are null.
class ISysLCDController;
class VXPushbutton;
class VXSLider;
class QFont;
class QLabel;

class SysSetupTopViewPanel : public QWidget {
    Q_OBJECT
public:
    // Sizes the three per-button arrays. The slots below pass fixed indices 0 to 8, so a change to
    // this count has to go together with the slots, and the order of the indices must stay the
    // same everywhere.
    static constexpr int kButtonCount = 9;
    SysSetupTopViewPanel(QFont* font, QWidget* parent);
    ~SysSetupTopViewPanel() override;

    void initializeLCDController(ISysLCDController* controller);
    // Keeps the pointer only, so the button must outlive its use here.
    void setTabButton(VXPushbutton* button) { mTabButton = button; }
    void changeSystemLanguage();

    // The index is not checked: it must lie in 0 to kButtonCount - 1, that is 0 to 8.
    VXPushbutton* menuButton(int index) const { return mButtons[index]; }
    VXSLider* mainSlider() const { return mMainSlider; }
    VXSLider* subSlider() const { return mSubSlider; }

signals:
    void signalLoadLanguageWindow();
    void signalLoadDateTimeWindow();
    void signalLoadNetworkWindow();
    void signalLoadVideoWindow();
    void signalLoadAudioTopWindow();
    void signalLoadProjectWindow();
    void signalLoadOthersWindow();
    void signalLoadSubVersionWindow();
    void signalLoadServiceWindow();

public slots:
    void pressLanguage() { press(0); }
    void pressDateTime() { press(1); }
    void pressNetwork() { press(2); }
    void pressVideo() { press(3); }
    void pressAudio() { press(4); }
    void pressProject() { press(5); }
    void pressOthers() { press(6); }
    void pressVersion() { press(7); }
    void pressBlank() { press(8); }
    // The flag is passed on untouched along with the fixed index, so the decision about a release
    // outside the button is left to release() for all nine buttons.
    void releaseLanguage(bool outside) { release(0, outside); }
    void releaseDateTime(bool outside) { release(1, outside); }
    void releaseNetwork(bool outside) { release(2, outside); }
    void releaseVideo(bool outside) { release(3, outside); }
    void releaseAudio(bool outside) { release(4, outside); }
    void releaseProject(bool outside) { release(5, outside); }
    void releaseOthers(bool outside) { release(6, outside); }
    void releaseVersion(bool outside) { release(7, outside); }
    void releaseBlank(bool outside) { release(8, outside); }
    void slotSetMainBackLight(int value);
    void slotSetSubBackLight(int value);
    void slotMainLCDSliderPressed();
    void slotSubLCDSliderPressed();
    void slotMainLCDSliderReleased();
    void slotSubLCDSliderReleased();
    void slotOndrawTip(VXSLider* slider);
    void slotUpdateLCDData();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void press(int index);
    void release(int index, bool outside);
    void logLevel(const char* text, bool main);
    void connectSliders();
    void disconnectSliders();
    void translateTexts();
    void paintBackground();

    QFont* mFont = nullptr;
    QPixmap* mBackground = nullptr;
    VXPushbutton* mButtons[kButtonCount] = {};
    QLabel* mButtonLabels[kButtonCount] = {};
    QWidget* mButtonIcons[kButtonCount] = {};
    VXSLider* mMainSlider = nullptr;
    VXSLider* mSubSlider = nullptr;
    QWidget* mMainIcon = nullptr;
    QWidget* mSubIcon = nullptr;
    QLabel* mMainLabel = nullptr;
    QLabel* mSubLabel = nullptr;
    QLabel* mLCDLabel = nullptr;
    VXPushbutton* mTabButton = nullptr;
    ISysLCDController* mController = nullptr;
};
