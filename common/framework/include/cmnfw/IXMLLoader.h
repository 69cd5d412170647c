// Element and attribute access to one XML document by element name, relative to a position in it.
// Used for the older-layout data files, "PathInfo.xml" and a few settings files.
#pragma once

#include <string>

class IXMLLoader {
public:
    virtual ~IXMLLoader() = default;

    virtual bool load(std::string path) = 0;
    virtual bool selectNode(std::string name) = 0;
    virtual void selectRootNode() = 0;
    virtual bool save(std::string path) = 0;
    virtual std::string getAttribute(std::string name, std::string attribute) = 0;
    virtual std::string getNextNodeAttribute(std::string attribute) = 0;
    virtual std::string getText(std::string name) = 0;
    virtual bool setAttribute(std::string name, std::string attribute, std::string value) = 0;
    virtual bool setNextNodeAttribute(std::string attribute, std::string value) = 0;
    virtual bool deleteAttribute(std::string name, std::string attribute) = 0;
    virtual bool insertNode(bool flag, std::string name, std::string newName) = 0;
    virtual bool deleteNode(std::string name) = 0;
    virtual bool createAudioXML(std::string path) = 0;
    virtual bool getNextNode(std::string name) = 0;
    virtual bool getNext(std::string name) = 0;
    virtual bool createEmptyXML(std::string path) = 0;
    virtual void setDefaultDataPath(std::string path) = 0;

    // The shared loader: built on first use, destroyed by cleanUp. One caller's sequence of
    // operations on it must not interleave with another's. A thread that reads beside the others
    // (the saved projects' load after the start) puts a loader of its own in its place for itself
    // (null gives the shared one back); the caller keeps it alive as long as any object that took
    // it from getInstance on that thread.
    static IXMLLoader* getInstance();
    static void cleanUp();
    static void setThreadInstance(IXMLLoader* loader);
};
