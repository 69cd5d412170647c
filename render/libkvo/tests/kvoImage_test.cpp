// The image toolkit's record rules, preconditions and the small hand-computed cases; the pictures
// are checked against numpy and OpenCV in python/test_kvo_image.py.
#include <kvo/kvoImage.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Checks image records and the converters, filters, resamplers and rectangle forms built around
// them, on inputs small enough to work out by hand. A smart pointer ties each allocated record to
// its scope, while headers without pixel memory of their own are released by hand through the
// header function. Many tests preset the destination to a marker byte such as 0x55, make one call,
// then read either computed pixels or the surviving marker, which shows where nothing was written.
// Pixels are addressed through the stride, so padding columns can be inspected too. Broken
// preconditions are matched by the text of the failed assertion.
struct ImageDeleter {
    // The release call takes the address of a pointer and nulls it; here that is only the by-value
    // parameter, so the smart pointer's own copy is not what gets reset.
    void operator()(kvoImage_t* image) const { releaseKvoImage(&image); }
};
using Image = std::unique_ptr<kvoImage_t, ImageDeleter>;

// Fills size bytes, so the padding columns get the value as well; on a 16-bit image 0x7f therefore
// reads back as 0x7f7f. The record is used without a null check, so the dimensions must be ones
// createKvoImage accepts.
Image filled(int w, int h, int type, unsigned char value) {
    Image image(createKvoImage(w, h, type));
    std::memset(image->data, value, size_t(image->size));
    return image;
}

// The step counts pixels, not bytes, so this index is right only for formats with one byte per
// pixel. An x from width up to step - 1 reaches the padding.
unsigned char& px(kvoImage_t* image, int x, int y) {
    return image->data[size_t(y) * image->step + x];
}
// The cast comes before the indexing so that step and x count 16-bit elements; indexing the bytes
// first would land at half the distance.
int16_t& px16(kvoImage_t* image, int x, int y) {
    return reinterpret_cast<int16_t*>(image->data)[size_t(y) * image->step + x];
}

// The step is the width rounded up to a multiple of 16, and size is step * height * channels *
// bytes: for 5 x 2 of type 37 that is 16 * 2 * 4 * 4 = 512. Types 48 and -1 still yield a header,
// but with zero channels, bytes and size.
TEST(KvoImageRecord, StepChannelsBytesAndSizeFollowTheCode) {
    struct Row {
        int width, height, type, step, channels, bytes, size;
    } rows[] = {
        {1, 1, 0, 16, 1, 1, 16},   {16, 1, 0, 16, 1, 1, 16},
        {17, 1, 0, 32, 1, 1, 32},  {1920, 1080, 32, 1920, 4, 1, 8294400},
        {5, 2, 37, 16, 4, 4, 512}, {5, 2, 40, 16, 2, 1, 64},
        {5, 2, 47, 16, 2, 8, 512}, {5, 2, 48, 16, 0, 0, 0},
        {5, 2, -1, 16, 0, 0, 0},
    };
    for (const Row& r : rows) {
        kvoImage_t* image = createKvoImageHeader(r.width, r.height, r.type);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->step, r.step) << r.type;
        EXPECT_EQ(image->channels, r.channels) << r.type;
        EXPECT_EQ(image->bytes, r.bytes) << r.type;
        EXPECT_EQ(image->size, r.size) << r.type;
        EXPECT_EQ(image->data, nullptr);
        releaseKvoImageHeader(&image);
        EXPECT_EQ(image, nullptr);
    }
}

TEST(KvoImageRecord, AllocatedDataIsAlignedInsideItsBuffer) {
    for (int w : {1, 7, 33}) {
        kvoImage_t* image = createKvoImage(w, 3, 24);
        ASSERT_NE(image, nullptr);
        // The data pointer is the buffer start moved up to the next multiple of 16, so the gap is
        // at most 15 bytes. The buffer, not data, marks where the allocation begins.
        auto at = reinterpret_cast<uintptr_t>(image->data), base = reinterpret_cast<uintptr_t>(image->buffer);
        EXPECT_EQ(at % 16, 0u);
        EXPECT_LT(at - base, 16u);
        releaseKvoImage(&image);
        EXPECT_EQ(image, nullptr);
    }
    // Both release functions must accept a pointer that is already null.
    kvoImage_t* none = nullptr;
    releaseKvoImage(&none);
    releaseKvoImageHeader(&none);
    EXPECT_EQ(none, nullptr);
}

// Refusal here means a null return and no assertion, so callers have to test the result before
// using it.
TEST(KvoImageRecord, SizesThatDescribeNoMemoryAreRefused) {
    EXPECT_EQ(createKvoImageHeader(-1, 4, 0), nullptr);
    EXPECT_EQ(createKvoImage(4, -1, 0), nullptr);
    EXPECT_EQ(createKvoImage(65536, 65536, 32), nullptr); // 16 GiB does not fit the 32-bit size
}

TEST(KvoImageRecord, RegionCopiesClipToTheRecordAndAdvanceByTheStride) {
    Image image = filled(3, 2, 0, 0xee);
    // Ten bytes make two rows of stride 5. The call below asks for nine rows, so without clipping
    // to the record's height it would read past the end of this array.
    const unsigned char buffer[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    loadKvoImageData(image.get(), buffer, 5, 9, 5); // wider and taller than the record
    EXPECT_EQ(px(image.get(), 0, 0), 1);
    EXPECT_EQ(px(image.get(), 2, 0), 3);
    EXPECT_EQ(px(image.get(), 3, 0), 0xee); // padding untouched
    // The second row starts at buffer[5], which is 6: the source moves on by its stride of 5, not
    // by the 3 columns that were copied.
    EXPECT_EQ(px(image.get(), 0, 1), 6);
    EXPECT_EQ(px(image.get(), 2, 1), 8);
    unsigned char out[8];
    // Zeroed first so that the bytes between the stored rows are known: rows of 2 pixels at stride
    // 4 fill out[0..1] and out[4..5] and leave the rest at 0.
    std::memset(out, 0, sizeof out);
    storeKvoImageData(out, 2, 2, 4, image.get());
    const unsigned char expected[8] = {1, 2, 0, 0, 6, 7, 0, 0};
    EXPECT_EQ(std::memcmp(out, expected, 8), 0);

    Image wide = filled(2, 2, 37, 0x11); // four 32-bit channels: not a copied format
    std::vector<unsigned char> big(64, 0x22);
    loadKvoImageData(wide.get(), big.data(), 2, 2, 2);
    EXPECT_EQ(wide->data[0], 0x11);
    loadKvoImageData(image.get(), buffer, 0, 2, 5);
    EXPECT_EQ(px(image.get(), 0, 0), 1);
    EXPECT_EQ(loadKvoImage("anything"), nullptr);
}

TEST(KvoImageRecord, CloneOfAForeignHeaderOwnsAnEqualCopy) {
    // Two rows of step 16 with four bytes per pixel, 128 bytes, which is exactly the size a 5 x 2
    // header of type 32 reports. A shorter vector would be overrun when the clone copies the
    // padding.
    std::vector<unsigned char> frame(2 * 16 * 4);
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<unsigned char>(i * 7);
    kvoImage_t* header = createKvoImageHeader(5, 2, 32);
    // The header only borrows the vector's memory, so it has to go through releaseKvoImageHeader
    // at the end; the vector still frees the pixels itself.
    header->data = frame.data();
    kvoImage_t* clone = cloneKvoImage(header);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->data, frame.data());
    EXPECT_EQ(std::memcmp(clone->data, frame.data(), frame.size()), 0); // padding included
    clearKvoImage(clone);
    // Byte 3 still holds 3 * 7 = 21, so clearing the clone did not reach the borrowed frame.
    EXPECT_EQ(frame[3], 21);
    EXPECT_EQ(clone->data[clone->size - 1], 0);
    copyKvoImage(clone, header);
    // The last byte lies in the padding and was just cleared; it becomes 127 * 7 modulo 256 = 121
    // again, so the copy covers padding too.
    EXPECT_EQ(clone->data[clone->size - 1], frame.back());
    releaseKvoImage(&clone);
    releaseKvoImageHeader(&header);
}

TEST(KvoImageConvert, HandValues) {
    Image yuv(createKvoImage(2, 1, KVO_PIXEL_TYPE_U8YUV));
    // Two pixels share these four bytes: both chroma values are the neutral 128, and 16 and 235
    // are black and white in video-range luma.
    const unsigned char pair[] = {128, 16, 128, 235};
    std::memcpy(yuv->data, pair, 4);
    Image rgb = filled(2, 1, KVO_PIXEL_TYPE_U8RGB, 0x55), rgba = filled(2, 1, KVO_PIXEL_TYPE_U8RGBA, 0x55);
    convertKvoImage(rgb.get(), yuv.get());
    convertKvoImage(rgba.get(), yuv.get());
    // The two output formats round differently: white comes out as 254 with three channels and as
    // 255 with four. The fourth byte is written as 0, replacing the 0x55 marker.
    const unsigned char scalar[] = {0, 0, 0, 254, 254, 254};
    const unsigned char vector[] = {0, 0, 0, 0, 255, 255, 255, 0};
    EXPECT_EQ(std::memcmp(rgb->data, scalar, 6), 0);
    EXPECT_EQ(std::memcmp(rgba->data, vector, 8), 0);

    Image s16(createKvoImage(3, 1, KVO_PIXEL_TYPE_S16G));
    // The expected greys fit the magnitude divided by 128: 300 / 128 truncates to 2, 32767 / 128
    // to 255, and 32768 / 128 = 256 wraps to 0 in a byte.
    px16(s16.get(), 0, 0) = -300;
    px16(s16.get(), 1, 0) = 32767;
    px16(s16.get(), 2, 0) = -32768;
    Image grey = filled(3, 1, 0, 0x55);
    convertKvoImage(grey.get(), s16.get());
    EXPECT_EQ(px(grey.get(), 0, 0), 2);
    EXPECT_EQ(px(grey.get(), 1, 0), 255);
    EXPECT_EQ(px(grey.get(), 2, 0), 0);

    Image bgr(createKvoImage(1, 1, KVO_PIXEL_TYPE_U8BGR));
    // The expected 20 fits a plain mean, 61 / 3 truncated; the usual luma weights would give 22.
    const unsigned char c[] = {10, 20, 31};
    std::memcpy(bgr->data, c, 3);
    Image g1 = filled(1, 1, 0, 0);
    convertKvoImage(g1.get(), bgr.get());
    EXPECT_EQ(px(g1.get(), 0, 0), 20);

    // Into YUV, and out of element kinds without code: nothing happens.
    Image out = filled(1, 1, KVO_PIXEL_TYPE_U8YUV, 0x55);
    convertKvoImage(out.get(), g1.get());
    EXPECT_EQ(out->data[0], 0x55);
    Image f32 = filled(1, 1, 4, 0x66), g2 = filled(1, 1, 0, 0x55);
    convertKvoImage(g2.get(), f32.get());
    EXPECT_EQ(px(g2.get(), 0, 0), 0x55);
}

TEST(KvoImageDeath, PreconditionsNameTheirCondition) {
    // The threadsafe style starts the test program afresh for each death check and runs this test
    // again up to that statement, so the setup above a check must be repeatable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each image breaks one rule against a: b differs in width, c in pixel type, and s16 in
    // element size.
    Image a = filled(4, 4, 0, 0), b = filled(5, 4, 0, 0), c = filled(4, 4, 8, 0), s16 = filled(4, 4, 3, 0);
    EXPECT_DEATH(
        convertKvoImage(a.get(), b.get()),
        "convertKvoImage.*Assertion `dst->width == src->width && dst->height == src->height' failed");
    EXPECT_DEATH(adjustKvoImage(a.get(), c.get()), "Assertion `dst->type == src->type' failed");
    EXPECT_DEATH(resizeKvoImageHalf(a.get(), a.get()), "Assertion `dst->width == src->width / 2' failed");
    // The pattern is a regular expression, so the plus and star signs of the condition are
    // escaped. With border 1 the destination would have to be 6 x 6, not 4 x 4.
    EXPECT_DEATH(resizeKvoImageEnborder(a.get(), a.get(), 1),
                 "`dst->width == src->width \\+2\\*size && dst->height == src->height \\+ 2\\*size'");
    EXPECT_DEATH(applyKvoFilterGaussian5X5(a.get(), a.get(), a.get()), "`tmp->type == KVO_PIXEL_TYPE_S16G'");
    EXPECT_DEATH(applyKvoFilterGaussian7X7(a.get(), a.get(), s16.get()), "`tmp->type == KVO_PIXEL_TYPE_U8G'");
    EXPECT_DEATH(applyKvoFilterLaplacian3X3(a.get(), a.get()), "`dst->type == KVO_PIXEL_TYPE_S16G'");
    EXPECT_DEATH(applyKvoFilterMedianNXN(a.get(), b.get(), 1),
                 "`dst->step == src->step && dst->width == src->width && dst->height == src->height'");
    kvoImage_t* empty = createKvoImageHeader(4, 4, 0);
    // The scratch image has the 8-bit type refused above, yet the null message is the one
    // expected, so the data check has to come before the type check. The __null spelling is how
    // GCC expands NULL.
    EXPECT_DEATH(applyKvoFilterGaussian5X5(a.get(), empty, a.get()),
                 "`src->data != __null && dst->data != __null && tmp->data != __null'");
    releaseKvoImageHeader(&empty);
    EXPECT_DEATH(KVO_RAND(0), "Assertion `0<x' failed");
    // A colour source passes the checks and is left alone.
    Image colour = filled(4, 4, 8, 9), out = filled(4, 4, 8, 7);
    // The scratch image is 8-bit here as well and no assertion fires, so the scratch type is
    // enforced for a grey source but not for a colour one.
    applyKvoFilterGaussian5X5(out.get(), colour.get(), a.get());
    EXPECT_EQ(out->data[0], 7);
}

TEST(KvoImageRandom, HelpersAndTheirRefusedRanges) {
    // A fixed seed keeps the draws the same from run to run.
    std::srand(7);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(KVO_RAND(1), 0);
        EXPECT_EQ(KVO_RAND_NORMAL(0), 0);
        // The accepted bounds are six times the argument on either side: 6 * 3 = 18.
        int v = KVO_RAND_NORMAL(3);
        EXPECT_GE(v, -18);
        EXPECT_LE(v, 18);
    }
    EXPECT_EQ(KVO_RAND_NORMAL(-1), 0);
    EXPECT_EQ(KVO_RAND_NORMAL(-5), 0);
}

TEST(KvoImageRefusedArguments, NegativeRangesWriteNothingOrCopy) {
    Image src(createKvoImage(6, 6, 0)), dst = filled(6, 6, 0, 0x55);
    // The largest value is 35 * 5 = 175, so every pixel fits a byte and the products can be
    // compared directly later.
    for (int i = 0; i < 36; ++i)
        px(src.get(), i % 6, i / 6) = static_cast<unsigned char>(i * 5);
    applyKvoFilterMedianNXN(dst.get(), src.get(), -1);
    EXPECT_EQ(px(dst.get(), 3, 3), 0x55);
    // Unlike the median above, a negative amplitude still writes the destination: the result is an
    // exact copy of the source.
    applyKvoFilterNoise(dst.get(), src.get(), -3);
    for (int i = 0; i < 36; ++i)
        EXPECT_EQ(px(dst.get(), i % 6, i / 6), i * 5);
    Image big = filled(8, 8, 0, 0x55);
    // The sizes agree with the negative border, 6 - 2 * (-1) = 8 here and 6 + 2 * (-1) = 4 for the
    // enlarging call below, so the size rule is met and it is the border's sign that stops the
    // write.
    resizeKvoImageDeborder(big.get(), src.get(), -1);
    EXPECT_EQ(px(big.get(), 0, 0), 0x55);
    Image small = filled(4, 4, 0, 0x55);
    resizeKvoImageEnborder(small.get(), src.get(), -1);
    EXPECT_EQ(px(small.get(), 0, 0), 0x55);
    // The detector reads the Laplacian as 16-bit values: any other format finds nothing.
    Image g = filled(40, 40, 0, 100), l8 = filled(40, 40, 0, 0);
    // A lone peak keeps the Laplacian from being uniformly zero, so the result of 0 is not just
    // that of an empty input.
    px(l8.get(), 21, 20) = 90;
    kvoKeypoint2DF32_t points[4];
    EXPECT_EQ(applyKvoDetectorKeypointYape(points, 4, g.get(), l8.get()), 0);
    // The four-byte resamples leave images of other pixel sizes alone.
    Image grey = filled(3, 3, 0, 0x55);
    zero_order_hold_plus_ave(grey.get(), src.get());
    resizeLinerInterpolation(big.get(), src.get());
    EXPECT_EQ(px(grey.get(), 0, 0), 0x55);
    EXPECT_EQ(px(big.get(), 0, 0), 0x55);
}

TEST(KvoImageFilters, HandValues) {
    Image src = filled(32, 32, 0, 0), lap = filled(32, 32, 3, 0x7f);
    px(src.get(), 16, 16) = 100;
    applyKvoFilterLaplacian3X3(lap.get(), src.get());
    // The kernel's arms are five pixels long: the centre gives -4 * 100, and the pixels five away
    // in each direction see the bright one once, giving 100.
    EXPECT_EQ(px16(lap.get(), 16, 16), -400);
    EXPECT_EQ(px16(lap.get(), 11, 16), 100);
    EXPECT_EQ(px16(lap.get(), 21, 16), 100);
    EXPECT_EQ(px16(lap.get(), 16, 11), 100);
    EXPECT_EQ(px16(lap.get(), 16, 21), 100);
    EXPECT_EQ(px16(lap.get(), 16, 4), 0x7f7f); // outside the rows 5 .. height - 6

    Image edge = filled(48, 8, 0, 0), sob = filled(48, 8, 3, 0x7f);
    for (int y = 0; y < 8; ++y)
        for (int x = 24; x < 48; ++x)
            px(edge.get(), x, y) = 100;
    applyKvoFilterSobel3X3(sob.get(), edge.get());
    // Columns 23 and 24 each have 0 on their left and 100 on their right, so the weights 1, 2, 1
    // give 400. Column 22 still has 0 on both sides.
    EXPECT_EQ(px16(sob.get(), 23, 3), 400);
    EXPECT_EQ(px16(sob.get(), 24, 3), 400);
    EXPECT_EQ(px16(sob.get(), 22, 3), 0);
    // blocks of 4 from 16 while the next starts before 32: 16..31, then 32..35 zeroed
    EXPECT_EQ(px16(sob.get(), 32, 3), 0);
    EXPECT_EQ(px16(sob.get(), 35, 3), 0);
    EXPECT_EQ(px16(sob.get(), 36, 3), 0x7f7f);
    EXPECT_EQ(px16(sob.get(), 15, 3), 0x7f7f);

    // The two Gaussians treat images smaller than their kernel differently: the 5 x 5 one
    // overwrites a 4 x 4 destination with zeros, while the 7 x 7 one leaves a destination of 6
    // rows as it was.
    Image four = filled(4, 4, 0, 200), g4 = filled(4, 4, 0, 0x55), t4 = filled(4, 4, 3, 0);
    applyKvoFilterGaussian5X5(g4.get(), four.get(), t4.get());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(px(g4.get(), i % 4, i / 4), 0);
    Image low = filled(40, 6, 0, 200), g7 = filled(40, 6, 0, 0x55), t7 = filled(40, 6, 0, 0);
    applyKvoFilterGaussian7X7(g7.get(), low.get(), t7.get());
    for (int i = 0; i < 40 * 6; ++i)
        EXPECT_EQ(px(g7.get(), i % 40, i / 40), 0x55);

    Image nine(createKvoImage(3, 3, 0)), med = filled(3, 3, 0, 0x55);
    const unsigned char values[] = {9, 1, 5, 3, 7, 2, 8, 4, 6};
    for (int i = 0; i < 9; ++i)
        px(nine.get(), i % 3, i / 3) = values[i];
    applyKvoFilterMedianNXN(med.get(), nine.get(), 1);
    EXPECT_EQ(px(med.get(), 1, 1), 5);
    // With radius 1 the corner has no full window and is set to 0. With radius 0 the window is the
    // pixel itself, so the next call copies the 9 there.
    EXPECT_EQ(px(med.get(), 0, 0), 0);
    applyKvoFilterMedianNXN(med.get(), nine.get(), 0);
    EXPECT_EQ(px(med.get(), 0, 0), 9);
    // The destination is 3 x 3 and the source 4 x 4; this filter returns without writing, where
    // the NXN form asserts on unequal sizes.
    applyKvoFilterMedian3X3(med.get(), four.get());
    EXPECT_EQ(px(med.get(), 0, 0), 9);
}

TEST(KvoImageGeometry, FixedPointResamples) {
    // Width 2 to 4: A = 0, 128, 0, 128 over columns 0, 0, 1, 1; the last column mixes with itself.
    Image src(createKvoImage(2, 1, 32)), big = filled(4, 1, 32, 0x55);
    const unsigned char pixels[] = {0, 100, 200, 9, 100, 0, 50, 9};
    std::memcpy(src->data, pixels, 8);
    resizeLinerInterpolation(big.get(), src.get());
    // Column 1 is the mean of both pixels: (0 + 100) / 2, (100 + 0) / 2, (200 + 50) / 2. The
    // fourth byte comes out as 0; the source's 9 is not carried over.
    const unsigned char enlarged[] = {0, 100, 200, 0, 50, 50, 125, 0, 100, 0, 50, 0, 100, 0, 50, 0};
    EXPECT_EQ(std::memcmp(big->data, enlarged, 16), 0);

    Image four(createKvoImage(4, 1, 32)), three = filled(3, 1, 32, 0x55);
    const unsigned char s4[] = {0, 0, 0, 0, 100, 100, 100, 100, 7, 7, 7, 7, 255, 255, 255, 255};
    std::memcpy(four->data, s4, 16);
    zero_order_hold_plus_ave(three.get(), four.get());
    // Each output pixel spans 4/3 source pixels, so the weights in quarters run 3:1, 2:2, 1:3,
    // giving 25, 53 and 193 after truncation.
    EXPECT_EQ(three->data[0], (3 * 0 + 100) / 4);
    EXPECT_EQ(three->data[4], (2 * 100 + 2 * 7) / 4);
    EXPECT_EQ(three->data[8], (7 + 3 * 255) / 4);
}

TEST(KvoImageGeometry, RectangleForms) {
    kvoRectangle_pp1_s32_t pp = {1, 2, 6, 9};
    kvoRectangle_ps2_s32_t c;
    kvo_rectangle_translate_pp1_to_ps2_s32(&c, &pp);
    // The centre is (1 + 6) / 2 = 3, truncated, while the width is 6 - 1 = 5, so the far edge is
    // exclusive.
    EXPECT_EQ(c.cx, 3);
    EXPECT_EQ(c.cy, 5);
    EXPECT_EQ(c.width, 5);
    EXPECT_EQ(c.height, 7);
    kvoRectangle_pp1_s32_t neg = {-3, 0, 0, 0};
    kvo_rectangle_translate_pp1_to_ps2_s32(&c, &neg);
    // The corner sum is halved toward zero: (-3 + 0) / 2 = -1. Computing x1 + width / 2 would give
    // -3 + 1 = -2.
    EXPECT_EQ(c.cx, -1);
    kvoRectanglePS_s32_t ps;
    kvo_rectangle_translate_pp1_to_ps1_s32(&ps, &pp);
    EXPECT_EQ(ps.x, 1);
    EXPECT_EQ(ps.width, 5);
    kvoRectangle_pp1_s32_t back;
    kvo_rectangle_translate_ps1_to_pp1_s32(&back, &ps);
    EXPECT_EQ(back.x2, 6);
    EXPECT_EQ(back.y2, 9);
    kvo_rectangle_translate_ps1_to_ps2_s32(&c, &ps);
    EXPECT_EQ(c.cx, 3);
    // The centre forms convert back with the same truncating halves.
    kvoRectangle_ps2_s32_t centre = {3, 5, 5, 7};
    kvo_rectangle_translate_ps2_to_pp1_s32(&back, &centre);
    EXPECT_EQ(back.x1, 1);
    EXPECT_EQ(back.y1, 2);
    // The far corner is the near one plus the full width, 1 + 5 = 6. Adding the truncated half to
    // the centre would give 3 + 2 = 5 and lose a column.
    EXPECT_EQ(back.x2, 6);
    EXPECT_EQ(back.y2, 9);
    kvo_rectangle_translate_ps2_to_ps1_s32(&ps, &centre);
    EXPECT_EQ(ps.x, 1);
    EXPECT_EQ(ps.y, 2);
    EXPECT_EQ(ps.width, 5);
    kvoRectangle_ps2_f32_t cf = {3.0f, 5.0f, 5.0f, 7.0f};
    kvoRectangle_pp1_f32_t pf;
    kvo_rectangle_translate_ps2_to_pp1_f32(&pf, &cf);
    // The float forms keep the halves, 3 - 2.5 = 0.5, so their results differ from the integer
    // ones; the centre of 1 and 6 is 3.5 below, not 3.
    EXPECT_FLOAT_EQ(pf.x1, 0.5f);
    EXPECT_FLOAT_EQ(pf.y2, 8.5f);
    kvoRectangle_ps1_f32_t sf;
    kvo_rectangle_translate_ps2_to_ps1_f32(&sf, &cf);
    EXPECT_FLOAT_EQ(sf.y, 1.5f);
    kvoRectangle_ps2_f32_t cf2;
    kvo_rectangle_translate_ps1_to_ps2_f32(&cf2, &sf);
    EXPECT_FLOAT_EQ(cf2.cx, 3.0f);
    kvoRectangle_pp1_f32_t pf2 = {1, 2, 6, 9};
    kvo_rectangle_translate_pp1_to_ps2_f32(&cf2, &pf2);
    EXPECT_FLOAT_EQ(cf2.cx, 3.5f);
    kvo_rectangle_translate_pp1_to_ps1_f32(&sf, &pf2);
    EXPECT_FLOAT_EQ(sf.height, 7.0f);
    kvo_rectangle_translate_ps1_to_pp1_f32(&pf, &sf);
    EXPECT_FLOAT_EQ(pf.x2, 6.0f);
}

} // namespace
