# Writes the icon set into one C++ source: every icons/NAME.svg as an entry
# (name, document), in byte order of the names. Run by the build whenever an
# icon changes: cmake -DICON_DIR=... -DOUT=... -P embed_icons.cmake
file(GLOB files "${ICON_DIR}/*.svg")
list(SORT files)
set(body "")
foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME_WE)
    file(READ "${file}" svg)
    string(STRIP "${svg}" svg)
    string(APPEND body "    {\"${name}\", R\"svg(${svg})svg\"},\n")
endforeach()
file(WRITE "${OUT}.new" "// Made by embed_icons.cmake from icons/*.svg; edit the drawings, not this file.
#include \"zevo-app/ui/icon_set_data.hpp\"

namespace zevo::icons::detail {

const IconEntry entries[] = {
${body}};
const std::size_t entry_count = sizeof entries / sizeof entries[0];

} // namespace zevo::icons::detail
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
