# Mends two lookups of the framework's generated resource table (run on BinaryData1.cpp after every
# generation):
#  - getNamedResourceOriginalFilename passed a null name straight to strcmp and crashed; a null name
#    now finds nothing;
#  - namedResourceList gets a terminating null pointer, and the lookup loop counts by
#    namedResourceListSize so that it never reaches that terminator.
if(NOT FILE)
    message(FATAL_ERROR "PatchBinaryData.cmake: FILE is not set")
endif()
file(READ "${FILE}" text)

if(text MATCHES "ORVANE_PATCHED")
    return()
endif()

set(loop_old "    for (unsigned int i = 0; i < (sizeof (namedResourceList) / sizeof (namedResourceList[0])); ++i)")
set(loop_new "    if (resourceNameUTF8 == nullptr)\n        return nullptr;\n\n    for (int i = 0; i < namedResourceListSize; ++i)")
set(list_old "\n};\n\nconst char* originalFilenames[] =")
set(list_new ",\n    nullptr\n};\n\nconst char* originalFilenames[] =")

foreach(pattern loop_old list_old)
    string(FIND "${text}" "${${pattern}}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "PatchBinaryData.cmake: the generated ${FILE} no longer has the expected form")
    endif()
endforeach()

string(REPLACE "${loop_old}" "${loop_new}" text "${text}")
string(REPLACE "${list_old}" "${list_new}" text "${text}")
file(WRITE "${FILE}" "// ORVANE_PATCHED by resources/PatchBinaryData.cmake\n${text}")
