#include "MXFMetadataModel.h"

#include "ModelLabels.h"

#include <algorithm>
#include <list>
#include <set>

MXFMetadataModelHandler::~MXFMetadataModelHandler() = default;

// ---- parser ----

MXFMetadataModelParser::MXFMetadataModelParser(MXFMetadataModelHandler* handler, MXFMetadataFactory* factory)
    : handler(handler), factory(factory), errorHandler(nullptr) {}

MXFMetadataModelParser::~MXFMetadataModelParser() = default;

void MXFMetadataModelParser::setErrorHandler(ErrorHandler* h) {
    errorHandler = h;
}

void MXFMetadataModelParser::startMetadata() {
    objects.clear();
    danglingReferences.clear();
    objectsByUID.clear();
    handler->startMetadata();
}

void MXFMetadataModelParser::primer(MXFPrimer const&) {}

bool MXFMetadataModelParser::wantsPrimedSet(KLVKey const& setKey, unsigned long) {
    if (factory->canParse(setKey))
        return true;
    if (errorHandler)
        errorHandler->warning(labels::UnrecognizedMetadata,
                              "unrecognized (dark) metadata - " + setKey.toString());
    return false;
}

void MXFMetadataModelParser::primedSet(MXFPrimedSet const& set) {
    MXFParsedObject const parsed = factory->parse(set);
    util::assertion_check(bool(parsed.object), "factory has created object");
    registerObject(parsed.object);
    addDanglingReferences(parsed.danglingReferences);
}

void MXFMetadataModelParser::registerObject(boost::shared_ptr<MetadataRoot> const& object) {
    if (!objectsByUID.emplace(object->getInstanceUID(), object).second) {
        if (errorHandler)
            errorHandler->error(labels::DuplicateInstanceUID, "duplicate MetadataRoot.instanceUID - " +
                                                                  object->getInstanceUID().toString());
        objects.push_back(object);
        return;
    }
    resolveWaitingReferences(object);
    if (!object->getOwner())
        objects.push_back(object);
}

void MXFMetadataModelParser::resolveWaitingReferences(boost::shared_ptr<MetadataRoot> const& object) {
    auto range = danglingReferences.equal_range(object->getInstanceUID());
    for (auto it = range.first; it != range.second;)
        it = resolveReference(errorHandler, false, it->second, object) ? danglingReferences.erase(it)
                                                                       : std::next(it);
}

void MXFMetadataModelParser::addDanglingReferences(MXFDanglingReferences const& references) {
    for (MXFDanglingReferences::value_type const& r : references) {
        // Inserted at the end of the entries for this UID, so they keep the order they were added in.
        auto const inserted = danglingReferences.emplace_hint(danglingReferences.upper_bound(r.first), r);
        auto const target = objectsByUID.find(r.first);
        if (target != objectsByUID.end() && resolveReference(errorHandler, true, r.second, target->second))
            danglingReferences.erase(inserted);
    }
}

void MXFMetadataModelParser::pruneOwnedObjects() {
    if (!objects.empty() && objects.front()->getOwner() && errorHandler)
        errorHandler->error(labels::FirstObjectNotRoot, "first object is not model root");
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [](boost::shared_ptr<MetadataRoot> const& o) { return bool(o->getOwner()); }),
        objects.end());
}

void MXFMetadataModelParser::endMetadata() {
    if (!danglingReferences.empty() && errorHandler)
        errorHandler->warning(labels::DanglingReferences, "model has dangling references - " +
                                                              danglingReferences.begin()->first.toString());
    pruneOwnedObjects();
    if (objects.size() >= 2 && errorHandler)
        errorHandler->warning(labels::UnreferencedObjects,
                              "unreferenced objects - " + objects[1]->getInstanceUID().toString());
    if (!objects.empty())
        handler->model(objects);
    handler->endMetadata();
}

// ---- coder ----

MXFMetadataModelCoder::MXFMetadataModelCoder(MXFMetadataHandler* handler, MXFMetadataFactory* factory)
    : handler(handler), factory(factory) {}

MXFMetadataModelCoder::~MXFMetadataModelCoder() = default;

void MXFMetadataModelCoder::startMetadata() {
    handler->startMetadata();
}

void MXFMetadataModelCoder::endMetadata() {
    handler->endMetadata();
}

void MXFMetadataModelCoder::mergeSetPrimer(ModelPrimer& modelPrimer, MXFSetPrimer const& setPrimer,
                                           MXFPropertyMap const& coded) {
    for (MXFSetPrimer::value_type const& entry : setPrimer) {
        if (labels::KitPropertyKeyPattern.matches(entry.first) || !coded.count(entry.first))
            continue;
        auto const found = modelPrimer.find(entry.first);
        if (found == modelPrimer.end()) {
            modelPrimer.emplace(entry.first, entry.second);
            continue;
        }
        if (found->second != 0)
            util::assertion_check(entry.second == 0 || entry.second == found->second,
                                  "consistent primer entry");
        if (found->second == 0)
            found->second = entry.second;
    }
}

MXFPrimer MXFMetadataModelCoder::assignLocalTags(ModelPrimer const& modelPrimer) {
    // Fixed tags first. Tags from 0x8000 up are dynamic in a file: when two labels of the model were
    // given the same one, the first in key order keeps it and the other is given a free tag like any
    // dynamic entry. Below 0x8000 two labels on one tag are an error.
    std::map<unsigned short, KLVKey> byTag;
    std::vector<KLVKey> dynamic;
    for (ModelPrimer::value_type const& entry : modelPrimer) {
        if (entry.second == 0) {
            dynamic.push_back(entry.first);
            continue;
        }
        auto const placed = byTag.emplace(entry.second, entry.first);
        if (placed.second)
            continue;
        util::assertion_check(entry.second >= 0x8000, "consistent primer entry");
        dynamic.push_back(entry.first);
    }
    std::sort(dynamic.begin(), dynamic.end());
    unsigned previous = 0x7FFF;
    for (KLVKey const& key : dynamic) {
        util::assertion_check(previous != 0xFFFF, "dynamic tag available");
        unsigned tag = previous + 1;
        while (tag <= 0xFFFF && byTag.count(static_cast<unsigned short>(tag)))
            ++tag;
        util::assertion_check(tag <= 0xFFFF, "dynamic tag available");
        byTag.emplace(static_cast<unsigned short>(tag), key);
        previous = tag;
    }
    MXFPrimer primer;
    primer.reserve(byTag.size());
    for (auto const& entry : byTag)
        primer.emplace_back(entry.first, entry.second);
    return primer;
}

void MXFMetadataModelCoder::model(MXFModelObjects const& objects) {
    util::assertion_check(objects.size() == 1 && objects[0] && !objects[0]->getOwner(), "valid model");

    struct CodedSet {
        MXFUID uid;
        MXFPrimedSet set;
    };
    std::list<boost::shared_ptr<MetadataRoot const>> work(1, objects[0]);
    ModelPrimer modelPrimer;
    std::vector<MXFUID> setOrder;
    std::vector<CodedSet> coded;

    while (!work.empty()) {
        boost::shared_ptr<MetadataRoot const> const object = work.front();
        work.pop_front();
        MetadataRoot const& o = *object;
        util::assertion_check(factory->canCode(typeid(o)), "can handle object");
        MXFCodedSet codedSet = factory->code(object);
        mergeSetPrimer(modelPrimer, factory->getSetPrimer(typeid(o)), codedSet.properties);
        for (MetadataRoot::DarkProperties::value_type const& dark : o.darkProperties) {
            if (dark.first == labels::PrimedSetOrderKey) {
                util::assertion_check(setOrder.empty(), "single primed set order");
                mxfutil::internalize(o.getDarkProperty(dark.first), setOrder);
            } else if (!labels::KitPropertyKeyPattern.matches(dark.first)) {
                modelPrimer[dark.first] = 0;
            }
        }
        coded.push_back(
            CodedSet{o.getInstanceUID(), MXFPrimedSet{codedSet.key, std::move(codedSet.properties)}});
        work.splice(work.begin(), codedSet.strongReferences);
    }

    if (!setOrder.empty()) {
        // A UID's first position in the order counts; sets the order does not name come first.
        std::map<MXFUID, std::size_t> position;
        for (std::size_t i = 0; i < setOrder.size(); ++i)
            position.emplace(setOrder[i], i + 1);
        auto rank = [&](CodedSet const& s) {
            auto const found = position.find(s.uid);
            return found == position.end() ? std::size_t(0) : found->second;
        };
        std::stable_sort(coded.begin(), coded.end(),
                         [&](CodedSet const& a, CodedSet const& b) { return rank(a) < rank(b); });
    }

    MXFPrimer const primer = assignLocalTags(modelPrimer);
    handler->primer(primer);
    for (CodedSet const& s : coded)
        handler->primedSet(s.set);
}
