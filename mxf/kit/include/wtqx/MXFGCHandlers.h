// Generic-container events, independent of KLV framing: essence elements, system item elements and
// the structure of edit units (with the parts that must be padded to a size).
#pragma once

#include <wtqx/Export.h>
#include <wtqx/KLVKey.h>

#include <utility>
#include <vector>

class WTQX_API MXFGCEssenceHandler {
public:
    virtual ~MXFGCEssenceHandler();
    // Asked before an element's value is read; a handler may point `buffer` at `length` bytes of its
    // own to receive it.
    virtual bool wantsEssence(KLVKey const& key, unsigned long length, unsigned char*& buffer) = 0;
    // `data` is valid only during the call.
    virtual void pictureElement(KLVKey const& key, unsigned char const* data, unsigned long length) = 0;
    virtual void soundElement(KLVKey const& key, unsigned char const* data, unsigned long length) = 0;
    virtual void dataElement(KLVKey const& key, unsigned char const* data, unsigned long length) = 0;
    virtual void compoundElement(KLVKey const& key, unsigned char const* data, unsigned long length) = 0;
    // 1 short form, 0x81-0x88 long forms, 0x80 automatic.
    virtual void changeBERLengthForm(unsigned char form) = 0;
};

typedef std::vector<std::pair<unsigned int, std::vector<unsigned char>>> MXFGCLocalItems;

class WTQX_API MXFGCSystemHandler {
public:
    virtual ~MXFGCSystemHandler();
    virtual bool wantsSystemElement(KLVKey const& key) = 0;
    virtual void localSetElement(KLVKey const& key, MXFGCLocalItems const& items) = 0;
    virtual void fixedPackElement(KLVKey const& key, std::vector<unsigned char> const& value) = 0;
    virtual void variablePackElement(KLVKey const& key,
                                     std::vector<std::vector<unsigned char>> const& items) = 0;
};

// Calls nest: essence, edit units, slices, deltas (a delta lies inside an edit unit).
class WTQX_API MXFGCStructureHandler {
public:
    virtual ~MXFGCStructureHandler();
    virtual void startEssence(unsigned long kagSize) = 0;
    virtual void endEssence() = 0;
    virtual void startEditUnit() = 0;
    virtual void endEditUnit() = 0;
    virtual void startSlice() = 0;
    virtual void endSlice() = 0;
    // A part that must take exactly `size` bytes.
    virtual void startCBEDelta(unsigned long size) = 0;
    virtual void endCBEDelta() = 0;
    // A part rounded up to a multiple of `alignment` (0: the KAG).
    virtual void startVBEDelta(unsigned long alignment) = 0;
    virtual void endVBEDelta() = 0;
};
