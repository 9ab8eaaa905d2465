# The catalogue check finds each kind of fault in a small tree of its own: exactly those, and fails.
execute_process(COMMAND ${PYTHON} ${DIR}/check_catalogue.py ${LUPDATE} ${DIR}/tree eks_en.ts:src/eks
    RESULT_VARIABLE rc OUTPUT_VARIABLE got)
file(READ ${DIR}/tree/faults.expected want)
if(NOT rc EQUAL 1 OR NOT got STREQUAL want)
    message(FATAL_ERROR "The check gave ${rc} and\n${got}\nnot 1 and\n${want}")
endif()
