#include "EditUnitWriter.h"

#include <exception>

EditUnitWriter::EditUnitWriter(boost::shared_ptr<MXFGCStructureHandler> target,
                               boost::shared_ptr<WTQXDriver> driver, boost::shared_ptr<WTQXWriter> writer,
                               std::int64_t limit)
    : target_(std::move(target)), driver_(std::move(driver)), writer_(std::move(writer)), limit_(limit) {}

namespace {

// Edit units held back without display order becoming whole: beyond them the pictures are taken as
// they come (a stream the keeper cannot read must not hold the whole file in memory).
std::size_t const MaxHeld = 256;

} // namespace

void EditUnitWriter::writeEditUnit() {
    if (!pending_)
        return;
    pending_ = false;
    if (!keeper_ || (held_.empty() && pendingWhole_)) {
        writeOne();
        whole_ = lastEditUnit_ + 1;
        return;
    }
    held_.push_back(keeper_->hold());
    if (!pendingWhole_ && held_.size() < MaxHeld)
        return;
    std::vector<boost::shared_ptr<void>> units;
    units.swap(held_);
    for (auto const& unit : units) {
        keeper_->serve(unit);
        writeOne();
    }
    whole_ = lastEditUnit_ + 1;
}

void EditUnitWriter::writeOne() {
    ++lastEditUnit_;
    if (lastEditUnit_ == 0)
        driver_->start(writer_);
    if (limit_ != -1 && lastEditUnit_ >= limit_) {
        --lastEditUnit_; // not written
        throw max_edit_units_exception();
    }
    try {
        driver_->writeEditUnit();
    } catch (...) {
        --lastEditUnit_; // the edit unit did not verify
        throw;
    }
    if (observer_)
        observer_();
}

void EditUnitWriter::startEditUnit() {
    try {
        writeEditUnit();
    } catch (std::exception const& e) {
        throw write_exception(e.what());
    }
    target_->startEditUnit();
}

void EditUnitWriter::endEditUnit() {
    target_->endEditUnit();
    pendingWhole_ = keeper_ ? keeper_->wholeAfter() : true;
    pending_ = true;
}

void EditUnitWriter::startEssence(unsigned long kagSize) {
    target_->startEssence(kagSize);
}
void EditUnitWriter::endEssence() {
    target_->endEssence();
}
void EditUnitWriter::startSlice() {
    target_->startSlice();
}
void EditUnitWriter::endSlice() {
    target_->endSlice();
}
void EditUnitWriter::startCBEDelta(unsigned long size) {
    target_->startCBEDelta(size);
}
void EditUnitWriter::endCBEDelta() {
    target_->endCBEDelta();
}
void EditUnitWriter::startVBEDelta(unsigned long alignment) {
    target_->startVBEDelta(alignment);
}
void EditUnitWriter::endVBEDelta() {
    target_->endVBEDelta();
}

void EditUnitWriter::runIn(unsigned long) {}
void EditUnitWriter::startStream() {}
void EditUnitWriter::endStream(bool) {}
void EditUnitWriter::startPartition(KLVKey const&, MXFPartitionValue const&, unsigned long) {
    writeEditUnit();
}
void EditUnitWriter::endPartition(KLVKey const&) {}
void EditUnitWriter::randomIndex(MXFRandomIndex const&) {}
