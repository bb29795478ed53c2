/*
 * Loads ONNX Runtime at run time and calls it through its table of C functions, so the program
 * needs no link to it. Library::open obtains the table, and the Library methods each cast one
 * entry to its signature and call it. InferenceSession builds on that: make creates the
 * environment, options, session and memory info in that order, make_tensor wraps caller memory,
 * and run copies the first output into a RunOutput. A null Status* means success; a non-null one
 * is owned by the receiver and goes through take_error, which copies its text and frees it. The
 * session holds a shared Library so the functions outlast its handles.
 */
#include "zevo-app/segment/ort.hpp"

#include <dlfcn.h>

#include <functional>
#include <utility>

namespace zevo::segment {

namespace {

// Positions of the entries in the library's interface table.
enum Slot : std::size_t {
    // Indexes count pointer-sized entries from zero, so 9 is the tenth pointer. They follow the
    // field order of the C interface's OrtApi struct, which grows only at its end. Nothing checks
    // a number here: a wrong one calls some other function with the wrong arguments.
    slot_create_status = 0,
    slot_get_error_code = 1,
    slot_get_error_message = 2,
    slot_create_env = 3,
    slot_create_session_from_array = 8,
    slot_run = 9,
    slot_create_session_options = 10,
    slot_set_intra_op_num_threads = 24,
    slot_session_get_input_count = 30,
    slot_session_get_output_count = 31,
    slot_session_get_input_name = 36,
    slot_session_get_output_name = 37,
    slot_create_tensor_with_data = 49,
    slot_get_tensor_mutable_data = 51,
    slot_get_tensor_element_type = 60,
    slot_get_dimensions_count = 61,
    slot_get_dimensions = 62,
    slot_get_tensor_shape_element_count = 64,
    slot_get_tensor_type_and_shape = 65,
    slot_create_cpu_memory_info = 69,
    slot_allocator_free = 76,
    slot_get_allocator_with_default_options = 78,
    slot_release_env = 92,
    slot_release_status = 93,
    slot_release_memory_info = 94,
    slot_release_session = 95,
    slot_release_value = 96,
    slot_release_tensor_type_and_shape_info = 99,
    slot_release_session_options = 100,
    // The highest index in use, so the table for the requested api_version must have at least 131
    // entries.
    slot_add_session_config_entry = 130,
};

// The library's entry point hands out this pair of functions.
struct ApiBase {
    // Read straight from the library's memory, so the order and types of these two members must
    // match the C struct OrtApiBase.
    const void* (*get_api)(std::uint32_t version);
    const char* (*get_version_string)();
};

} // namespace

// Gets the function table in three steps: load the file, find its entry point, ask for one
// interface version. A step that fails after loading drops the handle before returning its text;
// on success the handle passes to the Library, whose destructor closes it.
Result<std::shared_ptr<const Library>> Library::open(const std::filesystem::path& file) {
    // The runtime is never unmapped once loaded: its worker threads and
    // process-wide objects may outlive the last session.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    // With RTLD_NOW unresolved functions make the load fail here, with a text to report, instead
    // of ending the process at a later call.
    if (handle == nullptr) {
        // Fetched once into a variable because reading dlerror clears it; a second call would give
        // null.
        const char* why = ::dlerror();
        return fail(std::string("could not load ") + file.string() + ": " + (why ? why : "unknown error"));
    }
    using GetApiBase = const ApiBase* (*)();
    // dlsym gives null when the file does not export this name, as with an unrelated library, so
    // the pointer is tested before it is called.
    auto get_base = reinterpret_cast<GetApiBase>(::dlsym(handle, "OrtGetApiBase"));
    const ApiBase* base = get_base ? get_base() : nullptr;
    if (base == nullptr || base->get_api == nullptr) {
        ::dlclose(handle);
        return fail(file.string() + " is not an ONNX Runtime library (no OrtGetApiBase)");
    }
    const void* table = base->get_api(api_version);
    // The library gives null when it is older than the requested interface; the text then names
    // both versions.
    if (table == nullptr) {
        // This text can lie in the library's own memory and is still read after the dlclose below.
        // That works because RTLD_NODELETE keeps the library mapped.
        const char* version = base->get_version_string ? base->get_version_string() : "unknown";
        ::dlclose(handle);
        return fail(std::string("ONNX Runtime ") + version + " does not offer interface version " +
                    std::to_string(api_version));
    }
    return std::shared_ptr<const Library>(
        new Library(handle, static_cast<const void* const*>(table), base->get_version_string));
}

Library::Library(void* handle, const void* const* table, const char* (*version)())
    : handle_(handle), table_(table), version_(version) {}

Library::~Library() {
    ::dlclose(handle_);
}

// Fn must repeat the C function's exact signature, as the compiler cannot compare the two. The
// const_cast comes first because reinterpret_cast may not remove const.
template <typename Fn> Fn Library::entry(std::size_t index) const {
    return reinterpret_cast<Fn>(const_cast<void*>(table_[index]));
}

std::string Library::version() const {
    return version_ ? version_() : "";
}

// From here to run, each wrapper passes its arguments on unchanged. C enums such as the error
// code, logging level and element type travel as plain int.
Status* Library::create_status(int code, const char* message) const {
    return entry<Status* (*)(int, const char*)>(slot_create_status)(code, message);
}
int Library::error_code(const Status* status) const {
    return entry<int (*)(const Status*)>(slot_get_error_code)(status);
}
const char* Library::error_message(const Status* status) const {
    return entry<const char* (*)(const Status*)>(slot_get_error_message)(status);
}
void Library::release_status(Status* status) const {
    entry<void (*)(Status*)>(slot_release_status)(status);
}

Status* Library::create_env(int logging_level, const char* log_id, Env** out) const {
    return entry<Status* (*)(int, const char*, Env**)>(slot_create_env)(logging_level, log_id, out);
}
void Library::release_env(Env* env) const {
    entry<void (*)(Env*)>(slot_release_env)(env);
}

Status* Library::create_session_options(SessionOptions** out) const {
    return entry<Status* (*)(SessionOptions**)>(slot_create_session_options)(out);
}
Status* Library::set_intra_op_threads(SessionOptions* options, int threads) const {
    return entry<Status* (*)(SessionOptions*, int)>(slot_set_intra_op_num_threads)(options, threads);
}
Status* Library::add_session_config_entry(SessionOptions* options, const char* key, const char* value) const {
    return entry<Status* (*)(SessionOptions*, const char*, const char*)>(slot_add_session_config_entry)(
        options, key, value);
}
void Library::release_session_options(SessionOptions* options) const {
    entry<void (*)(SessionOptions*)>(slot_release_session_options)(options);
}

Status* Library::create_session_from_array(const Env* env, const void* model, std::size_t size,
                                           const SessionOptions* options, Session** out) const {
    return entry<Status* (*)(const Env*, const void*, std::size_t, const SessionOptions*, Session**)>(
        slot_create_session_from_array)(env, model, size, options, out);
}
void Library::release_session(Session* session) const {
    entry<void (*)(Session*)>(slot_release_session)(session);
}
Status* Library::session_input_count(const Session* session, std::size_t* out) const {
    return entry<Status* (*)(const Session*, std::size_t*)>(slot_session_get_input_count)(session, out);
}
Status* Library::session_output_count(const Session* session, std::size_t* out) const {
    return entry<Status* (*)(const Session*, std::size_t*)>(slot_session_get_output_count)(session, out);
}
// The name is allocated by `allocator` and belongs to the caller, who must give it back through
// allocator_free with the same allocator.
Status* Library::session_input_name(const Session* session, std::size_t index, Allocator* allocator,
                                    char** out) const {
    return entry<Status* (*)(const Session*, std::size_t, Allocator*, char**)>(slot_session_get_input_name)(
        session, index, allocator, out);
}
Status* Library::session_output_name(const Session* session, std::size_t index, Allocator* allocator,
                                     char** out) const {
    return entry<Status* (*)(const Session*, std::size_t, Allocator*, char**)>(slot_session_get_output_name)(
        session, index, allocator, out);
}

Status* Library::default_allocator(Allocator** out) const {
    return entry<Status* (*)(Allocator**)>(slot_get_allocator_with_default_options)(out);
}
Status* Library::allocator_free(Allocator* allocator, void* memory) const {
    return entry<Status* (*)(Allocator*, void*)>(slot_allocator_free)(allocator, memory);
}

Status* Library::create_cpu_memory_info(int allocator_type, int memory_type, MemoryInfo** out) const {
    return entry<Status* (*)(int, int, MemoryInfo**)>(slot_create_cpu_memory_info)(allocator_type,
                                                                                   memory_type, out);
}
void Library::release_memory_info(MemoryInfo* info) const {
    entry<void (*)(MemoryInfo*)>(slot_release_memory_info)(info);
}

// The tensor does not copy `data`; it points at it, so the buffer must outlive the value. `bytes`
// is a size in bytes, not a number of elements.
Status* Library::create_tensor_with_data(const MemoryInfo* info, void* data, std::size_t bytes,
                                         const std::int64_t* shape, std::size_t rank, int element_type,
                                         Value** out) const {
    return entry<Status* (*)(const MemoryInfo*, void*, std::size_t, const std::int64_t*, std::size_t, int,
                             Value**)>(slot_create_tensor_with_data)(info, data, bytes, shape, rank,
                                                                     element_type, out);
}
// The pointer leads into the value's own storage and is dead after release_value.
Status* Library::tensor_mutable_data(Value* value, void** out) const {
    return entry<Status* (*)(Value*, void**)>(slot_get_tensor_mutable_data)(value, out);
}
void Library::release_value(Value* value) const {
    entry<void (*)(Value*)>(slot_release_value)(value);
}

// The caller owns the returned info and frees it with release_tensor_info, separately from the
// value.
Status* Library::tensor_type_and_shape(const Value* value, TensorInfo** out) const {
    return entry<Status* (*)(const Value*, TensorInfo**)>(slot_get_tensor_type_and_shape)(value, out);
}
Status* Library::tensor_element_type(const TensorInfo* info, int* out) const {
    return entry<Status* (*)(const TensorInfo*, int*)>(slot_get_tensor_element_type)(info, out);
}
Status* Library::dimensions_count(const TensorInfo* info, std::size_t* out) const {
    return entry<Status* (*)(const TensorInfo*, std::size_t*)>(slot_get_dimensions_count)(info, out);
}
// `count` is the room in `out`; callers take it from dimensions_count first.
Status* Library::dimensions(const TensorInfo* info, std::int64_t* out, std::size_t count) const {
    return entry<Status* (*)(const TensorInfo*, std::int64_t*, std::size_t)>(slot_get_dimensions)(info, out,
                                                                                                  count);
}
Status* Library::shape_element_count(const TensorInfo* info, std::size_t* out) const {
    return entry<Status* (*)(const TensorInfo*, std::size_t*)>(slot_get_tensor_shape_element_count)(info,
                                                                                                    out);
}
void Library::release_tensor_info(TensorInfo* info) const {
    entry<void (*)(TensorInfo*)>(slot_release_tensor_type_and_shape_info)(info);
}

// A null entry in `outputs` asks the library to allocate that result, which the caller then
// releases. Results come in the order of `output_names`.
Status* Library::run(Session* session, const RunOptions* options, const char* const* input_names,
                     const Value* const* inputs, std::size_t input_count, const char* const* output_names,
                     std::size_t output_count, Value** outputs) const {
    return entry<Status* (*)(Session*, const RunOptions*, const char* const*, const Value* const*,
                             std::size_t, const char* const*, std::size_t, Value**)>(slot_run)(
        session, options, input_names, inputs, input_count, output_names, output_count, outputs);
}

// Consumes the status: it must not be used afterwards. Null gives an empty text, so the call also
// serves to discard the outcome of a function whose failure does not matter.
std::string Library::take_error(Status* status) const {
    if (status == nullptr)
        return {};
    const char* message = error_message(status);
    // Copied before the release, because the message is part of the status and goes away with it.
    std::string text = message ? message : "";
    release_status(status);
    return text;
}

// --- the session ------------------------------------------------------------

namespace {

// Reads the names that one of the two name entries gives for 0..count-1.
template <typename Get>
Result<std::vector<std::string>> read_names(const Library& lib, std::size_t count, Get get) {
    // This is the library's shared default allocator; it is borrowed and must not be released.
    Allocator* allocator = nullptr;
    if (Status* s = lib.default_allocator(&allocator))
        return fail(lib.take_error(s));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        char* name = nullptr;
        if (Status* s = get(i, allocator, &name))
            return fail(lib.take_error(s));
        // Copied before the library's memory is freed on the next line. A null name still adds an
        // empty entry, so positions keep matching the model's indexes.
        names.emplace_back(name ? name : "");
        // A status from the free is released here and its text dropped, since the name has already
        // been copied.
        lib.take_error(lib.allocator_free(allocator, name));
    }
    return names;
}

} // namespace

// Each handle is stored in `session` as soon as it exists, so an early return lets the destructor
// free just what was made so far. The SessionStep in an error tells the caller which stage failed.
std::expected<InferenceSession, SessionError> InferenceSession::make(std::shared_ptr<const Library> library,
                                                                     std::span<const std::uint8_t> model,
                                                                     int intra_op_threads) {
    // Refers to the Library object, not to the shared_ptr, so it stays valid when the pointer is
    // moved into the session below.
    const Library& lib = *library;
    InferenceSession session;
    session.library_ = std::move(library);
    const auto failed = [&](SessionStep step, Status* status) {
        return std::unexpected(SessionError{step, lib.take_error(status)});
    };
    if (Status* s = lib.create_env(logging_error, "zevo", &session.env_))
        return failed(SessionStep::Builder, s);
    SessionOptions* raw_options = nullptr;
    if (Status* s = lib.create_session_options(&raw_options))
        return failed(SessionStep::Builder, s);
    // The options are needed only while the session is created, yet every return path must free
    // them. Declared after `session`, they are destroyed before it and so while its library
    // reference is still held.
    const auto options = std::unique_ptr<SessionOptions, std::function<void(SessionOptions*)>>(
        raw_options, [&lib](SessionOptions* o) { lib.release_session_options(o); });
    if (Status* s = lib.set_intra_op_threads(options.get(), intra_op_threads))
        return failed(SessionStep::Threads, s);
    // Without spinning, idle worker threads sleep instead of busy-waiting, which saves processor
    // time between pictures.
    if (Status* s = lib.add_session_config_entry(options.get(), "session.intra_op.allow_spinning", "0"))
        return failed(SessionStep::Threads, s);
    if (Status* s = lib.create_session_from_array(session.env_, model.data(), model.size(), options.get(),
                                                  &session.session_)) {
        return failed(SessionStep::Model, s);
    }
    // The counts bound the index loops in read_names.
    std::size_t inputs = 0;
    std::size_t outputs = 0;
    if (Status* s = lib.session_input_count(session.session_, &inputs))
        return failed(SessionStep::Model, s);
    if (Status* s = lib.session_output_count(session.session_, &outputs))
        return failed(SessionStep::Model, s);
    auto input_names = read_names(lib, inputs, [&](std::size_t i, Allocator* a, char** out) {
        return lib.session_input_name(session.session_, i, a, out);
    });
    auto output_names = read_names(lib, outputs, [&](std::size_t i, Allocator* a, char** out) {
        return lib.session_output_name(session.session_, i, a, out);
    });
    // Both lists have been read by now; if both failed, the input error is the one reported.
    if (!input_names || !output_names) {
        return std::unexpected(
            SessionError{SessionStep::Model, input_names ? output_names.error() : input_names.error()});
    }
    session.input_names_ = std::move(*input_names);
    session.output_names_ = std::move(*output_names);
    // Arena allocator, default memory: plain CPU memory the caller owns.
    if (Status* s = lib.create_cpu_memory_info(1, 0, &session.memory_))
        return failed(SessionStep::Model, s);
    // Moved into the result, which leaves the local one without a library, so its destructor does
    // nothing.
    return session;
}

// The raw handles are exchanged for null so that only the new object releases them.
InferenceSession::InferenceSession(InferenceSession&& other) noexcept
    : library_(std::move(other.library_)), env_(std::exchange(other.env_, nullptr)),
      session_(std::exchange(other.session_, nullptr)), memory_(std::exchange(other.memory_, nullptr)),
      input_names_(std::move(other.input_names_)), output_names_(std::move(other.output_names_)) {}

// Moves into a temporary and swaps with it. Assigning an object to itself also works: the handles
// go to `moved` and come straight back.
InferenceSession& InferenceSession::operator=(InferenceSession&& other) noexcept {
    InferenceSession moved(std::move(other));
    std::swap(library_, moved.library_);
    std::swap(env_, moved.env_);
    std::swap(session_, moved.session_);
    std::swap(memory_, moved.memory_);
    std::swap(input_names_, moved.input_names_);
    std::swap(output_names_, moved.output_names_);
    return *this; // `moved` releases what this held
}

// Frees in reverse order of creation, the session before the environment it was made in. The null
// checks cover a session that make abandoned halfway, and a moved-from one has no library and
// leaves at once. library_ itself is dropped after this body, when no handle needs it.
InferenceSession::~InferenceSession() {
    if (!library_)
        return;
    if (memory_)
        library_->release_memory_info(memory_);
    if (session_)
        library_->release_session(session_);
    if (env_)
        library_->release_env(env_);
}

// Wraps `data` without copying, so it must stay alive and unmoved until release is called on the
// result. The shape must fit the data: 1x3x256x256 needs 196608 floats, or 786432 bytes.
Result<Value*> InferenceSession::make_tensor(std::span<float> data,
                                             std::span<const std::int64_t> shape) const {
    Value* value = nullptr;
    if (Status* s = library_->create_tensor_with_data(memory_, data.data(), data.size_bytes(), shape.data(),
                                                      shape.size(), element_float, &value)) {
        return fail(library_->take_error(s));
    }
    return value;
}

// Needed because make_tensor returns a bare pointer that nothing frees by itself; null is ignored.
void InferenceSession::release(Value* value) const {
    if (value)
        library_->release_value(value);
}

// Asks for all outputs but reads only the first. Its values are copied out, so the RunOutput does
// not depend on any library memory. RunError's flag is true when the inference failed and false
// when reading its result did.
std::expected<RunOutput, InferenceSession::RunError> InferenceSession::run(const std::string& input_name,
                                                                           const Value* input) const {
    const Library& lib = *library_;
    // Borrowed pointers: the strings belong to the caller and to output_names_, and both outlive
    // the call.
    const char* input_names[] = {input_name.c_str()};
    std::vector<const char*> output_names;
    for (const std::string& name : output_names_)
        output_names.push_back(name.c_str());
    // Starting as null makes the library allocate the results, and lets release_all skip those
    // that were never filled.
    std::vector<Value*> outputs(output_names.size(), nullptr);
    Status* s = lib.run(session_, nullptr, input_names, &input, 1, output_names.data(), output_names.size(),
                        outputs.data());
    // Must run exactly once on each way out: it does not reset the entries, so a second call would
    // release the same values again.
    const auto release_all = [&] {
        for (Value* v : outputs)
            if (v)
                lib.release_value(v);
    };
    // A failed run may still have filled some entries, so they are released here too.
    if (s) {
        release_all();
        return std::unexpected(RunError{true, lib.take_error(s)});
    }
    // Used for failures after the inference. It takes its text by value, so nothing in it depends
    // on the outputs being released.
    const auto read_failed = [&](std::string text) {
        release_all();
        return std::unexpected(RunError{false, std::move(text)});
    };
    if (outputs.empty() || outputs[0] == nullptr)
        return read_failed("the model gave no output");
    RunOutput out;
    // Counts all outputs of the model, although shape and values describe only the first.
    out.output_count = outputs.size();
    TensorInfo* info = nullptr;
    if (Status* e = lib.tensor_type_and_shape(outputs[0], &info))
        return read_failed(lib.take_error(e));
    int type = 0;
    std::size_t rank = 0;
    std::size_t count = 0;
    std::string error;
    // Errors are collected in `error` instead of returned, so that the single release_tensor_info
    // below serves each path.
    if (Status* e = lib.tensor_element_type(info, &type)) {
        error = lib.take_error(e);
    } else if (Status* e2 = lib.dimensions_count(info, &rank)) {
        error = lib.take_error(e2);
    } else {
        // The vector needs its full length before the library writes `rank` numbers into it. The
        // element count is their product: 1x256x256 gives 65536.
        out.shape.resize(rank);
        if (Status* e3 = lib.dimensions(info, out.shape.data(), rank))
            error = lib.take_error(e3);
        else if (Status* e4 = lib.shape_element_count(info, &count))
            error = lib.take_error(e4);
    }
    lib.release_tensor_info(info);
    if (!error.empty())
        return read_failed(error);
    // Checked before the data is read as floats; another element type could have a different size,
    // and `count` would then misjudge the buffer.
    if (type != element_float)
        return read_failed("the model's output is not a float tensor");
    void* data = nullptr;
    if (Status* e = lib.tensor_mutable_data(outputs[0], &data))
        return read_failed(lib.take_error(e));
    const auto* values = static_cast<const float*>(data);
    // `count` is in elements, so plain pointer arithmetic gives the end. The copy has to come
    // before release_all, which frees the memory `values` points into.
    out.values.assign(values, values + count);
    release_all();
    return out;
}

} // namespace zevo::segment
