/*
 * Runs a camera class from a registered library and passes its pictures to a v4l2 loopback device.
 * OpenedCamera finds the library through the registry, goes from class factory to activation
 * object, media source and stream, and then hands out one sample for each request. Camera keeps
 * the registration of a named camera for the current user. Starting it puts a thread on a loopback
 * device, and that thread opens an OpenedCamera of its own and writes samples until it is stopped
 * or a step fails.
 */
#include "zevo-platform/virtual_camera.hpp"

#include "zevo-platform/media_foundation.hpp"
#include "zevo-platform/registry.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace zevo::platform::virtual_camera {
namespace {

namespace mf = media_foundation;
using com::Ptr;

using GetClassObject = com::HResult (*)(const com::Guid*, const com::Guid*, void**);

std::string class_key(const com::Guid& clsid) {
    return "Software\\Classes\\CLSID\\" + com::guid_to_text(clsid);
}

std::string camera_key(const com::Guid& clsid) {
    return "Software\\Zevo\\VirtualCameras\\" + com::guid_to_text(clsid);
}

// Returns the unexpected part alone, so it can be returned directly from functions with different
// result types.
std::unexpected<std::string> failed(const char* step, com::HResult hr) {
    return fail(std::string(step) + " failed: " + com::hresult_text(hr));
}

// Takes events off a generator until one of `type` arrives; the events the
// source and stream queue are there by the time the call that made them
// returns, so an empty queue means the event will not come.
Result<Ptr<mf::IMFMediaEvent>> wait_event(mf::IMFMediaEventGenerator* generator, std::uint32_t type) {
    // Events of other types are taken off and dropped, so callers must wait for events in the
    // order in which they are queued.
    for (;;) {
        Ptr<mf::IMFMediaEvent> event;
        // Without the no-wait flag an empty queue would block; with it the call fails and ends the
        // loop.
        const com::HResult hr = generator->GetEvent(mf::event_flag_no_wait, event.put());
        if (!com::succeeded(hr))
            return failed("GetEvent", hr);
        std::uint32_t got = 0;
        event->GetType(&got);
        if (got == type)
            return event;
    }
}

// Gets the object out of an event's value and asks it for the wanted interface. QueryInterface
// gives the result a reference of its own, so it stays valid after the event is released.
template <typename T> Result<Ptr<T>> event_object(mf::IMFMediaEvent* event, const com::Guid& iid) {
    mf::PropValue value;
    event->GetValue(&value);
    const auto* object = std::get_if<Ptr<com::IUnknown>>(&value.value);
    Ptr<T> typed;
    // The order counts: the value may hold another kind, or a null pointer, and only after both
    // checks can the object be asked.
    if (object == nullptr || !*object || !com::succeeded((*object)->QueryInterface(iid, typed.put_void())))
        return fail("The event carries no object of the expected kind");
    return typed;
}

} // namespace

// Listed in the order in which they are obtained, each from the one before, and therefore released
// in reverse.
struct OpenedCamera::Parts {
    Ptr<com::IClassFactory> factory;
    Ptr<mf::IMFActivate> activate;
    Ptr<mf::IMFMediaSource> source;
    Ptr<mf::IMFMediaStream> stream;
};

std::optional<std::filesystem::path> find_class_server(const com::Guid& clsid) {
    const std::string key = class_key(clsid) + "\\InprocServer32";
    // The machine-wide entry wins over the user's. An empty path counts as no entry, so the search
    // goes on to the next hive.
    for (const auto hive : {registry::Hive::LocalMachine, registry::Hive::CurrentUser})
        if (auto path = registry::get_string(hive, key, ""); path && !path->empty())
            return std::filesystem::path(*path);
    return std::nullopt;
}

// The order of a directory listing is not defined, so with several loopback devices any one of
// them may be returned.
std::optional<std::filesystem::path> find_loopback_device() {
    std::error_code error;
    // With the error code, a folder that cannot be listed gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("video"))
            continue;
        // A device that cannot be opened for reading and writing is passed over, not reported.
        // O_CLOEXEC keeps the descriptor out of programs started meanwhile.
        const int fd = ::open(entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        v4l2_capability caps{};
        // The 13 characters compared are exactly "v4l2 loopback" (4 + 1 + 8), so a driver name
        // that goes on after them matches as well.
        const bool loopback =
            ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0 &&
            std::strncmp(reinterpret_cast<const char*>(caps.driver), "v4l2 loopback", 13) == 0;
        ::close(fd);
        if (loopback)
            return entry.path();
    }
    return std::nullopt;
}

OpenedCamera::OpenedCamera(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

Result<std::unique_ptr<OpenedCamera>> OpenedCamera::open(const com::Guid& clsid) {
    const auto library = find_class_server(clsid);
    if (!library)
        return fail("No camera library is registered for " + com::guid_to_text(clsid));
    // The library stays loaded for the life of the process: it never agrees
    // to be unloaded, and objects it made may outlive this camera.
    void* handle = dlopen(library->c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves the library's symbols while loading, so a missing one shows up here and
    // not in the middle of a later call.
    if (handle == nullptr)
        return fail("Could not load " + library->string() + ": " + dlerror());
    auto get_class_object = reinterpret_cast<GetClassObject>(dlsym(handle, "DllGetClassObject"));
    if (get_class_object == nullptr)
        return fail(library->string() + " has no DllGetClassObject");
    auto parts = std::make_unique<Parts>();
    if (const auto hr = get_class_object(&clsid, &com::iid_iclassfactory, parts->factory.put_void());
        !com::succeeded(hr)) {
        return failed("DllGetClassObject", hr);
    }
    if (const auto hr =
            parts->factory->CreateInstance(nullptr, mf::iid_imfactivate, parts->activate.put_void());
        !com::succeeded(hr)) {
        return failed("CreateInstance", hr);
    }
    if (const auto hr = parts->activate->ActivateObject(mf::iid_imfmediasource, parts->source.put_void());
        !com::succeeded(hr)) {
        return failed("ActivateObject", hr);
    }
    // Handed back to Start unchanged, so the source's own selection of streams applies.
    Ptr<mf::IMFPresentationDescriptor> descriptor;
    if (const auto hr = parts->source->CreatePresentationDescriptor(descriptor.put()); !com::succeeded(hr))
        return failed("CreatePresentationDescriptor", hr);
    if (const auto hr = parts->source->Start(descriptor.get(), nullptr, nullptr); !com::succeeded(hr))
        return failed("Start", hr);
    // Must come before the wait for the started event: wait_event drops what it does not look for,
    // and the new stream would be lost with it.
    auto new_stream = wait_event(parts->source.get(), mf::me_new_stream);
    if (!new_stream)
        return fail(new_stream.error());
    auto stream = event_object<mf::IMFMediaStream>(new_stream->get(), mf::iid_imfmediastream);
    if (!stream)
        return fail(stream.error());
    parts->stream = std::move(*stream);
    if (auto started = wait_event(parts->source.get(), mf::me_source_started); !started)
        return fail(started.error());
    return std::make_unique<OpenedCamera>(std::move(parts));
}

// Requests one sample and takes the one event that answers it. The bytes in the result are a view
// into the stream's buffer, so the caller must hold on to the sample's memory for as long as it
// reads them.
Result<Sample> OpenedCamera::next_sample() {
    if (const auto hr = parts_->stream->RequestSample(nullptr); !com::succeeded(hr))
        return failed("RequestSample", hr);
    auto event = wait_event(parts_->stream.get(), mf::me_media_sample);
    if (!event)
        return fail(event.error());
    auto sample = event_object<mf::IMFSample>(event->get(), mf::iid_imfsample);
    if (!sample)
        return fail(sample.error());
    Sample out;
    (*sample)->GetSampleTime(&out.time);
    (*sample)->GetSampleDuration(&out.duration);
    // Only the first buffer of the sample is read.
    Ptr<mf::IMFMediaBuffer> buffer;
    if (const auto hr = (*sample)->GetBufferByIndex(0, buffer.put()); !com::succeeded(hr))
        return failed("GetBufferByIndex", hr);
    std::uint8_t* data = nullptr;
    std::uint32_t length = 0;
    if (const auto hr = buffer->Lock(&data, nullptr, &length); !com::succeeded(hr))
        return failed("Lock", hr);
    // Read where the stream wrote it, as a program holding the sample would:
    // a 1080p picture is not copied once more for every sample.
    out.bytes = {data, length};
    // Deletes nothing itself: the deleter holds the buffer, so the lock and the reference last
    // until the final copy of memory is gone. Unlock has to come before the reference is given up.
    // The lambda is mutable because reset changes the captured pointer.
    out.memory = std::shared_ptr<const void>(data, [buffer = std::move(buffer)](const void*) mutable {
        buffer->Unlock();
        buffer.reset();
    });
    return out;
}

// The source is stopped and shut down while it is still referenced, then stream and source are let
// go, and only then is the activation object that made them shut down.
OpenedCamera::~OpenedCamera() {
    if (parts_->source) {
        parts_->source->Stop();
        parts_->source->Shutdown();
    }
    parts_->stream.reset();
    parts_->source.reset();
    if (parts_->activate)
        parts_->activate->ShutdownObject();
}

// Pulls samples on its own thread and writes them to the loopback device.
struct Camera::Feeder {
    // A jthread asks its function to stop and joins it when destroyed, so dropping the Feeder is
    // all it takes to end the feed.
    std::jthread thread;
};

namespace {

// Body of the feeder thread. A failure at any step ends it quietly, since start does not wait for
// the outcome. Its arguments are its own copies, so it reads no member of Camera.
void feed(std::stop_token stop, com::Guid clsid, std::filesystem::path device) {
    // Linux allows 15 characters for a thread name; this one has 11.
    pthread_setname_np(pthread_self(), "camera-feed");
    const int fd = ::open(device.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_OUTPUT;
    format.fmt.pix.width = 1920;
    format.fmt.pix.height = 1080;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUV420;
    format.fmt.pix.field = V4L2_FIELD_NONE;
    format.fmt.pix.bytesperline = 1920;
    // Size of one YUV 4:2:0 picture: 1920 * 1080 = 2073600 bytes of brightness plus two colour
    // planes of 960 * 540 = 518400 each, together 3110400.
    format.fmt.pix.sizeimage = 3'110'400;
    format.fmt.pix.colorspace = V4L2_COLORSPACE_SMPTE170M;
    // The format must be settled before the first write, because each write hands the device one
    // whole picture.
    if (ioctl(fd, VIDIOC_S_FMT, &format) == 0) {
        if (auto camera = OpenedCamera::open(clsid)) {
            // The request to stop is looked at between samples, so whoever stops the feed waits
            // for the sample in hand.
            while (!stop.stop_requested()) {
                auto sample = (*camera)->next_sample();
                // The sample goes out of scope at the end of each round, which unlocks its buffer
                // before the next one is requested.
                if (!sample || ::write(fd, sample->bytes.data(), sample->bytes.size()) < 0)
                    break;
            }
        }
    }
    ::close(fd);
}

} // namespace

Camera::Camera(std::string name, com::Guid clsid) : name_(std::move(name)), clsid_(clsid) {}

// Only registers the camera; no thread runs until start. The class is looked up before anything is
// written, so an unknown one leaves no key behind. Text that is no GUID gives e_invalidarg.
std::expected<std::unique_ptr<Camera>, com::HResult> Camera::create(const std::string& friendly_name,
                                                                    const std::string& source_id) {
    const auto clsid = com::guid_from_text(source_id);
    if (!clsid)
        return std::unexpected(com::e_invalidarg);
    if (!find_class_server(*clsid))
        return std::unexpected(com::hresult_from_win32(com::error_path_not_found));
    const std::string key = camera_key(*clsid);
    // The key must exist before a value can be set in it. Whichever of the two fails, and with
    // whatever code, the caller gets e_accessdenied.
    if (registry::create_key(registry::Hive::CurrentUser, key) != 0 ||
        registry::set_string(registry::Hive::CurrentUser, key, "FriendlyName", friendly_name) != 0) {
        return std::unexpected(com::e_accessdenied);
    }
    return std::make_unique<Camera>(friendly_name, *clsid);
}

// Success means that the class is registered, not that pictures flow: without a loopback device no
// thread is made and the result is the same. The class is looked up again because its entry may
// have gone since create.
com::HResult Camera::start() {
    if (!find_class_server(clsid_))
        return com::hresult_from_win32(com::error_path_not_found);
    // A feeder stays in place until stop, so a repeated start does not put a second thread on the
    // device.
    if (!feeder_) {
        if (auto device = find_loopback_device()) {
            feeder_ = std::make_unique<Feeder>();
            feeder_->thread = std::jthread(feed, clsid_, *device);
        }
    }
    return com::s_ok;
}

// Does nothing when no feeder exists, so remove and the destructor can call it after an earlier
// stop.
com::HResult Camera::stop() {
    feeder_.reset(); // requests stop and joins
    return com::s_ok;
}

// Ends the feed before the registration goes. A key that is already missing counts as removed, so
// a second call succeeds too. The entry of the camera class itself is left alone.
com::HResult Camera::remove() {
    stop();
    const auto error = registry::delete_tree(registry::Hive::CurrentUser, camera_key(clsid_));
    return error == 0 || error == com::error_file_not_found ? com::s_ok : com::hresult_from_win32(error);
}

// Ends the feed but keeps the registration, which only remove deletes.
Camera::~Camera() {
    stop();
}

} // namespace zevo::platform::virtual_camera
