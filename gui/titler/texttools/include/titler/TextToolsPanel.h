// The strip of text tools under the titler's canvas. It keeps a private copy of the text object the
// canvas selected, applies every change a tool reports to that copy, logs it and hands the changed copy
// to the canvas (textStyleChange); it loads every tool from a newly selected text, builds the style of
// a new text from the tools, stores that style as the last text style after every final change, and
// shows the start-up style while nothing is selected. It owns the one colour palette of the text
// colour and edge tools and the two masks that dim it.
#pragma once

#include <titler/FontStyle.h>
#include <titler/TextToolSet.h>
#include <titler/TextToolTypes.h>

#include <payload/SystemSetupDef.h>
#include <titlemodel/TText.h>

#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class ColorPalette;
class EdgeToolBox;
class QBoxLayout;
class TextColorToolBox;
class TextToolsPanelController;

class TextToolsPanel : public QWidget {
    Q_OBJECT
public:
    static const int LEFT_X = -4;
    static const int RIGHT_X = 4;
    static const int DOWN_Y = 4;
    static const int ROW_SPACING = 22;
    static const int TEXTTOOL_LAYOUT_SPACING = 0;
    static const int USELESS_INT = 100;
    static const char* const EMPTY;
    static const char* const FONT_DEFAULT_COLOR;
    static const char* const SHADOW_DEFAULT_COLOR;
    static const char* const USELESS_STR;

    explicit TextToolsPanel(QWidget* parent);
    ~TextToolsPanel() override;

    // Called by the titler window by name: invokable.
    Q_INVOKABLE bool isColorPaletteShow() const;
    Q_INVOKABLE void setSignalValue(bool value);
    Q_INVOKABLE void setModuleInfo(int model);
    Q_INVOKABLE bool edgeToolBoxSliderIsShown() const;
    Q_INVOKABLE bool getEdgeSliderTipState() const;
    Q_INVOKABLE void hideFontSizeComboxList();
    Q_INVOKABLE void hideFontFamilyComboxList();
    Q_INVOKABLE void hideEdgeSlider();
    Q_INVOKABLE void translateText();
    Q_INVOKABLE void showMessageMaskWidget(bool show);
    Q_INVOKABLE void showDialogMaskWidget(bool show);
    Q_INVOKABLE void displayInputLanguage(SystemSetupDef::emInputLanguageType language);
    Q_INVOKABLE void initTextToolsPanel();

    // What the panel holds, for the window's wiring and for looking at the panel.
    texttoolset::Tools* tools() const { return mTools.get(); }
    EdgeToolBox* edgeTool() const { return mEdgeTool; }
    TextColorToolBox* textColorTool() const { return mTextColorTool; }
    ColorPalette* colorPalette() const { return mColorPalette; }
    const TText* currentText() const { return mCurrentText.get(); }
    const FontStyle& lastTextStyle() const { return mLastTextStyle; }
    QString inputLanguageFont() const { return mInputLanguageFont; }
    QWidget* dialogMask() const { return mDialogMask; }
    QWidget* messageMask() const { return mMessageMask; }

signals:
    void textStyleChange(TText* tTextStyle, int id, int isColorNeededSave);
    void signalUpdateCurrentTextProperty(TText& styleForNew);
    void sendTitlerWindowRect(QRect titlerWindowRect);
    void signalNotifyEditAreaSizeToolBoxEditDone();
    void signalShowEdgeSlider(bool isShow);
    void signalShowFontFamilyComboxList(bool isShow);
    void signalShowFontSizeComboxList(bool isShow);

public slots:
    void updateTextStyle(TText* incomingTText);
    void changeFamily(QString fontFamily, int_32 id);
    void changeSize(QList<int_32> fontSizeList, int_32 id);
    void changeBold(int_32 boldValue, int_32 id);
    void changeItalic(int_32 italicValue, int_32 id);
    void changeEdge(int_32 edgeOn, TEdge edgeData, int_32 id, int_32 isOK, int_32 whichChanged);
    void changeShadow(int_32 shadowIndex, int_32 id);
    void changeAlign(int_32 fontAlign, int_32 id);
    void changeKerning(int_32 kerningIndex, int_32 id);
    void changeTextColor(QString textColor, int_32 id, int_32 isOK);
    void changeFontPropertyBtnStatus(bool hasSelectedItem);
    void selectionModeForShadowAndAlign(bool isSelectAll, bool isMoveEnabled);
    void changeMoveRange(int_32 rangeValue, int_32 moveDirection, int_32 id);
    void slotBeginNewTextItem();
    void showFontColorPalette();
    void showEdgeColorPalette();
    void getColorValue(QString value, int_32 isOK);
    void titlerWindowRectSlot(QRect titlerWindowRect);
    void slotImportNewFontFamlies(QString fileName);
    void modifyFontFamilyComboxItem(bool isAllItems);
    void slotCanvasSceneMouseTouched();
    void slotHideColorPaletteWhenCloseSoftWare();
    void slotClearSizeBoxLineEditFocus(bool isObjectProperty);
    void slotShowFontFamilyComboxList(bool isShow);
    void slotAbsoluteShowCanvasMenu(bool isShow);

private:
    void createToolsAndLayout();
    void createConnection();
    void createConnectionToFontSizeBox();
    void initShadowTable();
    void initTText();
    void setChildWidget(TText* text);
    void setDisplayedValueForMultiStyle(TText* text);
    void setChildWidgetValue(TText* text);
    void setChildWidgetEnabled();
    void setChildWidgetDisabled();
    std::unique_ptr<TText> getTTextStyleForNew();
    void setEdgeValueForTText(int edgeOn, const TEdge& edge, int whichChanged);
    // Hands a copy of the current text to the canvas and, after a final change, stores the style a new
    // text would take as the last text style.
    void emitChange(int id, int third);
    void storeLastTextStyle();
    static QString changeintValueToString(int flag);
    void log(const QString& text);
    QWidget* makeMask();
    void capturePaletteColours(int target);

    std::unique_ptr<texttoolset::Tools> mTools;
    EdgeToolBox* mEdgeTool = nullptr;
    TextColorToolBox* mTextColorTool = nullptr;
    QBoxLayout* mRowLayout = nullptr;
    QBoxLayout* mPanelLayout = nullptr;
    QBoxLayout* mFamilyRowLayout = nullptr;
    QBoxLayout* mBoldRowLayout = nullptr;
    QBoxLayout* mKerningRowLayout = nullptr;
    QBoxLayout* mLeftLayout = nullptr;
    QBoxLayout* mCentreLayout = nullptr;
    QBoxLayout* mRightLayout = nullptr;
    std::unique_ptr<TextToolsPanelController> mController;
    FontStyle mLastTextStyle;
    QList<int> mKerningTable;
    std::unique_ptr<TText> mCurrentText;
    std::unique_ptr<TShadow> mWorkingShadow;
    QList<TShadow> mShadowTable;
    int mSignalValue = 1;
    bool mFamilyMixed = false;
    bool mBoldMixed = false;
    bool mItalicMixed = false;
    bool mWholeObjectSelected = false;
    bool mMoveEnabled = false;
    QString mInputLanguageFont = "KDT";
    ColorPalette* mColorPalette = nullptr;
    int mPaletteTarget = 0;
    QRect mTitlerWindowRect;
    QList<QString> mSavedColours;
    bool mEdgeRefresh = true;
    bool mInformationModel1 = false;
    QWidget* mDialogMask = nullptr;
    QWidget* mMessageMask = nullptr;
};
