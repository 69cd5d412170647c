// The title tab: clip, gain and density sliders of the selected title's key with their captions and a
// Reset button. Slider moves go to the title controller unforced; presses and releases send forced
// values and write the operation log. Opening the tab loads the sliders without sending.
#pragma once

#include <subpanelfx/SubTitleController.h>

#include <vxtoolkit/VXWidgets.h>

class QFont;
class QLabel;
class VXPushbutton;
class VXSLider;

class TitleUI : public VXCommonWidget {
    Q_OBJECT
public:
    TitleUI(QFont* font, QWidget* parent);

    void setISubTitleController(ISubTitleController* controller);
    void initializeTitleWidgetData();
    void changeSystemLanguage();
    void setTabButton(VXPushbutton* button);

    // The slider position of a key value: the nearest hundredth, halves away from zero.
    static int positionOf(float value);
    // The tip text of a position; signed for the gain slider.
    static QString tipText(int position, bool gain);

    VXSLider* clipSlider() const { return mClip; }
    VXSLider* gainSlider() const { return mGain; }
    VXSLider* densitySlider() const { return mDensity; }
    VXPushbutton* resetButton() const { return mReset; }

private slots:
    void slotSetClipPosition(int clipValue);
    void slotSetGainPosition(int gainValue);
    void slotSetDensityPosition(int densityValue);
    void slotDrawTip(VXSLider* pSlider);
    void slotClipPressed();
    void slotGainPressed();
    void slotDensityPressed();
    void slotClipReleased();
    void slotGainReleased();
    void slotDensityReleased();
    void slotResetPressed();
    void slotResetReleased(bool isReleaseOutside);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void initialize();
    VXSLider* makeSlider(int x, int min, int max, const char* longText, int tick);
    void connectPositions();
    void disconnectPositions();
    void logAdjust(const char* what, bool press, float value);

    QFont* mFont;
    ISubTitleController* mController = nullptr;
    VXPushbutton* mReset = nullptr;
    QLabel* mClipCaption = nullptr;
    QLabel* mGainCaption = nullptr;
    QLabel* mDensityCaption = nullptr;
    VXSLider* mClip = nullptr;
    VXSLider* mGain = nullptr;
    VXSLider* mDensity = nullptr;
    QLabel* mPlus[3] = {nullptr, nullptr, nullptr};
    QLabel* mMinus[3] = {nullptr, nullptr, nullptr};
    VXPushbutton* mTabButton = nullptr;
};
