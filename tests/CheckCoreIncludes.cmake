# Fails when a core source includes anything but the C++ standard library and core's own headers, or
# includes a core folder above its own: each folder builds on the ones before it in kLayers only.
set(kLayers common settings tariffs calllog metering app)

# Includes that still go the wrong way, each with why; a new one fails the check. Empty this list as the
# code moves, never grow it.
set(kWrongWayExceptions
    # The price comparison prices a call as the meter does; it belongs above metering.
    "tariffs/Prissammenligning.h: metering/HolyDays.h"
    "tariffs/Prissammenligning.h: metering/PrisKontekst.h"
    # ProgramSlot, what the wizard's program page edits, is declared with the program runner in app/.
    "tariffs/TakstWizard.h: app/KoerProgram.h"
    # The dial-up port and the program values are used by the meter but declared in app/.
    "metering/DataTaeller.h: app/DialupNetwork.h"
    "metering/Maaler.h: app/DialupNetwork.h"
    "metering/Maaler.cpp: app/ProgramValues.h"
    "metering/MaalerData.cpp: app/ProgramValues.h"
    "metering/MaalerForbrug.cpp: app/ProgramValues.h")

set(core_files "")
foreach(layer ${kLayers})
    file(GLOB_RECURSE layer_files RELATIVE ${SRC} ${SRC}/${layer}/*.h ${SRC}/${layer}/*.cpp)
    list(APPEND core_files ${layer_files})
endforeach()
list(JOIN kLayers "/|" own)
set(own "${own}/")
list(JOIN kLayers " → " order)
set(bad "")
set(wrong_way "")
set(used_exceptions "")
foreach(f ${core_files})
    string(REGEX REPLACE "/.*" "" layer "${f}")
    list(FIND kLayers ${layer} level)
    file(STRINGS ${SRC}/${f} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
        if(line MATCHES "#[ \t]*include[ \t]*\"(.*)\"")
            set(target "${CMAKE_MATCH_1}")
            if(NOT target MATCHES "^(${own})")
                list(APPEND bad "src/${f}: ${line}")
                continue()
            endif()
            string(REGEX REPLACE "/.*" "" target_layer "${target}")
            list(FIND kLayers ${target_layer} target_level)
            if(target_level GREATER level)
                list(FIND kWrongWayExceptions "${f}: ${target}" known)
                if(known EQUAL -1)
                    list(APPEND wrong_way "src/${f}: ${line}: ${layer} comes before ${target_layer} in ${order}")
                else()
                    list(APPEND used_exceptions "${f}: ${target}")
                endif()
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*<(.*)>")
            # Standard headers are lower case, with no extension and no folder (C headers as <cstdio>);
            # that also keeps out Qt's <QString> and the like.
            if(NOT CMAKE_MATCH_1 MATCHES "^[a-z_0-9]+$")
                list(APPEND bad "src/${f}: ${line}")
            endif()
        endif()
    endforeach()
endforeach()
if(bad)
    list(JOIN bad "\n" text)
    message(FATAL_ERROR "core includes outside the standard library:\n${text}")
endif()
if(wrong_way)
    list(JOIN wrong_way "\n" text)
    message(FATAL_ERROR "core includes a folder above its own:\n${text}")
endif()
# An exception whose include has gone is struck off the list, so the list only ever shrinks.
set(stale ${kWrongWayExceptions})
list(REMOVE_ITEM stale ${used_exceptions})
if(stale)
    list(JOIN stale "\n" text)
    message(FATAL_ERROR "tests/CheckCoreIncludes.cmake lists wrong-way includes that are gone; remove them:\n${text}")
endif()
list(LENGTH core_files n)
list(LENGTH kWrongWayExceptions e)
message(STATUS "${n} core files use the standard library only and include no folder above their own "
    "(${e} known exceptions)")
