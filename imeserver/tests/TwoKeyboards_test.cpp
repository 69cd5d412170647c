// Keys composed on the connection thread that reads them (the server's receiver runs a call that
// finds it idle there): two keyboards typing at once on connections of their own, each to an input
// method of its own behind one receiver, get every reply in the order of their keys, the replies
// their input method gives alone, and no two keys are ever composed at the same time.
#include <imeserver/HangulIME.h>
#include <imeserver/IME.h>
#include <imeserver/JapaneseIME.h>

#include "IMEAdapter.h"
#include "ptc_records_IMEDefine.h"
#include <fixtures/FreePort.h>
#include <fixtures/Loopback.h>
#include <fixtures/TempRoot.h>
#include <ptc/Frame.h>
#include <ptc/LTReceiver.h>
#include <ptc/MsgPack.h>
#include <ptc/SocketRemoteReceiver.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr long kModule = 5;

struct Key {
    int text;
    int code;
};

// Letters of a word as the keyboard sends them, then Escape, over and over.
std::vector<Key> typing(const std::string& word, int cycles) {
    std::vector<Key> keys;
    for (int c = 0; c < cycles; ++c) {
        for (char ch : word)
            keys.push_back({ch, ch - 'a' + 'A'});
        if (c % 3 == 1)
            keys.push_back({0, ime::kKeyBackspace});
        keys.push_back({0, ime::kKeyEscape});
    }
    return keys;
}

// The replies one keyboard received, each as it travels (the packed record).
class Replies {
public:
    void add(const IMEDefine::_controlresult& r) {
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        ptc_pack_IMEDefine__controlresult_wire(&b, r);
        std::lock_guard<std::mutex> lock(mLock);
        mPacked.emplace_back(reinterpret_cast<const char*>(b.data), b.size);
        CSimpleBuffer::simplebuffer_destroy(&b);
        mChanged.notify_all();
    }
    bool waitFor(size_t count) {
        std::unique_lock<std::mutex> lock(mLock);
        return mChanged.wait_for(lock, std::chrono::seconds(60), [&] { return mPacked.size() >= count; });
    }
    std::vector<std::string> packed() {
        std::lock_guard<std::mutex> lock(mLock);
        return mPacked;
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    std::vector<std::string> mPacked;
};

class Recorder : public IIMECallBack {
public:
    explicit Recorder(std::shared_ptr<Replies> replies) : mReplies(std::move(replies)) {}
    void resultCallBack(IMEDefine::_controlresult result) override { mReplies->add(result); }

private:
    std::shared_ptr<Replies> mReplies;
};

// An input method that notes whether another key is being composed while it composes one.
class Watched : public IIMEInterface {
public:
    Watched(IIMEInterface* inner, std::atomic<int>& composing, std::atomic<bool>& overlap)
        : mInner(inner), mComposing(composing), mOverlap(overlap) {}
    ~Watched() override { delete mInner; }
    int keyProcess(IMEDefine::_ime_key_event* e) override {
        if (mComposing.fetch_add(1) != 0)
            mOverlap = true;
        const int result = mInner->keyProcess(e);
        std::this_thread::yield();
        mComposing.fetch_sub(1);
        return result;
    }
    std::wstring getSelection() override { return mInner->getSelection(); }
    std::vector<std::wstring>* getPinYin() override { return mInner->getPinYin(); }
    std::vector<std::wstring>* getCandidate() override { return mInner->getCandidate(); }
    std::vector<std::wstring>* getAllCandidate() override { return mInner->getAllCandidate(); }
    void setCursorPos(unsigned int p) override { mInner->setCursorPos(p); }
    unsigned int getCursorPos() override { return mInner->getCursorPos(); }

private:
    IIMEInterface* mInner;
    std::atomic<int>& mComposing;
    std::atomic<bool>& mOverlap;
};

struct Keyboard {
    const char* name;
    long objectId;
    std::function<IIMEInterface*()> make;
    std::vector<Key> keys;
};

std::vector<unsigned char> keyFrame(long objectId, const Key& k) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    CPack_Simplebuffer::pack_simplebuffer_int(&b, k.text);
    CPack_Simplebuffer::pack_simplebuffer_int(&b, k.code);
    std::vector<unsigned char> f(PTC::kFrameSize, 0);
    PTC::putFrameWord(f.data(), PTC::kWordDestination, kModule);
    PTC::putFrameWord(f.data(), PTC::kWordObject, objectId);
    PTC::putFrameWord(f.data(), PTC::kWordMethod, 1);
    PTC::putFrameWord(f.data(), PTC::kWordLength, static_cast<long>(b.size));
    PTC::putFrameWord(f.data(), PTC::kWordRemote, 1);
    std::memcpy(f.data() + PTC::kFrameHeaderSize, b.data, b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return f;
}

bool writeAll(int s, const std::vector<unsigned char>& frame) {
    size_t done = 0;
    while (done < frame.size()) {
        const ssize_t n = send(s, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

class TwoKeyboards : public testing_support::TempRoot {
protected:
    void SetUp() override {
        // anthy keeps its folder under HOME: this test's own.
        const char* old = std::getenv("HOME");
        mSavedHome = old ? old : "";
        const std::string home = std::string(std::getenv("QV_ROOT")) + "/home";
        std::filesystem::create_directories(home);
        setenv("HOME", home.c_str(), 1);
    }
    void TearDown() override { setenv("HOME", mSavedHome.c_str(), 1); }

    // The replies an input method gives the keys in this process, one call after the other.
    static std::vector<std::string> alone(const Keyboard& k) {
        auto replies = std::make_shared<Replies>();
        IME ime([&](int) { return k.make(); });
        ime.registerCallBack(new Recorder(replies));
        for (const Key& key : k.keys) {
            IMEDefine::_ime_key_event e;
            e.iKey = key.text;
            e.iState = key.code;
            ime.receiveKeyEvent(e);
        }
        return replies->packed();
    }

    std::string mSavedHome;
};

TEST_F(TwoKeyboards, KeysTypedAtOnceArriveInOrderEachOnItsOwnInputMethod) {
    const std::string table = IME_ROMAJI_TABLE;
    const Keyboard keyboards[] = {
        {"Japanese", 39, [table] { return new JapaneseIME(table); }, typing("nihongo", 40)},
        {"Korean", 139, [] { return new HangulIME(); }, typing("gksrmf", 400)},
    };
    std::vector<std::string> expected[2];
    for (int i = 0; i < 2; ++i) {
        expected[i] = alone(keyboards[i]);
        ASSERT_EQ(expected[i].size(), keyboards[i].keys.size()) << keyboards[i].name;
    }

    std::atomic<int> composing{0};
    std::atomic<bool> overlap{false};
    std::shared_ptr<Replies> replies[2] = {std::make_shared<Replies>(), std::make_shared<Replies>()};
    const long port = fixtures::freeTcpPort();
    auto endpoint = std::make_unique<SocketRemoteReceiver>(0);
    auto* receiver = new LTReceiver(kModule, LTReceiver::Dispatch::OnCallerWhenIdle);
    for (int i = 0; i < 2; ++i) {
        auto make = keyboards[i].make;
        auto* service = new IME([&, make](int) { return new Watched(make(), composing, overlap); });
        service->registerCallBack(new Recorder(replies[i]));
        auto* adapter = new IMEAdapter(keyboards[i].objectId);
        adapter->setTarget(static_cast<IIME*>(service));
        receiver->addAdapter(adapter);
    }
    endpoint->addReceiver(receiver);
    ASSERT_TRUE(endpoint->initialize(port));

    // Both connections are served once each keyboard's first key has its reply (the endpoint may
    // take its connections one after the other). Then each keyboard sends all its other keys
    // without waiting for the replies, both at the same time: keys find the receiver busy with the
    // other's and are queued behind it, others find it idle.
    int sockets[2];
    for (int i = 0; i < 2; ++i) {
        sockets[i] = fixtures::connectLoopback(port);
        ASSERT_GE(sockets[i], 0);
        ASSERT_TRUE(writeAll(sockets[i], keyFrame(keyboards[i].objectId, keyboards[i].keys[0])));
        ASSERT_TRUE(replies[i]->waitFor(1)) << keyboards[i].name << ": no reply to the first key in 60 s";
    }
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    std::vector<std::thread> typists;
    for (int i = 0; i < 2; ++i)
        typists.emplace_back([&, i] {
            started.wait();
            for (size_t k = 1; k < keyboards[i].keys.size(); ++k)
                if (!writeAll(sockets[i], keyFrame(keyboards[i].objectId, keyboards[i].keys[k])))
                    return;
        });
    go.set_value();
    for (auto& t : typists)
        t.join();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(replies[i]->waitFor(expected[i].size()))
            << keyboards[i].name << ": waited 60 s for " << expected[i].size() << " replies, got "
            << replies[i]->packed().size();
    endpoint.reset();
    for (int s : sockets)
        close(s);

    for (int i = 0; i < 2; ++i) {
        const auto got = replies[i]->packed();
        ASSERT_EQ(got.size(), expected[i].size()) << keyboards[i].name;
        for (size_t k = 0; k < got.size(); ++k)
            ASSERT_EQ(got[k], expected[i][k]) << keyboards[i].name << ": reply " << k << " of " << got.size();
    }
    EXPECT_FALSE(overlap) << "two keys were composed at the same time";
}

} // namespace
