// The one class factory of the library: makes activation objects, or media
// sources directly, for the camera's class.
#pragma once

#include "zevo-platform/com.hpp"

#include <atomic>

namespace zevo::mf {

class ClassFactory final : public com::IClassFactory {
public:
    // The process-wide factory; never freed.
    static ClassFactory& instance();

    com::HResult QueryInterface(const com::Guid& iid, void** out) noexcept override;
    std::uint32_t AddRef() noexcept override;
    std::uint32_t Release() noexcept override;
    com::HResult CreateInstance(com::IUnknown* outer, const com::Guid& iid, void** out) noexcept override;
    com::HResult LockServer(bool lock) noexcept override;

private:
    ClassFactory() = default;
    std::atomic<std::uint32_t> refs_{1};
};

} // namespace zevo::mf
