// touchlines: checks that a touch screen tracks a finger along its top and left edges.
#include "LineCheck.h"

#include "PowerEvent.h"

#include <QApplication>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    diag::Screen screen = diag::Screen::Main;
    int threshold = 12;
    int c;
    while ((c = getopt(argc, argv, "d:t:")) != -1) {
        if (c == 'd' && diag::screen_of(optarg, &screen))
            continue;
        if (c == 't') {
            char* end;
            long v = strtol(optarg, &end, 10);
            if (*optarg && !*end && v > 0 && v < 100000) {
                threshold = static_cast<int>(v);
                continue;
            }
        }
        return 1;
    }
    diag::power_event_path();
    // Every sample is checked for jumps: merged mouse moves would look like jumps.
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    LineCheck w(screen, threshold);
    w.showMaximized();
    return app.exec();
}
