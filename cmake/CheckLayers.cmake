# Fails when a source file includes a layer it must not depend on. Run with -DSOURCE_DIR=<repo>/source.
#
# Layers, lowest first: parameters and dsp know nothing of the rest (dsp is pure signal processing: no parameter
# trees, no graphics); state builds on parameters; engine connects parameters to dsp and may read state; gui
# builds on parameters and state; panel may use everything below it; the processor and editor at the top
# use anything.
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "CheckLayers: SOURCE_DIR is not set")
endif()

set(allowed_parameters parameters)
set(allowed_dsp dsp)
set(allowed_state parameters state BinaryData.h)
set(allowed_engine parameters dsp state engine)
set(allowed_gui parameters state gui BinaryData.h)
set(allowed_panel parameters dsp state engine gui panel PluginProcessor.h BinaryData.h)

# Words that mean a dsp file reaches for parameter trees or drawing.
set(forbidden_in_dsp
    "AudioProcessorValueTreeState" "RangedAudioParameter" "AudioParameterFloat" "AudioParameterChoice"
    "juce_graphics" "juce_gui_basics" "juce_gui_extra" "juce::Path" "juce::Colour")

set(problems "")
foreach(layer parameters dsp state engine gui panel)
    file(GLOB_RECURSE files "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    foreach(file ${files})
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
        file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line ${includes})
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" target "${line}")
            string(REGEX REPLACE "/.*$" "" top "${target}")
            if(NOT target MATCHES "/")
                # A bare name is a sibling in the same folder or a generated header.
                if(NOT target STREQUAL "BinaryData.h" AND NOT target STREQUAL "PluginProcessor.h"
                   AND NOT target STREQUAL "PluginEditor.h")
                    continue()
                endif()
                set(top "${target}")
            endif()
            list(FIND allowed_${layer} "${top}" index)
            if(index EQUAL -1)
                string(APPEND problems "  ${name} includes \"${target}\" (${layer} may use: ${allowed_${layer}})\n")
            endif()
        endforeach()
        if(layer STREQUAL "dsp")
            file(READ "${file}" text)
            foreach(word ${forbidden_in_dsp})
                string(FIND "${text}" "${word}" at)
                if(NOT at EQUAL -1)
                    string(APPEND problems "  ${name} uses ${word} (dsp is signal processing only)\n")
                endif()
            endforeach()
        endif()
    endforeach()
endforeach()

if(problems)
    message(FATAL_ERROR "Includes across the layers:\n${problems}")
endif()
