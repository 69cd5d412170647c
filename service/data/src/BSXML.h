// B files: every persistent data object of the back-end is stored as one wide-character Boost XML
// archive in UTF-8 whose object element bears the class name ("SceneList.xml" -> "SceneListB.xml").
// These seven templates are the only readers and writers of B files.
//
// A data class T plugs in with:
//   - a default constructor giving the state every read starts from;
//   - `template <class Ar> void serialize(Ar&, unsigned version)` naming its members with
//     BOOST_SERIALIZATION_NVP (works with the wide XML and wide text archives), starting with
//     `BSXMLCheckVersion<T>(version)`, and BOOST_CLASS_VERSION(T, n) where its version is not 0;
//     containers of owned pointers go through BSXMLOwnedContainer, and a class loaded through such
//     a pointer declares BSXML_POINTEE(T) after its definition and calls BSXMLPointeeLoaded(this)
//     at the end of its load;
//   - for the by-old-name pair: a free function `bool BSXMLReadOldForm(T&, const std::string& oldPath)`
//     beside the class that calls its older-form reader (found by argument-dependent lookup);
//   - optionally `void BSXMLReleaseOwned(T&)` when it owns pointers in a serialized container (the
//     reset empties the container; this frees the items first), and `mode_t BSXMLFileMode(const T&)`
//     returning 0600 for files that hold secrets.
//
// Results: 0 success; -1 the file could not be written or closed; -2 the object could not be read
// from the archive; -3 the file or the archive could not be opened or set up; -4 the object could
// not be written into the archive. Every failure is logged (code 446, level 3).
#pragma once

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_wiarchive.hpp>
#include <boost/archive/text_woarchive.hpp>
#include <boost/archive/xml_archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/core/demangle.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <typeinfo>
#include <vector>

// How a read starts: from the defaults, every serialized member reset to what a default-constructed T
// holds (an archive of a fresh T written and read back), or from an object the caller has just
// constructed, which holds them already.
enum class BSXMLStart { Reset, Constructed };

// Flag values of the archives: 16 sets no flag on output; 8 is "no tracking" on input.
constexpr unsigned int kBSXMLOutputFlags = 16;
constexpr unsigned int kBSXMLInputFlags = 8;

// The B-file name of an older file: its last four characters replaced by "B.xml"; a name of four
// characters or fewer gives the empty name.
std::string BSXMLOldToBName(const std::string& oldPath);

// Default hooks; classes overload them beside their own declaration.
template <class T> void BSXMLReleaseOwned(T&) {}
template <class T> mode_t BSXMLFileMode(const T&) {
    return 0644;
}

// A stored class version above the program's makes the read fail (the serialization library itself
// accepts any version). Every serialize of a stored class and record calls it first.
template <class T> void BSXMLCheckVersion(unsigned int version) {
    if (version > static_cast<unsigned int>(boost::serialization::version<T>::value))
        throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_class_version,
                                                typeid(T).name());
}

namespace bsxml_detail {

// Objects the library has constructed for a pointer and whose own load has not finished. Boost 1.74
// does not free such an object when its load throws, so a failed read frees them here.
void pointeeConstructed(void* p, void (*destroy)(void*));
void pointeeLoaded(void* p);
bool isUnfinishedPointee(const void* p);
void freeUnfinishedPointees();

// Removes null entries and entries whose object did not finish loading (the library may already
// have stored such a pointer; the object itself is freed by freeUnfinishedPointees).
template <class P> void dropNulls(std::vector<P*>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](P* p) { return !p || isUnfinishedPointee(p); }), v.end());
}
template <class K, class P> void dropNulls(std::map<K, P*>& m) {
    for (auto it = m.begin(); it != m.end();)
        it = (it->second && !isUnfinishedPointee(it->second)) ? std::next(it) : m.erase(it);
}

void log(const std::string& module, const std::string& text);
// Encodes the archive text as UTF-8 and replaces the file atomically; 0, -1 or -3.
int writeText(const std::string& module, const std::string& path, const std::wstring& text, mode_t mode);
// Reads and decodes the whole file; false with a reason when it is missing, unreadable, not a regular
// file, larger than any B file the system writes, or not UTF-8.
bool readText(const std::string& path, std::wstring& text, std::string& reason);
// True when no collection of the archive text states far more items than the text holds (more than twice
// its items and a few); false with a reason.
bool countsFit(const std::wstring& text, std::string& reason);
// After the object was read: true when what is left of the document is its closing tag (and white
// space). Either way the stream is reset to hold just that tag, so the archive's destructor, which
// reads it and cannot report a failure, always finds it.
bool settleInput(std::wistringstream& in);
// True when path names an existing file (or anything else: a name that is taken).
bool present(const std::string& path);
// Moves a B file that could not be read aside under "<path>.failed-<UTC yyyymmddThhmmss>" without
// replacing anything; the name it got, or empty on failure (logged).
std::string moveAside(const std::string& module, const std::string& path);
// A B file that could not be read, its older file used in its place (keptAs: where the unreadable one
// went, or empty): the operation log says so, and the panels are told at their start as for a restored
// system, since the operator's values may have gone back to older ones.
void olderFileUsed(const std::string& unreadable, const std::string& older, const std::string& keptAs);
// A B file that could not be read and had nothing to stand in for it: the load fails (a restore
// follows at start-up), and the restore names it.
void noteUnreadable(const std::string& path);
// The last file noted unreadable since the last call (taken once), or empty.
std::string takeUnreadable();

// The object element's name: the class name without namespace qualifiers.
template <class T> const char* className() {
    static const std::string name = [] {
        std::string n = boost::core::demangle(typeid(T).name());
        const std::string::size_type p = n.rfind("::");
        return p == std::string::npos ? n : n.substr(p + 2);
    }();
    return name.c_str();
}

} // namespace bsxml_detail

template <class T> void BSXMLPointeeLoaded(T* self) {
    bsxml_detail::pointeeLoaded(self);
}

// Construction of an object loaded through a pointer: as the library does it, and remembered until
// the object's load has finished.
#define BSXML_POINTEE(T)                                                                                     \
    namespace boost {                                                                                        \
    namespace serialization {                                                                                \
    template <class Ar> void load_construct_data(Ar&, T* t, const unsigned int) {                            \
        ::new (t) T();                                                                                       \
        bsxml_detail::pointeeConstructed(t, [](void* p) { delete static_cast<T*>(p); });                     \
    }                                                                                                        \
    }                                                                                                        \
    }

// Saves or loads a container of owned pointers. The library sizes a vector before it reads the items
// and stores null for a null-pointer item, so after any load, failed or not, null entries are
// removed: the rest of the system never sees one.
template <class Ar, class C> void BSXMLOwnedContainer(Ar& ar, const char* name, C& c) {
    if constexpr (Ar::is_saving::value) {
        ar& boost::serialization::make_nvp(name, c);
    } else {
        try {
            ar& boost::serialization::make_nvp(name, c);
        } catch (...) {
            bsxml_detail::dropNulls(c);
            throw;
        }
        bsxml_detail::dropNulls(c);
    }
}

// Resets every serialized member of obj to the value a default-constructed T has, by writing a
// fresh T into a text archive in memory and reading it back. Members the class does not serialize
// keep their values.
template <class T> void BSXMLInitializeObjByBSXML(T& obj) {
    const std::string module = __PRETTY_FUNCTION__;
    BSXMLReleaseOwned(obj);
    std::unique_ptr<T> fresh(new T());
    std::wstringstream mem;
    try {
        boost::archive::text_woarchive oa(mem, kBSXMLOutputFlags);
        const T& src = *fresh;
        oa << boost::serialization::make_nvp(bsxml_detail::className<T>(), src);
    } catch (const boost::archive::archive_exception& e) {
        bsxml_detail::log(module, std::string("error arc write exception:") + e.what());
    } catch (...) {
        bsxml_detail::log(module, "error in serializing new obj");
    }
    try {
        std::wistringstream in(mem.str());
        boost::archive::text_wiarchive ia(in, kBSXMLInputFlags);
        ia >> boost::serialization::make_nvp(bsxml_detail::className<T>(), obj);
    } catch (const boost::archive::archive_exception& e) {
        bsxml_detail::log(module, std::string("error arc read exception:") + e.what());
    } catch (...) {
        bsxml_detail::log(module, "error in reading mem init archive");
    }
    bsxml_detail::freeUnfinishedPointees();
}

namespace bsxml_detail {

// Runs one object step on an open archive; failures are logged with the operator ("<<" or ">>").
template <class Step>
int archiveStep(const std::string& module, const std::string& path, const char* op, int failure, Step step) {
    try {
        step();
        return 0;
    } catch (const boost::archive::xml_archive_exception& e) {
        log(module, "file:" + path + " xml exception:" + e.what());
    } catch (const boost::archive::archive_exception& e) {
        log(module, "file:" + path + " arc exception:" + e.what());
    } catch (...) {
        log(module, "file:" + path + " exception in " + op);
    }
    return failure;
}

} // namespace bsxml_detail

// Writes obj as the element named after T into an archive the caller created; path only for logs.
template <class T> int BSXMLWriteArchive(std::string path, T& obj, boost::archive::xml_woarchive& oa) {
    const T& src = obj;
    return bsxml_detail::archiveStep(__PRETTY_FUNCTION__, path, "<<", -4, [&] {
        oa << boost::serialization::make_nvp(bsxml_detail::className<T>(), src);
    });
}

// Reads the element named after T from an archive the caller created; path only for logs.
template <class T> int BSXMLReadArchive(std::string path, T& obj, boost::archive::xml_wiarchive& ia) {
    return bsxml_detail::archiveStep(__PRETTY_FUNCTION__, path, ">>", -2, [&] {
        ia >> boost::serialization::make_nvp(bsxml_detail::className<T>(), obj);
    });
}

// Writes obj as a B file. The archive is built in memory and the file replaced atomically only when
// the whole object was written, so a failed write leaves the previous file as it was.
template <class T> int BSXMLWrite(std::string path, T& obj) {
    const std::string module = __PRETTY_FUNCTION__;
    if (path.empty()) {
        bsxml_detail::log(module, "file:" + path + " exception:empty file name");
        return -3;
    }
    std::wostringstream mem;
    int code = 0;
    try {
        boost::archive::xml_woarchive oa(mem, kBSXMLOutputFlags);
        code = BSXMLWriteArchive(path, obj, oa);
    } catch (const std::exception& e) {
        bsxml_detail::log(module, "file:" + path + " exception:" + e.what());
        code = -3;
    } catch (...) {
        bsxml_detail::log(module, "file:" + path + " archive write failed");
        code = -3;
    }
    if (code != 0)
        return code;
    return bsxml_detail::writeText(module, path, mem.str(), BSXMLFileMode(obj));
}

// Resets obj (unless it was just constructed), then reads the B file at path into it. After a failure
// obj holds the defaults overlaid with what was read before the failure.
template <class T> int BSXMLRead(std::string path, T& obj, BSXMLStart start = BSXMLStart::Reset) {
    const std::string module = __PRETTY_FUNCTION__;
    if (start == BSXMLStart::Reset)
        BSXMLInitializeObjByBSXML(obj);
    int code = 0;
    try {
        std::wstring text;
        std::string reason;
        if (!bsxml_detail::readText(path, text, reason)) {
            bsxml_detail::log(module, "file:" + path + ":" + reason);
            return -3;
        }
        if (!bsxml_detail::countsFit(text, reason)) {
            bsxml_detail::log(module, "file:" + path + ": " + reason);
            return -2;
        }
        std::wistringstream in(text);
        boost::archive::xml_wiarchive ia(in, kBSXMLInputFlags);
        code = BSXMLReadArchive(path, obj, ia);
        // The archive reads its closing tag in its destructor, where a throw ends the process; the
        // end of the document is checked here and the stream left holding a well-formed closing tag.
        if (!bsxml_detail::settleInput(in) && code == 0) {
            bsxml_detail::log(module, "file:" + path + ": document does not end after the object");
            code = -2;
        }
    } catch (const std::exception& e) {
        bsxml_detail::log(module, "file:" + path + ":" + e.what());
        code = -3;
    } catch (...) {
        bsxml_detail::log(module, "file:" + path + " exception in archive read");
        code = -3;
    }
    bsxml_detail::freeUnfinishedPointees();
    return code;
}

// Reads a B file that a first start does not have yet (the first start after a factory set or an
// older release): when no file is there, obj is reset and the result is the read's for a missing
// file, -3, with no line logged, as a file not written yet is no failure; otherwise BSXMLRead.
template <class T> int BSXMLReadIfThere(std::string path, T& obj, BSXMLStart start = BSXMLStart::Reset) {
    if (!bsxml_detail::present(path)) {
        if (start == BSXMLStart::Reset)
            BSXMLInitializeObjByBSXML(obj);
        return -3;
    }
    return BSXMLRead(path, obj, start);
}

// Writes obj to the B file derived from the older file's path.
template <class T> int BSXMLWriteByOldName(std::string oldPath, T& obj) {
    return BSXMLWrite(BSXMLOldToBName(oldPath), obj);
}

// Reads the B file derived from oldPath; when that fails, reads the older file once through the
// class's older-form reader and, only when that succeeds, writes the B file. Returns 0 or the
// negative code of the failed B-file read.
// A B file that is present but cannot be read is never written over: without a readable older file
// the load fails and the file stays as it is (the restore from backup takes it from there); with
// one, the broken B file is first moved aside whole, and the B file is written again from the older
// file only when that worked.
// A B file that is not there yet is the ordinary way to the older file and logs nothing
// (BSXMLReadIfThere).
template <class T> int BSXMLLoadByOldName(std::string oldPath, T& obj, BSXMLStart start = BSXMLStart::Reset) {
    const std::string module = __PRETTY_FUNCTION__;
    const std::string bName = BSXMLOldToBName(oldPath);
    const int code = BSXMLReadIfThere(bName, obj, start);
    if (code == 0)
        return 0;
    const bool torn = bsxml_detail::present(bName);
    // A missing older file may stand for "first start" in a class's reader; after a broken B file
    // that would put defaults in place of the stored data.
    if (torn && !bsxml_detail::present(oldPath)) {
        bsxml_detail::log(module, "file:" + bName + " unreadable and no older file: load failed");
        bsxml_detail::noteUnreadable(bName);
        return code;
    }
    // The older reader starts from a clean object: a B file torn in the middle must not leave its
    // first half under what the older file holds.
    BSXMLInitializeObjByBSXML(obj);
    if (!BSXMLReadOldForm(obj, oldPath)) {
        if (torn) {
            bsxml_detail::log(module, "file:" + bName + " unreadable and older file unreadable: load failed");
            bsxml_detail::noteUnreadable(bName);
        } else if (bsxml_detail::present(oldPath)) {
            bsxml_detail::noteUnreadable(oldPath);
        }
        return code;
    }
    if (!torn) {
        BSXMLWrite(bName, obj);
        return 0;
    }
    const std::string aside = bsxml_detail::moveAside(module, bName);
    bsxml_detail::olderFileUsed(bName, oldPath, aside);
    if (aside.empty())
        return 0; // the data came from the older file; the broken B file stays until it can go aside
    BSXMLWrite(bName, obj);
    return 0;
}
