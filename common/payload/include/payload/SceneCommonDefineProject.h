// The project controller's records: two requests whose client id alone is read, and the list reply
// the service never sends.
#pragma once

#include <cstdint>

namespace SceneCommonDefine {

struct tagSindCam {
    int32_t iClientID = 0;
    int32_t iParam1 = 0;
    int32_t iParam2 = 0;
};
struct tagsignal {
    int32_t iClientID = 0;
    int32_t iParam1 = 0;
    int32_t iParam2 = 0;
};
struct tagProjectItemParam {
    int32_t iParam1 = 0;
};

} // namespace SceneCommonDefine
