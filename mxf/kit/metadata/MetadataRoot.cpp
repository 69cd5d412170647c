#include <wtqx/MetadataRoot.h>

#include <vector>

void MetadataRootDeleter::operator()(MetadataRoot* object) const {
    thread_local std::vector<MetadataRoot*>* pending = nullptr;
    if (pending) {
        pending->push_back(object);
        return;
    }
    std::vector<MetadataRoot*> queue(1, object);
    pending = &queue;
    while (!queue.empty()) {
        MetadataRoot* const next = queue.back();
        queue.pop_back();
        delete next;
    }
    pending = nullptr;
}

MetadataRoot::MetadataRoot() = default;

MetadataRoot::~MetadataRoot() = default;

void MetadataRoot::swapOwnership(boost::shared_ptr<MetadataRoot> oldObject,
                                 boost::shared_ptr<MetadataRoot> newObject) {
    if (oldObject) {
        boost::shared_ptr<MetadataRoot> const self = shared_from_this();
        util::assertion_check(oldObject->owner.lock() == self, "current owner is this");
    }
    if (newObject) {
        util::assertion_check(!newObject->owner.lock(), "object is not owned");
        // Any other ancestor of this object has a live owner and failed above; only the top is left.
        util::assertion_check(newObject != getTopOwner(), "object does not own this");
    }
    if (oldObject)
        oldObject->owner.reset();
    if (newObject)
        newObject->owner = shared_from_this();
}

void MetadataRoot::swapOwnership(KLVKey const& key, boost::shared_ptr<MetadataRoot> newObject) {
    boost::shared_ptr<MetadataRoot> oldObject;
    DarkProperties::const_iterator const it = darkProperties.find(key);
    if (it != darkProperties.end())
        if (boost::shared_ptr<MetadataRoot> const* ref =
                boost::get<boost::shared_ptr<MetadataRoot>>(&it->second))
            oldObject = *ref;
    swapOwnership(oldObject, newObject);
}

void MetadataRoot::takeOwnership(boost::shared_ptr<MetadataRoot> object) {
    swapOwnership(boost::shared_ptr<MetadataRoot>(), object);
}

void MetadataRoot::releaseOwnership(boost::shared_ptr<MetadataRoot> object) {
    swapOwnership(object, boost::shared_ptr<MetadataRoot>());
}

boost::shared_ptr<MetadataRoot> MetadataRoot::getTopOwner() {
    boost::shared_ptr<MetadataRoot> current = shared_from_this();
    while (boost::shared_ptr<MetadataRoot> up = current->owner.lock())
        current = up;
    return current;
}

void MetadataRoot::forgetOwned(boost::shared_ptr<MetadataRoot> const& object) const {
    if (object && object->owner.lock().get() == this)
        object->owner.reset();
}

void MetadataRoot::setDarkProperty(KLVKey const& key, std::vector<unsigned char> const& bytes) {
    swapOwnership(key, boost::shared_ptr<MetadataRoot>());
    // Erase first: the map keeps the key of an existing entry, and a replacement must carry its own
    // version byte.
    darkProperties.erase(key);
    darkProperties.emplace(key, bytes);
}

std::vector<unsigned char> const& MetadataRoot::getDarkProperty(KLVKey const& key) const {
    DarkProperties::const_iterator const it = darkProperties.find(key);
    util::assertion_check(it != darkProperties.end(), "property is present");
    std::vector<unsigned char> const* bytes = boost::get<std::vector<unsigned char>>(&it->second);
    util::assertion_check(bytes != nullptr, "property is a non-reference value");
    return *bytes;
}

boost::shared_ptr<MetadataRoot> const& MetadataRoot::darkReference(KLVKey const& key) const {
    DarkProperties::const_iterator const it = darkProperties.find(key);
    util::assertion_check(it != darkProperties.end(), "property is present");
    boost::shared_ptr<MetadataRoot> const* ref = boost::get<boost::shared_ptr<MetadataRoot>>(&it->second);
    util::assertion_check(ref != nullptr, "property is a reference value");
    return *ref;
}

bool MetadataRoot::isReferenceDarkProperty(KLVKey const& key) const {
    DarkProperties::const_iterator const it = darkProperties.find(key);
    util::assertion_check(it != darkProperties.end(), "property is present");
    return it->second.which() == 1;
}

void MetadataRoot::removeDarkProperty(KLVKey const& key) {
    if (!hasDarkProperty(key))
        return;
    swapOwnership(key, boost::shared_ptr<MetadataRoot>());
    darkProperties.erase(key);
}
