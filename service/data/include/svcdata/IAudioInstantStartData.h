// The instant-start fader level.
#pragma once

class IAudioInstantStartData {
public:
    virtual ~IAudioInstantStartData() = default;
    virtual float getInstantLevel() const = 0;
    virtual bool setInstantLevel(float level) = 0;
};
