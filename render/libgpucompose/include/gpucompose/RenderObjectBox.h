// The tracking overlays: RenderObjectBox draws the outline of one rectangle (with a wider border
// outline beneath it when made with a border), RenderObjectCorner the four corner marks of one
// rectangle. Positions are overlay units: 16 make one unit of model space, so the picture spans -16 to
// 16 across and -9 to 9 upwards. The parameters arrive on the tracker's thread and are guarded by the
// object's own mutex; drawing is on the render thread, always with blending off and solid lines.
#pragma once

#include <gpucompose/RenderObject.h>

#include <fwqor/VertexListLines.h>

#include <mutex>
#include <vector>

class RenderObjectBox : public RenderObject {
public:
    typedef std::shared_ptr<RenderObjectBox> Ptr;
    enum LineType : int { LINE_STRAIT = 0, LINE_STIPPLE = 1 };
    struct LineParam {
        float r, g, b, a;
        float lineWidth;
        LineType lineType;
    };
    struct BoxParam {
        bool enable;
        bool isBorder;
        LineParam line;
        LineParam border;
        float centX;
        float centY;
        float sizeX;
        float sizeY;
    };

    explicit RenderObjectBox(bool isBorder);
    ~RenderObjectBox() override;

    void render(int frameIndex) override;
    void initParams();
    void setBoxParam(const BoxParam& param);
    void updateParams(uint32_t boxId);

    BoxParam getBoxParam();
    int getNumBox() const { return mNumBox; }
    // The vertices of outline i as last computed (line 0, border 1).
    const std::vector<VertexList::VertexData>& getVertexData(uint32_t i) const { return mVertexData[i]; }

    // The rectangle's left, right, top and bottom in model space.
    static void edges(const BoxParam& p, float& lX, float& rX, float& tY, float& bY);

protected:
    void init() override;

    std::vector<std::shared_ptr<VertexListLines>> mVertexList;
    std::vector<std::vector<VertexList::VertexData>> mVertexData;
    std::vector<std::shared_ptr<Shader>> mShaderV;
    std::vector<std::shared_ptr<Shader>> mShaderF;
    bool mIsBorder;
    int mNumBox = 1;
    BoxParam mParam;
    std::mutex mParamMutex;
};

class RenderObjectCorner : public RenderObject {
public:
    typedef std::shared_ptr<RenderObjectCorner> Ptr;

    RenderObjectCorner();
    ~RenderObjectCorner() override;

    void render(int frameIndex) override;
    void initParams();
    void setBoxParam(const RenderObjectBox::BoxParam& param, float cornerSize);
    void updateParams(uint32_t cornerId);

    // The three vertices of corner i (0 top left, 1 top right, 2 bottom right, 3 bottom left).
    const std::vector<VertexList::VertexData>& getVertexData(uint32_t i) const { return mVertexData[i]; }

protected:
    void init() override;

    std::vector<std::shared_ptr<VertexListLines>> mVertexList;
    std::vector<std::vector<VertexList::VertexData>> mVertexData;
    std::vector<std::shared_ptr<Shader>> mShaderV;
    std::vector<std::shared_ptr<Shader>> mShaderF;
    RenderObjectBox::BoxParam mParam;
    float mCornerSize = 0.0f;
    std::mutex mParamMutex;
};
