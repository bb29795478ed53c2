// The person-segmentation model behind the segmenter threads: where the
// ONNX Runtime library is found, the session made from the model embedded in
// the program, and the model's contract (a 1x3x256x256 float picture scaled to
// -1..1 in, 256x256 person probabilities out).
#pragma once

#include "zevo-app/segment/ort.hpp"
#include "zevo-base/result.hpp"
#include "zevo-core/image.hpp"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zevo::segment {

// The library file looked for, and the text shown when it is missing.
inline constexpr const char* runtime_file_name = "libonnxruntime.so.1";
inline constexpr const char* runtime_missing_text =
    "libonnxruntime.so.1 was not found next to the app. Background blur needs it; copy it alongside "
    "zevo-app.";

// The runtime library in the running program's own folder, if it is there.
// Only that folder is searched, so a library placed higher up is never loaded.
std::optional<std::filesystem::path> find_onnxruntime();
std::optional<std::filesystem::path> find_onnxruntime_in(const std::filesystem::path& folder);

// The outcome of the one lookup of the process, kept for its whole life.
Result<std::filesystem::path> runtime_lookup(std::optional<std::filesystem::path> found);

// The ONNX Runtime library file, looked up once on the first model load:
// its path, or the text the segmenters report while it is missing. The path
// is handed to the loader directly; the environment is never changed.
const Result<std::filesystem::path>& ort_library();

// The embedded model's attribution, for the about text.
inline constexpr const char* model_attribution =
    "Person segmentation model: MediaPipe Selfie Segmentation, Apache License 2.0";

// What the segmenter loop needs of a loaded model: one mask per picture.
class Model {
public:
    virtual ~Model() = default;
    // `picture` must be 256x256; returns the model's output values.
    virtual Result<std::vector<float>> run(const RgbaImage& picture) = 0;
};

// The loaded model: its session, the name of its first input and the input
// planes reused for every picture.
class Segmenter final : public Model {
public:
    Segmenter(segment::InferenceSession session, std::string input_name);
    Result<std::vector<float>> run(const RgbaImage& picture) override;

    const std::string& input_name() const { return input_name_; }

private:
    segment::InferenceSession session_;
    std::string input_name_;
    std::vector<float> input_planes_;
};

// Makes a Segmenter from model bytes with the library at `library_file`; the
// error texts name the step that failed.
Result<std::unique_ptr<Model>> load_model_from(const Result<std::filesystem::path>& library_file,
                                               std::span<const std::uint8_t> model);

// The model embedded in the program, with the library of the process lookup.
Result<std::unique_ptr<Model>> load_model();

// The embedded model's bytes (ONNX).
std::span<const std::uint8_t> embedded_model();

// Fills the three planes from a 256x256 picture: (c / 255 - 0.5) x 2 per
// channel, R plane then G then B; alpha is ignored.
void fill_input_planes(const RgbaImage& picture, std::span<float> planes);

// The ZEVO_SEG_DEBUG statistics line of one output.
std::string debug_line(std::size_t outputs, std::span<const std::int64_t> shape,
                       std::span<const float> values);

} // namespace zevo::segment
