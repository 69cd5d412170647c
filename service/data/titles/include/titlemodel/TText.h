// One text object of a title: its text, position, alignment, drop shadow and styled runs.
#pragma once

#include <titlemodel/TextStyle.h>
#include <titlemodel/TitleDefines.h>

#include <string>
#include <vector>

class TShadow {
public:
    TShadow() = default;
    TShadow(const TShadow&) = default;
    TShadow& operator=(const TShadow&) = default;
    bool operator==(const TShadow& other) const;

    std::string getShadowColor() const { return mShadowColor; }
    void setShadowColor(const std::string& color) { mShadowColor = color; }
    int getShadowDirectionX() const { return mDirectionX; }
    void setShadowDirectionX(int x) { mDirectionX = x; }
    int getShadowDirectionY() const { return mDirectionY; }
    void setShadowDirectionY(int y) { mDirectionY = y; }
    double getShadowBlurRadius() const { return mBlurRadius; }
    void setShadowBlurRadius(double radius) { mBlurRadius = radius; }

private:
    std::string mShadowColor = DEFAULT_SHADOW_COLOR;
    int mDirectionX = 0;
    int mDirectionY = 0;
    double mBlurRadius = 18.3;
};

// Owns its shadow and its runs. getTextItems hands out the pointers, not copies; setTextItems takes
// ownership of the given runs and destroys nothing (release the old ones first, or hand them back).
class TText {
public:
    TText();
    TText(const TText& other);
    TText& operator=(const TText& other);
    ~TText();
    bool operator==(const TText& other) const;
    bool shadowIsTheSame(const TText& other) const;
    bool textItemsIsTheSame(const TText& other) const;

    int getTextObjectID() const { return mTextObjectID; }
    void setTextObjectID(int id) { mTextObjectID = id; }
    std::string getText() const { return mText; }
    void setText(std::string text) { mText = std::move(text); }
    float getXValue() const { return mX; }
    void setXValue(float x) { mX = x; }
    float getYValue() const { return mY; }
    void setYValue(float y) { mY = y; }
    float getZValue() const { return mZ; }
    void setZValue(float z) { mZ = z; }
    int getTextAlign() const { return mTextAlign; }
    void setTextAlign(int align) { mTextAlign = align; }
    int getShadowStyle() const { return mShadowStyle; }
    void setShadowStyle(int style) { mShadowStyle = style; }
    TShadow* getTextShadow() const { return mShadow; }
    void setTextShadow(const TShadow& shadow) { *mShadow = shadow; }
    std::vector<TextStyle*> getTextItems() const { return mTextItems; }
    void setTextItems(const std::vector<TextStyle*>& items) { mTextItems = items; }
    void releaseVectorTextStyle();

private:
    int mTextObjectID = 0;
    std::string mText = DEFAULT_TEXT;
    float mX = -1.0f;
    float mY = -1.0f;
    float mZ = -1.0f;
    int mTextAlign = -1;
    int mShadowStyle = 0;
    TShadow* mShadow = nullptr;
    std::vector<TextStyle*> mTextItems;
};
