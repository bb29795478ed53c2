// zevo-i18n-tables OUT.cpp FOLDER: writes the compiled-in catalogue's source
// from the table files of FOLDER (zevo-app/shell/catalogue). Exit 0 written,
// 1 a table that cannot be read or has a row without 16 cells, 2 usage.
#include "tools/zevo-i18n/generate.hpp"

#include "zevo-core/config/text_file.hpp"

#include <iostream>

int main(int argc, char** argv) {
    using namespace zevo;
    if (argc != 3) {
        std::cerr << "usage: zevo-i18n-tables OUT.cpp CATALOGUE-FOLDER\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    Result<std::vector<i18n_tool::Table>> tables = i18n_tool::read_catalogue(argv[2]);
    if (!tables) {
        std::cerr << "zevo-i18n-tables: " << tables.error() << "\n";
        return 1;
    }
    Result<std::string> source = i18n_tool::catalogue_source(*tables);
    if (!source) {
        std::cerr << "zevo-i18n-tables: " << source.error() << "\n";
        return 1;
    }
    if (Result<void> written = config::write_text_file(out, *source); !written) {
        std::cerr << "zevo-i18n-tables: " << out.string() << ": " << written.error() << "\n";
        return 1;
    }
    return 0;
}
