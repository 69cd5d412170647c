// A shader's uniform table: values are kept on the host and sent in one sweep (setCgParamAll), so a
// value may be stored before the program is bound. Units are kept in byte order of their names; the
// first registration of a name wins. Only units of one element are ever sent.
#pragma once

#include <fwqor/CgGL.h>
#include <fwqor/CgParamUnit.h>

#include <cstdint>
#include <map>
#include <string>

class CgParam {
public:
    CgParam() = default;

    void setCgProgram(CGprogram prog) { mCgProgram = prog; }
    CGprogram getCgProgram() const { return mCgProgram; }

    void addCgParam(std::string name, uint32_t type, uint32_t size);
    void addCgParam(std::string name, uint32_t type, uint32_t size, const float* value);
    void addCgParam(std::string name, uint32_t type, uint32_t size, float v0, float v1, float v2, float v3);
    void getNamedCgParameterAll();
    CGparameter getNamedCgParameter(std::string name);
    void setCgParamValue(std::string name, const float* value);
    void setCgParamValue(std::string name, float v0, float v1, float v2, float v3);
    void setCgParam(std::string name);
    void setCgParam(std::string name, const float* value);
    void setCgParam(std::string name, float v0, float v1, float v2, float v3);
    void setCgParamAll();
    // The values of the units that `other` has under the same name and size (a variant of the same
    // program taking over the values set so far).
    void copyValuesFrom(const CgParam& other);

    std::string getCgParamName(std::string name) const;
    CGparameter getCgParamParam(std::string name) const;
    uint32_t getCgParamType(std::string name) const;
    uint32_t getCgParamSize(std::string name) const;
    uint32_t getCgParamTotalSize(std::string name) const;
    const float* getCgParamValue(std::string name) const;
    void printCgParams() const;

private:
    // Sends one unit to the bound program: arrays (element count other than 1) are kept, never sent.
    static void setCgParameter(CGparameter param, uint32_t type, uint32_t size, const float* value);
    CgParamUnit* find(const std::string& name, const char* operation);
    const CgParamUnit* find(const std::string& name, const char* operation) const;

    CGprogram mCgProgram = nullptr;
    std::map<std::string, CgParamUnit> mCgParams;
};
