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
#
# A patch must apply exactly: its context lines as they stand in this JUCE (at another line if
# JUCE moved them, never with fewer context lines matching). A patch that does not stops the
# configure with its name, so that after a JUCE update no change lands in a place it was not made
# for. Adding, removing or editing a patch makes the next build configure again.

file (GLOB torvane_juce_patches CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/juce-patches/*.patch")
list (SORT torvane_juce_patches)
set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${torvane_juce_patches})

if (NOT torvane_juce_patches)
    return ()
endif ()

get_target_property (torvane_juce_modules_dir juce::juce_core INTERFACE_JUCE_MODULE_PATH)
set (torvane_patched_modules_dir "${CMAKE_BINARY_DIR}/juce-patched/modules")

# The modules the patches touch (from the file names on both sides of each patch).
set (torvane_patched_modules)

foreach (patch IN LISTS torvane_juce_patches)
    file (STRINGS "${patch}" targets REGEX "^(\\+\\+\\+ b|--- a)/[^/]+/")

    foreach (line IN LISTS targets)
        string (REGEX REPLACE "^(\\+\\+\\+ b|--- a)/([^/]+)/.*" "\\2" module "${line}")
        list (APPEND torvane_patched_modules "${module}")
    endforeach ()
endforeach ()

list (REMOVE_DUPLICATES torvane_patched_modules)
list (SORT torvane_patched_modules)

# What the copy is made from: JUCE's version and folder, every file of the copied modules as it
# is now (a JUCE update that keeps the version number still changes them) and every patch. The
# copy is made again only when this changes, so that a configure with nothing changed leaves the
# patched modules, and everything compiled from them, as they are.
set (torvane_juce_patch_stamp "JUCE ${JUCE_VERSION} from ${torvane_juce_modules_dir}\n")
set (torvane_juce_module_files)

foreach (module IN LISTS torvane_patched_modules)
    if (NOT IS_DIRECTORY "${torvane_juce_modules_dir}/${module}")
        message (FATAL_ERROR "JUCE patches: the module ${module} is not in ${torvane_juce_modules_dir}")
    endif ()

    file (GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${torvane_juce_modules_dir}"
        "${torvane_juce_modules_dir}/${module}/*")
    list (SORT files)
    list (APPEND torvane_juce_module_files ${files})
endforeach ()

# An edited JUCE file whose time is newer than the build's makes the next build configure again
# too (a package update keeps the packaged times, often older: the next configure sees it).
foreach (file IN LISTS torvane_juce_module_files)
    file (SHA256 "${torvane_juce_modules_dir}/${file}" hash)
    string (APPEND torvane_juce_patch_stamp "${file} ${hash}\n")
    set_property (DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${torvane_juce_modules_dir}/${file}")
endforeach ()

foreach (patch IN LISTS torvane_juce_patches)
    file (SHA256 "${patch}" hash)
    cmake_path (GET patch FILENAME name)
    string (APPEND torvane_juce_patch_stamp "${name} ${hash}\n")
endforeach ()

set (stamp_file "${CMAKE_BINARY_DIR}/juce-patched/stamp")
set (old_stamp "")

if (EXISTS "${stamp_file}")
    file (READ "${stamp_file}" old_stamp)
endif ()

set (torvane_juce_copy_complete TRUE)

foreach (module IN LISTS torvane_patched_modules)
    if (NOT IS_DIRECTORY "${torvane_patched_modules_dir}/${module}")
        set (torvane_juce_copy_complete FALSE)
    endif ()
endforeach ()

if (NOT old_stamp STREQUAL torvane_juce_patch_stamp OR NOT torvane_juce_copy_complete)
    find_program (TORVANE_PATCH_PROGRAM patch REQUIRED)

    # The new copy is made and patched beside the old one; then only the files whose content
    # differs are written over (with the time of now, so that the build sees them as changed: a
    # copied JUCE file keeps its own, older, time), and files no longer in it are removed.
    set (staging "${CMAKE_BINARY_DIR}/juce-patched/staging")
    file (REMOVE_RECURSE "${staging}")
    file (MAKE_DIRECTORY "${staging}")

    foreach (module IN LISTS torvane_patched_modules)
        file (COPY "${torvane_juce_modules_dir}/${module}" DESTINATION "${staging}")
    endforeach ()

    foreach (patch IN LISTS torvane_juce_patches)
        cmake_path (GET patch FILENAME name)
        # -F0: no fuzz; every context line must match.
        execute_process (
            COMMAND "${TORVANE_PATCH_PROGRAM}" -p1 -F0 --forward --batch --no-backup-if-mismatch
                --reject-file=- -i "${patch}"
            WORKING_DIRECTORY "${staging}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)

        if (NOT result EQUAL 0)
            file (REMOVE_RECURSE "${staging}")
            message (FATAL_ERROR "JUCE patches: ${name} does not apply exactly to the JUCE ${JUCE_VERSION} in "
                "${torvane_juce_modules_dir} (${patch}); make it again against this JUCE:\n${output}")
        endif ()

        if (output MATCHES "offset")
            message (STATUS "JUCE patches: ${name} applied with its context found at other lines:\n${output}")
        endif ()
    endforeach ()

    file (GLOB_RECURSE new_files LIST_DIRECTORIES false RELATIVE "${staging}" "${staging}/*")
    set (old_files)

    if (IS_DIRECTORY "${torvane_patched_modules_dir}")
        file (GLOB_RECURSE old_files LIST_DIRECTORIES false RELATIVE "${torvane_patched_modules_dir}"
            "${torvane_patched_modules_dir}/*")
    endif ()

    foreach (file IN LISTS old_files)
        if (NOT file IN_LIST new_files)
            file (REMOVE "${torvane_patched_modules_dir}/${file}")
        endif ()
    endforeach ()

    file (GLOB old_modules LIST_DIRECTORIES true RELATIVE "${torvane_patched_modules_dir}"
        "${torvane_patched_modules_dir}/*")

    foreach (module IN LISTS old_modules)
        if (NOT module IN_LIST torvane_patched_modules)
            file (REMOVE_RECURSE "${torvane_patched_modules_dir}/${module}")
        endif ()
    endforeach ()

    foreach (file IN LISTS new_files)
        cmake_path (GET file PARENT_PATH folder)
        file (MAKE_DIRECTORY "${torvane_patched_modules_dir}/${folder}")
        file (COPY_FILE "${staging}/${file}" "${torvane_patched_modules_dir}/${file}" ONLY_IF_DIFFERENT)
    endforeach ()

    file (REMOVE_RECURSE "${staging}")
    file (WRITE "${stamp_file}" "${torvane_juce_patch_stamp}")
    message (STATUS "JUCE patches: ${torvane_patched_modules} copied from JUCE and patched")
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

# A module that joins the copy changes where its headers come from, which no file time shows:
# sources compiled before (and the precompiled headers) would mix both copies' headers. The list of
# copied modules is on every compile line, so that a change of it compiles everything again.
string (JOIN "+" torvane_patched_modules_joined ${torvane_patched_modules})
add_compile_definitions (TORVANE_JUCE_PATCHED_MODULES=${torvane_patched_modules_joined})

message (STATUS "JUCE patches applied to ${torvane_patched_modules}")
