#include <avio_noemu/NoEmulation.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace avio_noemu {

namespace {

class Hidden final : public J4Avio::IJ4AvioLib {
public:
    explicit Hidden(boost::shared_ptr<J4Avio::IJ4AvioLib> lib) : lib_(std::move(lib)) {}
    J4_RESULT GetResourceList(std::vector<_J4AvioResource>* l) override { return lib_->GetResourceList(l); }
    boost::shared_ptr<J4Avio::IJ4AvioSystem> OpenSystemResource(_J4AvioResource* r) override {
        return lib_->OpenSystemResource(r);
    }
    boost::shared_ptr<J4Avio::IJ4AvioVSync> OpenVSyncResource(_J4AvioResource* r) override {
        return lib_->OpenVSyncResource(r);
    }
    boost::shared_ptr<J4Avio::IJ4AvioVideo> OpenVideoResource(_J4AvioResource* r) override {
        return lib_->OpenVideoResource(r);
    }
    boost::shared_ptr<J4Avio::IJ4AvioCodec> OpenCodecResource(_J4AvioResource* r) override {
        return lib_->OpenCodecResource(r);
    }
    boost::shared_ptr<J4Avio::IJ4AvioControl> OpenControlResource(_J4AvioResource* r) override {
        return lib_->OpenControlResource(r);
    }
    J4_RESULT ResetBoard(int slot) override { return lib_->ResetBoard(slot); }
    J4_RESULT SetTimeCode(cmn::timecode tc) override { return lib_->SetTimeCode(tc); }
    J4_RESULT GetVersion(std::vector<std::string>* l) override { return filtered(l, lib_->GetVersion(l)); }
    J4_RESULT GetVersion2(std::vector<std::string>* l) override { return filtered(l, lib_->GetVersion2(l)); }
    J4_RESULT LogRev(const char* rev) override { return lib_->LogRev(rev); }

private:
    static J4_RESULT filtered(std::vector<std::string>* l, J4_RESULT r) {
        if (l)
            l->erase(
                std::remove_if(l->begin(), l->end(),
                               [](const std::string& s) { return s.find("EMULATION") != std::string::npos; }),
                l->end());
        return r;
    }
    boost::shared_ptr<J4Avio::IJ4AvioLib> lib_;
};

} // namespace

boost::shared_ptr<J4Avio::IJ4AvioLib> hideEmulation(boost::shared_ptr<J4Avio::IJ4AvioLib> lib) {
    if (!lib)
        return nullptr;
    return boost::make_shared<Hidden>(std::move(lib));
}

boost::shared_ptr<J4Avio::IJ4AvioLib> createCardLibrary(int videoFormat) {
    return hideEmulation(CreateJ4AvioLib(videoFormat));
}

} // namespace avio_noemu
