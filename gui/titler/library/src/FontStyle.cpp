#include <titler/FontStyle.h>

TEdge FontStyle::defaultEdge() {
    TEdge e;
    e.setEdgeColor(DEFAULT_EDGE_COLOR);
    e.setEdgeWidth(2);
    return e;
}

TShadow FontStyle::defaultShadow() {
    TShadow s;
    s.setShadowColor(DEFAULT_SHADOW_COLOR);
    s.setShadowDirectionX(0);
    s.setShadowDirectionY(0);
    s.setShadowBlurRadius(18.3);
    return s;
}

FontStyle::FontStyle()
    : mEdgeSettings(std::make_unique<TEdge>(defaultEdge())),
      mShadowSettings(std::make_unique<TShadow>(defaultShadow())) {}

FontStyle::FontStyle(const FontStyle& other)
    : mSize(other.mSize), mBold(other.mBold), mItalic(other.mItalic), mShadowStyle(other.mShadowStyle),
      mEdge(other.mEdge), mKerning(other.mKerning), mAlign(other.mAlign), mFamily(other.mFamily),
      mColor(other.mColor), mEdgeSettings(std::make_unique<TEdge>(*other.mEdgeSettings)),
      mShadowSettings(std::make_unique<TShadow>(*other.mShadowSettings)) {}

FontStyle& FontStyle::operator=(const FontStyle& other) {
    if (this == &other)
        return *this;
    mSize = other.mSize;
    mBold = other.mBold;
    mItalic = other.mItalic;
    mShadowStyle = other.mShadowStyle;
    mEdge = other.mEdge;
    mKerning = other.mKerning;
    mAlign = other.mAlign;
    mFamily = other.mFamily;
    mColor = other.mColor;
    mEdgeSettings = std::make_unique<TEdge>(*other.mEdgeSettings);
    mShadowSettings = std::make_unique<TShadow>(*other.mShadowSettings);
    return *this;
}

FontStyle::~FontStyle() = default;
