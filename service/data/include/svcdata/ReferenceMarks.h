// Marks the references to a library file that is gone, for the services outside this library: the
// first list item with that path gets the path ".FileNotFound" and the scenes that use the item get
// -2 in its place. Nothing is saved; the caller saves the lists it changed.
#pragma once

#include <payload/KeyDefine.h>

#include <string>

class IProjectInputListManager;
class IProjectSceneListManager;
class IProjectTitleListManager;

namespace ReferenceMarks {

// The path of a list item whose library file was deleted.
extern const wchar_t* const kFileNotFound;
// A scene's reference to an item that was removed or whose file is gone.
constexpr int kMissingItem = -2;

// The first title in ascending id whose path equals path (whole strings, exactly) is marked, and
// every scene of scenes (may be null) whose title of that layer is its id gets -2. The marked id, or
// -1 when no title has the path (nothing changed).
int markTitle(IProjectTitleListManager* titles, IProjectSceneListManager* scenes, KeyDefine::TITLE_NO_t layer,
              const std::wstring& path);
// The same for the first input in list order; only scenes whose input id is at most sceneInputLimit
// are marked (higher ids name sources that are not inputs of the list).
int markInput(IProjectInputListManager* inputs, IProjectSceneListManager* scenes, const std::wstring& path,
              int sceneInputLimit = 1000);

} // namespace ReferenceMarks
