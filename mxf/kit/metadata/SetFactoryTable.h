// One table per set drives its factory: every row names a property once (name, local tag, property
// key, whether a parse requires it) with the accessors that read and write it, and the same row enters
// the set primer, parses the property and codes it. Factories of later sets use the same helpers.
//
//   PropertyTable<Track> const& trackTable() {
//       static PropertyTable<Track> const table = PropertyTableBuilder<Track>("Track")
//           .value("trackID", 0x4801, "06.0E.2B.34.01.01.01.02.01.07.01.01.00.00.00.00", true,
//                  &Track::setTrackID, &Track::getTrackID)
//           ...
//           .rows();
//       return table;
//   }
//
// Rows stand in the order in which the factory parses and codes them.
#pragma once

#include <wtqx/MetadataRootFactory.h>

#include <functional>
#include <string>

// "06.0E.2B.34..." to a key.
KLVKey ul(char const* dotted);

template <class S> struct PropertyRow {
    std::string name; // set name, ".", property name
    unsigned short tag;
    KLVKey key;
    bool required;
    // Decodes and stores (or records pending references); util::assertion_failure on a bad value.
    std::function<void(boost::shared_ptr<S> const&, std::vector<unsigned char> const&,
                       MXFDanglingReferences&)>
        parse;
    // Appends the value to an emptied entry; false when the property is not coded (absent).
    std::function<bool(S const&, MXFPropertyMap&, KLVKey const&, MXFStrongReferences&)> code;
};

template <class S> using PropertyTable = std::vector<PropertyRow<S>>;

template <class S> class PropertyTableBuilder {
public:
    explicit PropertyTableBuilder(char const* setName) : set_(setName) {}

    PropertyTable<S> const& rows() const { return rows_; }

    // A value: decoded into a temporary and stored only when the whole value decoded; coded always
    // when required, else when present.
    template <class T>
    PropertyTableBuilder& value(char const* name, unsigned short tag, char const* key, bool required,
                                void (S::*set)(T const&), T const& (S::*get)() const,
                                bool (S::*has)() const = nullptr) {
        PropertyRow<S> row = start(name, tag, key, required);
        row.parse = [set](boost::shared_ptr<S> const& object, std::vector<unsigned char> const& bytes,
                          MXFDanglingReferences&) {
            T v;
            mxfutil::internalize(bytes, v);
            ((*object).*set)(v);
        };
        row.code = [get, has](S const& object, MXFPropertyMap& properties, KLVKey const& k,
                              MXFStrongReferences&) {
            if (has && !(object.*has)())
                return false;
            mxfutil::externalize((object.*get)(), properties[k], true);
            return true;
        };
        rows_.push_back(row);
        return *this;
    }

    // A single reference, strong or weak; coded always when required, else when present, and then it
    // must name an object ("<Set>.<property> is present").
    template <class T>
    PropertyTableBuilder& reference(char const* name, unsigned short tag, char const* key, bool required,
                                    bool strong, void (S::*set)(boost::shared_ptr<T>),
                                    boost::shared_ptr<T> (S::*get)() const,
                                    bool (S::*has)() const = nullptr) {
        PropertyRow<S> row = start(name, tag, key, required);
        std::string const presence = row.name + " is present";
        row.parse = [set, strong](boost::shared_ptr<S> const& object, std::vector<unsigned char> const& bytes,
                                  MXFDanglingReferences& refs) {
            MXFUID uid;
            mxfutil::internalize(bytes, uid);
            refs.emplace(uid,
                         boost::shared_ptr<dangling_ref_base>(new dangling_ref_t<S, T>(object, set, strong)));
        };
        row.code = [get, has, strong, presence](S const& object, MXFPropertyMap& properties, KLVKey const& k,
                                                MXFStrongReferences& children) {
            if (has && !(object.*has)())
                return false;
            boost::shared_ptr<T> const target = (object.*get)();
            util::assertion_check(bool(target), presence.c_str());
            if (strong)
                children.push_back(target);
            mxfutil::externalize(target->getInstanceUID(), properties[k], true);
            return true;
        };
        rows_.push_back(row);
        return *this;
    }

    // A batch of strong references (a UUID batch): each element is resolved into its place by the
    // set's insert-at operation; coded always when required, else when present, and every element must
    // name an object ("<Set>.<item> is present").
    template <class T>
    PropertyTableBuilder&
    strongBatch(char const* name, char const* item, unsigned short tag, char const* key, bool required,
                void (S::*insertAt)(unsigned long, boost::shared_ptr<T>), unsigned long (S::*count)() const,
                boost::shared_ptr<T> (S::*getAt)(unsigned long) const, bool (S::*has)() const = nullptr) {
        PropertyRow<S> row = start(name, tag, key, required);
        std::string const presence = set_ + "." + item + " is present";
        row.parse = [insertAt](boost::shared_ptr<S> const& object, std::vector<unsigned char> const& bytes,
                               MXFDanglingReferences& refs) {
            std::vector<MXFUID> uids;
            mxfutil::internalize(bytes, uids);
            typedef dangling_vector_ref_t<S, T> Ref;
            boost::shared_ptr<Ref> previous;
            for (MXFUID const& uid : uids) {
                boost::shared_ptr<Ref> const ref(new Ref(object, insertAt, previous, true));
                refs.emplace(uid, ref);
                previous = ref;
            }
        };
        row.code = [count, getAt, has, presence](S const& object, MXFPropertyMap& properties, KLVKey const& k,
                                                 MXFStrongReferences& children) {
            if (has && !(object.*has)())
                return false;
            std::vector<unsigned char>& bytes = properties[k];
            unsigned long const n = (object.*count)();
            bytes.clear();
            mxfutil::appendBigEndian(bytes, n, 4);
            mxfutil::appendBigEndian(bytes, 16, 4);
            for (unsigned long i = 0; i < n; ++i) {
                boost::shared_ptr<T> const target = (object.*getAt)(i);
                util::assertion_check(bool(target), presence.c_str());
                children.push_back(target);
                std::size_t const before = bytes.size();
                mxfutil::externalize(target->getInstanceUID(), bytes, false);
                util::assertion_check(bytes.size() - before == 16, "valid entry externalize()");
            }
            return true;
        };
        rows_.push_back(row);
        return *this;
    }

private:
    PropertyRow<S> start(char const* name, unsigned short tag, char const* key, bool required) const {
        PropertyRow<S> row;
        row.name = set_ + "." + name;
        row.tag = tag;
        row.key = ul(key);
        row.required = required;
        return row;
    }

    std::string set_;
    PropertyTable<S> rows_;
};

template <class S> void enterPrimer(MXFSetPrimer& primer, PropertyTable<S> const& table) {
    for (PropertyRow<S> const& row : table)
        primer[row.key] = row.tag;
}

// The object check of a factory step: "object is a <Set>".
template <class S>
boost::shared_ptr<S> checkedObject(boost::shared_ptr<MetadataRoot> const& object, char const* text) {
    boost::shared_ptr<S> typed = boost::dynamic_pointer_cast<S>(object);
    util::assertion_check(bool(typed), text);
    return typed;
}

template <class S>
boost::shared_ptr<S const> checkedObject(boost::shared_ptr<MetadataRoot const> const& object,
                                         char const* text) {
    boost::shared_ptr<S const> typed = boost::dynamic_pointer_cast<S const>(object);
    util::assertion_check(bool(typed), text);
    return typed;
}

// A set's own rows in order: a missing required property and a value that does not decode are
// reported, and parsing goes on with the next row.
template <class S>
void parseTable(MetadataRootFactory const& factory, PropertyTable<S> const& table,
                boost::shared_ptr<S> const& object, MXFPropertyMap const& properties,
                MXFDanglingReferences& refs) {
    for (PropertyRow<S> const& row : table) {
        MXFPropertyMap::const_iterator const found = properties.find(row.key);
        if (found == properties.end()) {
            if (row.required)
                factory.firePropertyRequiredError(row.name);
            continue;
        }
        try {
            row.parse(object, found->second, refs);
        } catch (util::assertion_failure const& failure) {
            factory.firePropertyInternalizeError(row.name, failure);
        }
    }
}

template <class S>
void codeTable(PropertyTable<S> const& table, S const& object, MXFPropertyMap& properties,
               MXFStrongReferences& children) {
    for (PropertyRow<S> const& row : table)
        row.code(object, properties, row.key, children);
}

// The declaration of a set factory: Set##Factory derived from Base##Factory.
#define MXF_SET_FACTORY_MEMBERS(Set, Base)                                                                   \
public:                                                                                                      \
    using Base##Factory::getSetKey;                                                                          \
    using Base##Factory::getType;                                                                            \
    std::type_info const& getType() const override;                                                          \
    KLVKey const& getSetKey() const override;                                                                \
    void parseProperties(MXFPropertyMap const& properties, boost::shared_ptr<MetadataRoot> object,           \
                         MXFDanglingReferences& danglingReferences) override;                                \
    void codeProperties(boost::shared_ptr<MetadataRoot const> object, MXFPropertyMap& properties,            \
                        MXFStrongReferences& strongReferences) override;

#define MXF_ABSTRACT_SET_FACTORY(Set, Base)                                                                  \
    class Set##Factory : public Base##Factory {                                                              \
    public:                                                                                                  \
        Set##Factory();                                                                                      \
        ~Set##Factory() override;                                                                            \
        MXF_SET_FACTORY_MEMBERS(Set, Base)                                                                   \
    };

#define MXF_CONCRETE_SET_FACTORY(Set, Base)                                                                  \
    class Set##Factory : public Base##Factory {                                                              \
    public:                                                                                                  \
        Set##Factory();                                                                                      \
        ~Set##Factory() override;                                                                            \
        boost::shared_ptr<MetadataRoot> create() override;                                                   \
        MXF_SET_FACTORY_MEMBERS(Set, Base)                                                                   \
    };

// The definitions: table() is the function that returns the set's table, keyText its set key.
#define MXF_SET_FACTORY_TYPE(Set, keyText)                                                                   \
    Set##Factory::~Set##Factory() = default;                                                                 \
    std::type_info const& Set##Factory::getType() const {                                                    \
        return typeid(Set);                                                                                  \
    }                                                                                                        \
    KLVKey const& Set##Factory::getSetKey() const {                                                          \
        static KLVKey const key = ul(keyText);                                                               \
        return key;                                                                                          \
    }

#define MXF_SET_FACTORY_STEPS(Set, Base, table)                                                              \
    void Set##Factory::parseProperties(MXFPropertyMap const& properties,                                     \
                                       boost::shared_ptr<MetadataRoot> object,                               \
                                       MXFDanglingReferences& danglingReferences) {                          \
        parseTable(*this, table(), checkedObject<Set>(object, "object is a " #Set), properties,              \
                   danglingReferences);                                                                      \
        Base##Factory::parseProperties(properties, object, danglingReferences);                              \
    }                                                                                                        \
    void Set##Factory::codeProperties(boost::shared_ptr<MetadataRoot const> object,                          \
                                      MXFPropertyMap& properties, MXFStrongReferences& strongReferences) {   \
        boost::shared_ptr<Set const> const typed = checkedObject<Set>(object, "object is a " #Set);          \
        Base##Factory::codeProperties(object, properties, strongReferences);                                 \
        codeTable(table(), *typed, properties, strongReferences);                                            \
    }

#define MXF_ABSTRACT_SET_FACTORY_DEFINITION(Set, Base, keyText, table)                                       \
    Set##Factory::Set##Factory() {                                                                           \
        enterPrimer(getSetPrimer(), table());                                                                \
    }                                                                                                        \
    MXF_SET_FACTORY_TYPE(Set, keyText)                                                                       \
    MXF_SET_FACTORY_STEPS(Set, Base, table)

#define MXF_CONCRETE_SET_FACTORY_DEFINITION(Set, Base, keyText, table)                                       \
    MXF_ABSTRACT_SET_FACTORY_DEFINITION(Set, Base, keyText, table)                                           \
    boost::shared_ptr<MetadataRoot> Set##Factory::create() {                                                 \
        return Set::create();                                                                                \
    }
