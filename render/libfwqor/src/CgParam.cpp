// The uniform table. An operation on a name never added is ignored with one log line (every caller of
// the system uses registered names, so such a call is a programming slip worth seeing).
#include <fwqor/CgParam.h>

#include "GlslLayer.h"

#include <j4sys.h>

#include <algorithm>

// Shared by the accessors and setters below; the operation text is used only to name the caller in
// the log line. Callers must handle null.
CgParamUnit* CgParam::find(const std::string& name, const char* operation) {
    auto it = mCgParams.find(name);
    if (it == mCgParams.end()) {
        j4sys_syslog(3, "CgParam::%s(%s): no such parameter, ignored\n", operation, name.c_str());
        return nullptr;
    }
    return &it->second;
}

// Casting const away is sound because the lookup itself changes nothing in the table.
const CgParamUnit* CgParam::find(const std::string& name, const char* operation) const {
    return const_cast<CgParam*>(this)->find(name, operation);
}

void CgParam::addCgParam(std::string name, uint32_t type, uint32_t size) {
    // The first registration of a name keeps its type code and count.
    mCgParams.emplace(name, CgParamUnit(name, type, size));
}

// When the name is already registered its type and count stay, but the value is still overwritten.
// The pointer must then cover the first registration's float count, not the one passed here.
void CgParam::addCgParam(std::string name, uint32_t type, uint32_t size, const float* value) {
    addCgParam(name, type, size);
    setCgParamValue(name, value);
}

void CgParam::addCgParam(std::string name, uint32_t type, uint32_t size, float v0, float v1, float v2,
                         float v3) {
    addCgParam(name, type, size);
    setCgParamValue(name, v0, v1, v2, v3);
}

// Handles belong to mCgProgram, so this must run again after the program changes and before values
// are sent. A name the program does not declare gets a null handle, which sendUniform skips.
void CgParam::getNamedCgParameterAll() {
    for (auto& p : mCgParams)
        p.second.setParam(cgGetNamedParameter(mCgProgram, p.first.c_str()));
}

CGparameter CgParam::getNamedCgParameter(std::string name) {
    CgParamUnit* u = find(name, "getNamedCgParameter");
    if (!u)
        return nullptr;
    u->setParam(cgGetNamedParameter(mCgProgram, name.c_str()));
    return u->getParam();
}

void CgParam::setCgParamValue(std::string name, const float* value) {
    if (CgParamUnit* u = find(name, "setCgParamValue"))
        u->setValue(value);
}

void CgParam::setCgParamValue(std::string name, float v0, float v1, float v2, float v3) {
    CgParamUnit* u = find(name, "setCgParamValue");
    if (!u)
        return;
    // Four floats fill at most four: a larger unit (a matrix) keeps the rest of its value rather than
    // reading past the four given.
    const float four[4] = {v0, v1, v2, v3};
    // A type 3 unit of count 1 takes v0 to v2 and drops v3; a type 14 unit takes all four and
    // keeps elements 4 to 15.
    std::copy(four, four + std::min<uint32_t>(4, u->getTotalSize()), u->getValue());
}

// Only single-element units are sent; others just hold their values. The send reaches the pair of
// stages bound on the calling thread, so the parameter's program has to be bound first.
void CgParam::setCgParameter(CGparameter param, uint32_t type, uint32_t size, const float* value) {
    if (size != 1)
        return;
    fwqor::glsl::sendUniform(param, type, value);
}

void CgParam::setCgParam(std::string name) {
    if (const CgParamUnit* u = find(name, "setCgParam"))
        setCgParameter(u->getParam(), u->getType(), u->getSize(), u->getValue());
}

void CgParam::setCgParam(std::string name, const float* value) {
    // Checked up front because the two calls below would each log an unknown name.
    if (!find(name, "setCgParam"))
        return;
    setCgParamValue(name, value);
    setCgParam(name);
}

void CgParam::setCgParam(std::string name, float v0, float v1, float v2, float v3) {
    if (!find(name, "setCgParam"))
        return;
    setCgParamValue(name, v0, v1, v2, v3);
    setCgParam(name);
}

// GLSL keeps uniform values per linked program, so a newly linked pair has none of the values sent
// under another; this resends the stored ones.
void CgParam::setCgParamAll() {
    for (const auto& p : mCgParams)
        setCgParameter(p.second.getParam(), p.second.getType(), p.second.getSize(), p.second.getValue());
}

// Copies stored values only: handles stay with this table's own program and nothing is sent. Float
// counts are compared, not type codes, so type 4 with count 1 and type 2 with count 2 match at 4
// floats.
void CgParam::copyValuesFrom(const CgParam& other) {
    for (auto& p : mCgParams) {
        auto it = other.mCgParams.find(p.first);
        if (it != other.mCgParams.end() && it->second.getTotalSize() == p.second.getTotalSize())
            p.second.setValue(it->second.getValue());
    }
}

std::string CgParam::getCgParamName(std::string name) const {
    const CgParamUnit* u = find(name, "getCgParamName");
    return u ? u->getName() : std::string();
}

CGparameter CgParam::getCgParamParam(std::string name) const {
    const CgParamUnit* u = find(name, "getCgParamParam");
    return u ? u->getParam() : nullptr;
}

// Zero is also a valid type code (a single float), so the result alone does not tell an unknown
// name apart.
uint32_t CgParam::getCgParamType(std::string name) const {
    const CgParamUnit* u = find(name, "getCgParamType");
    return u ? u->getType() : 0;
}

uint32_t CgParam::getCgParamSize(std::string name) const {
    const CgParamUnit* u = find(name, "getCgParamSize");
    return u ? u->getSize() : 0;
}

uint32_t CgParam::getCgParamTotalSize(std::string name) const {
    const CgParamUnit* u = find(name, "getCgParamTotalSize");
    return u ? u->getTotalSize() : 0;
}

const float* CgParam::getCgParamValue(std::string name) const {
    const CgParamUnit* u = find(name, "getCgParamValue");
    return u ? u->getValue() : nullptr;
}

void CgParam::printCgParams() const {}
