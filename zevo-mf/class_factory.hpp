// The one class factory of the library: makes activation objects, or media
// sources directly, for the camera's class.
#pragma once

#include "zevo-platform/com.hpp"

namespace zevo::mf {

class ClassFactory final : public com::RefCounted<com::IClassFactory> {
public:
    // The process-wide factory; never freed.
    static ClassFactory& instance();

    com::HResult CreateInstance(com::IUnknown* outer, const com::Guid& iid, void** out) noexcept override;
    com::HResult LockServer(bool lock) noexcept override;

private:
    ClassFactory() = default;

    std::span<const com::InterfaceId> interface_ids() const override;
    // Lives as long as the process: its last release frees nothing.
    void last_reference_gone() noexcept override {}
};

} // namespace zevo::mf
