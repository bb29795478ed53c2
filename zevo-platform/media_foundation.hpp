// The media pipeline objects that a camera source and its host exchange in
// one process: attribute stores, media types, stream and presentation
// descriptors, events and their queue, memory buffers, samples and the system
// clock, plus the interfaces a media source and its stream implement.
#pragma once

#include "zevo-platform/com.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zevo::media_foundation {

using com::Guid;
using com::HResult;
using com::IUnknown;

// The codes below are unsigned literals with the top bit set, because 0xC00D36E6 does not fit a
// signed 32-bit int, and com::hresult turns them into the project's HResult type. By the HRESULT
// convention that bit marks failure, so a caller can test for failure in general first and compare
// with one of these only when the reason matters.
inline constexpr HResult mf_e_attributenotfound = com::hresult(0xC00D36E6);
inline constexpr HResult mf_e_invalidtype = com::hresult(0xC00D36B4);
inline constexpr HResult mf_e_invalidrequest = com::hresult(0xC00D36B2);
inline constexpr HResult mf_e_unsupported_service = com::hresult(0xC00D36B8);
inline constexpr HResult mf_e_no_events_available = com::hresult(0xC00D3E80);
inline constexpr HResult mf_e_shutdown = com::hresult(0xC00D3E85);

// Event types.
inline constexpr std::uint32_t me_source_started = 201;
inline constexpr std::uint32_t me_stream_started = 202;
inline constexpr std::uint32_t me_new_stream = 205;
inline constexpr std::uint32_t me_source_stopped = 207;
inline constexpr std::uint32_t me_stream_stopped = 208;
inline constexpr std::uint32_t me_stream_paused = 210;
inline constexpr std::uint32_t me_media_sample = 213;

// GetEvent flag: answer mf_e_no_events_available instead of waiting.
inline constexpr std::uint32_t event_flag_no_wait = 1;

// Stream states.
inline constexpr std::uint32_t stream_state_stopped = 0;
inline constexpr std::uint32_t stream_state_paused = 1;
inline constexpr std::uint32_t stream_state_running = 2;

// A bit for the mask that GetCharacteristics fills in, so test it with & and not ==. A mask of 5,
// for example, has this bit set although it is not equal to 1.
inline constexpr std::uint32_t source_is_live = 1;

// A value held by an attribute store or carried by an event.
struct PropValue {
    // The alternative is part of the value: a std::uint32_t 5 and a std::uint64_t 5 are different
    // contents, and std::get for the wrong one throws std::bad_variant_access. A
    // default-constructed PropValue holds std::monostate, which means no value.
    std::variant<std::monostate, std::uint32_t, std::uint64_t, double, Guid, std::string,
                 std::vector<std::uint8_t>, com::Ptr<IUnknown>>
        value;
};

// The enumerators stand in the same order as the alternatives of PropValue::value: Empty is 0 like
// std::monostate, String is 5 like std::string, Unknown is 7 like com::Ptr. Keep both lists in
// step, or a conversion based on value.index() would report the wrong type.
enum class AttributeType { Empty, UInt32, UInt64, Double, Guid, String, Blob, Unknown };

// Results come back through out pointers while the return value only tells whether the call
// worked, so check the HResult before reading an output. Media types, descriptors, events, samples
// and activation objects derive from this store, so an implementation of any of them must supply
// this whole set of methods too.
class IMFAttributes : public IUnknown {
public:
    virtual HResult GetItem(const Guid& key, PropValue* value) = 0;
    virtual HResult GetItemType(const Guid& key, AttributeType* type) = 0;
    // There are two separate answers here: the HResult covers the call, and the comparison itself
    // is in *equal. A successful return does not mean that the values match.
    virtual HResult CompareItem(const Guid& key, const PropValue& value, bool* equal) = 0;
    virtual HResult GetUINT32(const Guid& key, std::uint32_t* value) = 0;
    // Media Foundation also uses 64-bit attributes for pairs of 32-bit numbers, with the first in
    // the high half. A frame size of 1920 by 1080 is (1920 << 32) | 1080, which is 8246337209400,
    // so widen the first number to 64 bits before shifting it.
    virtual HResult GetUINT64(const Guid& key, std::uint64_t* value) = 0;
    virtual HResult GetDouble(const Guid& key, double* value) = 0;
    virtual HResult GetGUID(const Guid& key, Guid* value) = 0;
    virtual HResult GetStringLength(const Guid& key, std::uint32_t* length) = 0;
    // The output is a std::string that carries its own size, so callers need not ask
    // GetStringLength first to size a buffer. The same holds for GetBlob and GetBlobSize.
    virtual HResult GetString(const Guid& key, std::string* value) = 0;
    virtual HResult GetBlobSize(const Guid& key, std::uint32_t* size) = 0;
    virtual HResult GetBlob(const Guid& key, std::vector<std::uint8_t>* value) = 0;
    // The compiler cannot check that iid matches the pointer behind out. Pass the identifier of
    // exactly the interface the pointer is declared as, or later calls go through the wrong method
    // table.
    virtual HResult GetUnknown(const Guid& key, const Guid& iid, void** out) = 0;
    virtual HResult SetItem(const Guid& key, const PropValue& value) = 0;
    virtual HResult DeleteItem(const Guid& key) = 0;
    virtual HResult DeleteAllItems() = 0;
    virtual HResult SetUINT32(const Guid& key, std::uint32_t value) = 0;
    virtual HResult SetUINT64(const Guid& key, std::uint64_t value) = 0;
    virtual HResult SetDouble(const Guid& key, double value) = 0;
    virtual HResult SetGUID(const Guid& key, const Guid& value) = 0;
    // A string_view does not own its characters and need not end in a zero, so an implementation
    // has to copy the text to keep it and must use size() to find its end. SetBlob's span likewise
    // only borrows its bytes from the caller.
    virtual HResult SetString(const Guid& key, std::string_view value) = 0;
    virtual HResult SetBlob(const Guid& key, std::span<const std::uint8_t> value) = 0;
    virtual HResult SetUnknown(const Guid& key, IUnknown* value) = 0;
    // Pair each successful LockStore with one UnlockStore, on early returns too. Holding the lock
    // across GetCount and the GetItemByIndex calls that follow keeps another thread from shifting
    // the indexes during the walk.
    virtual HResult LockStore() = 0;
    virtual HResult UnlockStore() = 0;
    virtual HResult GetCount(std::uint32_t* count) = 0;
    virtual HResult GetItemByIndex(std::uint32_t index, Guid* key, PropValue* value) = 0;
    virtual HResult CopyAllItems(IMFAttributes* destination) = 0;

protected:
    // Protected and non-virtual, as in the other interfaces here: deleting through an interface
    // pointer does not compile, so lifetime has to go through the reference count of IUnknown. The
    // concrete class must therefore destroy itself as its own type.
    ~IMFAttributes() = default;
};

// Adds no methods to the attribute store, since a format is described entirely by its attributes.
// The separate type lets signatures such as SetCurrentMediaType reject a plain store at compile
// time.
class IMFMediaType : public IMFAttributes {
protected:
    ~IMFMediaType() = default;
};

// Formats are agreed through this object: walk the offered types by index from 0 to the count
// minus 1, then make one current. It is reached from a presentation descriptor by way of
// GetStreamDescriptorByIndex and GetMediaTypeHandler.
class IMFMediaTypeHandler : public IUnknown {
public:
    virtual HResult GetMediaTypeCount(std::uint32_t* count) = 0;
    virtual HResult GetMediaTypeByIndex(std::uint32_t index, IMFMediaType** type) = 0;
    virtual HResult SetCurrentMediaType(IMFMediaType* type) = 0;
    virtual HResult GetCurrentMediaType(IMFMediaType** type) = 0;

protected:
    ~IMFMediaTypeHandler() = default;
};

class IMFStreamDescriptor : public IMFAttributes {
public:
    virtual HResult GetStreamIdentifier(std::uint32_t* id) = 0;
    virtual HResult GetMediaTypeHandler(IMFMediaTypeHandler** handler) = 0;

protected:
    ~IMFStreamDescriptor() = default;
};

class IMFPresentationDescriptor : public IMFAttributes {
public:
    virtual HResult GetStreamDescriptorCount(std::uint32_t* count) = 0;
    virtual HResult GetStreamDescriptorByIndex(std::uint32_t index, bool* selected,
                                               IMFStreamDescriptor** descriptor) = 0;
    // Takes the position within this descriptor, not the stream identifier. A stream whose
    // GetStreamIdentifier gives 7 may sit at index 0, and 0 is then the number to pass here and to
    // DeselectStream.
    virtual HResult SelectStream(std::uint32_t index) = 0;
    virtual HResult DeselectStream(std::uint32_t index) = 0;

protected:
    ~IMFPresentationDescriptor() = default;
};

class IMFMediaEvent : public IMFAttributes {
public:
    virtual HResult GetType(std::uint32_t* type) = 0;
    virtual HResult GetExtendedType(Guid* type) = 0;
    // The returned HResult is about this call, and the outcome the event reports is in *status.
    // IMFAsyncResult::GetStatus differs: it returns the outcome of the operation directly.
    virtual HResult GetStatus(HResult* status) = 0;
    virtual HResult GetValue(PropValue* value) = 0;

protected:
    ~IMFMediaEvent() = default;
};

class IMFAsyncResult : public IUnknown {
public:
    virtual HResult GetState(IUnknown** state) = 0;
    virtual HResult GetStatus() = 0;
    virtual HResult GetObject(IUnknown** object) = 0;

protected:
    ~IMFAsyncResult() = default;
};

class IMFAsyncCallback : public IUnknown {
public:
    // The callback passes result on to EndGetEvent to obtain the event, and calls BeginGetEvent
    // again if it wants the next one. When an event is already waiting, that second call can enter
    // Invoke again before it returns, so finish updating shared state first.
    virtual HResult Invoke(IMFAsyncResult* result) = 0;

protected:
    ~IMFAsyncCallback() = default;
};

// Sources and streams are both generators, each with its own events. The methods match those of
// IMFMediaEventQueue closely enough that an implementation can hold a queue and forward to it,
// with QueueEvent here mapping to QueueEventParamVar there.
class IMFMediaEventGenerator : public IUnknown {
public:
    virtual HResult GetEvent(std::uint32_t flags, IMFMediaEvent** event) = 0;
    virtual HResult BeginGetEvent(IMFAsyncCallback* callback, IUnknown* state) = 0;
    virtual HResult EndGetEvent(IMFAsyncResult* result, IMFMediaEvent** event) = 0;
    virtual HResult QueueEvent(std::uint32_t type, const Guid& extended_type, HResult status,
                               const PropValue* value) = 0;

protected:
    ~IMFMediaEventGenerator() = default;
};

// Events in arrival order. GetEvent waits (unless told not to); BeginGetEvent
// calls its callback once an event is there (on the thread that queues it, or
// at once when one is waiting); after Shutdown every call answers
// mf_e_shutdown.
class IMFMediaEventQueue : public IUnknown {
public:
    virtual HResult GetEvent(std::uint32_t flags, IMFMediaEvent** event) = 0;
    virtual HResult BeginGetEvent(IMFAsyncCallback* callback, IUnknown* state) = 0;
    virtual HResult EndGetEvent(IMFAsyncResult* result, IMFMediaEvent** event) = 0;
    // Takes a finished event object, while the two Param variants take the parts of one. Because a
    // waiting callback may run on the queuing thread, do not queue while holding a lock that the
    // callback could need, or the thread can deadlock with itself.
    virtual HResult QueueEvent(IMFMediaEvent* event) = 0;
    virtual HResult QueueEventParamVar(std::uint32_t type, const Guid& extended_type, HResult status,
                                       const PropValue* value) = 0;
    // The form for events whose value is an object, such as a new stream or a sample, and it
    // spares the caller from wrapping the pointer in a PropValue.
    virtual HResult QueueEventParamUnk(std::uint32_t type, const Guid& extended_type, HResult status,
                                       IUnknown* value) = 0;
    virtual HResult Shutdown() = 0;

protected:
    ~IMFMediaEventQueue() = default;
};

class IMFMediaBuffer : public IUnknown {
public:
    // The data pointer is valid only until the matching Unlock. Writers must stay within
    // max_length, while readers should stop at current_length, the part that holds real data.
    virtual HResult Lock(std::uint8_t** data, std::uint32_t* max_length, std::uint32_t* current_length) = 0;
    virtual HResult Unlock() = 0;
    virtual HResult GetCurrentLength(std::uint32_t* length) = 0;
    // Writing through the locked pointer does not change the length, so a producer sets it
    // afterwards. A 640 by 480 NV12 frame takes 640 * 480 * 3 / 2 = 460800 bytes, and that is the
    // length to set even if the buffer can hold more.
    virtual HResult SetCurrentLength(std::uint32_t length) = 0;
    virtual HResult GetMaxLength(std::uint32_t* length) = 0;

protected:
    ~IMFMediaBuffer() = default;
};

// Sample times and durations are in 100-nanosecond units in Media Foundation, the unit of
// MFGetSystemTime, so the two can be combined without conversion. At 30 frames per second a
// duration is 10000000 / 30 = 333333 after integer division.
class IMFSample : public IMFAttributes {
public:
    virtual HResult GetSampleTime(std::int64_t* time) = 0;
    virtual HResult SetSampleTime(std::int64_t time) = 0;
    virtual HResult GetSampleDuration(std::int64_t* duration) = 0;
    virtual HResult SetSampleDuration(std::int64_t duration) = 0;
    virtual HResult GetBufferCount(std::uint32_t* count) = 0;
    virtual HResult GetBufferByIndex(std::uint32_t index, IMFMediaBuffer** buffer) = 0;
    virtual HResult AddBuffer(IMFMediaBuffer* buffer) = 0;

protected:
    ~IMFSample() = default;
};

class IMFMediaSource : public IMFMediaEventGenerator {
public:
    virtual HResult GetCharacteristics(std::uint32_t* characteristics) = 0;
    virtual HResult CreatePresentationDescriptor(IMFPresentationDescriptor** descriptor) = 0;
    // The descriptor brings back the host's choices of streams and formats. By Media Foundation's
    // protocol the return value only covers accepting the request, and the start itself is
    // announced through events on the source and its streams.
    virtual HResult Start(IMFPresentationDescriptor* descriptor, const Guid* time_format,
                          const PropValue* start_position) = 0;
    virtual HResult Stop() = 0;
    virtual HResult Pause() = 0;
    // A stream can hand out its source through GetMediaSource, so if source and stream hold
    // counted references to each other, this is the place to break the cycle. Otherwise neither
    // count would reach zero.
    virtual HResult Shutdown() = 0;

protected:
    ~IMFMediaSource() = default;
};

class IMFMediaSourceEx : public IMFMediaSource {
public:
    virtual HResult GetSourceAttributes(IMFAttributes** attributes) = 0;
    virtual HResult GetStreamAttributes(std::uint32_t stream_id, IMFAttributes** attributes) = 0;
    virtual HResult SetD3DManager(IUnknown* manager) = 0;

protected:
    ~IMFMediaSourceEx() = default;
};

class IMFMediaSource2 : public IMFMediaSourceEx {
public:
    // Selects by stream identifier, as GetStreamAttributes does, and not by the index used in the
    // presentation descriptor.
    virtual HResult SetMediaType(std::uint32_t stream_id, IMFMediaType* type) = 0;

protected:
    ~IMFMediaSource2() = default;
};

class IMFMediaStream : public IMFMediaEventGenerator {
public:
    virtual HResult GetMediaSource(IMFMediaSource** source) = 0;
    virtual HResult GetStreamDescriptor(IMFStreamDescriptor** descriptor) = 0;
    // Asks for one sample and does not return it: the sample arrives later as a me_media_sample
    // event on the stream. By Media Foundation's protocol a non-null token is attached to that
    // sample, which lets the host match it to its request.
    virtual HResult RequestSample(IUnknown* token) = 0;

protected:
    ~IMFMediaStream() = default;
};

class IMFMediaStream2 : public IMFMediaStream {
public:
    // Expects one of the stream_state constants, 0 to 2, but the parameter is a plain integer, so
    // the compiler accepts other numbers as well.
    virtual HResult SetStreamState(std::uint32_t state) = 0;
    virtual HResult GetStreamState(std::uint32_t* state) = 0;

protected:
    ~IMFMediaStream2() = default;
};

class IMFActivate : public IMFAttributes {
public:
    // As an attribute store, the activation object can carry settings before the real object
    // exists. As with GetUnknown, iid must name the type that out points to.
    virtual HResult ActivateObject(const Guid& iid, void** out) = 0;
    virtual HResult ShutdownObject() = 0;
    virtual HResult DetachObject() = 0;

protected:
    ~IMFActivate() = default;
};

class IMFGetService : public IUnknown {
public:
    virtual HResult GetService(const Guid& service, const Guid& iid, void** out) = 0;

protected:
    ~IMFGetService() = default;
};

// Requests are untyped blocks of memory, so each length must be the size in bytes of the block
// itself and not of the pointer to it. None of the pointers is const, so the callee may write to
// them.
class IKsControl : public IUnknown {
public:
    virtual HResult KsProperty(void* property, std::uint32_t property_length, void* data,
                               std::uint32_t data_length, std::uint32_t* bytes_returned) = 0;
    virtual HResult KsMethod(void* method, std::uint32_t method_length, void* data, std::uint32_t data_length,
                             std::uint32_t* bytes_returned) = 0;
    virtual HResult KsEvent(void* event, std::uint32_t event_length, void* data, std::uint32_t data_length,
                            std::uint32_t* bytes_returned) = 0;

protected:
    ~IKsControl() = default;
};

class IMFRealTimeClientEx : public IUnknown {
public:
    // task_index is a pointer so that the index can be passed in and handed back. class_name need
    // not end in a zero, so copy it before giving it to an API that expects a C string.
    virtual HResult RegisterThreadsEx(std::uint32_t* task_index, std::string_view class_name,
                                      std::int32_t base_priority) = 0;
    virtual HResult UnregisterThreads() = 0;
    virtual HResult SetWorkQueueEx(std::uint32_t work_queue, std::int32_t base_priority) = 0;

protected:
    ~IMFRealTimeClientEx() = default;
};

class IMFExtendedCameraController : public IUnknown {
public:
    virtual HResult GetExtendedCameraControl(std::uint32_t stream_index, std::uint64_t property_id,
                                             IUnknown** control) = 0;

protected:
    ~IMFExtendedCameraController() = default;
};

// Interface identifiers.
inline constexpr Guid iid_imfattributes{
    0x2CD2D921, 0xC447, 0x44A7, {0xA1, 0x3C, 0x4A, 0xDA, 0xBF, 0xC2, 0x47, 0xE3}};
inline constexpr Guid iid_imfactivate{
    0x7FEE9E9A, 0x4A89, 0x47A6, {0x89, 0x9C, 0xB6, 0xA5, 0x3A, 0x70, 0xFB, 0x67}};
inline constexpr Guid iid_imfmediaeventgenerator{
    0x2CD0BD52, 0xBCD5, 0x4B89, {0xB6, 0x2C, 0xEA, 0xDC, 0x0C, 0x03, 0x1E, 0x7D}};
inline constexpr Guid iid_imfmediasource{
    0x279A808D, 0xAEC7, 0x40C8, {0x9C, 0x6B, 0xA6, 0xB4, 0x92, 0xC7, 0x8A, 0x66}};
// QueryInterface on a class that implements IMFMediaSource2 should accept the identifiers of its
// bases too: this one, the plain source and the event generator. If the class also implements
// IMFGetService or IKsControl, cast to the exact interface before storing into void**, since those
// bases lie at different addresses.
inline constexpr Guid iid_imfmediasourceex{
    0x3C9B2EB9, 0x86D5, 0x4514, {0xA3, 0x94, 0xF5, 0x66, 0x64, 0xF9, 0xF0, 0xD8}};
inline constexpr Guid iid_imfmediasource2{
    0xFBB03414, 0xD13B, 0x4786, {0x83, 0x19, 0x5A, 0xC5, 0x1F, 0xC0, 0xA1, 0x36}};
inline constexpr Guid iid_imfmediastream{
    0xD182108F, 0x4EC6, 0x443F, {0xAA, 0x42, 0xA7, 0x11, 0x06, 0xEC, 0x82, 0x5F}};
inline constexpr Guid iid_imfmediastream2{
    0xC5BC37D6, 0x75C7, 0x46A1, {0xA1, 0x32, 0x81, 0xB5, 0xF7, 0x23, 0xC2, 0x0F}};
inline constexpr Guid iid_imfgetservice{
    0xFA993888, 0x4383, 0x415A, {0xA9, 0x30, 0xDD, 0x47, 0x2A, 0x8C, 0xF6, 0xF7}};
inline constexpr Guid iid_ikscontrol{
    0x28F54685, 0x06FD, 0x11D2, {0xB2, 0x7A, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};
inline constexpr Guid iid_imfrealtimeclientex{
    0x03910848, 0xAB16, 0x4611, {0xB1, 0x00, 0x17, 0xB8, 0x8A, 0xE2, 0xF2, 0x48}};
inline constexpr Guid iid_imfextendedcameracontroller{
    0xB91EBFEE, 0xCA03, 0x4AF4, {0x8A, 0x82, 0xA3, 0x17, 0x52, 0xF4, 0xA0, 0xFC}};
inline constexpr Guid iid_imfmediaevent{
    0xDF598932, 0xF10C, 0x4E39, {0xBB, 0xA2, 0xC3, 0x08, 0xF1, 0x01, 0xDA, 0xA3}};
inline constexpr Guid iid_imfsample{
    0xC40A00F2, 0xB93A, 0x4D80, {0xAE, 0x8C, 0x5A, 0x1C, 0x63, 0x4F, 0x58, 0xE4}};
inline constexpr Guid iid_imfmediabuffer{
    0x045FA593, 0x8799, 0x42B8, {0xBC, 0x8D, 0x89, 0x68, 0xC6, 0x45, 0x35, 0x07}};

// The size is a hint for the first allocation in Media Foundation, not a limit on the number of
// attributes.
HResult MFCreateAttributes(IMFAttributes** out, std::uint32_t initial_size);
HResult MFCreateMediaType(IMFMediaType** out);
// types points to type_count consecutive pointers, so the count must match the array. The
// descriptor array of MFCreatePresentationDescriptor follows the same rule.
HResult MFCreateStreamDescriptor(std::uint32_t stream_id, std::uint32_t type_count, IMFMediaType** types,
                                 IMFStreamDescriptor** out);
HResult MFCreatePresentationDescriptor(std::uint32_t count, IMFStreamDescriptor** descriptors,
                                       IMFPresentationDescriptor** out);
HResult MFCreateEventQueue(IMFMediaEventQueue** out);
HResult MFCreateMediaEvent(std::uint32_t type, const Guid& extended_type, HResult status,
                           const PropValue* value, IMFMediaEvent** out);
HResult MFCreateMemoryBuffer(std::uint32_t max_length, IMFMediaBuffer** out);
// Takes no buffer, time or duration, so the producer adds these with AddBuffer, SetSampleTime and
// SetSampleDuration before sending the sample on.
HResult MFCreateSample(IMFSample** out);
// The system clock in 100-nanosecond units (monotonic).
std::int64_t MFGetSystemTime();

} // namespace zevo::media_foundation
