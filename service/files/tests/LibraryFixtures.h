// Fixture items of the file libraries, written as the libraries store them.
#pragma once

#include "FilesRoot.h"

#include <titlemodel/Archive.h>
#include <titlemodel/ArchiveOrder.h>
#include <titlemodel/TitleParser.h>

namespace filestest {

// Puts library items on disk for a test: a helper has folder() resolve a path getter of
// IPathManagerEx to the library's folder and writes the item's files below it. Pictures, fonts and
// movies are short dummy texts, so they can be listed or compared but not decoded. Titler titles
// go through TitleParser instead of hand-written XML, and they alone carry state from one call to
// the next, in titles. clip() takes its library as a parameter and returns the path of the clip
// file, so that a test can go on working with it.
class LibraryRoot : public FilesRoot {
public:
    // The image paths in the XML start at the logos folder, not at the item's own: "a" gives
    // a/a.png and a/Thumbnail.png. The name goes in unescaped, so it must hold no quotes,
    // ampersands or angle brackets.
    void logo(const std::string& name) {
        const std::string f = folder(&IPathManagerEx::getLogosPath) + "/" + name;
        writeFile(f + "/DataLogo.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <property name=\"" + name +
                      "\" posX=\"0\" posY=\"0\" width=\"10\" height=\"10\"/>\n"
                      "  <images imagePath=\"" +
                      name + "/" + name + ".png\" thumbnailPath=\"" + name + "/Thumbnail.png\"/>\n</root>\n");
        writeFile(f + "/" + name + ".png", "picture");
        writeFile(f + "/Thumbnail.png", "thumb");
    }
    void titleImage(const std::string& name) {
        const std::string f = folder(&IPathManagerEx::getTitleImagesPath) + "/" + name;
        writeFile(f + "/DataTitle.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><property name=\"" + name +
                      "\" clip=\"0\" gain=\"0\" density=\"100\"/><images imagePath=\"" + name + "/" + name +
                      ".png\" thumbnailAlphaPath=\"" + name + "/Alpha.png\" middleImagePath=\"" + name +
                      "/GPURender.png\"/></root>\n");
        // Only the main picture gets a file; Alpha.png and GPURender.png are just names in the
        // description.
        writeFile(f + "/" + name + ".png", "picture");
    }
    void titlerTitle(const std::string& folderName, const std::string& file) {
        const std::string root = folder(&IPathManagerEx::getTitleResourcesPath);
        fs::create_directories(root + "/" + folderName);
        Archive a;
        a.setPath(root + "/" + folderName + "/" + file);
        a.setThumbnailBig(file + ".big.png");
        a.setThumbnailBlack("black.png");
        a.setThumbnailMiddle("mid.png");
        a.setThumbnailSmall(file + ".small.png");
        writeFile(root + "/" + folderName + "/" + file + ".big.png", "big");
        // A failed ASSERT returns from this helper alone, so the calling test runs on unless it
        // checks for the failure.
        ASSERT_EQ(1, TitleParser().writeOneTitle(&a));
        titles[folderName].push_back(file);
        // The order is written anew from all names recorded for the folder: after "a" and then "b"
        // it lists a, b. A name given twice is listed twice.
        std::vector<ArchiveOrder> orders(titles[folderName].size());
        for (size_t i = 0; i < orders.size(); ++i)
            orders[i].setArchivePath(titles[folderName][i]);
        ASSERT_EQ(1, TitleParser().writeFileOrderInFolder(root + "/" + folderName, orders));
    }
    static std::string clipDescription() {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<root>\n  <streaming isEdit=\"true\" />\n"
               "  <property Container=\"mp4\" TotalBitRate=\"6000\" />\n"
               "  <video Codec=\"H.264\" BitRate=\"5800\" FrameRate=\"30\" FrameSizeWidth=\"1280\" "
               "FrameSizeHeight=\"720\" />\n  <audio Codec=\"aac\" BitRate=\"128\" SampleRate=\"48000\" "
               "/>\n</root>\n";
    }
    // A clip folder with its description and a clip file of that many bytes (a pattern, so that a
    // copy cut short or shifted shows).
    std::string clip(std::wstring (IPathManagerEx::*library)(), const std::string& name,
                     const std::string& ext, size_t bytes = 3000, bool marked = false) {
        const std::string f = folder(library) + "/" + name;
        writeFile(f + "/VODinfo.xml", clipDescription());
        std::string data(bytes, '\0');
        // The step of 7 is odd, so the values repeat only after 256 bytes. The length of the name
        // moves the start: a two-letter name gives 2, 9, 16.
        for (size_t i = 0; i < bytes; ++i)
            data[i] = static_cast<char>((i * 7 + name.size()) & 0xff);
        writeFile(f + "/" + name + ext, data);
        // The mark is an empty file beside the clip, named like it with a tilde added: a.mp4~ for
        // a.mp4.
        if (marked)
            writeFile(f + "/" + name + ext + "~", "");
        return f + "/" + name + ext;
    }
    void font(const std::string& file) {
        writeFile(folder(&IPathManagerEx::getFontsPath) + "/" + file, "font");
    }
    void movie(const std::string& name) {
        writeFile(folder(&IPathManagerEx::getMPMoviesPath) + "/" + name + ".j4m", "clip");
        writeFile(folder(&IPathManagerEx::getMPMoviesPath) + "/" + name + ".rgb", "thumb");
    }
    void titlerTemplate(const std::string& name) {
        const std::string f = folder(&IPathManagerEx::getTitlerTemplatesPath) + "/" + name;
        writeFile(f + "/Titler.xml", "<root/>");
        for (const char* p : {"Titler_240.png", "Titler_source_1280.png", "Titler_source_1920.png"})
            writeFile(f + "/" + p, "picture");
    }

    // File names by title folder, in the order in which titlerTitle() wrote them.
    std::map<std::string, std::vector<std::string>> titles;
};

} // namespace filestest
