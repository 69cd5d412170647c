// The movie import's media link against recording importer and discoverer proxies: each request of
// the import job reaches the worker's interface with its fields in place, the worker's answers reach
// the job that registered (and only that job) in the job's terms, and a released job hears nothing.
#include <svcipc/MovieMediaLink.h>

#include "IMediaDiscovererService.h"
#include "IMediaImporterService.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

struct RecordingImporter : IMediaImporterService {
    std::vector<std::string> calls;
    std::vector<IMediaImporterServiceCallBack*> callbacks;
    std::vector<_tagIMediaImporterServiceNotify> notifies;
    MediaServiceDefine::_tagImportParam lastImport;

    void initializeImporter(int id) override { calls.push_back("initializeImporter " + std::to_string(id)); }
    void import(MediaServiceDefine::_tagImportParam p) override {
        calls.push_back("import " + std::to_string(p.iClientID));
        lastImport = p;
    }
    void cancel(int id) override { calls.push_back("cancel " + std::to_string(id)); }
    void getImporterStatus(int id) override { calls.push_back("getImporterStatus " + std::to_string(id)); }
    void registerCallBack(IMediaImporterServiceCallBack* c) override {
        calls.push_back("registerCallBack");
        callbacks.push_back(c);
    }
    void registerNotify(_tagIMediaImporterServiceNotify r) override {
        calls.push_back("registerNotify " + std::to_string(r.clientID));
        notifies.push_back(r);
    }
    void unregisterCallBack(int id) override { calls.push_back("unregisterCallBack " + std::to_string(id)); }
    void unregisterNotify(int id) override { calls.push_back("unregisterNotify " + std::to_string(id)); }
};

struct RecordingDiscoverer : IMediaDiscovererService {
    std::vector<std::string> calls;
    std::vector<IMediaDiscovererServiceCallBack*> callbacks;
    MediaServiceDefine::_tagFileName lastOpen;
    MediaServiceDefine::_tagImageParam lastImage;

    void initializeDiscoverer(int id) override {
        calls.push_back("initializeDiscoverer " + std::to_string(id));
    }
    void openDiscoverer(MediaServiceDefine::_tagFileName f) override {
        calls.push_back("openDiscoverer " + std::to_string(f.iClientID));
        lastOpen = f;
    }
    void closeDiscoverer(int id) override { calls.push_back("closeDiscoverer " + std::to_string(id)); }
    void getMetadata(int id) override { calls.push_back("getMetadata " + std::to_string(id)); }
    void getImage(MediaServiceDefine::_tagImageParam i) override {
        calls.push_back("getImage " + std::to_string(i.iClientID));
        lastImage = i;
    }
    void getSupportedExtensions(int) override { calls.push_back("getSupportedExtensions"); }
    void registerCallBack(IMediaDiscovererServiceCallBack* c) override {
        calls.push_back("registerCallBack");
        callbacks.push_back(c);
    }
    void unregisterCallBack(int id) override { calls.push_back("unregisterCallBack " + std::to_string(id)); }
};

// An import job's side: every answer as one line.
struct Job : MovieMedia::Callbacks {
    std::vector<std::string> heard;
    MovieMedia::ImporterStatus status;
    MovieMedia::ImporterNotice notice;
    MovieMedia::MetaInfo meta;

    void note(const std::string& name, long long v) { heard.push_back(name + " " + std::to_string(v)); }
    void setImporterClientID(int id) override { note("importerID", id); }
    void initializeImporterCallBack(int r) override { note("initializeImporter", r); }
    void importCallBack(int r) override { note("import", r); }
    void cancelCallBack(int r) override { note("cancel", r); }
    void getImporterStatusCallBack(MovieMedia::ImporterStatus s) override {
        status = s;
        note("status", s.result);
    }
    void mediaImporterNotify(MovieMedia::ImporterNotice n) override {
        notice = n;
        note("notice", n.errorCode);
    }
    void setDiscovererClientID(int id) override { note("discovererID", id); }
    void initializeDiscovererCallBack(int r) override { note("initializeDiscoverer", r); }
    void openDiscovererCallBack(int r) override { note("open", r); }
    void closeDiscovererCallBack(int r) override { note("close", r); }
    void getMetaDataCallBack(MovieMedia::MetaInfo m) override {
        meta = m;
        note("meta", m.result);
    }
    void getImageCallBack(int r) override { note("image", r); }
};

class MovieMediaLinkTest : public ::testing::Test {
protected:
    RecordingImporter importer;
    RecordingDiscoverer discoverer;
    int made = 0;
    MovieMediaLink link{[this] {
        ++made;
        return MovieMediaLink::Proxies{&importer, &discoverer};
    }};
};

TEST_F(MovieMediaLinkTest, RequestsReachTheWorkerWithTheirFields) {
    Job job;
    link.registerImporterCallBack(&job);
    link.registerImporterNotify(3, &job);
    link.registerDiscovererCallBack(&job);
    link.initializeImporter(3);
    link.initializeDiscoverer(4);
    link.openDiscoverer(4, L"/media/usb/Clip A.mp4");
    link.getMetadata(4);
    link.closeDiscoverer(4);
    MediaServiceDefine::_tagImportParam p;
    p.iClientID = 3;
    p.wstrSourcePath = L"/media/usb/Clip A.mp4";
    p.wstrDestinationPath = L"/data/Movie/Clip A.j4m";
    link.import(p);
    link.getImporterStatus(3);
    link.cancel(3);
    MovieMedia::ImageRequest image;
    image.clientID = 4;
    image.width = 240;
    image.height = 135;
    image.position = 10000000000LL;
    image.output = L"/data/Movie/Clip A.rgb";
    link.getImage(image);
    link.unregisterImporterCallBack(3);
    link.unregisterImporterNotify(3);
    link.unregisterDiscovererCallBack(4);

    EXPECT_EQ(importer.calls,
              (std::vector<std::string>{"registerCallBack", "registerNotify 3", "initializeImporter 3",
                                        "import 3", "getImporterStatus 3", "cancel 3", "unregisterCallBack 3",
                                        "unregisterNotify 3"}));
    EXPECT_EQ(discoverer.calls,
              (std::vector<std::string>{"registerCallBack", "initializeDiscoverer 4", "openDiscoverer 4",
                                        "getMetadata 4", "closeDiscoverer 4", "getImage 4",
                                        "unregisterCallBack 4"}));
    EXPECT_EQ(importer.lastImport.wstrSourcePath, L"/media/usb/Clip A.mp4");
    EXPECT_EQ(importer.lastImport.wstrDestinationPath, L"/data/Movie/Clip A.j4m");
    EXPECT_EQ(discoverer.lastOpen.fileName, L"/media/usb/Clip A.mp4");
    EXPECT_EQ(discoverer.lastImage.width, 240);
    EXPECT_EQ(discoverer.lastImage.height, 135);
    EXPECT_EQ(discoverer.lastImage.position, 10000000000LL);
    EXPECT_EQ(discoverer.lastImage.dstfile_name, L"/data/Movie/Clip A.rgb");
    // One session carries the job's three registrations.
    ASSERT_EQ(importer.callbacks.size(), 1u);
    ASSERT_EQ(importer.notifies.size(), 1u);
    ASSERT_EQ(discoverer.callbacks.size(), 1u);
    EXPECT_EQ(importer.notifies[0].clientID, 3);
    EXPECT_EQ(dynamic_cast<void*>(importer.callbacks[0]), dynamic_cast<void*>(importer.notifies[0].notify));
    EXPECT_EQ(dynamic_cast<void*>(importer.callbacks[0]), dynamic_cast<void*>(discoverer.callbacks[0]));
    EXPECT_EQ(made, 1);
}

TEST_F(MovieMediaLinkTest, AnswersReachTheJobInItsTerms) {
    Job job;
    link.registerImporterCallBack(&job);
    link.registerImporterNotify(3, &job);
    link.registerDiscovererCallBack(&job);
    IMediaImporterServiceCallBack* ic = importer.callbacks.at(0);
    IMediaImporterServiceNotify* in = importer.notifies.at(0).notify;
    IMediaDiscovererServiceCallBack* dc = discoverer.callbacks.at(0);

    ic->setImporterClientID(3);
    dc->setDiscovererClientID(4);
    ic->initializeImporterCallBack(0);
    dc->initializeDiscovererCallBack(0);
    dc->openDiscovererCallBack(0);
    MediaServiceDefine::_tagMediaMetaInfo meta;
    meta.result = 0;
    meta.error_code = 103;
    meta.video.resize(1);
    meta.video[0].type = L"h264";
    meta.video[0].width = 1920;
    meta.audio.resize(2);
    meta.audio[1].sample_rate = 48000;
    dc->getMetaDataCallBack(meta);
    dc->closeDiscovererCallBack(0);
    ic->importCallBack(0);
    MediaServiceDefine::_tagMediaImporterStatus status;
    status.result = 0;
    status.position = 250;
    status.duration = 1000;
    ic->getImporterStatusCallBack(status);
    MediaServiceDefine::_tagMediaImporterNotify notice;
    notice.error_code = 103;
    notice.detailText1 = L"ignored";
    notice.detailText2 = L"mpeg2video";
    notice.detailText3 = L"ac3";
    notice.detailValue1 = 720;
    notice.detailValue2 = 480;
    notice.detailValue3 = 30000;
    notice.detailValue4 = 1001;
    notice.detailValue5 = 44100;
    in->mediaImporterNotify(notice);
    MediaServiceDefine::_tagMediaImageInfo image;
    image.result = -1;
    dc->getImageCallBack(image);
    ic->cancelCallBack(0);
    dc->getSupportedExtensionsCallBack(MediaServiceDefine::_tagSupportedExtensions());

    EXPECT_EQ(job.heard,
              (std::vector<std::string>{"importerID 3", "discovererID 4", "initializeImporter 0",
                                        "initializeDiscoverer 0", "open 0", "meta 0", "close 0", "import 0",
                                        "status 0", "notice 103", "image -1", "cancel 0"}));
    EXPECT_EQ(job.status.done, 250);
    EXPECT_EQ(job.status.duration, 1000);
    EXPECT_EQ(job.notice.videoCodec, L"mpeg2video");
    EXPECT_EQ(job.notice.audioCodec, L"ac3");
    EXPECT_EQ(job.notice.width, 720);
    EXPECT_EQ(job.notice.height, 480);
    EXPECT_EQ(job.notice.frameRateNum, 30000);
    EXPECT_EQ(job.notice.frameRateDen, 1001);
    EXPECT_EQ(job.notice.sampleRate, 44100);
    EXPECT_EQ(job.meta.errorCode, 103);
    ASSERT_EQ(job.meta.video.size(), 1u);
    EXPECT_EQ(job.meta.video[0].type, L"h264");
    EXPECT_EQ(job.meta.video[0].width, 1920);
    ASSERT_EQ(job.meta.audio.size(), 2u);
    EXPECT_EQ(job.meta.audio[1].sample_rate, 48000);
}

// Two jobs at once (the second is refused the service by the job's own rule, but registers first)
// hear only their own answers; a released job hears nothing and its session serves the next job.
TEST_F(MovieMediaLinkTest, EachJobHearsOnlyItsOwnSessionUntilReleased) {
    Job first, second;
    link.registerImporterCallBack(&first);
    link.registerImporterCallBack(&second);
    ASSERT_EQ(importer.callbacks.size(), 2u);
    EXPECT_NE(importer.callbacks[0], importer.callbacks[1]);
    importer.callbacks[0]->setImporterClientID(1);
    importer.callbacks[1]->setImporterClientID(2);
    EXPECT_EQ(first.heard, std::vector<std::string>{"importerID 1"});
    EXPECT_EQ(second.heard, std::vector<std::string>{"importerID 2"});

    link.releaseCallbacks(&first);
    importer.callbacks[0]->importCallBack(0); // late answer to a job that is gone
    EXPECT_EQ(first.heard, std::vector<std::string>{"importerID 1"});

    Job third;
    link.registerImporterCallBack(&third);
    ASSERT_EQ(importer.callbacks.size(), 3u);
    EXPECT_EQ(importer.callbacks[2], importer.callbacks[0]); // the released session, reused
    importer.callbacks[2]->setImporterClientID(3);
    EXPECT_EQ(third.heard, std::vector<std::string>{"importerID 3"});
    EXPECT_EQ(second.heard, std::vector<std::string>{"importerID 2"});
    link.releaseCallbacks(&second);
    link.releaseCallbacks(&third);
}

// The job's answer to its client id asks the link for its session (it registers for the importer's
// notices, on the receiver's thread) while the job's own thread goes on registering with the discoverer
// and later releases its session: neither waits for the other, in any interleaving.
TEST_F(MovieMediaLinkTest, AClientIdAnswerAndTheJobsOwnRegistrationsDoNotWaitForEachOther) {
    struct RegisteringJob : Job {
        MovieMediaLink* link = nullptr;
        void setImporterClientID(int id) override {
            Job::setImporterClientID(id);
            link->registerImporterNotify(id, this);
        }
    };
    const int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        RegisteringJob job;
        job.link = &link;
        link.registerImporterCallBack(&job);
        IMediaImporterServiceCallBack* session = importer.callbacks.back();
        std::thread receiver([session, round] {
            session->setImporterClientID(round + 1);
            session->importCallBack(0);
        });
        link.registerDiscovererCallBack(&job);
        if (round % 2)
            link.releaseCallbacks(&job);
        receiver.join();
        link.releaseCallbacks(&job);
        // A job released early may have heard nothing; one that waited heard its id first.
        if (round % 2 == 0) {
            ASSERT_FALSE(job.heard.empty());
            EXPECT_EQ(job.heard.front(), "importerID " + std::to_string(round + 1));
        }
    }
    EXPECT_GE(importer.notifies.size(), static_cast<size_t>(rounds / 2));
}

// Before the factory's receiver stands no proxy is made: nothing is sent (the job ends for want of a
// client id) and the proxies are asked for again on the next request.
TEST(MovieMediaLinkWithoutWorker, SendsNothingAndAsksAgain) {
    RecordingImporter importer;
    RecordingDiscoverer discoverer;
    bool ready = false;
    int asked = 0;
    MovieMediaLink link([&] {
        ++asked;
        return ready ? MovieMediaLink::Proxies{&importer, &discoverer} : MovieMediaLink::Proxies{};
    });
    Job job;
    link.registerImporterCallBack(&job);
    link.registerDiscovererCallBack(&job);
    link.import(MediaServiceDefine::_tagImportParam());
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(importer.calls.empty());
    EXPECT_TRUE(discoverer.calls.empty());
    ready = true;
    link.registerImporterCallBack(&job);
    link.initializeImporter(7);
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(importer.calls, (std::vector<std::string>{"registerCallBack", "initializeImporter 7"}));
    link.releaseCallbacks(&job);
}

} // namespace
