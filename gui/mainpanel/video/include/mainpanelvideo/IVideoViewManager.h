// What the renderer binding tells the video view manager: a frame is rendered. Called on the
// renderer's thread; the manager hands the news to the GUI thread and returns at once.
#pragma once

class IVideoViewManager {
public:
    virtual ~IVideoViewManager() = default;
    virtual void onGPURenderDone() = 0;
};
