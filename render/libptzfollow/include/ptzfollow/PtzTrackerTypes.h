// The records that cross the tracker's two interfaces. Points and sizes are GUI units: a view 32 units
// wide and 18 high, origin at the picture's centre, y upward.
#pragma once

#include <cstdint>
#include <vector>

namespace PtzTracker {

// The renderer's frame geometry and buffers. inBufArry holds, per input (0..5), a ring of frame
// buffers whose length is a power of two; the renderer keeps them valid while the tracker runs.
struct PtzTrackerInitParam_ {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;      // kept and logged; rows are taken as width pixels
    int32_t bytePerPix = 0; // kept and logged; pixels are read as 4 bytes
    std::vector<std::vector<void*>> inBufArry;
    std::vector<void*> inBuf;
    std::vector<void*> outBuf;
};
typedef PtzTrackerInitParam_ PtzTrackerInitParam;

enum PtzTrackerStatus {
    PTZ_TRACKER_STATUS_READY = 0,
    PTZ_TRACKER_STATUS_SET_TARGET = 1,
    PTZ_TRACKER_STATUS_RUNNING = 2,
    PTZ_TRACKER_STATUS_RUNNING_CHANGING_POSTURE = 3,
    PTZ_TRACKER_STATUS_RUNNING_LOST = 4,
    PTZ_TRACKER_STATUS_RUNNING_FAILURE = 5
};

struct PtzTrackerArea {
    float centX = 0;
    float centY = 0;
    float sizeX = 0;
    float sizeY = 0;
};

struct PtzTrackerResult {
    PtzTrackerStatus status = PTZ_TRACKER_STATUS_READY;
    bool is_display = false;
    int32_t layerId = 0;
    PtzTrackerArea targetArea;
    PtzTrackerArea searchArea;
};

struct AutoTrackingInitParameter {
    int32_t processing_image_size_x;
    int32_t processing_image_size_y;
    int32_t max_number_of_particles;
    int32_t max_number_of_target_initial_samples;
    int32_t max_number_of_target_longterm_samples;
    int32_t max_number_of_target_shortterm_samples;
    int32_t max_number_of_background_initial_samples;
    int32_t max_number_of_background_longterm_samples;
    int32_t max_number_of_background_shortterm_samples;
    int32_t max_number_of_feature_in_pool;
    int32_t max_number_of_selected_features;
};

struct AutoTrackingSettingParameter {
    int32_t layerId;
    bool is_display_on;
    float target_size_x;
    float target_size_y;
};

struct AutoTrackingRunParameter {
    float prediction_area_x;
    float prediction_area_y;
    int32_t number_of_changing_longterm_background_samples;
    int32_t number_of_frame_interspace_for_longterm_background;
    int32_t max_number_of_new_select_features_per_frame;
    int32_t th_frame_of_unstable;
    int32_t th_frame_of_lost;
    int32_t th_initial_frame_of_forcestable;
    int32_t shift_bit_for_blend_likelihood;
    int32_t sigma_gain_for_stable;
    int32_t sigma_gain_for_add_sample;
};

enum AutoTrackingStatus {
    AUTO_TRACKING_STATUS_READY = 0,
    AUTO_TRACKING_STATUS_SET_TARGET = 1,
    AUTO_TRACKING_STATUS_RUNNING = 2,
    AUTO_TRACKING_STATUS_RUNNING_CHANGING_POSTURE = 3,
    AUTO_TRACKING_STATUS_RUNNING_LOST = 4,
    AUTO_TRACKING_STATUS_RUNNING_FAILURE = 5
};

enum AutoTrackingMode { AUTO_TRACKING_MODE_TRACKING = 0, AUTO_TRACKING_MODE_FRAMING = 1 };

// The tracked input, 0 to 5.
enum AutoTrackingInputSource {
    AUTO_TRACKING_INPUT_SOURCE_0 = 0,
    AUTO_TRACKING_INPUT_SOURCE_1 = 1,
    AUTO_TRACKING_INPUT_SOURCE_2 = 2,
    AUTO_TRACKING_INPUT_SOURCE_3 = 3,
    AUTO_TRACKING_INPUT_SOURCE_4 = 4,
    AUTO_TRACKING_INPUT_SOURCE_5 = 5
};

} // namespace PtzTracker
