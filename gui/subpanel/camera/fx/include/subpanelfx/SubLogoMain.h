// The logo tab: the position pad in logo mode over the picture. Pad moves become logo positions sent
// through the logo controller; presses and releases send forced positions and write the operation log.
#pragma once

#include <subpanelfx/SubLogoController.h>

#include <vxtoolkit/VXWidgets.h>

#include <QRect>

class CameraControlPanel;
class QFont;
class QLabel;
class QPushButton;

class SubLogoMain : public VXCommonWidget {
    Q_OBJECT
public:
    SubLogoMain(QFont* font, QWidget* parent);
    ~SubLogoMain() override;

    void setSubLogoController(ISubLogoController* controller);
    void setButtonInstance(QPushButton* button);
    void initLogoPosition();
    void changeSystemLagnuage();

    // Nearest integer by the first decimal digit, halves away from zero.
    static int changeToInt(float value);
    // Pad offset (pixels, y upwards) to logo position for a ball area of w x h.
    static void padToLogo(int x, int y, int w, int h, float& horizontal, float& vertical);
    // Logo position to pad offset.
    static void logoToPad(float horizontal, float vertical, int w, int h, int& x, int& y);

    CameraControlPanel* pad() const { return mPad; }
    QLabel* caption() const { return mCaption; }

private slots:
    void slotPositionChanged(int32_t x, int32_t y);
    void slotBallMoveRect(QRect rect);
    void slotMousePressed();
    void slotMouseRelease();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void setBallControlPanel(float horizontal, float vertical);
    void logPress(bool press);

    QFont* mFont;
    QLabel* mCaption = nullptr;
    ISubLogoController* mController = nullptr;
    QPushButton* mTabButton = nullptr;
    CameraControlPanel* mPad = nullptr;
};
