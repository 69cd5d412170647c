// The effect tab: a menu of the five adjustment pages on the left, the chosen page on the right. The
// menu offers the entries that apply to the selected effect and layer, shows On or Off beside Crop,
// Border and Transformation, and the page tells the window which layer is under adjustment.
#pragma once

#include <subpanelfx/SubEffectSubPages.h>

#include <QPixmap>

class SubEffectMain : public VXCommonWidget {
    Q_OBJECT
public:
    SubEffectMain(QFont* font, QWidget* parent);
    ~SubEffectMain() override;

    void setEffectController(ISubEffectController* controller);
    void changeSystemLanguage();

    PButtonSelectMenu* menu() const { return mMenu; }
    SubEffectSubPage* page(int id) const;
    int currentEntry() const { return mCurrent; }

signals:
    void signalChangeEffectTargetID(SceneCommonDefine::emTargetID targetID);

public slots:
    void slotMenuSelected(int id);

private slots:
    void slotChangeEffectAllStatus();
    void slotChangeEffectStatus();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void createGUI();
    void drawWidgetFrame(QWidget* widget, QString images, QPainter* painter);
    void setChromakeyToManual();
    void updateStatus();

    QFont* mFont;
    ISubEffectController* mController = nullptr;
    QPixmap* mBackground = nullptr;
    QWidget* mMenuArea = nullptr;
    QWidget* mPageArea = nullptr;
    PButtonSelectMenu* mMenu = nullptr;
    SubEffectSubChromakey* mChromakey = nullptr;
    SubEffectSubDensity* mDensity = nullptr;
    SubEffectSubCrop* mCrop = nullptr;
    SubEffectSubBorder* mBorder = nullptr;
    SubEffectSubTransform* mTransform = nullptr;
    int mCurrent = 3;
};
