// Shared pieces of the keyboard tests: a temporary root with logging started on it (the operation
// log read back), the fonts registered, and the private X server.
#pragma once

#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>

typedef struct _XDisplay Display;

namespace skbtest {

class KeyboardTest : public testing_support::TempRoot {
protected:
    void SetUp() override;
    void TearDown() override;
    // The operation log's lines so far.
    QStringList operationLog() const;
    // The system-log lines written since SetUp (caught, none reach the host's log).
    static QStringList systemLog();
};

// A plain core-protocol client of the test's X server, counting the key map changes the server
// announces to every client.
class KeyMapObserver {
public:
    KeyMapObserver();
    ~KeyMapObserver();
    KeyMapObserver(const KeyMapObserver&) = delete;
    KeyMapObserver& operator=(const KeyMapObserver&) = delete;
    bool connected() const { return mDisplay != nullptr; }
    // The changes announced since the last call (or since it connected).
    int changes();

private:
    Display* mDisplay = nullptr;
};

// Runs a program on the test display; its standard output.
QString run(const QString& program, const QStringList& arguments);
// Runs the event loop until the condition holds; false after the 30-second guard.
bool waitFor(const std::function<bool()>& condition);
// Saves a picture under VX_SCREENSHOT_DIR (when set), for a person to look at.
void keepPicture(const QImage& image, const QString& name);

} // namespace skbtest
