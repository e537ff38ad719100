# Writes OUTPUT, a header defining ORVANE_SOURCE_REVISION as the first seven hexadecimal digits of the
# commit checked out in SOURCE_DIR ("0000000" outside a git checkout). The file is only rewritten when the
# revision changes, so a build recompiles the one source that shows it only after a new commit.
set(revision "0000000")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(
        COMMAND "${GIT_EXECUTABLE}" rev-parse HEAD
        WORKING_DIRECTORY "${SOURCE_DIR}"
        OUTPUT_VARIABLE head
        RESULT_VARIABLE result
        OUTPUT_STRIP_TRAILING_WHITESPACE
        ERROR_QUIET)
    if(result EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
        string(SUBSTRING "${head}" 0 7 revision)
    endif()
endif()

set(content "#pragma once\n\n// Written by the build: the source revision the program was built from.\n#define ORVANE_SOURCE_REVISION \"${revision}\"\n")
set(previous "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL content)
    file(WRITE "${OUTPUT}" "${content}")
endif()
