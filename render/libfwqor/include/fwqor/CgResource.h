// A shader's table of vertex inputs and samplers. Addresses 10 to 25 select unit (address - 10) and
// name samplers on texture unit (address - 10); other addresses select the unit of that number (the
// renderer's vertex inputs use 0 to 3). Look-up by name finds the lowest unit of that name.
#pragma once

#include <fwqor/CgGL.h>
#include <fwqor/CgResourceUnit.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CgResource {
public:
    typedef std::shared_ptr<CgResource> Ptr;

    // Returned by getCgResourceType for a name no unit holds.
    static constexpr uint32_t NOT_FOUND = 0xFFFFFFFFu;

    CgResource() = default;
    explicit CgResource(uint32_t size);

    void setCgProgram(CGprogram prog) { mCgProgram = prog; }
    CGprogram getCGProgram() const { return mCgProgram; }

    // The unit an address selects; null (with a log line) when the address lies outside the table.
    CgResourceUnit* getCgResourceObj(uint32_t type);
    const CgResourceUnit* getCgResourceObj(uint32_t type) const;
    void setCgResource(uint32_t type, std::string name);
    std::string getCgResourceName(uint32_t type) const;
    CGparameter getCgResourceParam(uint32_t type) const;
    uint32_t getCgResourceType(std::string name) const;
    CGparameter getCgResourceParam(std::string name) const;
    uint32_t getSize() const { return mSize; }

private:
    const CgResourceUnit* unitAt(uint32_t type) const;

    CGprogram mCgProgram = nullptr;
    uint32_t mSize = 0;
    std::vector<CgResourceUnit> mResource;
};
