# Settings that every target of the project shares, written once.

# JUCE's options for a Debian build: Debian strips the bundled codecs and has no web view or curl
# worth linking. Every target that compiles JUCE's modules uses these.
set (TORVANE_JUCE_DEFINITIONS
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_MODAL_LOOPS_PERMITTED=1)

# The project's warnings: JUCE's recommended set and -Wall -Wextra. They apply to the project's own
# sources only. JUCE's module sources are compiled inside our targets too, and warnings from
# inside them (GCC's -Wdangling-pointer in an optimised build, say) are not ours to fix.
get_target_property (torvane_juce_warnings juce::juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)
set (TORVANE_WARNING_FLAGS ${torvane_juce_warnings} -Wall -Wextra)

# Puts the project's warnings on every source of a target that lives in the source tree (not the
# generated ones, not JUCE's). Call it after the target's last target_sources, in the CMake file
# that made the target.
function (torvane_own_warnings target)
    get_target_property (sources ${target} SOURCES)
    get_target_property (source_dir ${target} SOURCE_DIR)

    foreach (source IN LISTS sources)
        if (source MATCHES "^\\$<")
            continue ()
        endif ()

        cmake_path (ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
        cmake_path (IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_sources)
        cmake_path (IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE in_build)

        if (in_sources AND NOT in_build)
            set_property (SOURCE "${path}" TARGET_DIRECTORY ${target}
                APPEND PROPERTY COMPILE_OPTIONS ${TORVANE_WARNING_FLAGS})
        endif ()
    endforeach ()
endfunction ()

# The headers of every JUCE module the plug-in links, which the precompiled headers below hold.
set (TORVANE_JUCE_HEADERS "<juce_audio_utils/juce_audio_utils.h>" "<juce_dsp/juce_dsp.h>")

# Precompiled headers. Every source of the project includes JUCE's module headers, and reading
# them is most of what compiling one of our sources costs: a target's own sources share one
# precompiled copy of the headers given. JUCE's module sources compiled inside the target include
# those headers in their own way (with their own macros set first) and are left out, as are
# generated sources. Call it after the target's last target_sources and target_link_libraries.
# Configure with -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build without them (to check, say, that
# every source includes what it uses).
function (torvane_precompile_headers target)
    # GCC's precompiled copy of JUCE's headers is some 400 MB with debugging information, and
    # loading it costs as long as reading the headers: only clang's is worth making.
    if (NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        return ()
    endif ()

    target_precompile_headers (${target} PRIVATE ${ARGN})

    # Clang stamps a precompiled header with its build time, which ccache cannot cache.
    target_compile_options (${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")

    # The header is compiled with our sources' warnings, so that it is made with the options of the
    # sources that read it.
    get_target_property (binary_dir ${target} BINARY_DIR)
    set_source_files_properties ("${binary_dir}/CMakeFiles/${target}.dir/cmake_pch.hxx.cxx"
        TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS "${TORVANE_WARNING_FLAGS}")

    # The sources that the target's libraries bring in (JUCE's modules), through every library
    # it links, and its own sources from outside the source tree.
    get_target_property (sources ${target} SOURCES)
    get_target_property (source_dir ${target} SOURCE_DIR)
    set (foreign) # sources compiled without the precompiled header

    foreach (source IN LISTS sources)
        if (NOT source MATCHES "^\\$<")
            cmake_path (ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" NORMALIZE OUTPUT_VARIABLE path)
            cmake_path (IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_sources)
            cmake_path (IS_PREFIX PROJECT_BINARY_DIR "${path}" NORMALIZE in_build)

            if (in_build OR NOT in_sources)
                list (APPEND foreign "${path}")
            elseif (path MATCHES "\\.(cpp|cc|cxx)$" AND EXISTS "${path}")
                # A source that sets one of JUCE's switches before including JUCE (the X headers,
                # say) needs JUCE's headers read after it, not from a precompiled copy made
                # without the switch.
                file (STRINGS "${path}" switches REGEX "^#define JUCE_")

                if (switches)
                    list (APPEND foreign "${path}")
                endif ()
            endif ()
        endif ()
    endforeach ()

    set (pending ${target})
    set (visited)

    while (pending)
        list (POP_FRONT pending item)

        if (NOT TARGET "${item}" OR item IN_LIST visited)
            continue ()
        endif ()

        list (APPEND visited "${item}")

        if (item STREQUAL target)
            get_target_property (libraries ${item} LINK_LIBRARIES)
        else ()
            get_target_property (libraries ${item} INTERFACE_LINK_LIBRARIES)
            get_target_property (sources ${item} INTERFACE_SOURCES)

            if (sources)
                list (APPEND foreign ${sources})
            endif ()
        endif ()

        if (libraries)
            list (APPEND pending ${libraries})
        endif ()
    endwhile ()

    list (FILTER foreign EXCLUDE REGEX "^\\$<")

    if (foreign)
        set_source_files_properties (${foreign} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif ()
endfunction ()
