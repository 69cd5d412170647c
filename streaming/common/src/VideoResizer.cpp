#include <streaming_common/VideoResizer.h>

#include <mediacodec/PictureConverter.h>

#include <cstdio>

VideoResizer::VideoResizer(int inWidth, int inHeight, int outWidth, int outHeight, int fourcc) {
    const auto code = static_cast<uint32_t>(fourcc);
    mScaler.reset(new mc::PictureConverter(code, inWidth, inHeight, code, outWidth, outHeight));
    if (!mScaler->valid())
        mScaler.reset();
}

VideoResizer::~VideoResizer() = default;

int VideoResizer::resize(unsigned char* in, unsigned char* out) {
    if (!mScaler || !mScaler->convert(in, out)) {
        std::printf("Can't scale. Error!\n");
        return -1;
    }
    return 0;
}
