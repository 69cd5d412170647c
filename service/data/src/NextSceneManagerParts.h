// Helpers shared by the files that implement NextSceneManager (private to them).
#pragma once

#include "NextSceneManager.h"

#include <mutex>

namespace nextscene {

using Guard = std::lock_guard<std::recursive_mutex>;

// Title kinds of the title lists and input kinds of the input list that name library files.
constexpr int kTitleKindImage = 2;
constexpr int kTitleKindResource = 3;
constexpr int kInputKindTitleImage = 1;
constexpr int kInputKindTitleResource = 2;

inline bool isFirst(KeyDefine::TITLE_NO_t no) {
    return no == KeyDefine::TITLE1;
}
inline bool isFirst(KeyDefine::LOGO_NO_t no) {
    return no == KeyDefine::LOGO1;
}

} // namespace nextscene
