// Prints the time zones the date/time controller offers, one "area<TAB>city" line each, for the
// Python check against the installed zone database.
#include <subpanelsetup/SysBasicControllers.h>

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ISysDateTimeController* controller = ISysDateTimeController::getInstance();
    for (const QString& area : controller->GetArea())
        for (const QString& city : controller->GetRegion(area))
            std::printf("%s\t%s\n", area.toUtf8().constData(), city.toUtf8().constData());
    ISysDateTimeController::clearInstance();
    return 0;
}
