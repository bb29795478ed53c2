/*
 * Implements Media Foundation style objects in memory: attribute sets, media types, stream and
 * presentation descriptors, events, an event queue, buffers and samples. The MFCreate functions
 * build them and give the caller the first reference. Most classes inherit a locked key and value
 * store from Attributes and add their own state beside it. Events enter the queue through
 * QueueEvent and leave it either through a blocking GetEvent or through one waiting callback,
 * which gets them wrapped in an AsyncResult. Shutdown ends both ways.
 */
#include "zevo-platform/media_foundation.hpp"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <span>

namespace zevo::media_foundation {
namespace {

// The attribute store behind every object that is also an attribute set.
template <typename Primary> class Attributes : public com::RefCounted<Primary> {
public:
    // A null value pointer turns this into a test of whether the key exists.
    HResult GetItem(const Guid& key, PropValue* value) override {
        std::lock_guard lock(mutex_);
        const PropValue* found = find(key);
        if (found == nullptr)
            return mf_e_attributenotfound;
        if (value != nullptr)
            *value = *found;
        return com::s_ok;
    }
    // The type is the index of the variant's active alternative, so the numbers of AttributeType
    // must keep the order of the alternatives in PropValue.
    HResult GetItemType(const Guid& key, AttributeType* type) override {
        if (type == nullptr)
            return com::e_pointer;
        std::lock_guard lock(mutex_);
        const PropValue* found = find(key);
        if (found == nullptr)
            return mf_e_attributenotfound;
        *type = static_cast<AttributeType>(found->value.index());
        return com::s_ok;
    }
    // A missing key is not an error: the call succeeds and reports unequal. Values of different
    // types are unequal too, even when their numbers agree.
    HResult CompareItem(const Guid& key, const PropValue& value, bool* equal) override {
        if (equal == nullptr)
            return com::e_pointer;
        std::lock_guard lock(mutex_);
        const PropValue* found = find(key);
        *equal = found != nullptr && found->value == value.value;
        return com::s_ok;
    }
    HResult GetUINT32(const Guid& key, std::uint32_t* value) override { return get_as(key, value); }
    HResult GetUINT64(const Guid& key, std::uint64_t* value) override { return get_as(key, value); }
    HResult GetDouble(const Guid& key, double* value) override { return get_as(key, value); }
    HResult GetGUID(const Guid& key, Guid* value) override { return get_as(key, value); }
    HResult GetString(const Guid& key, std::string* value) override { return get_as(key, value); }
    HResult GetBlob(const Guid& key, std::vector<std::uint8_t>* value) override { return get_as(key, value); }
    // Counts bytes without a terminator, so "abc" gives 3. With a null length the result code
    // still tells whether the key holds a string.
    HResult GetStringLength(const Guid& key, std::uint32_t* length) override {
        std::string text;
        const HResult hr = get_as(key, &text);
        if (com::succeeded(hr) && length != nullptr)
            *length = static_cast<std::uint32_t>(text.size());
        return hr;
    }
    HResult GetBlobSize(const Guid& key, std::uint32_t* size) override {
        std::vector<std::uint8_t> blob;
        const HResult hr = get_as(key, &blob);
        if (com::succeeded(hr) && size != nullptr)
            *size = static_cast<std::uint32_t>(blob.size());
        return hr;
    }
    // get_as copies the pointer under the lock and lets the lock go, so QueryInterface runs on the
    // object without it unless the caller holds LockStore. A stored null pointer gives
    // e_nointerface.
    HResult GetUnknown(const Guid& key, const Guid& iid, void** out) override {
        if (out == nullptr)
            return com::e_pointer;
        *out = nullptr;
        com::Ptr<IUnknown> object;
        const HResult hr = get_as(key, &object);
        if (!com::succeeded(hr))
            return hr;
        return object ? object->QueryInterface(iid, out) : com::e_nointerface;
    }
    // An existing key is overwritten in its place, so a key occurs once and keeps its index; a new
    // key goes to the end. The typed setters all come through here.
    HResult SetItem(const Guid& key, const PropValue& value) override {
        std::lock_guard lock(mutex_);
        if (PropValue* found = find(key))
            *found = value;
        else
            items_.emplace_back(key, value);
        return com::s_ok;
    }
    // Deleting a key that is not there succeeds too. Items behind a deleted one move down by one
    // index.
    HResult DeleteItem(const Guid& key) override {
        std::lock_guard lock(mutex_);
        std::erase_if(items_, [&](const auto& item) { return item.first == key; });
        return com::s_ok;
    }
    HResult DeleteAllItems() override {
        std::lock_guard lock(mutex_);
        items_.clear();
        return com::s_ok;
    }
    HResult SetUINT32(const Guid& key, std::uint32_t value) override {
        return SetItem(key, PropValue{value});
    }
    HResult SetUINT64(const Guid& key, std::uint64_t value) override {
        return SetItem(key, PropValue{value});
    }
    HResult SetDouble(const Guid& key, double value) override { return SetItem(key, PropValue{value}); }
    HResult SetGUID(const Guid& key, const Guid& value) override { return SetItem(key, PropValue{value}); }
    HResult SetString(const Guid& key, std::string_view value) override {
        return SetItem(key, PropValue{std::string(value)});
    }
    HResult SetBlob(const Guid& key, std::span<const std::uint8_t> value) override {
        return SetItem(key, PropValue{std::vector<std::uint8_t>(value.begin(), value.end())});
    }
    HResult SetUnknown(const Guid& key, IUnknown* value) override {
        return SetItem(key, PropValue{com::Ptr<IUnknown>::share(value)});
    }
    // The mutex stays locked after the return, until the same thread calls UnlockStore. In between
    // that thread can use the other methods, while other threads wait. Every LockStore needs its
    // own UnlockStore.
    HResult LockStore() override {
        mutex_.lock();
        return com::s_ok;
    }
    HResult UnlockStore() override {
        mutex_.unlock();
        return com::s_ok;
    }
    HResult GetCount(std::uint32_t* count) override {
        if (count == nullptr)
            return com::e_pointer;
        std::lock_guard lock(mutex_);
        *count = static_cast<std::uint32_t>(items_.size());
        return com::s_ok;
    }
    // An index holds good only until an item is deleted. To walk the whole set while other threads
    // may change it, keep LockStore from GetCount to the last item.
    HResult GetItemByIndex(std::uint32_t index, Guid* key, PropValue* value) override {
        std::lock_guard lock(mutex_);
        if (index >= items_.size())
            return com::e_invalidarg;
        if (key != nullptr)
            *key = items_[index].first;
        if (value != nullptr)
            *value = items_[index].second;
        return com::s_ok;
    }
    HResult CopyAllItems(IMFAttributes* destination) override {
        if (destination == nullptr)
            return com::e_pointer;
        // The items are copied under our lock and written after this method has released it, so
        // two sets copied into each other by two threads do not wait on each other here. It also
        // lets a set be copied onto itself: it is emptied and then filled again from the copy.
        std::vector<std::pair<Guid, PropValue>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = items_;
        }
        // The destination ends up with these items alone; what it held before is gone.
        destination->DeleteAllItems();
        for (const auto& [key, value] : copy)
            destination->SetItem(key, value);
        return com::s_ok;
    }

private:
    // The caller must hold mutex_, and go on holding it while it uses the pointer: a new item may
    // move the vector's storage, and a deletion shifts the items.
    PropValue* find(const Guid& key) {
        for (auto& item : items_)
            if (item.first == key)
                return &item.second;
        return nullptr;
    }
    // The stored type must be exactly T, with no conversion: a value set by SetUINT32 and read by
    // GetUINT64 gives mf_e_invalidtype. On failure the target keeps its old value.
    template <typename T> HResult get_as(const Guid& key, T* value) {
        if (value == nullptr)
            return com::e_pointer;
        std::lock_guard lock(mutex_);
        const PropValue* found = find(key);
        if (found == nullptr)
            return mf_e_attributenotfound;
        const T* typed = std::get_if<T>(&found->value);
        if (typed == nullptr)
            return mf_e_invalidtype;
        *value = *typed;
        return com::s_ok;
    }

    // Recursive, because a thread that holds LockStore locks it again in every other method it
    // calls.
    std::recursive_mutex mutex_;
    std::vector<std::pair<Guid, PropValue>> items_;
};

// A plain attribute set; all its behaviour comes from Attributes.
class AttributeStore final : public Attributes<IMFAttributes> {
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {{com::iid_iunknown}, {iid_imfattributes}};
        return list;
    }
};

// Has no state of its own: whatever describes the format is kept as attributes.
class MediaType final : public Attributes<IMFMediaType> {
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {{com::iid_iunknown}, {iid_imfattributes}};
        return list;
    }
};

// The list of types is fixed at construction and is read without a lock. The current type can
// change at any time, so mutex_ guards that alone.
class MediaTypeHandler final : public com::RefCounted<IMFMediaTypeHandler> {
public:
    explicit MediaTypeHandler(std::vector<com::Ptr<IMFMediaType>> types) : types_(std::move(types)) {}
    HResult GetMediaTypeCount(std::uint32_t* count) override {
        if (count == nullptr)
            return com::e_pointer;
        *count = static_cast<std::uint32_t>(types_.size());
        return com::s_ok;
    }
    // A temporary copy is detached into the caller's pointer, so the list keeps its own reference
    // and the caller gets one it must release.
    HResult GetMediaTypeByIndex(std::uint32_t index, IMFMediaType** type) override {
        if (type == nullptr)
            return com::e_pointer;
        if (index >= types_.size()) {
            *type = nullptr;
            return com::e_invalidarg;
        }
        *type = com::Ptr<IMFMediaType>(types_[index]).detach();
        return com::s_ok;
    }
    // The new type is not compared with the list, so GetCurrentMediaType may return one that
    // GetMediaTypeByIndex does not offer.
    HResult SetCurrentMediaType(IMFMediaType* type) override {
        if (type == nullptr)
            return com::e_pointer;
        std::lock_guard lock(mutex_);
        current_ = com::Ptr<IMFMediaType>::share(type);
        return com::s_ok;
    }
    // Until a type has been set, the caller gets a null pointer together with mf_e_invalidrequest.
    HResult GetCurrentMediaType(IMFMediaType** type) override {
        if (type == nullptr)
            return com::e_pointer;
        std::lock_guard lock(mutex_);
        *type = com::Ptr<IMFMediaType>(current_).detach();
        return current_ ? com::s_ok : mf_e_invalidrequest;
    }

private:
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {{com::iid_iunknown}};
        return list;
    }
    std::vector<com::Ptr<IMFMediaType>> types_;
    std::mutex mutex_;
    com::Ptr<IMFMediaType> current_;
};

class StreamDescriptor final : public Attributes<IMFStreamDescriptor> {
public:
    StreamDescriptor(std::uint32_t id, com::Ptr<MediaTypeHandler> handler)
        : id_(id), handler_(std::move(handler)) {}
    HResult GetStreamIdentifier(std::uint32_t* id) override {
        if (id == nullptr)
            return com::e_pointer;
        *id = id_;
        return com::s_ok;
    }
    // Every call returns the same handler, so a current type set through one pointer is seen
    // through the others.
    HResult GetMediaTypeHandler(IMFMediaTypeHandler** handler) override {
        if (handler == nullptr)
            return com::e_pointer;
        *handler = com::Ptr<MediaTypeHandler>(handler_).detach();
        return com::s_ok;
    }

private:
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {{com::iid_iunknown}, {iid_imfattributes}};
        return list;
    }
    std::uint32_t id_;
    com::Ptr<MediaTypeHandler> handler_;
};

// The streams are fixed at construction; what changes is the flag that tells which are selected.
// All of them start deselected.
class PresentationDescriptor final : public Attributes<IMFPresentationDescriptor> {
public:
    explicit PresentationDescriptor(std::vector<com::Ptr<IMFStreamDescriptor>> streams)
        : streams_(std::move(streams)), selected_(streams_.size(), false) {}
    HResult GetStreamDescriptorCount(std::uint32_t* count) override {
        if (count == nullptr)
            return com::e_pointer;
        *count = static_cast<std::uint32_t>(streams_.size());
        return com::s_ok;
    }
    HResult GetStreamDescriptorByIndex(std::uint32_t index, bool* selected,
                                       IMFStreamDescriptor** descriptor) override {
        if (selected == nullptr || descriptor == nullptr)
            return com::e_pointer;
        if (index >= streams_.size())
            return com::e_invalidarg;
        // On a bad index the return above leaves both outputs untouched, so callers have to look
        // at the result code first.
        std::lock_guard lock(mutex_);
        *selected = selected_[index];
        *descriptor = com::Ptr<IMFStreamDescriptor>(streams_[index]).detach();
        return com::s_ok;
    }
    HResult SelectStream(std::uint32_t index) override { return select(index, true); }
    HResult DeselectStream(std::uint32_t index) override { return select(index, false); }

private:
    HResult select(std::uint32_t index, bool on) {
        if (index >= streams_.size())
            return com::e_invalidarg;
        // The lock is needed even for different streams, because vector<bool> packs several flags
        // into one byte.
        std::lock_guard lock(mutex_);
        selected_[index] = on;
        return com::s_ok;
    }
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {{com::iid_iunknown}, {iid_imfattributes}};
        return list;
    }
    // Must stay declared before selected_, whose size the constructor takes from this member;
    // members are initialised in the order of declaration.
    std::vector<com::Ptr<IMFStreamDescriptor>> streams_;
    std::mutex mutex_;
    std::vector<bool> selected_;
};

// The four values are set at construction and do not change, so they are read without a lock. The
// inherited attributes can still be changed, under the store's own lock.
class MediaEvent final : public Attributes<IMFMediaEvent> {
public:
    MediaEvent(std::uint32_t type, const Guid& extended, HResult status, PropValue value)
        : type_(type), extended_(extended), status_(status), value_(std::move(value)) {}
    HResult GetType(std::uint32_t* type) override { return out(type, type_); }
    HResult GetExtendedType(Guid* type) override { return out(type, extended_); }
    HResult GetStatus(HResult* status) override { return out(status, status_); }
    HResult GetValue(PropValue* value) override { return out(value, value_); }

private:
    template <typename T> static HResult out(T* target, const T& value) {
        if (target == nullptr)
            return com::e_pointer;
        *target = value;
        return com::s_ok;
    }
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {
            {com::iid_iunknown}, {iid_imfattributes}, {iid_imfmediaevent}};
        return list;
    }
    std::uint32_t type_;
    Guid extended_;
    HResult status_;
    PropValue value_;
};

// Carries one event, as object_, and the caller's state from the queue to a callback. Nothing in
// it changes after construction, so it needs no lock.
class AsyncResult final : public com::RefCounted<IMFAsyncResult> {
public:
    AsyncResult(com::Ptr<IUnknown> state, HResult status, com::Ptr<IUnknown> object)
        : state_(std::move(state)), status_(status), object_(std::move(object)) {}
    // When the request was made without a state, the caller gets a null pointer and e_pointer, the
    // same code as for a null argument.
    HResult GetState(IUnknown** state) override {
        if (state == nullptr)
            return com::e_pointer;
        *state = com::Ptr<IUnknown>(state_).detach();
        return state_ ? com::s_ok : com::e_pointer;
    }
    HResult GetStatus() override { return status_; }
    HResult GetObject(IUnknown** object) override {
        if (object == nullptr)
            return com::e_pointer;
        *object = com::Ptr<IUnknown>(object_).detach();
        return object_ ? com::s_ok : com::e_pointer;
    }

private:
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {{com::iid_iunknown}};
        return list;
    }
    com::Ptr<IUnknown> state_;
    HResult status_;
    com::Ptr<IUnknown> object_;
};

// Holds events in order of arrival, and at most one waiting callback. mutex_ guards all the
// members but the condition variable, and it is not recursive, so methods leave their locked block
// before they call dispatch().
class EventQueue final : public com::RefCounted<IMFMediaEventQueue> {
public:
    HResult GetEvent(std::uint32_t flags, IMFMediaEvent** event) override {
        if (event == nullptr)
            return com::e_pointer;
        *event = nullptr;
        std::unique_lock lock(mutex_);
        if (shut_down_)
            return mf_e_shutdown;
        if (waiting_callback_)
            return mf_e_invalidrequest; // a callback already waits for the next event
        // With the no-wait flag an empty queue is reported at once instead of blocking.
        if ((flags & event_flag_no_wait) != 0 && events_.empty())
            return mf_e_no_events_available;
        // The condition is checked again at each wake-up, as another thread or a callback may have
        // taken the event first. Shutdown also ends the wait.
        changed_.wait(lock, [&] { return shut_down_ || !events_.empty(); });
        if (shut_down_)
            return mf_e_shutdown;
        *event = events_.front().detach();
        events_.pop_front();
        return com::s_ok;
    }

    // Asks for one event; for the next one the callback has to call this again. If an event is
    // already queued, the callback runs on this thread before the call returns.
    HResult BeginGetEvent(IMFAsyncCallback* callback, IUnknown* state) override {
        if (callback == nullptr)
            return com::e_pointer;
        {
            std::lock_guard lock(mutex_);
            if (shut_down_)
                return mf_e_shutdown;
            if (waiting_callback_)
                return mf_e_invalidrequest;
            waiting_callback_ = com::Ptr<IMFAsyncCallback>::share(callback);
            waiting_state_ = com::Ptr<IUnknown>::share(state);
        }
        dispatch();
        return com::s_ok;
    }

    // Takes the event out of the result, not out of the queue, where dispatch() has already
    // removed it. After Shutdown it fails even for a result that was delivered earlier.
    HResult EndGetEvent(IMFAsyncResult* result, IMFMediaEvent** event) override {
        if (result == nullptr || event == nullptr)
            return com::e_pointer;
        *event = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (shut_down_)
                return mf_e_shutdown;
        }
        com::Ptr<IUnknown> object;
        if (!com::succeeded(result->GetObject(object.put())))
            return com::e_invalidarg;
        return object->QueryInterface(iid_imfmediaevent, reinterpret_cast<void**>(event));
    }

    HResult QueueEvent(IMFMediaEvent* event) override {
        if (event == nullptr)
            return com::e_pointer;
        {
            std::lock_guard lock(mutex_);
            if (shut_down_)
                return mf_e_shutdown;
            events_.push_back(com::Ptr<IMFMediaEvent>::share(event));
        }
        // Wakes threads blocked in GetEvent, while dispatch() serves a waiting callback. Both may
        // try for the same event; whoever locks the mutex first removes it, and the other finds
        // the queue without it.
        changed_.notify_all();
        // A waiting callback therefore runs on the thread that queues the event, before QueueEvent
        // returns, so callers should hold no lock that the callback needs.
        dispatch();
        return com::s_ok;
    }

    HResult QueueEventParamVar(std::uint32_t type, const Guid& extended, HResult status,
                               const PropValue* value) override {
        // Keeps the new event's first reference for the length of this call; the queue holds its
        // own through share().
        com::Ptr<IMFMediaEvent> event;
        const HResult hr = MFCreateMediaEvent(type, extended, status, value, event.put());
        return com::succeeded(hr) ? QueueEvent(event.get()) : hr;
    }

    HResult QueueEventParamUnk(std::uint32_t type, const Guid& extended, HResult status,
                               IUnknown* value) override {
        // A null object is still stored as an object pointer, so the event's value differs in type
        // from the empty one that a null PropValue gives.
        const PropValue carried{com::Ptr<IUnknown>::share(value)};
        return QueueEventParamVar(type, extended, status, &carried);
    }

    // Drops queued events and the waiting callback, which is not invoked. Only the first call
    // succeeds; later ones return mf_e_shutdown.
    HResult Shutdown() override {
        // Declared outside the locked block so that they are destroyed after it. Releasing a last
        // reference may run a destructor that calls into this queue, which would deadlock under
        // the lock.
        std::deque<com::Ptr<IMFMediaEvent>> dropped;
        com::Ptr<IMFAsyncCallback> callback;
        com::Ptr<IUnknown> state;
        {
            std::lock_guard lock(mutex_);
            if (shut_down_)
                return mf_e_shutdown;
            shut_down_ = true;
            dropped.swap(events_);
            callback = std::move(waiting_callback_);
            state = std::move(waiting_state_);
        }
        changed_.notify_all();
        return com::s_ok; // references are let go outside the lock
    }

private:
    // Hands the oldest event to a waiting callback, outside the lock, so
    // that the callback may ask for the next event at once.
    void dispatch() {
        com::Ptr<IMFAsyncCallback> callback;
        com::Ptr<IUnknown> state;
        com::Ptr<IMFMediaEvent> event;
        {
            std::lock_guard lock(mutex_);
            if (!waiting_callback_ || events_.empty() || shut_down_)
                return;
            // The callback is taken out together with the event under one lock, so two threads
            // cannot invoke it for one request. It also frees the place for a new BeginGetEvent:
            // with two events queued, a callback that asks again inside Invoke gets the second
            // before its first call returns.
            callback = std::move(waiting_callback_);
            state = std::move(waiting_state_);
            event = std::move(events_.front());
            events_.pop_front();
        }
        com::Ptr<IUnknown> object;
        event->QueryInterface(com::iid_iunknown, object.put_void());
        auto* result = new AsyncResult(std::move(state), com::s_ok, std::move(object));
        callback->Invoke(result);
        // Gives up the queue's reference from new. A callback that needs the result after Invoke
        // must hold a reference of its own.
        result->Release();
    }

    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {{com::iid_iunknown}};
        return list;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<com::Ptr<IMFMediaEvent>> events_;
    com::Ptr<IMFAsyncCallback> waiting_callback_;
    com::Ptr<IUnknown> waiting_state_;
    bool shut_down_ = false;
};

// A block of bytes of fixed capacity with a separate count of how many are in use. The memory
// lives as long as the object does, so a pointer from Lock must not outlast the last reference.
class MemoryBuffer final : public com::RefCounted<IMFMediaBuffer> {
public:
    // Not cleared: whoever fills it sets its current length (a 1080p sample
    // would otherwise be written twice).
    explicit MemoryBuffer(std::uint32_t max) : bytes_(new std::uint8_t[max]), max_(max) {}
    // Despite the name it excludes nobody: callers may hold the same pointer at once and must
    // order their access themselves. Both length pointers may be null.
    HResult Lock(std::uint8_t** data, std::uint32_t* max_length, std::uint32_t* current_length) override {
        if (data == nullptr)
            return com::e_pointer;
        *data = bytes_.get();
        if (max_length != nullptr)
            *max_length = max_;
        if (current_length != nullptr)
            *current_length = current_;
        return com::s_ok;
    }
    HResult Unlock() override { return com::s_ok; }
    HResult GetCurrentLength(std::uint32_t* length) override {
        if (length == nullptr)
            return com::e_pointer;
        *length = current_;
        return com::s_ok;
    }
    // With a capacity of 1000, a length of 1000 is accepted; 1001 is refused and the old length
    // stays.
    HResult SetCurrentLength(std::uint32_t length) override {
        if (length > max_)
            return com::e_invalidarg;
        current_ = length;
        return com::s_ok;
    }
    HResult GetMaxLength(std::uint32_t* length) override {
        if (length == nullptr)
            return com::e_pointer;
        *length = max_;
        return com::s_ok;
    }

private:
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {{com::iid_iunknown}, {iid_imfmediabuffer}};
        return list;
    }
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::uint32_t max_;
    // Starts at 0, so a new buffer counts as empty until its writer calls SetCurrentLength.
    // Atomic, because the methods use no mutex.
    std::atomic<std::uint32_t> current_{0};
};

// A time, a duration and an ordered list of buffers, besides the attributes. Time and duration are
// separate atomics, so setting both is two steps and a reader may come in between.
class Sample final : public Attributes<IMFSample> {
public:
    HResult GetSampleTime(std::int64_t* time) override { return get(time, time_); }
    HResult SetSampleTime(std::int64_t time) override {
        time_ = time;
        return com::s_ok;
    }
    HResult GetSampleDuration(std::int64_t* duration) override { return get(duration, duration_); }
    HResult SetSampleDuration(std::int64_t duration) override {
        duration_ = duration;
        return com::s_ok;
    }
    HResult GetBufferCount(std::uint32_t* count) override {
        if (count == nullptr)
            return com::e_pointer;
        std::lock_guard lock(mutex_);
        *count = static_cast<std::uint32_t>(buffers_.size());
        return com::s_ok;
    }
    HResult GetBufferByIndex(std::uint32_t index, IMFMediaBuffer** buffer) override {
        if (buffer == nullptr)
            return com::e_pointer;
        std::lock_guard lock(mutex_);
        if (index >= buffers_.size()) {
            *buffer = nullptr;
            return com::e_invalidarg;
        }
        *buffer = com::Ptr<IMFMediaBuffer>(buffers_[index]).detach();
        return com::s_ok;
    }
    // The buffer is shared, not copied, so later writes to it show in the sample. Its index is the
    // number of buffers added before it.
    HResult AddBuffer(IMFMediaBuffer* buffer) override {
        if (buffer == nullptr)
            return com::e_pointer;
        std::lock_guard lock(mutex_);
        buffers_.push_back(com::Ptr<IMFMediaBuffer>::share(buffer));
        return com::s_ok;
    }

private:
    static HResult get(std::int64_t* out, const std::atomic<std::int64_t>& value) {
        if (out == nullptr)
            return com::e_pointer;
        *out = value.load();
        return com::s_ok;
    }
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId list[] = {
            {com::iid_iunknown}, {iid_imfattributes}, {iid_imfsample}};
        return list;
    }
    std::atomic<std::int64_t> time_{0};
    std::atomic<std::int64_t> duration_{0};
    // Guards buffers_ alone. It is a different mutex from the private one in Attributes, so
    // LockStore does not stop changes to the buffers.
    std::mutex mutex_;
    std::vector<com::Ptr<IMFMediaBuffer>> buffers_;
};

// Passes the reference a new object starts with to the caller. Without a place to put it the
// object is released again, so nothing leaks; a null object means that the allocation failed.
template <typename T, typename Interface> HResult hand_out(T* object, Interface** out) {
    if (object == nullptr)
        return com::e_outofmemory;
    if (out == nullptr) {
        object->Release();
        return com::e_pointer;
    }
    *out = object;
    return com::s_ok;
}

} // namespace

// The size hint is ignored, since the store grows as items are added.
HResult MFCreateAttributes(IMFAttributes** out, std::uint32_t /*initial_size*/) {
    return hand_out(new (std::nothrow) AttributeStore(), out);
}

HResult MFCreateMediaType(IMFMediaType** out) {
    return hand_out(new (std::nothrow) MediaType(), out);
}

HResult MFCreateStreamDescriptor(std::uint32_t stream_id, std::uint32_t type_count, IMFMediaType** types,
                                 IMFStreamDescriptor** out) {
    if (out == nullptr || (type_count > 0 && types == nullptr))
        return com::e_pointer;
    // A stream needs at least one media type, while a presentation further down may have no
    // streams at all.
    if (type_count == 0)
        return com::e_invalidarg;
    std::vector<com::Ptr<IMFMediaType>> list;
    for (std::uint32_t i = 0; i < type_count; ++i)
        list.push_back(com::Ptr<IMFMediaType>::share(types[i]));
    // adopt() takes over the reference that new created, where share() is used for pointers that
    // belong to the caller. The handler then moves into the descriptor.
    auto handler = com::Ptr<MediaTypeHandler>::adopt(new MediaTypeHandler(std::move(list)));
    *out = new StreamDescriptor(stream_id, std::move(handler));
    return com::s_ok;
}

HResult MFCreatePresentationDescriptor(std::uint32_t count, IMFStreamDescriptor** descriptors,
                                       IMFPresentationDescriptor** out) {
    if (out == nullptr || (count > 0 && descriptors == nullptr))
        return com::e_pointer;
    std::vector<com::Ptr<IMFStreamDescriptor>> list;
    for (std::uint32_t i = 0; i < count; ++i) {
        // One null entry fails the whole call; the descriptors gathered so far are let go with the
        // list.
        if (descriptors[i] == nullptr)
            return com::e_pointer;
        list.push_back(com::Ptr<IMFStreamDescriptor>::share(descriptors[i]));
    }
    *out = new PresentationDescriptor(std::move(list));
    return com::s_ok;
}

HResult MFCreateEventQueue(IMFMediaEventQueue** out) {
    return hand_out(new EventQueue(), out);
}

HResult MFCreateMediaEvent(std::uint32_t type, const Guid& extended_type, HResult status,
                           const PropValue* value, IMFMediaEvent** out) {
    // A null value pointer gives the event a default PropValue.
    return hand_out(new MediaEvent(type, extended_type, status, value ? *value : PropValue{}), out);
}

HResult MFCreateMemoryBuffer(std::uint32_t max_length, IMFMediaBuffer** out) {
    MemoryBuffer* buffer = nullptr;
    // The constructor allocates max_length bytes and may throw bad_alloc. It is caught here so
    // that callers get e_outofmemory like any other result code.
    try {
        buffer = new MemoryBuffer(max_length);
    } catch (const std::bad_alloc&) {
        return com::e_outofmemory;
    }
    return hand_out(buffer, out);
}

HResult MFCreateSample(IMFSample** out) {
    return hand_out(new Sample(), out);
}

std::int64_t MFGetSystemTime() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Counts in units of 100 ns: one millisecond is 1,000,000 ns and so 10,000 units. The steady
    // clock does not jump when the wall clock is set, but its start is arbitrary, so these times
    // serve for differences and not as dates.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

} // namespace zevo::media_foundation
