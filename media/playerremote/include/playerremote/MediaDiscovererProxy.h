// The out-of-process discoverer: metadata and still images of a clip, read by a worker of its own.
#pragma once

#include <playerremote/ProxyBase.h>

#include <mutex>

namespace LibPlayCore {

class MediaDiscovererProxy : public MediaDiscoverer, public ProxyBase {
public:
    MediaDiscovererProxy();
    ~MediaDiscovererProxy() override;

    int open(const std::wstring& filename) override;
    int close() override;
    int getMetadata(MediaMetaInfo* metadata) override;
    // The worker writes the picture into a private file of this object (mkstemp in a 0700 folder under
    // the data root's tmp folder); buff is not touched.
    int getImage(int64_t position_ns, int width, int height, void* buff) override;
    int makeImageFile(int64_t position_ns, int width, int height, const std::wstring& filename) override;
    int getElementType(PipelineInfo_t& pipeline_info) override;
    int getSupportedExtensions(MediaExtensionsInfo* extensions) override;
    const char* getClassName() const override { return "MediaDiscovererProxy"; }

    void setMetadata(const MediaMetaInfo& metadata);
    void setSupportedExtensions(const MediaExtensionsInfo& extensions);
    // The file getImage had the worker write; empty before the first getImage.
    std::wstring imageFile() const { return m_imageFile; }

private:
    bool makePrivateImageFile();

    std::mutex m_mutex;
    MediaMetaInfo m_metadata;
    MediaExtensionsInfo m_extensionsInfo;
    std::string m_imageFolder;
    std::wstring m_imageFile;
};

} // namespace LibPlayCore
