// diagbutton: checks a touch panel with a moving "Push" button.
#include "DiagWidget.h"

#include "PowerEvent.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char** argv) {
    diag::Screen screen = diag::Screen::Main;
    int c;
    while ((c = getopt(argc, argv, "d:")) != -1) {
        if (c != 'd' || !diag::screen_of(optarg, &screen))
            return 1;
    }
    diag::power_event_path();
    QApplication app(argc, argv);
    DiagWidget w(screen);
    w.show();
    return app.exec();
}
