// The titler's last used text style: what a new text item and the text tool panels start from.
#pragma once

#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <memory>
#include <string>

// Holds one text style as plain values plus two separately allocated settings objects, one for the
// edge and one for the shadow. The inline setters store what they are given without a range check.
// Edge and shadow are read through raw pointers into objects the style owns, and are changed by
// overwriting those objects in place.
class FontStyle {
public:
    FontStyle();
    // The unique_ptr members rule out an implicit copy, so both copy operations are declared
    // explicitly.
    FontStyle(const FontStyle& other);
    FontStyle& operator=(const FontStyle& other);
    ~FontStyle();

    int getSize() const { return mSize; }
    void setSize(int size) { mSize = size; }
    int getBold() const { return mBold; }
    void setBold(int bold) { mBold = bold; }
    int getItalic() const { return mItalic; }
    void setItalic(int italic) { mItalic = italic; }
    int getShadowStyle() const { return mShadowStyle; }
    void setShadowStyle(int style) { mShadowStyle = style; }
    int getEdge() const { return mEdge; }
    void setEdge(int edge) { mEdge = edge; }
    int getKerning() const { return mKerning; }
    void setKerning(int kerning) { mKerning = kerning; }
    int getAlign() const { return mAlign; }
    void setAlign(int align) { mAlign = align; }
    std::string getFamily() const { return mFamily; }
    void setFamily(const std::string& family) { mFamily = family; }
    std::string getColor() const { return mColor; }
    void setColor(const std::string& color) { mColor = color; }

    // Valid while the style lives and is not assigned to.
    TEdge* getEdgePoint() const { return mEdgeSettings.get(); }
    TShadow* getShadowPoint() const { return mShadowSettings.get(); }
    // Writes into the TEdge already held, so a pointer taken earlier from getEdgePoint() stays
    // valid and sees the new values.
    void setEdgePoint(TEdge edge) { *mEdgeSettings = edge; }
    void setShadowPoint(TShadow shadow) { *mShadowSettings = shadow; }

    static TEdge defaultEdge();
    static TShadow defaultShadow();

private:
    int mSize = 96;
    int mBold = 0;
    int mItalic = 0;
    int mShadowStyle = 0;
    int mEdge = 0;
    int mKerning = 100;
    int mAlign = -1;
    std::string mFamily = DEFAULT_FONT_FAMILY;
    std::string mColor = DEFAULT_FONT_CORLOR;
    std::unique_ptr<TEdge> mEdgeSettings;
    std::unique_ptr<TShadow> mShadowSettings;
};
