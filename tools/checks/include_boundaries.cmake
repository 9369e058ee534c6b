# The game's include boundaries, checked on every file of the game folders under ROOT:
# - no SDL, GL, EGL or stb header, and of the engine only its public headers (engine/NAME.h
#   in ENGINE_INCLUDE/engine); any other quoted include must name a game folder;
# - the layers point down: a folder includes its own headers and those of the layers below
#   it, and folders of one layer (the activities) never include each other.
#   cmake -DROOT=DIR -DENGINE_INCLUDE=DIR -DLAYERS=bridge:0,app:1,... [-DEXPECT=FILE]
#         -P include_boundaries.cmake
# LAYERS: the game folders as FOLDER:LAYER, comma-separated (the root CMakeLists.txt's
# VELMORA_GAME_LAYERS). Fails with one line per breach. With EXPECT (a file of breach lines), it
# passes only when the breaches are exactly those lines, in any order: the check's own test on a
# tree of known breaches.
cmake_minimum_required(VERSION 3.25)

if(NOT LAYERS)
    message(FATAL_ERROR "include_boundaries: no -DLAYERS=FOLDER:LAYER,... given")
endif()
string(REPLACE "," ";" layers "${LAYERS}")
set(folders)
foreach(entry ${layers})
    if(NOT entry MATCHES "^([a-z]+):([0-9]+)$")
        message(FATAL_ERROR "include_boundaries: '${entry}' is not FOLDER:LAYER")
    endif()
    set(rank_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    list(APPEND folders ${CMAKE_MATCH_1})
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
                    elseif(rank_${to} EQUAL rank_${folder} AND NOT to STREQUAL folder)
                        set(why "another folder of its layer")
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
