// Indexed geometry in GL buffers: 48-byte vertex records and 32-bit indices. render() feeds the
// records to the bound program's vertex inputs: location 0 "IN_pos" (offset 0, 3 floats), 1 "IN_color"
// (offset 32, 4 floats), 2 "IN_uv" (offset 12, 2 floats), 3 "IN_normal" (offset 20, 3 floats). The
// caller binds shaders and textures around it. The list deletes its GL buffers, so it must be destroyed
// with a context of the creating share group current.
#pragma once

#include <cstdint>

class Shader;

class VertexList {
public:
    struct VertexData {
        float posX, posY, posZ;
        float texX, texY;
        float nX, nY, nZ;
        float colR, colG, colB, colA;
    };

    VertexList(Shader* shader, uint32_t primitiveType);
    virtual ~VertexList();
    VertexList(const VertexList&) = delete;
    VertexList& operator=(const VertexList&) = delete;

    void setLineWidth(float lineWidth) { mLineWidth = lineWidth; }
    float getLineWidth() const { return mLineWidth; }
    void render();

    Shader* getShader() const { return mShader; }
    uint32_t getVertexDataBufferID() const { return mVertexDataBufferID; }
    uint32_t getIndexDataBufferID() const { return mIndexDataBufferID; }
    unsigned getNumVertices() const { return mNumVertices; }
    unsigned getNumIndices() const { return mNumIndices; }
    uint32_t getPrimitiveType() const { return mPrimitiveType; }
    const VertexData* getVertices() const { return mVertices; }
    const uint32_t* getIndices() const { return mIndices; }

protected:
    // Host arrays of n records, 128-byte aligned, zeroed; false when either cannot be had.
    bool allocate(unsigned numVertices, unsigned numIndices);
    void createBuffers();
    void uploadBuffers();

    Shader* mShader;
    VertexData* mVertices = nullptr;
    uint32_t* mIndices = nullptr;
    uint32_t mVertexDataBufferID = 0;
    uint32_t mIndexDataBufferID = 0;
    unsigned mNumVertices = 0;
    unsigned mNumIndices = 0;
    uint32_t mPrimitiveType;
    float mLineWidth = 1.0f;
};

static_assert(sizeof(VertexList::VertexData) == 48, "the GL vertex layout is 48 bytes");
