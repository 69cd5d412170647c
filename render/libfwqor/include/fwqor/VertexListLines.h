// A line strip through the caller's points, closed back to the first point when it is a loop. The
// number of points is fixed at construction: setVertexData with another count is refused (logged).
#pragma once

#include <fwqor/VertexList.h>

#include <vector>

class VertexListLines : public VertexList {
public:
    VertexListLines(Shader* shader, const std::vector<VertexData>& vertexData, bool isLoop);

    // false (and a log line) when the count differs from the list's; the stored points stay.
    bool setVertexData(const std::vector<VertexData>& vertexData);
    void updateVertexData();

private:
    void createVertices();

    std::vector<VertexData> mVertexData;
    bool mIsLoop;
};
