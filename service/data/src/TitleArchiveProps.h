// The live scene state's way to store a titler title's key value: the process's title archive
// manager, which writes the value into the title file in place.
#pragma once

#include <svcdata/INextSceneLinks.h>

class TitleArchiveProps : public ITitleArchiveProps {
public:
    // 1 when the title file was rewritten, 0 otherwise (no such file, unknown key, failed write).
    int modifyProp(KeyDefine::TITLE_PROP_ID_t id, std::string archivePath, std::string value) override;
};
