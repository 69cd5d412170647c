#include "TitleArchiveProps.h"

#include <titlemodel/IArchiveManager.h>

int TitleArchiveProps::modifyProp(KeyDefine::TITLE_PROP_ID_t id, std::string archivePath, std::string value) {
    IArchiveManager* archives = IArchiveManager::getInstance();
    return archives ? archives->modifyProp(id, archivePath, value) : 0;
}
