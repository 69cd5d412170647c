// The saved-title list's widgets on the private X server, in a temporary root per test, drawn with the
// panel fonts.
#pragma once

#include <fixtures/TempRoot.h>
#include <titlemodel/Archive.h>
#include <xvfb/QtEnvironment.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace listtest {
namespace fs = std::filesystem;

inline void loadFonts() {
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
        QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
}

// A title in memory with texts given as (object id, text) pairs.
inline Archive* makeTitle(const std::string& path, const std::vector<std::pair<int, std::string>>& texts) {
    auto* a = new Archive;
    a->setPath(path);
    std::vector<TText*> list;
    for (auto& [id, text] : texts) {
        auto* t = new TText;
        t->setTextObjectID(id);
        t->setText(text);
        list.push_back(t);
    }
    a->setText(list);
    return a;
}

inline void writePng(const fs::path& file, QColor colour, QSize size = {240, 135}) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    img.save(QString::fromStdString(file.string()));
}
} // namespace listtest
