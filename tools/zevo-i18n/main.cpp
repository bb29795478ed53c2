// zevo-i18n: the translation catalogue's keys and checks.
//   zevo-i18n keys SOURCES…            every key the code uses, "FILE:LINE<tab>KEY" once a key (escaped as
//                                      the tables write it); on standard error the i18n::tr calls whose
//                                      argument is no literal
//   zevo-i18n check CATALOGUE SOURCES… the catalogue folder against the code: prints each problem as
//                                      "FILE:LINE: message" and the row counts
//   zevo-i18n add CATALOGUE SOURCES…   appends each key the code uses that no table has yet to the table
//                                      of its folder, with the translations left empty
// SOURCES are files or folders (folders named tests or testing left out).
// Exit 0 done or passed, 1 problems or an unreadable file, 2 usage.
#include "tools/zevo-i18n/new_rows.hpp"
#include "tools/zevo-i18n/run_check.hpp"

#include <iostream>
#include <set>

namespace {

using namespace zevo;
using namespace zevo::i18n_tool;

constexpr const char* usage = "usage: zevo-i18n keys SOURCES...\n"
                              "       zevo-i18n check CATALOGUE SOURCES...\n"
                              "       zevo-i18n add CATALOGUE SOURCES...\n";

void print_non_literal(const Extracted& code) {
    for (const NonLiteralCall& c : code.non_literal)
        std::cerr << c.file << ":" << c.line << ": no literal text: " << c.call << "\n";
    if (!code.non_literal.empty())
        std::cerr
            << "zevo-i18n: " << code.non_literal.size()
            << " call(s) translate a text that is no literal; mark each text with i18n::key where it is "
               "written\n";
}

int keys(const Extracted& code) {
    std::set<std::string> seen;
    for (const KeyUse& use : code.keys)
        if (!use.text.empty() && seen.insert(use.text).second)
            std::cout << use.file << ":" << use.line << "\t" << escape_cell(use.text) << "\n";
    print_non_literal(code);
    return 0;
}

int check(const std::filesystem::path& folder, const Extracted& code) {
    Result<CheckReport> report = check_catalogue(folder, code);
    if (!report) {
        std::cerr << "zevo-i18n: " << report.error() << "\n";
        return 1;
    }
    for (const Problem& p : report->problems)
        std::cout << p.where << ": " << p.message << "\n";
    std::cout << count_report(report->counts);
    if (report->problems.empty()) {
        std::cout << "zevo-i18n: the catalogue is complete\n";
        return 0;
    }
    std::cout << "zevo-i18n: " << report->problems.size() << " problem(s)\n";
    return 1;
}

int add(const std::filesystem::path& folder, const Extracted& code) {
    Result<std::vector<std::filesystem::path>> files = table_files(folder);
    Result<std::vector<Table>> tables = read_catalogue(folder);
    Result<Lists> lists = read_lists(folder);
    for (const std::string* error : {files ? nullptr : &files.error(), tables ? nullptr : &tables.error(),
                                     lists ? nullptr : &lists.error()})
        if (error != nullptr) {
            std::cerr << "zevo-i18n: " << *error << "\n";
            return 1;
        }
    std::vector<std::vector<std::string>> added(files->size());
    for (const NewRow& row : new_rows(*tables, code, *lists)) {
        const std::size_t table = std::min(row.table, files->size() - 1);
        added[table].push_back(row.key);
        std::cout << (*files)[table].filename().string() << "\t" << escape_cell(row.key) << "\t(" << row.file
                  << ":" << row.line << ")\n";
    }
    for (std::size_t t = 0; t < files->size(); ++t)
        if (!added[t].empty())
            if (Result<void> written = append_rows((*files)[t], added[t]); !written) {
                std::cerr << "zevo-i18n: " << written.error() << "\n";
                return 1;
            }
    print_non_literal(code);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::cerr << usage;
        return 2;
    }
    const std::string& command = args[0];
    const bool with_catalogue = command == "check" || command == "add";
    if ((command != "keys" && !with_catalogue) || args.size() < (with_catalogue ? 3u : 2u)) {
        std::cerr << usage;
        return 2;
    }
    const std::span<const std::string> sources(args.begin() + (with_catalogue ? 2 : 1), args.end());
    Result<Extracted> code = extract_files(sources);
    if (!code) {
        std::cerr << "zevo-i18n: " << code.error() << "\n";
        return 1;
    }
    if (command == "keys")
        return keys(*code);
    if (command == "check")
        return check(args[1], *code);
    return add(args[1], *code);
}
