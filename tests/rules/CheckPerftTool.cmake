# perft N prints exactly one "depth count" line per depth on stdout, so that its counts can be
# compared as they stand, and its timings on stderr; a depth it cannot use is refused.
# Run as: cmake -DPERFT=<path to perft> -P CheckPerftTool.cmake (PERFT may be a list: a program
# that runs perft, its arguments, then perft's path).
execute_process(COMMAND ${PERFT} 3 OUTPUT_VARIABLE Out ERROR_VARIABLE Err RESULT_VARIABLE Rc)
if(NOT Rc EQUAL 0)
    message(FATAL_ERROR "perft 3 exited with ${Rc}: ${Err}")
endif()
if(NOT Out STREQUAL "1 7\n2 49\n3 302\n")
    message(FATAL_ERROR "perft 3 printed on stdout:\n${Out}")
endif()
foreach(Depth 1 2 3)
    if(NOT Err MATCHES "depth ${Depth}: [0-9.]+ s, [0-9]+ moves/s")
        message(FATAL_ERROR "no timing of depth ${Depth} on stderr:\n${Err}")
    endif()
endforeach()

foreach(Bad "" "0" "-2" "3x" "x" "65")
    execute_process(COMMAND ${PERFT} ${Bad} OUTPUT_VARIABLE Out ERROR_VARIABLE Err RESULT_VARIABLE Rc)
    if(Rc EQUAL 0 OR NOT Out STREQUAL "" OR NOT Err MATCHES "usage")
        message(FATAL_ERROR "perft '${Bad}' was not refused: exit ${Rc}, stdout '${Out}'")
    endif()
endforeach()
execute_process(COMMAND ${PERFT} 2 3 OUTPUT_VARIABLE Out ERROR_VARIABLE Err RESULT_VARIABLE Rc)
if(Rc EQUAL 0 OR NOT Out STREQUAL "")
    message(FATAL_ERROR "perft with two arguments was not refused")
endif()
