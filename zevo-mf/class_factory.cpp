/*
 * Turns a requested interface id into a new object: the ids of an activation object yield an
 * MfActivate, the media source ids yield a MediaSource built on the spot, and other ids are
 * refused with a trace line. Nothing is cached, so two successful calls give two separate objects.
 */
#include "zevo-mf/class_factory.hpp"

#include "zevo-mf/activate.hpp"
#include "zevo-mf/diag.hpp"
#include "zevo-mf/media_source.hpp"

namespace zevo::mf {

ClassFactory& ClassFactory::instance() {
    static ClassFactory* factory = new ClassFactory(); // lives as long as the process
    return *factory;
}

std::span<const com::InterfaceId> ClassFactory::interface_ids() const {
    static constexpr com::InterfaceId ids[] = {{com::iid_iunknown}, {com::iid_iclassfactory}};
    return ids;
}

com::HResult ClassFactory::CreateInstance(com::IUnknown* outer, const com::Guid& iid, void** out) noexcept {
    if (out == nullptr)
        return com::e_pointer;
    *out = nullptr;
    if (outer != nullptr)
        return com::class_e_noaggregation;
    diag::trace("ClassFactory::CreateInstance riid=" + diag::id_text(iid));
    if (iid == com::iid_iunknown || iid == mfp::iid_imfattributes || iid == mfp::iid_imfactivate) {
        com::Ptr<MfActivate> activate;
        if (const auto hr = MfActivate::make(&activate); !com::succeeded(hr))
            return hr;
        *out = static_cast<mfp::IMFActivate*>(activate.detach());
        return com::s_ok;
    }
    if (iid == mfp::iid_imfmediasource || iid == mfp::iid_imfmediaeventgenerator ||
        iid == mfp::iid_imfmediasourceex) {
        // If make() fails, its code goes to the caller and *out stays null. On success detach()
        // gives up the smart pointer's reference to the caller, and primary() fixes which base the
        // untyped pointer refers to.
        com::Ptr<MediaSource> source;
        if (const auto hr = MediaSource::make(&source); !com::succeeded(hr))
            return hr;
        *out = source.detach()->primary();
        return com::s_ok;
    }
    diag::trace("ClassFactory REJECTED riid=" + diag::id_text(iid));
    return com::e_nointerface;
}

com::HResult ClassFactory::LockServer(bool) noexcept {
    return com::s_ok;
}

} // namespace zevo::mf
