#include <svcdata/IProjectEffectPatternListManager.h>
#include <svcdata/IProjectTransListManager.h>
#include <svcdata/ListItemReaders.h>

#include "ProjectEffectPattern.h"
#include "ProjectTrans.h"

namespace ListItemReaders {

bool readTrans(IProjectTransListManager* list, int id, TransInfo& out) {
    ProjectTrans* trans = list ? list->getTrans(id) : nullptr;
    if (!trans)
        return false;
    out.id = trans->getID();
    out.thumbnail = trans->getThumbnail();
    out.name = trans->getName();
    out.detail = trans->getDetail();
    return true;
}

bool readEffectPattern(IProjectEffectPatternListManager* list, int number,
                       SceneCommonDefine::tagEffectPattern_t& out) {
    ProjectEffectPattern* pattern = list ? list->getEffect(number) : nullptr;
    if (!pattern)
        return false;
    out = pattern->getPattern();
    return true;
}

} // namespace ListItemReaders
