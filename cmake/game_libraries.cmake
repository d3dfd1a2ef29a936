# The game's libraries above the engine layer, one per top-level folder, for
# the desktop build (CMakeLists.txt) and the browser build (cmake/web.cmake)
# alike. Before including: the targets qs_platform (the engine layer) and
# qs_desktop (window and renderer) exist, and QS_MATCH_LIBS names what the
# match links besides the game's own libraries (the desktop's zlib; the
# browser links its emcc-built zlib with the other C libraries).
include(${CMAKE_CURRENT_LIST_DIR}/qs_library.cmake)

qs_library(qs_scene_helpers scene_helpers qs_platform)
qs_library(qs_services services qs_platform)
# Layers (docs/architecture.md): the folders above reach the match through
# director/ (the match director's interface and the question record), so
# they link against nothing of match/.
qs_library(qs_director director qs_platform)
qs_library(qs_screens screens qs_director qs_services)
qs_library(qs_economy economy qs_screens qs_scene_helpers qs_services)
qs_library(qs_rewards rewards qs_screens qs_economy)
# The league's new-region button is a rewarded button: world/ sits above rewards/.
qs_library(qs_world world qs_rewards qs_screens)
qs_library(qs_match match qs_world qs_rewards qs_screens qs_economy qs_services ${QS_MATCH_LIBS})
# Capture mode's twins derive from the match's own components.
file(GLOB capture_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/screens/capture/*.cpp)
add_library(qs_capture STATIC ${capture_srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
target_include_directories(qs_capture PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(qs_capture PUBLIC qs_match)
add_library(qs_game INTERFACE)
target_link_libraries(qs_game INTERFACE qs_capture qs_match qs_scene_helpers qs_platform)

# Scene assembly from content/ (the HUD, the studio and league sets, the
# shop and treasure room) and the autoplayer that plays the assembled scene.
qs_library(qs_assembly assembly qs_game qs_desktop)
include(${CMAKE_CURRENT_LIST_DIR}/shipped_content.cmake)
qs_library(qs_autoplay autoplay qs_assembly)
