#include "EditUnitWriter.h"

#include <exception>

EditUnitWriter::EditUnitWriter(boost::shared_ptr<MXFGCStructureHandler> target,
                               boost::shared_ptr<WTQXDriver> driver, boost::shared_ptr<WTQXWriter> writer,
                               std::int64_t limit)
    : target_(std::move(target)), driver_(std::move(driver)), writer_(std::move(writer)), limit_(limit) {}

void EditUnitWriter::writeEditUnit() {
    if (!pending_)
        return;
    ++lastEditUnit_;
    if (lastEditUnit_ == 0)
        driver_->start(writer_);
    if (limit_ != -1 && lastEditUnit_ >= limit_) {
        --lastEditUnit_; // not written
        pending_ = false;
        throw max_edit_units_exception();
    }
    try {
        driver_->writeEditUnit();
    } catch (...) {
        --lastEditUnit_; // the edit unit did not verify
        pending_ = false;
        throw;
    }
    pending_ = false;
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
