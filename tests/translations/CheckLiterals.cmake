# The literal check finds the Danish texts of a small tree outside the catalogue: exactly those, and fails.
execute_process(COMMAND ${PYTHON} ${DIR}/check_literals.py ${DIR}/literals ${DIR}/literals/allowed.txt
    RESULT_VARIABLE rc OUTPUT_VARIABLE got)
file(READ ${DIR}/literals/found.expected want)
if(NOT rc EQUAL 1 OR NOT got STREQUAL want)
    message(FATAL_ERROR "The check gave ${rc} and\n${got}\nnot 1 and\n${want}")
endif()
