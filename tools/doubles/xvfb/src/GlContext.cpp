// GLX pbuffer contexts on the test display. Xlib is told about threads before its first call, since
// contexts of other threads share the one connection.
#include <xvfb/GlContext.h>

#include <epoxy/glx.h>

#include <mutex>

namespace xvfb {

namespace {

// The mutex is not recursive, and both create() and the GlContext destructor take it, so main must
// be reset while the lock is not held.
struct GlState {
    std::mutex mutex; // the display connection and config, read by threads that make contexts
    Display* display = nullptr;
    GLXFBConfig config = nullptr;
    std::unique_ptr<GlContext> main;
};

GlState& state() {
    static GlState s;
    return s;
}

} // namespace

std::unique_ptr<GlContext> GlContext::create(GlContext* shareWith, std::string* why) {
    GlState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.display || !s.config) {
        if (why)
            *why = "no display";
        return nullptr;
    }
    std::unique_ptr<GlContext> c(new GlContext);
    // The pbuffer only gives the context a drawable to be made current with, so 16 x 16 is enough;
    // tests draw into a GlFbo of their own size.
    const int pbufferAttribs[] = {GLX_PBUFFER_WIDTH, 16, GLX_PBUFFER_HEIGHT, 16, None};
    c->pbuffer_ = glXCreatePbuffer(s.display, s.config, pbufferAttribs);
    GLXContext share = shareWith ? static_cast<GLXContext>(shareWith->context_) : nullptr;
    c->context_ = glXCreateNewContext(s.display, s.config, GLX_RGBA_TYPE, share, True);
    if (!c->pbuffer_ || !c->context_) {
        if (why)
            *why = "glXCreatePbuffer or glXCreateNewContext failed";
        return nullptr;
    }
    return c;
}

// Needs the connection still open: after TearDown has cleared the display, nothing is left to free
// through it. The current-context check sees the calling thread only, so another thread has to
// call release() itself before its context goes.
GlContext::~GlContext() {
    GlState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.display)
        return;
    if (glXGetCurrentContext() == static_cast<GLXContext>(context_))
        glXMakeContextCurrent(s.display, None, None, nullptr);
    if (context_)
        glXDestroyContext(s.display, static_cast<GLXContext>(context_));
    if (pbuffer_)
        glXDestroyPbuffer(s.display, pbuffer_);
}

std::unique_ptr<GlContext> GlContext::shared(std::string* why) {
    GlContext* m = main();
    if (!m) {
        if (why)
            *why = "no main context";
        return nullptr;
    }
    return create(m, why);
}

// The pointer is borrowed: GlState owns the context, and TearDown ends it.
GlContext* GlContext::main() {
    return state().main.get();
}

bool GlContext::makeCurrent() {
    GlState& s = state();
    Display* d;
    {
        // The lock covers only the copy of the pointer; the GLX call runs outside it and binds the
        // context to the calling thread alone.
        std::lock_guard<std::mutex> lock(s.mutex);
        d = s.display;
    }
    return d && glXMakeContextCurrent(d, pbuffer_, pbuffer_, static_cast<GLXContext>(context_));
}

void GlContext::release() {
    GlState& s = state();
    Display* d;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        d = s.display;
    }
    if (d)
        glXMakeContextCurrent(d, None, None, nullptr);
}

void GlEnvironment::SetUp() {
    XvfbEnvironment::SetUp();
    if (display().empty())
        return;
    // Has to come before XOpenDisplay, as Xlib sets up its locking here for connections opened
    // later.
    XInitThreads();
    GlState& s = state();
    {
        // This block ends before create() is called below, which takes the same mutex.
        std::lock_guard<std::mutex> lock(s.mutex);
        s.display = XOpenDisplay(display().c_str());
        if (!s.display) {
            setSkipReason("cannot open the test display " + display());
            return;
        }
        const int attribs[] = {GLX_DRAWABLE_TYPE,
                               GLX_PBUFFER_BIT,
                               GLX_RENDER_TYPE,
                               GLX_RGBA_BIT,
                               GLX_RED_SIZE,
                               8,
                               GLX_GREEN_SIZE,
                               8,
                               GLX_BLUE_SIZE,
                               8,
                               GLX_ALPHA_SIZE,
                               8,
                               None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(s.display, DefaultScreen(s.display), attribs, &count);
        if (configs && count > 0)
            s.config = configs[0];
        // Frees the array only; the chosen config handle belongs to the display and stays valid.
        if (configs)
            XFree(configs);
    }
    std::string why;
    std::unique_ptr<GlContext> m = GlContext::create(nullptr, &why);
    if (!m || !m->makeCurrent()) {
        setSkipReason("no GL context on the test display: " + why);
        return;
    }
    // Stored only once it is current, so a non-null main() means that the test thread can issue GL
    // calls.
    state().main = std::move(m);
}

// The order is fixed: the main context needs the open display to free itself, and the display has
// to close before the server behind it stops. A shared context destroyed later finds a null
// display and does nothing.
void GlEnvironment::TearDown() {
    GlState& s = state();
    s.main.reset();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.display)
            XCloseDisplay(s.display);
        s.display = nullptr;
        s.config = nullptr;
    }
    XvfbEnvironment::TearDown();
}

// Needs a current context, as do the other methods. Framebuffer objects are not shared between
// contexts, unlike textures, so use and destroy a GlFbo on the context that made it; only
// texture() is of use to the others.
GlFbo::GlFbo(int width, int height) : width_(width), height_(height) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The texture has one level, and the default minifying filter expects mipmaps, without which
    // sampling it would fail.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlFbo::~GlFbo() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
}

void GlFbo::bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

// The viewport stays as bind() set it.
void GlFbo::unbind() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Leaves this framebuffer bound, so drawing can follow directly.
void GlFbo::clear(float r, float g, float b, float a) {
    bind();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint8_t> GlFbo::read() {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Packs rows without padding, as the buffer size and pixel() assume. At an alignment of 8, a
    // row 3 pixels wide would take 16 bytes instead of 12 and overrun the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Ends on the default framebuffer, so call bind() again before drawing more.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

} // namespace xvfb
