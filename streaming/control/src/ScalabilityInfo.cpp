/*
 * Parses one SEI message of payload type 24, the SVC scalability information of H.264, into a
 * ScalabilityInfo. AvcParseSvcSei steps over the byte-coded header, then runs the helpers
 * SetParam1 to SetParam5 once for each layer and SetParam6 once after the last layer. The helpers
 * share one bit reader, and its position is what links them, so they must run in bitstream order;
 * flags stored by the first helper decide what the later ones read. List counts go through
 * readCount, which bounds them before a loop runs. If a check fails, the whole table is dropped
 * and kRefused is returned.
 */
#include <streaming_control/BitstreamReader.h>
#include <streaming_control/ScalabilityInfo.h>

namespace {

// The top bit is set, so as a 32-bit int this is -2147483644 and cannot be mistaken for the 0 of
// success.
constexpr int kRefused = static_cast<int>(0x80000004u);

// A count read from the message: false when it exceeds the limit or the bits ran out.
bool readCount(BitstreamReader& r, uint32_t& value, uint32_t limit, bool minus1) {
    const uint32_t v = r.get_ue();
    // Tested before v is used, because a number read past the end means nothing. On either failure
    // the caller's value stays untouched.
    if (r.IsReadOverRun())
        return false;
    // Widened to 64 bits before the 1 is added. A coded 0xFFFFFFFF becomes 4294967296 and fails
    // the limit; in 32 bits it would wrap to 0 and pass as an empty list.
    const uint64_t count = minus1 ? static_cast<uint64_t>(v) + 1 : v;
    if (count > limit)
        return false;
    value = static_cast<uint32_t>(count);
    return true;
}

// The fixed elements and the flags of one layer.
void AvcParseSvcSeiSetParam1(BitstreamReader& r, ScalabilityLayer& l) {
    // Each read moves the shared position, so these lines must keep their order, and none can be
    // dropped even if its field is of no interest.
    l.layer_id = r.get_ue();
    l.priority_id = static_cast<uint8_t>(r.GetBits(6));
    l.discardable_flag = r.GetBits(1);
    l.dependency_id = static_cast<uint8_t>(r.GetBits(3));
    l.quality_id = static_cast<uint8_t>(r.GetBits(4));
    l.temporal_id = static_cast<uint8_t>(r.GetBits(3));
    l.sub_pic_layer_flag = r.GetBits(1);
    l.sub_region_layer_flag = r.GetBits(1);
    l.iroi_division_info_present_flag = r.GetBits(1);
    l.profile_level_info_present_flag = r.GetBits(1);
    l.bitrate_info_present_flag = r.GetBits(1);
    l.frm_rate_info_present_flag = r.GetBits(1);
    l.frm_size_info_present_flag = r.GetBits(1);
    l.layer_dependency_info_present_flag = r.GetBits(1);
    l.parameter_sets_info_present_flag = r.GetBits(1);
    l.bitstream_restriction_info_present_flag = r.GetBits(1);
    l.exact_inter_layer_pred_flag = r.GetBits(1);
    // The bit is in the message only if one of these two flags is set. Reading it without them
    // would shift every later field of the layer by one bit.
    if (l.sub_pic_layer_flag || l.iroi_division_info_present_flag)
        l.exact_sample_value_match_flag = r.GetBits(1);
    l.layer_conversion_flag = r.GetBits(1);
    l.layer_output_flag = r.GetBits(1);
}

// Profile and level, bit rates, frame rate and size.
void AvcParseSvcSeiSetParam2(BitstreamReader& r, ScalabilityLayer& l) {
    // Neither this helper nor SetParam1 reports an overrun; the check at the end of SetParam3
    // covers their reads too.
    if (l.profile_level_info_present_flag)
        l.layer_profile_level_idc = r.GetBits(24);
    if (l.bitrate_info_present_flag) {
        l.avg_bitrate = static_cast<uint16_t>(r.GetBits(16));
        l.max_bitrate_layer = static_cast<uint16_t>(r.GetBits(16));
        l.max_bitrate_layer_representation = static_cast<uint16_t>(r.GetBits(16));
        l.max_bitrate_calc_window = static_cast<uint16_t>(r.GetBits(16));
    }
    if (l.frm_rate_info_present_flag) {
        l.constant_frm_rate_idc = static_cast<uint8_t>(r.GetBits(2));
        l.avg_frm_rate = static_cast<uint16_t>(r.GetBits(16));
    }
    // The region division also brings the frame size along, so the size can be there with its own
    // flag clear. Both values count macroblocks less one: a width of 1280 pixels is 80 macroblocks
    // and is stored as 79.
    if (l.frm_size_info_present_flag || l.iroi_division_info_present_flag) {
        l.frm_width_in_mbs_minus1 = r.get_ue();
        l.frm_height_in_mbs_minus1 = r.get_ue();
    }
}

// Sub-region, region of interest and the interactive region division.
bool AvcParseSvcSeiSetParam3(BitstreamReader& r, ScalabilityLayer& l) {
    if (l.sub_region_layer_flag) {
        l.base_region_layer_id = r.get_ue();
        l.dynamic_rect_flag = r.GetBits(1);
        // A dynamic rectangle has no coordinates in the message, so the four fields below keep
        // their initial values.
        if (!l.dynamic_rect_flag) {
            l.horizontal_offset = static_cast<uint16_t>(r.GetBits(16));
            l.vertical_offset = static_cast<uint16_t>(r.GetBits(16));
            l.region_width = static_cast<uint16_t>(r.GetBits(16));
            l.region_height = static_cast<uint16_t>(r.GetBits(16));
        }
    }
    if (l.sub_pic_layer_flag)
        l.roi_id = r.get_ue();
    if (l.iroi_division_info_present_flag) {
        l.iroi_grid_flag = r.GetBits(1);
        if (l.iroi_grid_flag) {
            l.grid_width_in_mbs_minus1 = r.get_ue();
            l.grid_height_in_mbs_minus1 = r.get_ue();
        } else {
            // One region per macroblock at most; bounded like the layer lists.
            uint32_t count = 0;
            // The count is coded less one, so a coded 0 means one region and the list cannot be
            // empty here.
            if (!readCount(r, count, ScalabilityInfo::kMaxDependentLayers, true))
                return false;
            // The overrun test stops a truncated message early instead of filling the list up to
            // count. The entry that hit the end is still pushed, but the return below then reports
            // failure and the caller discards it.
            for (uint32_t j = 0; j < count && !r.IsReadOverRun(); ++j) {
                ScalabilityLayer::Roi roi{};
                roi.first_mb_in_roi = r.get_ue();
                roi.roi_width_in_mbs_minus1 = r.get_ue();
                roi.roi_height_in_mbs_minus1 = r.get_ue();
                l.rois.push_back(roi);
            }
        }
    }
    return !r.IsReadOverRun();
}

// Layer dependencies and parameter sets, copied from an earlier layer where the message says so.
bool AvcParseSvcSeiSetParam4(BitstreamReader& r, std::vector<ScalabilityLayer>& layers, size_t i) {
    // The helper gets the whole vector because it may copy from an earlier layer. This reference
    // stays valid since nothing is added to layers in here.
    ScalabilityLayer& l = layers[i];
    uint32_t count = 0;
    if (l.layer_dependency_info_present_flag) {
        // This count is coded as it is, so 0 is allowed and means no direct dependency.
        if (!readCount(r, count, ScalabilityInfo::kMaxDependentLayers, false))
            return false;
        for (uint32_t j = 0; j < count; ++j)
            l.directly_dependent_layer_id_delta_minus1.push_back(r.get_ue());
    } else {
        l.layer_dependency_info_src_layer_id_delta = r.get_ue();
        const uint32_t delta = l.layer_dependency_info_src_layer_id_delta;
        // The delta counts back from this layer: with i = 3 and delta = 2 the list comes from
        // layers[1]. A delta of 0 would name the layer itself, and one above i would make the
        // unsigned index wrap; for both the list stays empty and parsing goes on. Earlier layers
        // have already resolved their own copies, so one step back is enough.
        if (delta >= 1 && delta <= i)
            l.directly_dependent_layer_id_delta_minus1 =
                layers[i - delta].directly_dependent_layer_id_delta_minus1;
    }
    if (l.parameter_sets_info_present_flag) {
        if (!readCount(r, count, ScalabilityInfo::kMaxSequenceSets, false))
            return false;
        for (uint32_t j = 0; j < count; ++j)
            l.seq_parameter_set_id_delta.push_back(r.get_ue());
        if (!readCount(r, count, ScalabilityInfo::kMaxSequenceSets, false))
            return false;
        for (uint32_t j = 0; j < count; ++j)
            l.subset_seq_parameter_set_id_delta.push_back(r.get_ue());
        // Unlike the two counts before it, this one is coded less one, so a layer that lists its
        // sets has at least one picture parameter set.
        if (!readCount(r, count, ScalabilityInfo::kMaxPictureSets, true))
            return false;
        for (uint32_t j = 0; j < count; ++j)
            l.pic_parameter_set_id_delta.push_back(r.get_ue());
    } else {
        l.parameter_sets_info_src_layer_id_delta = r.get_ue();
        const uint32_t delta = l.parameter_sets_info_src_layer_id_delta;
        // Same range rule as for the dependencies. The three lists are taken from one source layer
        // together, so they always match each other.
        if (delta >= 1 && delta <= i) {
            const ScalabilityLayer& src = layers[i - delta];
            l.seq_parameter_set_id_delta = src.seq_parameter_set_id_delta;
            l.subset_seq_parameter_set_id_delta = src.subset_seq_parameter_set_id_delta;
            l.pic_parameter_set_id_delta = src.pic_parameter_set_id_delta;
        }
    }
    return !r.IsReadOverRun();
}

// Bitstream restrictions and layer conversion.
void AvcParseSvcSeiSetParam5(BitstreamReader& r, ScalabilityLayer& l) {
    if (l.bitstream_restriction_info_present_flag) {
        l.motion_vectors_over_pic_boundaries_flag = r.GetBits(1);
        l.max_bytes_per_pic_denom = r.get_ue();
        l.max_bits_per_mb_denom = r.get_ue();
        l.log2_max_mv_length_horizontal = r.get_ue();
        l.log2_max_mv_length_vertical = r.get_ue();
        l.max_num_reorder_frames = r.get_ue();
        l.max_dec_frame_buffering = r.get_ue();
    }
    if (l.layer_conversion_flag) {
        l.conversion_type_idc = r.get_ue();
        // There are exactly two slots, each with its own flag. A slot with a clear flag has no
        // further bits and keeps its initial values.
        for (int j = 0; j < 2; ++j) {
            l.rewriting_info_flag[j] = r.GetBits(1);
            if (l.rewriting_info_flag[j]) {
                l.rewriting_profile_level_idc[j] = r.GetBits(24);
                l.rewriting_avg_bitrate[j] = static_cast<uint16_t>(r.GetBits(16));
                l.rewriting_max_bitrate[j] = static_cast<uint16_t>(r.GetBits(16));
            }
        }
    }
}

// The priority-layer information and the priority-id setting URI.
bool AvcParseSvcSeiSetParam6(BitstreamReader& r, ScalabilityInfo& info) {
    if (info.priority_layer_info_present_flag) {
        uint32_t dependencies = 0;
        if (!readCount(r, dependencies, ScalabilityInfo::kMaxPriorityDependencies, true))
            return false;
        for (uint32_t i = 0; i < dependencies; ++i) {
            PriorityDependency d;
            d.pr_dependency_id = static_cast<uint8_t>(r.GetBits(3));
            uint32_t count = 0;
            if (!readCount(r, count, ScalabilityInfo::kMaxPriorityLayers, true))
                return false;
            for (uint32_t j = 0; j < count; ++j) {
                PriorityLayer p{};
                p.pr_id = r.get_ue();
                p.pr_profile_level_idc = r.GetBits(24);
                p.pr_avg_bitrate = static_cast<uint16_t>(r.GetBits(16));
                p.pr_max_bitrate = static_cast<uint16_t>(r.GetBits(16));
                d.layers.push_back(p);
            }
            // Added only once its layers are all read. The entry is local to this pass, so its
            // list can be moved instead of copied.
            info.priorityLayers.push_back(std::move(d));
        }
    }
    if (info.priority_id_setting_flag) {
        // The closing zero is stored too, so "abc" gives four bytes. A text that reaches
        // kMaxUriBytes without a zero ends the loop without an error; nothing is read from the
        // message after it.
        while (info.priority_id_setting_uri.size() < ScalabilityInfo::kMaxUriBytes) {
            const uint8_t byte = static_cast<uint8_t>(r.GetBits(8));
            if (r.IsReadOverRun())
                return false;
            info.priority_id_setting_uri.push_back(byte);
            if (byte == 0)
                break;
        }
    }
    return !r.IsReadOverRun();
}

} // namespace

// Returns 0 with a filled table for payload type 24, but also 0 with a freshly constructed table
// for other types, so 0 alone does not tell the caller that layers were found. On refusal the
// table is null, and what it held before the call is gone in every case but a null table argument.
int AvcParseSvcSei(const uint8_t* data, unsigned length, std::unique_ptr<ScalabilityInfo>* table) {
    if (!table)
        return kRefused;
    table->reset(new ScalabilityInfo());
    unsigned pos = 0;
    // payloadType and payloadSize: runs of 0xFF plus the first byte that is not.
    unsigned payloadType = 0;
    // The first pass reads the type and the second steps over the size. The bytes FF FF 05 add up
    // to 255 + 255 + 5 = 515; type 24 is the single byte 0x18.
    for (int field = 0; field < 2; ++field) {
        unsigned value = 0;
        while (true) {
            // Null data is refused here in the same way as a header that ends too soon.
            if (!data || pos >= length) {
                table->reset();
                return kRefused;
            }
            const uint8_t byte = data[pos++];
            value += byte;
            if (byte != 0xFF)
                break;
        }
        if (field == 0)
            payloadType = value;
    }
    if (payloadType != 24)
        return 0;

    BitstreamReader r;
    // The header loop leaves pos at most equal to length, so the subtraction cannot wrap.
    r.SetData(data + pos, static_cast<int>(length - pos));
    ScalabilityInfo& info = **table;
    info.temporal_id_nesting_flag = r.GetBits(1);
    info.priority_layer_info_present_flag = r.GetBits(1);
    info.priority_id_setting_flag = r.GetBits(1);
    uint32_t layers = 0;
    bool ok = readCount(r, layers, ScalabilityInfo::kMaxLayers, true);
    for (uint32_t i = 0; ok && i < layers; ++i) {
        // Appended before its fields are read, because SetParam4 finds the layer by index i.
        // Growth may move the earlier layers, so no reference to a layer may be kept from one pass
        // to the next.
        info.layers.emplace_back();
        AvcParseSvcSeiSetParam1(r, info.layers.back());
        AvcParseSvcSeiSetParam2(r, info.layers.back());
        ok = AvcParseSvcSeiSetParam3(r, info.layers.back()) && AvcParseSvcSeiSetParam4(r, info.layers, i);
        if (ok)
            AvcParseSvcSeiSetParam5(r, info.layers.back());
        // SetParam5 returns nothing, so its reads are checked here, before another layer is added.
        ok = ok && !r.IsReadOverRun();
    }
    ok = ok && AvcParseSvcSeiSetParam6(r, info);
    if (!ok) {
        // The reference info dangles from here on; a half-read table never reaches the caller.
        table->reset();
        return kRefused;
    }
    return 0;
}
