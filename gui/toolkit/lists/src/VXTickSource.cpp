/*
 * Drives timers from a clock that is advanced by hand while a source exists, and from QTimer
 * otherwise. A timer picks its source in start(), so the source must exist before the timers it
 * should drive are started. advance() then fires the due timers in order of time.
 */
#include <vxtoolkit/VXTickSource.h>

#include <algorithm>

namespace {
VXTickSource* g_source = nullptr;
}

VXTickSource::VXTickSource() {
    g_source = this;
}

VXTickSource::~VXTickSource() {
    // Armed timers would otherwise call disarm() on a destroyed source later.
    for (VXTickTimer* t : m_armed)
        t->m_source = nullptr;
    if (g_source == this)
        g_source = nullptr;
}

VXTickSource* VXTickSource::current() {
    return g_source;
}

void VXTickSource::arm(VXTickTimer* t) {
    if (!m_armed.contains(t))
        m_armed.append(t);
}

void VXTickSource::disarm(VXTickTimer* t) {
    m_armed.removeAll(t);
}

void VXTickSource::advance(int ms) {
    const qint64 end = m_now + std::max(ms, 0);
    // The list is searched afresh after each firing, since slots may start or stop timers. From 0,
    // advance(100) fires a repeating 40 ms timer at 40 and 80 and leaves it due at 120.
    for (;;) {
        VXTickTimer* next = nullptr;
        for (VXTickTimer* t : m_armed)
            if (t->m_due <= end && (!next || t->m_due < next->m_due))
                next = t;
        if (!next)
            break;
        m_now = std::max(m_now, next->m_due);
        next->fire();
    }
    m_now = end;
}

VXTickTimer::VXTickTimer(QObject* parent) : QObject(parent) {
    m_qtTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_qtTimer, &QTimer::timeout, this, [this] {
        if (m_singleShot)
            m_active = false;
        emit timeout();
    });
}

VXTickTimer::~VXTickTimer() {
    if (m_source)
        m_source->disarm(this);
}

void VXTickTimer::start(int ms) {
    m_interval = ms;
    start();
}

void VXTickTimer::start() {
    stop();
    m_active = true;
    m_source = VXTickSource::current();
    if (m_source) {
        m_due = m_source->now() + std::max(m_interval, 0);
        m_source->arm(this);
    } else {
        m_qtTimer.setSingleShot(m_singleShot);
        m_qtTimer.start(m_interval);
    }
}

void VXTickTimer::stop() {
    m_active = false;
    m_qtTimer.stop();
    if (m_source)
        m_source->disarm(this);
    m_source = nullptr;
}

void VXTickTimer::fire() {
    if (m_singleShot) {
        // Disarmed before the signal, so that a start() made in a slot is not undone afterwards.
        m_active = false;
        m_source->disarm(this);
        m_source = nullptr;
    } else {
        // A zero interval would fire forever within one advance.
        m_due += std::max(m_interval, 1);
    }
    emit timeout();
}
