#include <wtqx/DanglingReference.h>

#include "ModelLabels.h"

dangling_ref_base::~dangling_ref_base() = default;

dangling_dark_ref_t<MetadataRoot>::~dangling_dark_ref_t() = default;

void dangling_dark_ref_t<MetadataRoot>::resolve(boost::shared_ptr<MetadataRoot> target) {
    util::assertion_check(bool(target), "object is value type");
    owner->setDarkProperty(key, target);
}

bool resolveReference(ErrorHandler* handler, bool backward,
                      boost::shared_ptr<dangling_ref_base> const& reference,
                      boost::shared_ptr<MetadataRoot> const& target) {
    std::string const uid = target->getInstanceUID().toString();
    if (reference->isStrong() && target->getOwner()) {
        if (handler)
            handler->error(labels::ReferenceAlreadyOwned, "referenced object is already owned - " + uid);
        return false;
    }
    if (backward && reference->isStrong() && handler)
        handler->warning(labels::ReferenceBackwardStrong, "backward strong reference - " + uid);
    try {
        if (reference->isStrong())
            if (boost::shared_ptr<MetadataRoot> owner = reference->getOwningObject()) {
                unsigned depth = 0;
                while (depth < labels::MaxStrongNesting && (owner = owner->getOwner()))
                    ++depth;
                util::assertion_check(depth < labels::MaxStrongNesting, "valid nesting depth");
            }
        reference->resolve(target);
    } catch (util::assertion_failure const& failure) {
        if (handler)
            handler->error(labels::ReferenceInvalid, "invalid reference - " + uid + " - " + failure.what());
        return false;
    }
    return true;
}
