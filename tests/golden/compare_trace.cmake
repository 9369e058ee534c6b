# Runs the host headless on a script with --trace and compares its standard output with a
# golden trace, line for line. Arguments: VELMORA, SCRIPT, GOLDEN, OUT.
execute_process(
    COMMAND ${VELMORA} --headless --script ${SCRIPT} --trace
    OUTPUT_FILE ${OUT}
    ERROR_VARIABLE errors
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "velmora exited with ${status}:\n${errors}")
endif()
file(STRINGS ${GOLDEN} expected)
file(STRINGS ${OUT} actual)
if(NOT expected STREQUAL actual)
    execute_process(COMMAND diff -u ${GOLDEN} ${OUT} OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "trace differs from ${GOLDEN}:\n${difference}")
endif()
