// Thread base of the long-running jobs.
#include <cmnfw/BaseThread.h>

#include <cmnfw/ILogManager.h>

#include <exception>

BaseThread::BaseThread() = default;

BaseThread::~BaseThread() {
    if (!m_pThread)
        return;
    if (m_pThread->joinable()) {
        if (m_pThread->get_id() == boost::this_thread::get_id()) {
            // A job that destroys itself cannot wait for itself.
            LOG_EVENT(4, name(), 101, "%s destroyed on its own thread, detached", name());
            m_pThread->detach();
        } else {
            LOG_EVENT(4, name(), 101, "%s still running at destruction, waiting for it", name());
            bool ended = false;
            for (int i = 0; i < kJoinAttempts && !ended; ++i)
                ended = m_pThread->try_join_for(boost::chrono::seconds(kJoinAttemptSeconds));
            if (!ended) {
                LOG_EVENT(3, name(), 101, "%s did not end, waiting without limit", name());
                m_pThread->join();
            }
        }
    }
    delete m_pThread;
    m_pThread = nullptr;
}

unsigned int BaseThread::ThreadMain() {
    return 0;
}

unsigned int BaseThread::ThreadEntry(void* object) {
    auto* self = static_cast<BaseThread*>(object);
    try {
        return self->ThreadMain();
    } catch (const boost::thread_interrupted&) {
        return 0;
    } catch (const std::exception& e) {
        LOG_EVENT(3, self->name(), 101, "%s caught exception: %s", self->name(), e.what());
    } catch (...) {
        LOG_EVENT(3, self->name(), 101, "%s caught exception", self->name());
    }
    return 0;
}

bool BaseThread::Run() {
    if (m_pThread) {
        if (m_pThread->joinable()) {
            LOG_EVENT(3, name(), 101, "%s: Run while the previous thread is not joined", name());
            return false;
        }
        delete m_pThread;
        m_pThread = nullptr;
    }
    m_pThread = new boost::thread([this] { ThreadEntry(this); });
    return true;
}

bool BaseThread::threadJoin() {
    if (!m_pThread)
        return true;
    if (m_pThread->joinable()) {
        if (m_pThread->get_id() == boost::this_thread::get_id()) {
            LOG_EVENT(3, name(), 101, "%s: threadJoin on its own thread", name());
            return false;
        }
        m_threadId = m_pThread->get_id();
        m_pThread->join();
    }
    delete m_pThread;
    m_pThread = nullptr;
    return true;
}

bool BaseThread::threadDetach() {
    if (m_pThread)
        m_pThread->detach();
    return true;
}

bool BaseThread::threadDestroy() {
    if (m_pThread)
        m_pThread->interrupt();
    return true;
}

boost::thread::id BaseThread::GetThreadId() {
    if (m_pThread)
        m_threadId = m_pThread->get_id();
    return m_threadId;
}
