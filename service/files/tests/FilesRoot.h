// Fixture of the file manager's tests: a temporary root with the staged factory data, the real data
// registry started from it with the file libraries emptied, a port-1000 style worker (an LTReceiver)
// on which the service runs and to which its job threads hand their notices, and recording panels.
#pragma once

#include <svcfiles/FileDeleteThread.h>
#include <svcfiles/FileExportThread.h>
#include <svcfiles/FileManagerController.h>

#include <cmnfw/CommonFunction.h>
#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <ptc/LTReceiver.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/IDataLogoManager.h>
#include <svcdata/IFontDataManager.h>
#include <svcdata/IMPMovieDataManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/ITitleImageManager.h>
#include <svcdata/ITitleResourceManager.h>
#include <svcdata/IUserTemplateFileManager.h>
#include <svcdata/IVODDataManager.h>

#include "FilesTestSupport.h"
#include "ptc_records_FileManagerDefine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace filestest {

namespace fs = std::filesystem;
using namespace FileManagerDefine;
using FileInfo = FileManagerDefine::_tagFileInfo;

// One panel: every reply and notice it gets, in order.
class Panel : public IFileManagerControllerCallBack, public IFileManagerControllerNotify {
public:
    // Stays 0 until registerCallBack delivers the real id.
    int clientID = 0;
    // Keeps the kind of list beside the reply, because all kinds share one vector and the record
    // alone would not tell them apart here.
    struct Batch {
        std::string op;
        _tagFileParam param;
    };

    void getClientID(int id) override { clientID = id; }
    // The total of a kind overwrites the previous one, whereas the batches below are appended. A
    // test that starts a list twice sees the last total but the batches of both runs.
    void initializeTitleListCallBack(int t) override { total("title", t); }
    void getTitleListCallBack(_tagFileParam p) override { batch("title", p); }
    void initializeLogoListCallBack(int t) override { total("logo", t); }
    void getLogoListCallBack(_tagFileParam p) override { batch("logo", p); }
    void initializeRecodingListCallBack(int t) override { total("recording", t); }
    void getRecodingListCallBack(_tagFileParam p) override { batch("recording", p); }
    void initializeStreamingListCallBack(int t) override { total("streaming", t); }
    void getStreamingListCallBack(_tagFileParam p) override { batch("streaming", p); }
    void initializeProjectListCallBack(int t) override { total("project", t); }
    void getProjectListCallBack(_tagFileParam p) override { batch("project", p); }
    void initializeFontListCallBack(int t) override { total("font", t); }
    void getFontListCallBack(_tagFileParam p) override { batch("font", p); }
    void initializeMovieListCallBack(int t) override { total("movie", t); }
    void getMovieListCallBack(_tagFileParam p) override { batch("movie", p); }
    void initializeTitlerTemplateListCallBack(int t) override { total("template", t); }
    void getTitlerTemplateListCallBack(_tagFileParam p) override { batch("template", p); }
    void getRemainDiskCallBack(_tagLocalDiskParam p) override {
        std::lock_guard<std::mutex> l(mLock);
        disks.push_back(p);
    }
    void cancelOptionCallBack(_tagCancelCallbackInfo p) override {
        std::lock_guard<std::mutex> l(mLock);
        cancels.push_back(p);
    }
    // The check replies are accepted and dropped; the interface demands the methods, but nothing
    // is recorded for a test to look at.
    void importTitlesCheckCallBack(_tagImportParam) override {}
    void importLogosCheckCallBack(_tagImportParam) override {}
    void importFontsCheckCallBack(_tagImportParam) override {}
    void exportRecordingCheckCallBack(_tagExportParam) override {}
    void exportStreamingCheckCallBack(_tagExportParam) override {}
    // The three error callbacks share one vector, so the order of errors across import, delete and
    // export is kept.
    void importErrorCallBack(_tagFileManagerErrorMsgParam p) override { error("import", p); }
    void deleteErrorCallBack(_tagFileManagerErrorMsgParam p) override { error("delete", p); }
    void exportErrorCallBack(_tagFileManagerErrorMsgParam p) override { error("export", p); }

    void deleteNotify(_tagDeleteNotify p) override {
        std::lock_guard<std::mutex> l(mLock);
        deletes.push_back(p);
    }
    void exportNotify(_tagExportNotify p) override {
        std::lock_guard<std::mutex> l(mLock);
        exports.push_back(p);
    }
    void importNotify(_tagImportNotify p) override {
        std::lock_guard<std::mutex> l(mLock);
        imports.push_back(p);
    }
    // These notices are dropped as well, so a test built on this panel cannot tell whether they
    // were sent.
    void updateTitlerStatusNotify() override {}
    void updateFolderNameInCurrentProjectNotify(_tagChangeFolderNameParam) override {}
    void updateTitlerFolderInFileManagerDelete(std::wstring) override {}
    void titlerEditStatusNotify(std::wstring) override {}
    void titlerEditEndStatusNotify(std::wstring) override {}
    void renameFolderStartNotify(std::wstring) override {}
    void updateTitlerOrderNotify() override {}
    void updateTitlerTemplateNotify() override {}
    void renameTitlerTemplateNotify(_tagRenameNotify) override {}
    void mediaPlayerFileModifyed() override {}

    // Returns a snapshot taken under the lock: the test thread reads while the worker may still be
    // adding. To wait for a result, a test has to call again for a fresh copy.
    template <typename T> std::vector<T> copy(const std::vector<T>& v) {
        std::lock_guard<std::mutex> l(mLock);
        return v;
    }
    std::vector<_tagDeleteNotify> deleteNotices() { return copy(deletes); }
    std::vector<_tagExportNotify> exportNotices() { return copy(exports); }
    std::vector<_tagImportNotify> importNotices() { return copy(imports); }
    std::vector<std::pair<std::string, _tagFileManagerErrorMsgParam>> errorReports() { return copy(errors); }
    std::vector<_tagCancelCallbackInfo> cancelReplies() { return copy(cancels); }
    std::vector<_tagLocalDiskParam> diskReplies() { return copy(disks); }
    std::vector<Batch> batchReplies() { return copy(batches); }
    // Locks for itself because copy takes vectors and this is a map. A kind with no entry has not
    // reported a total yet.
    std::map<std::string, int> totalReplies() {
        std::lock_guard<std::mutex> l(mLock);
        return totals;
    }

private:
    void total(const char* kind, int t) {
        std::lock_guard<std::mutex> l(mLock);
        totals[kind] = t;
    }
    void batch(const char* kind, const _tagFileParam& p) {
        std::lock_guard<std::mutex> l(mLock);
        batches.push_back({kind, p});
    }
    void error(const char* kind, const _tagFileManagerErrorMsgParam& p) {
        std::lock_guard<std::mutex> l(mLock);
        errors.push_back({kind, p});
    }

    // Guards all the containers below, which the worker fills and the test thread reads.
    std::mutex mLock;
    std::map<std::string, int> totals;
    std::vector<Batch> batches;
    std::vector<_tagLocalDiskParam> disks;
    std::vector<_tagCancelCallbackInfo> cancels;
    std::vector<std::pair<std::string, _tagFileManagerErrorMsgParam>> errors;
    std::vector<_tagDeleteNotify> deletes;
    std::vector<_tagExportNotify> exports;
    std::vector<_tagImportNotify> imports;
};

// The test body runs on its own thread while the service is used on the worker, so tests should
// reach the service through onWorker. Members are public so that helpers outside the fixture can
// use them.
class FilesRoot : public testing_support::TempRoot {
public:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"svcfiles_tests");
        // The factory data has to be in place before the registry starts, since the registry is
        // initialized from it. The libraries are emptied after that, and the service is made last,
        // over the emptied data.
        stageFactory();
        ASSERT_TRUE(registry()->initialize());
        emptyLibraries();
        worker = std::make_unique<LTReceiver>(1);
        service = std::make_unique<FileManagerController>();
        LTReceiver* rx = worker.get();
        // The service keeps a raw pointer to the worker in this function, so the worker must
        // outlive it. TearDown resets the two in that order.
        service->setWorker([rx](std::function<void()> task) { rx->post(std::move(task)); });
    }
    void TearDown() override {
        // The jobs first, then the service (which cuts the jobs' way to it), then the worker.
        if (service) {
            // Runs on the worker like other uses of the service, and waits, so the jobs are
            // stopped before the service is reset. Either thread may be absent, hence the tests
            // for null.
            onWorker([this] {
                if (auto t = service->heldDeleteThread())
                    t->stopThread(true);
                if (auto t = service->heldExportThread())
                    t->stopThread(true);
                service->clearThreadResources();
            });
        }
        service.reset();
        worker.reset();
        // The panels go after the service because it was given plain pointers to them.
        panels.clear();
        // The singletons are dropped so that the next test builds them anew under its own root.
        IDataListManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        SystemUtility::cleanUp();
        j4sys_exit();
    }

    void stageFactory() {
        // Both factory sets are copied below the test's own prefix, so a test can change them
        // without touching the staged originals.
        const std::string sets = tempRoot.prefix().string() + "/share/orvanta/root";
        fs::create_directories(sets);
        for (const char* d : {"DefaultData_ZJ", "DefaultData_CN"})
            fs::copy(std::string(ORVANTA_FACTORY_STAGE) + "/" + d, sets + "/" + d,
                     fs::copy_options::recursive);
    }
    static IDataListManager* registry() { return IDataListManager::getInstance(); }
    static IPathManagerEx* paths() { return IPathManagerEx::getInstance(); }
    // Takes a pointer to one of the path getters, so that a loop can go through the folders by
    // getter instead of by name.
    static std::string folder(std::wstring (IPathManagerEx::*getter)()) {
        return narrow((paths()->*getter)());
    }

    // The file libraries start empty, so every test sees only what it wrote.
    void emptyLibraries() {
        for (auto getter : {&IPathManagerEx::getLogosPath, &IPathManagerEx::getTitleImagesPath,
                            &IPathManagerEx::getTitleResourcesPath, &IPathManagerEx::getMXFsPath,
                            &IPathManagerEx::getVODsPath, &IPathManagerEx::getFontsPath,
                            &IPathManagerEx::getMPMoviesPath, &IPathManagerEx::getTitlerTemplatesPath}) {
            const std::string f = folder(getter);
            // Errors of the removal are ignored. The create_directories after it throws on
            // failure, so a folder that cannot be made does not go unnoticed.
            std::error_code ec;
            fs::remove_all(f, ec);
            fs::create_directories(f);
        }
        // The registry was initialized while the factory files were still there, so its managers
        // must read the emptied folders again.
        reloadLibraries();
    }
    // Makes each file library read its folder again. A test that writes files behind the
    // registry's back needs this call before the service can list them.
    void reloadLibraries() {
        IDataListManager* r = registry();
        r->getDataLogoInstance()->initialize(paths()->getLogosPath());
        r->getTitleImageInstance()->initialize();
        r->getTitleResourceInstance()->initialize();
        r->getRecordingDataManager()->initialize();
        r->getVODDataManager()->initialize();
        r->getFontDataManagerInstance()->initialize();
        r->getMPMovieDataManagerInstance()->initialize();
        r->getUserTemplateFileManagerInstance()->initialize();
    }

    static void writeFile(const std::string& path, const std::string& text) {
        // Missing parent folders are created, so a test can name a deep path directly. An existing
        // file is replaced, and the file is closed when the statement ends, so it can be read at
        // once.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    // Runs fn on the worker and waits for it.
    void onWorker(std::function<void()> fn) {
        // The task refers to locals of this call, which is sound because the call does not return
        // before the promise is set. It must not be called on the worker itself: it would wait for
        // a task that cannot start.
        std::promise<void> done;
        worker->post([&] {
            fn();
            done.set_value();
        });
        done.get_future().wait();
    }
    // Waits until every task posted before has run.
    void drain() {
        // Works because the worker takes tasks in the order they were posted. Tasks posted later,
        // for instance by a job thread still running, are not waited for.
        onWorker([] {});
    }

    Panel& addPanel() {
        // The panel lives on the heap, so the reference returned stays valid when the vector grows
        // with further panels.
        panels.emplace_back(new Panel);
        Panel& p = *panels.back();
        onWorker([&] {
            // Must come before the notify record is filled, as it sets clientID through
            // getClientID.
            service->registerCallBack(&p);
            _tagFileManagerNotify n;
            n.notify = &p;
            n.clientID = p.clientID;
            service->registerNotify(n);
        });
        return p;
    }

    std::unique_ptr<LTReceiver> worker;
    std::unique_ptr<FileManagerController> service;
    std::vector<std::unique_ptr<Panel>> panels;
};

} // namespace filestest
