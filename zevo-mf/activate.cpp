/*
 * Implements an activation object that is both an attribute set and the lazy maker of a media
 * source. Attribute calls go straight to the store that make creates, without taking this object's
 * mutex. ActivateObject creates the source on first use and gives the caller a reference to it,
 * while the cached reference stays here. ShutdownObject and DetachObject drop that cached
 * reference, so the next activation builds a new source.
 */
#include "zevo-mf/activate.hpp"

#include "zevo-mf/diag.hpp"

namespace zevo::mf {

com::HResult MfActivate::make(com::Ptr<MfActivate>* out) {
    com::Ptr<mfp::IMFAttributes> store;
    // The store comes first, so a failure returns before any object exists and leaves *out
    // unwritten.
    if (const auto hr = mfp::MFCreateAttributes(store.put(), 4); !com::succeeded(hr))
        return hr;
    auto* activate = new MfActivate();
    // The attribute methods use store_ without checking it, so it must be set before the object
    // leaves make.
    activate->store_ = std::move(store);
    *out = com::Ptr<MfActivate>::adopt(activate);
    return com::s_ok;
}

std::span<const com::InterfaceId> MfActivate::interface_ids() const {
    // Static storage keeps the returned span valid after the call.
    static constexpr com::InterfaceId ids[] = {
        {com::iid_iunknown}, {mfp::iid_imfattributes}, {mfp::iid_imfactivate}};
    return ids;
}

void MfActivate::on_unknown_interface(const com::Guid& iid) noexcept {
    diag::com_trace_qi_rejected("activate", &iid);
}

com::HResult MfActivate::ActivateObject(const com::Guid& iid, void** out) noexcept {
    if (out == nullptr)
        return com::e_pointer;
    *out = nullptr;
    diag::trace("MfActivate::ActivateObject riid=" + diag::id_text(iid));
    com::Ptr<MediaSource> source;
    {
        // Held across the creation too, so two threads activating at once get the same source
        // instead of making one each.
        std::lock_guard lock(mutex_);
        if (!source_) {
            if (const auto hr = MediaSource::make(&source_); !com::succeeded(hr))
                return hr;
        }
        // This second reference keeps the source alive for the code below, even if another thread
        // runs ShutdownObject as soon as the lock is gone.
        source = source_;
    }
    // All four ids get the same primary() pointer, with no further interface query, so an id may
    // join this list only if that pointer serves it. detach hands the local reference to the
    // caller, who has to release it.
    if (iid == com::iid_iunknown || iid == mfp::iid_imfmediasource ||
        iid == mfp::iid_imfmediaeventgenerator || iid == mfp::iid_imfmediasourceex) {
        *out = source.detach()->primary();
        return com::s_ok;
    }
    // A refused id still leaves a newly made source cached in source_; only the local reference
    // ends here.
    diag::trace("MfActivate::ActivateObject REJECTED riid=" + diag::id_text(iid));
    return com::e_nointerface;
}

com::HResult MfActivate::ShutdownObject() noexcept {
    // Declared outside the locked block so that it outlives the guard: if this is the last
    // reference, the source is destroyed without mutex_ held. With no source cached it stays empty
    // and the call still succeeds.
    com::Ptr<MediaSource> held;
    {
        std::lock_guard lock(mutex_);
        held = std::move(source_);
    }
    return com::s_ok; // the reference goes outside the lock
}

com::HResult MfActivate::DetachObject() noexcept {
    // Detaching is the same as shutting down here: the object stays usable and can be activated
    // again.
    return ShutdownObject();
}

// Every attribute method is the store's own.

com::HResult MfActivate::GetItem(const com::Guid& key, mfp::PropValue* value) noexcept {
    return store_->GetItem(key, value);
}

com::HResult MfActivate::GetItemType(const com::Guid& key, mfp::AttributeType* type) noexcept {
    return store_->GetItemType(key, type);
}

com::HResult MfActivate::CompareItem(const com::Guid& key, const mfp::PropValue& value,
                                     bool* equal) noexcept {
    return store_->CompareItem(key, value, equal);
}

com::HResult MfActivate::GetUINT32(const com::Guid& key, std::uint32_t* value) noexcept {
    return store_->GetUINT32(key, value);
}

com::HResult MfActivate::GetUINT64(const com::Guid& key, std::uint64_t* value) noexcept {
    return store_->GetUINT64(key, value);
}

com::HResult MfActivate::GetDouble(const com::Guid& key, double* value) noexcept {
    return store_->GetDouble(key, value);
}

com::HResult MfActivate::GetGUID(const com::Guid& key, com::Guid* value) noexcept {
    return store_->GetGUID(key, value);
}

com::HResult MfActivate::GetStringLength(const com::Guid& key, std::uint32_t* length) noexcept {
    return store_->GetStringLength(key, length);
}

com::HResult MfActivate::GetString(const com::Guid& key, std::string* value) noexcept {
    return store_->GetString(key, value);
}

com::HResult MfActivate::GetBlobSize(const com::Guid& key, std::uint32_t* size) noexcept {
    return store_->GetBlobSize(key, size);
}

com::HResult MfActivate::GetBlob(const com::Guid& key, std::vector<std::uint8_t>* value) noexcept {
    return store_->GetBlob(key, value);
}

com::HResult MfActivate::GetUnknown(const com::Guid& key, const com::Guid& iid, void** out) noexcept {
    return store_->GetUnknown(key, iid, out);
}

com::HResult MfActivate::SetItem(const com::Guid& key, const mfp::PropValue& value) noexcept {
    return store_->SetItem(key, value);
}

com::HResult MfActivate::DeleteItem(const com::Guid& key) noexcept {
    return store_->DeleteItem(key);
}

com::HResult MfActivate::DeleteAllItems() noexcept {
    // Clears the attributes only; a cached source stays in place.
    return store_->DeleteAllItems();
}

com::HResult MfActivate::SetUINT32(const com::Guid& key, std::uint32_t value) noexcept {
    return store_->SetUINT32(key, value);
}

com::HResult MfActivate::SetUINT64(const com::Guid& key, std::uint64_t value) noexcept {
    return store_->SetUINT64(key, value);
}

com::HResult MfActivate::SetDouble(const com::Guid& key, double value) noexcept {
    return store_->SetDouble(key, value);
}

com::HResult MfActivate::SetGUID(const com::Guid& key, const com::Guid& value) noexcept {
    return store_->SetGUID(key, value);
}

com::HResult MfActivate::SetString(const com::Guid& key, std::string_view value) noexcept {
    return store_->SetString(key, value);
}

com::HResult MfActivate::SetBlob(const com::Guid& key, std::span<const std::uint8_t> value) noexcept {
    return store_->SetBlob(key, value);
}

com::HResult MfActivate::SetUnknown(const com::Guid& key, com::IUnknown* value) noexcept {
    return store_->SetUnknown(key, value);
}

com::HResult MfActivate::LockStore() noexcept {
    // This locks the store, not mutex_, so a held store lock does not block ActivateObject.
    return store_->LockStore();
}

com::HResult MfActivate::UnlockStore() noexcept {
    return store_->UnlockStore();
}

com::HResult MfActivate::GetCount(std::uint32_t* count) noexcept {
    return store_->GetCount(count);
}

com::HResult MfActivate::GetItemByIndex(std::uint32_t index, com::Guid* key, mfp::PropValue* value) noexcept {
    return store_->GetItemByIndex(index, key, value);
}

com::HResult MfActivate::CopyAllItems(mfp::IMFAttributes* destination) noexcept {
    // The copy covers the store's items; the cached source is not one of them.
    return store_->CopyAllItems(destination);
}

} // namespace zevo::mf
