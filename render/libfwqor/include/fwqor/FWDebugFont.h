// The debug text interface: the system has no on-screen text output, so printf draws nothing; the
// position and resolution are kept for it.
#pragma once

class FWDebugFont {
public:
    static void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void setPosition(float x, float y);
    static void setScreenRes(float x, float y);
    static void setColor(float r, float g, float b, float a); // the GL current colour

    static float getPosX();
    static float getPosY();
    static float getResX();
    static float getResY();

private:
    static float mPosX, mPosY, mResX, mResY;
};
