// The camera's one video stream: answers every sample request with the newest
// clean 1920x1080 picture of the frame file, else the last good one, else
// black, paced to 30 samples a second and stamped with the system clock.
#pragma once

#include "zevo-core/shared_frame.hpp"
#include "zevo-platform/media_foundation.hpp"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zevo::mf {

namespace mfp = media_foundation;
class MediaSource;

inline constexpr std::int64_t frame_period = 333'333; // 100 ns units
inline constexpr std::uint32_t sample_size = 3'110'400;

// 1920x1080 I420 black: Y 16, U and V 128.
std::vector<std::uint8_t> black_picture();

class MediaStream final : public com::RefCounted<mfp::IMFMediaStream2, mfp::IKsControl> {
public:
    static com::HResult make(MediaSource* source, mfp::IMFStreamDescriptor* descriptor,
                             std::shared_ptr<SharedFrame> frame, com::Ptr<MediaStream>* out);

    com::HResult GetEvent(std::uint32_t flags, mfp::IMFMediaEvent** event) noexcept override;
    com::HResult BeginGetEvent(mfp::IMFAsyncCallback* callback, com::IUnknown* state) noexcept override;
    com::HResult EndGetEvent(mfp::IMFAsyncResult* result, mfp::IMFMediaEvent** event) noexcept override;
    com::HResult QueueEvent(std::uint32_t type, const com::Guid& extended, com::HResult status,
                            const mfp::PropValue* value) noexcept override;

    com::HResult GetMediaSource(mfp::IMFMediaSource** source) noexcept override;
    com::HResult GetStreamDescriptor(mfp::IMFStreamDescriptor** descriptor) noexcept override;
    com::HResult RequestSample(com::IUnknown* token) noexcept override;
    com::HResult SetStreamState(std::uint32_t state) noexcept override;
    com::HResult GetStreamState(std::uint32_t* state) noexcept override;

    com::HResult KsProperty(void*, std::uint32_t, void*, std::uint32_t,
                            std::uint32_t* returned) noexcept override;
    com::HResult KsMethod(void*, std::uint32_t, void*, std::uint32_t,
                          std::uint32_t* returned) noexcept override;
    com::HResult KsEvent(void*, std::uint32_t, void*, std::uint32_t,
                         std::uint32_t* returned) noexcept override;

    // Queues a stream-level event with no value (Start and Stop of the source).
    com::HResult queue_event(std::uint32_t type);
    // Called by the source as it goes.
    void clear_source();

private:
    MediaStream() = default;
    ~MediaStream() override = default;

    std::span<const com::InterfaceId> interface_ids() const override;
    void on_unknown_interface(const com::Guid& iid) noexcept override;

    com::Ptr<mfp::IMFMediaEventQueue> queue_;
    com::Ptr<mfp::IMFStreamDescriptor> descriptor_;
    std::mutex source_mutex_;
    MediaSource* source_ = nullptr;
    std::shared_ptr<SharedFrame> frame_;
    std::atomic<std::uint32_t> state_{mfp::stream_state_stopped};
    std::atomic<std::int64_t> last_sample_time_{0};
    std::mutex mutex_;
    std::optional<std::vector<std::uint8_t>> last_good_;
    // The buffer the next read goes into: the one a good read replaced, so
    // that a request neither allocates nor clears a picture's worth of bytes.
    std::vector<std::uint8_t> spare_;
};

// The answer of every kernel-streaming call: nothing there.
com::HResult ks_not_found(std::uint32_t* bytes_returned);

} // namespace zevo::mf
