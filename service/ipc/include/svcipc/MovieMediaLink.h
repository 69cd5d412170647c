// The movie import's media service in the running back-end: the importer (56) and discoverer (51)
// proxies of the media worker behind the import job's `MovieMedia::Service`.
//
// The IPC receiver keeps the callback objects it was given for as long as the process runs, so the
// link hands it sessions it never frees: one per import job, given back to the pool when the job
// releases it and reused by a later job. A callback reaching a released session is dropped.
#pragma once

#include <svcfiles/IMovieMediaService.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class IMediaImporterService;
class IMediaDiscovererService;

class MovieMediaLink : public MovieMedia::Service {
public:
    struct Proxies {
        IMediaImporterService* importer = nullptr;
        IMediaDiscovererService* discoverer = nullptr;
    };
    // Asked on first use until it gives a proxy (the factory's receiver may not stand yet).
    explicit MovieMediaLink(std::function<Proxies()> makeProxies);
    ~MovieMediaLink() override;

    void registerImporterCallBack(MovieMedia::Callbacks* callbacks) override;
    void registerImporterNotify(int clientID, MovieMedia::Callbacks* callbacks) override;
    void initializeImporter(int clientID) override;
    void import(MediaServiceDefine::_tagImportParam param) override;
    void cancel(int clientID) override;
    void getImporterStatus(int clientID) override;
    void unregisterImporterCallBack(int clientID) override;
    void unregisterImporterNotify(int clientID) override;
    void registerDiscovererCallBack(MovieMedia::Callbacks* callbacks) override;
    void initializeDiscoverer(int clientID) override;
    void openDiscoverer(int clientID, std::wstring path) override;
    void closeDiscoverer(int clientID) override;
    void getMetadata(int clientID) override;
    void getImage(MovieMedia::ImageRequest request) override;
    void unregisterDiscovererCallBack(int clientID) override;
    void releaseCallbacks(MovieMedia::Callbacks* callbacks) override;

    class Session;

private:
    Proxies proxies();
    Session* sessionFor(MovieMedia::Callbacks* callbacks);

    std::function<Proxies()> mMakeProxies;
    std::mutex mLock;
    Proxies mProxies;
    std::vector<std::unique_ptr<Session>> mSessions;
};
