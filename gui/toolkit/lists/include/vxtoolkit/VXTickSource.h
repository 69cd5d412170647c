// The one time base of the touch lists and menus: every hold, step, delay, auto-scroll and auto-close
// timer is a VXTickTimer. Without an installed VXTickSource the timers are Qt timers; with one (tests)
// they run only when the source is advanced, so no test waits for real time.
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>

class VXTickTimer;

class VXTickSource {
public:
    // Installs itself as the time base of every timer started from now on.
    VXTickSource();
    ~VXTickSource();
    VXTickSource(const VXTickSource&) = delete;
    VXTickSource& operator=(const VXTickSource&) = delete;

    // The installed source, none when the timers run on Qt timers.
    static VXTickSource* current();

    qint64 now() const { return m_now; }
    // Moves time on by ms, firing every timer that falls due on the way in the order of its due time
    // (timers started by a firing timer fire in the same advance when they fall due within it).
    void advance(int ms);

private:
    friend class VXTickTimer;
    void arm(VXTickTimer* t);
    void disarm(VXTickTimer* t);

    qint64 m_now = 0;
    QList<VXTickTimer*> m_armed;
};

class VXTickTimer : public QObject {
    Q_OBJECT
public:
    explicit VXTickTimer(QObject* parent = nullptr);
    ~VXTickTimer() override;

    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }
    void setSingleShot(bool on) { m_singleShot = on; }
    bool isSingleShot() const { return m_singleShot; }
    bool isActive() const { return m_active; }
    // Starts (or starts again) from the full interval.
    void start();
    void start(int ms);
    void stop();

signals:
    void timeout();

private:
    friend class VXTickSource;
    void fire();

    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_due = 0;
    VXTickSource* m_source = nullptr;
    QTimer m_qtTimer;
};
