/* The image toolkit of the vision library: one image record (kvoImage_t) and plain functions over
 * caller-allocated records. Operations take the destination before the source; broken size or format
 * preconditions stop the process with a report naming the condition; a format an operation has no code
 * for leaves the destination untouched. No global state, no threads; the random helpers and the noise
 * filter draw from the process's rand(), which the library never seeds. */
#ifndef KVO_KVOIMAGE_H
#define KVO_KVOIMAGE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t kvoValue_s32;

/* Pixel-format code = layout base (0 grey, 8 BGR, 16 BGRA, 24 RGB, 32 RGBA, 40 YUV 4:2:2 as U Y0 V Y1)
 * + element kind (0 U8, 1 8-bit, 2 16-bit, 3 S16, 4-6 32-bit, 7 64-bit). */
#define KVO_PIXEL_TYPE_U8G 0
#define KVO_PIXEL_TYPE_S16G 3
#define KVO_PIXEL_TYPE_U8BGR 8
#define KVO_PIXEL_TYPE_U8BGRA 16
#define KVO_PIXEL_TYPE_U8RGB 24
#define KVO_PIXEL_TYPE_U8RGBA 32
#define KVO_PIXEL_TYPE_U8YUV 40

/* Rows are `step` pixels apart, `step` = width rounded up to 16; the pixels past `width` are padding
 * that the vectorised operations read and overwrite. `data` is 16-byte aligned when the library
 * allocated it inside `buffer`. */
typedef struct kvoImage_t_ {
    int32_t type;
    int32_t width;
    int32_t height;
    int32_t channels;
    int32_t bytes;
    int32_t step;
    int32_t size;
    unsigned char* data;
    void* buffer;
} kvoImage_t;

/* Record and image memory. */
kvoImage_t* createKvoImageHeader(int32_t width, int32_t height, int32_t type);
kvoImage_t* createKvoImage(int32_t width, int32_t height, int32_t type);
void releaseKvoImageHeader(kvoImage_t** image);
void releaseKvoImage(kvoImage_t** image);
kvoImage_t* cloneKvoImage(const kvoImage_t* src);
void copyKvoImage(kvoImage_t* dst, const kvoImage_t* src);
void clearKvoImage(kvoImage_t* image);
/* Region copies; the stride is counted in pixels of the record's format. */
void loadKvoImageData(kvoImage_t* dst, const void* src, int32_t width, int32_t height, int32_t stride);
void storeKvoImageData(void* dst, int32_t width, int32_t height, int32_t stride, const kvoImage_t* src);
/* No image file format is defined: loading gives no image, storing does nothing. */
kvoImage_t* loadKvoImage(const char* path);
void storeKvoImage(const char* path, const kvoImage_t* image);

/* Pixel-format conversion. */
void convertKvoImage(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8G_to_S16G(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8G_to_U8XYZ(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8G_to_U8XYZA(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_S16G_to_U8G(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_S16G_to_U8XYZ(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_S16G_to_U8XYZA(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZ_to_U8G(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZ_to_S16G(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZ_to_U8ZYX(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZ_to_U8XYZA(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZ_to_U8ZYXA(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZA_to_U8G(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZA_to_S16G(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZA_to_U8XYZ(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZA_to_U8ZYX(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8XYZA_to_U8ZYXA(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8YUV_to_U8G(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8YUV_to_U8RGB(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8YUV_to_U8BGR(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8YUV_to_U8RGBA(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImage_U8YUV_to_U8BGRA(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImageSSE_U8G_to_S16G(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImageSSE_U8G_to_U8XYZ(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImageSSE_U8G_to_U8XYZA(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImageSSE_U8YUV_to_U8G(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImageSSE_U8YUV_to_U8RGB(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImageSSE_U8YUV_to_U8BGR(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImageSSE_U8YUV_to_U8RGBA(kvoImage_t* dst, const kvoImage_t* src);
void convertKvoImageSSE_U8YUV_to_U8BGRA(kvoImage_t* dst, const kvoImage_t* src);

/* Contrast stretch, binarisation and noise (8-bit grey). */
void adjustKvoImage(kvoImage_t* dst, const kvoImage_t* src);
void adjustKvoImage_U8G(kvoImage_t* dst, const kvoImage_t* src);
void adjustKvoImageSSE_U8G(kvoImage_t* dst, const kvoImage_t* src);
void binalizeKvoImage(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 threshold);
void binalizeKvoImage_U8G(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 threshold);
void binalizeKvoImageSSE_U8G(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 threshold);
void binalizeKvoImageAdaptive(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp);
void binalizeKvoImageAdaptive_U8G(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp);
void binalizeKvoImageAdaptiveSSE_U8G(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp);
void applyKvoFilterNoise(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 amplitude);

/* Smoothing, derivative and median filters (8-bit grey sources). */
void applyKvoFilterGaussian5X5_downsampling(kvoImage_t* dst, kvoImage_t* half, const kvoImage_t* src,
                                            kvoImage_t* tmp);
void applyKvoFilterGaussian5X5(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp);
void applyKvoFilterGaussianSSE7X7_downsampling(kvoImage_t* dst, kvoImage_t* half, const kvoImage_t* src,
                                               kvoImage_t* tmp);
void applyKvoFilterGaussianSSE7X7(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp);
void applyKvoFilterGaussian7X7(kvoImage_t* dst, const kvoImage_t* src, kvoImage_t* tmp);
void applyKvoFilterGaussian7X7_downsampling(kvoImage_t* dst, kvoImage_t* half, const kvoImage_t* src,
                                            kvoImage_t* tmp);
void applyKvoFilterLaplacianSSE3X3(kvoImage_t* dst, const kvoImage_t* src);
void applyKvoFilterLaplacian3X3(kvoImage_t* dst, const kvoImage_t* src);
void applyKvoFilterSobelSSE3X3(kvoImage_t* dst, const kvoImage_t* src);
void applyKvoFilterSobel3X3(kvoImage_t* dst, const kvoImage_t* src);
void applyKvoFilterMedianNXN(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 n);
void applyKvoFilterMedian3X3(kvoImage_t* dst, const kvoImage_t* src);
int comparePixelValue(const void* a, const void* b);

/* Resize, rotation and rectangle forms. */
void resizeKvoImage(kvoImage_t* dst, const kvoImage_t* src);
void resizeKvoImageNearest(kvoImage_t* dst, const kvoImage_t* src);
void resizeKvoImageBilinear(kvoImage_t* dst, const kvoImage_t* src);
void resizeKvoImageHalf(kvoImage_t* dst, const kvoImage_t* src);
void resizeKvoImageDeborder(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 size);
void resizeKvoImageEnborder(kvoImage_t* dst, const kvoImage_t* src, kvoValue_s32 size);
void resizeLinerInterpolation(kvoImage_t* dst, const kvoImage_t* src);
void zero_order_hold_plus_ave(kvoImage_t* dst, const kvoImage_t* src);
void rotateKvoImageH(kvoImage_t* dst, const kvoImage_t* src);
void rotateKvoImageV(kvoImage_t* dst, const kvoImage_t* src);
void rotateKvoImageVH(kvoImage_t* dst, const kvoImage_t* src);
void rotateKvoImageHomography(kvoImage_t* dst, const kvoImage_t* src, float h11, float h12, float h13,
                              float h21, float h22, float h23, float h31, float h32, float h33);

typedef struct kvoRectangle_pp1_s32_ {
    int32_t x1, y1, x2, y2;
} kvoRectangle_pp1_s32_t;
typedef struct kvoRectangle_ps1_s32_ {
    int32_t x, y, width, height;
} kvoRectangle_ps1_s32_t;
typedef kvoRectangle_ps1_s32_t kvoRectanglePS_s32_t;
typedef struct kvoRectangle_ps2_s32_ {
    int32_t cx, cy, width, height;
} kvoRectangle_ps2_s32_t;
typedef struct kvoRectangle_pp1_f32_ {
    float x1, y1, x2, y2;
} kvoRectangle_pp1_f32_t;
typedef struct kvoRectangle_ps1_f32_ {
    float x, y, width, height;
} kvoRectangle_ps1_f32_t;
typedef struct kvoRectangle_ps2_f32_ {
    float cx, cy, width, height;
} kvoRectangle_ps2_f32_t;

void kvo_rectangle_translate_pp1_to_ps1_s32(kvoRectangle_ps1_s32_t* dst, const kvoRectangle_pp1_s32_t* src);
void kvo_rectangle_translate_pp1_to_ps2_s32(kvoRectangle_ps2_s32_t* dst, const kvoRectangle_pp1_s32_t* src);
void kvo_rectangle_translate_ps1_to_pp1_s32(kvoRectangle_pp1_s32_t* dst, const kvoRectangle_ps1_s32_t* src);
void kvo_rectangle_translate_ps1_to_ps2_s32(kvoRectangle_ps2_s32_t* dst, const kvoRectangle_ps1_s32_t* src);
void kvo_rectangle_translate_ps2_to_pp1_s32(kvoRectangle_pp1_s32_t* dst, const kvoRectangle_ps2_s32_t* src);
void kvo_rectangle_translate_ps2_to_ps1_s32(kvoRectangle_ps1_s32_t* dst, const kvoRectangle_ps2_s32_t* src);
void kvo_rectangle_translate_pp1_to_ps1_f32(kvoRectangle_ps1_f32_t* dst, const kvoRectangle_pp1_f32_t* src);
void kvo_rectangle_translate_pp1_to_ps2_f32(kvoRectangle_ps2_f32_t* dst, const kvoRectangle_pp1_f32_t* src);
void kvo_rectangle_translate_ps1_to_pp1_f32(kvoRectangle_pp1_f32_t* dst, const kvoRectangle_ps1_f32_t* src);
void kvo_rectangle_translate_ps1_to_ps2_f32(kvoRectangle_ps2_f32_t* dst, const kvoRectangle_ps1_f32_t* src);
void kvo_rectangle_translate_ps2_to_pp1_f32(kvoRectangle_pp1_f32_t* dst, const kvoRectangle_ps2_f32_t* src);
void kvo_rectangle_translate_ps2_to_ps1_f32(kvoRectangle_ps1_f32_t* dst, const kvoRectangle_ps2_f32_t* src);

/* Yape key points, random numbers and colour tables. */
typedef struct kvoKeypoint2DF32_t_ {
    float x;
    float y;
    int32_t score;
    int32_t label;
} kvoKeypoint2DF32_t;

kvoValue_s32 applyKvoDetectorKeypointYape(kvoKeypoint2DF32_t* points, kvoValue_s32 capacity,
                                          const kvoImage_t* gaussian, const kvoImage_t* laplacian);
int KVO_RAND(int x);
int KVO_RAND_NORMAL(int x);

extern const unsigned char KVO_COLOR_TABLE_SAFE[216][3];
extern const unsigned char KVO_COLOR_TABLE_PSEUDO[64][3];

#ifdef __cplusplus
}
#endif

#endif
