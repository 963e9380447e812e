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

# Poker's internal name follows its betting variant ("nlpoker", "plpoker",
# "slpoker"), and the help book and hints are found by that name: each
# variant gets a copy of Poker's.
foreach(variant nlpoker plpoker slpoker)
  foreach(part "" "i")
    add_custom_command(
      OUTPUT ${CMAKE_BINARY_DIR}/data/help/${variant}${part}.txt
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/data/help/poker${part}.txt
              ${CMAKE_BINARY_DIR}/data/help/${variant}${part}.txt
      DEPENDS ${CMAKE_SOURCE_DIR}/data/help/poker${part}.txt)
    list(APPEND kt_poker_help ${CMAKE_BINARY_DIR}/data/help/${variant}${part}.txt)
  endforeach()
endforeach()
add_custom_target(kt_poker_help ALL DEPENDS ${kt_poker_help})
add_dependencies(kt_data kt_poker_help)
