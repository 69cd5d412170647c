// IXMLLoader over TinyXML. Files are written through the atomic writer: the library prints into
// memory and the bytes replace the target in one step.
#pragma once

#include <cmnfw/IXMLLoader.h>

#include <string>
#include <sys/types.h>

class TiXmlDocument;
class TiXmlElement;

class XMLLoader : public IXMLLoader {
public:
    XMLLoader();
    ~XMLLoader() override;
    XMLLoader(const XMLLoader&) = delete;
    XMLLoader& operator=(const XMLLoader&) = delete;

    bool load(std::string path) override;
    bool selectNode(std::string name) override;
    void selectRootNode() override;
    bool save(std::string path) override;
    std::string getAttribute(std::string name, std::string attribute) override;
    std::string getNextNodeAttribute(std::string attribute) override;
    std::string getText(std::string name) override;
    bool setAttribute(std::string name, std::string attribute, std::string value) override;
    bool setNextNodeAttribute(std::string attribute, std::string value) override;
    bool deleteAttribute(std::string name, std::string attribute) override;
    bool insertNode(bool flag, std::string name, std::string newName) override;
    bool deleteNode(std::string name) override;
    bool createAudioXML(std::string path) override;
    bool getNextNode(std::string name) override;
    bool getNext(std::string name) override;
    bool createEmptyXML(std::string path) override;
    void setDefaultDataPath(std::string path) override;

    TiXmlElement* createAudioHeader();
    bool GetPointerByNodeName(TiXmlElement* element, const std::string& name, TiXmlElement*& out);
    std::string getAttributeFromNode(const std::string& attribute);
    void createChildrenNode(TiXmlElement* firstParent, TiXmlElement* secondParent);

    // Mode of the files this loader writes (0644 unless set; 0600 for files that hold secrets).
    void setFileMode(mode_t mode) { m_fileMode = mode; }

    static std::string strDefaultPath;

private:
    void clearPosition();
    bool writeDocument(const TiXmlDocument& doc, const std::string& path) const;

    TiXmlDocument* m_pDocument;
    TiXmlDocument* m_pEmptyDocument = nullptr;
    TiXmlDocument* m_pAudioDocument = nullptr;
    TiXmlElement* m_pRootElement = nullptr;
    TiXmlElement* m_pCurrentElement = nullptr;
    TiXmlElement* m_pNextElement = nullptr;
    mode_t m_fileMode = 0644;
};
