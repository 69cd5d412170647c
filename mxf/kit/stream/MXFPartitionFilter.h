// Bounds a read to a slice of a file: events pass until an element would start at or after the stop
// position, or a partition pack begins; then the target's stream is ended and the read is stopped by
// throwing. An element that starts before the stop position is passed on whole.
#pragma once

#include <wtqx/KLVFilter.h>

#include <cstdint>
#include <ios>

class MXFPartitionFilter : public KLVFilter {
public:
    // Thrown by value to stop a read; not a std::exception, so that only this filter's users catch it.
    class exception {};
    class StopPosition : public exception {};
    class EndPartition : public exception {};

    explicit MXFPartitionFilter(int64_t stopPosition);
    MXFPartitionFilter(KLVHandler* target, int64_t stopPosition);
    ~MXFPartitionFilter() override;
    KLV_HANDLER_EVENTS

    // Where the last element ended (or the stream started).
    virtual std::streampos getPosition() const { return position_; }

private:
    bool beforeStop() const;
    [[noreturn]] void stop();
    void record();

    Locator const* locator_ = nullptr;
    int64_t stopPosition_;
    std::streampos position_ = std::streampos(std::streamoff(-1));
    bool started_ = false;
};
