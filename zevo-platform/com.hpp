// The component model that the camera library and its host speak: 128-bit
// identifiers for classes and interfaces, 32-bit result codes, reference-
// counted interfaces found by identifier, and the factory that makes objects
// of a class.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zevo::com {

struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};
    bool operator==(const Guid&) const = default;
};

// "{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B}" (braces optional, any case).
std::optional<Guid> guid_from_text(std::string_view text);
// Upper case, 8-4-4-4-12, with or without braces.
std::string guid_to_text(const Guid& guid, bool braces = true);

inline constexpr Guid guid_null{};

using HResult = std::int32_t;

constexpr HResult hresult(std::uint32_t bits) {
    return static_cast<HResult>(bits);
}
inline constexpr HResult s_ok = 0;
inline constexpr HResult s_false = 1;
inline constexpr HResult e_notimpl = hresult(0x80004001);
inline constexpr HResult e_nointerface = hresult(0x80004002);
inline constexpr HResult e_pointer = hresult(0x80004003);
inline constexpr HResult e_fail = hresult(0x80004005);
inline constexpr HResult e_outofmemory = hresult(0x8007000E);
inline constexpr HResult e_invalidarg = hresult(0x80070057);
inline constexpr HResult e_accessdenied = hresult(0x80070005);
inline constexpr HResult class_e_noaggregation = hresult(0x80040110);
inline constexpr HResult class_e_classnotavailable = hresult(0x80040111);

inline constexpr bool succeeded(HResult hr) {
    return hr >= 0;
}

// Win32 error codes used by the layer, and their result-code form.
inline constexpr std::uint32_t error_file_not_found = 2;
inline constexpr std::uint32_t error_path_not_found = 3;
inline constexpr std::uint32_t error_access_denied = 5;
inline constexpr std::uint32_t error_invalid_data = 13;
inline constexpr std::uint32_t error_not_found = 1168;
constexpr HResult hresult_from_win32(std::uint32_t error) {
    return error == 0 ? s_ok : hresult(0x80070000u | (error & 0xFFFFu));
}
// The Win32 code nearest to an errno value.
std::uint32_t win32_from_errno(int error);
inline HResult hresult_from_errno(int error) {
    return hresult_from_win32(win32_from_errno(error));
}
// The system's message for a result code followed by the code in
// parentheses, e.g. "Access is denied. (0x80070005)".
std::string hresult_text(HResult hr);

class IUnknown {
public:
    virtual HResult QueryInterface(const Guid& iid, void** out) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

class IClassFactory : public IUnknown {
public:
    virtual HResult CreateInstance(IUnknown* outer, const Guid& iid, void** out) = 0;
    virtual HResult LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

inline constexpr Guid iid_iunknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid iid_iclassfactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// An identifier an object answers to, and the place in the object's list of
// interfaces of the interface that answers it.
struct InterfaceId {
    Guid iid;
    std::size_t place = 0;
};

// The reference count and the lookup by identifier of one concrete object
// that implements `Interfaces...` (each derived from IUnknown). The object
// starts with one reference, names the identifiers it answers to and is
// deleted when its last reference goes.
template <typename... Interfaces> class RefCounted : public Interfaces... {
public:
    HResult QueryInterface(const Guid& iid, void** out) noexcept override {
        if (out == nullptr)
            return e_pointer;
        for (const InterfaceId& id : interface_ids()) {
            if (id.iid == iid) {
                *out = interface_at(id.place, std::index_sequence_for<Interfaces...>{});
                AddRef();
                return s_ok;
            }
        }
        *out = nullptr;
        on_unknown_interface(iid);
        return e_nointerface;
    }
    std::uint32_t AddRef() noexcept override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The count never goes below zero, so one release too many of an object
    // that outlives its references leaves it at zero instead of wrapping.
    std::uint32_t Release() noexcept override {
        std::uint32_t count = refs_.load(std::memory_order_relaxed);
        do {
            if (count == 0)
                return 0;
        } while (!refs_.compare_exchange_weak(count, count - 1, std::memory_order_acq_rel,
                                              std::memory_order_relaxed));
        if (count == 1)
            last_reference_gone();
        return count - 1;
    }
    // Adds a reference unless the last one is already gone: for a holder of
    // a plain pointer that the object clears only in its destructor.
    bool try_add_ref() noexcept {
        std::uint32_t count = refs_.load(std::memory_order_relaxed);
        while (count != 0)
            if (refs_.compare_exchange_weak(count, count + 1, std::memory_order_relaxed))
                return true;
        return false;
    }

protected:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    // The identifiers the object answers to; IUnknown's among them.
    virtual std::span<const InterfaceId> interface_ids() const = 0;
    // A query for an identifier the object does not answer to.
    virtual void on_unknown_interface(const Guid&) noexcept {}
    // An object that lives as long as the process does nothing here.
    virtual void last_reference_gone() noexcept { delete this; }

private:
    template <std::size_t... I> void* interface_at(std::size_t place, std::index_sequence<I...>) noexcept {
        void* out = nullptr;
        ((place == I ? (out = static_cast<Interfaces*>(this), 0) : 0), ...);
        return out;
    }

    std::atomic<std::uint32_t> refs_{1};
};

// One counted reference, released on destruction.
template <typename T> class Ptr {
public:
    Ptr() = default;
    // Takes over a reference the caller already owns.
    static Ptr adopt(T* raw) {
        Ptr p;
        p.raw_ = raw;
        return p;
    }
    // Adds a reference of its own.
    static Ptr share(T* raw) {
        if (raw != nullptr)
            raw->AddRef();
        return adopt(raw);
    }
    Ptr(const Ptr& other) : raw_(other.raw_) {
        if (raw_ != nullptr)
            raw_->AddRef();
    }
    Ptr(Ptr&& other) noexcept : raw_(std::exchange(other.raw_, nullptr)) {}
    Ptr& operator=(Ptr other) noexcept {
        std::swap(raw_, other.raw_);
        return *this;
    }
    ~Ptr() { reset(); }
    void reset() {
        if (T* old = std::exchange(raw_, nullptr))
            old->Release();
    }
    T* get() const { return raw_; }
    bool operator==(const Ptr& other) const { return raw_ == other.raw_; }
    T* operator->() const { return raw_; }
    explicit operator bool() const { return raw_ != nullptr; }
    // Releases what it holds and gives the slot for an out parameter.
    T** put() {
        reset();
        return &raw_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    // Hands the reference over to a raw out parameter.
    T* detach() { return std::exchange(raw_, nullptr); }

private:
    T* raw_ = nullptr;
};

} // namespace zevo::com
