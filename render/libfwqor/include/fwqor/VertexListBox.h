// A rectangle outline (closed line strip). Edges are stored by the setters and uploaded by
// updateVertexData() only when one of them changed since the last upload (a NaN always counts as
// changed).
#pragma once

#include <fwqor/VertexList.h>

class VertexListBox : public VertexList {
public:
    VertexListBox(Shader* shader, float startX, float endX, float startY, float endY);

    void setStartX(float v) { mStartX = v; }
    void setEndX(float v) { mEndX = v; }
    void setStartY(float v) { mStartY = v; }
    void setEndY(float v) { mEndY = v; }
    void updateVertexData();

private:
    void createBoxVertices();

    float mStartX, mEndX, mStartY, mEndY;
    float mPrevStartX = 0.0f, mPrevEndX = 0.0f, mPrevStartY = 0.0f, mPrevEndY = 0.0f;
    bool mIsFirst = true;
};
