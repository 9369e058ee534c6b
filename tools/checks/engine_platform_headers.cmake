# The engine outside engine/backends includes no platform header: the core, its public headers
# and the formats reach a window, a GL context, a browser or a JVM only through the interfaces
# of engine/backend.h, which the backends implement.
#   cmake -DROOT=DIR -P engine_platform_headers.cmake
# Fails with one line per include of SDL, GL, GLES, EGL, KHR, emscripten, jni.h or Android's
# headers in ROOT/engine/{core,include,formats}.
cmake_minimum_required(VERSION 3.25)

set(breaches)
file(GLOB_RECURSE files RELATIVE ${ROOT}
    ${ROOT}/engine/core/*.h ${ROOT}/engine/core/*.cpp
    ${ROOT}/engine/include/*.h ${ROOT}/engine/formats/*.h)
list(SORT files)
foreach(file ${files})
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
        if(line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
            set(header "${CMAKE_MATCH_1}")
            if(header MATCHES "^(SDL[0-9]?|GL|GLES[0-9]*|EGL|KHR|emscripten|android)[/_.]|^jni\\.h$|^emscripten\\.h$"
               OR header MATCHES "(^|/)(sdl2_platform|web_platform|gles3_renderer)\\.h$")
                list(APPEND breaches "${file}: ${header}")
            endif()
        endif()
    endforeach()
endforeach()

if(breaches)
    string(REPLACE ";" "\n  " text "${breaches}")
    message(FATAL_ERROR "platform headers in the engine outside engine/backends:\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "${n} engine files, no platform header outside engine/backends")
