/*
 * Draws a list of points as one connected line, open or closed. The points given at construction
 * fix the array sizes. setVertexData only replaces the kept points, so updateVertexData has to run
 * afterwards for new positions to reach the GL buffers. Only positions are carried over, not the
 * points' colours or texture coordinates.
 */
#include <fwqor/VertexListLines.h>

#include <j4sys.h>

#include <epoxy/gl.h>

VertexListLines::VertexListLines(Shader* shader, const std::vector<VertexData>& vertexData, bool isLoop)
    : VertexList(shader, GL_LINE_STRIP), mVertexData(vertexData), mIsLoop(isLoop) {
    createVertices();
    updateVertexData();
}

void VertexListLines::createVertices() {
    const unsigned n = static_cast<unsigned>(mVertexData.size());
    if (allocate(n, mIsLoop ? n + 1 : n))
        createBuffers();
}

bool VertexListLines::setVertexData(const std::vector<VertexData>& vertexData) {
    // The host arrays were sized for the points given at construction.
    if (vertexData.size() != mVertexData.size()) {
        j4sys_syslog(3, "VertexListLines::setVertexData(): %zu points given, the list holds %zu; ignored\n",
                     vertexData.size(), mVertexData.size());
        return false;
    }
    mVertexData = vertexData;
    return true;
}

void VertexListLines::updateVertexData() {
    if (!mVertices || !mIndices)
        return;
    const unsigned n = static_cast<unsigned>(mVertexData.size());
    for (unsigned i = 0; i < n; ++i) {
        mIndices[i] = i;
        mVertices[i].posX = mVertexData[i].posX;
        mVertices[i].posY = mVertexData[i].posY;
        mVertices[i].posZ = mVertexData[i].posZ;
    }
    // A loop of three points is indexed 0, 1, 2, 0, which uses the extra index reserved in
    // createVertices.
    if (mIsLoop)
        mIndices[n] = 0;
    uploadBuffers();
}
