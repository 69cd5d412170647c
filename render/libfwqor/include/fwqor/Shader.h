// One shader stage of the framework, compiled from a GLSL source file (#version 130, compatibility
// profile) when constructed; a vertex and a fragment stage bound together are linked into one program
// at their first draw or parameter send. Owns its uniform table (CgParam) and, once asked, its resource
// table (CgResource). Every call needs the GL context of the creating thread (or one sharing its
// objects) to be current.
//
// Failures: a missing or failing source gives a shader with a null program ("GPUR 451", with "GPUR 452"
// and the compiler's log when it did not compile); binding, sending and drawing with it do nothing.
// Only a failure of the process-wide set-up of the first shader (no current context, no GLSL 1.30)
// ends the process with status 1.
#pragma once

#include <fwqor/CgGL.h>
#include <fwqor/CgParam.h>
#include <fwqor/CgResource.h>

#include <cstdint>
#include <memory>
#include <string>

class Shader {
public:
    enum ShaderType { TYPE_VERTEX = 0, TYPE_FRAGMENT = 1 };

    Shader(ShaderType type, std::string programName, std::string programEntryName);
    // A variant of the source: each name of `defines` (space-separated) is defined to 1 before it.
    Shader(ShaderType type, std::string programName, std::string programEntryName, std::string defines);
    Shader(); // a vertex shader from "Cg/vertex.cg", entry "Cg_Main"
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    // The same source compiled with `defines`, carrying this stage's resource and parameter tables
    // (names, types and values); its program is null when that variant does not compile.
    std::shared_ptr<Shader> makeVariant(std::string defines) const;
    // Takes over the values of `other`'s parameters that this stage has too.
    void copyCgParamValuesFrom(const Shader& other) { mCgParam.copyValuesFrom(other.mCgParam); }

    static CGcontext getCgContext();
    void bindProgram();
    void enableProfile();
    void disableProfile();

    void createCgResource(int num);
    void setCgResource(uint32_t type, std::string name);
    CGparameter getCgResourceParam(std::string name) const;

    void addCgParam(std::string name, uint32_t type, uint32_t size);
    void addCgParam(std::string name, uint32_t type, uint32_t size, const float* value);
    void addCgParam(std::string name, uint32_t type, uint32_t size, float v0, float v1, float v2, float v3);
    void getNamedCgParameterAll();
    void setCgParamValue(std::string name, const float* value);
    void setCgParamValue(std::string name, float v0, float v1, float v2, float v3);
    void setCgParamAll();
    void setCgParam(std::string name);
    void setCgParam(std::string name, const float* value);
    void setCgParam(std::string name, float v0, float v1, float v2, float v3);

    ShaderType getType() const { return mType; }
    CGprofile getCgProfile() const { return mCgProfile; }
    const std::string& getProgramName() const { return mProgramName; }
    const std::string& getProgramEntryName() const { return mProgramEntryName; }
    const std::string& getDefines() const { return mDefines; }
    CGprogram getCgProgram() const { return mCgProgram; }
    const CgParam& getCgParamTable() const { return mCgParam; }
    CgResource::Ptr getCgResourceTable() const { return mCgResource; }

private:
    void init();
    void initCg();
    static void checkForCgError(std::string situation);
    static std::string getCgProfileString(CGprofile prof);
    void requireResourceTable(const char* operation) const;

    CGprofile mCgProfile = CG_PROFILE_UNKNOWN;
    ShaderType mType;
    std::string mProgramName;
    std::string mProgramEntryName;
    std::string mDefines;
    CGprogram mCgProgram = nullptr;
    CgResource::Ptr mCgResource;
    CgParam mCgParam;

    static bool mIsFirstTime;
    static CGcontext mCgContext;
    static CGprofile mCgVertexProfile;
    static CGprofile mCgFragmentProfile;
};
