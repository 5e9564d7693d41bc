# The browser build (scripts/web): Emscripten compiles the engine, the SDK, the game and the
# desktop front end's renderer into one page. Only the pieces that meet the operating system differ,
# one file each, picked here: the window (app/web/window_web.cpp for app/desktop/window.cpp), the
# store's back end (IndexedDB for SQLite) and the web transport (fetch for libcurl). The headless
# driver, the bot and the tools stay out. FARM_HOST_ASSETS names the host build's generated assets
# (sounds, pictures, models), which the page packs beside the scenes.
set(FARM_HOST_ASSETS "" CACHE PATH "The generated assets of a host build (its assets/ folder)")
if(NOT IS_DIRECTORY "${FARM_HOST_ASSETS}/models")
  message(FATAL_ERROR "FARM_HOST_ASSETS must name a host build's assets/ (scripts/web builds one)")
endif()
set(FARM_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)

# Header-only libraries the desktop build takes from Debian, seen without the rest of /usr/include
# (which holds the host's C library).
set(web_includes ${CMAKE_BINARY_DIR}/debian-headers)
file(MAKE_DIRECTORY ${web_includes})
file(CREATE_LINK /usr/include/nlohmann ${web_includes}/nlohmann SYMBOLIC)
file(CREATE_LINK /usr/include/stb ${web_includes}/stb SYMBOLIC)
file(CREATE_LINK /usr/include/tiny_gltf.h ${web_includes}/tiny_gltf.h SYMBOLIC)

set(web_sources)
foreach(dir platform sdk game app/desktop app/web)
  file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND web_sources ${dir_sources})
endforeach()
list(FILTER web_sources EXCLUDE REGEX
     "/src/(app/desktop/(window|frame_capture)|platform/core/background|platform/net/(curl_transport|loopback_page_server)|platform/prefs/sqlite_frame_saver)\\.cpp$")
# The test hook finds UI elements on the screen as the scenario scripts do.
list(APPEND web_sources ${CMAKE_SOURCE_DIR}/src/app/headless/pointer_input.cpp)

add_executable(farmstead ${web_sources})
set_target_properties(farmstead PROPERTIES OUTPUT_NAME farmstead SUFFIX ".js")
target_include_directories(farmstead PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(farmstead SYSTEM PRIVATE ${CMAKE_SOURCE_DIR}/src/app/web/compat ${web_includes} /usr/include/stb)
# Emscripten 3.1.6 warns about its own experimental coroutine header, which compat/coroutine uses.
# The engine reports bad data with exceptions (a store that cannot open, a file that does not
# parse) and catches them, so the page is built with C++ exceptions on.
# A routine that resumes another hands over with a tail call (C++20's symmetric transfer), which
# WebAssembly has as its tail-call feature (Chrome 112, Firefox 121, Safari 18.2 on).
target_compile_options(farmstead PRIVATE ${FARM_WARNINGS} -Wno-deprecated-experimental-coroutine -fexceptions -mtail-call)
set(web_preload ${CMAKE_SOURCE_DIR}/src/platform/web/indexeddb_preload.js)
target_link_options(farmstead PRIVATE
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -fexceptions -mtail-call -lopenal -lidbfs.js "SHELL:--pre-js ${web_preload}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${FARM_HOST_ASSETS}/sounds@/generated/sounds"
  "SHELL:--preload-file ${FARM_HOST_ASSETS}/pictures@/generated/pictures"
  "SHELL:--preload-file ${FARM_HOST_ASSETS}/models@/generated/models"
  "SHELL:--preload-file ${FARM_WEB_FONT}@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET farmstead APPEND PROPERTY LINK_DEPENDS ${web_preload})

# The page: the shell and the files it loads, side by side in the build folder.
configure_file(${CMAKE_SOURCE_DIR}/src/app/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
