# Warnings are set on each of our own targets (velmora_warnings), never on a directory, so every
# target states what it is built with and nothing leaks onto code that is not ours.
# VELMORA_WERROR makes them errors: CI (scripts/test) turns it on.
option(VELMORA_WERROR "Treat compiler warnings as errors" OFF)
set(VELMORA_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wshadow -Wold-style-cast
    -Wnon-virtual-dtor -Wdouble-promotion)

function(velmora_warnings)
    foreach(target ${ARGN})
        target_compile_options(${target} PRIVATE ${VELMORA_WARNINGS}
                               $<$<BOOL:${VELMORA_WERROR}>:-Werror>)
    endforeach()
endfunction()
