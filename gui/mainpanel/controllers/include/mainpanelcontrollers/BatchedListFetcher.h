// The batched load that every list controller of the main panel shares: the service announces a
// total, the list comes in batches of at most 20, and a newer total during a load restarts it once
// the outstanding batch is in. Each list object owns its own load state.
//
// Records are handed out as shared handles: a reload drops the list's handles, never the records a
// pane or another controller still holds. A batch whose window does not fit the announced total, the
// requested start or its own remaining count is dropped with a log line. A batch that does not come
// within 10 s ends the load with a log line and the list is asked for once more; when that also gets
// no answer the load ends as it stands, so the start-up cascade that waits for the list goes on.
#pragma once

#include <payload/SceneCommonDefineManagerLists.h>
#include <ptc/DropLog.h>
#include <vxtoolkit/VXTickSource.h>

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mainpanel {

// The parts of the load that do not depend on the record type.
class BatchedListLoad {
public:
    static constexpr int kBatchSize = 20;
    static constexpr int kReplyTimeoutMs = 10000;
    // The most items of a project's list (scenes, inputs, AUX, titles, logos, effects, transitions).
    static constexpr int kProjectListMax = 99;

    using Request = std::function<void(int start, int count)>;
    using Done = std::function<void()>;

    // name: the list's name in log lines; request sends one batch request; done runs at the end of
    // every load (complete, or given up after the re-request). A total above maxTotal is refused
    // as a negative one is: the list never takes more items than it can hold.
    BatchedListLoad(std::string name, Request request, Done done, int maxTotal = kProjectListMax);
    ~BatchedListLoad();
    BatchedListLoad(const BatchedListLoad&) = delete;
    BatchedListLoad& operator=(const BatchedListLoad&) = delete;

    bool loading() const { return mLoading; }
    int total() const { return mTotal; }

protected:
    // The total reply. True when the caller must clear its list (a load starts now).
    bool takeTotal(int total);
    // Checks a batch reply against the load. Returns what to do with its items.
    enum class Verdict { Append, Drop, Restart };
    Verdict checkBatch(int start, long items, int remaining);
    // After the items of an accepted batch were appended (held: the list's size now).
    void afterAppend(long held);
    virtual void clearItems() = 0;

private:
    void requestFrom(int start);
    void begin(int total);
    void timedOut();
    void finish();

    std::string mName;
    Request mRequest;
    Done mDone;
    int mMaxTotal;
    bool mLoading = false;
    int mTotal = -1;
    int mNewerTotal = -1;
    int mExpectedStart = 0;
    bool mRetried = false;
    VXTickTimer mTimer;
    // Totals and batches a peer sends wrong without end cost one line a second of each kind.
    PTC::DropLog mDrops;
};

template <class Item> class BatchedListFetcher : public BatchedListLoad {
public:
    using Handle = std::shared_ptr<Item>;
    using List = std::vector<Handle>;

    BatchedListFetcher(std::string name, Request request, Done done)
        : BatchedListLoad(std::move(name), std::move(request), std::move(done)) {}

    const List& items() const { return mItems; }
    List& items() { return mItems; }

    void onTotal(int total) {
        if (takeTotal(total))
            mItems.clear();
    }

    void onBatch(const SceneCommonDefine::tagGetList<Item>& batch) {
        switch (checkBatch(batch.start, static_cast<long>(batch.items.size()), batch.remaining)) {
        case Verdict::Drop:
        case Verdict::Restart:
            return;
        case Verdict::Append:
            break;
        }
        for (const Item& item : batch.items)
            mItems.push_back(std::make_shared<Item>(item));
        afterAppend(static_cast<long>(mItems.size()));
    }

protected:
    void clearItems() override { mItems.clear(); }

private:
    List mItems;
};

} // namespace mainpanel
