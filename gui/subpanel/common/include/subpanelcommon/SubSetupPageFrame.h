// The full-screen setup page frame that the camera and tracking setup pages share: a 1280 x 768 page
// with a background widget (title bar, black 8-pixel border, title and Return button) and a
// 1264 x 695 content widget at (8, 65) that shows the pane picture painted once, the page's own
// extra drawing and the page's controls at fixed positions; the button skins and looks; the slider
// skin.
#pragma once

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXWidgets.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVector>

class SubSetupPageFrame : public VXCommonWidget {
    Q_OBJECT
public:
    static const char* const kFullSkin;
    static const char* const kLeftSkin;
    static const char* const kRightSkin;
    static const char* const kSliderSkin;

    // The looks of a switch segment: on (selected, light text), off (rest, black text).
    static void pressButtonOn(VXPushbutton* button);
    static void pressButtonOff(VXPushbutton* button);
    // A press shows pressed (selected-pressed for a selected button); a release outside restores the
    // look.
    static void showPressed(VXPushbutton* button);
    static void restoreLook(VXPushbutton* button);

    QWidget* contentWidget() const { return mContent; }
    QWidget* backgroundWidget() const { return mBackground; }
    QLabel* titleLabel() const { return mTitle; }
    VXPushbutton* returnButton() const { return mReturn; }

protected:
    enum Skin {
        UpperLeft,
        UpperCenter,
        UpperRight,
        BottomLeft,
        BottomCenter,
        BottomRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        SeparatorH,
        MinusIcon,
        PlusIcon,
        MinusDisabled,
        PlusDisabled,
        SkinCount
    };

    SubSetupPageFrame(QFont* font, QWidget* parent);

    // The title (pixel size 28, the font set back to 24 afterwards) and the Return button.
    void buildTitleBar(const QString& title, int titleWidth);
    // Moves the content widget to its place and paints the base picture; call after the controls.
    void finishFrame();
    // A standard caption in the content widget.
    QLabel* makeCaption(const QString& text, int w, int h, int x, int y, Qt::Alignment alignment);
    // A skinned button in the content widget with the shared font and no focus.
    VXPushbutton* makeButton(const char* skin, const QString& text, int w, int h, int x, int y);
    VXSLider* makeSlider(int x, int y, int minimum, int maximum, int value);

    const QImage& skin(Skin which) const { return mSkins[which]; }
    QFont* font() const { return mFont; }
    void setFrameFont(QFont* font);
    // The page's extra drawing on the content widget, after the base picture.
    virtual void paintContent(QPainter& painter);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QFont* mFont = nullptr;
    QLabel* mTitle = nullptr;
    VXPushbutton* mReturn = nullptr;

private:
    void paintBase();
    void paintTitleBar();

    QWidget* mBackground = nullptr;
    QWidget* mContent = nullptr;
    QVector<QImage> mSkins;
    QPixmap* mBasePixmap = nullptr;

public:
    ~SubSetupPageFrame() override;
};
