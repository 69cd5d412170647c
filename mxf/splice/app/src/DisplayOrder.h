// Where an interrupted file may end so that the kit's index names no picture beyond it: after a
// picture when every picture so far has its place in display order among them. The file source's
// H.264 pictures are read for it; edit units after such a place wait. (Long-GOP MPEG-2 ends
// anywhere: the kit's index shows an anchor whose B pictures never came after those that did.)
#pragma once

#include "EditUnitWriter.h"
#include "FileSource.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

// H.264: whole when the picture order counts of the current period (since the last IDR picture) leave
// no gap: they follow each other in steps of 2 (a frame), or of the smallest step the stream has
// shown. Streams it cannot read (picture order count type 1, scaling matrices in the sequence
// parameter set, fields) end anywhere, as the kit's index then orders only what the file holds.
class AVCDisplayOrder {
public:
    // One more access unit in stored order: whether display order is whole after it.
    bool add(unsigned char const* data, std::size_t size);

private:
    class Bits;
    void readSPS(Bits& b);
    bool readSlice(Bits& b, bool idr, unsigned refIdc, std::int64_t& poc);

    bool usable_ = false;
    bool separateColourPlane_ = false;
    bool frameMbsOnly_ = true;
    unsigned frameNumBits_ = 4, pocType_ = 0, pocLsbBits_ = 4;
    std::int64_t prevMsb_ = 0, prevLsb_ = 0;
    std::int64_t step_ = 2;
    std::vector<std::int64_t> period_; // sorted
};

// The keeper the run gives its edit unit writer.
class DisplayOrderKeeper : public EditUnitKeeper {
public:
    explicit DisplayOrderKeeper(FileSource& source) : source_(source) {}
    bool wholeAfter() override;
    boost::shared_ptr<void> hold() override;
    void serve(boost::shared_ptr<void> const& unit) override;

private:
    FileSource& source_;
    AVCDisplayOrder avc_;
};
