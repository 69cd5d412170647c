#include <svcdata/IProjectCameraSsListManager.h>
#include <svcdata/IProjectEffectPatternListManager.h>
#include <svcdata/IProjectTransListManager.h>
#include <svcdata/ListItemReaders.h>

#include "ProjectCameraSs.h"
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

namespace {
bool copySnapshot(const ProjectCameraSs* ss, CameraSsInfo& out) {
    if (!ss)
        return false;
    out.id = ss->getID();
    out.uuid = ss->getUUID();
    out.name = ss->getName();
    out.thumbnail = ss->getThumbnailPath();
    out.isEmpty = ss->getIsEmpty();
    return true;
}
} // namespace

bool readCameraSs(IProjectCameraSsListManager* list, int camera, int number, CameraSsInfo& out) {
    return list && copySnapshot(list->getProjectCamera(camera, number), out);
}

bool readCameraSsAt(IProjectCameraSsListManager* list, int index, CameraSsInfo& out) {
    auto* all = list ? list->getCameraSsList() : nullptr;
    if (!all || index < 0 || index >= static_cast<int>(all->size()))
        return false;
    return copySnapshot((*all)[index], out);
}

int cameraSsListSize(IProjectCameraSsListManager* list) {
    auto* all = list ? list->getCameraSsList() : nullptr;
    return all ? static_cast<int>(all->size()) : 0;
}

} // namespace ListItemReaders
