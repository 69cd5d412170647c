// The kit's five registries nested in the kit's order (format, AES3, MPEG, VBI/ANC, text-based), and
// recorders on both sides of the model parser and coder.
#pragma once

#include "CoreFactories.h"
#include "DescriptorExtensions.h"
#include "MXFMetadataModel.h"
#include "TextBasedMetadata.h"
#include <wtqx/MXFMetadataModelFactory.h>

#include <boost/make_shared.hpp>

namespace kittest {

class KitRegistries : public MXFMetadataModelFactory {
public:
    KitRegistries() {
        factories.push_back(boost::make_shared<MXFFormatMetadataModelFactory>());
        factories.push_back(boost::make_shared<MXFAES3MetadataModelFactory>());
        factories.push_back(boost::make_shared<MXFMPEGMetadataModelFactory>());
        factories.push_back(boost::make_shared<MXFVBIANCMetadataModelFactory>());
        factories.push_back(boost::make_shared<MXFTextBasedDMModelFactory>());
    }
    MXFMetadataFactories const& getFactories() override { return factories; }

private:
    MXFMetadataFactories factories;
};

// The calls a model handler receives, as lines; the last model is kept.
class ModelRecorder : public MXFMetadataModelHandler {
public:
    std::vector<std::string> calls;
    MXFModelObjects objects;
    void startMetadata() override { calls.push_back("start"); }
    void endMetadata() override { calls.push_back("end"); }
    void model(MXFModelObjects const& o) override {
        objects = o;
        std::string line = "model";
        for (auto const& object : o)
            line += " " + object->getInstanceUID().toString();
        calls.push_back(line);
    }
};

// What the model coder sends.
class CodedRecorder : public MXFMetadataHandler {
public:
    std::vector<std::string> calls;
    MXFPrimer primerEntries;
    std::vector<MXFPrimedSet> sets;
    void startMetadata() override { calls.push_back("start"); }
    void endMetadata() override { calls.push_back("end"); }
    void primer(MXFPrimer const& entries) override {
        calls.push_back("primer");
        primerEntries = entries;
    }
    bool wantsPrimedSet(KLVKey const&, unsigned long) override { return true; }
    void primedSet(MXFPrimedSet const& set) override {
        calls.push_back("set");
        sets.push_back(set);
    }
    // The tag the primer gives a key; 0 when none.
    unsigned short tagOf(KLVKey const& k) const {
        for (auto const& e : primerEntries)
            if (e.second == k)
                return e.first;
        return 0;
    }
};

inline CodedRecorder codeModel(MXFMetadataFactory& factory, boost::shared_ptr<MetadataRoot> const& root) {
    CodedRecorder out;
    MXFMetadataModelCoder coder(&out, &factory);
    coder.model(MXFModelObjects{root});
    return out;
}

} // namespace kittest
