/*
 * Builds a flat grid of w by h cells, two triangles each, and uploads it once from the
 * constructor. x spans -1 to 1, y falls from the aspect ratio to its negative, and texture
 * coordinates start at the top left, with red and green repeating them. With no cells or no
 * memory, no GL buffers are made.
 */
#include <fwqor/VertexListPlane.h>

#include <epoxy/gl.h>

VertexListPlane::VertexListPlane(uint32_t w, uint32_t h, float aspectRatio, Shader* shader)
    : VertexList(shader, GL_TRIANGLES), mVertexWidth(w), mVertexHeight(h), mAspectRatio(aspectRatio) {
    createPlaneVertices();
}

void VertexListPlane::createPlaneVertices() {
    const unsigned w = mVertexWidth;
    const unsigned h = mVertexHeight;
    const float a = mAspectRatio;
    mNormalizedVertexHeight = 2.0f * a;
    if (w == 0 || h == 0 || !allocate((w + 1) * (h + 1), w * h * 6))
        return;
    for (unsigned r = 0; r <= h; ++r) {
        for (unsigned c = 0; c <= w; ++c) {
            VertexData& v = mVertices[r * (w + 1) + c];
            const float u = static_cast<float>(c) / static_cast<float>(w);
            const float t = static_cast<float>(r) / static_cast<float>(h);
            v.posX = static_cast<float>(c) * 2.0f / static_cast<float>(w) - 1.0f;
            v.posY = static_cast<float>(r) * (-2.0f * a / static_cast<float>(h)) + a;
            v.posZ = 0.0f;
            v.texX = u;
            v.texY = t;
            v.nX = 0.0f;
            v.nY = 0.0f;
            v.nZ = 1.0f;
            v.colR = u;
            v.colG = t;
            v.colB = 0.0f;
            v.colA = 1.0f;
        }
    }
    uint32_t* idx = mIndices;
    for (unsigned r = 0; r < h; ++r) {
        for (unsigned c = 0; c < w; ++c) {
            // With w = 2, the cell at row 1, column 0 has b = 3 and gives triangles 3, 4, 6 and 7,
            // 6, 4, both wound the same way.
            const uint32_t b = r * (w + 1) + c;
            *idx++ = b;
            *idx++ = b + 1;
            *idx++ = b + w + 1;
            *idx++ = b + w + 2;
            *idx++ = b + w + 1;
            *idx++ = b + 1;
        }
    }
    createBuffers();
    uploadBuffers();
}
