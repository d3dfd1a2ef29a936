# The browser build (emcmake, from tools/web/build.sh): the same libraries as
# the desktop build, linked against the C libraries tools/web/deps.sh built
# with emcc in QS_WEB_DEPS, and the browser front end (platform/web/,
# app/web/) in place of the desktop entry point. Threads (QS_WEB_THREADS) need
# a page served cross-origin isolated; the build without them draws the same
# picture on one thread.
option(QS_WEB_THREADS "Browser build with threads (SharedArrayBuffer)" ON)
set(QS_WEB_DEPS "" CACHE PATH "Prefix of the emcc-built C libraries")
if(NOT QS_WEB_DEPS)
  message(FATAL_ERROR "QS_WEB_DEPS is not set: build through tools/web/build.sh")
endif()

set(web_flags -fexceptions)
# The build with threads also uses WebAssembly's 128-bit SIMD: the
# renderer's row loops are vectorised by the compiler (the page loads the
# build without threads in a browser without SIMD). Relaxed SIMD stays off:
# its results may differ between machines, and the picture must not.
# WebAssembly's own exceptions (-fwasm-exceptions) are not used: with
# Debian's emscripten 3.1.6 an exception the game catches (a log file that
# cannot be opened) escaped main instead.
if(QS_WEB_THREADS)
  list(APPEND web_flags -msimd128)
endif()
if(QS_WEB_THREADS)
  list(APPEND web_flags -pthread)
endif()
add_compile_options(${web_flags})
add_link_options(${web_flags})

# The header-only libraries come from the Debian packages' headers.
add_library(qs_web_headers INTERFACE)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/debian_include)
foreach(h nlohmann fmt spdlog CLI glm)
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/debian_include/${h})
    file(CREATE_LINK /usr/include/${h} ${CMAKE_BINARY_DIR}/debian_include/${h} SYMBOLIC)
  endif()
endforeach()
target_include_directories(qs_web_headers SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/debian_include
  ${QS_WEB_DEPS}/include ${QS_WEB_DEPS}/include/SDL2)
# fmt and spdlog as header-only libraries: no compiled part to link.
target_compile_definitions(qs_web_headers INTERFACE FMT_HEADER_ONLY SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)

set(web_libs ${QS_WEB_DEPS}/lib/libSDL2_ttf.a ${QS_WEB_DEPS}/lib/libfreetype.a
  ${QS_WEB_DEPS}/lib/libSDL2_image.a ${QS_WEB_DEPS}/lib/libSDL2_mixer.a ${QS_WEB_DEPS}/lib/libSDL2.a
  ${QS_WEB_DEPS}/lib/libsqlite3.a ${QS_WEB_DEPS}/lib/libz.a)

set(engine_root ${CMAKE_BINARY_DIR}/engine_include)
file(MAKE_DIRECTORY ${engine_root})
if(NOT EXISTS ${engine_root}/platform)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/platform ${engine_root}/platform SYMBOLIC)
endif()
file(GLOB platform_srcs CONFIGURE_DEPENDS platform/*.cpp platform/services/*.cpp)
list(REMOVE_ITEM platform_srcs ${CMAKE_SOURCE_DIR}/platform/services/curl_web_client.cpp)
add_library(qs_platform STATIC ${platform_srcs})
target_include_directories(qs_platform PUBLIC ${engine_root})
target_link_libraries(qs_platform PUBLIC qs_web_headers)

file(GLOB desktop_srcs CONFIGURE_DEPENDS platform/desktop/*.cpp platform/web/*.cpp)
add_library(qs_desktop STATIC ${desktop_srcs})
# The renderer's files catch nothing and nothing is caught around the
# picture (an exception out of it ends the page either way), so they are
# built without the clean-ups for exceptions passing through: every call
# there would otherwise go through a JavaScript trampoline (emscripten's
# exceptions), about a twentieth of the frame.
set_source_files_properties(platform/desktop/scene_collect.cpp platform/desktop/ui_renderer.cpp
  platform/desktop/ui_draw_list.cpp platform/desktop/scene_renderer.cpp platform/desktop/world_renderer.cpp
  platform/desktop/text_cache.cpp platform/desktop/sprite_cache.cpp platform/desktop/row_workers.cpp
  platform/desktop/projection.cpp platform/desktop/viewport.cpp
  PROPERTIES COMPILE_OPTIONS -fignore-exceptions)
if(QS_WEB_THREADS)
  # The composition's row loops are written with SSE2 intrinsics, which
  # emscripten's own <emmintrin.h> turns into WebAssembly SIMD one for one
  # (the compiler does not vectorise the pixel-at-a-time versions, with
  # their branches, by itself): the same bytes, four pixels at a time.
  set_source_files_properties(platform/desktop/pixel_rows.cpp PROPERTIES COMPILE_OPTIONS -msse2)
endif()
target_link_libraries(qs_desktop PUBLIC qs_platform)

# The game's libraries, as on the desktop; zlib comes with web_libs.
set(QS_MATCH_LIBS)
include(${CMAKE_SOURCE_DIR}/cmake/game_libraries.cmake)

file(GLOB app_srcs CONFIGURE_DEPENDS app/*.cpp app/web/*.cpp)
list(REMOVE_ITEM app_srcs ${CMAKE_SOURCE_DIR}/app/main.cpp)
add_executable(quizstudio ${app_srcs})
target_include_directories(quizstudio PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(quizstudio PRIVATE qs_autoplay qs_assembly qs_capture qs_match qs_scene_helpers qs_desktop
  qs_platform ${web_libs})
set(web_link -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAXIMUM_MEMORY=1GB
  -sTOTAL_STACK=1MB -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web,worker
  "-sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,addRunDependency,removeRunDependency,ccall,UTF8ToString]"
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]"
  # What SDL's browser audio and events call from their JavaScript.
  # (in a file: a dollar sign does not survive the build tool's quoting)
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_funcs.json)
if(QS_WEB_THREADS)
  # Workers made before the game starts: a thread asked for later would wait
  # for the page's main thread, which is busy running the game.
  list(APPEND web_link -sPTHREAD_POOL_SIZE=8)
endif()
target_link_options(quizstudio PRIVATE ${web_link})
if(QS_WEB_THREADS)
  set(web_name quizstudio-mt)
else()
  set(web_name quizstudio-st)
endif()
set_target_properties(quizstudio PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR} SUFFIX ".js"
  OUTPUT_NAME ${web_name})
