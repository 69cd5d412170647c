#include <fwqor/VertexList.h>

#include "GlslLayer.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace {
void* alignedZeroed(size_t bytes) {
    const size_t rounded = (bytes + 127) & ~static_cast<size_t>(127);
    void* p = std::aligned_alloc(128, rounded == 0 ? 128 : rounded);
    if (p)
        std::memset(p, 0, rounded == 0 ? 128 : rounded);
    return p;
}
} // namespace

VertexList::VertexList(Shader* shader, uint32_t primitiveType)
    : mShader(shader), mPrimitiveType(primitiveType) {}

VertexList::~VertexList() {
    if (mVertexDataBufferID)
        glDeleteBuffers(1, &mVertexDataBufferID);
    if (mIndexDataBufferID)
        glDeleteBuffers(1, &mIndexDataBufferID);
    std::free(mVertices);
    std::free(mIndices);
}

bool VertexList::allocate(unsigned numVertices, unsigned numIndices) {
    mVertices = static_cast<VertexData*>(alignedZeroed(sizeof(VertexData) * numVertices));
    mIndices = static_cast<uint32_t*>(alignedZeroed(sizeof(uint32_t) * numIndices));
    mNumVertices = numVertices;
    mNumIndices = numIndices;
    return mVertices && mIndices;
}

void VertexList::createBuffers() {
    glGenBuffers(1, &mVertexDataBufferID);
    glGenBuffers(1, &mIndexDataBufferID);
}

void VertexList::uploadBuffers() {
    glBindBuffer(GL_ARRAY_BUFFER, mVertexDataBufferID);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(VertexData) * mNumVertices), mVertices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexDataBufferID);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(uint32_t) * mNumIndices), mIndices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void VertexList::render() {
    // A failed program draws nothing, as a missing Cg program did.
    if (!mVertexDataBufferID || !mIndexDataBufferID || !fwqor::glsl::prepareDraw())
        return;
    glBindBuffer(GL_ARRAY_BUFFER, mVertexDataBufferID);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexDataBufferID);
    // Generic inputs at the locations the layer binds before linking: IN_pos, IN_color, IN_uv, IN_normal.
    const GLsizei stride = sizeof(VertexData);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(32));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(20));
    if (mPrimitiveType == GL_LINE_STRIP)
        glLineWidth(mLineWidth);
    // No flush per draw: a software rasteriser finishes its binned scene at every flush, so the next
    // blended layer would load the whole target again. Whoever finishes a target flushes it once.
    glDrawElements(mPrimitiveType, static_cast<GLsizei>(mNumIndices), GL_UNSIGNED_INT, nullptr);
    for (GLuint i = 0; i < 4; ++i)
        glDisableVertexAttribArray(i);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
