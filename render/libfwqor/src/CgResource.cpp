/*
 * Keeps a fixed-size table of shader resources, each slot holding a type code, a name and the
 * handle found in mCgProgram. Setting a slot fills all three; a lookup by name first finds the
 * code, then the slot's handle.
 */
#include <fwqor/CgResource.h>

#include "GlslLayer.h"

#include <j4sys.h>

CgResource::CgResource(uint32_t size) : mSize(size), mResource(size) {}

namespace {
// Codes 10 to 25 fold onto slots 0 to 15, so 12 and 2 share slot 2.
uint32_t unitIndex(uint32_t type) {
    return type >= 10 && type <= 25 ? type - 10 : type;
}
} // namespace

const CgResourceUnit* CgResource::unitAt(uint32_t type) const {
    const uint32_t i = unitIndex(type);
    if (i >= mSize) {
        j4sys_syslog(3, "CgResource: address %u lies outside the table of %u units\n", type, mSize);
        return nullptr;
    }
    return &mResource[i];
}

CgResourceUnit* CgResource::getCgResourceObj(uint32_t type) {
    return const_cast<CgResourceUnit*>(unitAt(type));
}

const CgResourceUnit* CgResource::getCgResourceObj(uint32_t type) const {
    return unitAt(type);
}

void CgResource::setCgResource(uint32_t type, std::string name) {
    CgResourceUnit* u = getCgResourceObj(type);
    if (!u)
        return;
    u->setType(type);
    u->setName(name);
    CGparameter p = cgGetNamedParameter(mCgProgram, name.c_str());
    // The unit is only recorded on the handle here; the sampler uniform is set at the first draw
    // or send after a bind.
    if (type >= 10 && type <= 25)
        fwqor::glsl::setSamplerUnit(p, static_cast<int>(type - 10));
    u->setParam(p);
}

std::string CgResource::getCgResourceName(uint32_t type) const {
    const CgResourceUnit* u = unitAt(type);
    return u ? u->getName() : std::string();
}

CGparameter CgResource::getCgResourceParam(uint32_t type) const {
    const CgResourceUnit* u = unitAt(type);
    return u ? u->getParam() : nullptr;
}

uint32_t CgResource::getCgResourceType(std::string name) const {
    for (const auto& u : mResource)
        if (u.getName() == name)
            return u.getType();
    j4sys_syslog(3, "GPUR 450: CgResource::getCgResourceType(%s) NOT found!!\n", name.c_str());
    return NOT_FOUND;
}

CGparameter CgResource::getCgResourceParam(std::string name) const {
    const uint32_t type = getCgResourceType(name);
    // The miss is already logged; passing NOT_FOUND on would look up a slot with it.
    if (type == NOT_FOUND)
        return nullptr;
    return getCgResourceParam(type);
}
