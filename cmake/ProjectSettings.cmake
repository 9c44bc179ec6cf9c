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
