// Static helpers of the codec components: the H.264 preset for a picture width, the AAC bit-rate and
// sample-rate tables, picture buffer layouts per FOURCC, and the host callbacks the codec layer asks
// for by name (get_rc).
#pragma once

#include <mediacodec/frame.h>
#include <mediacodec/resource.h>

#include <cstdint>

class McHelper {
public:
    // 1 up to 320 pixels wide, 2 below 1280, 11 below 1440, otherwise 9.
    static int getVideoType(int width, int height, double frameRate);
    // The index (1-31) of an AAC bit rate in kbit/s, -1 when the table has no such rate.
    static int audioBitRate2Index(int kbps);
    static bool isValidAudioSampleRate(int hz);
    static int droppedFrameRule(int, float) { return 0; }

    // "err_printf", "prg_printf", "wrn_printf", "inf_printf" and "yield", matched exactly; else null.
    static void* get_rc(const char* name);
    static void info_printf(const char* format, ...) {}
    static void warn_printf(const char* format, ...) {}
    static void error_printf(const char* format, ...) {}
    static void progress_printf(int32_t percent, const char* format, ...) {}
    static int32_t yield() { return 0; }

    // Bytes of one picture; stride (negative for bottom-up pictures) and the offset of the first line
    // read through the pointers. 0 for a format without a layout here.
    static int getActualFrameSize(int width, int height, unsigned long fourcc, int* stride, int* offset);
    // Fills frame for a picture at buffer; flip makes every plane read bottom-up. 1, or 0 for an
    // unknown format.
    static int initFrame(frame_tt* frame, unsigned fourcc, int width, int height, unsigned char* buffer,
                         int flip, int stride);
};

static_assert(sizeof(&McHelper::get_rc) == sizeof(void*), "get_rc fits the callback type");
