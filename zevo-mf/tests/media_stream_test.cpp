/*
 * Tests the samples and events a media stream delivers, with the test itself acting as writer of
 * the shared frame file. The set-up starts a source, takes the stream from its first event and
 * opens the same frame.bin for writing. Tests then write pictures and call request(), which turns
 * one RequestSample into time, duration and bytes. Events left from the start are drained first,
 * since request() takes whatever is next in the queue.
 */
#include "fixture.hpp"

#include "zevo-core/shared_frame.hpp"
#include "zevo-mf/guids.hpp"
#include "zevo-mf/media_source.hpp"

#include <chrono>
#include <fstream>

namespace mfp = zevo::media_foundation;
namespace com = zevo::com;
namespace mf = zevo::mf;
using mf::testing::CameraTest;

namespace {

// What one request produced. The bytes are a copy that outlives the buffer lock; the sample is
// kept for tests that read its attributes.
struct Delivered {
    std::int64_t time = 0;
    std::int64_t duration = 0;
    std::vector<std::uint8_t> bytes;
    com::Ptr<mfp::IMFSample> sample;
};

class StreamTest : public CameraTest {
protected:
    void SetUp() override {
        // Has to run first: it sets the frame path that make() opens.
        CameraTest::SetUp();
        ASSERT_EQ(mf::MediaSource::make(&source_), com::s_ok);
        source_->Start(nullptr, nullptr, nullptr);
        com::Ptr<mfp::IMFMediaEvent> event;
        ASSERT_EQ(source_->GetEvent(mfp::event_flag_no_wait, event.put()), com::s_ok);
        mfp::PropValue value;
        event->GetValue(&value);
        ASSERT_EQ(std::get<com::Ptr<com::IUnknown>>(value.value)
                      ->QueryInterface(mfp::iid_imfmediastream2, stream_.put_void()),
                  com::s_ok);
        drain();
        auto writer = zevo::SharedFrame::open(root_ / "frame.bin");
        ASSERT_TRUE(writer);
        writer_ = *writer;
    }

    void drain() {
        for (;;) {
            com::Ptr<mfp::IMFMediaEvent> event;
            if (stream_->GetEvent(mfp::event_flag_no_wait, event.put()) != com::s_ok)
                return;
        }
    }

    // Does not wait, so the sample event has to be queued by the time RequestSample returns. An
    // older event still in the queue would be taken in its place and fail the type check.
    Delivered request(com::IUnknown* token = nullptr) {
        Delivered out;
        EXPECT_EQ(stream_->RequestSample(token), com::s_ok);
        com::Ptr<mfp::IMFMediaEvent> event;
        EXPECT_EQ(stream_->GetEvent(mfp::event_flag_no_wait, event.put()), com::s_ok);
        // EXPECT does not end the function, so this return keeps a missing event from being
        // dereferenced; the caller then gets empty bytes.
        if (!event)
            return out;
        std::uint32_t type = 0;
        event->GetType(&type);
        EXPECT_EQ(type, mfp::me_media_sample);
        mfp::PropValue value;
        event->GetValue(&value);
        std::get<com::Ptr<com::IUnknown>>(value.value)
            ->QueryInterface(mfp::iid_imfsample, out.sample.put_void());
        out.sample->GetSampleTime(&out.time);
        out.sample->GetSampleDuration(&out.duration);
        com::Ptr<mfp::IMFMediaBuffer> buffer;
        out.sample->GetBufferByIndex(0, buffer.put());
        std::uint8_t* data = nullptr;
        std::uint32_t length = 0;
        buffer->Lock(&data, nullptr, &length);
        // Copied before Unlock, because the pointer is only good while the buffer is locked.
        out.bytes.assign(data, data + length);
        buffer->Unlock();
        return out;
    }

    static std::vector<std::uint8_t> picture(std::uint32_t w, std::uint32_t h, std::uint8_t fill) {
        return std::vector<std::uint8_t>(zevo::shared_frame::picture_size(w, h), fill);
    }

    com::Ptr<mf::MediaSource> source_;
    com::Ptr<mfp::IMFMediaStream2> stream_;
    std::shared_ptr<zevo::SharedFrame> writer_;
};

} // namespace

TEST_F(StreamTest, FreshFileGivesBlackAtOnce) {
    const auto first = request();
    ASSERT_EQ(first.bytes.size(), 3'110'400u);
    EXPECT_EQ(first.bytes, mf::black_picture());
    // Black is 16 in luma and 128 in chroma, so a zeroed buffer would not pass. Luma fills 1920 x
    // 1080 = 2,073,600 bytes, which makes that number the index of the first chroma byte.
    EXPECT_EQ(first.bytes[0], 16);
    EXPECT_EQ(first.bytes[2'073'600], 128);
    EXPECT_EQ(first.bytes.back(), 128);
}

TEST_F(StreamTest, SamplesArePacedAndStamped) {
    std::vector<std::int64_t> times;
    for (int i = 0; i < 4; ++i) {
        const auto sample = request();
        EXPECT_EQ(sample.duration, 333'333);
        times.push_back(sample.time);
    }
    // Times count units of 100 ns, so 333,333 is one frame at 30 per second. A gap may fall short
    // by 9,999 units, just under a millisecond, which gives the limit of 323,334.
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 323'334) << i;
}

TEST_F(StreamTest, KeepsTheLastGoodFullSizeFrame) {
    writer_->write_i420(picture(1920, 1080, 77), 1920, 1080);
    EXPECT_EQ(request().bytes, picture(1920, 1080, 77));
    writer_->write_i420(picture(1280, 720, 99), 1280, 720);
    // The smaller picture does not fit the fixed 1920 x 1080 format, so the stream repeats the
    // last one that did.
    EXPECT_EQ(request().bytes, picture(1920, 1080, 77));

    // A cleared ready flag or a writer stuck mid-copy: still the last good one.
    {
        // Opening for both reading and writing keeps the file's contents, so only the four bytes
        // written below change.
        std::fstream f(root_ / "frame.bin", std::ios::binary | std::ios::in | std::ios::out);
        const std::uint32_t zero = 0;
        f.seekp(32);
        f.write(reinterpret_cast<const char*>(&zero), 4);
    }
    EXPECT_EQ(request().bytes, picture(1920, 1080, 77));
    writer_->write_i420(picture(1920, 1080, 55), 1920, 1080);
    {
        std::fstream f(root_ / "frame.bin", std::ios::binary | std::ios::in | std::ios::out);
        const std::uint32_t odd = 9;
        // An odd number at offset 8 marks a copy in progress. No request was made since the
        // picture of 55s was written, so the last good one is still the 77s.
        f.seekp(8);
        f.write(reinterpret_cast<const char*>(&odd), 4);
    }
    EXPECT_EQ(request().bytes, picture(1920, 1080, 77));
}

TEST_F(StreamTest, AWrongSizedFirstFrameStaysBlack) {
    writer_->write_i420(picture(1280, 720, 99), 1280, 720);
    // There is no earlier good frame to repeat, so the black picture stands in.
    EXPECT_EQ(request().bytes, mf::black_picture());
}

TEST_F(StreamTest, TokenTravelsWithTheSample) {
    com::Ptr<mfp::IMFAttributes> token;
    ASSERT_EQ(mfp::MFCreateAttributes(token.put(), 1), com::s_ok);
    const auto with = request(token.get());
    com::Ptr<mfp::IMFAttributes> found;
    EXPECT_EQ(
        with.sample->GetUnknown(mf::mf_sample_extension_token, mfp::iid_imfattributes, found.put_void()),
        com::s_ok);
    EXPECT_EQ(found.get(), token.get());
    const auto without = request();
    mfp::AttributeType type{};
    // Without a token the attribute is absent, not present with a null value.
    EXPECT_EQ(without.sample->GetItemType(mf::mf_sample_extension_token, &type), mfp::mf_e_attributenotfound);
}

TEST_F(StreamTest, StreamStateEvents) {
    struct Case {
        std::uint32_t state, event;
    };
    // 2 and 1 have events of their own, while 7 and 0 both lead to the stopped event. The state is
    // stored as given, so 7 reads back as 7.
    for (const Case c : {Case{2, mfp::me_stream_started}, Case{1, mfp::me_stream_paused},
                         Case{7, mfp::me_stream_stopped}, Case{0, mfp::me_stream_stopped}}) {
        EXPECT_EQ(stream_->SetStreamState(c.state), com::s_ok);
        std::uint32_t stored = 99;
        EXPECT_EQ(stream_->GetStreamState(&stored), com::s_ok);
        EXPECT_EQ(stored, c.state);
        com::Ptr<mfp::IMFMediaEvent> event;
        ASSERT_EQ(stream_->GetEvent(mfp::event_flag_no_wait, event.put()), com::s_ok);
        std::uint32_t type = 0;
        event->GetType(&type);
        EXPECT_EQ(type, c.event) << c.state;
    }
}

TEST_F(StreamTest, BackReferenceToTheSource) {
    com::Ptr<mfp::IMFMediaSource> back;
    EXPECT_EQ(stream_->GetMediaSource(back.put()), com::s_ok);
    EXPECT_EQ(static_cast<void*>(back.get()), static_cast<void*>(source_->primary()));
    // This reference has to go before source_ is reset, or it would keep the source alive and the
    // checks below would fail.
    back.reset();
    com::Ptr<mfp::IMFStreamDescriptor> descriptor;
    EXPECT_EQ(stream_->GetStreamDescriptor(descriptor.put()), com::s_ok);
    std::uint32_t id = 9;
    descriptor->GetStreamIdentifier(&id);
    EXPECT_EQ(id, 0u);

    source_.reset();
    mfp::IMFMediaSource* gone = reinterpret_cast<mfp::IMFMediaSource*>(0x1);
    // The stream does not keep its source alive. Once the source is gone the lookup fails and
    // clears the pointer, but samples are still delivered.
    EXPECT_EQ(stream_->GetMediaSource(&gone), com::e_fail);
    EXPECT_EQ(gone, nullptr);
    EXPECT_EQ(stream_->RequestSample(nullptr), com::s_ok);
}
