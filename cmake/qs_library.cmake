# One library per top-level directory; sources are picked up by glob so that
# adding a file needs no edit here.
function(qs_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  # Capture mode stands above the match: its own library below.
  list(FILTER srcs EXCLUDE REGEX "/screens/capture/")
  add_library(${name} STATIC ${srcs} ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()
