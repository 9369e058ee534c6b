# The browser build's libraries: zlib, libpng and pugixml compiled from Debian's source
# packages (scripts/web unpacks them into VELMORA_WEB_SOURCES) and stb from libstb-dev's
# headers, under the names the desktop's packages give them, so the engine links the same
# names on both platforms.
set(VELMORA_WEB_SOURCES "" CACHE PATH "zlib, libpng and pugixml sources from Debian")

file(GLOB ZLIB_DIR LIST_DIRECTORIES true ${VELMORA_WEB_SOURCES}/zlib-*)
file(GLOB PNG_DIR LIST_DIRECTORIES true ${VELMORA_WEB_SOURCES}/libpng1.6-*)
file(GLOB PUGI_DIR LIST_DIRECTORIES true ${VELMORA_WEB_SOURCES}/pugixml-*)
if(NOT ZLIB_DIR OR NOT PNG_DIR OR NOT PUGI_DIR)
    message(FATAL_ERROR "zlib, libpng and pugixml sources not found in '${VELMORA_WEB_SOURCES}'"
                        " (scripts/web fetches them)")
endif()

set(ZLIB_FILES adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr
    zutil)
list(TRANSFORM ZLIB_FILES PREPEND ${ZLIB_DIR}/)
list(TRANSFORM ZLIB_FILES APPEND .c)
add_library(web_zlib STATIC ${ZLIB_FILES})
target_include_directories(web_zlib SYSTEM PUBLIC ${ZLIB_DIR})
target_compile_options(web_zlib PRIVATE -w)
add_library(ZLIB::ZLIB ALIAS web_zlib)

# libpng's own configuration header, as its build makes it from the shipped default.
set(PNG_CONF ${CMAKE_BINARY_DIR}/web_png/pnglibconf.h)
configure_file(${PNG_DIR}/scripts/pnglibconf.h.prebuilt ${PNG_CONF} COPYONLY)
set(PNG_FILES png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
    pngtrans pngwio pngwrite pngwtran pngwutil)
list(TRANSFORM PNG_FILES PREPEND ${PNG_DIR}/)
list(TRANSFORM PNG_FILES APPEND .c)
add_library(web_png STATIC ${PNG_FILES})
target_include_directories(web_png SYSTEM PUBLIC ${PNG_DIR} ${CMAKE_BINARY_DIR}/web_png)
target_compile_definitions(web_png PRIVATE PNG_ARM_NEON_OPT=0)
target_compile_options(web_png PRIVATE -w)
target_link_libraries(web_png PUBLIC web_zlib)
add_library(PkgConfig::PNG ALIAS web_png)

add_library(web_pugixml STATIC ${PUGI_DIR}/src/pugixml.cpp)
target_include_directories(web_pugixml SYSTEM PUBLIC ${PUGI_DIR}/src)
target_compile_options(web_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS web_pugixml)

# Debian's stb headers, seen alone (not the rest of the host's /usr/include), and their one
# implementation file: the desktop links libstb, which the browser cannot.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/stb_include)
file(CREATE_LINK /usr/include/stb ${CMAKE_BINARY_DIR}/stb_include/stb SYMBOLIC)
add_library(web_stb STATIC ${CMAKE_SOURCE_DIR}/web/stb_impl.cpp)
target_include_directories(web_stb SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/stb_include)
target_compile_options(web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS web_stb)
