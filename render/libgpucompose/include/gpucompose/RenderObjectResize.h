// One source drawn flat over the whole target through a resize program (horizontal, vertical or
// both), under its own orthographic camera, flipped so that the picture's top row is the target's
// first. It has no placement, border, accent or wipe parameters.
#pragma once

#include <gpucompose/RenderObject.h>

#include <string>

class RenderObjectResize : public RenderObject {
public:
    typedef std::shared_ptr<RenderObjectResize> Ptr;
    enum ResizeType : int { RESIZE_X = 0, RESIZE_Y = 1, RESIZE_XY = 2, RESIZE_XY_2x1 = 3 };

    RenderObjectResize(std::string fileName, ResizeType resizeType);
    RenderObjectResize(uint32_t testPattern, ResizeType resizeType);
    explicit RenderObjectResize(ResizeType resizeType);

    void render(int frameIndex) override;
    ResizeType getResizeType() const { return mResizeType; }
    // The "param0" of the last pass (reciprocal source size; 1 in the third place for 2x1).
    const float* getParam0() const { return mParam0; }

protected:
    void init() override;

    ResizeType mResizeType;
    uint32_t mResizeRatio = 8;
    bool mIsTestPattern;
    uint32_t mTestPattern;
    std::string mFileName;
    float mParam0[4] = {0, 0, 0, 0};
};
