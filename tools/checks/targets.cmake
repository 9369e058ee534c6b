# The touch-target check: reads the screens' layout tables (so it builds with the game) and the
# generated images' sizes, and fails the build when two targets that can show at once lie
# closer than a finger's gap where drawn.
add_library(velmora_targets STATIC ${CMAKE_CURRENT_LIST_DIR}/targets.cpp)
target_include_directories(velmora_targets PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(velmora_targets PUBLIC velmora_game)
velmora_warnings(velmora_targets)

add_executable(target_check ${CMAKE_CURRENT_LIST_DIR}/target_check.cpp)
target_link_libraries(target_check PRIVATE velmora_targets)
velmora_warnings(target_check)

set(TARGET_CHECK_STAMP ${CMAKE_BINARY_DIR}/target_check.stamp)
add_custom_command(
    OUTPUT ${TARGET_CHECK_STAMP}
    COMMAND target_check ${VELMORA_ASSET_DIR}/manifest.txt
    COMMAND ${CMAKE_COMMAND} -E touch ${TARGET_CHECK_STAMP}
    DEPENDS target_check ${VELMORA_ASSET_STAMP}
    COMMENT "Checking the touch targets"
    VERBATIM)
add_custom_target(touch_targets ALL DEPENDS ${TARGET_CHECK_STAMP})
add_dependencies(touch_targets assets)
