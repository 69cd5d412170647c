// Where the title library's workers report a changed title or user template: the back-end's file
// manager through the edit controller (safe from any thread). Tests put a recorder in its place.
#pragma once

#include <payload/FileManagerDefine.h>

#include <QString>

#include <functional>

namespace titlestatus {
using Reporter = std::function<void(FileManagerDefine::_emTITLECHANGE_TYPE, QString)>;
void report(FileManagerDefine::_emTITLECHANGE_TYPE type, const QString& path);
// An empty reporter restores the edit controller.
void setReporter(Reporter reporter);
} // namespace titlestatus
