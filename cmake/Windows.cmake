# The Windows x64 deliverables, cross-built with mingw-w64 (cmake/mingw-w64-x86_64.cmake):
# image libraries, static linking, the bundle's Windows layout and the Windows resources of the
# program and the plug-in module. Included by the top-level CMakeLists.txt after the plug-in
# targets exist, only when building for Windows.

enable_language (RC)

# ---------------------------------------------------------------------------------------------
# libpng, libjpeg and zlib: Debian's JUCE takes them from the system. Their mingw builds are
# static libraries in TORVANE_WINDOWS_DEPS (scripts/build-windows.sh makes them) and in the
# mingw sysroot (zlib).
# ---------------------------------------------------------------------------------------------

find_library (TORVANE_PNG_LIBRARY NAMES png16 png REQUIRED)
find_library (TORVANE_JPEG_LIBRARY NAMES jpeg REQUIRED)
find_library (TORVANE_ZLIB_LIBRARY NAMES libz.a z REQUIRED)

add_library (torvane_windows_image_libs INTERFACE)
target_include_directories (torvane_windows_image_libs SYSTEM INTERFACE
    "${CMAKE_CURRENT_LIST_DIR}/mingw-include"
    "${TORVANE_WINDOWS_DEPS}/include")
target_link_libraries (torvane_windows_image_libs INTERFACE
    "${TORVANE_PNG_LIBRARY}" "${TORVANE_JPEG_LIBRARY}" "${TORVANE_ZLIB_LIBRARY}")

target_link_libraries (Torvane PUBLIC torvane_windows_image_libs)

# Neither deliverable may need a DLL that Windows does not ship: the C and C++ runtimes and
# winpthreads go inside.
set (TORVANE_WINDOWS_STATIC_LINK -static -static-libgcc -static-libstdc++)
target_link_options (Torvane_Standalone PRIVATE ${TORVANE_WINDOWS_STATIC_LINK})
target_link_options (Torvane_VST3 PRIVATE ${TORVANE_WINDOWS_STATIC_LINK})

# The module inside the bundle: Torvane_64.vst3/Contents/x86_64-win/Torvane_64.vst3.
set_target_properties (Torvane_VST3 PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY "${torvane_vst3_bundle}/Contents/x86_64-win")

# ---------------------------------------------------------------------------------------------
# Windows resources: icon groups, version block and manifest, the same for both deliverables
# except for the file's description, name and type and the manifest's id. The icons are drawn
# at build time from the project's own SVG.
# ---------------------------------------------------------------------------------------------

find_program (TORVANE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program (TORVANE_ICOTOOL icotool REQUIRED)

set (torvane_rc_dir "${CMAKE_CURRENT_BINARY_DIR}/windows-resources")
set (torvane_icon_svg "${CMAKE_CURRENT_SOURCE_DIR}/resources/windows/AppIcon.svg")
set (torvane_icon "${torvane_rc_dir}/Torvane.ico")
set (torvane_icon_pngs)

foreach (size 16 32 48 256)
    set (png "${torvane_rc_dir}/icon-${size}.png")
    add_custom_command (OUTPUT "${png}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${torvane_rc_dir}"
        COMMAND "${TORVANE_RSVG_CONVERT}" --width ${size} --height ${size} --format png
            --output "${png}" "${torvane_icon_svg}"
        DEPENDS "${torvane_icon_svg}"
        VERBATIM)
    list (APPEND torvane_icon_pngs "${png}")
endforeach ()

# 16, 32 and 48 as 32-bit images with alpha; 256 kept as PNG.
add_custom_command (OUTPUT "${torvane_icon}"
    COMMAND "${TORVANE_ICOTOOL}" --create --output "${torvane_icon}"
        "${torvane_rc_dir}/icon-16.png" "${torvane_rc_dir}/icon-32.png" "${torvane_rc_dir}/icon-48.png"
        "--raw=${torvane_rc_dir}/icon-256.png"
    DEPENDS ${torvane_icon_pngs}
    VERBATIM)
add_custom_target (TorvaneWindowsIcon DEPENDS "${torvane_icon}")

function (torvane_add_windows_resources target description filename filetype manifest_id)
    set (TORVANE_RC_ICON "${torvane_icon}")
    set (TORVANE_RC_MANIFEST "${CMAKE_CURRENT_SOURCE_DIR}/resources/windows/Torvane.manifest")
    set (TORVANE_RC_DESCRIPTION "${description}")
    set (TORVANE_RC_FILENAME "${filename}")
    get_filename_component (TORVANE_RC_INTERNAL_NAME "${filename}" NAME_WE)
    set (TORVANE_RC_FILETYPE "${filetype}")
    set (TORVANE_RC_MANIFEST_ID "${manifest_id}")

    set (rc "${torvane_rc_dir}/${target}.rc")
    configure_file ("${CMAKE_CURRENT_SOURCE_DIR}/resources/windows/Torvane.rc.in" "${rc}" @ONLY)
    set_source_files_properties ("${rc}" PROPERTIES OBJECT_DEPENDS "${torvane_icon};${TORVANE_RC_MANIFEST}")

    # JUCE gives the program a resource script of its own (a version block, no manifest); ours
    # replaces it, since a file carries one version block.
    get_target_property (sources ${target} SOURCES)

    if (sources)
        list (FILTER sources EXCLUDE REGEX "JuceLibraryCode/resources\\.rc$")
        set_property (TARGET ${target} PROPERTY SOURCES ${sources})
    endif ()

    target_sources (${target} PRIVATE "${rc}")
    add_dependencies (${target} TorvaneWindowsIcon)
endfunction ()

# FILETYPE 1 is VFT_APP, 2 is VFT_DLL.
torvane_add_windows_resources (Torvane_Standalone "Torvane" "Torvane.exe" 0x1L 1)
torvane_add_windows_resources (Torvane_VST3 "Torvane VST3 plug-in" "Torvane_64.vst3" 0x2L 2)

# ---------------------------------------------------------------------------------------------
# The deliverables ship without their symbol tables and debugging sections (the static C and C++
# runtimes bring theirs in). The debugging information stays in Torvane_artefacts/<config>/Symbols,
# out of the bundle, and each file names its own there (.gnu_debuglink) for a debugger reading a
# crash report.
# ---------------------------------------------------------------------------------------------

function (torvane_ship_stripped target)
    set (symbols_dir "${CMAKE_CURRENT_BINARY_DIR}/Torvane_artefacts/$<CONFIG>/Symbols")
    set (symbols "${symbols_dir}/$<TARGET_FILE_NAME:${target}>.debug")
    add_custom_command (TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${symbols_dir}"
        COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:${target}>" "${symbols}"
        COMMAND "${CMAKE_STRIP}" --strip-all "$<TARGET_FILE:${target}>"
        COMMAND "${CMAKE_OBJCOPY}" "--add-gnu-debuglink=${symbols}" "$<TARGET_FILE:${target}>"
        VERBATIM)
endfunction ()

torvane_ship_stripped (Torvane_Standalone)
torvane_ship_stripped (Torvane_VST3)

# ---------------------------------------------------------------------------------------------
# The VST3 test host for Windows, run under Wine.
# ---------------------------------------------------------------------------------------------

option (TORVANE_BUILD_WINDOWS_HOST "Build the VST3 test host for Windows" ON)

if (TORVANE_BUILD_WINDOWS_HOST)
    add_subdirectory (tests/windows)
endif ()
