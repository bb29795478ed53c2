# Dear ImGui from Debian's libimgui-dev: the core as the package ships it
# (libimgui.a) and the OpenGL 3 renderer compiled from the package's backend
# sources; windows and input are the toolkit layer's own. Provides the
# target ImGui::ImGui.

find_path(ImGui_INCLUDE_DIR imgui.h PATH_SUFFIXES imgui)
find_library(ImGui_LIBRARY NAMES libimgui.a imgui)
find_path(ImGui_BACKEND_DIR imgui_impl_opengl3.cpp
    PATHS /usr/share/doc/libimgui-dev/examples/backends NO_DEFAULT_PATH)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(ImGui
    REQUIRED_VARS ImGui_INCLUDE_DIR ImGui_LIBRARY ImGui_BACKEND_DIR)

if(ImGui_FOUND AND NOT TARGET ImGui::ImGui)
    find_package(OpenGL REQUIRED)
    add_library(zevo_imgui_backends STATIC
        "${ImGui_BACKEND_DIR}/imgui_impl_opengl3.cpp")
    target_include_directories(zevo_imgui_backends SYSTEM PUBLIC
        "${ImGui_INCLUDE_DIR}" "${ImGui_INCLUDE_DIR}/backends")
    # Third-party code: its warnings are not ours to fix.
    # The bundled GL loader indexes a union of array and struct on purpose.
    target_compile_options(zevo_imgui_backends PRIVATE -w -fno-sanitize=undefined)
    target_link_libraries(zevo_imgui_backends PUBLIC "${ImGui_LIBRARY}" stb OpenGL::GL ${CMAKE_DL_LIBS})
    add_library(ImGui::ImGui ALIAS zevo_imgui_backends)
endif()

mark_as_advanced(ImGui_INCLUDE_DIR ImGui_LIBRARY ImGui_BACKEND_DIR)
