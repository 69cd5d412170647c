// The Cg runtime's face as the framework and the renderer use it, served by the GLSL layer inside
// libfwqor: a vertex and a fragment program bound together are linked into one GLSL program, a Cg name
// such as "IN.pos" is looked up as "IN_pos", and a sampler handle is bound to the texture unit its
// resource address selects. Handles stay valid for the life of the process, as Cg programs do.
#pragma once

#include <cstdint>

struct FwqorCgContext;
struct FwqorCgProgram;
struct FwqorCgParameter;

typedef FwqorCgContext* CGcontext;
typedef FwqorCgProgram* CGprogram;     // one compiled stage; null when compilation failed
typedef FwqorCgParameter* CGparameter; // a uniform, sampler or vertex input of a stage; null when absent

// Cg's numbers for its GLSL profiles, the only ones this layer compiles for.
enum CGprofile { CG_PROFILE_UNKNOWN = 6145, CG_PROFILE_GLSLV = 7007, CG_PROFILE_GLSLF = 7008 };

// The handle of a uniform, sampler or vertex input `name` of `program`; null when the program is null
// or does not use that name.
CGparameter cgGetNamedParameter(CGprogram program, const char* name);

// Sampler handles: the texture a sampler reads, bound to (enable) or taken from (disable) the texture
// unit of its resource address. A null handle or one that is no sampler does nothing.
void cgGLSetTextureParameter(CGparameter param, uint32_t texture);
void cgGLEnableTextureParameter(CGparameter param);
void cgGLDisableTextureParameter(CGparameter param);
