# Fails when a core source includes anything but the C++ standard library and core's own headers.
file(GLOB_RECURSE core_files
    ${SRC}/common/*.h ${SRC}/common/*.cpp ${SRC}/settings/*.h ${SRC}/settings/*.cpp
    ${SRC}/tariffs/*.h ${SRC}/tariffs/*.cpp ${SRC}/metering/*.h ${SRC}/metering/*.cpp
    ${SRC}/calllog/*.h ${SRC}/calllog/*.cpp ${SRC}/app/*.h ${SRC}/app/*.cpp)
set(own "common/|settings/|tariffs/|metering/|calllog/|app/")
set(bad "")
foreach(f ${core_files})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        if(line MATCHES "#[ \t]*include[ \t]*\"(.*)\"")
            if(NOT CMAKE_MATCH_1 MATCHES "^(${own})")
                list(APPEND bad "${f}: ${line}")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<(.*)>")
            # Standard headers have no extension and no folder (C headers as <cstdio>).
            if(CMAKE_MATCH_1 MATCHES "[./]")
                list(APPEND bad "${f}: ${line}")
            endif()
        endif()
    endforeach()
endforeach()
if(bad)
    list(JOIN bad "\n" text)
    message(FATAL_ERROR "core includes outside the standard library:\n${text}")
endif()
list(LENGTH core_files n)
message(STATUS "${n} core files use the standard library only")
