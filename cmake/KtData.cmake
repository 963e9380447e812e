# Authored data (data/ in the repository) is copied into build/data; generators
# in tools/ add their output there too (see each tool's tool.cmake).
file(GLOB_RECURSE kt_data_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/data/*)
set(kt_data_outputs)
foreach(f IN LISTS kt_data_files)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/data/${f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/${f} ${CMAKE_BINARY_DIR}/data/${f}
    DEPENDS ${CMAKE_SOURCE_DIR}/data/${f})
  list(APPEND kt_data_outputs ${CMAKE_BINARY_DIR}/data/${f})
endforeach()
add_custom_target(kt_data ALL DEPENDS ${kt_data_outputs})
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/data)
