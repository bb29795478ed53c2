/*
 * Tests MediaSource and MfActivate by direct calls, without loading a copy of the library. For
 * starting and stopping, a test calls the source, then empties the event queues with drain() and
 * compares the event types in order. The stream is not created by the tests but taken from the
 * payload of the source's first event. Failures are reached by pointing ZEVO_FRAME_PATH at a path
 * that cannot be opened.
 */
#include "fixture.hpp"

#include "zevo-mf/activate.hpp"
#include "zevo-mf/guids.hpp"
#include "zevo-mf/media_source.hpp"

#include <fstream>

namespace mfp = zevo::media_foundation;
namespace com = zevo::com;
namespace mf = zevo::mf;
using mf::testing::CameraTest;

namespace {

// Takes events until GetEvent returns something other than S_OK. The no-wait flag makes an empty
// queue end the loop instead of blocking it. A queue that was shut down ends it too, so an empty
// result does not tell the two apart. Payloads, when wanted, are added to values at the same pace
// as the types, so equal indexes belong together if values starts empty.
std::vector<std::uint32_t> drain(mfp::IMFMediaEventGenerator* generator,
                                 std::vector<mfp::PropValue>* values = nullptr) {
    std::vector<std::uint32_t> types;
    for (;;) {
        com::Ptr<mfp::IMFMediaEvent> event;
        if (generator->GetEvent(mfp::event_flag_no_wait, event.put()) != com::s_ok)
            return types;
        std::uint32_t type = 0;
        event->GetType(&type);
        types.push_back(type);
        if (values != nullptr) {
            values->emplace_back();
            event->GetValue(&values->back());
        }
    }
}

// A failure is only recorded here, so callers check the pointer before they use it.
com::Ptr<mf::MediaSource> make_source() {
    com::Ptr<mf::MediaSource> source;
    EXPECT_EQ(mf::MediaSource::make(&source), com::s_ok);
    return source;
}

} // namespace

TEST_F(CameraTest, SourceDescribesItself) {
    auto source = make_source();
    ASSERT_TRUE(source);
    std::uint32_t characteristics = 0;
    EXPECT_EQ(source->GetCharacteristics(&characteristics), com::s_ok);
    EXPECT_EQ(characteristics, 1u);
    EXPECT_EQ(source->GetCharacteristics(nullptr), com::e_pointer);

    com::Ptr<mfp::IMFPresentationDescriptor> a, b;
    EXPECT_EQ(source->CreatePresentationDescriptor(a.put()), com::s_ok);
    EXPECT_EQ(source->CreatePresentationDescriptor(b.put()), com::s_ok);
    // Both calls hand out one shared descriptor, not copies, so a change made through one pointer
    // shows through the other.
    EXPECT_EQ(a.get(), b.get());
    bool selected = false;
    com::Ptr<mfp::IMFStreamDescriptor> stream;
    ASSERT_EQ(a->GetStreamDescriptorByIndex(0, &selected, stream.put()), com::s_ok);
    EXPECT_TRUE(selected);
    com::Ptr<mfp::IMFMediaTypeHandler> handler;
    stream->GetMediaTypeHandler(handler.put());
    com::Ptr<mfp::IMFMediaType> type;
    ASSERT_EQ(handler->GetCurrentMediaType(type.put()), com::s_ok);
    com::Guid subtype;
    std::uint64_t size = 0, rate = 0;
    std::uint32_t sample_size = 0, count = 0;
    type->GetGUID(mf::mf_mt_subtype, &subtype);
    type->GetUINT64(mf::mf_mt_frame_size, &size);
    type->GetUINT64(mf::mf_mt_frame_rate, &rate);
    type->GetUINT32(mf::mf_mt_sample_size, &sample_size);
    type->GetCount(&count);
    EXPECT_EQ(subtype, mf::mf_videoformat_i420);
    // Two 32-bit numbers share one 64-bit attribute: width in the high half and height in the low.
    // The frame rate is packed the same way, 30 over 1.
    EXPECT_EQ(size, (std::uint64_t{1920} << 32) | 1080);
    EXPECT_EQ(rate, (std::uint64_t{30} << 32) | 1);
    // An I420 frame has 1920 x 1080 = 2,073,600 luma bytes and two quarter-size chroma planes of
    // 518,400 each, together 3,110,400.
    EXPECT_EQ(sample_size, 3'110'400u);
    // Counts all attributes of the type, so adding or dropping one in the source means changing
    // this number.
    EXPECT_EQ(count, 10u);

    com::Ptr<mfp::IMFAttributes> attributes;
    // The stream's own identifier is 0, yet asking with 7 succeeds: the id is not used to refuse
    // the call.
    EXPECT_EQ(source->GetStreamAttributes(7, attributes.put()), com::s_ok);
    com::Guid category;
    std::uint32_t types = 0;
    attributes->GetGUID(mf::mf_devicestream_stream_category, &category);
    attributes->GetUINT32(mf::mf_devicestream_attribute_framesource_types, &types);
    EXPECT_EQ(category, mf::pinname_video_capture);
    EXPECT_EQ(types, 1u);
    com::Ptr<mfp::IMFAttributes> source_attributes;
    EXPECT_EQ(source->GetSourceAttributes(source_attributes.put()), com::s_ok);
    source_attributes->GetCount(&count);
    // Having no source attributes is reported as an empty store, not as an error.
    EXPECT_EQ(count, 0u);
}

TEST_F(CameraTest, SourceDeclinesOptionalFeatures) {
    auto source = make_source();
    ASSERT_TRUE(source);
    EXPECT_EQ(source->Pause(), com::e_notimpl);
    // The refused Pause must not leave an event behind.
    EXPECT_TRUE(drain(source.get()).empty());
    EXPECT_EQ(source->SetD3DManager(nullptr), com::e_notimpl);
    EXPECT_EQ(source->SetMediaType(0, nullptr), com::s_ok);

    com::Ptr<mfp::IKsControl> ks;
    // A made-up service id still yields the control interface, whose property and method calls are
    // then turned down.
    EXPECT_EQ(source->GetService(*com::guid_from_text("{12345678-0000-0000-0000-000000000000}"),
                                 mfp::iid_ikscontrol, ks.put_void()),
              com::s_ok);
    std::uint32_t returned = 99;
    EXPECT_EQ(ks->KsProperty(nullptr, 0, nullptr, 0, &returned), com::hresult(0x80070490));
    // Starts at 99, so the zero shows that the refused call still wrote the count. KsMethod below
    // must also cope with a null count pointer.
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(ks->KsMethod(nullptr, 0, nullptr, 0, nullptr), com::hresult(0x80070490));
    void* stream = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(source->GetService(com::guid_null, mfp::iid_imfmediastream, &stream),
              mfp::mf_e_unsupported_service);
    // A null out-pointer gives the unsupported-service code here, not E_POINTER as in
    // GetExtendedCameraControl below.
    EXPECT_EQ(source->GetService(com::guid_null, mfp::iid_ikscontrol, nullptr),
              mfp::mf_e_unsupported_service);

    com::IUnknown* control = reinterpret_cast<com::IUnknown*>(0x1);
    EXPECT_EQ(source->GetExtendedCameraControl(0, 5, &control), com::e_notimpl);
    EXPECT_EQ(control, nullptr);
    EXPECT_EQ(source->GetExtendedCameraControl(0, 5, nullptr), com::e_pointer);

    com::Ptr<mfp::IMFRealTimeClientEx> realtime;
    ASSERT_EQ(source->QueryInterface(mfp::iid_imfrealtimeclientex, realtime.put_void()), com::s_ok);
    EXPECT_EQ(realtime->RegisterThreadsEx(nullptr, "Capture", 0), com::s_ok);
    EXPECT_EQ(realtime->SetWorkQueueEx(3, 0), com::s_ok);
    void* none = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(source->QueryInterface(mfp::iid_imfsample, &none), com::e_nointerface);
    EXPECT_EQ(none, nullptr);
}

TEST_F(CameraTest, StartAnnouncesTheStreamInOrder) {
    auto source = make_source();
    ASSERT_TRUE(source);
    ASSERT_EQ(source->Start(nullptr, nullptr, nullptr), com::s_ok);
    std::vector<mfp::PropValue> values;
    // The order matters to a client: the first event carries the stream object, which it needs
    // before it hears that the source has started.
    EXPECT_EQ(drain(source.get(), &values),
              (std::vector<std::uint32_t>{mfp::me_new_stream, mfp::me_source_started}));
    ASSERT_EQ(values.size(), 2u);
    const auto* object = std::get_if<com::Ptr<com::IUnknown>>(&values[0].value);
    ASSERT_TRUE(object && *object);
    com::Ptr<mfp::IMFMediaStream2> stream;
    ASSERT_EQ((*object)->QueryInterface(mfp::iid_imfmediastream2, stream.put_void()), com::s_ok);
    // The stream has a queue of its own, so draining the source has not taken this event.
    EXPECT_EQ(drain(stream.get()), (std::vector<std::uint32_t>{mfp::me_stream_started}));

    // A second Start announces the stream as new again.
    source->Start(nullptr, nullptr, nullptr);
    EXPECT_EQ(drain(source.get()), (std::vector<std::uint32_t>{mfp::me_new_stream, mfp::me_source_started}));
    EXPECT_EQ(source->Stop(), com::s_ok);
    EXPECT_EQ(drain(source.get()), (std::vector<std::uint32_t>{mfp::me_source_stopped}));
    // The stream was not drained after the second Start, so that start's event comes out ahead of
    // the stop.
    EXPECT_EQ(drain(stream.get()),
              (std::vector<std::uint32_t>{mfp::me_stream_started, mfp::me_stream_stopped}));

    EXPECT_EQ(source->Shutdown(), com::s_ok);
    com::Ptr<mfp::IMFMediaEvent> event;
    // Shutdown closes the source's event queue, which GetEvent and QueueEvent both report, while
    // Start still answers S_OK.
    EXPECT_EQ(source->GetEvent(mfp::event_flag_no_wait, event.put()), mfp::mf_e_shutdown);
    EXPECT_EQ(source->Start(nullptr, nullptr, nullptr), com::s_ok);
    EXPECT_EQ(source->QueueEvent(1, com::guid_null, com::s_ok, nullptr), mfp::mf_e_shutdown);
    // The stream itself keeps working after the source's shutdown.
    EXPECT_EQ(stream->RequestSample(nullptr), com::s_ok);
}

TEST_F(CameraTest, SourceCreationFailsWithoutAFrameFile) {
    // The frame path runs through this plain file as if it were a folder, hence the path-not-found
    // code below.
    std::ofstream(root_ / "blocker") << "x";
    set("ZEVO_FRAME_PATH", (root_ / "blocker" / "frame.bin").string());
    com::Ptr<mf::MediaSource> source;
    EXPECT_EQ(mf::MediaSource::make(&source), com::hresult_from_win32(com::error_path_not_found));
    // A failed make() must leave the caller's pointer empty.
    EXPECT_FALSE(source);
}

TEST_F(CameraTest, ActivationSharesOneSource) {
    com::Ptr<mf::MfActivate> activate;
    ASSERT_EQ(mf::MfActivate::make(&activate), com::s_ok);
    EXPECT_EQ(activate->ShutdownObject(), com::s_ok); // never activated

    EXPECT_EQ(activate->SetUINT32(mf::mf_devicestream_stream_id, 42), com::s_ok);
    std::uint32_t value = 0, count = 0;
    EXPECT_EQ(activate->GetUINT32(mf::mf_devicestream_stream_id, &value), com::s_ok);
    EXPECT_EQ(value, 42u);
    activate->GetCount(&count);
    // The one attribute is the id set above, so a new activation object starts without any.
    EXPECT_EQ(count, 1u);
    double wrong = 0;
    // A stored value is not converted: reading the integer as a double is a type error, which is
    // kept apart from a key that was never set.
    EXPECT_EQ(activate->GetDouble(mf::mf_devicestream_stream_id, &wrong), mfp::mf_e_invalidtype);
    EXPECT_EQ(activate->GetUINT32(mf::mf_mt_subtype, &value), mfp::mf_e_attributenotfound);

    EXPECT_EQ(activate->ActivateObject(mfp::iid_imfmediasource, nullptr), com::e_pointer);
    void* refused = reinterpret_cast<void*>(0x1);
    // A source does answer to this interface through QueryInterface, but ActivateObject does not
    // take it as the id to activate with.
    EXPECT_EQ(activate->ActivateObject(mfp::iid_imfmediasource2, &refused), com::e_nointerface);
    EXPECT_EQ(refused, nullptr);
    com::Ptr<mfp::IMFMediaSource> first, second;
    ASSERT_EQ(activate->ActivateObject(mfp::iid_imfmediasource, first.put_void()), com::s_ok);
    ASSERT_EQ(activate->ActivateObject(com::iid_iunknown, second.put_void()), com::s_ok);
    // The first activation makes the source and the second returns the same one, even though it
    // was asked for as IUnknown.
    EXPECT_EQ(first.get(), second.get());

    EXPECT_EQ(activate->DetachObject(), com::s_ok);
    com::Ptr<mfp::IMFMediaSource> third;
    ASSERT_EQ(activate->ActivateObject(mfp::iid_imfmediasource, third.put_void()), com::s_ok);
    // After DetachObject the next activation builds a new source. first is still held here, so its
    // address cannot have been reused, which makes the comparison reliable.
    EXPECT_NE(third.get(), first.get());
    // The first source is still usable by whoever holds it.
    std::uint32_t characteristics = 0;
    EXPECT_EQ(first->GetCharacteristics(&characteristics), com::s_ok);
}

TEST_F(CameraTest, ActivationFailureHoldsNothing) {
    std::ofstream(root_ / "blocker") << "x";
    set("ZEVO_FRAME_PATH", (root_ / "blocker" / "frame.bin").string());
    com::Ptr<mf::MfActivate> activate;
    ASSERT_EQ(mf::MfActivate::make(&activate), com::s_ok);
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(activate->ActivateObject(mfp::iid_imfmediasource, &out),
              com::hresult_from_win32(com::error_path_not_found));
    EXPECT_EQ(out, nullptr);
    set("ZEVO_FRAME_PATH", (root_ / "frame.bin").string());
    com::Ptr<mfp::IMFMediaSource> source;
    // The same activation object now succeeds, so the earlier failure was not remembered. It also
    // shows that the frame path is looked up on activation and not fixed when the object is made.
    EXPECT_EQ(activate->ActivateObject(mfp::iid_imfmediasource, source.put_void()), com::s_ok);
}
