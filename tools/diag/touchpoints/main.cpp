// touchpoints: checks that a touch screen reports enough simultaneous touch points.
#include "MulitPoint.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    diag::Screen screen = diag::Screen::Main;
    int c;
    while ((c = getopt(argc, argv, "d:")) != -1) {
        if (c != 'd' || !diag::screen_of(optarg, &screen))
            return 1;
    }
    if (optind < argc)
        return 1;
    QApplication app(argc, argv);
    MulitPoint w(screen);
    w.showMaximized();
    return app.exec();
}
