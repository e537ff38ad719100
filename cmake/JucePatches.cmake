# The plugin's format wrappers are built against patched copies of a few files of the installed JUCE modules
# (patches/README.md says why each patch exists). At configure time every patch in patches/juce/ is applied to
# fresh copies of the files it names; configure stops when one no longer applies. The copies land in an overlay
# folder that the wrapper targets search before the installed modules, and only copies whose text changed are
# rewritten, so configuring again rebuilds nothing. The library, tests and tools keep the installed modules.

get_filename_component(ORVANE_JUCE_PATCH_DIR "${CMAKE_CURRENT_LIST_DIR}/../patches/juce" ABSOLUTE)

# A wrapper's own translation unit includes its implementation with a quoted path, which is looked up beside the
# including file first; it is copied unchanged so that the patched implementation beside it is the one found.
set(ORVANE_JUCE_RELAY_FILES
    juce_audio_plugin_client/juce_audio_plugin_client_LV2.cpp
    juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp)

find_program(ORVANE_PATCH_PROGRAM patch)

# Copies a module file with its line endings made plain LF (the installed files use CRLF, the patches LF).
function(_orvane_copy_juce_file relative destination_root)
    file(READ "${JUCE_MODULES_DIR}/${relative}" text)
    string(REPLACE "\r\n" "\n" text "${text}")
    file(WRITE "${destination_root}/${relative}" "${text}")
endfunction()

# Applies the patches and points the given plugin's format wrappers at the patched copies.
function(orvane_patch_juce_wrappers plugin_target)
    if(NOT ORVANE_PATCH_PROGRAM)
        message(FATAL_ERROR "The JUCE wrapper patches need the 'patch' program (Debian package 'patch').")
    endif()
    if(NOT IS_DIRECTORY "${JUCE_MODULES_DIR}")
        message(FATAL_ERROR "JUCE_MODULES_DIR (${JUCE_MODULES_DIR}) is not a folder; find_package(JUCE) must come first.")
    endif()

    set(staging "${CMAKE_BINARY_DIR}/juce-patched/staging")
    set(overlay "${CMAKE_BINARY_DIR}/juce-patched/modules")
    file(REMOVE_RECURSE "${staging}")

    file(GLOB patches CONFIGURE_DEPENDS "${ORVANE_JUCE_PATCH_DIR}/*.patch")
    list(SORT patches)
    if(NOT patches)
        message(FATAL_ERROR "No JUCE patches found in ${ORVANE_JUCE_PATCH_DIR}.")
    endif()

    set(copied ${ORVANE_JUCE_RELAY_FILES})
    foreach(relative IN LISTS ORVANE_JUCE_RELAY_FILES)
        _orvane_copy_juce_file("${relative}" "${staging}")
    endforeach()

    foreach(patch_file IN LISTS patches)
        file(STRINGS "${patch_file}" targets REGEX "^--- a/")
        list(TRANSFORM targets REPLACE "^--- a/([^\t]*).*$" "\\1")
        if(NOT targets)
            message(FATAL_ERROR "${patch_file} names no file to patch (expected '--- a/<module path>' lines).")
        endif()
        foreach(relative IN LISTS targets)
            if(NOT relative IN_LIST copied)
                if(NOT EXISTS "${JUCE_MODULES_DIR}/${relative}")
                    message(FATAL_ERROR "${patch_file} patches ${relative}, which is not in ${JUCE_MODULES_DIR}.")
                endif()
                _orvane_copy_juce_file("${relative}" "${staging}")
                list(APPEND copied "${relative}")
            endif()
        endforeach()

        execute_process(
            COMMAND "${ORVANE_PATCH_PROGRAM}" -p1 --forward --batch --no-backup-if-mismatch -r - -i "${patch_file}"
            WORKING_DIRECTORY "${staging}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "The JUCE patch ${patch_file} no longer applies to ${JUCE_MODULES_DIR}:\n${output}"
                                "Update the patch for this JUCE version, or remove it if JUCE mended the fault.")
        endif()
    endforeach()

    foreach(relative IN LISTS copied)
        get_filename_component(folder "${overlay}/${relative}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(COPY_FILE "${staging}/${relative}" "${overlay}/${relative}" ONLY_IF_DIFFERENT)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${JUCE_MODULES_DIR}/${relative}")
    endforeach()
    # A copy that no patch needs any more goes, or a relayed translation unit would still include it.
    file(GLOB_RECURSE overlay_files RELATIVE "${overlay}" "${overlay}/*")
    foreach(relative IN LISTS overlay_files)
        if(NOT relative IN_LIST copied)
            file(REMOVE "${overlay}/${relative}")
        endif()
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patches})

    # The wrappers reach module files with <module/...> includes, so the overlay goes first on their search path;
    # sources of the wrapper libraries that have a copy are compiled from the copy. A copy's quoted includes of files
    # that have none (the VST3 wrapper's "../utility/..." headers) are looked up in the copied file's installed
    # folder after its own.
    set(quote_folders)
    foreach(relative IN LISTS copied)
        get_filename_component(folder "${JUCE_MODULES_DIR}/${relative}" DIRECTORY)
        list(APPEND quote_folders "SHELL:-iquote \"${folder}\"")
    endforeach()
    list(REMOVE_DUPLICATES quote_folders)
    get_target_property(formats ${plugin_target} JUCE_ACTIVE_PLUGIN_TARGETS)
    foreach(format_target IN LISTS formats)
        target_include_directories(${format_target} BEFORE PRIVATE "${overlay}")
        target_compile_options(${format_target} PRIVATE ${quote_folders})
    endforeach()
    _juce_get_all_plugin_kinds(kinds)
    foreach(kind IN LISTS kinds)
        set(wrapper juce_audio_plugin_client_${kind})
        if(NOT TARGET ${wrapper})
            continue()
        endif()
        get_target_property(sources ${wrapper} INTERFACE_SOURCES)
        if(NOT sources)
            continue()
        endif()
        set(redirected)
        foreach(source IN LISTS sources)
            string(REPLACE "${JUCE_MODULES_DIR}/" "" relative "${source}")
            if(relative IN_LIST copied)
                set(source "${overlay}/${relative}")
            endif()
            list(APPEND redirected "${source}")
        endforeach()
        set_property(TARGET ${wrapper} PROPERTY INTERFACE_SOURCES "${redirected}")
    endforeach()
endfunction()
