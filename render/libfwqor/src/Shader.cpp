// A shader stage. The process-wide set-up (a context offering GLSL 1.30) runs with the first shader;
// its failure at start-up ends the process, as a renderer without shaders cannot run. Later failures
// (a missing or broken source) leave a shader with a null program and are logged.
#include <fwqor/Shader.h>

#include "GlslLayer.h"

#include <j4sys.h>

#include <cstdlib>
#include <mutex>

// These four are shared by every shader and written once, in init() under gSetUpMutex. Until the
// first shader is constructed the context is null and both profiles are unknown.
bool Shader::mIsFirstTime = true;
CGcontext Shader::mCgContext = nullptr;
CGprofile Shader::mCgVertexProfile = CG_PROFILE_UNKNOWN;
CGprofile Shader::mCgFragmentProfile = CG_PROFILE_UNKNOWN;

namespace {
std::mutex gSetUpMutex; // shaders are made on one thread; the lock only keeps the first set-up whole
// Filled by setUp() with its reason and read by checkForCgError(); empty means that there is no
// error.
std::string gLastError;
} // namespace

Shader::Shader(ShaderType type, std::string programName, std::string programEntryName)
    : Shader(type, std::move(programName), std::move(programEntryName), std::string()) {}

Shader::Shader(ShaderType type, std::string programName, std::string programEntryName, std::string defines)
    : mType(type), mProgramName(std::move(programName)), mProgramEntryName(std::move(programEntryName)),
      mDefines(std::move(defines)) {
    init();
}

// Compiles the same file and entry again under other defines, then rebuilds on the new program
// what was registered on this one. The resource table has to be created before names are added, or
// setCgResource() aborts; at most the first ten units are carried over, and unnamed ones are
// skipped.
std::shared_ptr<Shader> Shader::makeVariant(std::string defines) const {
    auto v = std::make_shared<Shader>(mType, mProgramName, mProgramEntryName, std::move(defines));
    if (mCgResource) {
        const uint32_t n = mCgResource->getSize();
        v->createCgResource(static_cast<int>(n));
        for (uint32_t i = 0; i < n && i < 10; ++i) {
            const CgResourceUnit* u = mCgResource->getCgResourceObj(i);
            if (u && !u->getName().empty())
                v->setCgResource(u->getType(), u->getName());
        }
    }
    // The parameter list still refers to this shader's program after the assignment, so it is
    // pointed at the variant's program before the names are looked up again. The other order would
    // fetch handles of the wrong program.
    v->mCgParam = mCgParam;
    v->mCgParam.setCgProgram(v->mCgProgram);
    v->mCgParam.getNamedCgParameterAll();
    return v;
}

// Even the default shader compiles a file, and may be the one that runs the process-wide set-up.
Shader::Shader() : Shader(TYPE_VERTEX, "Cg/vertex.cg", "Cg_Main") {}

Shader::~Shader() = default;

CGcontext Shader::getCgContext() {
    std::lock_guard<std::mutex> lock(gSetUpMutex);
    return mCgContext;
}

// init() calls this with gSetUpMutex held, so it must not take that lock, directly or through
// getCgContext().
void Shader::checkForCgError(std::string situation) {
    // As with Cg, a set-up error ends the process; the situation is not written anywhere.
    if (gLastError.empty())
        return;
    std::exit(1);
}

std::string Shader::getCgProfileString(CGprofile prof) {
    switch (prof) {
    case CG_PROFILE_GLSLV:
        return "CG_PROFILE_GLSLV";
    case CG_PROFILE_GLSLF:
        return "CG_PROFILE_GLSLF";
    default:
        return "error";
    }
}

void Shader::init() {
    {
        std::lock_guard<std::mutex> lock(gSetUpMutex);
        if (mIsFirstTime) {
            static FwqorCgContext context;
            gLastError.clear();
            if (!fwqor::glsl::setUp(&gLastError))
                checkForCgError("Graphics::cgCreateContext()");
            mCgContext = &context;
            mCgVertexProfile = CG_PROFILE_GLSLV;
            mCgFragmentProfile = CG_PROFILE_GLSLF;
            // Cleared last, when the context and both profiles are in place. The lock is released
            // before initCg(), so compiling does not run under it.
            mIsFirstTime = false;
        }
    }
    initCg();
}

// Any type other than TYPE_FRAGMENT counts as a vertex stage; bindProgram() and disableProfile()
// choose in the same way and have to stay in step with this. When compiling fails, the parameter
// list gets no program.
void Shader::initCg() {
    mCgProfile = mType == TYPE_FRAGMENT ? mCgFragmentProfile : mCgVertexProfile;
    mCgProgram =
        fwqor::glsl::compile(mType == TYPE_FRAGMENT ? fwqor::glsl::STAGE_FRAGMENT : fwqor::glsl::STAGE_VERTEX,
                             mProgramName, mProgramEntryName, mDefines);
    if (!mCgProgram)
        return;
    mCgParam.setCgProgram(mCgProgram);
}

// After a failed compile this passes null on purpose: the layer then marks the stage failed and
// draws nothing, instead of going on with the program bound before.
void Shader::bindProgram() {
    fwqor::glsl::bind(mType == TYPE_FRAGMENT ? fwqor::glsl::STAGE_FRAGMENT : fwqor::glsl::STAGE_VERTEX,
                      mCgProgram);
}

void Shader::enableProfile() {
    // A stage takes part from its bind to its disable; enabling adds nothing in GLSL.
}

// Unbinding goes by stage, not by program, so it also releases another shader of the same type
// that was bound later.
void Shader::disableProfile() {
    fwqor::glsl::unbind(mType == TYPE_FRAGMENT ? fwqor::glsl::STAGE_FRAGMENT : fwqor::glsl::STAGE_VERTEX);
}

// A missing table is a mistake in the calling code, so it stops the process with the operation's
// name in the log rather than going on to a null pointer.
void Shader::requireResourceTable(const char* operation) const {
    if (!mCgResource) {
        j4sys_syslog(3, "Shader::%s(): createCgResource was not called\n", operation);
        std::abort();
    }
}

// Replaces any earlier table, so names registered before are gone and must be set again. A
// negative count gives an empty table.
void Shader::createCgResource(int num) {
    mCgResource = std::make_shared<CgResource>(num > 0 ? static_cast<uint32_t>(num) : 0u);
    mCgResource->setCgProgram(mCgProgram);
}

void Shader::setCgResource(uint32_t type, std::string name) {
    requireResourceTable("setCgResource");
    mCgResource->setCgResource(type, std::move(name));
}

CGparameter Shader::getCgResourceParam(std::string name) const {
    requireResourceTable("getCgResourceParam");
    return mCgResource->getCgResourceParam(std::move(name));
}

// The parameter calls from here on go straight to mCgParam and, unlike the resource calls above,
// need no createCgResource() first.
void Shader::addCgParam(std::string name, uint32_t type, uint32_t size) {
    mCgParam.addCgParam(std::move(name), type, size);
}
void Shader::addCgParam(std::string name, uint32_t type, uint32_t size, const float* value) {
    mCgParam.addCgParam(std::move(name), type, size, value);
}
void Shader::addCgParam(std::string name, uint32_t type, uint32_t size, float v0, float v1, float v2,
                        float v3) {
    mCgParam.addCgParam(std::move(name), type, size, v0, v1, v2, v3);
}
void Shader::getNamedCgParameterAll() {
    mCgParam.getNamedCgParameterAll();
}
void Shader::setCgParamValue(std::string name, const float* value) {
    mCgParam.setCgParamValue(std::move(name), value);
}
void Shader::setCgParamValue(std::string name, float v0, float v1, float v2, float v3) {
    mCgParam.setCgParamValue(std::move(name), v0, v1, v2, v3);
}
void Shader::setCgParamAll() {
    mCgParam.setCgParamAll();
}
void Shader::setCgParam(std::string name) {
    mCgParam.setCgParam(std::move(name));
}
void Shader::setCgParam(std::string name, const float* value) {
    mCgParam.setCgParam(std::move(name), value);
}
void Shader::setCgParam(std::string name, float v0, float v1, float v2, float v3) {
    mCgParam.setCgParam(std::move(name), v0, v1, v2, v3);
}
