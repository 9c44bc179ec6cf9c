# The project's own small changes to JUCE, for faults of the JUCE that Debian ships (the system's
# JUCE stays as it is). Each change is a patch file in cmake/juce-patches, named for what it
# fixes, made against the modules folder (paths like a/juce_gui_basics/native/...).
#
# At configure time every module a patch touches is copied into the build tree, the patches are
# applied to the copy, and JUCE's module targets are pointed at it: the module sources compile
# from the copy, and the copy's folder comes first on the include path, so a patched header wins
# too. Every target that uses JUCE's modules (the plug-in, the program, the test hosts, in every
# configuration and in the Windows cross-build) sees the same patched JUCE. Included right after
# find_package (JUCE).

file (GLOB torvane_juce_patches CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/juce-patches/*.patch")
list (SORT torvane_juce_patches)

if (NOT torvane_juce_patches)
    return ()
endif ()

get_target_property (torvane_juce_modules_dir juce::juce_core INTERFACE_JUCE_MODULE_PATH)
set (torvane_patched_modules_dir "${CMAKE_BINARY_DIR}/juce-patched/modules")

# The modules the patches touch, and what the copy is made from.
set (torvane_patched_modules)
set (torvane_juce_patch_stamp "JUCE ${JUCE_VERSION} from ${torvane_juce_modules_dir}\n")

foreach (patch IN LISTS torvane_juce_patches)
    file (STRINGS "${patch}" targets REGEX "^\\+\\+\\+ b/[^/]+/")

    foreach (line IN LISTS targets)
        string (REGEX REPLACE "^\\+\\+\\+ b/([^/]+)/.*" "\\1" module "${line}")
        list (APPEND torvane_patched_modules "${module}")
    endforeach ()

    file (SHA256 "${patch}" hash)
    cmake_path (GET patch FILENAME name)
    string (APPEND torvane_juce_patch_stamp "${name} ${hash}\n")
endforeach ()

list (REMOVE_DUPLICATES torvane_patched_modules)

# The copy is made again only when a patch or JUCE changed, so the patched modules are not rebuilt
# on every configure.
set (stamp_file "${torvane_patched_modules_dir}/.torvane-patches")
set (old_stamp "")

if (EXISTS "${stamp_file}")
    file (READ "${stamp_file}" old_stamp)
endif ()

if (NOT old_stamp STREQUAL torvane_juce_patch_stamp)
    find_program (TORVANE_PATCH_PROGRAM patch REQUIRED)
    file (REMOVE_RECURSE "${torvane_patched_modules_dir}")
    file (MAKE_DIRECTORY "${torvane_patched_modules_dir}")

    foreach (module IN LISTS torvane_patched_modules)
        if (NOT IS_DIRECTORY "${torvane_juce_modules_dir}/${module}")
            message (FATAL_ERROR "JUCE patches: the module ${module} is not in ${torvane_juce_modules_dir}")
        endif ()

        file (COPY "${torvane_juce_modules_dir}/${module}" DESTINATION "${torvane_patched_modules_dir}")
    endforeach ()

    foreach (patch IN LISTS torvane_juce_patches)
        execute_process (
            COMMAND "${TORVANE_PATCH_PROGRAM}" -p1 --forward --batch --no-backup-if-mismatch -i "${patch}"
            WORKING_DIRECTORY "${torvane_patched_modules_dir}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if (NOT result EQUAL 0)
            file (REMOVE_RECURSE "${torvane_patched_modules_dir}")
            message (FATAL_ERROR "JUCE patches: ${patch} does not apply to JUCE ${JUCE_VERSION}:\n${output}")
        endif ()
    endforeach ()

    file (WRITE "${stamp_file}" "${torvane_juce_patch_stamp}")
endif ()

# Point JUCE's targets at the copy: the module targets and the plug-in wrapper targets.
get_property (torvane_juce_targets GLOBAL PROPERTY _juce_module_names)

foreach (kind AU AUv3 AAX LV2 Standalone Unity VST VST3)
    list (APPEND torvane_juce_targets juce_audio_plugin_client_${kind})
endforeach ()

list (APPEND torvane_juce_targets juce_audio_plugin_client_utils)

foreach (target IN LISTS torvane_juce_targets)
    if (NOT TARGET ${target})
        continue ()
    endif ()

    foreach (property INTERFACE_SOURCES INTERFACE_JUCE_MODULE_SOURCES INTERFACE_JUCE_MODULE_HEADERS)
        get_target_property (files ${target} ${property})

        if (files)
            foreach (module IN LISTS torvane_patched_modules)
                string (REPLACE "${torvane_juce_modules_dir}/${module}/" "${torvane_patched_modules_dir}/${module}/"
                    files "${files}")
            endforeach ()

            set_property (TARGET ${target} PROPERTY ${property} "${files}")
        endif ()
    endforeach ()

    get_target_property (module_path ${target} INTERFACE_JUCE_MODULE_PATH)

    if (module_path)
        get_target_property (includes ${target} INTERFACE_INCLUDE_DIRECTORIES)

        if (NOT includes)
            set (includes)
        endif ()

        list (REMOVE_ITEM includes "${torvane_patched_modules_dir}")
        set_property (TARGET ${target} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${torvane_patched_modules_dir}" ${includes})

        if (target IN_LIST torvane_patched_modules)
            set_property (TARGET ${target} PROPERTY INTERFACE_JUCE_MODULE_PATH "${torvane_patched_modules_dir}")
        endif ()
    endif ()
endforeach ()

message (STATUS "JUCE patches applied to ${torvane_patched_modules}")
