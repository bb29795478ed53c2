// The camera's media source: a live source with one I420 1920x1080 30 fps
// stream fed from the frame file. It answers its host's questions about
// itself, turns Start and Stop into the expected events, and declines the
// optional camera features.
#pragma once

#include "zevo-mf/media_stream.hpp"
#include "zevo-platform/media_foundation.hpp"

namespace zevo::mf {

// The only media type the source offers.
com::HResult make_i420_1080p30(mfp::IMFMediaType** out);

// Ownership runs one way: the source holds a reference to its stream, and the stream has only a
// raw pointer back, which the destructor clears. A counted pointer in both directions would keep
// the two alive for good. The methods use the members without null checks, relying on make() to
// have filled them before anyone gets the object.
class MediaSource final : public com::RefCounted<mfp::IMFMediaSource2, mfp::IMFGetService, mfp::IKsControl,
                                                 mfp::IMFRealTimeClientEx, mfp::IMFExtendedCameraController> {
public:
    // Opens the frame file and builds the source with its stream.
    static com::HResult make(com::Ptr<MediaSource>* out);

    // With several interface bases, a conversion to an untyped or IUnknown pointer needs one of
    // them named; this names the first.
    mfp::IMFMediaSource2* primary() { return this; }

    // These act on the source's own events; the stream has the same four methods over a separate
    // queue.
    com::HResult GetEvent(std::uint32_t flags, mfp::IMFMediaEvent** event) noexcept override;
    com::HResult BeginGetEvent(mfp::IMFAsyncCallback* callback, com::IUnknown* state) noexcept override;
    com::HResult EndGetEvent(mfp::IMFAsyncResult* result, mfp::IMFMediaEvent** event) noexcept override;
    com::HResult QueueEvent(std::uint32_t type, const com::Guid& extended, com::HResult status,
                            const mfp::PropValue* value) noexcept override;

    com::HResult GetCharacteristics(std::uint32_t* characteristics) noexcept override;
    com::HResult CreatePresentationDescriptor(mfp::IMFPresentationDescriptor** descriptor) noexcept override;
    // None of the three parameters affects the outcome.
    com::HResult Start(mfp::IMFPresentationDescriptor* descriptor, const com::Guid* time_format,
                       const mfp::PropValue* start_position) noexcept override;
    com::HResult Stop() noexcept override;
    com::HResult Pause() noexcept override;
    com::HResult Shutdown() noexcept override;

    // The attribute getters return a counted pointer to the stored object, so the caller must
    // release it, and changes made through it are seen by later callers.
    com::HResult GetSourceAttributes(mfp::IMFAttributes** attributes) noexcept override;
    com::HResult GetStreamAttributes(std::uint32_t stream_id,
                                     mfp::IMFAttributes** attributes) noexcept override;
    com::HResult SetD3DManager(com::IUnknown* manager) noexcept override;
    com::HResult SetMediaType(std::uint32_t stream_id, mfp::IMFMediaType* type) noexcept override;

    com::HResult GetService(const com::Guid& service, const com::Guid& iid, void** out) noexcept override;

    // The three kernel-streaming calls give the same not-found answer and report zero bytes
    // returned.
    com::HResult KsProperty(void*, std::uint32_t, void*, std::uint32_t,
                            std::uint32_t* returned) noexcept override;
    com::HResult KsMethod(void*, std::uint32_t, void*, std::uint32_t,
                          std::uint32_t* returned) noexcept override;
    com::HResult KsEvent(void*, std::uint32_t, void*, std::uint32_t,
                         std::uint32_t* returned) noexcept override;

    com::HResult RegisterThreadsEx(std::uint32_t* task_index, std::string_view class_name,
                                   std::int32_t base_priority) noexcept override;
    com::HResult UnregisterThreads() noexcept override;
    com::HResult SetWorkQueueEx(std::uint32_t work_queue, std::int32_t base_priority) noexcept override;

    com::HResult GetExtendedCameraControl(std::uint32_t stream_index, std::uint64_t property_id,
                                          com::IUnknown** control) noexcept override;

private:
    // Private, so that objects come from make() and are destroyed through their reference count.
    MediaSource() = default;
    ~MediaSource() override;

    std::span<const com::InterfaceId> interface_ids() const override;
    void on_unknown_interface(const com::Guid& iid) noexcept override;

    // Carries the stream announcement and the source's started and stopped events; media samples
    // go through the stream's queue.
    com::Ptr<mfp::IMFMediaEventQueue> queue_;
    com::Ptr<mfp::IMFPresentationDescriptor> presentation_;
    // Null only until the last step of make().
    com::Ptr<MediaStream> stream_;
    com::Ptr<mfp::IMFAttributes> source_attributes_;
    // Holds the stream id, category and frame source type set in make().
    com::Ptr<mfp::IMFAttributes> stream_attributes_;
};

} // namespace zevo::mf
