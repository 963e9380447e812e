# Tests live in <folder>/tests/. The file name's suffix chooses the label:
#   *_test.cpp        unit   (sanitized library, fast)
#   *_gametest.cpp    game   (headless whole games, optimised library)
#   *_rendertest.cpp  render (under xvfb-run with Mesa)
#   *_e2etest.cpp     e2e    (the real executable under Xvfb)
#   *_nettest.cpp     net    (several processes on loopback)
#   *_e2enettest.cpp  e2e and net (real programs under Xvfb playing each other on loopback)
#   *_slowtest.cpp    slow   (long enumerations, outside the default run)
# One executable per folder and label keeps link times down.
include(GoogleTest)

set(KT_TEST_KINDS unit game render e2e net e2enet slow)
set(KT_SUFFIX_unit _test)
set(KT_SUFFIX_game _gametest)
set(KT_SUFFIX_render _rendertest)
set(KT_SUFFIX_e2e _e2etest)
set(KT_SUFFIX_net _nettest)
set(KT_SUFFIX_e2enet _e2enettest)
set(KT_SUFFIX_slow _slowtest)

# Support the tests of every folder share (testsupport/): the real program on
# an X server of the test's own, and an application's window drawn and read
# back. A sanitized copy goes with the sanitized unit tests.
file(GLOB kt_test_support CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/testsupport/*.cpp)
foreach(lib IN ITEMS kt kt_san)
  if(NOT TARGET ${lib})
    continue()
  endif()
  add_library(${lib}_testsupport STATIC ${kt_test_support})
  target_compile_options(${lib}_testsupport PRIVATE ${KT_WARNINGS})
  target_compile_definitions(${lib}_testsupport PRIVATE KT_BUILD_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${lib}_testsupport PUBLIC ${lib} GTest::gtest)
endforeach()

# Every file the build writes into the data folder, listed for the test
# programs that open windows or start the program: without them the program
# stops at a message box nobody answers, so such a run ends at once instead
# (testsupport/windowdata).
set(kt_data_list)
foreach(outputs IN ITEMS kt_data_outputs kt_poker_help dialog_defaults hs_defaults kt_bilder_outputs kt_font_outputs
                         kt_picture_outputs music_outputs sfx_outputs speech_stamp)
  foreach(f IN LISTS ${outputs})
    file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR}/data ${f})
    list(APPEND kt_data_list ${rel})
  endforeach()
endforeach()
list(JOIN kt_data_list "\n" kt_data_list)
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/datafiles.txt CONTENT "${kt_data_list}\n")
set(KT_WINDOW_KINDS render e2e e2enet slow)

# Every test process saves into user folders of its own (testsupport/process).
add_library(kt_test_userfolder OBJECT ${CMAKE_SOURCE_DIR}/testsupport/process/userfolder.cpp)
target_compile_options(kt_test_userfolder PRIVATE ${KT_WARNINGS})
target_link_libraries(kt_test_userfolder PRIVATE GTest::gtest)

# Tests sit one level down (core/tests) or two (games/poker/tests).
file(GLOB_RECURSE kt_all_test_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*/tests/*.cpp ${CMAKE_SOURCE_DIR}/*/*/tests/*.cpp)
list(FILTER kt_all_test_files EXCLUDE REGEX "/build[^/]*/")
set(kt_test_dirs)
foreach(f IN LISTS kt_all_test_files)
  get_filename_component(d ${f} DIRECTORY)
  list(APPEND kt_test_dirs ${d})
endforeach()
list(REMOVE_DUPLICATES kt_test_dirs)

foreach(test_dir IN LISTS kt_test_dirs)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${test_dir})
  string(REPLACE "/" "_" base ${rel})
  string(REPLACE "_tests" "" base ${base})
  file(GLOB helpers CONFIGURE_DEPENDS ${test_dir}/*.cpp)
  # Support files shared by a folder's tests: any .cpp without a test suffix.
  list(FILTER helpers EXCLUDE REGEX "_(test|gametest|rendertest|e2etest|nettest|e2enettest|slowtest)\\.cpp$")
  foreach(kind IN LISTS KT_TEST_KINDS)
    file(GLOB srcs CONFIGURE_DEPENDS ${test_dir}/*${KT_SUFFIX_${kind}}.cpp)
    if(NOT srcs)
      continue()
    endif()
    set(target ${base}_${kind}_tests)
    add_executable(${target} ${srcs} ${helpers})
    target_link_libraries(${target} PRIVATE kt_test_userfolder)
    if(kind IN_LIST KT_WINDOW_KINDS)
      target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/testsupport/windowdata/dataready.cpp)
    endif()
    target_compile_options(${target} PRIVATE ${KT_WARNINGS})
    if(kind STREQUAL "unit" AND KT_SANITIZED_TESTS)
      target_link_libraries(${target} PRIVATE kt_san_testsupport GTest::gtest_main GTest::gmock)
    else()
      target_link_libraries(${target} PRIVATE kt_testsupport GTest::gtest_main GTest::gmock)
    endif()
    target_link_options(${target} PRIVATE -rdynamic)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_compile_definitions(${target} PRIVATE KT_BUILD_DIR="${CMAKE_BINARY_DIR}" KT_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                 KT_CMAKE_COMMAND="${CMAKE_COMMAND}")
    set(env "KARTENTISCH_DATA=${CMAKE_BINARY_DIR}/data")
    string(REPLACE "e2enet" "e2e" label ${kind})
    gtest_discover_tests(${target}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
      DISCOVERY_TIMEOUT 120
      # The program started by the window tests deals from a fixed seed.
      PROPERTIES LABELS ${label} ENVIRONMENT "${env}" ENVIRONMENT_MODIFICATION "KARTENTISCH_SEED=set:1")
    if(kind STREQUAL "e2enet")
      # Two labels: the discovery's properties cannot carry a list, so the
      # tests it found are labelled once it has listed them.
      set(relabel ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
      file(WRITE ${relabel} "set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"e2e;net\")\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${relabel})
    endif()
    if(kind STREQUAL "e2e")
      # Window walks instantiated as "Slow..." run long: outside the default
      # run, with the label "slow" beside "e2e".
      set(relabel ${CMAKE_CURRENT_BINARY_DIR}/${target}_slow_labels.cmake)
      file(WRITE ${relabel} "foreach(t IN LISTS ${target}_TESTS)\n  if(t MATCHES \"^Slow\")\n    set_tests_properties(\"\${t}\" PROPERTIES LABELS \"e2e;slow\")\n  endif()\nendforeach()\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${relabel})
    endif()
  endforeach()
endforeach()

# Benchmarks: <folder>/bench/*_bench.cpp, built but never run by ctest.
if(benchmark_FOUND)
  file(GLOB_RECURSE kt_bench_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/*/bench/*_bench.cpp ${CMAKE_SOURCE_DIR}/*/*/bench/*_bench.cpp)
  foreach(f IN LISTS kt_bench_files)
    get_filename_component(name ${f} NAME_WE)
    add_executable(${name} ${f})
    target_compile_options(${name} PRIVATE ${KT_WARNINGS})
    target_link_libraries(${name} PRIVATE kt benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  endforeach()
endif()
