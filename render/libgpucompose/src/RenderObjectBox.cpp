// Box and corner overlays: solid lines in the colour of their parameters, blending off.
#include <gpucompose/RenderObjectBox.h>

#include <epoxy/gl.h>

#include <algorithm>

namespace {

// Draws rectangle outlines and corner marks as line lists in a solid colour. Each outline owns a
// vertex shader, a fragment shader, a vertex array and a line list, stored at the same index of
// four parallel vectors that createOutline extends together. Setters store parameters under
// mParamMutex, and render() turns them into vertices, line width and colour through updateParams
// just before each outline is drawn. Both classes share the rectangle arithmetic of edges(), so
// corner marks sit exactly on the corners of a box with the same parameters.
const float kOverlayUnit = 0.0625f; // 16 overlay units are one unit of model space
const float kIdentityRows[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

VertexList::VertexData at(float x, float y) {
    VertexList::VertexData v{};
    v.posX = x;
    v.posY = y;
    return v;
}

void defaults(RenderObjectBox::BoxParam& p) {
    p.enable = false;
    p.isBorder = true;
    p.line = {1, 1, 1, 1, 2, RenderObjectBox::LINE_STRAIT};
    p.border = {0, 0, 0, 0, 4, RenderObjectBox::LINE_STRAIT};
    p.centX = 0;
    p.centY = 0;
    p.sizeX = 12;
    p.sizeY = 4;
}

// The solid-colour pair of one outline, its vertices and its line list.
void createOutline(const std::string& cgPath, size_t numVertices, bool isLoop,
                   std::vector<std::shared_ptr<Shader>>& vs, std::vector<std::shared_ptr<Shader>>& fs,
                   std::vector<std::vector<VertexList::VertexData>>& data,
                   std::vector<std::shared_ptr<VertexListLines>>& lists) {
    auto v = std::make_shared<Shader>(Shader::TYPE_VERTEX, cgPath + "/Color_v.cg", "main");
    v->createCgResource(1);
    v->setCgResource(0, "IN.pos");
    v->addCgParam("ModelViewProjMtx", 14, 1, kIdentityRows);
    v->addCgParam("Color", 4, 1, 1.0f, 1.0f, 1.0f, 1.0f);
    // Looks the parameters up by name, so it comes after the addCgParam calls that register them.
    v->getNamedCgParameterAll();
    auto f = std::make_shared<Shader>(Shader::TYPE_FRAGMENT, cgPath + "/Color_f.cg", "main");
    f->addCgParam("VideoGain", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    f->addCgParam("VideoOffset", 1, 1, 0.0f, 0.0f, 0.0f, 0.0f);
    f->getNamedCgParameterAll();
    data.emplace_back(numVertices, VertexList::VertexData{});
    // The list is handed a plain pointer to the shader. The shared pointer stored in vs below
    // keeps that shader alive after this function returns.
    lists.push_back(std::make_shared<VertexListLines>(v.get(), data.back(), isLoop));
    vs.push_back(v);
    fs.push_back(f);
}

} // namespace

// Turns centre and size into sides, with y pointing up. The defaults, centre 0/0 and size 12 by 4,
// give lX = -6 * 0.0625 = -0.375, rX = 0.375, tY = 0.125 and bY = -0.125.
void RenderObjectBox::edges(const BoxParam& p, float& lX, float& rX, float& tY, float& bY) {
    lX = (p.centX - p.sizeX / 2.0f) * kOverlayUnit;
    rX = (p.centX + p.sizeX / 2.0f) * kOverlayUnit;
    tY = (p.centY + p.sizeY / 2.0f) * kOverlayUnit;
    bY = (p.centY - p.sizeY / 2.0f) * kOverlayUnit;
}

RenderObjectBox::RenderObjectBox(bool isBorder)
    : RenderObject(0, false, false, 0.5625f), mIsBorder(isBorder) {
    init();
}

RenderObjectBox::~RenderObjectBox() = default;

void RenderObjectBox::init() {
    RenderObject::init();
    initParams();
    // Outline 0 is the line itself and outline 1 its border. updateParams relies on this
    // numbering.
    mNumBox = mIsBorder ? 2 : 1;
    for (int i = 0; i < mNumBox; ++i)
        createOutline(mCgPath, 4, true, mShaderV, mShaderF, mVertexData, mVertexList);
}

void RenderObjectBox::initParams() {
    std::lock_guard<std::mutex> lock(mParamMutex);
    defaults(mParam);
}

void RenderObjectBox::setBoxParam(const BoxParam& param) {
    std::lock_guard<std::mutex> lock(mParamMutex);
    mParam = param;
}

RenderObjectBox::BoxParam RenderObjectBox::getBoxParam() {
    std::lock_guard<std::mutex> lock(mParamMutex);
    return mParam;
}

void RenderObjectBox::updateParams(uint32_t boxId) {
    if (boxId >= mVertexList.size())
        return;
    std::lock_guard<std::mutex> lock(mParamMutex);
    // Both outlines share the same rectangle; they differ in width and colour, so a wider border
    // shows on either side of the line.
    const LineParam& l = boxId != 0 ? mParam.border : mParam.line;
    mVertexList[boxId]->setLineWidth(l.lineWidth);
    float lX, rX, tY, bY;
    edges(mParam, lX, rX, tY, bY);
    // Clockwise from the top left. The fourth side comes from the list having been created as a
    // loop, so the first point is not repeated.
    mVertexData[boxId] = {at(lX, tY), at(rX, tY), at(rX, bY), at(lX, bY)};
    mVertexList[boxId]->setVertexData(mVertexData[boxId]);
    mVertexList[boxId]->updateVertexData();
    mShaderV[boxId]->setCgParamValue("Color", l.r, l.g, l.b, l.a);
    mShaderF[boxId]->setCgParamValue("VideoGain", mAccentParam->getGain(), 0, 0, 0);
    mShaderF[boxId]->setCgParamValue("VideoOffset", mAccentParam->getLum(), 0, 0, 0);
}

void RenderObjectBox::render(int) {
    {
        // The lock must end with this block: updateParams takes the same mutex, and a std::mutex
        // locked twice by one thread deadlocks. Parameters set after this check are therefore
        // already used in the current frame.
        std::lock_guard<std::mutex> lock(mParamMutex);
        if (!mParam.enable)
            return;
    }
    // The border first, the line on top of it.
    for (int i = mNumBox - 1; i >= 0; --i) {
        Shader& v = *mShaderV[static_cast<size_t>(i)];
        Shader& f = *mShaderF[static_cast<size_t>(i)];
        // An outline without its programs is left out, and the loop goes on with the next one.
        if (!v.getCgProgram() || !f.getCgProgram())
            continue;
        v.enableProfile();
        f.enableProfile();
        v.bindProgram();
        f.bindProgram();
        // The line colour replaces the picture beneath, whatever alpha it carries.
        glDisable(GL_BLEND);
        updateMatrix();
        const auto rows = mMVPMatrix.rowMajor();
        v.setCgParamValue("ModelViewProjMtx", rows.data());
        // Must come before setCgParamAll and the list's render(), because it sets the colour and
        // levels as well as the new vertices.
        updateParams(static_cast<uint32_t>(i));
        v.setCgParamAll();
        f.setCgParamAll();
        mVertexList[static_cast<size_t>(i)]->render();
        v.disableProfile();
        f.disableProfile();
    }
}

RenderObjectCorner::RenderObjectCorner() : RenderObject(0, false, false, 0.5625f) {
    init();
}

RenderObjectCorner::~RenderObjectCorner() = default;

void RenderObjectCorner::init() {
    RenderObject::init();
    initParams();
    // Three points and no loop: each mark is an open angle of two arms.
    for (int i = 0; i < 4; ++i)
        createOutline(mCgPath, 3, false, mShaderV, mShaderF, mVertexData, mVertexList);
}

void RenderObjectCorner::initParams() {
    std::lock_guard<std::mutex> lock(mParamMutex);
    defaults(mParam);
}

void RenderObjectCorner::setBoxParam(const RenderObjectBox::BoxParam& param, float cornerSize) {
    // Rectangle and arm length change under one lock, so updateParams never combines a new
    // rectangle with an old length.
    std::lock_guard<std::mutex> lock(mParamMutex);
    mParam = param;
    mCornerSize = cornerSize;
}

void RenderObjectCorner::updateParams(uint32_t cornerId) {
    // Ids above 3 end here, which leaves the default branch of the switch to corner 3.
    if (cornerId >= mVertexList.size())
        return;
    std::lock_guard<std::mutex> lock(mParamMutex);
    const RenderObjectBox::LineParam& l = mParam.line;
    mVertexList[cornerId]->setLineWidth(l.lineWidth);
    float lX, rX, tY, bY;
    RenderObjectBox::edges(mParam, lX, rX, tY, bY);
    // The arm length is in overlay units like the rectangle: a size of 2 gives 0.125.
    const float sz = mCornerSize * kOverlayUnit;
    // An arm never reaches past the opposite side of the rectangle.
    switch (cornerId) {
    case 0:
        // Top left, from the end of the vertical arm through the corner to the end of the
        // horizontal one. With the default rectangle and a corner size of 8, sz is 0.5: the
        // vertical arm would end at 0.125 - 0.5 = -0.375 and is held at bY = -0.125, while the
        // horizontal one ends at -0.375 + 0.5 = 0.125, short of rX.
        mVertexData[0] = {at(lX, std::max(bY, tY - sz)), at(lX, tY), at(std::min(rX, lX + sz), tY)};
        break;
    case 1:
        // Top right. The horizontal arm runs to the left here, so it is limited by lX from below.
        mVertexData[1] = {at(rX, std::max(bY, tY - sz)), at(rX, tY), at(std::max(lX, rX - sz), tY)};
        break;
    case 2:
        // Bottom right. The vertical arm runs upwards and is limited by tY.
        mVertexData[2] = {at(rX, std::min(tY, bY + sz)), at(rX, bY), at(std::max(lX, rX - sz), bY)};
        break;
    default:
        mVertexData[3] = {at(lX, std::min(tY, bY + sz)), at(lX, bY), at(std::min(rX, lX + sz), bY)};
        break;
    }
    mVertexList[cornerId]->setVertexData(mVertexData[cornerId]);
    mVertexList[cornerId]->updateVertexData();
    mShaderV[cornerId]->setCgParamValue("Color", l.r, l.g, l.b, l.a);
    mShaderF[cornerId]->setCgParamValue("VideoGain", mAccentParam->getGain(), 0, 0, 0);
    mShaderF[cornerId]->setCgParamValue("VideoOffset", mAccentParam->getLum(), 0, 0, 0);
}

void RenderObjectCorner::render(int) {
    {
        // Released before the loop for the same reason as in the box: updateParams locks this
        // mutex again for each corner.
        std::lock_guard<std::mutex> lock(mParamMutex);
        if (!mParam.enable)
            return;
    }
    for (size_t i = 0; i < 4; ++i) {
        Shader& v = *mShaderV[i];
        Shader& f = *mShaderF[i];
        if (!v.getCgProgram() || !f.getCgProgram())
            continue;
        v.enableProfile();
        f.enableProfile();
        v.bindProgram();
        f.bindProgram();
        glDisable(GL_BLEND);
        updateMatrix();
        const auto rows = mMVPMatrix.rowMajor();
        v.setCgParamValue("ModelViewProjMtx", rows.data());
        updateParams(static_cast<uint32_t>(i));
        v.setCgParamAll();
        f.setCgParamAll();
        mVertexList[i]->render();
        v.disableProfile();
        f.disableProfile();
    }
}
