# The table made from a .ts file: entities decoded, escaped for C++, sorted bytewise by context and text,
# unfinished, vanished, empty and disambiguated messages left out; two translations of one text refused.
set(out ${WORK}/fixture_katalog.cpp)
execute_process(COMMAND ${TOOL} ${out} ${DIR}/fixture_en.ts RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ts_katalog failed on fixture_en.ts: ${rc}")
endif()
file(READ ${out} got)
file(READ ${DIR}/fixture_katalog.expected want)
if(NOT got STREQUAL want)
    message(FATAL_ERROR "The table differs from fixture_katalog.expected:\n${got}")
endif()
execute_process(COMMAND ${TOOL} ${WORK}/conflict.cpp ${DIR}/fixture_en.ts ${DIR}/conflict_en.ts
    RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "two translations")
    message(FATAL_ERROR "Two translations of one text were taken: ${rc} ${err}")
endif()
