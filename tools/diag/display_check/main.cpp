// display_check: a test pattern over both panels until the display time has passed, a touch after
// the first three seconds, or the power-event flag file.
#include "Patterns.h"

#include "../common/PowerEvent.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

int usage() {
    printf("usage: display_check -d [time] -p [pattern] -d [display]\n");
    printf("       -t [time]      : xxx sec\n");
    printf("       -p [pattern]   : ramp, cb, line, black, red, green, blue, gray, white, hs, rgb\n");
    printf("       -d [display]   : main or sub\n");
    printf("       -c [rgb color] : ex) white = FFFFFF00\n");
    printf("                      :     red   = 0000FF00\n");
    printf("                      :     aqua  = FFFF0000\n");
    return 1;
}

double now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    using namespace display_check;
    long seconds = 5;
    Pattern pattern = Pattern::Ramp;
    ColorWord rgb = 0;
    int c;
    while ((c = getopt(argc, argv, "d:p:t:c:")) != -1) {
        switch (c) {
        case 't': {
            char* end;
            seconds = strtol(optarg, &end, 10);
            if (*end || !*optarg)
                return usage();
            break;
        }
        case 'p':
            if (!pattern_of(optarg, &pattern))
                return usage();
            break;
        case 'd':
            if (strcmp(optarg, "main") != 0 && strcmp(optarg, "sub") != 0)
                return usage();
            break;
        case 'c':
            for (const char* p = optarg; *p; ++p)
                if (!isxdigit(static_cast<unsigned char>(*p))) {
                    printf("ERROR : illegal string [%s]\n", optarg);
                    return 255;
                }
            rgb = static_cast<ColorWord>(strtoul(optarg, nullptr, 16));
            break;
        default:
            return usage();
        }
    }
    diag::power_event_path();

    // The surface spans the two stacked panels from the desktop's origin.
    setenv("SDL_VIDEO_WINDOW_POS", "0,0", 0);
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 255;
    }
    SDL_Surface* screen = SDL_SetVideoMode(1920, 2160, 32, SDL_SWSURFACE);
    if (!screen) {
        fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        SDL_Quit();
        return 255;
    }
    SDL_ShowCursor(SDL_DISABLE);
    Canvas canvas(screen);
    draw(canvas, pattern, rgb);

    // The display time is wall-clock time; between checks the process sleeps until an event may
    // have come, so waiting costs no processor time.
    const double start = now();
    bool armed = false;
    bool done = false;
    while (!done) {
        SDL_Event ev;
        while (!done && SDL_PollEvent(&ev)) {
            if ((ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) && armed)
                done = true;
        }
        if (done)
            break;
        long elapsed = static_cast<long>(now() - start);
        if (elapsed > seconds)
            break;
        if (elapsed >= 3)
            armed = true;
        if (diag::power_event()) {
            SDL_Quit();
            return 1;
        }
        SDL_Delay(20);
    }
    SDL_Quit(); // frees the video surface
    return 0;
}
