# The game's include boundaries, checked on every file of the game folders under ROOT:
# - no SDL, GL, EGL or stb header, and of the engine only its public headers (engine/NAME.h
#   in ENGINE_INCLUDE/engine); any other quoted include must name a game folder;
# - the layers point down: bridge, app, screens, the activities (spa, makeup, dressup, photo),
#   game. A folder includes its own headers and those of the layers below it, and no activity
#   includes another.
#   cmake -DROOT=DIR -DENGINE_INCLUDE=DIR [-DEXPECT=FILE] -P include_boundaries.cmake
# Fails with one line per breach. With EXPECT (a file of breach lines), it passes only when the
# breaches are exactly those lines, in any order: the check's own test on a tree of known
# breaches.
cmake_minimum_required(VERSION 3.25)

set(ranks bridge 0 app 1 screens 2 spa 3 makeup 3 dressup 3 photo 3 game 4)
set(folders)
foreach(i RANGE 0 14 2)
    list(GET ranks ${i} folder)
    math(EXPR j "${i} + 1")
    list(GET ranks ${j} rank)
    set(rank_${folder} ${rank})
    list(APPEND folders ${folder})
endforeach()

set(breaches)
foreach(folder ${folders})
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    list(SORT files)
    foreach(file ${files})
        file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
        foreach(line ${lines})
            if(NOT line MATCHES "#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
                continue()
            endif()
            set(quoted "${CMAKE_MATCH_1}")
            set(header "${CMAKE_MATCH_2}")
            set(why "")
            if(header MATCHES "^(SDL|GL|GLES[0-9]*|EGL|KHR)[/_.]|^SDL[0-9]?/|^stb[/_]")
                set(why "a platform or codec header (only the engine may)")
            elseif(quoted STREQUAL "\"")
                if(header MATCHES "^engine/")
                    if(NOT header MATCHES "^engine/[a-z0-9_]+\\.h$"
                       OR NOT EXISTS ${ENGINE_INCLUDE}/${header})
                        set(why "an engine-internal header (only engine/include is public)")
                    endif()
                elseif(header MATCHES "^([a-z]+)/")
                    set(to ${CMAKE_MATCH_1})
                    if(NOT DEFINED rank_${to})
                        set(why "outside the game folders")
                    elseif(rank_${to} GREATER rank_${folder})
                        set(why "a layer above ${folder}/")
                    elseif(rank_${to} EQUAL 3 AND rank_${folder} EQUAL 3
                           AND NOT to STREQUAL folder)
                        set(why "another activity")
                    endif()
                else()
                    set(why "outside the game folders")
                endif()
            endif()
            if(why)
                list(APPEND breaches "${file}: ${header}: ${why}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(DEFINED EXPECT)
    # In any order: a reformat may sort the planted includes.
    file(STRINGS ${EXPECT} expected)
    list(SORT expected)
    set(found ${breaches})
    list(SORT found)
    if(NOT found STREQUAL expected)
        string(REPLACE ";" "\n  " got "${breaches}")
        string(REPLACE ";" "\n  " want "${expected}")
        message(FATAL_ERROR "breaches found:\n  ${got}\nbreaches expected:\n  ${want}")
    endif()
    list(LENGTH breaches n)
    message(STATUS "the ${n} planted breaches, and only those, were found")
elseif(breaches)
    string(REPLACE ";" "\n  " text "${breaches}")
    message(FATAL_ERROR "game includes across the boundaries:\n  ${text}")
endif()
