/*
 * Finds and loads the segmentation model, then turns each picture into the model's raw output
 * values. load_model joins the process-wide library path with the embedded bytes; load_model_from
 * opens the library, builds a session on it and wraps that in a Segmenter. Segmenter::run then
 * checks the picture, scales it into three colour planes, feeds them to the session and returns
 * the first output. Failures travel as texts in Result. The opened libraries and the path lookup
 * are shared by the whole process, while the input planes belong to one Segmenter, so its run must
 * not be entered by two threads at once.
 */
#include "zevo-app/segment/model.hpp"

#include "zevo-core/utf8.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>

namespace zevo::segment {

namespace {

constexpr std::size_t plane = 256 * 256;
constexpr int session_threads = 2;

std::optional<std::filesystem::path> program_file() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link and an empty one both count as an unknown program location, so the caller
    // reports a missing library instead of throwing.
    if (ec || path.empty())
        return std::nullopt;
    return path;
}

// The library stays loaded once it has been opened: every session of every
// segmenter shares it, and it is never unloaded while the program runs.
Result<std::shared_ptr<const segment::Library>> shared_library(const std::filesystem::path& file) {
    static std::mutex mutex;
    // Never destroyed: unloading the runtime at exit gains nothing.
    static auto* opened = new std::map<std::filesystem::path, std::shared_ptr<const segment::Library>>;
    // Held across the open as well, so two threads loading at the same moment open the file once
    // and the second finds the entry.
    std::lock_guard lock(mutex);
    if (auto it = opened->find(file); it != opened->end())
        return it->second;
    auto library = segment::Library::open(file);
    // Only a success is remembered; after a failure the next call tries the file again.
    if (library)
        opened->emplace(file, *library);
    return library;
}

} // namespace

std::optional<std::filesystem::path> find_onnxruntime_in(const std::filesystem::path& folder) {
    const auto candidate = folder / runtime_file_name;
    std::error_code ec;
    // The error_code overload keeps an inaccessible folder from throwing; it counts as not found.
    if (std::filesystem::exists(candidate, ec))
        return candidate;
    return std::nullopt;
}

std::optional<std::filesystem::path> find_onnxruntime() {
    const auto program = program_file();
    if (!program || !program->has_parent_path())
        return std::nullopt;
    return find_onnxruntime_in(program->parent_path());
}

Result<std::filesystem::path> runtime_lookup(std::optional<std::filesystem::path> found) {
    if (!found)
        return fail(runtime_missing_text);
    return *found;
}

const Result<std::filesystem::path>& ort_library() {
    // Initialised once, even with several threads arriving together. A missing library therefore
    // stays missing until the program restarts, even if the file is copied in meanwhile.
    static const Result<std::filesystem::path> library = runtime_lookup(find_onnxruntime());
    return library;
}

// Splits interleaved RGBA into planes without checking sizes: it reads 262144 bytes and writes
// 196608 floats. Pixel 258 (row 1, column 2) puts its green value at 65536 + 258 = 65794; a byte
// of 0 becomes -1 and 255 becomes 1.
void fill_input_planes(const RgbaImage& picture, std::span<float> planes) {
    const std::uint8_t* p = picture.pixels.data();
    for (std::size_t i = 0; i < plane; ++i, p += 4) {
        planes[i] = (static_cast<float>(p[0]) / 255.0f - 0.5f) * 2.0f;
        planes[plane + i] = (static_cast<float>(p[1]) / 255.0f - 0.5f) * 2.0f;
        planes[2 * plane + i] = (static_cast<float>(p[2]) / 255.0f - 0.5f) * 2.0f;
    }
}

std::string debug_line(std::size_t outputs, std::span<const std::int64_t> shape,
                       std::span<const float> values) {
    // Starting at the opposite extremes lets the first number replace both; with no numbers at
    // all, these extremes are what gets printed.
    float min = std::numeric_limits<float>::max();
    float max = -std::numeric_limits<float>::max();
    double sum = 0.0;
    for (float v : values) {
        if (std::isnan(v))
            continue;
        min = std::min(min, v);
        max = std::max(max, v);
    }
    for (float v : values)
        sum += v;
    // Dividing by 1 for an empty output gives a mean of 0 instead of 0/0.
    const double mean = sum / static_cast<double>(values.empty() ? 1 : values.size());
    return fmt::format("seg: outputs={} shape={} len={} min={:.6f} max={:.6f} mean={:.6f}\n", outputs,
                       fmt::format("[{}]", fmt::join(shape, ", ")), values.size(), min, max, mean);
}

Segmenter::Segmenter(segment::InferenceSession session, std::string input_name)
    : session_(std::move(session)), input_name_(std::move(input_name)), input_planes_(3 * plane, 0.0f) {}

Result<std::vector<float>> Segmenter::run(const RgbaImage& picture) {
    // fill_input_planes relies on this check, since it walks all 65536 pixels unconditionally.
    if (picture.width != 256 || picture.height != 256 || picture.pixels.size() != 256 * 256 * 4)
        return fail("frame handed to the segmenter is the wrong size");
    fill_input_planes(picture, input_planes_);
    // The tensor reads a copy, so the planes stay ours while the run lasts.
    std::vector<float> input = input_planes_;
    static constexpr std::int64_t shape[] = {1, 3, 256, 256};
    auto tensor = session_.make_tensor(input, shape);
    if (!tensor)
        return fail(tensor.error());
    auto output = session_.run(input_name_, *tensor);
    // Released before the result is looked at, so success and failure both free it, and while
    // `input` still exists.
    session_.release(*tensor);
    if (!output) {
        // Only a failure of the inference itself gets the prefix; errors from reading the output
        // back already carry their own text.
        return fail(output.error().in_run ? "segmentation failed: " + output.error().text
                                          : output.error().text);
    }
    if (const char* debug = std::getenv("ZEVO_SEG_DEBUG"); debug != nullptr && utf8::is_valid(debug)) {
        const std::string line = debug_line(output->output_count, output->shape, output->values);
        std::fputs(line.c_str(), stderr);
    }
    return std::move(output->values);
}

Result<std::unique_ptr<Model>> load_model_from(const Result<std::filesystem::path>& library_file,
                                               std::span<const std::uint8_t> model) {
    if (!library_file)
        return fail(library_file.error());
    auto library = shared_library(*library_file);
    if (!library)
        return fail("could not create an inference session: " + library.error());
    auto session = segment::InferenceSession::make(std::move(*library), model, session_threads);
    if (!session) {
        switch (session.error().step) {
        case segment::SessionStep::Builder:
            return fail("could not create an inference session: " + session.error().text);
        case segment::SessionStep::Threads:
            return fail(session.error().text);
        case segment::SessionStep::Model:
            return fail("could not load the segmentation model: " + session.error().text);
        }
    }
    // Guards the front() below, which is undefined on an empty list.
    if (session->input_names().empty())
        return fail("the model declares no inputs");
    std::string input = session->input_names().front();
    return std::make_unique<Segmenter>(std::move(*session), std::move(input));
}

Result<std::unique_ptr<Model>> load_model() {
    return load_model_from(ort_library(), embedded_model());
}

} // namespace zevo::segment
