# Fails when a tracked C++ source or header differs from what clang-format makes of it with the
# repository's .clang-format; names the files and how to mend them.
cmake_policy(SET CMP0007 NEW)
execute_process(COMMAND git -C ${ROOT} ls-files -- "*.cpp" "*.h"
    OUTPUT_VARIABLE tracked RESULT_VARIABLE rc ERROR_QUIET)
if(rc EQUAL 0 AND tracked)
    string(REPLACE "\n" ";" files "${tracked}")
    list(REMOVE_ITEM files "")
else()
    # A copy outside git: every source under the formatted folders.
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tools/*.cpp
        ${ROOT}/tools/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h)
endif()
list(LENGTH files n)
if(n EQUAL 0)
    message(FATAL_ERROR "no C++ files found under ${ROOT}")
endif()
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc ERROR_VARIABLE complaints OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    string(REGEX MATCHALL "[^\n]+:[0-9]+:[0-9]+: error: code should be clang-formatted" hits "${complaints}")
    set(bad "")
    foreach(hit IN LISTS hits)
        string(REGEX REPLACE ":[0-9]+:[0-9]+: error: .*" "" file "${hit}")
        list(APPEND bad "${file}")
    endforeach()
    list(REMOVE_DUPLICATES bad)
    if(NOT bad)
        # clang-format failed for another reason (an unreadable file, a bad .clang-format): show it.
        message(FATAL_ERROR "${CLANG_FORMAT} failed (${rc}):\n${complaints}")
    endif()
    list(JOIN bad "\n  " text)
    message(FATAL_ERROR "not formatted by clang-format:\n  ${text}\n"
        "Mend them with: cmake --build build --target format (or clang-format -i on each)")
endif()
message(STATUS "${n} C++ files are formatted")
