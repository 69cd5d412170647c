// Cg's model (vertex and fragment programs bound apart, parameters set by handle) over GLSL, where
// the two stages form one program: each thread records the stages it binds; the first draw or send
// after a bind links the pair (once per pair for the process, since programs are shared by every
// context of the share group), makes it current and points its samplers at their units.
#include "GlslLayer.h"

#include <j4sys.h>

#include <epoxy/gl.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

struct FwqorCgParameter {
    FwqorCgProgram* program = nullptr;
    std::string name;                 // the GLSL name ("IN_pos" for "IN.pos")
    std::atomic<int> samplerUnit{-1}; // texture unit of a sampler resource
    std::atomic<uint32_t> texture{0}; // texture given by cgGLSetTextureParameter
};

struct FwqorCgProgram {
    fwqor::glsl::Stage stage;
    GLuint shader = 0;
    std::set<std::string> names; // uniforms and vertex inputs the stage uses (fixed after compile)
    std::mutex mutex;            // guards params
    std::map<std::string, std::unique_ptr<FwqorCgParameter>> params;
};

namespace fwqor {
namespace glsl {

namespace {

const char* const kAttribNames[4] = {"IN_pos", "IN_color", "IN_uv", "IN_normal"};

struct Uniform {
    GLint location;
    GLenum type;
};

struct Linked {
    GLuint program = 0;
    bool failed = false;
    std::map<std::string, Uniform> uniforms; // fixed after linking
};

struct Registry {
    std::mutex mutex;
    std::vector<std::unique_ptr<FwqorCgProgram>> stages;
    std::map<std::pair<FwqorCgProgram*, FwqorCgProgram*>, std::unique_ptr<Linked>> pairs;
};

Registry& registry() {
    static Registry* r = new Registry; // lives as long as the handles given out
    return *r;
}

struct Bound {
    FwqorCgProgram* stage[2] = {nullptr, nullptr};
    bool failed[2] = {false, false};
    Linked* current = nullptr;
    bool dirty = false;
    bool inUse = false; // a program of ours is current on this thread
};

thread_local Bound tBound;

std::string readLog(GLuint object, bool isProgram) {
    GLint len = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    if (len <= 0)
        return std::string();
    std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, len, nullptr, buf.data());
    else
        glGetShaderInfoLog(object, len, nullptr, buf.data());
    return std::string(buf.data());
}

void logProgramErr() {
    j4sys_syslog(3, "GPUR 451: Shader::initCg(): Program Err. \n");
}

// Links a pair (either may be null), binding the vertex inputs to their fixed locations first.
// Called with the registry locked.
Linked* linkLocked(Registry& r, FwqorCgProgram* vertex, FwqorCgProgram* fragment) {
    auto key = std::make_pair(vertex, fragment);
    auto it = r.pairs.find(key);
    if (it != r.pairs.end())
        return it->second.get();
    std::unique_ptr<Linked> l(new Linked);
    GLuint prog = glCreateProgram();
    if (vertex)
        glAttachShader(prog, vertex->shader);
    if (fragment)
        glAttachShader(prog, fragment->shader);
    for (GLuint i = 0; i < 4; ++i)
        glBindAttribLocation(prog, i, kAttribNames[i]);
    glLinkProgram(prog);
    GLint ok = GL_FALSE;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        j4sys_syslog(3, "GPUR 452: %s\n", readLog(prog, true).c_str());
        logProgramErr();
        glDeleteProgram(prog);
        l->failed = true;
    } else {
        l->program = prog;
        GLint count = 0;
        glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[256];
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
            std::string n(name);
            if (n.compare(0, 3, "gl_") == 0)
                continue;
            auto bracket = n.find('[');
            if (bracket != std::string::npos)
                n.erase(bracket);
            l->uniforms[n] = Uniform{glGetUniformLocation(prog, name), type};
        }
    }
    Linked* result = l.get();
    r.pairs.emplace(key, std::move(l));
    return result;
}

// Points the samplers of the pair's stages at their units; the pair's program is current.
void applySamplers(const Linked& l, FwqorCgProgram* stage) {
    if (!stage)
        return;
    std::lock_guard<std::mutex> lock(stage->mutex);
    for (const auto& p : stage->params) {
        const int unit = p.second->samplerUnit.load();
        if (unit < 0)
            continue;
        auto u = l.uniforms.find(p.first);
        if (u != l.uniforms.end())
            glUniform1i(u->second.location, unit);
    }
}

// The calling thread's pair made current: null with *failed false for no program (fixed function).
Linked* resolve(bool* failed) {
    Bound& b = tBound;
    *failed = b.failed[0] || b.failed[1];
    if (*failed)
        return nullptr;
    if (b.dirty) {
        b.dirty = false;
        if (!b.stage[0] && !b.stage[1]) {
            b.current = nullptr;
        } else {
            Registry& r = registry();
            std::lock_guard<std::mutex> lock(r.mutex);
            b.current = linkLocked(r, b.stage[0], b.stage[1]);
        }
        if (b.current && !b.current->failed) {
            glUseProgram(b.current->program);
            b.inUse = true;
            applySamplers(*b.current, b.stage[0]);
            applySamplers(*b.current, b.stage[1]);
        } else if (b.inUse) {
            glUseProgram(0);
            b.inUse = false;
        }
    }
    if (b.current && b.current->failed) {
        *failed = true;
        return nullptr;
    }
    return b.current;
}

int componentsOf(GLenum type) {
    switch (type) {
    case GL_FLOAT:
        return 1;
    case GL_FLOAT_VEC2:
        return 2;
    case GL_FLOAT_VEC3:
        return 3;
    case GL_FLOAT_VEC4:
        return 4;
    case GL_FLOAT_MAT4:
        return 16;
    default:
        return 0;
    }
}

// The uniforms and inputs a source declares at file scope ("uniform vec4 a, b[2];", "in vec3 IN_pos;").
// Cg finds a parameter by its declaration; the linker would drop inputs and uniforms that only feed
// outputs no stage reads yet, so a stage's names are taken from its text.
std::set<std::string> declaredNames(const std::string& source) {
    std::string text;
    text.reserve(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        if (source.compare(i, 2, "//") == 0) {
            while (i < source.size() && source[i] != '\n')
                ++i;
            text += '\n';
        } else if (source.compare(i, 2, "/*") == 0) {
            size_t end = source.find("*/", i + 2);
            i = end == std::string::npos ? source.size() : end + 1;
            text += ' ';
        } else if (source[i] == '#') { // preprocessor lines declare nothing
            while (i < source.size() && source[i] != '\n')
                ++i;
            text += '\n';
        } else {
            text += source[i];
        }
    }
    std::set<std::string> names;
    int depth = 0;
    std::string statement;
    auto takeStatement = [&names](const std::string& st) {
        std::vector<std::string> tokens;
        std::string cur;
        for (char c : st) {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                cur += c;
            } else {
                if (!cur.empty())
                    tokens.push_back(cur);
                cur.clear();
                if (c == ',' || c == '[' || c == ']' || c == '=' || c == '(' || c == ')')
                    tokens.push_back(std::string(1, c));
            }
        }
        if (!cur.empty())
            tokens.push_back(cur);
        static const std::set<std::string> qualifiers = {
            "uniform",  "in",   "attribute", "varying", "flat",      "smooth", "noperspective",
            "centroid", "lowp", "mediump",   "highp",   "invariant", "const"};
        size_t i = 0;
        bool declares = false;
        if (i < tokens.size() && tokens[i] == "layout") { // layout(...) qualifiers
            while (i < tokens.size() && tokens[i] != ")")
                ++i;
            ++i;
        }
        for (; i < tokens.size() && qualifiers.count(tokens[i]); ++i)
            declares = declares || tokens[i] == "uniform" || tokens[i] == "in" || tokens[i] == "attribute";
        if (!declares || i + 1 >= tokens.size())
            return;
        ++i; // the type
        bool expectName = true;
        int nesting = 0;
        for (; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            if (t == "[" || t == "(")
                ++nesting;
            else if (t == "]" || t == ")")
                --nesting;
            else if (t == "," && nesting == 0)
                expectName = true;
            else if (expectName && nesting == 0 && t != "=" &&
                     !std::isdigit(static_cast<unsigned char>(t[0]))) {
                names.insert(t);
                expectName = false;
            }
        }
    };
    for (char c : text) {
        if (c == '{') {
            if (depth == 0)
                statement.clear();
            ++depth;
        } else if (c == '}') {
            if (depth > 0)
                --depth;
            statement.clear();
        } else if (depth == 0) {
            if (c == ';') {
                takeStatement(statement);
                statement.clear();
            } else {
                statement += c;
            }
        }
    }
    return names;
}

} // namespace

bool setUp(std::string* why) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) {
        *why = "no current GL context";
        return false;
    }
    const char* sl = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
    int major = 0;
    int minor = 0;
    if (!sl || std::sscanf(sl, "%d.%d", &major, &minor) != 2 || major * 100 + minor < 130) {
        *why = std::string("GLSL 1.30 is not offered: ") + (sl ? sl : "(none)");
        return false;
    }
    return true;
}

CGprogram compile(Stage stage, const std::string& file, const std::string& entry,
                  const std::string& defines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        logProgramErr();
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string source = ss.str();
    // The entry function is named by the caller, as Cg allows; GLSL wants it called main. The
    // variant's names follow; #line keeps the compiler's messages on the file's own lines.
    std::string prologue;
    if (!entry.empty() && entry != "main")
        prologue += "#define " + entry + " main\n";
    std::istringstream names(defines);
    for (std::string name; names >> name;)
        prologue += "#define " + name + " 1\n";
    if (!prologue.empty()) {
        size_t at = 0;
        if (source.compare(0, 8, "#version") == 0) {
            at = source.find('\n');
            at = at == std::string::npos ? source.size() : at + 1;
        }
        source.insert(at, prologue + "#line " + std::to_string(at == 0 ? 1 : 2) + "\n");
    }
    GLuint shader = glCreateShader(stage == STAGE_VERTEX ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        j4sys_syslog(3, "GPUR 452: %s\n", readLog(shader, false).c_str());
        logProgramErr();
        glDeleteShader(shader);
        return nullptr;
    }
    std::unique_ptr<FwqorCgProgram> p(new FwqorCgProgram);
    p->stage = stage;
    p->shader = shader;
    p->names = declaredNames(source);
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    FwqorCgProgram* result = p.get();
    r.stages.push_back(std::move(p));
    return result;
}

void bind(Stage stage, CGprogram program) {
    Bound& b = tBound;
    b.stage[stage] = program;
    b.failed[stage] = program == nullptr;
    b.dirty = true;
}

void unbind(Stage stage) {
    Bound& b = tBound;
    b.stage[stage] = nullptr;
    b.failed[stage] = false;
    b.dirty = true;
    if (!b.stage[0] && !b.stage[1] && !b.failed[0] && !b.failed[1]) {
        if (b.inUse)
            glUseProgram(0);
        b.inUse = false;
        b.current = nullptr;
        b.dirty = false;
    }
}

bool prepareDraw() {
    bool failed = false;
    resolve(&failed);
    return !failed;
}

void sendUniform(CGparameter param, uint32_t type, const float* value) {
    if (!param)
        return;
    bool failed = false;
    Linked* l = resolve(&failed);
    if (!l)
        return;
    const Bound& b = tBound;
    if (param->program != b.stage[0] && param->program != b.stage[1])
        return;
    auto u = l->uniforms.find(param->name);
    if (u == l->uniforms.end())
        return;
    const int want = type <= 1 ? 1 : type == 2 ? 2 : type == 3 ? 3 : type == 14 ? 16 : 4;
    if (componentsOf(u->second.type) != want) {
        // A GL error would follow from a call of the wrong width; the stored value simply stays.
        j4sys_syslog(3, "CgParam: %s has type code %u, which does not match its GLSL type; not sent\n",
                     param->name.c_str(), type);
        return;
    }
    const GLint loc = u->second.location;
    switch (want) {
    case 1:
        glUniform1fv(loc, 1, value);
        break;
    case 2:
        glUniform2fv(loc, 1, value);
        break;
    case 3:
        glUniform3fv(loc, 1, value);
        break;
    case 16:
        glUniformMatrix4fv(loc, 1, GL_TRUE, value); // given row by row
        break;
    default:
        glUniform4fv(loc, 1, value);
        break;
    }
}

void setSamplerUnit(CGparameter param, int unit) {
    if (param)
        param->samplerUnit.store(unit);
}

} // namespace glsl
} // namespace fwqor

CGparameter cgGetNamedParameter(CGprogram program, const char* name) {
    if (!program || !name)
        return nullptr;
    std::string glslName(name);
    for (char& c : glslName)
        if (c == '.')
            c = '_';
    if (!program->names.count(glslName))
        return nullptr;
    std::lock_guard<std::mutex> lock(program->mutex);
    auto& slot = program->params[glslName];
    if (!slot) {
        slot.reset(new FwqorCgParameter);
        slot->program = program;
        slot->name = glslName;
    }
    return slot.get();
}

void cgGLSetTextureParameter(CGparameter param, uint32_t texture) {
    if (param)
        param->texture.store(texture);
}

void cgGLEnableTextureParameter(CGparameter param) {
    if (!param || param->samplerUnit.load() < 0)
        return;
    const int unit = param->samplerUnit.load();
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, param->texture.load());
    glActiveTexture(GL_TEXTURE0);
}

void cgGLDisableTextureParameter(CGparameter param) {
    if (!param || param->samplerUnit.load() < 0)
        return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(param->samplerUnit.load()));
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}
