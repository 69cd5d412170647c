/*
 * Runs one list load at a time: a total comes in, batches are requested in order, and each reply
 * is checked before its items may be appended. takeTotal starts the load, checkBatch gives the
 * verdict on a reply, and afterAppend asks for the next batch or finishes. A single-shot timer
 * guards each request, and a silent service gets one retry. A total that arrives during a load is
 * kept and makes the load start again.
 */
#include <mainpanelcontrollers/BatchedListFetcher.h>

#include <cmnfw/ILogManager.h>

#include <algorithm>
#include <syslog.h>

namespace mainpanel {

namespace {
const char* const kModule = "BatchedList";
}

BatchedListLoad::BatchedListLoad(std::string name, Request request, Done done, int maxTotal)
    : mName(std::move(name)), mRequest(std::move(request)), mDone(std::move(done)), mMaxTotal(maxTotal) {
    mTimer.setSingleShot(true);
    mTimer.setInterval(kReplyTimeoutMs);
    QObject::connect(&mTimer, &VXTickTimer::timeout, [this] { timedOut(); });
}

BatchedListLoad::~BatchedListLoad() = default;

// Returns true only if a load was started now. False covers a rejected total as well as one kept
// for later.
bool BatchedListLoad::takeTotal(int total) {
    if (total < 0) {
        static const char kNegative[] = "[%s][total] negative total %d dropped";
        mDrops.logAs(kModule, kNegative, -1, LOG_WARNING, 310, kNegative, mName.c_str(), total);
        return false;
    }
    if (total > mMaxTotal) {
        static const char kAbove[] = "[%s][total] total %d above the list's %d dropped";
        mDrops.logAs(kModule, kAbove, -1, LOG_WARNING, 310, kAbove, mName.c_str(), total, mMaxTotal);
        return false;
    }
    if (mLoading) {
        // The outstanding batch is let in first; its reply restarts the load.
        mNewerTotal = total;
        return false;
    }
    mRetried = false;
    begin(total);
    return true;
}

void BatchedListLoad::begin(int total) {
    mTotal = total;
    // Marks the waiting total as used; left in place, the next batch would restart the load again.
    mNewerTotal = -1;
    mLoading = true;
    requestFrom(0);
}

void BatchedListLoad::requestFrom(int start) {
    mExpectedStart = start;
    const int left = mTotal - start;
    // An empty list is asked for as start 0, count 0: the reply with nothing remaining ends the load.
    if (left < 1)
        start = 0;
    // If kBatchSize were 50, a total of 120 would be asked for as 0/50, 50/50 and 100/20.
    const int count = left < 1 ? 0 : std::min(left, kBatchSize);
    // Started before the request: a reply delivered inside mRequest may finish the load and stop
    // the timer, and a later start would leave it running.
    mTimer.start();
    if (mRequest)
        mRequest(start, count);
}

// Drop leaves the load and its timer as they are, so a fitting batch can still arrive. Restart
// means the caller must not append, as the items were cleared.
BatchedListLoad::Verdict BatchedListLoad::checkBatch(int start, long items, int remaining) {
    if (!mLoading) {
        static const char kOutside[] = "[%s][batch] batch at %d outside a load dropped";
        mDrops.logAs(kModule, kOutside, -1, LOG_WARNING, 311, kOutside, mName.c_str(), start);
        return Verdict::Drop;
    }
    if (mNewerTotal >= 0) {
        clearItems();
        begin(mNewerTotal);
        return Verdict::Restart;
    }
    const long end = static_cast<long>(start) + items;
    const bool emptyList = mTotal == 0 && start == 0 && items == 0 && remaining == 0;
    // Start, size and remainder must all agree. With a total of 120 and 50 items held, a batch of
    // 50 at 50 must report 20 remaining.
    if (!emptyList && (start != mExpectedStart || items < 1 || items > kBatchSize || end > mTotal ||
                       remaining != mTotal - end)) {
        static const char kMisfit[] =
            "[%s][batch] batch of %ld at %d (remaining %d) does not fit the load at %d of %d; dropped";
        mDrops.logAs(kModule, kMisfit, -1, LOG_WARNING, 312, kMisfit, mName.c_str(), items, start, remaining,
                     mExpectedStart, mTotal);
        return Verdict::Drop;
    }
    return Verdict::Append;
}

// held is the number of items after the append, which is also the start of the next batch.
void BatchedListLoad::afterAppend(long held) {
    if (held >= mTotal) {
        finish();
        return;
    }
    requestFrom(static_cast<int>(held));
}

void BatchedListLoad::finish() {
    mTimer.stop();
    // Cleared before mDone runs, so that the callback can start a new load through takeTotal.
    mLoading = false;
    if (mDone)
        mDone();
}

void BatchedListLoad::timedOut() {
    if (!mLoading)
        return;
    if (mNewerTotal >= 0) {
        LOG_EVENT(LOG_WARNING, kModule, 313,
                  "[%s][timeout] no batch at %d within %d ms; loading the newer total %d", mName.c_str(),
                  mExpectedStart, kReplyTimeoutMs, mNewerTotal);
        clearItems();
        begin(mNewerTotal);
        return;
    }
    if (!mRetried) {
        LOG_EVENT(LOG_WARNING, kModule, 313,
                  "[%s][timeout] no batch at %d within %d ms; load ended, asked once more", mName.c_str(),
                  mExpectedStart, kReplyTimeoutMs);
        // Cleared again only by takeTotal, so a restart with a newer total does not earn another
        // retry.
        mRetried = true;
        clearItems();
        begin(mTotal);
        return;
    }
    LOG_EVENT(LOG_ERR, kModule, 314, "[%s][timeout] no batch at %d within %d ms again; load ended incomplete",
              mName.c_str(), mExpectedStart, kReplyTimeoutMs);
    // The callback also runs for an incomplete load, so the owner is not left waiting; it may find
    // fewer items than the total.
    finish();
}

} // namespace mainpanel
