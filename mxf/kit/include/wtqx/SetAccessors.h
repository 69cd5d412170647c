// The accessor family of the header-metadata sets, one macro per kind of property. Each macro
// declares the member under the property's own name, so the text of a presence check is the class
// name, a full stop, the member's name and " is present", exactly as the reports spell it.
//
// Kinds: required value, optional value, strong single (required or optional), strong list (required
// or optional). The weak single of the preface is written out by hand.
#pragma once

#include <wtqx/MetadataRoot.h>

#include <wtqx/util/assertion.h>

#include <boost/optional.hpp>

#include <vector>

// Required value: set and get; the default is the member's initialiser (the remaining arguments).
#define MXF_REQUIRED(Type, Name, member, ...)                                                                \
public:                                                                                                      \
    void set##Name(Type const& value) {                                                                      \
        member = value;                                                                                      \
    }                                                                                                        \
    Type const& get##Name() const {                                                                          \
        return member;                                                                                       \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type member{__VA_ARGS__};

// Optional value: set makes it present, remove absent; get of an absent value fails.
#define MXF_OPTIONAL(Class, Type, Name, member)                                                              \
public:                                                                                                      \
    void set##Name(Type const& value) {                                                                      \
        member = value;                                                                                      \
    }                                                                                                        \
    bool has##Name() const {                                                                                 \
        return bool(member);                                                                                 \
    }                                                                                                        \
    Type const& get##Name() const {                                                                          \
        util::assertion_check(bool(member), #Class "." #member " is present");                               \
        return *member;                                                                                      \
    }                                                                                                        \
    void remove##Name() {                                                                                    \
        member = boost::none;                                                                                \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    boost::optional<Type> member;

// Required strong single: set swaps the ownership from the current target to the new one first.
#define MXF_STRONG(Target, Name, member)                                                                     \
public:                                                                                                      \
    void set##Name(boost::shared_ptr<Target> target) {                                                       \
        swapOwnership(member, target);                                                                       \
        member = target;                                                                                     \
    }                                                                                                        \
    boost::shared_ptr<Target> get##Name() {                                                                  \
        return member;                                                                                       \
    }                                                                                                        \
    boost::shared_ptr<Target> get##Name() const {                                                            \
        return member;                                                                                       \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    boost::shared_ptr<Target> member;

// Optional strong single: as above with a presence flag; an empty target is accepted and stored.
// Removing it releases the target's owner link, as replacing it does.
#define MXF_OPTIONAL_STRONG(Class, Target, Name, member)                                                     \
public:                                                                                                      \
    void set##Name(boost::shared_ptr<Target> target) {                                                       \
        swapOwnership(member##Present ? member : boost::shared_ptr<Target>(), target);                       \
        member = target;                                                                                     \
        member##Present = true;                                                                              \
    }                                                                                                        \
    boost::shared_ptr<Target> get##Name() {                                                                  \
        util::assertion_check(member##Present, #Class "." #member " is present");                            \
        return member;                                                                                       \
    }                                                                                                        \
    boost::shared_ptr<Target> get##Name() const {                                                            \
        util::assertion_check(member##Present, #Class "." #member " is present");                            \
        return member;                                                                                       \
    }                                                                                                        \
    bool has##Name() const {                                                                                 \
        return member##Present;                                                                              \
    }                                                                                                        \
    void remove##Name() {                                                                                    \
        forgetOwned(member);                                                                                 \
        member.reset();                                                                                      \
        member##Present = false;                                                                             \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    boost::shared_ptr<Target> member;                                                                        \
    bool member##Present = false;

#define MXF_STRONG_LIST_ITEMS(Target, Item, member)                                                          \
    void add##Item(boost::shared_ptr<Target> item) {                                                         \
        insert##Item##At(member##Count(), item);                                                             \
    }                                                                                                        \
    boost::shared_ptr<Target> get##Item##At(unsigned long index) {                                           \
        util::assertion_check(index < get##Item##Count(), "valid index");                                    \
        return member[index];                                                                                \
    }                                                                                                        \
    boost::shared_ptr<Target> get##Item##At(unsigned long index) const {                                     \
        util::assertion_check(index < get##Item##Count(), "valid index");                                    \
        return member[index];                                                                                \
    }                                                                                                        \
    void remove##Item##At(unsigned long index) {                                                             \
        util::assertion_check(index < get##Item##Count(), "valid index");                                    \
        releaseOwnership(member[index]);                                                                     \
        member.erase(member.begin() + static_cast<long>(index));                                             \
    }

// Required strong list: items are owned while listed; insert takes ownership, remove-at releases it.
#define MXF_STRONG_LIST(Target, Item, member)                                                                \
public:                                                                                                      \
    void insert##Item##At(unsigned long index, boost::shared_ptr<Target> item) {                             \
        util::assertion_check(index <= member.size(), "valid index");                                        \
        takeOwnership(item);                                                                                 \
        member.insert(member.begin() + static_cast<long>(index), item);                                      \
    }                                                                                                        \
    unsigned long get##Item##Count() const {                                                                 \
        return member.size();                                                                                \
    }                                                                                                        \
    MXF_STRONG_LIST_ITEMS(Target, Item, member)                                                              \
                                                                                                             \
private:                                                                                                     \
    unsigned long member##Count() const {                                                                    \
        return member.size();                                                                                \
    }                                                                                                        \
    std::vector<boost::shared_ptr<Target>> member;

// Optional strong list: absent until the first insertion; it stays present when emptied, until removed
// as a whole. Removing it releases the owner link of every dropped item, as remove-at does.
#define MXF_OPTIONAL_STRONG_LIST(Class, Target, Item, List, member)                                          \
public:                                                                                                      \
    void insert##Item##At(unsigned long index, boost::shared_ptr<Target> item) {                             \
        util::assertion_check(member##Present ? index <= member.size() : index == 0, "valid index");         \
        takeOwnership(item);                                                                                 \
        member##Present = true;                                                                              \
        member.insert(member.begin() + static_cast<long>(index), item);                                      \
    }                                                                                                        \
    unsigned long get##Item##Count() const {                                                                 \
        util::assertion_check(member##Present, #Class "." #member " is present");                            \
        return member.size();                                                                                \
    }                                                                                                        \
    bool has##List() const {                                                                                 \
        return member##Present;                                                                              \
    }                                                                                                        \
    void remove##List() {                                                                                    \
        for (boost::shared_ptr<Target> const& item : member)                                                 \
            forgetOwned(item);                                                                               \
        member.clear();                                                                                      \
        member##Present = false;                                                                             \
    }                                                                                                        \
    MXF_STRONG_LIST_ITEMS(Target, Item, member)                                                              \
                                                                                                             \
private:                                                                                                     \
    unsigned long member##Count() const {                                                                    \
        return member##Present ? member.size() : 0;                                                          \
    }                                                                                                        \
    std::vector<boost::shared_ptr<Target>> member;                                                           \
    bool member##Present = false;

// The common part of every set class: the virtual destructor (its one virtual operation) and, for a
// concrete class, create().
#define MXF_ABSTRACT_SET(Class)                                                                              \
public:                                                                                                      \
    ~Class() override;                                                                                       \
                                                                                                             \
protected:                                                                                                   \
    Class() = default;

#define MXF_CONCRETE_SET(Class)                                                                              \
public:                                                                                                      \
    ~Class() override;                                                                                       \
    static boost::shared_ptr<Class> create() {                                                               \
        return boost::shared_ptr<Class>(new Class, MetadataRootDeleter());                                   \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    Class() = default;
