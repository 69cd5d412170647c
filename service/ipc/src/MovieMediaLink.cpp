#include <svcipc/MovieMediaLink.h>

#include "IMediaDiscovererService.h"
#include "IMediaImporterService.h"

#include <atomic>
#include <vector>

// What the media worker answers, handed to the one import job the session serves; nothing once the
// job released it.
class MovieMediaLink::Session : public IMediaImporterServiceCallBack,
                                public IMediaImporterServiceNotify,
                                public IMediaDiscovererServiceCallBack {
public:
    // Read without the call lock: a job's callback, run under that lock, may itself ask the link for
    // its session (registerImporterNotify from setImporterClientID) while the job's thread looks
    // through the sessions under the link's lock.
    MovieMedia::Callbacks* target() const { return mBound.load(); }
    // Marks the session taken (under the link's lock, without the call lock) before bind.
    void reserve(MovieMedia::Callbacks* callbacks) { mBound.store(callbacks); }
    // Waits for a callback in progress.
    void bind(MovieMedia::Callbacks* callbacks) {
        std::lock_guard<std::mutex> lock(mLock);
        mTarget = callbacks;
        mBound.store(callbacks);
    }

    // Importer.
    void setImporterClientID(int clientID) override {
        with([&](MovieMedia::Callbacks& c) { c.setImporterClientID(clientID); });
    }
    void initializeImporterCallBack(int result) override {
        with([&](MovieMedia::Callbacks& c) { c.initializeImporterCallBack(result); });
    }
    void importCallBack(int result) override {
        with([&](MovieMedia::Callbacks& c) { c.importCallBack(result); });
    }
    void cancelCallBack(int result) override {
        with([&](MovieMedia::Callbacks& c) { c.cancelCallBack(result); });
    }
    void getImporterStatusCallBack(MediaServiceDefine::_tagMediaImporterStatus status) override {
        MovieMedia::ImporterStatus s;
        s.result = status.result;
        s.done = status.position;
        s.duration = status.duration;
        with([&](MovieMedia::Callbacks& c) { c.getImporterStatusCallBack(s); });
    }
    // The job keeps the codec texts (second and third) and the five values (width, height,
    // frame-rate numerator and denominator, sampling rate).
    void mediaImporterNotify(MediaServiceDefine::_tagMediaImporterNotify notice) override {
        MovieMedia::ImporterNotice n;
        n.errorCode = notice.error_code;
        n.videoCodec = notice.detailText2;
        n.audioCodec = notice.detailText3;
        n.width = notice.detailValue1;
        n.height = notice.detailValue2;
        n.frameRateNum = notice.detailValue3;
        n.frameRateDen = notice.detailValue4;
        n.sampleRate = notice.detailValue5;
        with([&](MovieMedia::Callbacks& c) { c.mediaImporterNotify(n); });
    }
    // Discoverer.
    void setDiscovererClientID(int clientID) override {
        with([&](MovieMedia::Callbacks& c) { c.setDiscovererClientID(clientID); });
    }
    void initializeDiscovererCallBack(int result) override {
        with([&](MovieMedia::Callbacks& c) { c.initializeDiscovererCallBack(result); });
    }
    void openDiscovererCallBack(int result) override {
        with([&](MovieMedia::Callbacks& c) { c.openDiscovererCallBack(result); });
    }
    void closeDiscovererCallBack(int result) override {
        with([&](MovieMedia::Callbacks& c) { c.closeDiscovererCallBack(result); });
    }
    void getMetaDataCallBack(MediaServiceDefine::_tagMediaMetaInfo meta) override {
        MovieMedia::MetaInfo m;
        m.result = meta.result;
        m.errorCode = meta.error_code;
        m.video = std::move(meta.video);
        m.audio = std::move(meta.audio);
        with([&](MovieMedia::Callbacks& c) { c.getMetaDataCallBack(std::move(m)); });
    }
    void getImageCallBack(MediaServiceDefine::_tagMediaImageInfo image) override {
        with([&](MovieMedia::Callbacks& c) { c.getImageCallBack(image.result); });
    }
    void getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions) override {}

private:
    // Under the lock, so a release waits for a callback in progress and none follows it.
    template <typename F> void with(F f) {
        std::lock_guard<std::mutex> lock(mLock);
        if (mTarget)
            f(*mTarget);
    }

    std::mutex mLock;
    MovieMedia::Callbacks* mTarget = nullptr;
    std::atomic<MovieMedia::Callbacks*> mBound{nullptr};
};

MovieMediaLink::MovieMediaLink(std::function<Proxies()> makeProxies) : mMakeProxies(std::move(makeProxies)) {}

MovieMediaLink::~MovieMediaLink() = default;

MovieMediaLink::Proxies MovieMediaLink::proxies() {
    std::lock_guard<std::mutex> lock(mLock);
    if (!mProxies.importer && !mProxies.discoverer && mMakeProxies)
        mProxies = mMakeProxies();
    return mProxies;
}

// The link's lock is never held while a session's call lock is taken: a callback runs under the call
// lock and may come back to the link (registerImporterNotify from setImporterClientID). A free session
// is reserved under the link's lock and bound after it.
MovieMediaLink::Session* MovieMediaLink::sessionFor(MovieMedia::Callbacks* callbacks) {
    Session* free = nullptr;
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (const auto& s : mSessions) {
            MovieMedia::Callbacks* t = s->target();
            if (t == callbacks)
                return s.get();
            if (!t && !free)
                free = s.get();
        }
        if (!free) {
            mSessions.push_back(std::make_unique<Session>());
            free = mSessions.back().get();
        }
        free->reserve(callbacks);
    }
    free->bind(callbacks);
    return free;
}

void MovieMediaLink::registerImporterCallBack(MovieMedia::Callbacks* callbacks) {
    if (IMediaImporterService* p = proxies().importer; p && callbacks)
        p->registerCallBack(sessionFor(callbacks));
}
void MovieMediaLink::registerImporterNotify(int clientID, MovieMedia::Callbacks* callbacks) {
    if (IMediaImporterService* p = proxies().importer; p && callbacks) {
        _tagIMediaImporterServiceNotify record;
        record.notify = sessionFor(callbacks);
        record.clientID = clientID;
        p->registerNotify(record);
    }
}
void MovieMediaLink::initializeImporter(int clientID) {
    if (IMediaImporterService* p = proxies().importer)
        p->initializeImporter(clientID);
}
void MovieMediaLink::import(MediaServiceDefine::_tagImportParam param) {
    if (IMediaImporterService* p = proxies().importer)
        p->import(std::move(param));
}
void MovieMediaLink::cancel(int clientID) {
    if (IMediaImporterService* p = proxies().importer)
        p->cancel(clientID);
}
void MovieMediaLink::getImporterStatus(int clientID) {
    if (IMediaImporterService* p = proxies().importer)
        p->getImporterStatus(clientID);
}
void MovieMediaLink::unregisterImporterCallBack(int clientID) {
    if (IMediaImporterService* p = proxies().importer)
        p->unregisterCallBack(clientID);
}
void MovieMediaLink::unregisterImporterNotify(int clientID) {
    if (IMediaImporterService* p = proxies().importer)
        p->unregisterNotify(clientID);
}
void MovieMediaLink::registerDiscovererCallBack(MovieMedia::Callbacks* callbacks) {
    if (IMediaDiscovererService* p = proxies().discoverer; p && callbacks)
        p->registerCallBack(sessionFor(callbacks));
}
void MovieMediaLink::initializeDiscoverer(int clientID) {
    if (IMediaDiscovererService* p = proxies().discoverer)
        p->initializeDiscoverer(clientID);
}
void MovieMediaLink::openDiscoverer(int clientID, std::wstring path) {
    if (IMediaDiscovererService* p = proxies().discoverer) {
        MediaServiceDefine::_tagFileName file;
        file.iClientID = clientID;
        file.fileName = std::move(path);
        p->openDiscoverer(file);
    }
}
void MovieMediaLink::closeDiscoverer(int clientID) {
    if (IMediaDiscovererService* p = proxies().discoverer)
        p->closeDiscoverer(clientID);
}
void MovieMediaLink::getMetadata(int clientID) {
    if (IMediaDiscovererService* p = proxies().discoverer)
        p->getMetadata(clientID);
}
void MovieMediaLink::getImage(MovieMedia::ImageRequest request) {
    if (IMediaDiscovererService* p = proxies().discoverer) {
        MediaServiceDefine::_tagImageParam image;
        image.iClientID = request.clientID;
        image.width = request.width;
        image.height = request.height;
        image.position = request.position;
        image.dstfile_name = std::move(request.output);
        image.auxName = std::move(request.second);
        p->getImage(image);
    }
}
void MovieMediaLink::unregisterDiscovererCallBack(int clientID) {
    if (IMediaDiscovererService* p = proxies().discoverer)
        p->unregisterCallBack(clientID);
}

void MovieMediaLink::releaseCallbacks(MovieMedia::Callbacks* callbacks) {
    // Unbound outside the link's lock: unbinding waits for a callback in progress, which may be
    // asking the link for its session.
    std::vector<Session*> bound;
    {
        std::lock_guard<std::mutex> lock(mLock);
        for (const auto& s : mSessions)
            if (s->target() == callbacks)
                bound.push_back(s.get());
    }
    for (Session* s : bound)
        s->bind(nullptr);
}
