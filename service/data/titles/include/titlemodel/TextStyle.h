// One styled run of a title's text object and its outline.
#pragma once

#include <titlemodel/TitleDefines.h>

#include <string>

class TEdge {
public:
    TEdge() = default;
    TEdge(const TEdge&) = default;
    TEdge& operator=(const TEdge&) = default;
    bool operator==(const TEdge& other) const;

    std::string getEdgeColor() const { return mEdgeColor; }
    void setEdgeColor(const std::string& color) { mEdgeColor = color; }
    int getEdgeWidth() const { return mEdgeWidth; }
    void setEdgeWidth(int width) { mEdgeWidth = width; }

private:
    std::string mEdgeColor = DEFAULT_EDGE_COLOR;
    int mEdgeWidth = 2;
};

class TextStyle {
public:
    TextStyle();
    TextStyle(const TextStyle& other);
    TextStyle& operator=(const TextStyle& other);
    ~TextStyle();
    // Font, kerning, text and outline; the default font of the input language is not compared.
    bool operator==(const TextStyle& other) const;
    bool fontIsTheSame(const TextStyle& other) const;
    bool edgeIsTheSame(const TextStyle& other) const;

    std::string getText() const { return mText; }
    void setText(std::string text) { mText = std::move(text); }
    std::string getFontFamily() const { return mFontFamily; }
    void setFontFamily(const std::string& family) { mFontFamily = family; }
    std::string getFontColor() const { return mFontColor; }
    void setFontColor(const std::string& color) { mFontColor = color; }
    std::string getAlphaDefaultFontOfInputLanguage() const { return mDefaultFont; }
    void setAlphaDefaultFontOfInputLanguage(std::string family) { mDefaultFont = std::move(family); }
    int getFontSize() const { return mFontSize; }
    void setFontSize(int size) { mFontSize = size; }
    int isFontBold() const { return mBold; }
    void setFontBold(int bold) { mBold = bold; }
    int isTextItalic() const { return mItalic; }
    void setIsTextItalic(int italic) { mItalic = italic; }
    int getTextKerning() const { return mKerning; }
    void setTextKerning(int kerning) { mKerning = kerning; }
    int isTextEdge() const { return mEdge; }
    void setIsTextEdge(int edge) { mEdge = edge; }
    TEdge getTextEdge() const { return *mTextEdge; }
    void setTextEdge(TEdge edge) { *mTextEdge = edge; }

private:
    std::string mText = DEFAULT_TEXT;
    std::string mFontFamily = DEFAULT_FONT_FAMILY;
    std::string mFontColor = DEFAULT_FONT_CORLOR;
    std::string mDefaultFont = DEFAULT_FONT_FAMILY;
    int mFontSize = 96;
    int mBold = 0;
    int mItalic = 0;
    int mKerning = 100;
    int mEdge = 0;
    TEdge* mTextEdge = nullptr;
};
