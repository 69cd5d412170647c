// The text tools panel's face of the eight tool boxes it holds beside its own colour and edge tools
// (family, size, bold, italic, shadow, alignment, kerning and the move control): what the panel calls
// of them. The boxes report to the panel by their change signals, which the panel connects by
// signature text to the widgets this face hands out.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

namespace texttoolset {

enum Tool { Family, Size, Bold, Italic, Shadow, Align, Kerning, Move };

class Tools {
public:
    virtual ~Tools() = default;

    // The box of a tool, a child of the panel.
    virtual QWidget* widget(Tool tool) const = 0;

    virtual void setFontFamily(const QString& family) = 0;
    virtual QString getCurrentFontFamily() const = 0;
    virtual void hideFamilyList() = 0;
    virtual void importFontFamilyNotify(const QString& fileName) = 0;
    virtual void modifyComboxItem(bool isAllItems) = 0;

    virtual void setFontSize(const QList<int>& sizes) = 0;
    virtual int getCurrentSize() const = 0;
    virtual void hideSizeList() = 0;
    virtual void clearFocusOfSizeBoxLineEdit(bool isObjectProperty) = 0;

    virtual void setFontBold(int bold) = 0;
    virtual int getFontBold() const = 0;
    virtual void setFontItalic(int italic) = 0;
    virtual int getFontItalic() const = 0;
    virtual void setShadow(int index) = 0;
    virtual int getShadow() const = 0;
    virtual void setAlign(int align) = 0;
    virtual int getAlign() const = 0;
    virtual void setKerning(int index) = 0;
    virtual int getKerning() const = 0;

    // setWidgetEnabled (true) or setWidgetDisabled (false) of a box.
    virtual void setWidgetEnabled(Tool tool, bool enabled) = 0;
    virtual void resetInitializeStyle(Tool tool) = 0;
    // Only the boxes with texts of their own (family, size, bold, shadow, kerning, move).
    virtual void translateText(Tool tool) = 0;
};

// The boxes, made as children of the panel.
std::unique_ptr<Tools> makeTools(QWidget* panel);

} // namespace texttoolset
