// Stand-in for the eight tool boxes while they are not built: plain widgets that hold the values the
// panel loads and declare the signals the panel connects to, so that the panel, its wiring and its
// tests run before the real boxes are in the tree (CMake takes boxes/TextToolSetBoxes.cpp instead as
// soon as they are).
#include <titler/TextToolSet.h>
#include <titler/TextToolsTypes.h>

#include <QLabel>
#include <QVBoxLayout>

namespace texttoolset {

// One class plays all eight boxes, so each instance declares the signals of every tool, whichever
// tool it stands for. Nothing here emits them: a connection to a box succeeds but stays silent
// unless outside code, such as a test, emits the signal itself.
class StandInToolBox : public QWidget {
    Q_OBJECT
public:
    StandInToolBox(const QString& name, QSize size, QWidget* parent) : QWidget(parent) {
        setObjectName(name);
        setFixedSize(size);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(name, this);
        label->setStyleSheet("color:rgb(220, 220, 220); font:20px;");
        layout->addWidget(label);
    }
    // The meaning depends on the box: bold, italic, shadow, alignment and kerning each keep their
    // setting here in their own instance. The text below is used by the Family box and the list of
    // sizes by the Size box.
    int value = 0;
    QString text;
    QList<int> sizes;

signals:
    // Qt looks up parameter types by their spelling in string-based and queued connections, so
    // int_32 has to stay written as registerTextToolTypes registers it.
    void familyChange(QString family, int_32 id);
    void sizeChange(QList<int_32> fontSizeList, int_32 id);
    void boldChange(int_32 boldValue, int_32 id);
    void italicChange(int_32 italicValue, int_32 id);
    void shadowChange(int_32 shadowIndex, int_32 id);
    void alignChange(int_32 alignFlag, int_32 id);
    void kerningChange(int_32 kerningIndex, int_32 id);
    void moveRangeChanged(int_32 rangeValue, int_32 moveDirection, int_32 id);
    void signalSizeToolBoxEditDone();
    void signalShowComboxList(bool isShow);
    void signalShowSizeComboxList(bool isShow);
    void signalClearSizeBoxLineEditFocus(bool isObjectProperty);
};

namespace {
// Setters write straight into a box and getters read the same field back, so a loaded value
// returns unchanged, without range checks and without a change signal.
class StandInTools : public Tools {
public:
    explicit StandInTools(QWidget* panel) {
        // The row order is the lookup key: mBoxes is indexed by the Tool enumerators, so a row
        // moved or left out here would hand a tool another tool's widget and value.
        const std::pair<const char*, QSize> boxes[] = {
            {"Font", {333, 50}},   {"Size", {360, 50}},      {"Style", {161, 48}},   {"Italic", {61, 48}},
            {"Shadow", {338, 48}}, {"Alignment", {142, 48}}, {"Kerning", {192, 48}}, {"Move", {300, 200}}};
        for (const auto& b : boxes)
            mBoxes.append(new StandInToolBox(b.first, b.second, panel));
        // Values the getters report until the panel loads a style; the other boxes start at 0 or
        // empty.
        mBoxes[Kerning]->value = 2;
        mBoxes[Align]->value = -1;
        mBoxes[Size]->sizes = {64};
    }
    QWidget* widget(Tool tool) const override { return mBoxes[tool]; }
    void setFontFamily(const QString& family) override { mBoxes[Family]->text = family; }
    QString getCurrentFontFamily() const override { return mBoxes[Family]->text; }
    void hideFamilyList() override {}
    void importFontFamilyNotify(const QString&) override {}
    void modifyComboxItem(bool) override {}
    void setFontSize(const QList<int>& sizes) override { mBoxes[Size]->sizes = sizes; }
    // With several sizes the last one counts: {32, 48} gives 48. An empty list falls back to 64,
    // the same size the constructor sets.
    int getCurrentSize() const override {
        return mBoxes[Size]->sizes.isEmpty() ? 64 : mBoxes[Size]->sizes.last();
    }
    void hideSizeList() override {}
    void clearFocusOfSizeBoxLineEdit(bool) override {}
    void setFontBold(int v) override { mBoxes[Bold]->value = v; }
    int getFontBold() const override { return mBoxes[Bold]->value; }
    void setFontItalic(int v) override { mBoxes[Italic]->value = v; }
    int getFontItalic() const override { return mBoxes[Italic]->value; }
    void setShadow(int v) override { mBoxes[Shadow]->value = v; }
    int getShadow() const override { return mBoxes[Shadow]->value; }
    void setAlign(int v) override { mBoxes[Align]->value = v; }
    int getAlign() const override { return mBoxes[Align]->value; }
    void setKerning(int v) override { mBoxes[Kerning]->value = v; }
    int getKerning() const override { return mBoxes[Kerning]->value; }
    void setWidgetEnabled(Tool tool, bool enabled) override { mBoxes[tool]->setEnabled(enabled); }
    void resetInitializeStyle(Tool) override {}
    void translateText(Tool) override {}

private:
    // Not owned: each box is a child of the panel, which deletes it. The pointers therefore go
    // stale once the panel is destroyed, and no method may be called after that.
    QList<StandInToolBox*> mBoxes;
};
} // namespace

std::unique_ptr<Tools> makeTools(QWidget* panel) {
    return std::make_unique<StandInTools>(panel);
}

} // namespace texttoolset

#include "TextToolSetStandIn.moc"
