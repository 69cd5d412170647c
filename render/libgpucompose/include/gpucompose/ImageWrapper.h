// An image handed to the renderer's still and logo memories: a pointer to 32-bit pixels in memory
// order blue, green, red, alpha, with width, height and pitch. The host wraps its own picture objects
// (no copy); ImageWrapperDefault wraps a shared pixel array.
#pragma once

#include <cstdint>
#include <memory>

namespace GPURenderer {

class ImageWrapper {
public:
    virtual const uint32_t* getImagePtr() const = 0;
    virtual int32_t getWidth() const = 0;
    virtual int32_t getHeight() const = 0;
    // Bytes from one row to the next.
    virtual int32_t getPitch() const = 0;
    virtual ~ImageWrapper() {}
};

class ImageWrapperDefault : public ImageWrapper {
public:
    // Keeps a reference to the pixels; without pixels the sizes are 0.
    ImageWrapperDefault(std::shared_ptr<const uint32_t[]> sp, int32_t width, int32_t height, int32_t pitch)
        : m_sp(std::move(sp)), m_width(m_sp ? width : 0), m_height(m_sp ? height : 0),
          m_pitch(m_sp ? pitch : 0) {}
    ImageWrapperDefault(const ImageWrapperDefault&) = delete;
    ImageWrapperDefault& operator=(const ImageWrapperDefault&) = delete;

    const uint32_t* getImagePtr() const override { return m_sp.get(); }
    int32_t getWidth() const override { return m_width; }
    int32_t getHeight() const override { return m_height; }
    int32_t getPitch() const override { return m_pitch; }

private:
    std::shared_ptr<const uint32_t[]> m_sp;
    int32_t m_width;
    int32_t m_height;
    int32_t m_pitch;
};

} // namespace GPURenderer
