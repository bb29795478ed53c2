// The activation object the host asks for first: an attribute set of its own
// that creates the media source on the first activation and hands out that
// same source until it is shut down or detached.
#pragma once

#include "zevo-mf/media_source.hpp"
#include "zevo-platform/media_foundation.hpp"

#include <mutex>

namespace zevo::mf {

// A reference-counted object with two separate halves: attributes kept in store_, and a media
// source cached in source_. The attribute overrides forward to the first, while ActivateObject,
// ShutdownObject and DetachObject work on the second under mutex_. The halves share no data, and
// the source is created without being given the attributes. Instances come from make, because the
// private constructor alone leaves store_ empty.
class MfActivate final : public com::RefCounted<mfp::IMFActivate> {
public:
    // On success *out holds the new object; otherwise the store's creation error is returned.
    static com::HResult make(com::Ptr<MfActivate>* out);

    com::HResult GetItem(const com::Guid& key, mfp::PropValue* value) noexcept override;
    com::HResult GetItemType(const com::Guid& key, mfp::AttributeType* type) noexcept override;
    com::HResult CompareItem(const com::Guid& key, const mfp::PropValue& value,
                             bool* equal) noexcept override;
    com::HResult GetUINT32(const com::Guid& key, std::uint32_t* value) noexcept override;
    com::HResult GetUINT64(const com::Guid& key, std::uint64_t* value) noexcept override;
    com::HResult GetDouble(const com::Guid& key, double* value) noexcept override;
    com::HResult GetGUID(const com::Guid& key, com::Guid* value) noexcept override;
    com::HResult GetStringLength(const com::Guid& key, std::uint32_t* length) noexcept override;
    com::HResult GetString(const com::Guid& key, std::string* value) noexcept override;
    com::HResult GetBlobSize(const com::Guid& key, std::uint32_t* size) noexcept override;
    com::HResult GetBlob(const com::Guid& key, std::vector<std::uint8_t>* value) noexcept override;
    com::HResult GetUnknown(const com::Guid& key, const com::Guid& iid, void** out) noexcept override;
    com::HResult SetItem(const com::Guid& key, const mfp::PropValue& value) noexcept override;
    com::HResult DeleteItem(const com::Guid& key) noexcept override;
    com::HResult DeleteAllItems() noexcept override;
    com::HResult SetUINT32(const com::Guid& key, std::uint32_t value) noexcept override;
    com::HResult SetUINT64(const com::Guid& key, std::uint64_t value) noexcept override;
    com::HResult SetDouble(const com::Guid& key, double value) noexcept override;
    com::HResult SetGUID(const com::Guid& key, const com::Guid& value) noexcept override;
    com::HResult SetString(const com::Guid& key, std::string_view value) noexcept override;
    com::HResult SetBlob(const com::Guid& key, std::span<const std::uint8_t> value) noexcept override;
    com::HResult SetUnknown(const com::Guid& key, com::IUnknown* value) noexcept override;
    com::HResult LockStore() noexcept override;
    com::HResult UnlockStore() noexcept override;
    com::HResult GetCount(std::uint32_t* count) noexcept override;
    com::HResult GetItemByIndex(std::uint32_t index, com::Guid* key, mfp::PropValue* value) noexcept override;
    com::HResult CopyAllItems(mfp::IMFAttributes* destination) noexcept override;

    // Gives e_pointer for a null out; on any other failure *out is null.
    com::HResult ActivateObject(const com::Guid& iid, void** out) noexcept override;
    // May be called repeatedly, and before any activation.
    com::HResult ShutdownObject() noexcept override;
    com::HResult DetachObject() noexcept override;

private:
    MfActivate() = default;
    // Private, so outside code cannot delete an instance or put one on the stack; its life ends
    // through the reference count.
    ~MfActivate() override = default;

    std::span<const com::InterfaceId> interface_ids() const override;
    void on_unknown_interface(const com::Guid& iid) noexcept override;

    // Set once in make and never replaced, which is why it is read without mutex_.
    com::Ptr<mfp::IMFAttributes> store_;
    // Guards source_ only.
    std::mutex mutex_;
    // Empty until the first successful activation, and again after a shutdown or detach.
    com::Ptr<MediaSource> source_;
};

} // namespace zevo::mf
