/*
 * Lets an operator edit the style of a text with a set of tools and emits each edit as a changed
 * text. updateTextStyle copies a text into mCurrentText and loads the tools from it with
 * mSignalValue at 0, so their echoes are dropped. An edit runs from a tool's signal to a change
 * slot, which writes to mCurrentText and calls emitChange. A finished edit is also stored as the
 * last style, from which initTText builds the start-up text. Text and edge colour share one
 * palette, and mPaletteTarget tells which of them opened it.
 */
#include <titler/TextToolsPanel.h>

#include <titler/ColorPalette.h>
#include <titler/EdgeToolBox.h>
#include <titler/TextColorToolBox.h>
#include <titler/TextToolsPanelController.h>

#include <cmnfw/ILogManager.h>
#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXButtons.h>

#include <QBoxLayout>
#include <QPalette>

using texttoolset::Tool;

const char* const TextToolsPanel::EMPTY = "";
const char* const TextToolsPanel::FONT_DEFAULT_COLOR = "#FFFFFF";
const char* const TextToolsPanel::SHADOW_DEFAULT_COLOR = "#000000";
const char* const TextToolsPanel::USELESS_STR = "a";

namespace {
// Drives the loops that reset and disable the tools, so a tool missing here would stay usable in a
// disabled panel. The text colour and edge tools are handled beside those loops.
const Tool kAllTools[] = {texttoolset::Family, texttoolset::Size,  texttoolset::Bold,    texttoolset::Italic,
                          texttoolset::Shadow, texttoolset::Align, texttoolset::Kerning, texttoolset::Move};

// The callers write through these pointers to change the text in place. Fetch them afresh in each
// slot, because updateTextStyle replaces mCurrentText. A null text gives an empty list, so loops
// over it do nothing.
std::vector<TextStyle*> runsOf(const TText* text) {
    return text ? text->getTextItems() : std::vector<TextStyle*>();
}
} // namespace

// The order matters: the palette and tools must exist before they are connected, and the kerning
// table must be filled before initTextToolsPanel looks up the start-up kerning. The shadow table
// comes last, so a shadow report during that first load finds no preset and the range check in
// changeShadow skips it.
TextToolsPanel::TextToolsPanel(QWidget* parent) : QWidget(parent) {
    texttools::registerTypes();
    mController = std::make_unique<TextToolsPanelController>();
    mWorkingShadow = std::make_unique<TShadow>();
    mColorPalette = new ColorPalette(FONT_DEFAULT_COLOR, this);
    mColorPalette->hide();
    // Kerning values by tool index: index 2 is 100. setChildWidgetValue searches the table and
    // changeKerning reads it, so a changed order changes what each index means.
    mKerningTable = {80, 90, 100, 110, 120};
    createToolsAndLayout();
    createConnection();
    createConnectionToFontSizeBox();
    initTextToolsPanel();
    initShadowTable();
}

// The tools, the palette and its masks are children and go with the panel.
TextToolsPanel::~TextToolsPanel() = default;

// The list position is the shadow index used by the tool and by TText: 0 has no offset, 1 uses
// RIGHT_X and DOWN_Y, 2 only DOWN_Y, 3 LEFT_X and DOWN_Y. Clearing first keeps a second call from
// appending duplicates.
void TextToolsPanel::initShadowTable() {
    const int offsets[4][2] = {{0, 0}, {RIGHT_X, DOWN_Y}, {0, DOWN_Y}, {LEFT_X, DOWN_Y}};
    mShadowTable.clear();
    for (const auto& o : offsets) {
        TShadow shadow;
        shadow.setShadowColor(SHADOW_DEFAULT_COLOR);
        shadow.setShadowDirectionX(o[0]);
        shadow.setShadowDirectionY(o[1]);
        mShadowTable.append(shadow);
    }
}

void TextToolsPanel::createToolsAndLayout() {
    mTools = texttoolset::makeTools(this);
    mTextColorTool = new TextColorToolBox(this);
    mEdgeTool = new EdgeToolBox(this);
    auto box = [](QBoxLayout::Direction direction) {
        auto* layout = new QBoxLayout(direction);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(TEXTTOOL_LAYOUT_SPACING);
        return layout;
    };
    mFamilyRowLayout = box(QBoxLayout::LeftToRight);
    mFamilyRowLayout->addWidget(mTools->widget(texttoolset::Family));
    mFamilyRowLayout->addWidget(mTextColorTool);
    mFamilyRowLayout->addStretch(0);
    mBoldRowLayout = box(QBoxLayout::LeftToRight);
    mBoldRowLayout->addWidget(mTools->widget(texttoolset::Bold));
    mBoldRowLayout->addWidget(mTools->widget(texttoolset::Italic));
    mBoldRowLayout->addStretch(1);
    mLeftLayout = box(QBoxLayout::TopToBottom);
    mLeftLayout->addLayout(mFamilyRowLayout);
    mLeftLayout->addSpacing(ROW_SPACING);
    mLeftLayout->addWidget(mTools->widget(texttoolset::Size));
    mLeftLayout->addSpacing(24);
    mLeftLayout->addLayout(mBoldRowLayout);

    mKerningRowLayout = box(QBoxLayout::LeftToRight);
    mKerningRowLayout->addWidget(mTools->widget(texttoolset::Kerning));
    mKerningRowLayout->addWidget(mTools->widget(texttoolset::Align));
    mCentreLayout = box(QBoxLayout::TopToBottom);
    mCentreLayout->addWidget(mTools->widget(texttoolset::Shadow));
    mCentreLayout->addSpacing(23);
    mCentreLayout->addWidget(mEdgeTool);
    mCentreLayout->addSpacing(23);
    mCentreLayout->addLayout(mKerningRowLayout);
    mCentreLayout->addStretch();

    mRightLayout = box(QBoxLayout::TopToBottom);
    mRightLayout->addWidget(mTools->widget(texttoolset::Move));

    mRowLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    mRowLayout->setContentsMargins(0, 0, 0, 0);
    mRowLayout->addSpacing(37);
    mRowLayout->addLayout(mLeftLayout);
    mRowLayout->addSpacing(63);
    mRowLayout->addLayout(mCentreLayout);
    mRowLayout->addSpacing(102);
    mRowLayout->addLayout(mRightLayout);
    mRowLayout->addStretch();
    mPanelLayout = box(QBoxLayout::TopToBottom);
    setLayout(mPanelLayout);
    mPanelLayout->addLayout(mRowLayout);
    mPanelLayout->addSpacing(9);
}

// Qt matches these connections by the text of the signatures at run time, so a renamed slot or a
// type spelled differently still compiles but does not connect. Both ends must use the same type
// names, for instance int_32.
void TextToolsPanel::createConnection() {
    QWidget* family = mTools->widget(texttoolset::Family);
    QWidget* size = mTools->widget(texttoolset::Size);
    connect(family, SIGNAL(familyChange(QString, int_32)), this, SLOT(changeFamily(QString, int_32)));
    connect(size, SIGNAL(sizeChange(QList<int_32>, int_32)), this, SLOT(changeSize(QList<int_32>, int_32)));
    connect(mTools->widget(texttoolset::Bold), SIGNAL(boldChange(int_32, int_32)), this,
            SLOT(changeBold(int_32, int_32)));
    connect(mTools->widget(texttoolset::Italic), SIGNAL(italicChange(int_32, int_32)), this,
            SLOT(changeItalic(int_32, int_32)));
    connect(mTextColorTool, SIGNAL(textColorChange(QString, int_32, int_32)), this,
            SLOT(changeTextColor(QString, int_32, int_32)));
    connect(mEdgeTool, SIGNAL(edgeChange(int_32, TEdge, int_32, int_32, int_32)), this,
            SLOT(changeEdge(int_32, TEdge, int_32, int_32, int_32)));
    connect(mTools->widget(texttoolset::Align), SIGNAL(alignChange(int_32, int_32)), this,
            SLOT(changeAlign(int_32, int_32)));
    connect(mTools->widget(texttoolset::Kerning), SIGNAL(kerningChange(int_32, int_32)), this,
            SLOT(changeKerning(int_32, int_32)));
    connect(mTools->widget(texttoolset::Shadow), SIGNAL(shadowChange(int_32, int_32)), this,
            SLOT(changeShadow(int_32, int_32)));
    connect(mTools->widget(texttoolset::Move), SIGNAL(moveRangeChanged(int_32, int_32, int_32)), this,
            SLOT(changeMoveRange(int_32, int_32, int_32)));
    connect(mTextColorTool->getColorButtonWidget(), SIGNAL(clicked()), this, SLOT(showFontColorPalette()));
    connect(mEdgeTool->getColorButtonWidget(), SIGNAL(clicked()), this, SLOT(showEdgeColorPalette()));
    connect(mColorPalette, SIGNAL(sendColorValue(QString, int_32)), this,
            SLOT(getColorValue(QString, int_32)));
    connect(this, SIGNAL(sendTitlerWindowRect(QRect)), mColorPalette, SLOT(setTitlerWindowRect(QRect)));
    connect(mEdgeTool, SIGNAL(signalShowEdgeSlider(bool)), this, SIGNAL(signalShowEdgeSlider(bool)));
    connect(family, SIGNAL(signalShowComboxList(bool)), this, SLOT(slotShowFontFamilyComboxList(bool)));
    connect(size, SIGNAL(signalShowSizeComboxList(bool)), this, SIGNAL(signalShowFontSizeComboxList(bool)));
    QWidget* clearing[] = {mTools->widget(texttoolset::Bold),    mTools->widget(texttoolset::Italic),
                           mTools->widget(texttoolset::Shadow),  mEdgeTool,
                           mTools->widget(texttoolset::Kerning), mTools->widget(texttoolset::Align),
                           mTools->widget(texttoolset::Move)};
    for (QWidget* w : clearing)
        connect(w, SIGNAL(signalClearSizeBoxLineEditFocus(bool)), this,
                SLOT(slotClearSizeBoxLineEditFocus(bool)));
}

void TextToolsPanel::createConnectionToFontSizeBox() {
    connect(mTools->widget(texttoolset::Size), SIGNAL(signalSizeToolBoxEditDone(void)), this,
            SIGNAL(signalNotifyEditAreaSizeToolBoxEditDone(void)));
}

bool TextToolsPanel::isColorPaletteShow() const {
    return mColorPalette->isVisible();
}

// At 0 the change slots return before they log, edit the text or emit. updateTextStyle sets 1 when
// it finishes, so a 0 set here lasts only until the next text is loaded.
void TextToolsPanel::setSignalValue(bool value) {
    mSignalValue = value ? 1 : 0;
}

void TextToolsPanel::setModuleInfo(int model) {
    mInformationModel1 = model == 1;
}

bool TextToolsPanel::edgeToolBoxSliderIsShown() const {
    return mEdgeTool->sliderIsShown();
}

bool TextToolsPanel::getEdgeSliderTipState() const {
    return mEdgeTool->getEdgeSliderTipState();
}

void TextToolsPanel::hideFontSizeComboxList() {
    mTools->hideSizeList();
}

void TextToolsPanel::hideFontFamilyComboxList() {
    mTools->hideFamilyList();
}

void TextToolsPanel::hideEdgeSlider() {
    mEdgeTool->hideSlider();
}

void TextToolsPanel::translateText() {
    for (Tool t : {texttoolset::Family, texttoolset::Size, texttoolset::Bold})
        mTools->translateText(t);
    mEdgeTool->translateText();
    for (Tool t : {texttoolset::Shadow, texttoolset::Kerning, texttoolset::Move})
        mTools->translateText(t);
    mColorPalette->translateText();
}

void TextToolsPanel::log(const QString& text) {
    LOG_USER_OPERATE(L"Text Property Area", 200, text.toStdWString());
}

QString TextToolsPanel::changeintValueToString(int flag) {
    return flag != 0 ? " with " : " without ";
}

// Loading the tools makes some of them report what they were given; those reports change nothing and
// are no operator's gesture, so nothing is logged while the signal value is 0.

void TextToolsPanel::emitChange(int id, int third) {
    // Receivers get a pointer to a local copy, which is gone once the emit returns, so they must
    // take what they need during the signal and not keep the pointer. A third value of 1 marks a
    // finished edit, which also becomes the last style; other values are only sent.
    TText copy(*mCurrentText);
    emit textStyleChange(&copy, id, third);
    if (third == 1)
        storeLastTextStyle();
}

// Builds the style from what the tools show, by way of getTTextStyleForNew, and not from the text
// just emitted. A tool must therefore hold its new value before it signals, or the old one is
// stored. The text built there has a single run, so the front run is the whole style.
void TextToolsPanel::storeLastTextStyle() {
    const std::unique_ptr<TText> text = getTTextStyleForNew();
    const std::vector<TextStyle*> runs = text->getTextItems();
    if (runs.empty())
        return;
    const TextStyle* run = runs.front();
    FontStyle style;
    style.setFamily(run->getFontFamily());
    style.setSize(run->getFontSize());
    style.setColor(run->getFontColor());
    style.setBold(run->isFontBold());
    style.setItalic(run->isTextItalic());
    style.setKerning(run->getTextKerning());
    style.setAlign(text->getTextAlign());
    style.setShadowStyle(text->getShadowStyle());
    style.setShadowPoint(*text->getTextShadow());
    style.setEdge(run->isTextEdge());
    style.setEdgePoint(run->getTextEdge());
    mController->setLastTextStyle(style);
}

// Shows the pattern of the change slots: drop the report without a text or while silent, log it,
// write in place, then call emitChange with the tool's id. All runs get the family, so a mixed
// text has one family afterwards.
void TextToolsPanel::changeFamily(QString fontFamily, int_32 id) {
    if (!mCurrentText || mSignalValue != 1)
        return;
    log("Adjust Font Family to " + fontFamily);
    for (TextStyle* run : runsOf(mCurrentText.get()))
        run->setFontFamily(fontFamily.toStdString());
    emitChange(id, 1);
}

void TextToolsPanel::changeSize(QList<int_32> fontSizeList, int_32 id) {
    if (!mCurrentText || mSignalValue != 1)
        return;
    if (!fontSizeList.isEmpty())
        log("Adjust Font Size to " + QString::number(fontSizeList.last()));
    // One entry per run; runs past a shorter list keep their size.
    const std::vector<TextStyle*> runs = runsOf(mCurrentText.get());
    for (size_t i = 0; i < runs.size() && int(i) < fontSizeList.size(); ++i)
        runs[i]->setFontSize(fontSizeList.at(int(i)));
    emitChange(id, 1);
}

void TextToolsPanel::changeBold(int_32 boldValue, int_32 id) {
    if (!mCurrentText || mSignalValue != 1)
        return;
    log("Adjust Bold to" + changeintValueToString(boldValue) + "bold");
    for (TextStyle* run : runsOf(mCurrentText.get()))
        run->setFontBold(boldValue);
    emitChange(id, 1);
}

void TextToolsPanel::changeItalic(int_32 italicValue, int_32 id) {
    if (!mCurrentText || mSignalValue != 1)
        return;
    log("Adjust Italic to" + changeintValueToString(italicValue) + "Italic");
    for (TextStyle* run : runsOf(mCurrentText.get()))
        run->setIsTextItalic(italicValue);
    emitChange(id, 1);
}

// whichChanged limits what is written, so the other edge properties of each run survive. With 1
// the edge is switched, and switching it off leaves the run's width and colour stored. With 2 only
// the width is taken: runs with red and blue edges both get width 5 and stay red and blue. With 3
// only the colour is taken.
void TextToolsPanel::setEdgeValueForTText(int edgeOn, const TEdge& edge, int whichChanged) {
    for (TextStyle* run : runsOf(mCurrentText.get())) {
        TEdge own = run->getTextEdge();
        switch (whichChanged) {
        case 1:
            run->setIsTextEdge(edgeOn);
            if (edgeOn != 0)
                run->setTextEdge(edge);
            break;
        case 2:
            own.setEdgeWidth(edge.getEdgeWidth());
            run->setTextEdge(own);
            break;
        case 3:
            own.setEdgeColor(edge.getEdgeColor());
            run->setTextEdge(own);
            break;
        default:
            break;
        }
    }
}

void TextToolsPanel::changeEdge(int_32 edgeOn, TEdge edgeData, int_32 id, int_32 isOK, int_32 whichChanged) {
    if (!mCurrentText || mSignalValue != 1)
        return;
    if (whichChanged == 1)
        log("Adjust Edge to " + changeintValueToString(edgeOn) + "Edge");
    else if (whichChanged == 2 && isOK != 0)
        log("Adjust Edge Width to " + QString::number(edgeData.getEdgeWidth()));
    else if (whichChanged == 3)
        log("Adjust Edge Color to " + QString::fromStdString(edgeData.getEdgeColor()));
    // Below 2 the new value is applied. From 2 up the palette choice is undone, and each run gets
    // back the edge colour that capturePaletteColours saved for it, so a red and a blue run do not
    // end up with one colour.
    if (isOK < 2) {
        setEdgeValueForTText(edgeOn, edgeData, whichChanged);
    } else if (!mSavedColours.isEmpty()) {
        // Runs past the saved colours keep theirs.
        const std::vector<TextStyle*> runs = runsOf(mCurrentText.get());
        for (size_t i = 0; i < runs.size() && int(i) < mSavedColours.size(); ++i) {
            TEdge own = runs[i]->getTextEdge();
            own.setEdgeColor(mSavedColours.at(int(i)).toStdString());
            runs[i]->setTextEdge(own);
        }
    }
    emitChange(id, isOK);
}

void TextToolsPanel::changeShadow(int_32 shadowIndex, int_32 id) {
    // Runs before the guard, so mWorkingShadow follows the tool even while a text is being loaded.
    // An index outside the table leaves the earlier shadow values in place.
    if (shadowIndex >= 0 && shadowIndex < mShadowTable.size()) {
        const TShadow& preset = mShadowTable.at(shadowIndex);
        mWorkingShadow->setShadowColor(preset.getShadowColor());
        mWorkingShadow->setShadowDirectionX(preset.getShadowDirectionX());
        mWorkingShadow->setShadowDirectionY(preset.getShadowDirectionY());
    }
    if (!mCurrentText || mSignalValue != 1)
        return;
    log("Adjust shadow ");
    mCurrentText->setShadowStyle(shadowIndex);
    mCurrentText->setTextShadow(*mWorkingShadow);
    emitChange(id, 1);
}

void TextToolsPanel::changeAlign(int_32 fontAlign, int_32 id) {
    if (!mCurrentText || mSignalValue != 1)
        return;
    log("Adjust Alignment");
    mCurrentText->setTextAlign(fontAlign);
    emitChange(id, 1);
}

void TextToolsPanel::changeKerning(int_32 kerningIndex, int_32 id) {
    if (!mCurrentText || mSignalValue != 1)
        return;
    log("Adjust Space ");
    // Index 3 writes 110 to each run; an index outside the table, such as the -1 for an unlisted
    // kerning, leaves the runs as they are.
    if (kerningIndex >= 0 && kerningIndex < mKerningTable.size())
        for (TextStyle* run : runsOf(mCurrentText.get()))
            run->setTextKerning(mKerningTable.at(kerningIndex));
    emitChange(id, 1);
}

void TextToolsPanel::changeTextColor(QString textColor, int_32 id, int_32 isOK) {
    if (!mCurrentText || mSignalValue != 1)
        return;
    log("Adjust Font Color to " + textColor);
    const std::vector<TextStyle*> runs = runsOf(mCurrentText.get());
    // Below 2 all runs take the one colour. From 2 up each run gets its own saved colour back,
    // which the single textColor could not do for a text of several colours.
    if (isOK < 2) {
        for (TextStyle* run : runs)
            run->setFontColor(textColor.toStdString());
    } else {
        // Runs past the saved colours keep theirs.
        for (size_t i = 0; i < runs.size() && int(i) < mSavedColours.size(); ++i)
            runs[i]->setFontColor(mSavedColours.at(int(i)).toStdString());
    }
    emitChange(id, isOK);
}

void TextToolsPanel::changeMoveRange(int_32 rangeValue, int_32 moveDirection, int_32 id) {
    if (!mCurrentText || mSignalValue != 1)
        return;
    const char* words[] = {"up", "right", "down", "left"};
    // A direction outside 0 to 3 counts as 0, which also keeps the index into words valid. Y grows
    // downwards, so up subtracts: with Y 200 and a range of 10, direction 0 gives 190 and
    // direction 2 gives 210.
    const int direction = moveDirection >= 0 && moveDirection <= 3 ? moveDirection : 0;
    log("Move Text Object " + QString::number(rangeValue) + " px to the " + words[direction]);
    switch (direction) {
    case 0:
        mCurrentText->setYValue(mCurrentText->getYValue() - rangeValue);
        break;
    case 1:
        mCurrentText->setXValue(mCurrentText->getXValue() + rangeValue);
        break;
    case 2:
        mCurrentText->setYValue(mCurrentText->getYValue() + rangeValue);
        break;
    default:
        mCurrentText->setXValue(mCurrentText->getXValue() - rangeValue);
        break;
    }
    emitChange(id, 1);
}

// Saves one colour per run, in run order, for undoing a palette choice. Target 1 saves font
// colours, any other target edge colours. It has to run before a preview writes to the runs, or
// the preview colour would be saved as the original.
void TextToolsPanel::capturePaletteColours(int target) {
    mSavedColours.clear();
    for (TextStyle* run : runsOf(mCurrentText.get()))
        mSavedColours.append(
            QString::fromStdString(target == 1 ? run->getFontColor() : run->getTextEdge().getEdgeColor()));
}

// A null text or one without runs is ignored, and the panel keeps its earlier text and signal
// value.
void TextToolsPanel::updateTextStyle(TText* incomingTText) {
    if (!incomingTText || incomingTText->getTextItems().empty())
        return;
    mSignalValue = 0;
    mCurrentText = std::make_unique<TText>(*incomingTText);
    mEdgeRefresh = false;
    setChildWidget(mCurrentText.get());
    setChildWidgetEnabled();
    const int runs = int(mCurrentText->getTextItems().size());
    // Saved colours belong to runs by position, so they are taken anew when the run count differs,
    // for example 2 saved and 3 runs now. With an equal count the list stays, because a refresh
    // during a preview would otherwise replace the original colours with previewed ones.
    if ((mPaletteTarget == 1 || mPaletteTarget == 2) && mSavedColours.size() != runs) {
        if (mPaletteTarget == 1)
            mColorPalette->setCurrentColor(mTextColorTool->getColor());
        else
            mColorPalette->setCurrentColor(QString::fromStdString(mEdgeTool->getEdge()->getEdgeColor()));
        capturePaletteColours(mPaletteTarget);
    }
    mSignalValue = 1;
}

void TextToolsPanel::setChildWidget(TText* text) {
    if (!text || text->getTextItems().empty())
        return;
    setDisplayedValueForMultiStyle(text);
    setChildWidgetValue(text);
}

// Compares the runs with the first one and records in the mixed flags where they differ. After a
// difference the variable holds a marker, EMPTY for the family and -1 for the others, and is
// compared no further: bold values 1, 0, 1 go from 1 to -1 and stay there. The text needs at least
// one run, which setChildWidget checks.
void TextToolsPanel::setDisplayedValueForMultiStyle(TText* text) {
    const std::vector<TextStyle*> runs = text->getTextItems();
    std::string family = USELESS_STR;
    int bold = USELESS_INT;
    int italic = USELESS_INT;
    family = runs.front()->getFontFamily();
    bold = runs.front()->isFontBold();
    italic = runs.front()->isTextItalic();
    for (size_t i = 1; i < runs.size(); ++i) {
        if (!family.empty() && runs[i]->getFontFamily() != family)
            family = EMPTY;
        if (bold != -1 && runs[i]->isFontBold() != bold)
            bold = -1;
        if (italic != -1 && runs[i]->isTextItalic() != italic)
            italic = -1;
    }
    mFamilyMixed = family == EMPTY;
    mBoldMixed = bold == -1;
    mItalicMixed = italic == -1;
}

// Shows the last run's values, except that a mixed family is shown as EMPTY and a mixed bold or
// italic as off. The size tool gets the sizes of all runs, in the same order in which changeSize
// writes its list back.
void TextToolsPanel::setChildWidgetValue(TText* text) {
    const std::vector<TextStyle*> runs = text->getTextItems();
    const TextStyle* last = runs.back();
    mTools->setFontFamily(mFamilyMixed ? QString(EMPTY) : QString::fromStdString(last->getFontFamily()));
    QList<int> sizes;
    for (const TextStyle* run : runs)
        sizes.append(run->getFontSize());
    mTools->setFontSize(sizes);
    mTools->setFontBold(mBoldMixed ? 0 : last->isFontBold());
    mTools->setFontItalic(mItalicMixed ? 0 : last->isTextItalic());
    mTextColorTool->setColor(QString::fromStdString(last->getFontColor()));
    mEdgeTool->setEdge(last->isTextEdge(), last->getTextEdge(), mEdgeRefresh);
    // indexOf gives 2 for a kerning of 100 and -1 for one outside the table, such as 95.
    mTools->setKerning(mKerningTable.indexOf(last->getTextKerning()));
    mTools->setAlign(text->getTextAlign());
    mTools->setShadow(text->getShadowStyle());
}

// Builds a text with one run from the state of the tools, for a new text item and for the last
// style. Where runs are mixed the tool shows a neutral value and no real choice, so the last run
// of the current text supplies the family, bold or italic instead.
std::unique_ptr<TText> TextToolsPanel::getTTextStyleForNew() {
    auto text = std::make_unique<TText>();
    auto* run = new TextStyle();
    const std::vector<TextStyle*> runs = runsOf(mCurrentText.get());
    const TextStyle* reference = runs.empty() ? nullptr : runs.back();
    run->setFontFamily(mFamilyMixed && reference ? reference->getFontFamily()
                                                 : mTools->getCurrentFontFamily().toStdString());
    run->setFontColor(mTextColorTool->getColor().toStdString());
    run->setFontSize(mTools->getCurrentSize());
    run->setFontBold(mBoldMixed && reference ? reference->isFontBold() : mTools->getFontBold());
    run->setIsTextItalic(mItalicMixed && reference ? reference->isTextItalic() : mTools->getFontItalic());
    const int shadow = mTools->getShadow();
    text->setShadowStyle(shadow);
    // The preset is copied to mWorkingShadow first, so that the shadow index and the shadow values
    // in the new text agree.
    if (shadow >= 0 && shadow < mShadowTable.size()) {
        const TShadow& preset = mShadowTable.at(shadow);
        mWorkingShadow->setShadowColor(preset.getShadowColor());
        mWorkingShadow->setShadowDirectionX(preset.getShadowDirectionX());
        mWorkingShadow->setShadowDirectionY(preset.getShadowDirectionY());
    }
    text->setTextShadow(*mWorkingShadow);
    run->setIsTextEdge(mEdgeTool->getEdgeModificationStatus() ? 1 : 0);
    run->setTextEdge(*mEdgeTool->getEdge());
    // A kerning outside the table (index -1) is the shown text's own.
    const int kerning = mTools->getKerning();
    if (kerning >= 0 && kerning < mKerningTable.size())
        run->setTextKerning(mKerningTable.at(kerning));
    else if (reference)
        run->setTextKerning(reference->getTextKerning());
    text->setTextAlign(mTools->getAlign());
    text->setTextItems({run});
    return text;
}

void TextToolsPanel::slotBeginNewTextItem() {
    const std::unique_ptr<TText> text = getTTextStyleForNew();
    emit signalUpdateCurrentTextProperty(*text);
}

// Starts from the stored last style, except for the family: that comes from mInputLanguageFont, so
// displayInputLanguage has to run before this to have an effect here.
void TextToolsPanel::initTText() {
    mCurrentText = std::make_unique<TText>();
    mLastTextStyle = mController->getLastTextStyle();
    if (mLastTextStyle.getColor().empty())
        mLastTextStyle.setColor(FONT_DEFAULT_COLOR);
    mCurrentText->setShadowStyle(mLastTextStyle.getShadowStyle());
    mCurrentText->setTextShadow(*mLastTextStyle.getShadowPoint());
    mCurrentText->setTextAlign(mLastTextStyle.getAlign());
    auto* run = new TextStyle();
    run->setFontBold(mLastTextStyle.getBold());
    run->setFontColor(mLastTextStyle.getColor());
    run->setFontSize(mLastTextStyle.getSize());
    run->setIsTextEdge(mLastTextStyle.getEdge());
    run->setTextEdge(*mLastTextStyle.getEdgePoint());
    run->setIsTextItalic(mLastTextStyle.getItalic());
    run->setTextKerning(mLastTextStyle.getKerning());
    run->setFontFamily(mInputLanguageFont.toStdString());
    mCurrentText->setTextItems({run});
}

void TextToolsPanel::initTextToolsPanel() {
    initTText();
    mEdgeRefresh = true;
    // The edge tool reports the width it is given as a preview: loading the start-up style must send
    // nothing to the canvas, which may still hold a selected text.
    const int signalValue = mSignalValue;
    // The earlier value is put back afterwards, not a fixed 1, so a panel that was silent stays
    // silent.
    mSignalValue = 0;
    setChildWidget(mCurrentText.get());
    mSignalValue = signalValue;
    for (Tool t : kAllTools)
        mTools->resetInitializeStyle(t);
    mEdgeTool->resetInitializeStyle();
    setChildWidgetDisabled();
}

// Chooses the family that initTText gives to its text; a text already loaded keeps its own. The
// flag from setModuleInfo overrides the language, so it must be set before this call.
void TextToolsPanel::displayInputLanguage(SystemSetupDef::emInputLanguageType language) {
    if (mInformationModel1) {
        mInputLanguageFont = "DFHeiW5-A";
        return;
    }
    switch (language) {
    case SystemSetupDef::INPUT_CHINESESIMPLIFIED:
    case SystemSetupDef::INPUT_CHINESETRADITIONAL:
        mInputLanguageFont = "DFHeiW5-A";
        break;
    case SystemSetupDef::INPUT_KOREAN:
        mInputLanguageFont = "YDGothic 100 Pro";
        break;
    case SystemSetupDef::INPUT_JAPANESE:
        mInputLanguageFont = "KDT Japanese Pro";
        break;
    default:
        mInputLanguageFont = "KDT";
        break;
    }
}

// Shadow, alignment and move act on the whole TText and not on single runs, so they follow the
// remembered selection flags. updateTextStyle calls this on each load; without the flags it would
// switch on tools that selectionModeForShadowAndAlign has switched off.
void TextToolsPanel::setChildWidgetEnabled() {
    for (Tool t : {texttoolset::Family})
        mTools->setWidgetEnabled(t, true);
    mTextColorTool->setWidgetEnabled();
    for (Tool t : {texttoolset::Size, texttoolset::Bold, texttoolset::Italic})
        mTools->setWidgetEnabled(t, true);
    mEdgeTool->setWidgetEnabled();
    mTools->setWidgetEnabled(texttoolset::Kerning, true);
    mTools->setWidgetEnabled(texttoolset::Shadow, mWholeObjectSelected);
    mTools->setWidgetEnabled(texttoolset::Align, mWholeObjectSelected);
    mTools->setWidgetEnabled(texttoolset::Move, mMoveEnabled);
}

void TextToolsPanel::setChildWidgetDisabled() {
    for (Tool t : kAllTools)
        mTools->setWidgetEnabled(t, false);
    mTextColorTool->setWidgetDisabled();
    mEdgeTool->setWidgetDisabled();
}

void TextToolsPanel::changeFontPropertyBtnStatus(bool hasSelectedItem) {
    if (hasSelectedItem)
        setChildWidgetEnabled();
    else
        setChildWidgetDisabled();
}

void TextToolsPanel::selectionModeForShadowAndAlign(bool isSelectAll, bool isMoveEnabled) {
    mWholeObjectSelected = isSelectAll;
    mMoveEnabled = isMoveEnabled;
    mTools->setWidgetEnabled(texttoolset::Shadow, isSelectAll);
    mTools->setWidgetEnabled(texttoolset::Align, isSelectAll);
    mTools->setWidgetEnabled(texttoolset::Move, isMoveEnabled);
}

// The palette is placed relative to the rectangle last given to titlerWindowRectSlot: a window at
// 100, 50 puts it at 740, 400. The colours are captured here, before a pick can change the runs,
// and the target then directs the picks in getColorValue.
void TextToolsPanel::showFontColorPalette() {
    mTools->clearFocusOfSizeBoxLineEdit(false);
    mColorPalette->setCurrentColor(mTextColorTool->getColor());
    mColorPalette->move(mTitlerWindowRect.left() + 640, mTitlerWindowRect.top() + 350);
    mColorPalette->show();
    VXInputContext::instance()->showMaskOnSoftKeyboard();
    capturePaletteColours(1);
    mPaletteTarget = 1;
}

void TextToolsPanel::showEdgeColorPalette() {
    mTools->clearFocusOfSizeBoxLineEdit(false);
    mColorPalette->setCurrentColor(QString::fromStdString(mEdgeTool->getEdge()->getEdgeColor()));
    mColorPalette->move(mTitlerWindowRect.left() + 640, mTitlerWindowRect.top() + 350);
    mColorPalette->show();
    VXInputContext::instance()->showMaskOnSoftKeyboard();
    capturePaletteColours(2);
    mPaletteTarget = 2;
}

// Hands the palette's value to the tool that opened it; a target other than 1 or 2 drops it. The
// text colour tool updates its swatch and signals back to changeTextColor, which writes to the
// runs.
void TextToolsPanel::getColorValue(QString value, int_32 isOK) {
    if (mPaletteTarget == 1)
        mTextColorTool->getColorValue(value, isOK);
    else if (mPaletteTarget == 2)
        mEdgeTool->getColorValue(value, isOK);
}

void TextToolsPanel::titlerWindowRectSlot(QRect titlerWindowRect) {
    mTitlerWindowRect = titlerWindowRect;
    emit sendTitlerWindowRect(titlerWindowRect);
}

void TextToolsPanel::slotImportNewFontFamlies(QString fileName) {
    mTools->importFontFamilyNotify(fileName);
}

void TextToolsPanel::modifyFontFamilyComboxItem(bool isAllItems) {
    mTools->modifyComboxItem(isAllItems);
}

void TextToolsPanel::slotCanvasSceneMouseTouched() {
    mEdgeTool->hideEdgeSliderMenu();
}

void TextToolsPanel::slotHideColorPaletteWhenCloseSoftWare() {
    // The keyboard mask went up when the palette was opened, so it is taken down only if the
    // palette is still showing.
    if (mColorPalette->isVisible()) {
        mColorPalette->hide();
        VXInputContext::instance()->hideMaskOnSoftKeyboard();
    }
}

void TextToolsPanel::slotClearSizeBoxLineEditFocus(bool isObjectProperty) {
    mTools->clearFocusOfSizeBoxLineEdit(isObjectProperty);
    if (isObjectProperty)
        VXInputContext::instance()->closeSoftKeyBoardWindow();
}

// The size box loses focus only when the list opens, but the state is passed on either way, so
// listeners also hear of the closing.
void TextToolsPanel::slotShowFontFamilyComboxList(bool isShow) {
    if (isShow)
        mTools->clearFocusOfSizeBoxLineEdit(false);
    emit signalShowFontFamilyComboxList(isShow);
}

void TextToolsPanel::slotAbsoluteShowCanvasMenu(bool isShow) {
    if (isShow)
        mTools->clearFocusOfSizeBoxLineEdit(false);
}

// Makes a black cover of about 65 per cent opacity (166 of 255) over the palette. As a child of
// the palette it is destroyed with it. The size is taken once, so a later resize of the palette is
// not followed.
QWidget* TextToolsPanel::makeMask() {
    auto* mask = new QWidget(mColorPalette);
    mask->setGeometry(0, 0, mColorPalette->width(), mColorPalette->height());
    mask->setFocusPolicy(Qt::NoFocus);
    QPalette palette = mask->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 166));
    mask->setPalette(palette);
    // A plain child QWidget fills itself with its Window colour only when this is on; without it
    // the cover would not be seen.
    mask->setAutoFillBackground(true);
    mask->raise();
    return mask;
}

void TextToolsPanel::showDialogMaskWidget(bool show) {
    if (!mDialogMask)
        mDialogMask = makeMask();
    mDialogMask->setVisible(show);
    mColorPalette->setAttribute(Qt::WA_AcceptTouchEvents, !show);
}

// The check below uses isHidden and not isVisible, because a mask set to show inside a hidden
// palette is not visible yet must still count as shown.
void TextToolsPanel::showMessageMaskWidget(bool show) {
    if (!mMessageMask)
        mMessageMask = makeMask();
    mMessageMask->setVisible(show);
    // A dialog still shown keeps the palette from touches.
    if (!show && mDialogMask && !mDialogMask->isHidden())
        return;
    mColorPalette->setAttribute(Qt::WA_AcceptTouchEvents, !show);
}
