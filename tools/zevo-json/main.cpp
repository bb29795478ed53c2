// zevo-json: reads a JSON text (a file or standard input) as one of the
// system's types and prints its pretty written form, or the error exactly as
// users see it.
//   zevo-json read TYPE [FILE]    the text reader
//   zevo-json value TYPE [FILE]   parse to a generic value, then the value reader
// Exit status: 0 read, 1 refused, 2 usage or file error.
#include "tools/zevo-json/types.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: zevo-json read|value TYPE [FILE]\ntypes:";
    for (const auto& t : zevo::tools::check_types())
        std::cerr << ' ' << t.name;
    std::cerr << '\n';
    return 2;
}

bool read_input(const char* path, std::string& out) {
    std::ostringstream buf;
    if (path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return false;
        buf << in.rdbuf();
    } else {
        buf << std::cin.rdbuf();
    }
    out = buf.str();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4)
        return usage();
    std::string mode = argv[1];
    if (mode != "read" && mode != "value")
        return usage();
    const zevo::tools::CheckType* type = nullptr;
    for (const auto& t : zevo::tools::check_types())
        if (t.name == argv[2])
            type = &t;
    if (!type)
        return usage();
    std::string text;
    if (!read_input(argc == 4 ? argv[3] : nullptr, text)) {
        std::cerr << "zevo-json: cannot read " << argv[3] << '\n';
        return 2;
    }
    zevo::json::Expected<std::string> result;
    if (mode == "read") {
        result = type->read_text(text);
    } else {
        auto value = zevo::json::value_from_str(text);
        result = value ? type->read_value(std::move(*value)) : std::unexpected(value.error());
    }
    if (!result) {
        std::cout << result.error().to_string() << '\n';
        return 1;
    }
    std::cout << *result << '\n';
    return 0;
}
