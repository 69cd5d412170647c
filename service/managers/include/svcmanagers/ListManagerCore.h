// What every list manager of the back-end shares: the client registry with its id gate, the staging
// slots, the walk that turns list positions into a reply block cut to one frame, and the broadcasts.
// A manager adds its data source, its position-to-item rule, its item filler and its own operations.
#pragma once

#include <payload/SceneCommonDefineNotices.h>
#include <ptc/ClientNotify.h>
#include <ptc/MsgPack.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace svcmanagers {

// Every list of this family is staged in 99 slots; positions from 99 on are never served.
constexpr int kStagingSlots = 99;
// The largest frame payload a peer accepts, and the bytes a reply spends around its item block
// (client id, start, count, remaining, the block's header, item count and byte length).
constexpr std::size_t kFramePayloadLimit = 20424;
constexpr std::size_t kReplyOverhead = 64;
constexpr std::size_t kItemBlockLimit = kFramePayloadLimit - kReplyOverhead;

// The client registry of one manager: callbacks of type CallBack, notify interfaces of type Notify.
template <typename CallBack, typename Notify = void> class ManagerClients {
public:
    // Enters the callback under the next id and hands it that id through sendId(callback, id).
    template <typename SendId> void registerCallBack(CallBack* callback, SendId sendId) {
        if (!callback)
            return;
        mLast = callback;
        sendId(callback, mClients.registerClient(callback));
    }
    void unregisterCallBack(int clientID) { mClients.unregisterClient(clientID); }
    // The first notify interface of an id stays; the id is not checked against the callbacks.
    template <typename N = Notify> void registerNotify(int clientID, N* notify) {
        if (notify)
            mClients.registerNotifyClient(clientID, notify);
    }
    void unregisterNotify(int clientID) { mClients.unregisterNotifyClient(clientID); }

    bool isRegistered(int clientID) { return mClients.isEnableID(clientID); }
    // Looked up again after the work: a client that went away meanwhile gets no reply.
    CallBack* callbackOf(int clientID) {
        return mClients.isEnableID(clientID) ? static_cast<CallBack*>(mClients.getCurrentMethod(clientID))
                                             : nullptr;
    }
    // Every notify interface in ascending client id, the originator of the change included.
    template <typename Fn> void broadcast(Fn fn) {
        for (auto& client : mClients.getNotifyClients())
            fn(static_cast<Notify*>(client.second));
    }
    // Every registered callback in ascending client id, with its id.
    template <typename Fn> void eachCallBack(Fn fn) {
        for (auto& client : mClients.getClients())
            fn(client.first, static_cast<CallBack*>(client.second));
    }

private:
    ClientNotify mClients;
    CallBack* mLast = nullptr; // the most recently registered callback, kept to hand it its id
};

// The 99 staging slots of a list. A slot is reset to the item's defaults before it is filled, so no
// field of an earlier item ever reaches a panel.
template <typename Item> class StagingSlots {
public:
    explicit StagingSlots(Item defaults = Item{}) : mDefaults(defaults), mSlots(kStagingSlots, defaults) {}
    // The slot of a list position, reset; null for positions without a slot.
    Item* fresh(int position) {
        if (position < 0 || position >= kStagingSlots)
            return nullptr;
        mSlots[position] = mDefaults;
        return &mSlots[position];
    }
    const Item& defaults() const { return mDefaults; }

private:
    Item mDefaults;
    std::vector<Item> mSlots;
};

// The packed bytes of one item in its list form.
template <typename Item> using ItemPacker = void (*)(simplebuffer*, const Item&);
template <typename Item> std::size_t packedSize(ItemPacker<Item> pack, const Item& item) {
    simplebuffer scratch;
    CSimpleBuffer::simplebuffer_init(&scratch, nullptr, 0);
    pack(&scratch, item);
    std::size_t n = scratch.size;
    CSimpleBuffer::simplebuffer_destroy(&scratch);
    return n;
}

// The items of one reply and where the walk stopped.
template <typename Item> struct PackedRange {
    std::vector<Item> items;
    int next = 0; // the first position not consumed (packed or skipped)
};

// Walks the positions [start, end): fill(position, item) fills a freshly reset slot and says whether
// the position has an item; a position without one is skipped. The walk stops before the item that
// would take the block past one frame.
template <typename Item, typename Fill>
PackedRange<Item> packPositions(StagingSlots<Item>& slots, ItemPacker<Item> pack, int start, int end,
                                Fill fill) {
    PackedRange<Item> out;
    out.next = std::max(start, 0);
    std::size_t bytes = 0;
    for (int position = out.next; position < end; ++position) {
        Item* slot = slots.fresh(position);
        if (!slot)
            break;
        if (fill(position, *slot)) {
            std::size_t n = packedSize(pack, *slot);
            if (bytes + n > kItemBlockLimit)
                break;
            bytes += n;
            out.items.push_back(*slot);
        }
        out.next = position + 1;
    }
    return out;
}

// A batch request answered by the shared rule: the range's end is start + count lowered to the
// total; remaining counts the positions after the last one consumed, so a client that asks again
// from start + items packed never misses one, and a batch cut by bytes says so.
template <typename Batch, typename Item, typename Fill>
Batch answerBatch(const Batch& request, int total, StagingSlots<Item>& slots, ItemPacker<Item> pack,
                  Fill fill) {
    Batch reply;
    reply.clientID = request.clientID;
    reply.start = request.start;
    reply.count = request.count;
    long long end =
        std::min<long long>(static_cast<long long>(request.start) + std::max(request.count, 0), total);
    PackedRange<Item> range;
    if (request.start >= 0 && request.start < end)
        range = packPositions(slots, pack, request.start, static_cast<int>(end), fill);
    else
        range.next = std::max(request.start, 0);
    reply.items = std::move(range.items);
    reply.itemCount = static_cast<int>(reply.items.size());
    // A start before the list names no position: an empty reply with nothing to follow.
    reply.remaining = request.start < 0 ? 0 : std::max(0, total - std::max(range.next, 0));
    return reply;
}

// The whole list in one reply: positions 0 to total - 1, cut to one frame like a batch.
template <typename Whole, typename Item, typename Fill>
Whole answerWhole(int clientID, int total, StagingSlots<Item>& slots, ItemPacker<Item> pack, Fill fill) {
    Whole reply;
    reply.clientID = clientID;
    reply.items = packPositions(slots, pack, 0, total, fill).items;
    reply.count = static_cast<int>(reply.items.size());
    return reply;
}

// Lists that have no stored order: position p is the p-th existing item in ascending id order,
// looking at ids first to last and stopping once total items (at most one per slot) were found.
std::vector<int> existingIds(int first, int last, int total, const std::function<bool(int)>& exists);

// Lists with a stored display order: the id at each of the total positions, read from the order
// text ("3,1,2,#"); a position the text does not cover holds id 0, which names no item.
std::vector<int> orderedIds(const std::string& orderText, int total);
// The order text of a new display order: each id in decimal followed by ",", then "#".
std::string orderText(const std::vector<int>& ids);

// The ids of an edit, delete or replace notice of the data registry, as the panels' requests carry
// them: count ids, no more than the block holds.
std::vector<int> editIds(const SceneCommonDefine::tagCreateNewEditInfo& info);

} // namespace svcmanagers
