// Scales frames from one size to another in one pixel layout ("UYVY", "BGR3", "I420"/"YV12") through
// the codec layer; the encoder makes one when its input size differs from its encoding size.
#pragma once

#include <memory>

namespace mc {
class PictureConverter;
}

class VideoResizer {
public:
    VideoResizer(int inWidth, int inHeight, int outWidth, int outHeight, int fourcc);
    ~VideoResizer();
    // 0, or -1 after printing "Can't scale. Error!" (also for every call after a failed set-up).
    int resize(unsigned char* in, unsigned char* out);

private:
    std::unique_ptr<mc::PictureConverter> mScaler;
};
