// The file manager's records as they travel, read back by Python's msgpack with the bytes of every
// item: the delete request's id block, isFolder in a list batch and in an import notice, a title list
// of ten read four at a time, and an import piece whose count promises more than its bytes hold.
#include <fixtures/files/LibraryFixtures.h>

#include <svcfiles/IFileImportJob.h>

#include <cstdio>

namespace filestest {
namespace {

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p))
        out += buf;
    if (p)
        pclose(p);
    return out;
}

template <typename R> std::string packed(void (*pack)(simplebuffer*, const R&), const R& r) {
    simplebuffer b;
    CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
    pack(&b, r);
    std::string out(reinterpret_cast<const char*>(b.data), b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    return out;
}

class Wire : public LibraryRoot {
public:
    std::string file() { return (tempRoot.root() / "record.bin").string(); }
    // The JSON Python prints for these bytes ("items" or "block <n>").
    std::string read(const std::string& bytes, const std::string& how = "items") {
        std::ofstream(file(), std::ios::binary) << bytes;
        return run(std::string(PYTHON3) + " " + WIRE_BYTES + " " +
                   (how == "items" ? "items " + file() : "block " + file() + " " + how.substr(6)));
    }
    static std::string item(const std::string& first, const std::string& bytes) {
        return "\"first\": \"" + first + "\", \"bytes\": \"" + bytes + "\"";
    }
};

TEST_F(Wire, TheDeleteRequestCarriesItsIdsAsOneLittleEndianBlock) {
    _tagDeleteParam p;
    p.clientID = 3;
    p.fileType = INFO_TYPE_LOGO;
    p.size = 8;
    p.num = 2;
    p.deleteList = {7, 9};
    const std::string out = read(packed(&ptc_pack_FileManagerDefine__tagDeleteParam_wire, p));
    EXPECT_NE(std::string::npos, out.find(item("d2", "d200000003"))) << out;
    EXPECT_NE(std::string::npos, out.find(item("01", "01"))) << out; // fileType travels as the shortest int
    EXPECT_NE(std::string::npos, out.find(item("d2", "d200000008"))) << out;
    EXPECT_NE(std::string::npos, out.find(item("d2", "d200000002"))) << out;
    EXPECT_NE(std::string::npos, out.find(item("a8", "a80700000009000000"))) << out;
    // And back: the block gives the ids in order.
    const std::string bytes = packed(&ptc_pack_FileManagerDefine__tagDeleteParam_wire, p);
    PTC::PayloadReader reader(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<long>(bytes.size()));
    _tagDeleteParam back;
    ASSERT_TRUE(ptc_unpack_FileManagerDefine__tagDeleteParam_wire(reader, back));
    EXPECT_EQ((std::vector<int32_t>{7, 9}), back.deleteList);
}

TEST_F(Wire, IsFolderIsABoolInAListAndAnIntegerInAnImportNotice) {
    FileInfo f;
    f.iID = 100000;
    f.wstrName = L"News";
    f.bIsFolder = true;
    _tagFileParam batch;
    batch.num = 1;
    batch.fileList = {f};
    std::string out = read(packed(&ptc_pack_FileManagerDefine__tagFileParam_wire, batch), "block 5");
    // id, parent, name, thumbnail, path, size, then isFolder
    EXPECT_NE(std::string::npos, out.find(item("c3", "c3") + ", \"value\": true")) << out;
    _tagImportNotify n;
    n.fileInfo = f;
    out = read(packed(&ptc_pack_FileManagerDefine__tagImportNotify_wire, n));
    const size_t name = out.find("\"value\": \"4e65777300\""); // "News" and its NUL
    ASSERT_NE(std::string::npos, name) << out;
    // path, thumbnail, size, then isFolder as the integer 1
    EXPECT_NE(std::string::npos, out.find(item("01", "01") + ", \"value\": 1", name)) << out;
}

TEST_F(Wire, TenTitlesReadFourAtATimeComeInThreeBatches) {
    for (int i = 0; i < 10; ++i)
        titleImage("Pic" + std::to_string(i));
    reloadLibraries();
    Panel& p = addPanel();
    onWorker([&] { service->initializeTitleList(p.clientID); });
    ASSERT_EQ(10, p.totalReplies()["title"]);
    const std::string cid = [&] {
        char hex[16];
        std::snprintf(hex, sizeof hex, "d2%08x", static_cast<unsigned>(p.clientID));
        return std::string(hex);
    }();
    struct Expect {
        int pos, num, remain;
    };
    for (Expect e : {Expect{0, 4, 6}, Expect{4, 4, 2}, Expect{8, 2, 0}, Expect{10, 0, 0}}) {
        onWorker([&] { service->getTitleList({p.clientID, e.pos, 4}); });
        const _tagFileParam reply = p.batchReplies().back().param;
        const std::string out = read(packed(&ptc_pack_FileManagerDefine__tagFileParam_wire, reply));
        char want[160];
        std::snprintf(want, sizeof want,
                      "\"bytes\": \"d2%08x\", \"value\": %d}, {\"first\": \"d2\", \"bytes\": \"d2%08x\", "
                      "\"value\": %d}, {\"first\": \"d2\", \"bytes\": \"d2%08x\", \"value\": %d}",
                      static_cast<unsigned>(e.pos), e.pos, static_cast<unsigned>(e.num), e.num,
                      static_cast<unsigned>(e.remain), e.remain);
        EXPECT_NE(std::string::npos, out.find(cid)) << out;
        EXPECT_NE(std::string::npos, out.find(want)) << e.pos << " " << out;
        if (e.num == 0) {
            EXPECT_NE(std::string::npos, out.find(item("a0", "a0"))) << out; // no records: an empty raw
        } else {
            const std::string block =
                read(packed(&ptc_pack_FileManagerDefine__tagFileParam_wire, reply), "block 5");
            size_t records = 0;
            for (size_t at = block.find("\"first\""); at != std::string::npos;
                 at = block.find("\"first\"", at + 1))
                ++records;
            EXPECT_EQ(static_cast<size_t>(15 * e.num), records) << block;
        }
    }
}

// A job that only keeps what it was given.
class KeptImport : public IFileImportJob {
public:
    std::vector<_tagImportInfo> items;
    void registerFileManager(FileManagerController*) override {}
    void pushImportPath(const _tagImportInfo& item) override { items.push_back(item); }
    bool startThread(int, _emINFO_TYPE, std::shared_ptr<IFileImportJob>) override { return true; }
    void stopThread(bool) override {}
    bool isRunning() const override { return false; }
    int getClientID() const override { return 0; }
#define IGNORE_CHOICE(reply, operation, entryCode, successCode)                                              \
    void operation() override {}
    FILE_IMPORT_REPLIES(IGNORE_CHOICE)
#undef IGNORE_CHOICE
};

TEST_F(Wire, AnImportPieceIsReadOnlyAsFarAsItsBytesHold) {
    // Python writes a piece that announces five entries and holds two.
    run(std::string(PYTHON3) + " " + WIRE_BYTES + " import-piece " + file() +
        " 5 /media/usb/a.png /media/usb/b.png");
    std::ifstream in(file(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    PTC::PayloadReader reader(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<long>(bytes.size()));
    _tagImportParam piece;
    ASSERT_TRUE(ptc_unpack_FileManagerDefine__tagImportParam_wire(reader, piece));
    EXPECT_EQ(2, piece.num);
    ASSERT_EQ(2u, piece.importList.size());
    auto job = std::make_shared<KeptImport>();
    service->setImportJobMaker([job] { return job; });
    Panel& p = addPanel();
    piece.clientID = p.clientID;
    piece.num = 5; // a count the service is handed beyond what the list holds
    onWorker([&] { service->importLogos(piece); });
    ASSERT_EQ(2u, job->items.size());
    EXPECT_EQ(L"/media/usb/b.png", job->items[1].path);
    EXPECT_TRUE(job->items[1].flag);
}

} // namespace
} // namespace filestest
