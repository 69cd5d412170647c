// XML loader over TinyXML: one document and a position in it.
#include <cmnfw/XMLLoader.h>

#include <cmnfw/AtomicFile.h>
#include <cmnfw/Singleton.h>
#include <cmnfw/StoredDocument.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <tinyxml.h>

std::string XMLLoader::strDefaultPath;

namespace {
LazySingleton<IXMLLoader> gSharedLoader;
thread_local IXMLLoader* tThreadLoader = nullptr;

// True when element lies in the subtree of ancestor (ancestor itself included).
bool inSubtree(const TiXmlNode* element, const TiXmlNode* ancestor) {
    for (const TiXmlNode* n = element; n; n = n->Parent())
        if (n == ancestor)
            return true;
    return false;
}
} // namespace

IXMLLoader* IXMLLoader::getInstance() {
    if (tThreadLoader)
        return tThreadLoader;
    return gSharedLoader.get([] { return new XMLLoader(); });
}

void IXMLLoader::setThreadInstance(IXMLLoader* loader) {
    tThreadLoader = loader;
}

void IXMLLoader::cleanUp() {
    gSharedLoader.reset();
}

bool loadStoredDocument(TiXmlDocument& doc, const std::string& path, std::string& reason, bool* missing) {
    if (missing)
        *missing = false;
    std::string bytes;
    if (!readStoredFile(path, kStoredDocumentLimit, bytes, reason)) {
        struct stat st;
        if (missing)
            *missing = ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
        return false;
    }
    std::string text;
    text.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            text += bytes[i];
        else if (i + 1 == bytes.size() || bytes[i + 1] != '\n')
            text += '\n';
    }
    doc.Clear();
    doc.ClearError();
    doc.SetValue(path);
    doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (doc.Error() || !doc.FirstChildElement()) {
        reason = "it is not a well-formed XML document";
        return false;
    }
    return true;
}

XMLLoader::XMLLoader() : m_pDocument(new TiXmlDocument()) {}

XMLLoader::~XMLLoader() {
    delete m_pDocument;
    delete m_pEmptyDocument;
    delete m_pAudioDocument;
}

void XMLLoader::clearPosition() {
    m_pRootElement = nullptr;
    m_pCurrentElement = nullptr;
    m_pNextElement = nullptr;
}

bool XMLLoader::writeDocument(const TiXmlDocument& doc, const std::string& path) const {
    if (path.empty())
        return false;
    // The library prints into memory with its own file layout; the bytes then replace the target
    // atomically, so an interrupted save never leaves a partial file.
    char* buf = nullptr;
    size_t len = 0;
    FILE* mem = open_memstream(&buf, &len);
    if (!mem)
        return false;
    bool printed = doc.SaveFile(mem);
    bool closed = fclose(mem) == 0;
    bool ok = printed && closed && writeFileAtomic(path, buf, len, m_fileMode) == 0;
    free(buf);
    return ok;
}

bool XMLLoader::load(std::string path) {
    clearPosition();
    try {
        m_pDocument->Clear();
        m_pDocument->ClearError();
        std::string reason;
        TiXmlElement* root =
            loadStoredDocument(*m_pDocument, path, reason) ? m_pDocument->FirstChildElement() : nullptr;
        if (!root) {
            // Forget the name: a later save("") must not replace the unreadable file with an empty one.
            m_pDocument->Clear();
            m_pDocument->SetValue("");
            return false;
        }
        m_pRootElement = root;
        m_pCurrentElement = root;
        return true;
    } catch (...) {
        clearPosition();
        m_pDocument->SetValue("");
        return false;
    }
}

bool XMLLoader::selectNode(std::string name) {
    if (!m_pCurrentElement)
        return false;
    TiXmlElement* child = m_pCurrentElement->FirstChildElement(name.c_str());
    if (!child) {
        m_pCurrentElement = m_pRootElement;
        return false;
    }
    m_pCurrentElement = child;
    return true;
}

void XMLLoader::selectRootNode() {
    m_pCurrentElement = m_pRootElement;
}

bool XMLLoader::save(std::string path) {
    if (path.empty())
        path = m_pDocument->ValueStr(); // the name of the file last loaded
    // A document without any element (nothing loaded, or a failed load) is never written: it would
    // replace a file with one that cannot be read back.
    if (!m_pDocument->FirstChildElement())
        return false;
    return writeDocument(*m_pDocument, path);
}

std::string XMLLoader::getAttribute(std::string name, std::string attribute) {
    if (!m_pCurrentElement)
        return std::string();
    m_pNextElement = m_pCurrentElement->FirstChildElement(name.c_str());
    return getAttributeFromNode(attribute);
}

std::string XMLLoader::getAttributeFromNode(const std::string& attribute) {
    if (!m_pNextElement)
        return std::string();
    for (const TiXmlAttribute* a = m_pNextElement->FirstAttribute(); a; a = a->Next())
        if (attribute == a->Name())
            return a->ValueStr();
    return std::string();
}

std::string XMLLoader::getNextNodeAttribute(std::string attribute) {
    return getAttributeFromNode(attribute);
}

std::string XMLLoader::getText(std::string name) {
    if (!m_pCurrentElement)
        return std::string();
    const TiXmlElement* e = m_pCurrentElement->FirstChildElement(name.c_str());
    if (!e)
        return std::string();
    const TiXmlNode* first = e->FirstChild();
    if (!first || !first->ToText())
        return std::string();
    return first->ValueStr();
}

bool XMLLoader::setAttribute(std::string name, std::string attribute, std::string value) {
    if (!m_pCurrentElement)
        return false;
    m_pNextElement = m_pCurrentElement->FirstChildElement(name.c_str());
    if (!m_pNextElement)
        return false;
    m_pNextElement->SetAttribute(attribute, value);
    return true;
}

bool XMLLoader::setNextNodeAttribute(std::string attribute, std::string value) {
    if (!m_pCurrentElement || !m_pNextElement)
        return false;
    m_pNextElement->SetAttribute(attribute, value);
    return true;
}

bool XMLLoader::deleteAttribute(std::string name, std::string attribute) {
    if (!m_pCurrentElement)
        return false;
    m_pNextElement = m_pCurrentElement->FirstChildElement(name.c_str());
    if (!m_pNextElement)
        return false;
    m_pNextElement->RemoveAttribute(attribute);
    return true;
}

bool XMLLoader::insertNode(bool flag, std::string name, std::string newName) {
    if (!m_pCurrentElement)
        return false;
    if (!flag)
        m_pNextElement = m_pCurrentElement->FirstChildElement(name.c_str());
    m_pCurrentElement->LinkEndChild(new TiXmlElement(newName));
    return true;
}

bool XMLLoader::GetPointerByNodeName(TiXmlElement* element, const std::string& name, TiXmlElement*& out) {
    if (!element)
        return false;
    if (element->ValueStr() == name) {
        out = element;
        return true;
    }
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        if (GetPointerByNodeName(child, name, out))
            return true;
    return false;
}

bool XMLLoader::deleteNode(std::string name) {
    for (;;) {
        TiXmlElement* match = nullptr;
        if (!GetPointerByNodeName(m_pRootElement, name, match))
            return true;
        if (match == m_pRootElement)
            return false; // the root is never removed
        if (inSubtree(m_pCurrentElement, match))
            m_pCurrentElement = nullptr;
        if (inSubtree(m_pNextElement, match))
            m_pNextElement = nullptr;
        match->Parent()->RemoveChild(match);
    }
}

bool XMLLoader::getNextNode(std::string name) {
    if (!m_pNextElement)
        return false;
    m_pNextElement = m_pNextElement->NextSiblingElement(name.c_str());
    return m_pNextElement != nullptr;
}

bool XMLLoader::getNext(std::string name) {
    if (!m_pCurrentElement)
        return false;
    m_pCurrentElement = m_pCurrentElement->NextSiblingElement(name.c_str());
    m_pNextElement = m_pCurrentElement;
    return m_pCurrentElement != nullptr;
}

namespace {
TiXmlDocument* newDocumentWithRoot() {
    auto* doc = new TiXmlDocument();
    doc->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    doc->LinkEndChild(new TiXmlElement("root"));
    return doc;
}

TiXmlElement* appendElement(TiXmlElement* parent, const std::string& name) {
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}
} // namespace

bool XMLLoader::createEmptyXML(std::string path) {
    delete m_pEmptyDocument;
    m_pEmptyDocument = newDocumentWithRoot();
    return writeDocument(*m_pEmptyDocument, path);
}

TiXmlElement* XMLLoader::createAudioHeader() {
    delete m_pAudioDocument;
    m_pAudioDocument = newDocumentWithRoot();
    return m_pAudioDocument->FirstChildElement("root");
}

void XMLLoader::createChildrenNode(TiXmlElement* firstParent, TiXmlElement* secondParent) {
    for (int n = 1; n <= 6; ++n) {
        appendElement(firstParent, "MICORLINE" + std::to_string(n));
        TiXmlElement* fader = appendElement(secondParent, "fader" + std::to_string(n));
        appendElement(fader, "assign");
        appendElement(fader, "output");
        if (n <= 4)
            for (const char* child : {"eq", "filter", "limitter", "inputTrim", "pan"})
                appendElement(fader, child);
    }
}

bool XMLLoader::createAudioXML(std::string path) {
    TiXmlElement* root = createAudioHeader();
    TiXmlElement* faders = appendElement(root, "fader_number");
    TiXmlElement* inputs = appendElement(root, "AudioInputList");
    TiXmlElement* instant = appendElement(root, "AudioInstantStart");
    TiXmlElement* osc = appendElement(root, "SetupOSC");
    TiXmlElement* delay = appendElement(root, "OutPutDelay");
    TiXmlElement* micOrLine = appendElement(root, "MICORLINE_number");
    createChildrenNode(micOrLine, faders);
    appendElement(faders, "fader_PGMOUT");
    appendElement(faders, "fader_MIXOUT");
    appendElement(inputs, "AudioInputListData");
    appendElement(instant, "AudioInstantStartData");
    appendElement(osc, "SetupOSCData");
    appendElement(delay, "output");
    return writeDocument(*m_pAudioDocument, path);
}

void XMLLoader::setDefaultDataPath(std::string path) {
    strDefaultPath = path;
}
