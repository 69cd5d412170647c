// The discoverer of the player library on libavformat/libavcodec: a clip's metadata and a picture of
// it at a position.
#pragma once

#include <playcore/LibPlayCore.h>

struct AVFormatContext;

namespace playcore {

class Discoverer : public LibPlayCore::MediaDiscoverer {
public:
    Discoverer() = default;
    ~Discoverer() override;

    int open(const std::wstring& filename) override;
    int close() override;
    int getMetadata(LibPlayCore::MediaMetaInfo* metadata) override;
    int getImage(int64_t position_ns, int width, int height, void* buff) override;
    // The picture at the position, scaled to width x height, as 32-bit 0xAARRGGBB little-endian pixels
    // (alpha FF), rows from the top, nothing else in the file.
    int makeImageFile(int64_t position_ns, int width, int height, const std::wstring& filename) override;
    int getElementType(LibPlayCore::PipelineInfo_t& pipeline_info) override;
    int getSupportedExtensions(LibPlayCore::MediaExtensionsInfo* extensions) override;

private:
    AVFormatContext* m_format = nullptr;
};

} // namespace playcore
