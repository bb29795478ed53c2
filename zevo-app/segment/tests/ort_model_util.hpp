// Test support: the runtime library beside the test program and the small
// models that tests/data/make_tiny_model.py writes.
#pragma once

#include "testing/files.hpp"
#include "zevo-app/segment/model.hpp"
#include "zevo-app/segment/ort.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace zevo::testing {

inline std::vector<std::uint8_t> make_model(const TempDir& dir, const std::string& kind) {
    const auto path = dir.file(kind + ".onnx");
    // Debian's interpreter, which has the onnx module (not a PATH shim).
    const std::string command =
        "/usr/bin/python3 data/make_tiny_model.py " + kind + " '" + path.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    const std::string bytes = read_file(path);
    return {bytes.begin(), bytes.end()};
}

inline std::shared_ptr<const segment::Library> runtime() {
    const auto file = segment::find_onnxruntime();
    if (!file) {
        ADD_FAILURE() << "no " << segment::runtime_file_name << " beside the test program";
        return nullptr;
    }
    auto library = segment::Library::open(*file);
    if (!library) {
        ADD_FAILURE() << library.error();
        return nullptr;
    }
    return *library;
}

} // namespace zevo::testing
