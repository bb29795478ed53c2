/*
 * Delivers pictures on request. RequestSample waits until a frame period has passed since the last
 * sample, reads the frame file, copies the chosen picture into a new buffer and queues the sample
 * as an event, which the host collects through the event methods. Two locks keep separate things
 * apart: mutex_ guards the picture buffers, source_mutex_ the pointer back to the source. The
 * stream state and the last sample time are atomics, so they can be read without either lock.
 */
#include "zevo-mf/media_stream.hpp"

#include "zevo-mf/diag.hpp"
#include "zevo-mf/guids.hpp"
#include "zevo-mf/media_source.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

namespace zevo::mf {

// Everything is first set to 128, then the leading 2073600 bytes, the Y plane, to 16; the
// remaining 1036800 bytes of U and V keep 128.
std::vector<std::uint8_t> black_picture() {
    std::vector<std::uint8_t> black(sample_size, 128);
    std::fill_n(black.begin(), 1920 * 1080, std::uint8_t{16});
    return black;
}

// The byte count is optional: a null pointer is skipped, otherwise it is set to 0.
com::HResult ks_not_found(std::uint32_t* bytes_returned) {
    if (bytes_returned != nullptr)
        *bytes_returned = 0;
    return com::hresult_from_win32(com::error_not_found);
}

com::HResult MediaStream::make(MediaSource* source, mfp::IMFStreamDescriptor* descriptor,
                               std::shared_ptr<SharedFrame> frame, com::Ptr<MediaStream>* out) {
    com::Ptr<mfp::IMFMediaEventQueue> queue;
    if (const auto hr = mfp::MFCreateEventQueue(queue.put()); !com::succeeded(hr))
        return hr;
    auto* stream = new MediaStream();
    stream->queue_ = std::move(queue);
    // share() takes an additional reference, as the caller keeps its own. The source is stored
    // uncounted on the next line, because it owns this stream and a counted pointer would form a
    // cycle.
    stream->descriptor_ = com::Ptr<mfp::IMFStreamDescriptor>::share(descriptor);
    stream->source_ = source;
    stream->frame_ = std::move(frame);
    *out = com::Ptr<MediaStream>::adopt(stream);
    return com::s_ok;
}

std::span<const com::InterfaceId> MediaStream::interface_ids() const {
    static constexpr com::InterfaceId ids[] = {{com::iid_iunknown},
                                               {mfp::iid_imfmediaeventgenerator},
                                               {mfp::iid_imfmediastream},
                                               {mfp::iid_imfmediastream2},
                                               {mfp::iid_ikscontrol, 1}};
    return ids;
}

void MediaStream::on_unknown_interface(const com::Guid& iid) noexcept {
    diag::com_trace_qi_rejected("stream", &iid);
}

com::HResult MediaStream::GetEvent(std::uint32_t flags, mfp::IMFMediaEvent** event) noexcept {
    return queue_->GetEvent(flags, event);
}
com::HResult MediaStream::BeginGetEvent(mfp::IMFAsyncCallback* callback, com::IUnknown* state) noexcept {
    return queue_->BeginGetEvent(callback, state);
}
com::HResult MediaStream::EndGetEvent(mfp::IMFAsyncResult* result, mfp::IMFMediaEvent** event) noexcept {
    return queue_->EndGetEvent(result, event);
}
com::HResult MediaStream::QueueEvent(std::uint32_t type, const com::Guid& extended, com::HResult status,
                                     const mfp::PropValue* value) noexcept {
    return queue_->QueueEventParamVar(type, extended, status, value);
}

com::HResult MediaStream::GetMediaSource(mfp::IMFMediaSource** source) noexcept {
    if (source == nullptr)
        return com::e_pointer;
    std::lock_guard lock(source_mutex_);
    // The source's last reference may already be gone while its destructor waits for this lock in
    // clear_source(). try_add_ref then refuses, so a dying source is never handed out. On success
    // the added reference belongs to the caller.
    if (source_ == nullptr || !source_->try_add_ref()) {
        *source = nullptr;
        return com::e_fail;
    }
    *source = source_;
    return com::s_ok;
}

// Taking the lock makes the source's destructor wait for a GetMediaSource in progress, so the
// object stays valid while that call uses it.
void MediaStream::clear_source() {
    std::lock_guard lock(source_mutex_);
    source_ = nullptr;
}

com::HResult MediaStream::GetStreamDescriptor(mfp::IMFStreamDescriptor** descriptor) noexcept {
    if (descriptor == nullptr)
        return com::e_pointer;
    *descriptor = com::Ptr<mfp::IMFStreamDescriptor>(descriptor_).detach();
    return com::s_ok;
}

com::HResult MediaStream::queue_event(std::uint32_t type) {
    diag::trace("stream::queue_event met=" + std::to_string(type));
    return queue_->QueueEventParamVar(type, com::guid_null, com::s_ok, nullptr);
}

com::HResult MediaStream::SetStreamState(std::uint32_t state) noexcept {
    diag::trace("stream::SetStreamState " + std::to_string(state));
    state_.store(state);
    // A value that is neither running nor paused is announced as stopped, though state_ keeps it
    // exactly as given.
    const std::uint32_t event = state == mfp::stream_state_running  ? mfp::me_stream_started
                                : state == mfp::stream_state_paused ? mfp::me_stream_paused
                                                                    : mfp::me_stream_stopped;
    queue_->QueueEventParamVar(event, com::guid_null, com::s_ok, nullptr);
    return com::s_ok;
}

com::HResult MediaStream::GetStreamState(std::uint32_t* state) noexcept {
    if (state == nullptr)
        return com::e_pointer;
    *state = state_.load();
    return com::s_ok;
}

com::HResult MediaStream::RequestSample(com::IUnknown* token) noexcept {
    // Zero means no sample has been sent yet, so the first request is served without waiting.
    if (const std::int64_t last = last_sample_time_.load(); last != 0) {
        const std::int64_t elapsed = mfp::MFGetSystemTime() - last;
        // Times are in 100 ns units, so 10'000 make a millisecond. If the last sample was 10 ms
        // ago, elapsed is 100000, remaining is 233333 and the thread sleeps 23 ms. Less than a
        // millisecond is not waited for. The limit of 100 ms matters when the clock was set back,
        // which makes elapsed negative and remaining large. The sleep comes before the lock, so it
        // does not hold up other requests.
        if (elapsed <= frame_period - 1) {
            const std::int64_t remaining = frame_period - elapsed;
            if (remaining >= 10'000) {
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::min<std::int64_t>(remaining / 10'000, 100)));
            }
        }
    }

    com::Ptr<mfp::IMFSample> sample;
    {
        std::lock_guard lock(mutex_);
        std::vector<std::uint8_t>& read = spare_;
        // A failed read or a picture of another size leaves last_good_ untouched, so the previous
        // picture is repeated. After a good read the swap makes the new bytes last_good_ and
        // leaves the older buffer in spare_ for the next read. The first good read has nothing to
        // swap with, so it moves the buffer out and leaves spare_ empty.
        if (auto picture = frame_->read_latest(read);
            picture && picture->width == 1920 && picture->height == 1080) {
            if (last_good_)
                std::swap(*last_good_, read);
            else
                last_good_ = std::exchange(read, {});
        }
        std::vector<std::uint8_t> black;
        const std::uint8_t* payload = nullptr;
        std::uint32_t length = 0;
        if (last_good_) {
            payload = last_good_->data();
            // The smaller of the two sizes keeps the copy below within both the picture and the
            // buffer of sample_size bytes.
            length = static_cast<std::uint32_t>(std::min<std::size_t>(last_good_->size(), sample_size));
        } else {
            black = black_picture();
            payload = black.data();
            length = sample_size;
        }

        com::Ptr<mfp::IMFMediaBuffer> buffer;
        if (const auto hr = mfp::MFCreateMemoryBuffer(sample_size, buffer.put()); !com::succeeded(hr))
            return hr;
        std::uint8_t* data = nullptr;
        if (!com::succeeded(buffer->Lock(&data, nullptr, nullptr)) || data == nullptr)
            return com::e_fail;
        std::memcpy(data, payload, length);
        buffer->Unlock();
        // A new buffer counts as empty until its current length is set, however much was copied
        // into it.
        if (!com::succeeded(buffer->SetCurrentLength(length)))
            return com::e_fail;
        if (const auto hr = mfp::MFCreateSample(sample.put()); !com::succeeded(hr))
            return hr;
        if (!com::succeeded(sample->AddBuffer(buffer.get())))
            return com::e_fail;
        const std::int64_t now = mfp::MFGetSystemTime();
        sample->SetSampleTime(now);
        sample->SetSampleDuration(frame_period);
        // Stored only once the sample is complete, so a request that failed earlier does not delay
        // the next one.
        last_sample_time_.store(now);
    }
    // The token travels back on the sample, which lets the host match it to its request.
    if (token != nullptr)
        sample->SetUnknown(mf_sample_extension_token, token);
    return queue_->QueueEventParamUnk(mfp::me_media_sample, com::guid_null, com::s_ok, sample.get());
}

com::HResult MediaStream::KsProperty(void*, std::uint32_t, void*, std::uint32_t,
                                     std::uint32_t* returned) noexcept {
    return ks_not_found(returned);
}
com::HResult MediaStream::KsMethod(void*, std::uint32_t, void*, std::uint32_t,
                                   std::uint32_t* returned) noexcept {
    return ks_not_found(returned);
}
com::HResult MediaStream::KsEvent(void*, std::uint32_t, void*, std::uint32_t,
                                  std::uint32_t* returned) noexcept {
    return ks_not_found(returned);
}

} // namespace zevo::mf
