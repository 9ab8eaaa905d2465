# Fails when the resident program loads at start a library that only one of its modules needs, or when a
# module is missing beside it: those libraries are loaded at their first use, from the modules.
cmake_policy(SET CMP0007 NEW)
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE loaded RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed (${rc})")
endif()
# Each module and the library that only it loads.
set(modules
    "kaldometer-lyd.so=libQt6Multimedia"
    "kaldometer-kode.so=libsodium"
    "kaldometer-udskrift.so=libQt6PrintSupport"
    "kaldometer-noeglering.so=libqt6keychain")
get_filename_component(folder ${PROGRAM} DIRECTORY)
set(bad "")
foreach(pair IN LISTS modules)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 module)
    list(GET pair 1 library)
    if(loaded MATCHES "${library}[^ ]*\\.so")
        list(APPEND bad "the program loads ${library} at start")
    endif()
    if(NOT EXISTS ${folder}/${module})
        list(APPEND bad "${module} is missing beside the program")
    endif()
    execute_process(COMMAND ldd ${folder}/${module} OUTPUT_VARIABLE needed)
    if(NOT needed MATCHES "${library}[^ ]*\\.so")
        list(APPEND bad "${module} does not load ${library}")
    endif()
endforeach()
if(bad)
    list(JOIN bad "\n" text)
    message(FATAL_ERROR "${text}")
endif()
message(STATUS "kaldometer loads none of the modules' libraries at start; the modules lie beside it")
