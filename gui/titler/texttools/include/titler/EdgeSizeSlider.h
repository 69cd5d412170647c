// The edge tool's pop-up: a framed black menu with the width slider 1 to 10 and its "Npx" tip. Touches
// on the slider become mouse events, a press outside the menu closes it, and every release of the
// handle writes an operation-log line.
#pragma once

#include <QMenu>
#include <QPixmap>

class QLabel;
class VXSLider;

class EdgeSizeSlider : public QMenu {
    Q_OBJECT
public:
    static const int EDGELABEL_WIDTH = 72;
    static const int EDGESLIDER_WIDTH = 257;
    static const int EDGESLIDER_HEIGHT = 57;
    static const int SLIDER_RANGE_BEGIN = 1;
    static const int SLIDER_RANGE_END = 10;
    static const char* const THIS_STYLE;
    static const char* const TEXT_STYLE;
    static const char* const SLIDER_SKIN;

    explicit EdgeSizeSlider(QWidget* parent);
    ~EdgeSizeSlider() override;

    VXSLider* getSiderWidget() const { return mSlider; }
    bool getSliderTipState() const { return mTipState; }
    void translateText();

signals:
    void sliderValueSignal(int value);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private slots:
    void getSliderValue(int value);
    void drawToolTip(VXSLider* slider);
    void slotSliderMouseRelease();

private:
    void createSliderWidget();

    QLabel* mTitleLabel = nullptr;
    QLabel* mMinimumLabel = nullptr;
    QLabel* mMaximumLabel = nullptr;
    VXSLider* mSlider = nullptr;
    QPixmap mBackground;
    bool mTipState = false;
};
