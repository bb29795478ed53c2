// The ONNX Runtime library, loaded at run time from a file we name. It comes
// without a header here, so this module declares the few entries of the
// library's interface table that the program calls, each by its position in
// the table, with handle types of our own; the unit tests check every entry
// against its observable behaviour.
#pragma once

#include "zevo-base/result.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zevo::segment {

// The version of the interface table the program was written against.
inline constexpr std::uint32_t api_version = 30;

// The library's own objects, only ever handled through pointers.
struct Status;
struct Env;
struct SessionOptions;
struct Session;
struct MemoryInfo;
struct Value;
struct TensorInfo;
struct Allocator;
struct RunOptions;

// Element type numbers and logging levels as the library counts them.
inline constexpr int element_float = 1;
inline constexpr int logging_error = 3;

// The loaded library and its interface table. Each member calls one entry of
// the table and passes the library's status back as it is (null: success).
class Library {
public:
    // Loads the file and asks it for the interface table.
    static Result<std::shared_ptr<const Library>> open(const std::filesystem::path& file);

    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The library's version text, "1.30.0".
    std::string version() const;

    Status* create_status(int code, const char* message) const;
    int error_code(const Status* status) const;
    const char* error_message(const Status* status) const;
    void release_status(Status* status) const;

    Status* create_env(int logging_level, const char* log_id, Env** out) const;
    void release_env(Env* env) const;

    Status* create_session_options(SessionOptions** out) const;
    Status* set_intra_op_threads(SessionOptions* options, int threads) const;
    Status* add_session_config_entry(SessionOptions* options, const char* key, const char* value) const;
    void release_session_options(SessionOptions* options) const;

    Status* create_session_from_array(const Env* env, const void* model, std::size_t size,
                                      const SessionOptions* options, Session** out) const;
    void release_session(Session* session) const;
    Status* session_input_count(const Session* session, std::size_t* out) const;
    Status* session_output_count(const Session* session, std::size_t* out) const;
    Status* session_input_name(const Session* session, std::size_t index, Allocator* allocator,
                               char** out) const;
    Status* session_output_name(const Session* session, std::size_t index, Allocator* allocator,
                                char** out) const;

    Status* default_allocator(Allocator** out) const;
    Status* allocator_free(Allocator* allocator, void* memory) const;

    Status* create_cpu_memory_info(int allocator_type, int memory_type, MemoryInfo** out) const;
    void release_memory_info(MemoryInfo* info) const;

    Status* create_tensor_with_data(const MemoryInfo* info, void* data, std::size_t bytes,
                                    const std::int64_t* shape, std::size_t rank, int element_type,
                                    Value** out) const;
    Status* tensor_mutable_data(Value* value, void** out) const;
    void release_value(Value* value) const;

    Status* tensor_type_and_shape(const Value* value, TensorInfo** out) const;
    Status* tensor_element_type(const TensorInfo* info, int* out) const;
    Status* dimensions_count(const TensorInfo* info, std::size_t* out) const;
    Status* dimensions(const TensorInfo* info, std::int64_t* out, std::size_t count) const;
    Status* shape_element_count(const TensorInfo* info, std::size_t* out) const;
    void release_tensor_info(TensorInfo* info) const;

    Status* run(Session* session, const RunOptions* options, const char* const* input_names,
                const Value* const* inputs, std::size_t input_count, const char* const* output_names,
                std::size_t output_count, Value** outputs) const;

    // The message of a failed status, which is released; empty for success.
    std::string take_error(Status* status) const;

private:
    Library(void* handle, const void* const* table, const char* (*version)());

    template <typename Fn> Fn entry(std::size_t index) const;

    void* handle_;
    const void* const* table_;
    const char* (*version_)();
};

// The output of a run: output 0 as floats, with its shape, and how many
// outputs the run gave.
struct RunOutput {
    std::size_t output_count = 0;
    std::vector<std::int64_t> shape;
    std::vector<float> values;
};

// Which step of making a session failed, so callers can word the error.
enum class SessionStep { Builder, Threads, Model };

struct SessionError {
    SessionStep step = SessionStep::Builder;
    std::string text; // the library's own message
};

// One inference session made from model bytes in memory.
class InferenceSession {
public:
    // Idle worker threads sleep instead of spinning, so an idle session costs
    // no processor time between passes.
    static std::expected<InferenceSession, SessionError>
    make(std::shared_ptr<const Library> library, std::span<const std::uint8_t> model, int intra_op_threads);

    InferenceSession(InferenceSession&&) noexcept;
    InferenceSession& operator=(InferenceSession&&) noexcept;
    ~InferenceSession();

    // Empty when the model declares no inputs.
    const std::vector<std::string>& input_names() const { return input_names_; }
    const std::vector<std::string>& output_names() const { return output_names_; }

    // A float tensor over `data` (the library reads our buffer, no copy).
    Result<Value*> make_tensor(std::span<float> data, std::span<const std::int64_t> shape) const;
    void release(Value* value) const;

    // Runs with one named input and reads output 0 as floats. `in_run` tells
    // a failed run from a failure to read its output.
    struct RunError {
        bool in_run = false;
        std::string text;
    };
    std::expected<RunOutput, RunError> run(const std::string& input_name, const Value* input) const;

private:
    InferenceSession() = default;

    std::shared_ptr<const Library> library_;
    Env* env_ = nullptr;
    Session* session_ = nullptr;
    MemoryInfo* memory_ = nullptr;
    std::vector<std::string> input_names_;
    std::vector<std::string> output_names_;
};

} // namespace zevo::segment
