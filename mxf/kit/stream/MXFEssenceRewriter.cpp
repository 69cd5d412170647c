// The in-place rewriter's share for edit units: each new system item or essence element is written
// over the stored one, padded with a fill item to the stored element's space.
#include "KLVReader.h"
#include "MXFPartitionFilter.h"
#include "MXFRewriter.h"
#include <wtqx/KLVCoding.h>

// System elements run through a chain: systemCoder_ into systemFiller_, then through
// systemMonitor_ to systemWriter_ and the memory buffer. startSystemItem may point the monitor at
// systemGuard_ instead, and so at the file.
MXFEssenceRewriter::MXFEssenceRewriter(MXFRewriter& owner)
    : owner_(owner), fileWriter_(owner.getFile()), systemGuard_(&fileWriter_), systemWriter_(systemBuffer_),
      systemMonitor_(&systemWriter_), systemFiller_(&systemMonitor_), systemCoder_(systemFiller_) {}

MXFEssenceRewriter::~MXFEssenceRewriter() = default;

// Just records the target; the file is not touched until startEditUnit. A bodySID of 0 asks for
// the first body found, and systemDirect chooses between writing system elements straight to the
// file and collecting them in memory first.
void MXFEssenceRewriter::seekEditUnit(uint32_t bodySID, int64_t editUnit, bool systemDirect) {
    util::assertion_check(!inEditUnit_, "not in edit unit");
    bodySID_ = bodySID;
    editUnit_ = editUnit;
    systemDirect_ = systemDirect;
}

// The value 0x80 stands for keeping the stored element's length form. startEditUnit goes back to
// it, so another form has to be set after startEditUnit, again for each edit unit.
void MXFEssenceRewriter::changeBERLengthForm(unsigned char form) {
    berForm_ = form;
}

void MXFEssenceRewriter::startEditUnit() {
    util::assertion_check(!inEditUnit_, "not in edit unit");
    MXFPartitionIndex& partitions = owner_.getPartitions();
    if (bodySID_ == 0) {
        for (auto const& e : partitions.entries)
            if (e.value.bodySID != 0) {
                bodySID_ = e.value.bodySID;
                break;
            }
        util::assertion_check(bodySID_ != 0, "found partition with essence (non-zero bodySID)");
    }
    editUnitFileOffset_ = owner_.getCalculator().fileOffset(bodySID_, editUnit_);
    berForm_ = 0x80;
    elements_.clear();
    fills_.clear();
    systemItemStarted_ = false;

    // Learn the stored edit unit's layout, offsets counted from its first byte; the read stops after
    // one edit unit, or where the partition's body ends.
    std::iostream& file = owner_.getFile();
    owner_.seek(editUnitFileOffset_, "seek ok");
    std::unique_ptr<MXFGCSplitter> splitter(owner_.createSplitter());
    EndEditUnitThrower thrower;
    std::vector<MXFRecordedElement> system;
    MXFGCSystemOffsetGrabber systemRecorder(splitter.get(), system);
    KLVFillItemOffsetGrabber fillGrabber(&systemRecorder, fills_);
    MXFPartitionFilter bounds(&fillGrabber, -1);
    // Data pass from the reader through this monitor, the partition bounds and the two grabbers to
    // the splitter. The monitor comes first so that its locator counts from the first byte of the
    // edit unit.
    KLVMonitor monitor(&bounds);
    MXFGCKeyOffetGrabber keyGrabber(monitor.getLocator(), elements_);
    splitter->setStructureHandler(&thrower);
    splitter->setSystemHandler(&systemRecorder);
    splitter->setEssenceHandler(&keyGrabber);
    GenericKLVReader reader(&monitor);
    try {
        reader.read(file);
    } catch (EndEditUnitThrower::exception const&) {
    } catch (MXFPartitionFilter::exception const&) {
    }
    // Reading up to the end of the file leaves error bits set, and with them later seeks and
    // writes on the same stream would fail.
    file.clear();

    // Lengths read from the file bound nothing by themselves: what is rewritten must lie inside the
    // stored edit unit.
    editUnitLimit_ = owner_.fileSize();
    // The start of the next edit unit is the tighter limit. If the calculator fails an assertion
    // because it has no such unit, the file size stays the limit.
    try {
        uint64_t const next = owner_.getCalculator().fileOffset(bodySID_, editUnit_ + 1);
        if (next > editUnitFileOffset_ && next < editUnitLimit_)
            editUnitLimit_ = next;
    } catch (util::assertion_failure const&) {
    }
    systemItemLength_ = 0;
    if (!system.empty()) {
        util::assertion_check(system.front().offset == 0, "system item at start of edit unit");
        // The recorded length here spans the whole element with key and length field, unlike the
        // stored length in space(), which counts the value alone. A fill item that starts right at
        // the end adds its room.
        uint64_t const end = fileOffsetSum({uint64_t(system.back().offset), system.back().length});
        systemItemLength_ = end;
        for (auto const& f : fills_)
            if (f.offset >= 0 && uint64_t(f.offset) == end)
                systemItemLength_ = fileOffsetSum({systemItemLength_, f.length});
        util::assertion_check(fileOffsetSum({editUnitFileOffset_, systemItemLength_}) <= editUnitLimit_,
                              "element within edit unit");
    }
    inEditUnit_ = true;
}

void MXFEssenceRewriter::endEditUnit() {
    util::assertion_check(inEditUnit_, "in edit unit");
    // Cleared before the system item is completed, so a failed write still leaves the rewriter
    // ready for another seekEditUnit.
    inEditUnit_ = false;
    completeSystemItem();
    // A sequential rewrite therefore needs no seekEditUnit between units.
    ++editUnit_;
    util::assertion_check(owner_.getFile().good(), "write ok");
}

bool MXFEssenceRewriter::wantsSystemElement(KLVKey const&) {
    util::assertion_check(inEditUnit_, "in edit unit");
    util::assertion_check(systemItemLength_ != 0, "system item exists");
    return true;
}

// Runs on the first system element of the edit unit and returns at once for later ones, so that
// all of them share one padded item.
void MXFEssenceRewriter::startSystemItem() {
    util::assertion_check(inEditUnit_, "in edit unit");
    util::assertion_check(systemItemLength_ != 0, "system item exists");
    if (systemItemStarted_)
        return;
    systemMonitor_.resetPosition();
    if (systemDirect_) {
        systemGuard_.setLimit(systemItemLength_);
        systemMonitor_.setHandler(&systemGuard_);
        owner_.seek(editUnitFileOffset_, "seek ok");
    } else {
        // The fill item's key mode belongs to the stream, so the buffer has to take over the
        // file's mode to produce the same fill key.
        setFillItemKeyMode(systemBuffer_, getFillItemKeyMode(owner_.getFile()));
        systemBuffer_.str("");
        systemBuffer_.clear();
        systemMonitor_.setHandler(&systemWriter_);
    }
    systemFiller_.setPadding(PadToLength, 0, systemItemLength_);
    systemFiller_.setLocator(systemMonitor_.getLocator());
    systemFiller_.startStream(true);
    systemFiller_.changeBERLengthForm(0x83);
    systemFiller_.startFilledItem();
    systemItemStarted_ = true;
}

// Ends the item with the fill that brings it to systemItemLength_. It does nothing if no item was
// started, so element(), wantsEssence and endEditUnit call it without asking.
void MXFEssenceRewriter::completeSystemItem() {
    if (!systemItemStarted_)
        return;
    systemItemStarted_ = false;
    try {
        systemFiller_.endFilledItem();
    } catch (...) {
        systemFiller_.endStream(true);
        throw;
    }
    systemFiller_.endStream(false);
    // The buffered item reaches the file in one write after padding has succeeded; an exception
    // above leaves the stored bytes as they were.
    if (!systemDirect_)
        owner_.writeAt(editUnitFileOffset_, systemBuffer_.str(), "seek ok");
    else {
        owner_.getFile().flush();
        util::assertion_check(!owner_.getFile().fail(), "write ok");
    }
}

void MXFEssenceRewriter::localSetElement(KLVKey const& key, MXFGCLocalItems const& items) {
    startSystemItem();
    systemCoder_.localSetElement(key, items);
}

void MXFEssenceRewriter::fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) {
    startSystemItem();
    systemCoder_.fixedPackElement(key, value);
}

void MXFEssenceRewriter::variablePackElement(KLVKey const& key,
                                             std::vector<std::vector<unsigned char>> const& items) {
    startSystemItem();
    systemCoder_.variablePackElement(key, items);
}

// Finds the room the stored element offers: key, length field and value, plus a fill item directly
// behind. A 1000-byte value with a 4-byte length field and a 1028-byte fill item gives 16 + 4 +
// 1000 + 1028 = 2048 bytes.
uint64_t MXFEssenceRewriter::space(KLVKey const& key, uint64_t size, unsigned char& form,
                                   MXFEssenceElementOffset& stored) const {
    util::assertion_check(inEditUnit_, "in edit unit");
    auto const found = elements_.find(key);
    util::assertion_check(found != elements_.end(), "track exists");
    stored = found->second;
    util::assertion_check(stored.offset >= 0, "element within edit unit");
    uint64_t room = fileOffsetSum({16, getBERLengthSize(stored.form), stored.length});
    uint64_t const after = fileOffsetSum({uint64_t(stored.offset), room});
    for (auto const& f : fills_)
        if (f.offset >= 0 && uint64_t(f.offset) == after) {
            room = fileOffsetSum({room, f.length});
            break;
        }
    util::assertion_check(fileOffsetSum({editUnitFileOffset_, uint64_t(stored.offset), room}) <=
                              editUnitLimit_,
                          "element within edit unit");
    form = berForm_ == 0x80 ? stored.form : berForm_;
    uint64_t const length = 16 + getBERLengthSize(form) + size;
    // Either the new element fits exactly or at least 20 bytes are left, since a fill item needs
    // 16 bytes of key and 4 of length. In 2048 bytes an element may take 2048 or up to 2028, but
    // not 2040. Testing room first keeps the unsigned subtraction from wrapping.
    if (length != room)
        util::assertion_check(room >= 20 && length <= room - 20, "achievable padded length");
    return room;
}

// Makes the checks of space() before the data is delivered; the results are dropped, and element()
// works them out again. The buffer pointer is left as it was.
bool MXFEssenceRewriter::wantsEssence(KLVKey const& key, unsigned long length, unsigned char*&) {
    completeSystemItem();
    unsigned char form = 0;
    MXFEssenceElementOffset stored;
    space(key, length, form, stored);
    return true;
}

void MXFEssenceRewriter::element(KLVKey const& key, unsigned char const* data, unsigned long length) {
    // Must come before the seek: finishing a system item writes to the same file and would move
    // its position.
    completeSystemItem();
    unsigned char form = 0;
    MXFEssenceElementOffset stored;
    uint64_t const room = space(key, length, form, stored);
    owner_.seek(editUnitFileOffset_ + uint64_t(stored.offset), "seek ok");
    KLVMonitor monitor(&fileWriter_);
    KLVFiller filler(&monitor);
    filler.setPadding(PadToLength, 0, room);
    filler.setLocator(monitor.getLocator());
    filler.startStream(true);
    filler.startFilledItem();
    // The element gets the form chosen by space(), and the fill item after it gets the 4-byte form
    // that the 20-byte minimum counts on.
    filler.changeBERLengthForm(form);
    writeIndividualItem(filler, key, reinterpret_cast<char const*>(data), length);
    filler.changeBERLengthForm(0x83);
    filler.endFilledItem();
    filler.endStream(false);
    owner_.getFile().flush();
    util::assertion_check(owner_.getFile().good(), "write ok");
}

// The four kinds share element(), because the key is enough to find the stored place.
void MXFEssenceRewriter::pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    element(key, data, length);
}
void MXFEssenceRewriter::soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    element(key, data, length);
}
void MXFEssenceRewriter::dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    element(key, data, length);
}
void MXFEssenceRewriter::compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) {
    element(key, data, length);
}
