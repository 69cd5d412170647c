// The GLSL layer behind the Cg-shaped face (CgGL.h): compiled stages, the programs linked per pair of
// stages (cached for the process), the stages bound on each thread, and uniform and sampler sends.
#pragma once

#include <fwqor/CgGL.h>

#include <cstdint>
#include <string>

// The one context object the framework hands out (Shader::getCgContext).
struct FwqorCgContext {};

namespace fwqor {
namespace glsl {

enum Stage { STAGE_VERTEX = 0, STAGE_FRAGMENT = 1 };

// Process-wide set-up, run by the first shader: a current context offering GLSL 1.30. False with the
// reason when there is none.
bool setUp(std::string* why);

// Compiles a stage from a source file; null after logging "GPUR 451" (and "GPUR 452" with the
// compiler's log). Each name of `defines` (separated by spaces) is defined to 1 ahead of the source,
// so that one file gives the variants its #ifdef blocks describe.
CGprogram compile(Stage stage, const std::string& file, const std::string& entry,
                  const std::string& defines = std::string());

// The calling thread's bound stages. A null program marks the stage failed: nothing is drawn or sent
// until another program is bound there.
void bind(Stage stage, CGprogram program);
void unbind(Stage stage);

// Whether the calling thread may draw: false while a bound stage or their pair failed. Makes the
// pair's program current (linking it on first use).
bool prepareDraw();

// Sends floats to a uniform of the bound pair, as the type code says (0, 1: one float; 2; 3; 14: a
// row-major 4 x 4 matrix; others four floats). Nothing happens when the handle is null, its stage is
// not bound on this thread, or the pair failed.
void sendUniform(CGparameter param, uint32_t type, const float* value);

// Makes a handle a sampler of texture unit `unit`.
void setSamplerUnit(CGparameter param, int unit);

} // namespace glsl
} // namespace fwqor
