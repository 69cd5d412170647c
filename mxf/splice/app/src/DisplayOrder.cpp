#include "DisplayOrder.h"

#include <wtqx/WTQXConstants.h>

#include <boost/make_shared.hpp>

#include <algorithm>

namespace {

// The headers read of a NAL unit lie in its first bytes; a slice's data is never copied.
std::size_t const HeaderBytes = 256;

} // namespace

// Exp-Golomb and fixed-width fields of a NAL unit's payload (emulation prevention removed).
class AVCDisplayOrder::Bits {
public:
    explicit Bits(std::vector<unsigned char> const& b) : b_(b) {}
    std::uint32_t bits(unsigned n) {
        std::uint32_t v = 0;
        for (unsigned i = 0; i < n; ++i) {
            if (at_ >= b_.size() * 8) {
                bad = true;
                return 0;
            }
            v = (v << 1) | ((b_[at_ / 8] >> (7 - at_ % 8)) & 1u);
            ++at_;
        }
        return v;
    }
    std::uint32_t ue() {
        unsigned zeros = 0;
        while (!bad && bits(1) == 0)
            if (++zeros > 31) {
                bad = true;
                return 0;
            }
        return zeros == 0 ? 0 : static_cast<std::uint32_t>((1ull << zeros) - 1 + bits(zeros));
    }
    bool bad = false;

private:
    std::vector<unsigned char> const& b_;
    std::size_t at_ = 0;
};

bool AVCDisplayOrder::add(unsigned char const* data, std::size_t size) {
    bool sliceSeen = false;
    std::int64_t poc = 0;
    bool known = false;
    for (std::size_t i = 0; i + 3 < size && !sliceSeen; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        std::size_t const start = i + 3;
        std::size_t end = start + 1;
        while (end + 2 < size && !(data[end] == 0 && data[end + 1] == 0 && data[end + 2] <= 1))
            ++end;
        if (end + 2 >= size)
            end = size;
        std::vector<unsigned char> rbsp;
        for (std::size_t k = start + 1; k < end && rbsp.size() < HeaderBytes; ++k) {
            if (k + 2 < end && data[k] == 0 && data[k + 1] == 0 && data[k + 2] == 3) {
                rbsp.push_back(0);
                rbsp.push_back(0);
                k += 2;
                continue;
            }
            rbsp.push_back(data[k]);
        }
        unsigned const type = data[start] & 0x1Fu;
        unsigned const refIdc = (data[start] >> 5) & 3u;
        Bits b(rbsp);
        if (type == 7) {
            readSPS(b);
        } else if (type == 1 || type == 5) {
            sliceSeen = true;
            known = readSlice(b, type == 5, refIdc, poc);
        }
        i = end - 1;
    }
    if (!known || !usable_) {
        period_.clear();
        return true;
    }
    period_.insert(std::upper_bound(period_.begin(), period_.end(), poc), poc);
    for (std::size_t k = 1; k < period_.size(); ++k) {
        std::int64_t const d = period_[k] - period_[k - 1];
        if (d == 0)
            return true; // not a frame order it can judge
        step_ = std::min(step_, d);
    }
    return period_.back() - period_.front() == step_ * static_cast<std::int64_t>(period_.size() - 1);
}

void AVCDisplayOrder::readSPS(Bits& b) {
    unsigned const profile = b.bits(8);
    b.bits(16); // constraint flags, level
    b.ue();     // seq_parameter_set_id
    if (profile == 100 || profile == 110 || profile == 122 || profile == 244 || profile == 44 || profile == 83 ||
        profile == 86 || profile == 118 || profile == 128 || profile == 138 || profile == 139 || profile == 134) {
        if (b.ue() == 3)
            separateColourPlane_ = b.bits(1) != 0;
        b.ue();     // bit_depth_luma_minus8
        b.ue();     // bit_depth_chroma_minus8
        b.bits(1);  // qpprime_y_zero_transform_bypass_flag
        if (b.bits(1) != 0) { // scaling matrices: not read here
            usable_ = false;
            return;
        }
    }
    frameNumBits_ = b.ue() + 4;
    pocType_ = b.ue();
    if (pocType_ == 0) {
        pocLsbBits_ = b.ue() + 4;
    } else if (pocType_ == 1) {
        usable_ = false;
        return;
    }
    b.ue();    // max_num_ref_frames
    b.bits(1); // gaps_in_frame_num_value_allowed_flag
    b.ue();    // pic_width_in_mbs_minus1
    b.ue();    // pic_height_in_map_units_minus1
    frameMbsOnly_ = b.bits(1) != 0;
    usable_ = !b.bad && frameNumBits_ <= 16 && pocLsbBits_ <= 16;
}

bool AVCDisplayOrder::readSlice(Bits& b, bool idr, unsigned refIdc, std::int64_t& poc) {
    if (!usable_)
        return false;
    b.ue(); // first_mb_in_slice
    b.ue(); // slice_type
    b.ue(); // pic_parameter_set_id
    if (separateColourPlane_)
        b.bits(2);
    b.bits(frameNumBits_);
    if (!frameMbsOnly_ && b.bits(1) != 0)
        return false; // fields: not judged here
    if (idr) {
        b.ue(); // idr_pic_id
        period_.clear();
        prevMsb_ = prevLsb_ = 0;
    }
    if (pocType_ != 0)
        return false; // output order is decoding order
    std::int64_t const lsb = b.bits(pocLsbBits_);
    if (b.bad)
        return false;
    std::int64_t const max = std::int64_t(1) << pocLsbBits_;
    std::int64_t msb = prevMsb_;
    if (lsb < prevLsb_ && prevLsb_ - lsb >= max / 2)
        msb = prevMsb_ + max;
    else if (lsb > prevLsb_ && lsb - prevLsb_ > max / 2)
        msb = prevMsb_ - max;
    poc = msb + lsb;
    if (refIdc != 0) {
        prevMsb_ = msb;
        prevLsb_ = lsb;
    }
    return true;
}

bool DisplayOrderKeeper::wholeAfter() {
    boost::shared_ptr<WTQXMasterMetadata> const m = source_.getMasterMetadata();
    if (!m)
        return true;
    if (m->getEssenceFormat() == ESSENCE_FORMAT_AVC && !source_.isCBEVideoEssence()) {
        boost::shared_ptr<WTQXSourceBuffer> const picture = source_.getAVCPictureElement();
        return avc_.add(picture->get(), picture->size());
    }
    return true;
}

boost::shared_ptr<void> DisplayOrderKeeper::hold() {
    return boost::make_shared<FileSource::HeldEditUnit>(source_.hold());
}

void DisplayOrderKeeper::serve(boost::shared_ptr<void> const& unit) {
    source_.serve(*static_cast<FileSource::HeldEditUnit const*>(unit.get()));
}
