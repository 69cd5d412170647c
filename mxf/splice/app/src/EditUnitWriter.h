// Between the kit's reader and the file source: passes the edit unit structure on and, each time an
// edit unit is complete, has the driver write it through the verifying writer, one edit unit behind
// the reader.
#pragma once

#include <wtqx/MXFGCHandlers.h>
#include <wtqx/MXFStructureHandler.h>
#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXWriter.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// What the writer needs to hold edit units back while their pictures' display order is not whole (a
// long-GOP anchor picture whose B pictures have not come yet): whether it is whole after the edit unit
// the source holds now, a copy of that edit unit, and the copy served again.
class EditUnitKeeper {
public:
    virtual ~EditUnitKeeper() = default;
    // Asked once for each complete edit unit, in order.
    virtual bool wholeAfter() = 0;
    virtual boost::shared_ptr<void> hold() = 0;
    virtual void serve(boost::shared_ptr<void> const& unit) = 0;
};

class EditUnitWriter : public MXFGCStructureHandler, public MXFStructureHandler {
public:
    // A failure of the driver or of the verifying writer while an edit unit was written.
    class write_exception : public std::runtime_error {
    public:
        explicit write_exception(std::string const& message)
            : std::runtime_error("Write error: " + message) {}
    };
    // The limit of edit units was reached; outside the standard hierarchy on purpose.
    class max_edit_units_exception {};

    // limit -1: no limit.
    EditUnitWriter(boost::shared_ptr<MXFGCStructureHandler> target, boost::shared_ptr<WTQXDriver> driver,
                   boost::shared_ptr<WTQXWriter> writer, std::int64_t limit);

    std::int64_t editUnitsWritten() const { return lastEditUnit_ + 1; }
    // An edit unit whose every element arrived waits to be written (the reader stopped after it).
    bool pending() const { return pending_; }
    // Writes the waiting edit unit (or holds it back); a failure leaves it unwritten and passes on.
    void writePending() { writeEditUnit(); }
    // With a keeper, edit units are written only up to where display order is whole; the others wait
    // (and are never written when the file ends first). Not owned.
    void setKeeper(EditUnitKeeper* keeper) { keeper_ = keeper; }
    // Edit units written up to the last place where display order is whole (all of them, unless the
    // edit units after such a place failed part of the way).
    std::int64_t wholeEditUnitsWritten() const { return whole_; }
    // Edit units held back so far.
    std::size_t heldBack() const { return held_.size(); }
    // Called after each edit unit the driver wrote (the run notes where it ends).
    void setWrittenObserver(std::function<void()> observer) { observer_ = std::move(observer); }

    // MXFGCStructureHandler
    void startEssence(unsigned long kagSize) override;
    void endEssence() override;
    void startEditUnit() override;
    void endEditUnit() override;
    void startSlice() override;
    void endSlice() override;
    void startCBEDelta(unsigned long size) override;
    void endCBEDelta() override;
    void startVBEDelta(unsigned long alignment) override;
    void endVBEDelta() override;

    // MXFStructureHandler
    void runIn(unsigned long length) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;

private:
    void writeEditUnit();
    void writeOne();

    boost::shared_ptr<MXFGCStructureHandler> target_;
    boost::shared_ptr<WTQXDriver> driver_;
    boost::shared_ptr<WTQXWriter> writer_;
    std::int64_t limit_;
    std::int64_t lastEditUnit_ = -1;
    bool pending_ = false;
    std::function<void()> observer_;
    EditUnitKeeper* keeper_ = nullptr;
    bool pendingWhole_ = true;
    std::int64_t whole_ = 0;
    std::vector<boost::shared_ptr<void>> held_;
};
