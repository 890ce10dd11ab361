# The browser build (emscripten): the game's libraries and the web backend
# compiled to WebAssembly, with the page beside them, into ZB_SITE_DIR. The
# game's data is packed for the page by scripts/web-site from a native
# build's game folder. zlib and libjpeg come built for the browser from
# ZB_WEB_DEPS (scripts/web-deps.sh); emscripten's own downloads are not used.
set(ZB_WEB_DEPS "" CACHE PATH "zlib and libjpeg built for the browser (include/ and lib/)")
set(ZB_SITE_DIR ${CMAKE_BINARY_DIR}/site CACHE PATH "where the site is built")
if(NOT EXISTS ${ZB_WEB_DEPS}/lib/libz.a OR NOT EXISTS ${ZB_WEB_DEPS}/lib/libjpeg.a)
  message(FATAL_ERROR "ZB_WEB_DEPS must hold lib/libz.a and lib/libjpeg.a (scripts/web-deps.sh builds them)")
endif()
file(MAKE_DIRECTORY ${ZB_SITE_DIR})

# WebAssembly's SIMD runs the blends' SSE2 code (Chrome 91, Firefox 89,
# Safari 16.4); bulk memory keeps large copies inside WebAssembly.
add_compile_options(-Wall -Wextra -fwasm-exceptions -msimd128 -msse2 -mbulk-memory)
if(ZUMBREL_WERROR)
  add_compile_options(-Werror)
endif()
add_link_options(-fwasm-exceptions -msimd128 -mbulk-memory)
include_directories(${CMAKE_SOURCE_DIR} ${ZB_WEB_DEPS}/include /usr/include/stb)

macro(zb_web_sources var)
  file(GLOB ${var} CONFIGURE_DEPENDS ${ARGN})
endmacro()
# The headless backend too: the editor's check plays its games on it.
zb_web_sources(WEB_PLATFORM_SRC platform/*.cpp platform/text/*.cpp platform/web/*.cpp platform/headless/*.cpp)
# The desktop's settings are asked of the desktop; the page asks the browser.
list(FILTER WEB_PLATFORM_SRC EXCLUDE REGEX "/DesktopPrefs\\.cpp$")
zb_web_sources(WEB_GAME_SRC gfx/*.cpp boa/*.cpp board/*.cpp app/*.cpp app/play/*.cpp app/flow/*.cpp app/menus/*.cpp
  app/records/*.cpp app/editor/*.cpp app/ownlevels/*.cpp)
add_library(zb_web_game STATIC ${WEB_PLATFORM_SRC} ${WEB_GAME_SRC})
target_compile_definitions(zb_web_game PRIVATE ZB_LOCALE_FROM_DATA="../locale")

add_executable(zumbrel-web tools/web/zumbrel-web.cpp)
target_link_libraries(zumbrel-web PRIVATE zb_web_game ${ZB_WEB_DEPS}/lib/libjpeg.a ${ZB_WEB_DEPS}/lib/libz.a)
set(ZB_WEB_LIB ${CMAKE_SOURCE_DIR}/platform/web/zumbrel-lib.js)
target_link_options(zumbrel-web PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=FS,ccall -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  --js-library ${ZB_WEB_LIB})
set_target_properties(zumbrel-web PROPERTIES OUTPUT_NAME zumbrel SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${ZB_SITE_DIR} LINK_DEPENDS ${ZB_WEB_LIB})

# The page itself.
foreach(f index.html zumbrel-page.js)
  configure_file(${CMAKE_SOURCE_DIR}/platform/web/page/${f} ${ZB_SITE_DIR}/${f} COPYONLY)
endforeach()

# The bare page the first frame is measured against (bench/web-first-frame),
# beside the site, not in it.
add_executable(zumbrel-bare ${CMAKE_SOURCE_DIR}/bench/web/bare.cpp)
target_link_options(zumbrel-bare PRIVATE -sENVIRONMENT=web)
set_target_properties(zumbrel-bare PROPERTIES OUTPUT_NAME bare SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bare-site)
configure_file(${CMAKE_SOURCE_DIR}/bench/web/bare.html ${CMAKE_BINARY_DIR}/bare-site/index.html COPYONLY)
