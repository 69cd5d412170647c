// The batched load of a list that an update merges into instead of replacing: the AUX, title and
// logo lists. A full load replaces the list; an update load keeps it and stores each received item
// at its position: refreshed in place where the same id already stands there, inserted (and noted
// as new) elsewhere, appended (and noted) past the end. Panes keep the records' handles; a refresh
// in place is seen through them.
#pragma once

#include <mainpanelcontrollers/BatchedListFetcher.h>

#include <functional>

namespace mainpanel {

template <class Item> class MergedListLoad : public BatchedListLoad {
public:
    using Handle = std::shared_ptr<Item>;
    using List = std::vector<Handle>;
    using IdOf = std::function<int(const Item&)>;
    // Copies the fields a cached item takes from a received one.
    using Copy = std::function<void(Item& to, const Item& from)>;

    MergedListLoad(std::string name, Request request, Done done, IdOf idOf, Copy copy)
        : BatchedListLoad(std::move(name), std::move(request), std::move(done)), mIdOf(std::move(idOf)),
          mCopy(std::move(copy)) {}

    List& items() { return mItems; }
    const List& items() const { return mItems; }
    // The items added by the last update load.
    List& added() { return mAdded; }

    // An update load merges; set before its total arrives, read by the end of the load.
    bool updating = false;

    void onTotal(int total) {
        if (takeTotal(total))
            clearItems();
    }

    void onBatch(const SceneCommonDefine::tagGetList<Item>& batch) {
        if (checkBatch(batch.start, static_cast<long>(batch.items.size()), batch.remaining) !=
            Verdict::Append)
            return;
        for (size_t i = 0; i < batch.items.size(); ++i)
            store(static_cast<size_t>(batch.start) + i, batch.items[i]);
        afterAppend(static_cast<long>(batch.start) + static_cast<long>(batch.items.size()));
    }

    Handle find(int id) const {
        for (const Handle& h : mItems)
            if (mIdOf(*h) == id)
                return h;
        return nullptr;
    }
    bool erase(int id) {
        for (auto it = mItems.begin(); it != mItems.end(); ++it)
            if (mIdOf(**it) == id) {
                mItems.erase(it);
                return true;
            }
        return false;
    }
    // The list in the given order: ids without an item are skipped, items not named drop out.
    void reorder(const std::vector<int>& ids) {
        List sorted;
        for (int id : ids)
            if (Handle h = find(id))
                sorted.push_back(h);
        mItems.swap(sorted);
    }
    std::vector<int> addedIds() const {
        std::vector<int> out;
        for (const Handle& h : mAdded)
            out.push_back(mIdOf(*h));
        return out;
    }

protected:
    void clearItems() override {
        if (updating)
            mAdded.clear();
        else
            mItems.clear();
    }

private:
    Handle fresh(const Item& from) {
        auto h = std::make_shared<Item>();
        mCopy(*h, from);
        return h;
    }
    void store(size_t at, const Item& from) {
        if (!updating) {
            mItems.push_back(fresh(from));
            return;
        }
        if (at >= mItems.size()) {
            mItems.push_back(fresh(from));
            mAdded.push_back(mItems.back());
        } else if (mIdOf(*mItems[at]) == mIdOf(from)) {
            mCopy(*mItems[at], from);
        } else {
            mItems.insert(mItems.begin() + static_cast<long>(at), fresh(from));
            mAdded.push_back(mItems[at]);
        }
    }

    IdOf mIdOf;
    Copy mCopy;
    List mItems;
    List mAdded;
};

} // namespace mainpanel
