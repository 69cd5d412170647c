// The media player list: entries by id and path, the older "MediaPlayer.xml" and MediaPlayerB.xml.
#include "MediaPlayerManager.h"
#include "ProjectModelRoot.h"

#include <gtest/gtest.h>

#include <string>

using datatest::exists;
using datatest::readFile;
using datatest::writeFile;
using MediaPlayDefine::_tagMovieStatus;

namespace {

_tagMovieStatus withPath(const std::wstring& path) {
    _tagMovieStatus s;
    s.path = path;
    return s;
}

} // namespace

class MediaPlayerTest : public ProjectModelRoot {
protected:
    std::string file() const { return resources() + "/MediaPlayer.xml"; }
    std::string bFile() const { return resources() + "/MediaPlayerB.xml"; }
    // A list with the given ids, each entry's path "/p/<id>".
    void fill(MediaPlayerManager& m, std::initializer_list<int> keys) {
        std::string xml = "<root>";
        for (int k : keys)
            xml += "<Movie id=\"" + std::to_string(k) + "\" path=\"/p/" + std::to_string(k) + "\"/>";
        writeFile(file(), xml + "</root>");
        ASSERT_TRUE(m.initialize(wide(file())));
    }
};

TEST_F(MediaPlayerTest, NewEntryTakesTheSmallestFreeId) {
    MediaPlayerManager empty;
    EXPECT_EQ(empty.createNewMovieStatus(), 1);
    MediaPlayerManager m;
    fill(m, {1, 2, 4});
    EXPECT_EQ(m.createNewMovieStatus(), 3);
    const _tagMovieStatus* s = m.getMovieList()->at(3);
    EXPECT_EQ(s->ID, 3);
    EXPECT_EQ(s->name, L"");
    EXPECT_EQ(s->path, L"");
    EXPECT_EQ(s->volume, 0);
    EXPECT_FALSE(s->bIsPlay);
    EXPECT_EQ(s->position, 0);
    EXPECT_EQ(m.createNewMovieStatus(), 5);
}

TEST_F(MediaPlayerTest, LookupsByExactPathTakeTheLowerId) {
    MediaPlayerManager m;
    writeFile(file(),
              "<root><Movie id=\"5\" path=\"/a/x.mxf\" volume=\"50\"/><Movie id=\"2\" path=\"/a/x.mxf\" "
              "volume=\"20\" name=\"two\"/><Movie id=\"7\" path=\"/a/X.mxf\"/></root>");
    ASSERT_TRUE(m.initialize(wide(file())));
    _tagMovieStatus s = withPath(L"/a/x.mxf");
    ASSERT_TRUE(m.getMovieStatus(s));
    EXPECT_EQ(s.ID, 2);
    EXPECT_EQ(s.volume, 20);
    EXPECT_EQ(s.name, L"two");
    EXPECT_EQ(m.getMediaPlayerID(L"/a/x.mxf"), 2);
    EXPECT_EQ(m.getMediaPlayerID(L"/a/X.mxf"), 7);
    // A path no entry has: -1, never another file's id.
    EXPECT_EQ(m.getMediaPlayerID(L"/a/x.mx"), -1);
    _tagMovieStatus missing = withPath(L"/none");
    missing.volume = 33;
    EXPECT_FALSE(m.getMovieStatus(missing));
    EXPECT_EQ(missing.volume, 33);
    m.removeMovieStatus(L"/a/x.mxf");
    EXPECT_EQ(m.getMovieList()->count(2), 0u);
    EXPECT_EQ(m.getMediaPlayerID(L"/a/x.mxf"), 5);
    m.removeMovieStatus(L"/none");
    EXPECT_EQ(m.getMovieList()->size(), 2u);
    MediaPlayerManager empty;
    EXPECT_EQ(empty.getMediaPlayerID(L"/a/x.mxf"), -1);
}

TEST_F(MediaPlayerTest, SettersCopyOnlyTheirFields) {
    MediaPlayerManager m;
    writeFile(file(), "<root><Movie id=\"1\" name=\"n\" path=\"/p\" thumbnailpath=\"/t\" type=\"3\" "
                      "volume=\"194\" isPlay=\"true\" position=\"10\" duration=\"99\"/></root>");
    ASSERT_TRUE(m.initialize(wide(file())));
    _tagMovieStatus in;
    in.ID = 1;
    in.name = L"other";
    in.path = L"/other";
    in.volume = 7;
    in.bIsPlay = false;
    in.position = 500;
    in.duration = 900;
    const _tagMovieStatus& s = *m.getMovieList()->at(1);

    m.setMovieStatus(in);
    EXPECT_EQ(s.position, 500);
    EXPECT_EQ(s.duration, 900);
    EXPECT_EQ(s.volume, 194);
    EXPECT_TRUE(s.bIsPlay);
    EXPECT_EQ(s.name, L"n");

    in.position = 1;
    m.setMovieFaderLevel(in);
    EXPECT_EQ(s.volume, 7);
    EXPECT_EQ(s.position, 500);

    m.setMoviePosition(in);
    EXPECT_EQ(s.position, 1);
    EXPECT_EQ(s.duration, 900);

    m.setMovieInfo(1, L"name", L"/path", L"/thumb", MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE);
    EXPECT_EQ(s.name, L"name");
    EXPECT_EQ(s.path, L"/path");
    EXPECT_EQ(s.thumbnailPath, L"/thumb");
    EXPECT_EQ(s.type, MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE);
    EXPECT_EQ(s.volume, 7);

    // An id that is not listed changes nothing.
    in.ID = 9;
    m.setMovieStatus(in);
    m.setMovieFaderLevel(in);
    m.setMoviePosition(in);
    m.setMovieInfo(9, L"x", L"x", L"x", MediaPlayDefine::MEDIA_PLAY_FILE_STILL);
    EXPECT_EQ(m.getMovieList()->size(), 1u);
}

TEST_F(MediaPlayerTest, OlderLayoutAttributes) {
    MediaPlayerManager m;
    writeFile(file(), "<list><Other id=\"8\"/><Movie id=\"3\" name=\"first\" path=\"/m/a.f4v\" "
                      "thumbnailpath=\"/m/a.bmp\" thumbnailPath=\"/wrong\" type=\"2\" volume=\"120x\" "
                      "isPlay=\"TRUE\" position=\"8589934592\" duration=\"12s\"/>"
                      "<Movie id=\"3\" name=\"repeated\"/><Movie id=\"4\" isPlay=\"1\"/>"
                      "<Movie id=\"6\" isPlay=\"true\"/></list>");
    ASSERT_TRUE(m.initialize(wide(file())));
    auto& list = *m.getMovieList();
    ASSERT_EQ(list.size(), 3u);
    const _tagMovieStatus& a = *list.at(3);
    EXPECT_EQ(a.ID, 3);
    EXPECT_EQ(a.name, L"first");
    EXPECT_EQ(a.path, L"/m/a.f4v");
    EXPECT_EQ(a.thumbnailPath, L"/m/a.bmp");
    EXPECT_EQ(a.type, MediaPlayDefine::MEDIA_PLAY_FILE_STREAMING);
    EXPECT_EQ(a.volume, 120);
    EXPECT_FALSE(a.bIsPlay);
    EXPECT_EQ(a.position, 8589934592LL);
    EXPECT_EQ(a.duration, 12);
    EXPECT_FALSE(list.at(4)->bIsPlay);
    EXPECT_TRUE(list.at(6)->bIsPlay);
    // The B file now holds the list; the older file stays as it was.
    ASSERT_TRUE(datatest::xmllintAccepts(bFile()));
    EXPECT_EQ(xp(bFile(), "string(/boost_serialization/MediaPlayerManager/mMovieList/count)"), "3");
    EXPECT_EQ(
        xp(bFile(), "string(/boost_serialization/MediaPlayerManager/mMovieList/item[1]/second/@version)"),
        "1");
    EXPECT_EQ(xp(bFile(), "string(/boost_serialization/MediaPlayerManager/mMovieList/item[1]/second/path)"),
              "/m/a.f4v");
    EXPECT_EQ(xp(bFile(), "name(/boost_serialization/MediaPlayerManager/mMovieList/item[1]/second/*[3])"),
              "path");
}

TEST_F(MediaPlayerTest, OlderFileWithoutMoviesIsAnEmptyList) {
    writeFile(file(), "<root><Movies/></root>");
    MediaPlayerManager m;
    EXPECT_TRUE(m.initialize(wide(file())));
    EXPECT_TRUE(m.getMovieList()->empty());
    EXPECT_TRUE(exists(bFile()));
    MediaPlayerManager none;
    EXPECT_FALSE(none.initialize(wide(resources() + "/Missing.xml")));
    EXPECT_FALSE(exists(resources() + "/Missing.xml"));
    EXPECT_FALSE(exists(resources() + "/MissingB.xml"));
}

TEST_F(MediaPlayerTest, SaveAndLoadKeepEveryField) {
    writeFile(file(), "<root/>");
    MediaPlayerManager m;
    ASSERT_TRUE(m.initialize(wide(file())));
    const int id = m.createNewMovieStatus();
    m.setMovieInfo(id, L"\u30af\u30ea\u30c3\u30d7", L"/d/\u6620\u50cf.mxf", L"/d/t.bmp",
                   MediaPlayDefine::MEDIA_PLAY_FILE_RECORDING);
    _tagMovieStatus s;
    s.ID = id;
    s.volume = 194;
    s.position = -5;
    s.duration = 1LL << 40;
    m.setMovieFaderLevel(s);
    m.setMovieStatus(s);
    ASSERT_TRUE(m.save());
    writeFile(file(), "<root><Movie id=\"9\"/></root>"); // the B file is what is read now
    MediaPlayerManager back;
    ASSERT_TRUE(back.initialize(wide(file())));
    ASSERT_EQ(back.getMovieList()->size(), 1u);
    const _tagMovieStatus& r = *back.getMovieList()->at(id);
    EXPECT_EQ(r.ID, id);
    EXPECT_EQ(r.name, L"\u30af\u30ea\u30c3\u30d7");
    EXPECT_EQ(r.path, L"/d/\u6620\u50cf.mxf");
    EXPECT_EQ(r.type, MediaPlayDefine::MEDIA_PLAY_FILE_RECORDING);
    EXPECT_EQ(r.volume, 194);
    EXPECT_EQ(r.position, -5);
    EXPECT_EQ(r.duration, 1LL << 40);
}

namespace {
// A B file as an earlier program wrote it: records at class version 0, without `path`.
const char kVersionZero[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>
<!DOCTYPE boost_serialization>
<boost_serialization signature="serialization::archive" version="9">
<MediaPlayerManager class_id="0" tracking_level="0" version="0">
	<mMovieList class_id="1" tracking_level="0" version="0">
		<count>2</count>
		<item_version>0</item_version>
		<item class_id="2" tracking_level="0" version="0">
			<first>1</first>
			<second class_id="3" tracking_level="1" version="0" object_id="_0">
				<ID>1</ID>
				<name>one</name>
				<thumbnailPath>/t/1.bmp</thumbnailPath>
				<type>3</type>
				<volume>194</volume>
				<bIsPlay>1</bIsPlay>
				<position>12</position>
				<duration>34</duration>
			</second>
		</item>
		<item>
			<first>2</first>
			<second class_id_reference="3" object_id="_1">
				<ID>2</ID>
				<name>two</name>
				<thumbnailPath></thumbnailPath>
				<type>2</type>
				<volume>0</volume>
				<bIsPlay>0</bIsPlay>
				<position>0</position>
				<duration>0</duration>
			</second>
		</item>
	</mMovieList>
</MediaPlayerManager>
</boost_serialization>
)";
} // namespace

TEST_F(MediaPlayerTest, VersionZeroRecordsLoadWithoutPath) {
    writeFile(bFile(), kVersionZero);
    MediaPlayerManager m;
    ASSERT_TRUE(m.initialize(wide(file())));
    auto& list = *m.getMovieList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(1)->name, L"one");
    EXPECT_EQ(list.at(1)->path, L"");
    EXPECT_EQ(list.at(1)->thumbnailPath, L"/t/1.bmp");
    EXPECT_TRUE(list.at(1)->bIsPlay);
    EXPECT_EQ(list.at(1)->duration, 34);
    EXPECT_EQ(list.at(2)->type, MediaPlayDefine::MEDIA_PLAY_FILE_STREAMING);
    EXPECT_EQ(list.at(2)->path, L"");

    // A record version newer than the program's is refused.
    std::string newer = kVersionZero;
    newer.replace(newer.find("version=\"0\" object_id"), 11, "version=\"2\"");
    writeFile(bFile(), newer);
    MediaPlayerManager refused;
    EXPECT_FALSE(refused.initialize(wide(file())));
    EXPECT_EQ(readFile(bFile()), newer);
}

// A B file that parses but holds a value out of its range, as one flipped digit leaves it: the value
// used instead, and one line naming the file and what was used.
TEST_F(MediaPlayerTest, BFileValuesOutOfRangeAreSaidAndReplaced) {
    struct Row {
        const char* from;
        const char* to;
        const char* said;
    } rows[] = {
        {"<volume>194</volume>", "<volume>994</volume>", "entry 1 fader level 994: 194 used"},
        {"<volume>0</volume>", "<volume>-8</volume>", "entry 2 fader level -8: 194 used"},
        {"<type>2</type>", "<type>9</type>", "entry 2 of kind 9: left out"},
        {"<ID>2</ID>", "<ID>7</ID>", "entry 2 id 7: 2 used"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.to);
        std::string damaged = kVersionZero;
        damaged.replace(damaged.find(row.from), std::string(row.from).size(), row.to);
        writeFile(bFile(), damaged);
        LogCapture log;
        MediaPlayerManager m;
        ASSERT_TRUE(m.initialize(wide(file())));
        auto& list = *m.getMovieList();
        std::vector<std::string> said;
        for (const LoggedLine& l : log.lines())
            if (l.text.find(bFile()) != std::string::npos)
                said.push_back(l.text);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find(std::string("holds values out of range: ") + row.said), std::string::npos)
            << said[0];
        EXPECT_EQ(list.at(1)->volume, 194);
        EXPECT_EQ(list.at(1)->ID, 1);
        if (std::string(row.to) == "<type>9</type>") {
            EXPECT_EQ(list.count(2), 0u);
            continue;
        }
        ASSERT_EQ(list.count(2), 1u);
        EXPECT_EQ(list.at(2)->ID, 2);
        EXPECT_EQ(list.at(2)->type, MediaPlayDefine::MEDIA_PLAY_FILE_STREAMING);
        EXPECT_EQ(list.at(2)->volume, std::string(row.to) == "<volume>-8</volume>" ? 194 : 0);
    }
    // A file within every range says nothing.
    writeFile(bFile(), kVersionZero);
    LogCapture log;
    MediaPlayerManager m;
    ASSERT_TRUE(m.initialize(wide(file())));
    EXPECT_FALSE(log.contains(bFile()));
}
