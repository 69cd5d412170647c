// A flat plane 2 units wide and 2 x aspectRatio high, of w x h cells, drawn as triangles; texture
// coordinates run (0, 0) top left to (1, 1) bottom right.
#pragma once

#include <fwqor/VertexList.h>

class VertexListPlane : public VertexList {
public:
    VertexListPlane(uint32_t w, uint32_t h, float aspectRatio, Shader* shader);

    float getNormalizedVertexHeight() const { return mNormalizedVertexHeight; }

private:
    void createPlaneVertices();

    unsigned mVertexWidth;
    unsigned mVertexHeight;
    float mAspectRatio;
    float mNormalizedVertexHeight = 0.0f;
};
