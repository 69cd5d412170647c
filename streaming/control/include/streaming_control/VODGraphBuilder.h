// The recording graph: the MP4/F4V muxer behind the capture-to-VOD connector. A start opens the
// configured file first and runs the connector only when that worked, after asking for a fresh start
// of the capture graph's video encoder (so the recording begins with a key picture). A stop first lets
// the frames captured before it reach the file (bounded), then stops the connector and closes the file.
#pragma once

#include <streaming_graph/GraphBuilder.h>
#include <streaming_graph/MP4Muxer.h>

class VODGraphBuilder : public BaseGraphBuilder {
public:
    VODGraphBuilder() = default;
    VODGraphBuilder(const VODGraphBuilder&) : BaseGraphBuilder() {}
    VODGraphBuilder& operator=(const VODGraphBuilder&) { return *this; }
    ~VODGraphBuilder() override;

    MCRESULT buildGraph() override;
    MCRESULT play() override;
    MCRESULT stop() override;
    MCRESULT initMP4Muxer();
    MCRESULT addMP4Muxer();
    MCRESULT InitInstance() { return MC_OK; }
    MCRESULT onEventReceived(EventProps) override { return MC_OK; }
    MP4Muxer* muxer() { return mpMP4Muxer; }

private:
    void drain();

    MP4Muxer* mpMP4Muxer = nullptr;
};
