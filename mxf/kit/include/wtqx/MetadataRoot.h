// The root of every header-metadata object: its instance UID, the properties no factory recognised
// ("dark" properties, kept so that coding the object again writes them back unchanged) and its owner.
//
// A strong reference in MXF means ownership. Every object has at most one live owner and owner links
// never close a cycle, so owned objects form trees; the ownership operations check both before they
// change anything. Objects are only ever held by boost::shared_ptr: the operations need a shared
// pointer to this object, and fail with boost::bad_weak_ptr on one that is not held that way.
#pragma once

#include <wtqx/ValueEncodings.h>

#include <wtqx/KLVKey.h>
#include <wtqx/MXFUID.h>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/variant.hpp>
#include <boost/weak_ptr.hpp>

#include <map>
#include <type_traits>
#include <vector>

class MetadataRoot;

// The deleter of every set made by create(). Deleting a set drops its strong references, which may
// delete their targets in turn; those deletions are queued and run one after the other here, so a
// chain of owned sets of any length is released without one stack frame per level.
struct MetadataRootDeleter {
    void operator()(MetadataRoot* object) const;
};

class MetadataRootFactory;
class MXFMetadataModelFactory;
class MXFMetadataModelCoder;

class MetadataRoot : public boost::enable_shared_from_this<MetadataRoot> {
public:
    // A dark value: the property's bytes exactly as coded, or an object owned through the property.
    typedef boost::variant<std::vector<unsigned char>, boost::shared_ptr<MetadataRoot>> DarkValue;
    typedef std::map<KLVKey, DarkValue> DarkProperties;

    MetadataRoot();
    virtual ~MetadataRoot();
    MetadataRoot(MetadataRoot const&) = delete;
    MetadataRoot& operator=(MetadataRoot const&) = delete;

    MXFUID const& getInstanceUID() const { return instanceUID; }
    void setInstanceUID(MXFUID const& uid) { instanceUID = uid; }

    // This object stops owning oldObject and starts owning newObject; either may be empty. All checks
    // ("current owner is this", "object is not owned", "object does not own this") come first.
    void swapOwnership(boost::shared_ptr<MetadataRoot> oldObject, boost::shared_ptr<MetadataRoot> newObject);
    void swapOwnership(KLVKey const& key, boost::shared_ptr<MetadataRoot> newObject);
    void takeOwnership(boost::shared_ptr<MetadataRoot> object);
    void releaseOwnership(boost::shared_ptr<MetadataRoot> object);
    // The end of the chain of live owners; this object when it has none.
    boost::shared_ptr<MetadataRoot> getTopOwner();
    // The live owner, empty when none.
    boost::shared_ptr<MetadataRoot> getOwner() const { return owner.lock(); }

    void setDarkProperty(KLVKey const& key, std::vector<unsigned char> const& bytes);
    template <class T>
    typename std::enable_if<std::is_base_of<MetadataRoot, T>::value>::type
    setDarkProperty(KLVKey const& key, boost::shared_ptr<T> const& object) {
        swapOwnership(key, object);
        darkProperties.erase(key);
        darkProperties.emplace(key, DarkValue(boost::shared_ptr<MetadataRoot>(object)));
    }
    template <class T>
    typename std::enable_if<!std::is_base_of<MetadataRoot, T>::value>::type setDarkProperty(KLVKey const& key,
                                                                                            T const& value) {
        std::vector<unsigned char> bytes;
        mxfutil::externalize(value, bytes, true);
        setDarkProperty(key, bytes);
    }
    std::vector<unsigned char> const& getDarkProperty(KLVKey const& key) const;
    template <class T> boost::shared_ptr<T> getDarkProperty(KLVKey const& key) const {
        boost::shared_ptr<MetadataRoot> const& ref = darkReference(key);
        boost::shared_ptr<T> target = boost::dynamic_pointer_cast<T>(ref);
        util::assertion_check(bool(target), "property is a T reference value");
        return target;
    }
    bool hasDarkProperty(KLVKey const& key) const { return darkProperties.count(key) != 0; }
    bool isReferenceDarkProperty(KLVKey const& key) const;
    void removeDarkProperty(KLVKey const& key);

protected:
    // Clears the owner link of an object this one drops without the checks of releaseOwnership (a
    // whole strong-reference property removed at once); only a link naming this object is cleared.
    void forgetOwned(boost::shared_ptr<MetadataRoot> const& object) const;

private:
    friend class MetadataRootFactory;
    friend class MXFMetadataModelFactory;
    friend class MXFMetadataModelCoder;

    boost::shared_ptr<MetadataRoot> const& darkReference(KLVKey const& key) const;

    boost::weak_ptr<MetadataRoot> owner;
    MXFUID instanceUID;
    DarkProperties darkProperties;
};
