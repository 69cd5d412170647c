/*
 * Keeps one text position and screen size in statics for callers to read back, while colour goes
 * straight to OpenGL and printf draws nothing.
 */
#include <fwqor/FWDebugFont.h>

#include <epoxy/gl.h>

float FWDebugFont::mPosX = 0.0f;
float FWDebugFont::mPosY = 0.0f;
float FWDebugFont::mResX = 0.0f;
float FWDebugFont::mResY = 0.0f;

void FWDebugFont::printf(const char* format, ...) {}

void FWDebugFont::setPosition(float x, float y) {
    mPosX = x;
    mPosY = y;
}

void FWDebugFont::setScreenRes(float x, float y) {
    mResX = x;
    mResY = y;
}

// Needs a current GL context; later drawing that uses the current colour sees it too.
void FWDebugFont::setColor(float r, float g, float b, float a) {
    glColor4f(r, g, b, a);
}

float FWDebugFont::getPosX() {
    return mPosX;
}
float FWDebugFont::getPosY() {
    return mPosY;
}
float FWDebugFont::getResX() {
    return mResX;
}
float FWDebugFont::getResY() {
    return mResY;
}
