/*
 * Exercises identifiers, result codes, reference counting, the event queue, attributes and memory
 * buffers through their interfaces. Both and Lasting derive from RefCounted to show an object that
 * frees itself and one that does not, and Callback asks for its next event from inside Invoke. The
 * counting and queue tests are single sequences in which later expectations rest on earlier calls,
 * so adding or moving a step means working out the numbers again.
 */
#include "zevo-platform/com.hpp"
#include "zevo-platform/media_foundation.hpp"

#include <thread>

#include <gtest/gtest.h>

namespace com = zevo::com;
namespace mfp = zevo::media_foundation;

TEST(Guid, TextRoundTrip) {
    // The input is lower case with braces and the output upper case. Parsing takes the text with
    // or without braces, and the second argument of guid_to_text drops them.
    const auto g = com::guid_from_text("{9e3c6c4f-2b7a-4e1d-9b0a-5c6d7e8f9a0b}");
    ASSERT_TRUE(g);
    EXPECT_EQ(g->data1, 0x9E3C6C4Fu);
    EXPECT_EQ(g->data4[7], 0x0B);
    EXPECT_EQ(com::guid_to_text(*g), "{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B}");
    EXPECT_EQ(com::guid_to_text(*g, false), "9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B");
    EXPECT_EQ(com::guid_from_text("9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0B"), g);
    // The refused texts are an empty one, one with a digit missing from the last group, one with
    // an underscore for a hyphen, and one ending in G, which is not a hexadecimal digit.
    for (const char* bad :
         {"", "{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0}", "9E3C6C4F_2B7A-4E1D-9B0A-5C6D7E8F9A0B",
          "{9E3C6C4F-2B7A-4E1D-9B0A-5C6D7E8F9A0G}"}) {
        EXPECT_FALSE(com::guid_from_text(bad)) << bad;
    }
}

TEST(ResultCodes, Win32FormAndText) {
    // A Win32 code sits in the low 16 bits below 0x8007, so 5 becomes 0x80070005. Zero is the
    // exception and maps to s_ok, as 0x80070000 would read as a failure.
    EXPECT_EQ(static_cast<std::uint32_t>(com::hresult_from_win32(5)), 0x80070005u);
    EXPECT_EQ(static_cast<std::uint32_t>(com::hresult_from_win32(com::error_not_found)), 0x80070490u);
    EXPECT_EQ(com::hresult_from_win32(0), com::s_ok);
    EXPECT_EQ(com::hresult_from_errno(ENOTDIR), com::hresult_from_win32(com::error_path_not_found));
    EXPECT_EQ(com::hresult_text(com::e_accessdenied), "Access is denied. (0x80070005)");
    EXPECT_FALSE(com::succeeded(com::e_fail));
    // s_false differs from s_ok but is not negative, so it counts as success.
    EXPECT_TRUE(com::succeeded(com::s_false));
}

namespace {

class IFirst : public com::IUnknown {
public:
    virtual int first() = 0;

protected:
    // The protected destructor stops a delete through the interface pointer; objects end through
    // Release.
    ~IFirst() = default;
};
class ISecond : public com::IUnknown {
public:
    virtual int second() = 0;

protected:
    ~ISecond() = default;
};
constexpr com::Guid iid_first{0x11111111, 0, 0, {}};
constexpr com::Guid iid_second{0x22222222, 0, 0, {}};
constexpr com::Guid iid_other{0x33333333, 0, 0, {}};

// Two interfaces; tells when it is gone and which identifiers it refused.
class Both final : public com::RefCounted<IFirst, ISecond> {
public:
    // The flag belongs to the caller and must outlive the object, since the object cannot be asked
    // anything once it is freed.
    explicit Both(bool& gone) : gone_(gone) {}
    int first() override { return 1; }
    int second() override { return 2; }
    std::vector<com::Guid> refused;

private:
    // Being private, the destructor keeps the class off the stack, so the last Release is what
    // ends the object.
    ~Both() override { gone_ = true; }
    std::span<const com::InterfaceId> interface_ids() const override {
        // The 1 beside iid_second picks the second base, counting from 0, so that query yields the
        // ISecond pointer; the others stay with IFirst. The array is static because the returned
        // span points into it after the call.
        static constexpr com::InterfaceId ids[] = {{com::iid_iunknown}, {iid_first}, {iid_second, 1}};
        return ids;
    }
    void on_unknown_interface(const com::Guid& iid) noexcept override { refused.push_back(iid); }
    bool& gone_;
};

// Outlives its references, as the process-wide class factory does.
class Lasting final : public com::RefCounted<IFirst> {
public:
    int first() override { return 3; }

private:
    std::span<const com::InterfaceId> interface_ids() const override {
        static constexpr com::InterfaceId ids[] = {{com::iid_iunknown}, {iid_first}};
        return ids;
    }
    // Doing nothing here keeps the last Release from freeing the object, which is why the test can
    // use a local variable.
    void last_reference_gone() noexcept override {}
};

} // namespace

TEST(RefCounted, AnswersEachIdentifierWithItsInterface) {
    bool gone = false;
    auto* object = new Both(gone);
    void* out = nullptr;
    ASSERT_EQ(object->QueryInterface(iid_first, &out), com::s_ok);
    // A void pointer is cast back without adjustment, so the query must store the exact address of
    // the interface asked for.
    EXPECT_EQ(out, static_cast<IFirst*>(object));
    EXPECT_EQ(static_cast<IFirst*>(out)->first(), 1);
    ASSERT_EQ(object->QueryInterface(com::iid_iunknown, &out), com::s_ok);
    EXPECT_EQ(out, static_cast<IFirst*>(object)) << "the first interface stands for the object";
    ASSERT_EQ(object->QueryInterface(iid_second, &out), com::s_ok);
    EXPECT_EQ(out, static_cast<ISecond*>(object));
    EXPECT_EQ(static_cast<ISecond*>(out)->second(), 2);
    // The two bases lie at different addresses, so an implementation that answered both queries
    // with one pointer would not pass.
    EXPECT_NE(static_cast<void*>(static_cast<IFirst*>(object)),
              static_cast<void*>(static_cast<ISecond*>(object)));

    // Starting from a non-null value shows that the refused query clears the pointer itself.
    out = object;
    EXPECT_EQ(object->QueryInterface(iid_other, &out), com::e_nointerface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(object->refused, std::vector<com::Guid>{iid_other});
    EXPECT_EQ(object->QueryInterface(iid_first, nullptr), com::e_pointer);

    // One reference of its own and three from the answered queries.
    EXPECT_EQ(object->AddRef(), 5u);
    // Releasing through the second interface must lower the same count: 5 goes to 4, 3, 2 and 1,
    // and the last reference goes through the object.
    for (std::uint32_t left = 4; left > 0; --left)
        EXPECT_EQ(static_cast<ISecond*>(object)->Release(), left);
    EXPECT_FALSE(gone);
    EXPECT_EQ(object->Release(), 0u);
    EXPECT_TRUE(gone);
}

TEST(RefCounted, ObjectThatOutlivesItsReferencesStaysAtZero) {
    Lasting object; // not freed by its last release
    // The count goes from 1 to 2 here, so the next two releases give 1 and 0.
    EXPECT_TRUE(object.try_add_ref());
    EXPECT_EQ(object.Release(), 1u);
    EXPECT_EQ(object.Release(), 0u);
    EXPECT_EQ(object.Release(), 0u) << "one release too many does not wrap";
    EXPECT_FALSE(object.try_add_ref()) << "no reference comes back once the last is gone";
    // Plain AddRef still counts up from zero, where try_add_ref refuses.
    EXPECT_EQ(object.AddRef(), 1u);
    EXPECT_EQ(object.first(), 3);
}

namespace {

// Counts its calls and asks for the next event from inside the callback, as
// a host does.
class Callback final : public mfp::IMFAsyncCallback {
public:
    explicit Callback(mfp::IMFMediaEventQueue* queue) : queue_(queue) {}
    com::HResult QueryInterface(const com::Guid&, void** out) override {
        *out = nullptr;
        return com::e_nointerface;
    }
    // A bare counter that frees nothing, because the callback is a local variable. It starts at 1
    // for the test's own hold, so ending at 1 shows that the queue gave back what it took.
    std::uint32_t AddRef() override { return ++refs; }
    std::uint32_t Release() override { return --refs; }
    com::HResult Invoke(mfp::IMFAsyncResult* result) override {
        com::Ptr<mfp::IMFMediaEvent> event;
        EXPECT_EQ(queue_->EndGetEvent(result, event.put()), com::s_ok);
        std::uint32_t type = 0;
        event->GetType(&type);
        types.push_back(type);
        // One BeginGetEvent yields one event, so asking again keeps the chain going. The call is
        // nested inside Invoke, so a queue holding a plain mutex during the callback would
        // deadlock here.
        if (again)
            queue_->BeginGetEvent(this, nullptr);
        return com::s_ok;
    }
    std::uint32_t refs = 1;
    bool again = true;
    std::vector<std::uint32_t> types;

private:
    // Not an owning pointer: the queue must outlive the callback, which the test ensures by
    // declaring the queue first.
    mfp::IMFMediaEventQueue* queue_;
};

} // namespace

TEST(EventQueue, OrderCallbacksAndShutdown) {
    com::Ptr<mfp::IMFMediaEventQueue> queue;
    ASSERT_EQ(mfp::MFCreateEventQueue(queue.put()), com::s_ok);
    com::Ptr<mfp::IMFMediaEvent> event;
    EXPECT_EQ(queue->GetEvent(mfp::event_flag_no_wait, event.put()), mfp::mf_e_no_events_available);

    queue->QueueEventParamVar(1, com::guid_null, com::s_ok, nullptr);
    queue->QueueEventParamVar(2, com::guid_null, com::s_ok, nullptr);
    Callback callback(queue.get());
    // The one request drains both events: the first Invoke asks again and gets event 2, and the
    // request made from that second Invoke stays pending.
    ASSERT_EQ(queue->BeginGetEvent(&callback, nullptr), com::s_ok); // delivers what is waiting at once
    EXPECT_EQ(callback.types, (std::vector<std::uint32_t>{1, 2}));
    // While a callback request is pending, a direct GetEvent is refused even with the no-wait
    // flag.
    EXPECT_EQ(queue->GetEvent(mfp::event_flag_no_wait, event.put()), mfp::mf_e_invalidrequest);
    queue->QueueEventParamVar(3, com::guid_null, com::s_ok, nullptr);
    EXPECT_EQ(callback.types, (std::vector<std::uint32_t>{1, 2, 3}));
    // Event 4 uses up the pending request and no new one follows. Without this the blocking
    // GetEvent below would be refused as an invalid request.
    callback.again = false;
    queue->QueueEventParamVar(4, com::guid_null, com::s_ok, nullptr);

    // A blocking GetEvent wakes for an event queued by another thread.
    std::jthread producer([&] {
        // The pause gives the main thread time to start waiting. If the event came first, GetEvent
        // would still return it.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        queue->QueueEventParamVar(5, com::guid_null, com::s_ok, nullptr);
    });
    ASSERT_EQ(queue->GetEvent(0, event.put()), com::s_ok);
    std::uint32_t type = 0;
    event->GetType(&type);
    EXPECT_EQ(type, 5u);
    producer.join();

    // Shutdown wakes a waiter and answers every later call.
    std::jthread waiter([&] {
        com::Ptr<mfp::IMFMediaEvent> never;
        EXPECT_EQ(queue->GetEvent(0, never.put()), mfp::mf_e_shutdown);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(queue->Shutdown(), com::s_ok);
    waiter.join();
    EXPECT_EQ(queue->QueueEventParamVar(6, com::guid_null, com::s_ok, nullptr), mfp::mf_e_shutdown);
    EXPECT_EQ(queue->BeginGetEvent(&callback, nullptr), mfp::mf_e_shutdown);
    // Back to the test's own reference, so neither the deliveries nor the request refused after
    // shutdown kept a hold on the callback.
    EXPECT_EQ(callback.refs, 1u);
}

TEST(Attributes, TypedValuesAndCopies) {
    com::Ptr<mfp::IMFAttributes> a;
    // The 2 is a starting size and not a limit, as three values go in below.
    ASSERT_EQ(mfp::MFCreateAttributes(a.put(), 2), com::s_ok);
    const com::Guid k1{1, 0, 0, {}}, k2{2, 0, 0, {}}, k3{3, 0, 0, {}};
    a->SetUINT32(k1, 7);
    a->SetString(k2, "text");
    // This value needs more than 32 bits, so a cut to 32 would turn it into 0 and show up in the
    // copy below.
    a->SetUINT64(k3, 1ull << 40);
    a->SetUINT32(k1, 8); // replaces
    std::uint32_t count = 0, u = 0, length = 0;
    a->GetCount(&count);
    // Four sets leave three items, because the second one for k1 replaced the first.
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(a->GetUINT32(k1, &u), com::s_ok);
    EXPECT_EQ(u, 8u);
    // The key exists but holds text, which is reported differently from a key that is missing.
    EXPECT_EQ(a->GetUINT32(k2, &u), mfp::mf_e_invalidtype);
    EXPECT_EQ(a->GetStringLength(k2, &length), com::s_ok);
    EXPECT_EQ(length, 4u);
    bool equal = false;
    a->CompareItem(k1, mfp::PropValue{std::uint32_t{8}}, &equal);
    EXPECT_TRUE(equal);

    com::Ptr<mfp::IMFAttributes> b;
    mfp::MFCreateAttributes(b.put(), 2);
    EXPECT_EQ(a->CopyAllItems(b.get()), com::s_ok);
    std::uint64_t big = 0;
    EXPECT_EQ(b->GetUINT64(k3, &big), com::s_ok);
    EXPECT_EQ(big, 1ull << 40);
    b->DeleteItem(k3);
    EXPECT_EQ(b->GetUINT64(k3, &big), mfp::mf_e_attributenotfound);
    com::Guid key;
    EXPECT_EQ(a->GetItemByIndex(5, &key, nullptr), com::e_invalidarg);
}

TEST(MemoryBuffer, LengthIsBounded) {
    com::Ptr<mfp::IMFMediaBuffer> buffer;
    ASSERT_EQ(mfp::MFCreateMemoryBuffer(16, buffer.put()), com::s_ok);
    EXPECT_EQ(buffer->SetCurrentLength(16), com::s_ok);
    // The limit is inclusive: 16 of 16 bytes is accepted and 17 is refused.
    EXPECT_EQ(buffer->SetCurrentLength(17), com::e_invalidarg);
    std::uint32_t max = 0;
    buffer->GetMaxLength(&max);
    EXPECT_EQ(max, 16u);
}
