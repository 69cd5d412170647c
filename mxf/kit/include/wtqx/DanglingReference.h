// References read from a set whose target is known only by instance UID until the whole header
// metadata has been read. A factory records one per reference (keyed by the target's UID); the model
// parser resolves it once both ends exist, through resolveReference below.
#pragma once

#include <wtqx/MetadataRoot.h>

#include <wtqx/KLVHandler.h>
#include <wtqx/util/assertion.h>

#include <boost/pointer_cast.hpp>

#include <map>

class dangling_ref_base {
public:
    virtual ~dangling_ref_base();
    virtual bool isStrong() const = 0;
    // Sets the referring property to target; util::assertion_failure when it cannot.
    virtual void resolve(boost::shared_ptr<MetadataRoot> target) = 0;
    // The set that holds the reference; empty where the reference does not say.
    virtual boost::shared_ptr<MetadataRoot> getOwningObject() const {
        return boost::shared_ptr<MetadataRoot>();
    }
};

// Ordered by the target's UID; references to one UID keep the order in which they were added.
typedef std::multimap<MXFUID, boost::shared_ptr<dangling_ref_base>> MXFDanglingReferences;

// A single-valued property: resolving calls its setter.
template <class Owner, class Target> class dangling_ref_t : public dangling_ref_base {
public:
    typedef void (Owner::*Setter)(boost::shared_ptr<Target>);

    dangling_ref_t(boost::shared_ptr<Owner> owner, Setter setter, bool strong)
        : owner(owner), setter(setter), strong(strong) {}

    bool isStrong() const override { return strong; }
    void resolve(boost::shared_ptr<MetadataRoot> target) override {
        boost::shared_ptr<Target> const typed = boost::dynamic_pointer_cast<Target>(target);
        util::assertion_check(bool(typed), "object is value type");
        ((*owner).*setter)(typed);
    }
    boost::shared_ptr<MetadataRoot> getOwningObject() const override { return owner; }

private:
    boost::shared_ptr<Owner> owner;
    Setter setter;
    bool strong;
};

// One element of a list-valued property. The chain to the references of the earlier elements gives
// the insertion index (the number of them already resolved), so the list ends in batch order
// whatever order the targets arrive in.
template <class Owner, class Target> class dangling_vector_ref_t : public dangling_ref_base {
public:
    typedef void (Owner::*Setter)(unsigned long, boost::shared_ptr<Target>);

    dangling_vector_ref_t(boost::shared_ptr<Owner> owner, Setter setter,
                          boost::shared_ptr<dangling_vector_ref_t> previous, bool strong)
        : owner(owner), setter(setter), previous(previous), strong(strong), resolved(false) {}

    ~dangling_vector_ref_t() override {
        // A long batch makes a long chain: unlink it here rather than through nested destructors.
        boost::shared_ptr<dangling_vector_ref_t> link = std::move(previous);
        while (link && link.use_count() == 1) {
            boost::shared_ptr<dangling_vector_ref_t> next = std::move(link->previous);
            link = std::move(next);
        }
    }

    bool isStrong() const override { return strong; }
    void resolve(boost::shared_ptr<MetadataRoot> target) override {
        util::assertion_check(!resolved, "is still dangling");
        boost::shared_ptr<Target> const typed = boost::dynamic_pointer_cast<Target>(target);
        util::assertion_check(bool(typed), "object is value type");
        unsigned long index = 0;
        for (dangling_vector_ref_t const* p = previous.get(); p; p = p->previous.get())
            if (p->resolved)
                ++index;
        ((*owner).*setter)(index, typed);
        resolved = true;
    }
    boost::shared_ptr<MetadataRoot> getOwningObject() const override { return owner; }

private:
    boost::shared_ptr<Owner> owner;
    Setter setter;
    boost::shared_ptr<dangling_vector_ref_t> previous;
    bool strong;
    bool resolved;
};

// An unrecognised property that the model factory declares a reference: resolving stores the target
// as the owner's reference dark value.
template <class T> class dangling_dark_ref_t;

template <> class dangling_dark_ref_t<MetadataRoot> : public dangling_ref_base {
public:
    dangling_dark_ref_t(boost::shared_ptr<MetadataRoot> owner, KLVKey const& key) : owner(owner), key(key) {}
    ~dangling_dark_ref_t() override;

    bool isStrong() const override { return true; }
    void resolve(boost::shared_ptr<MetadataRoot> target) override;
    boost::shared_ptr<MetadataRoot> getOwningObject() const override { return owner; }

private:
    boost::shared_ptr<MetadataRoot> owner;
    KLVKey key;
};

// The rule the model parser applies to one reference and one candidate target: a strong reference to
// an owned target is refused (4C.4F.00.05), a strong reference to a target registered earlier is
// reported as backward (4C.4F.00.07) and then resolved, and a failed resolution is reported
// (4C.4F.00.06), as is a strong reference whose owner already sits MaxStrongNesting levels deep
// ("valid nesting depth"), so that a hostile header cannot build chains that every later
// attachment walks. True when resolved, so that the caller drops the reference. Reports go to `handler`
// when it is set.
bool resolveReference(ErrorHandler* handler, bool backward,
                      boost::shared_ptr<dangling_ref_base> const& reference,
                      boost::shared_ptr<MetadataRoot> const& target);
