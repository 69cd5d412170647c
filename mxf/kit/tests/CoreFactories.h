// Every factory of the core sets, concrete and abstract, for tests that walk them all; and a lookup by
// set key as a registry would do it.
#pragma once

#include <fixtures/mxf/KitTestSupport.h>
#include "ModelLabels.h"
#include "SetFactories.h"

#include <algorithm>

#include <boost/make_shared.hpp>

namespace kittest {

// The common base lets one list hold factories of unrelated sets.
typedef boost::shared_ptr<MetadataRootFactory> FactoryPtr;

// An abstract set's factory leaves create() pure; tests that walk the primers or call its steps use it
// through this.
template <class F> class AbstractSetFactory : public F {
public:
    // Overriding the pure method is what makes F instantiable. Reaching it means a test asked an
    // abstract set for an object, so it fails the check; the null pointer serves the return type.
    boost::shared_ptr<MetadataRoot> create() override {
        util::assertion_check(false, "factory of a concrete set");
        return boost::shared_ptr<MetadataRoot>();
    }
};

struct CoreFactory {
    FactoryPtr factory;
    bool concrete; // abstract factories leave create() pure
};

// Makes new factories on each call, so nothing a test does to one reaches another list. A core set
// added to the kit has to be entered here, or the tests that walk the list pass it by.
inline std::vector<CoreFactory> coreFactories() {
    return {
        {boost::make_shared<AbstractSetFactory<MetadataObjectFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<ComponentFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<SegmentFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<EventFactory>>(), false},
        {boost::make_shared<CommentMarkerFactory>(), true},
        {boost::make_shared<DMSegmentFactory>(), true},
        {boost::make_shared<AbstractSetFactory<SourceReferenceFactory>>(), false},
        {boost::make_shared<SourceClipFactory>(), true},
        {boost::make_shared<DMSourceClipFactory>(), true},
        {boost::make_shared<SequenceFactory>(), true},
        {boost::make_shared<TimecodeComponentFactory>(), true},
        {boost::make_shared<ContentStorageFactory>(false), true},
        {boost::make_shared<AbstractSetFactory<SubDescriptorFactory>>(), false},
        {boost::make_shared<ContainerConstraintsSubDescriptorFactory>(), true},
        {boost::make_shared<AbstractSetFactory<DescriptiveMetadataFrameworkFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<DescriptiveMetadataObjectFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<GenericDescriptorFactory>>(), false},
        {boost::make_shared<AbstractSetFactory<FileDescriptorFactory>>(), false},
        {boost::make_shared<DataDescriptorFactory>(), true},
        {boost::make_shared<PictureDescriptorFactory>(), true},
        {boost::make_shared<CDCIPictureDescriptorFactory>(), true},
        {boost::make_shared<RGBAPictureDescriptorFactory>(), true},
        {boost::make_shared<MultipleDescriptorFactory>(), true},
        {boost::make_shared<SoundDescriptorFactory>(), true},
        {boost::make_shared<PrefaceFactory>(), true},
        {boost::make_shared<IdentificationFactory>(), true},
        {boost::make_shared<EssenceContainerDataFactory>(), true},
        {boost::make_shared<AbstractSetFactory<GenericPackageFactory>>(), false},
        {boost::make_shared<MaterialPackageFactory>(), true},
        {boost::make_shared<SourcePackageFactory>(false), true},
        {boost::make_shared<AbstractSetFactory<TrackFactory>>(), false},
        {boost::make_shared<EventTrackFactory>(), true},
        {boost::make_shared<StaticTrackFactory>(), true},
        {boost::make_shared<TimelineTrackFactory>(), true},
        {boost::make_shared<AbstractSetFactory<GenericLocatorFactory>>(), false},
        {boost::make_shared<NetworkLocatorFactory>(), true},
        {boost::make_shared<TextLocatorFactory>(), true},
    };
}

// Keeps the order of coreFactories() and leaves out the wrapped abstract sets, whose create()
// would fail.
inline std::vector<FactoryPtr> concreteFactories() {
    std::vector<FactoryPtr> out;
    for (CoreFactory const& f : coreFactories())
        if (f.concrete)
            out.push_back(f.factory);
    return out;
}

// The first factory that accepts the key wins, so list order matters if two accept it. An unknown
// key gives a null pointer, which the caller has to test. The list is passed in so that one can
// serve many lookups.
inline FactoryPtr factoryFor(std::vector<FactoryPtr> const& concrete, KLVKey const& setKey) {
    for (FactoryPtr const& f : concrete)
        if (f->canParse(setKey))
            return f;
    return FactoryPtr();
}

// Reports as "<E|W> <code byte 3> <text>".
class CodedErrorHandler : public RecordingErrorHandler {
public:
    // Keeps the order in which the errors were reported. The index counts from zero, so it is the
    // fourth byte of the code that is shown.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (Report const& r : reports)
            out.push_back(std::string(1, r.kind) + " " + hexByte(r.code[3]) + " " + r.text);
        return out;
    }
};

// What the model parser does with each parsed set: register it, try the references waiting for it,
// then add the set's own references and try each against an object already registered.
class Resolution {
public:
    // The handler is kept by plain pointer and has to outlive this object.
    explicit Resolution(ErrorHandler* errors) : errors_(errors) {}

    void arrive(MXFParsedObject const& parsed) {
        // Recorded before anything is resolved, so complete() later knows the full set of
        // references, including those settled at once.
        references[parsed.object.get()] = parsed.danglingReferences;
        MXFUID const self = parsed.object->getInstanceUID();
        // Only the first object with a given UID is registered and offered to the waiting
        // references. A later one with the same UID skips this step, but its own references are
        // still handled below.
        if (objects.emplace(self, parsed.object).second) {
            auto range = waiting.equal_range(self);
            for (auto it = range.first; it != range.second;)
                it = resolveReference(errors_, false, it->second, parsed.object) ? waiting.erase(it)
                                                                                 : std::next(it);
        }
        for (auto const& r : parsed.danglingReferences) {
            // Entered first and removed only on success, so a missing target and a refused one
            // both leave it waiting. The object itself is already registered, so a reference to
            // its own UID is tried at once.
            auto const it = waiting.emplace(r.first, r.second);
            auto const target = objects.find(r.first);
            // The flag is true here because the target came before the reference; in the loop
            // above it is false because the reference was waiting first.
            if (target != objects.end() && resolveReference(errors_, true, r.second, target->second))
                waiting.erase(it);
        }
    }

    // Whether every reference the set's factory returned has been resolved.
    bool complete(boost::shared_ptr<MetadataRoot> const& object) const {
        // The object must have been through arrive(), otherwise at() throws. One without
        // references is complete.
        for (auto const& r : references.at(object.get()))
            for (auto const& w : waiting)
                if (w.second == r.second)
                    return false;
        return true;
    }

    // Null both when the UID is unknown and when the object is not a T, so a null result does not
    // tell which.
    template <class T> boost::shared_ptr<T> get(MXFUID const& id) const {
        auto const it = objects.find(id);
        return it == objects.end() ? boost::shared_ptr<T>() : boost::dynamic_pointer_cast<T>(it->second);
    }

    std::map<MXFUID, boost::shared_ptr<MetadataRoot>> objects;
    // Keyed by the UID of the target, with one entry for each reference still open, so several can
    // wait for the same object.
    MXFDanglingReferences waiting;
    // Keyed by object address and not by UID, which keeps apart two objects that share a UID.
    // Entries are not reduced as references are resolved.
    std::map<MetadataRoot const*, MXFDanglingReferences> references;

private:
    ErrorHandler* errors_;
};

} // namespace kittest
