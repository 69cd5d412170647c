// The layer table of one H.264 scalability information SEI message (ITU-T H.264 Annex G), in the
// standard's element names, read for diagnostics only. The message comes from the encoder's parameter
// sets, which arrive over the media graph like any outside bytes: every count is checked against the
// standard's limits (256 layers, 256 dependent layers, 32 sequence and 32 subset sequence parameter
// sets, 256 picture parameter sets, 16 x 64 priority layers, a 20-byte URI) and a message that
// exceeds one, or ends early, is refused whole.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class BitstreamReader;

struct ScalabilityLayer {
    uint32_t layer_id = 0;
    uint8_t priority_id = 0;
    bool discardable_flag = false;
    uint8_t dependency_id = 0;
    uint8_t quality_id = 0;
    uint8_t temporal_id = 0;
    bool sub_pic_layer_flag = false;
    bool sub_region_layer_flag = false;
    bool iroi_division_info_present_flag = false;
    bool profile_level_info_present_flag = false;
    bool bitrate_info_present_flag = false;
    bool frm_rate_info_present_flag = false;
    bool frm_size_info_present_flag = false;
    bool layer_dependency_info_present_flag = false;
    bool parameter_sets_info_present_flag = false;
    bool bitstream_restriction_info_present_flag = false;
    bool exact_inter_layer_pred_flag = false;
    bool exact_sample_value_match_flag = false;
    bool layer_conversion_flag = false;
    bool layer_output_flag = false;
    uint32_t layer_profile_level_idc = 0;
    uint16_t avg_bitrate = 0;
    uint16_t max_bitrate_layer = 0;
    uint16_t max_bitrate_layer_representation = 0;
    uint16_t max_bitrate_calc_window = 0;
    uint8_t constant_frm_rate_idc = 0;
    uint16_t avg_frm_rate = 0;
    uint32_t frm_width_in_mbs_minus1 = 0;
    uint32_t frm_height_in_mbs_minus1 = 0;
    uint32_t base_region_layer_id = 0;
    bool dynamic_rect_flag = false;
    uint16_t horizontal_offset = 0, vertical_offset = 0, region_width = 0, region_height = 0;
    uint32_t roi_id = 0;
    bool iroi_grid_flag = false;
    uint32_t grid_width_in_mbs_minus1 = 0, grid_height_in_mbs_minus1 = 0;
    struct Roi {
        uint32_t first_mb_in_roi, roi_width_in_mbs_minus1, roi_height_in_mbs_minus1;
    };
    std::vector<Roi> rois;
    std::vector<uint32_t> directly_dependent_layer_id_delta_minus1;
    uint32_t layer_dependency_info_src_layer_id_delta = 0;
    std::vector<uint32_t> seq_parameter_set_id_delta;
    std::vector<uint32_t> subset_seq_parameter_set_id_delta;
    std::vector<uint32_t> pic_parameter_set_id_delta;
    uint32_t parameter_sets_info_src_layer_id_delta = 0;
    bool motion_vectors_over_pic_boundaries_flag = false;
    uint32_t max_bytes_per_pic_denom = 0, max_bits_per_mb_denom = 0;
    uint32_t log2_max_mv_length_horizontal = 0, log2_max_mv_length_vertical = 0;
    uint32_t max_num_reorder_frames = 0, max_dec_frame_buffering = 0;
    uint32_t conversion_type_idc = 0;
    bool rewriting_info_flag[2] = {false, false};
    uint32_t rewriting_profile_level_idc[2] = {0, 0};
    uint16_t rewriting_avg_bitrate[2] = {0, 0};
    uint16_t rewriting_max_bitrate[2] = {0, 0};
};

struct PriorityLayer {
    uint32_t pr_id;
    uint32_t pr_profile_level_idc;
    uint16_t pr_avg_bitrate;
    uint16_t pr_max_bitrate;
};

struct PriorityDependency {
    uint8_t pr_dependency_id;
    std::vector<PriorityLayer> layers;
};

struct ScalabilityInfo {
    static constexpr unsigned kMaxLayers = 256;
    static constexpr unsigned kMaxDependentLayers = 256;
    static constexpr unsigned kMaxSequenceSets = 32;
    static constexpr unsigned kMaxPictureSets = 256;
    static constexpr unsigned kMaxPriorityDependencies = 16;
    static constexpr unsigned kMaxPriorityLayers = 64;
    static constexpr unsigned kMaxUriBytes = 20;

    bool temporal_id_nesting_flag = false;
    bool priority_layer_info_present_flag = false;
    bool priority_id_setting_flag = false;
    std::vector<ScalabilityLayer> layers;
    std::vector<PriorityDependency> priorityLayers;
    std::vector<uint8_t> priority_id_setting_uri;
};

// Parses an SEI NAL unit's payload (without its header byte). 0 with *table set when the payload is a
// scalability message (an empty table for another payload type); 0x80000004 with *table null when the
// bytes run out or a count exceeds its limit.
int AvcParseSvcSei(const uint8_t* data, unsigned length, std::unique_ptr<ScalabilityInfo>* table);
