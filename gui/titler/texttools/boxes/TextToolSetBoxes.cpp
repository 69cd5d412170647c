// The text tools panel's face of its eight tool boxes, on the boxes themselves.
#include <titler/TextToolSet.h>

#include <titler/AlignToolBox.h>
#include <titler/BoldToolBox.h>
#include <titler/FamilyToolBox.h>
#include <titler/ItalicToolBox.h>
#include <titler/KerningToolBox.h>
#include <titler/RangeOfMoveText.h>
#include <titler/ShadowToolBox.h>
#include <titler/SizeToolBox.h>

namespace texttoolset {
namespace {

// The boxes are reached by their own types, so a template picks the matching call at compile time;
// a box type used here must offer both setWidgetEnabled and setWidgetDisabled or the build fails.
template <typename Box> void look(Box* box, bool enabled) {
    if (enabled)
        box->setWidgetEnabled();
    else
        box->setWidgetDisabled();
}

// Turns calls that name a tool, or one property of the text, into calls on the concrete box
// concerned. It keeps no copy of any setting: setters pass their value on unchanged and getters
// ask the box each time, so range checks and defaults are not applied at this level.
class BoxTools : public Tools {
public:
    // All eight boxes are built at once and each receives the panel. The members are initialised
    // in the order of their declaration below, so a new box should take the same place in both
    // lists.
    explicit BoxTools(QWidget* panel)
        : mFamily(new FamilyToolBox(panel)), mSize(new SizeToolBox(panel)), mBold(new BoldToolBox(panel)),
          mItalic(new ItalicToolBox(panel)), mShadow(new ShadowToolBox(panel)),
          mAlign(new AlignToolBox(panel)), mKerning(new KerningToolBox(panel)),
          mMove(new RangeOfMoveText(panel)) {}

    // The method is const, yet the caller gets a modifiable widget, since const here protects only
    // the stored pointer and not the box behind it.
    QWidget* widget(Tool tool) const override {
        switch (tool) {
        case Family:
            return mFamily;
        case Size:
            return mSize;
        case Bold:
            return mBold;
        case Italic:
            return mItalic;
        case Shadow:
            return mShadow;
        case Align:
            return mAlign;
        case Kerning:
            return mKerning;
        case Move:
            return mMove;
        }
        // Reached only by a value that matches none of the cases. The switch has no default, which
        // lets a compiler warn when a new Tool is not handled.
        return nullptr;
    }
    void setFontFamily(const QString& family) override { mFamily->setFontFamily(family); }
    QString getCurrentFontFamily() const override { return mFamily->getCurrentFontFamily(); }
    void hideFamilyList() override { mFamily->hideComboxList(); }
    void importFontFamilyNotify(const QString& fileName) override {
        mFamily->importFontFamilyNotify(fileName);
    }
    void modifyComboxItem(bool isAllItems) override { mFamily->modifyComboxItem(isAllItems); }
    // Takes a list of sizes, whereas getCurrentSize gives back a single int, so the two are not a
    // symmetric pair.
    void setFontSize(const QList<int>& sizes) override { mSize->setFontSize(sizes); }
    int getCurrentSize() const override { return mSize->getCurrentSize(); }
    void hideSizeList() override { mSize->hideComboxList(); }
    void clearFocusOfSizeBoxLineEdit(bool flag) override { mSize->clearFocusOfSizeBoxLineEdit(flag); }
    void setFontBold(int v) override { mBold->setFontBold(v); }
    int getFontBold() const override { return mBold->getFontBold(); }
    void setFontItalic(int v) override { mItalic->setFontItalic(v); }
    int getFontItalic() const override { return mItalic->getFontItalic(); }
    void setShadow(int v) override { mShadow->setShadow(v); }
    int getShadow() const override { return mShadow->getShadow(); }
    void setAlign(int v) override { mAlign->setAlign(v); }
    int getAlign() const override { return mAlign->getAlign(); }
    void setKerning(int v) override { mKerning->setKerning(v); }
    int getKerning() const override { return mKerning->getKerning(); }
    // Returning the void call ends each case without a break; a plain call would fall through and
    // switch the following boxes too. With Bold and false, look calls mBold->setWidgetDisabled()
    // and nothing else.
    void setWidgetEnabled(Tool tool, bool enabled) override {
        switch (tool) {
        case Family:
            return look(mFamily, enabled);
        case Size:
            return look(mSize, enabled);
        case Bold:
            return look(mBold, enabled);
        case Italic:
            return look(mItalic, enabled);
        case Shadow:
            return look(mShadow, enabled);
        case Align:
            return look(mAlign, enabled);
        case Kerning:
            return look(mKerning, enabled);
        case Move:
            return look(mMove, enabled);
        }
    }
    // Resets just the named box, so resetting the whole panel takes one call per tool.
    void resetInitializeStyle(Tool tool) override {
        switch (tool) {
        case Family:
            return mFamily->resetInitializeStyle();
        case Size:
            return mSize->resetInitializeStyle();
        case Bold:
            return mBold->resetInitializeStyle();
        case Italic:
            return mItalic->resetInitializeStyle();
        case Shadow:
            return mShadow->resetInitializeStyle();
        case Align:
            return mAlign->resetInitializeStyle();
        case Kerning:
            return mKerning->resetInitializeStyle();
        case Move:
            return mMove->resetInitializeStyle();
        }
    }
    void translateText(Tool tool) override {
        switch (tool) {
        case Family:
            return mFamily->translateText();
        case Size:
            return mSize->translateText();
        case Bold:
            return mBold->translateText();
        case Shadow:
            return mShadow->translateText();
        case Kerning:
            return mKerning->translateText();
        case Move:
            return mMove->translateText();
        // Italic and Align are accepted but do nothing, so a caller can run through all the tools
        // without leaving these two out.
        case Italic:
        case Align:
            return;
        }
    }

private:
    // Plain pointers that this class never deletes: destroying the tool set does not itself
    // destroy the boxes.
    FamilyToolBox* mFamily;
    SizeToolBox* mSize;
    BoldToolBox* mBold;
    ItalicToolBox* mItalic;
    ShadowToolBox* mShadow;
    AlignToolBox* mAlign;
    KerningToolBox* mKerning;
    RangeOfMoveText* mMove;
};
} // namespace

// The caller owns the returned object. Each call builds a fresh set of eight boxes, so a second
// call for the same panel adds further boxes instead of returning the first set.
std::unique_ptr<Tools> makeTools(QWidget* panel) {
    return std::make_unique<BoxTools>(panel);
}

} // namespace texttoolset
