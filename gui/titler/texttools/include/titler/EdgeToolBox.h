// The edge tool: the Off/On switch of the selected text's outline, the width button that opens the
// 1-10 slider pop-up, the "px" label and the colour button that opens the panel's colour palette.
// Every user change goes to the panel as edgeChange(on, record, id, isOK, which): id 5 switch, 6 width
// while dragged, 7 width saved or colour; which 1 switch, 2 width, 3 colour.
#pragma once

#include <titler/TextToolTypes.h>

#include <QString>
#include <QWidget>

#include <memory>

class EdgeSizeSlider;
class QLabel;
class VXPushbutton;

class EdgeToolBox : public QWidget {
    Q_OBJECT
public:
    static const int WIDGET_HEIGHT = 48;
    static const int OFFBUTTON_WIDTH = 50;
    static const int ONBUTTON_WIDTH = 50;
    static const int EDGECOLORBUTTON_WIDTH = 50;
    static const int EDGEWIDTHBUTTON_WIDTH = 61;
    static const int WIDTHBTN_HEIGHT = 50;
    static const int PXLABEL_WIDTH = 37;
    static const int SWITCHSEPARATOR_WIDTH = 3;
    static const int SPACING_BEWTEEN_EDGELABEL_AND_OFFBUTTON = 39;
    static const int SPACING_BEWTEEN_ONBUTTON_AND_WIDTHBUTTON = 10;
    static const int SPACING_BEWTEEN_PXLABEL_AND_COLORBUTTON = 0;
    static const int EDGEBOX_LAYOUT_SPACING = 0;
    static const int EDGEBOX_LAYOUT_MARGIN = 0;
    static const int DEFAULT_SLIDERVALUE = 2;
    static const char* const SELECTED_ENABLED_TEXT_STYLE;
    static const char* const REST_ENABLED_TEXT_STYLE;
    static const char* const SELECTED_DISABLED_TEXT_STYLE;
    static const char* const REST_DISABLED_TEXT_STYLE;
    static const char* const LABEL_REST_STYLE;
    static const char* const LABEL_DISABLED_STYLE;
    static const char* const SWITCHSEPARATOR_STYLE;
    static const char* const SWITCHSEPARATOR_DISABLED_STYLE;
    static const char* const EDGECOLOR_LABEL_LEFTSTYLE;
    static const char* const EDGECOLOR_LABEL_RIGHTSTYLE;
    static const char* const DEFAULT_COLORVALUE;

    explicit EdgeToolBox(QWidget* parent);
    ~EdgeToolBox() override;

    void setEdge(int on, TEdge edge, bool force);
    TEdge* getEdge();
    bool getEdgeModificationStatus() const;
    void getColorValue(QString colour, int state);
    static QString getRgbaValue(QString colour);
    VXPushbutton* getColorButtonWidget() const { return mColorButton; }
    void hideSlider();
    void hideEdgeSliderMenu();
    bool sliderIsShown() const;
    bool getEdgeSliderTipState() const;
    void setWidgetEnabled();
    void setWidgetDisabled();
    void resetInitializeStyle();
    void translateText();

    // For the panel's layout and for looking at the row.
    EdgeSizeSlider* sliderMenu() const { return mSliderMenu; }
    VXPushbutton* offButton() const { return mOffButton; }
    VXPushbutton* onButton() const { return mOnButton; }
    VXPushbutton* widthButton() const { return mWidthButton; }
    QLabel* swatch() const { return mSwatch; }
    QString colourString() const { return mColorString; }
    int currentWidth() const { return mCurrentWidth; }

signals:
    void setCurrentSize(int width);
    void edgeChange(int_32 edgeOn, TEdge edgeStyle, int_32 id, int_32 isOK, int_32 whichChanged);
    void signalShowEdgeSlider(bool isShow);
    void signalClearSizeBoxLineEditFocus(bool isObjectProperty);

private slots:
    void onEdgeBtnClicked();
    void offEdgeBtnClicked();
    void edgeWidthChangedForPreview(int value);
    void edgeWidthChangedForSave();
    void getSliderValueBeforeChanged();
    void edgeWidthBtnClicked();
    void offEdgeBtnReleased();
    void onEdgeBtnReleased();
    void offEdgeBtnPressed();
    void onEdgeBtnPressed();
    void edgeWidthBtnReleased();
    void edgeWidthBtnPressed();

private:
    void createEdgeSizeWidget();
    void createLayout();
    void createSlider();
    void createConnection();
    void showSwatch(const QString& colour);
    int shownWidth() const;

    std::unique_ptr<TEdge> mEdge;
    QString mColorString;
    QString mDimmedColorString;
    int mCurrentWidth = DEFAULT_SLIDERVALUE;
    int mWidthBeforeOpening = DEFAULT_SLIDERVALUE;
    bool mEdgeOn = false;
    EdgeSizeSlider* mSliderMenu = nullptr;
    QLabel* mEdgeLabel = nullptr;
    VXPushbutton* mOffButton = nullptr;
    QLabel* mSeparator = nullptr;
    VXPushbutton* mOnButton = nullptr;
    VXPushbutton* mWidthButton = nullptr;
    QLabel* mUnitLabel = nullptr;
    VXPushbutton* mColorButton = nullptr;
    QLabel* mSwatch = nullptr;
};
