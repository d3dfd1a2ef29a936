# The shipped designer files, built in as every key's fallback value
# (assembly/shipped_content.h); made again whenever a file changes.
file(GLOB shipped_json CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
list(FILTER shipped_json EXCLUDE REGEX "/(question_bank|questions\\.meta)\\.json$")
string(REPLACE ";" "|" shipped_json_arg "${shipped_json}")
set(shipped_cpp ${CMAKE_BINARY_DIR}/generated/shipped_content.cpp)
add_custom_command(OUTPUT ${shipped_cpp}
  COMMAND ${CMAKE_COMMAND} -DFILES=${shipped_json_arg} -DOUT=${shipped_cpp} -P ${CMAKE_SOURCE_DIR}/cmake/embed_content.cmake
  DEPENDS ${shipped_json} ${CMAKE_SOURCE_DIR}/cmake/embed_content.cmake VERBATIM)
target_sources(qs_assembly PRIVATE ${shipped_cpp})
