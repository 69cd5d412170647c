/*
 * Draws a rectangle's outline as a line strip. The constructor reserves four corners and five
 * indices, creates the GL buffers only if that memory was obtained, and fills them at once. Later
 * updates upload again only when an edge no longer equals the last uploaded one.
 */
#include <fwqor/VertexListBox.h>

#include <epoxy/gl.h>

VertexListBox::VertexListBox(Shader* shader, float startX, float endX, float startY, float endY)
    : VertexList(shader, GL_LINE_STRIP), mStartX(startX), mEndX(endX), mStartY(startY), mEndY(endY) {
    createBoxVertices();
    updateVertexData();
}

void VertexListBox::createBoxVertices() {
    if (allocate(4, 5))
        createBuffers();
}

void VertexListBox::updateVertexData() {
    if (!mVertices || !mIndices)
        return;
    // Exact comparison: "!(a == b)" also counts a NaN edge as changed.
    const bool changed = !(mStartX == mPrevStartX) || !(mEndX == mPrevEndX) || !(mStartY == mPrevStartY) ||
                         !(mEndY == mPrevEndY);
    if (!mIsFirst && !changed)
        return;
    mPrevStartX = mStartX;
    mPrevEndX = mEndX;
    mPrevStartY = mStartY;
    mPrevEndY = mEndY;
    mIsFirst = false;
    const float xs[4] = {mStartX, mEndX, mStartX, mEndX};
    const float ys[4] = {mStartY, mStartY, mEndY, mEndY};
    for (int i = 0; i < 4; ++i) {
        mVertices[i].posX = xs[i];
        mVertices[i].posY = ys[i];
        mVertices[i].posZ = 0.0f;
    }
    // Corners are stored row by row, so 3 comes before 2 to follow the edge; 1 to 2 would be a
    // diagonal.
    const uint32_t outline[5] = {0, 1, 3, 2, 0};
    for (int i = 0; i < 5; ++i)
        mIndices[i] = outline[i];
    uploadBuffers();
}
