/*
 * Builds the camera's source and answers the host's calls on it. make() creates the event queue,
 * the media type and the descriptors, opens the frame file, and only then creates the source and
 * its stream, so a failure at any step leaves no half-built object behind. After that the source
 * mostly hands out stored objects: events pass through its queue, while pictures are delivered by
 * the MediaStream through a queue of its own. Start and Stop announce the change on both queues.
 * Optional features are either accepted without effect or declined.
 */
#include "zevo-mf/media_source.hpp"

#include "zevo-core/shared_frame.hpp"
#include "zevo-mf/diag.hpp"
#include "zevo-mf/guids.hpp"

#include <string>

namespace zevo::mf {

namespace {
// Packs two 32-bit values into one attribute, the first in the upper half: 1920 and 1080 become
// 0x0000078000000438.
constexpr std::uint64_t pair64(std::uint32_t high, std::uint32_t low) {
    return (std::uint64_t{high} << 32) | low;
}
} // namespace

com::HResult make_i420_1080p30(mfp::IMFMediaType** out) {
    com::Ptr<mfp::IMFMediaType> type;
    if (const auto hr = mfp::MFCreateMediaType(type.put()); !com::succeeded(hr))
        return hr;
    type->SetGUID(mf_mt_major_type, mf_mediatype_video);
    type->SetGUID(mf_mt_subtype, mf_videoformat_i420);
    type->SetUINT64(mf_mt_frame_size, pair64(1920, 1080));
    type->SetUINT64(mf_mt_frame_rate, pair64(30, 1));
    type->SetUINT64(mf_mt_pixel_aspect_ratio, pair64(1, 1));
    type->SetUINT32(mf_mt_interlace_mode, 2);
    // One row of the Y plane: 1920 pixels of one byte each.
    type->SetUINT32(mf_mt_default_stride, 1920);
    type->SetUINT32(mf_mt_all_samples_independent, 1);
    type->SetUINT32(mf_mt_fixed_size_samples, 1);
    // All three planes together: 1920 * 1080 = 2073600 bytes of Y plus two planes of 960 * 540 =
    // 518400 bytes give 3110400. MediaStream allocates its buffers from the same constant, so the
    // two agree.
    type->SetUINT32(mf_mt_sample_size, sample_size);
    *out = type.detach();
    return com::s_ok;
}

// *out is assigned only at the very end. Until then local smart pointers own everything, so each
// early return releases what was built so far.
com::HResult MediaSource::make(com::Ptr<MediaSource>* out) {
    com::Ptr<mfp::IMFMediaEventQueue> queue;
    if (const auto hr = mfp::MFCreateEventQueue(queue.put()); !com::succeeded(hr))
        return hr;
    com::Ptr<mfp::IMFMediaType> type;
    if (const auto hr = make_i420_1080p30(type.put()); !com::succeeded(hr))
        return hr;
    com::Ptr<mfp::IMFStreamDescriptor> descriptor;
    mfp::IMFMediaType* types[] = {type.get()};
    if (const auto hr = mfp::MFCreateStreamDescriptor(0, 1, types, descriptor.put()); !com::succeeded(hr))
        return hr;
    com::Ptr<mfp::IMFMediaTypeHandler> handler;
    if (const auto hr = descriptor->GetMediaTypeHandler(handler.put()); !com::succeeded(hr))
        return hr;
    // The descriptor lists the type, but a current one must be chosen too, so that the host finds
    // the stream already configured.
    if (const auto hr = handler->SetCurrentMediaType(type.get()); !com::succeeded(hr))
        return hr;
    com::Ptr<mfp::IMFPresentationDescriptor> presentation;
    mfp::IMFStreamDescriptor* streams[] = {descriptor.get()};
    if (const auto hr = mfp::MFCreatePresentationDescriptor(1, streams, presentation.put());
        !com::succeeded(hr)) {
        return hr;
    }
    // The argument is the index in the streams array, not a stream id. It makes the stream
    // selected from the outset.
    presentation->SelectStream(0);

    auto path = shared_frame::frame_path();
    if (!path) {
        // Failing to find the path is reported as access denied whatever the reason; the trace
        // line keeps the actual text. A failure to open the file, below, keeps its own error code.
        diag::trace("frame buffer OPEN FAILED: " + path.error());
        return com::e_accessdenied;
    }
    auto frame = SharedFrame::open(*path);
    if (!frame) {
        const com::HResult hr = com::hresult_from_errno(frame.error().code);
        diag::trace("frame buffer OPEN FAILED: " + com::hresult_text(hr) + " " + frame.error().message);
        return hr;
    }
    diag::trace("frame buffer opened OK");

    com::Ptr<mfp::IMFAttributes> source_attributes;
    // The count is only the initial room in the store, not a limit. No attribute is set here, so
    // the source's store starts out empty.
    if (const auto hr = mfp::MFCreateAttributes(source_attributes.put(), 2); !com::succeeded(hr))
        return hr;
    com::Ptr<mfp::IMFAttributes> stream_attributes;
    if (const auto hr = mfp::MFCreateAttributes(stream_attributes.put(), 4); !com::succeeded(hr))
        return hr;
    // Must equal the stream id given to MFCreateStreamDescriptor above, which is 0 as well.
    stream_attributes->SetUINT32(mf_devicestream_stream_id, 0);
    stream_attributes->SetGUID(mf_devicestream_stream_category, pinname_video_capture);
    stream_attributes->SetUINT32(mf_devicestream_attribute_framesource_types, 1);

    // adopt() takes over the reference the new object starts with. The stream is made last because
    // it needs the source's address; if that fails, the source is destroyed again with stream_
    // still null.
    auto source = com::Ptr<MediaSource>::adopt(new MediaSource());
    source->queue_ = std::move(queue);
    source->presentation_ = std::move(presentation);
    source->source_attributes_ = std::move(source_attributes);
    source->stream_attributes_ = std::move(stream_attributes);
    if (const auto hr =
            MediaStream::make(source.get(), descriptor.get(), std::move(*frame), &source->stream_);
        !com::succeeded(hr)) {
        return hr;
    }
    *out = std::move(source);
    return com::s_ok;
}

// The host may hold the stream longer than the source. Clearing the stream's raw back pointer
// makes a later GetMediaSource fail cleanly instead of reaching a destroyed object. stream_ is
// null when make() failed before the stream existed.
MediaSource::~MediaSource() {
    if (stream_)
        stream_->clear_source();
}

std::span<const com::InterfaceId> MediaSource::interface_ids() const {
    // The numbers match the positions of the bases in the class's RefCounted list, counted from 0;
    // entries without one belong to IMFMediaSource2, the first base. Reordering the bases means
    // changing this table too.
    static constexpr com::InterfaceId ids[] = {{com::iid_iunknown},
                                               {mfp::iid_imfmediaeventgenerator},
                                               {mfp::iid_imfmediasource},
                                               {mfp::iid_imfmediasourceex},
                                               {mfp::iid_imfmediasource2},
                                               {mfp::iid_imfgetservice, 1},
                                               {mfp::iid_ikscontrol, 2},
                                               {mfp::iid_imfrealtimeclientex, 3},
                                               {mfp::iid_imfextendedcameracontroller, 4}};
    return ids;
}

void MediaSource::on_unknown_interface(const com::Guid& iid) noexcept {
    diag::com_trace_qi_rejected("source", &iid);
}

// The four event methods pass straight through to the source's queue, which does the waiting and
// the callbacks.
com::HResult MediaSource::GetEvent(std::uint32_t flags, mfp::IMFMediaEvent** event) noexcept {
    return queue_->GetEvent(flags, event);
}
com::HResult MediaSource::BeginGetEvent(mfp::IMFAsyncCallback* callback, com::IUnknown* state) noexcept {
    return queue_->BeginGetEvent(callback, state);
}
com::HResult MediaSource::EndGetEvent(mfp::IMFAsyncResult* result, mfp::IMFMediaEvent** event) noexcept {
    return queue_->EndGetEvent(result, event);
}
com::HResult MediaSource::QueueEvent(std::uint32_t type, const com::Guid& extended, com::HResult status,
                                     const mfp::PropValue* value) noexcept {
    return queue_->QueueEventParamVar(type, extended, status, value);
}

com::HResult MediaSource::GetCharacteristics(std::uint32_t* characteristics) noexcept {
    diag::trace("source::GetCharacteristics");
    if (characteristics == nullptr)
        return com::e_pointer;
    *characteristics = mfp::source_is_live;
    return com::s_ok;
}

// The temporary smart pointer holds a reference of its own, which detach() passes to the caller,
// while presentation_ keeps the source's. Each call hands out the same descriptor object.
com::HResult MediaSource::CreatePresentationDescriptor(mfp::IMFPresentationDescriptor** descriptor) noexcept {
    if (descriptor == nullptr)
        return com::e_pointer;
    diag::trace("source::CreatePresentationDescriptor");
    *descriptor = com::Ptr<mfp::IMFPresentationDescriptor>(presentation_).detach();
    return com::s_ok;
}

// The arguments are ignored: a live source has no position to start from. The stream is announced
// first, because the host obtains it from that event, and the started events follow. The cast
// picks one base of the stream to pass as the event's object.
com::HResult MediaSource::Start(mfp::IMFPresentationDescriptor*, const com::Guid*,
                                const mfp::PropValue*) noexcept {
    diag::trace("source::Start");
    queue_->QueueEventParamUnk(mfp::me_new_stream, com::guid_null, com::s_ok,
                               static_cast<mfp::IMFMediaStream2*>(stream_.get()));
    stream_->queue_event(mfp::me_stream_started);
    queue_->QueueEventParamVar(mfp::me_source_started, com::guid_null, com::s_ok, nullptr);
    return com::s_ok;
}

com::HResult MediaSource::Stop() noexcept {
    stream_->queue_event(mfp::me_stream_stopped);
    queue_->QueueEventParamVar(mfp::me_source_stopped, com::guid_null, com::s_ok, nullptr);
    return com::s_ok;
}

// Declined, in keeping with GetCharacteristics, which reports the live flag alone.
com::HResult MediaSource::Pause() noexcept {
    return com::e_notimpl;
}

com::HResult MediaSource::Shutdown() noexcept {
    queue_->Shutdown();
    return com::s_ok;
}

com::HResult MediaSource::GetSourceAttributes(mfp::IMFAttributes** attributes) noexcept {
    diag::trace("source::GetSourceAttributes");
    if (attributes == nullptr)
        return com::e_pointer;
    *attributes = com::Ptr<mfp::IMFAttributes>(source_attributes_).detach();
    return com::s_ok;
}

// The stream id is not looked at, as the source has one stream and one set of attributes for it.
com::HResult MediaSource::GetStreamAttributes(std::uint32_t, mfp::IMFAttributes** attributes) noexcept {
    diag::trace("source::GetStreamAttributes");
    if (attributes == nullptr)
        return com::e_pointer;
    *attributes = com::Ptr<mfp::IMFAttributes>(stream_attributes_).detach();
    return com::s_ok;
}

// No device manager is kept: the stream builds its samples in plain memory buffers.
com::HResult MediaSource::SetD3DManager(com::IUnknown*) noexcept {
    diag::trace("source::SetD3DManager -> E_NOTIMPL");
    return com::e_notimpl;
}

com::HResult MediaSource::SetMediaType(std::uint32_t stream_id, mfp::IMFMediaType*) noexcept {
    diag::trace("source::SetMediaType stream_id=" + std::to_string(stream_id));
    return com::s_ok;
}

com::HResult MediaSource::GetService(const com::Guid&, const com::Guid& iid, void** out) noexcept {
    // The service id is ignored and the request treated as an ordinary interface query. Whatever
    // error that gives, the caller sees the unsupported service code.
    return com::succeeded(QueryInterface(iid, out)) ? com::s_ok : mfp::mf_e_unsupported_service;
}

com::HResult MediaSource::KsProperty(void*, std::uint32_t, void*, std::uint32_t,
                                     std::uint32_t* returned) noexcept {
    return ks_not_found(returned);
}
com::HResult MediaSource::KsMethod(void*, std::uint32_t, void*, std::uint32_t,
                                   std::uint32_t* returned) noexcept {
    return ks_not_found(returned);
}
com::HResult MediaSource::KsEvent(void*, std::uint32_t, void*, std::uint32_t,
                                  std::uint32_t* returned) noexcept {
    return ks_not_found(returned);
}

// Neither the source nor its stream starts threads or queues work items, so this call and the two
// after it have nothing to apply and simply succeed.
com::HResult MediaSource::RegisterThreadsEx(std::uint32_t*, std::string_view, std::int32_t) noexcept {
    diag::trace("source::RegisterThreadsEx");
    return com::s_ok;
}
com::HResult MediaSource::UnregisterThreads() noexcept {
    return com::s_ok;
}
com::HResult MediaSource::SetWorkQueueEx(std::uint32_t, std::int32_t) noexcept {
    diag::trace("source::SetWorkQueueEx");
    return com::s_ok;
}

// The output is nulled before the refusal, so a caller that overlooks the error code does not pick
// up a stale pointer.
com::HResult MediaSource::GetExtendedCameraControl(std::uint32_t stream_index, std::uint64_t property_id,
                                                   com::IUnknown** control) noexcept {
    diag::trace("source::GetExtendedCameraControl stream=" + std::to_string(stream_index) +
                " property=" + std::to_string(property_id));
    if (control == nullptr)
        return com::e_pointer;
    *control = nullptr;
    return com::e_notimpl;
}

} // namespace zevo::mf
