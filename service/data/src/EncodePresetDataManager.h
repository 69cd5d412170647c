// The streaming encode presets, stored in encodePresetB.xml; the older "encodePreset.xml" is read
// once when the B file cannot be read. Every add and delete is stored at once, so presets survive a
// restart; when the store fails the list stays as it was.
#pragma once

#include "BSXML.h"
#include "EncodePreset.h"
#include <svcdata/IEncodePresetDataManager.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include <string>
#include <vector>

class IXMLLoader;

class EncodePresetDataManager : public IEncodePresetDataManager {
public:
    EncodePresetDataManager() = default;
    ~EncodePresetDataManager() override;
    EncodePresetDataManager(const EncodePresetDataManager&) = delete;
    EncodePresetDataManager& operator=(const EncodePresetDataManager&) = delete;

    bool initialize(std::wstring path) override;
    bool save(std::string path) override;
    // Stores the list at the path given to initialize (for field edits of the returned presets).
    bool save();
    EncodePreset* getEncodeParam(int id) override;
    int addEncodeParam(EncodePreset* preset) override;
    bool deleteEncodeParam(int id) override;
    int getEncodeParamCount() override { return static_cast<int>(mVectorEncode.size()); }

    // Older-form reader: false only when the file cannot be read.
    bool loadEncodeXml(std::string path);
    void getFirstEncodeNode();
    void getOtherEncodeNode();
    static LAStreamingDefine::_emVideoCodecType stringIntoemVideoCodecType(const std::string& text);
    static LAStreamingDefine::_emAudioCodecType stringIntoemAudioCodecType(const std::string& text);
    void cleanVector();

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<EncodePresetDataManager>(version);
        BSXMLOwnedContainer(ar, "mVectorEncode", mVectorEncode);
    }

private:
    // Reads the values of the loader's current "encode" element into a new preset and appends it.
    void appendCurrentNode();

    IXMLLoader* mXMLLoader = nullptr;
    std::vector<EncodePreset*> mVectorEncode;
    std::string mFilePath;
};

inline bool BSXMLReadOldForm(EncodePresetDataManager& list, const std::string& oldPath) {
    return list.loadEncodeXml(oldPath);
}
inline void BSXMLReleaseOwned(EncodePresetDataManager& list) {
    list.cleanVector();
}
