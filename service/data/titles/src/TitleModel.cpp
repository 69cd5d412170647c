// The title model's copies, comparisons and picture paths.
#include <titlemodel/Archive.h>
#include <titlemodel/TText.h>
#include <titlemodel/TextStyle.h>

#include <QFile>
#include <QFileInfo>

// ---- TEdge, TShadow ----

bool TEdge::operator==(const TEdge& other) const {
    if (this == &other)
        return true;
    return mEdgeColor == other.mEdgeColor && mEdgeWidth == other.mEdgeWidth;
}

bool TShadow::operator==(const TShadow& other) const {
    if (this == &other)
        return true;
    return mShadowColor == other.mShadowColor && mDirectionX == other.mDirectionX &&
           mDirectionY == other.mDirectionY && mBlurRadius == other.mBlurRadius;
}

// ---- TextStyle ----

TextStyle::TextStyle() : mTextEdge(new TEdge) {}

TextStyle::TextStyle(const TextStyle& other)
    : mText(other.mText), mFontFamily(other.mFontFamily), mFontColor(other.mFontColor),
      mDefaultFont(other.mDefaultFont), mFontSize(other.mFontSize), mBold(other.mBold),
      mItalic(other.mItalic), mKerning(other.mKerning), mEdge(other.mEdge),
      mTextEdge(new TEdge(*other.mTextEdge)) {}

TextStyle& TextStyle::operator=(const TextStyle& other) {
    if (this == &other)
        return *this;
    mText = other.mText;
    mFontFamily = other.mFontFamily;
    mFontColor = other.mFontColor;
    mDefaultFont = other.mDefaultFont;
    mFontSize = other.mFontSize;
    mBold = other.mBold;
    mItalic = other.mItalic;
    mKerning = other.mKerning;
    mEdge = other.mEdge;
    TEdge* edge = new TEdge(*other.mTextEdge);
    delete mTextEdge;
    mTextEdge = edge;
    return *this;
}

TextStyle::~TextStyle() {
    delete mTextEdge;
}

bool TextStyle::fontIsTheSame(const TextStyle& other) const {
    if (this == &other)
        return true;
    return mFontFamily == other.mFontFamily && mFontSize == other.mFontSize &&
           mFontColor == other.mFontColor && mBold == other.mBold && mItalic == other.mItalic;
}

bool TextStyle::edgeIsTheSame(const TextStyle& other) const {
    if (this == &other)
        return true;
    if (mEdge != other.mEdge)
        return false;
    return mEdge == 0 || *mTextEdge == *other.mTextEdge;
}

bool TextStyle::operator==(const TextStyle& other) const {
    if (this == &other)
        return true;
    return fontIsTheSame(other) && mKerning == other.mKerning && mText == other.mText && edgeIsTheSame(other);
}

// ---- TText ----

TText::TText() : mShadow(new TShadow) {}

TText::TText(const TText& other)
    : mTextObjectID(other.mTextObjectID), mText(other.mText), mX(other.mX), mY(other.mY), mZ(other.mZ),
      mTextAlign(other.mTextAlign), mShadowStyle(other.mShadowStyle), mShadow(new TShadow(*other.mShadow)) {
    mTextItems.reserve(other.mTextItems.size());
    for (const TextStyle* item : other.mTextItems)
        mTextItems.push_back(new TextStyle(*item));
}

TText& TText::operator=(const TText& other) {
    if (this == &other)
        return *this;
    mTextObjectID = other.mTextObjectID;
    mText = other.mText;
    mX = other.mX;
    mY = other.mY;
    mZ = other.mZ;
    mTextAlign = other.mTextAlign;
    mShadowStyle = other.mShadowStyle;
    TShadow* shadow = new TShadow(*other.mShadow);
    delete mShadow;
    mShadow = shadow;
    releaseVectorTextStyle();
    for (const TextStyle* item : other.mTextItems)
        mTextItems.push_back(new TextStyle(*item));
    return *this;
}

TText::~TText() {
    releaseVectorTextStyle();
    delete mShadow;
}

void TText::releaseVectorTextStyle() {
    for (TextStyle* item : mTextItems)
        delete item;
    mTextItems.clear();
}

bool TText::shadowIsTheSame(const TText& other) const {
    if (this == &other)
        return true;
    if (mShadowStyle != other.mShadowStyle)
        return false;
    return mShadowStyle <= 0 || *mShadow == *other.mShadow;
}

bool TText::textItemsIsTheSame(const TText& other) const {
    if (this == &other)
        return true;
    if (mTextItems.size() != other.mTextItems.size())
        return false;
    for (size_t i = 0; i < mTextItems.size(); ++i)
        if (!(*mTextItems[i] == *other.mTextItems[i]))
            return false;
    return true;
}

bool TText::operator==(const TText& other) const {
    if (this == &other)
        return true;
    return mX == other.mX && mY == other.mY && mZ == other.mZ && mTextObjectID == other.mTextObjectID &&
           mText == other.mText && mTextAlign == other.mTextAlign && shadowIsTheSame(other) &&
           textItemsIsTheSame(other);
}

// ---- Archive ----

Archive::Archive(const Archive& other) {
    copyFrom(other);
}

Archive& Archive::operator=(const Archive& other) {
    if (this != &other)
        copyFrom(other);
    return *this;
}

Archive::~Archive() {
    releaseVectorText();
}

void Archive::copyFrom(const Archive& other) {
    mName = other.mName;
    mPath = other.mPath;
    mOrder = other.mOrder;
    mVersion = other.mVersion;
    mCategory = other.mCategory;
    mThumbnailSmall = other.mThumbnailSmall;
    mThumbnailBlack = other.mThumbnailBlack;
    mThumbnailBig = other.mThumbnailBig;
    mThumbnailMiddle = other.mThumbnailMiddle;
    mBgResource = other.mBgResource;
    mBgResourceBig = other.mBgResourceBig;
    mBgPointX = other.mBgPointX;
    mBgPointY = other.mBgPointY;
    mBgPointZ = other.mBgPointZ;
    mClip = other.mClip;
    mGain = other.mGain;
    mDensity = other.mDensity;
    releaseVectorText();
    for (const TText* text : other.mTexts)
        mTexts.push_back(new TText(*text));
}

void Archive::releaseVectorText() {
    for (TText* text : mTexts)
        delete text;
    mTexts.clear();
}

bool Archive::isPreset() const {
    return !mBgResource.empty() && mBgResource[0] == '/';
}

// Stored names and paths are file-system bytes (UTF-8); they become Qt strings as file names do.
QString Archive::inFolder(const std::string& name) const {
    const QString folder = QFileInfo(QFile::decodeName(QByteArray::fromStdString(mPath))).path();
    return folder + QStringLiteral("/") + QFile::decodeName(QByteArray::fromStdString(name));
}

QString Archive::getFullPathOfThumbnailSmall() const {
    if (mThumbnailSmall.empty())
        return QString();
    if (mThumbnailSmall[0] == '/')
        return QFile::decodeName(QByteArray::fromStdString(mThumbnailSmall));
    return inFolder(mThumbnailSmall);
}

QString Archive::getFullPathOfBgResource() const {
    if (mBgResource.empty())
        return QString();
    if (isPreset())
        return QFile::decodeName(QByteArray::fromStdString(mBgResource));
    return inFolder(mBgResource);
}

QString Archive::getFullPathOfBgResourceBig() const {
    if (mBgResourceBig.empty())
        return QString();
    if (isPreset())
        return QFile::decodeName(QByteArray::fromStdString(mBgResourceBig));
    return inFolder(mBgResourceBig);
}
