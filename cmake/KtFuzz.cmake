# Fuzz targets live in <folder>/fuzz/<name>_fuzz.cpp and define
# LLVMFuzzerTestOneInput; their seed inputs lie in <folder>/fuzz/corpus/<name>/.
#
# Ordinary build: each target is linked with a small driver that feeds every
# corpus file to it once (build/fuzz/replay_<name>), and the replay runs in the
# default test run under the label "unit", sanitized, so a fixed fault stays fixed.
#
# -DKT_FUZZ=ON (clang): each target becomes a libFuzzer program
# (build-fuzz/fuzz/fuzz_<name>), and a test labelled "fuzz" runs it for
# KT_FUZZ_SECONDS, keeping what it finds in build-fuzz/fuzz-corpus/<name>.
# A second test, labelled "smoke" (fuzzsmoke.<name>), runs the committed
# seeds through the clang build and fuzzes for KT_FUZZ_SMOKE_SECONDS more:
# the default run does it, so a build only clang rejects is caught.
set(KT_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz test runs its fuzzer")
set(KT_FUZZ_SMOKE_SECONDS 3 CACHE STRING "Seconds each smoke test fuzzes after replaying the seeds")

file(GLOB_RECURSE kt_fuzz_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
     ${CMAKE_SOURCE_DIR}/*/fuzz/*_fuzz.cpp ${CMAKE_SOURCE_DIR}/*/*/fuzz/*_fuzz.cpp)
list(FILTER kt_fuzz_files EXCLUDE REGEX "^build")
list(TRANSFORM kt_fuzz_files PREPEND ${CMAKE_SOURCE_DIR}/)
# The fuzzers read the authored data only (text tables, rule files, speech codes).
set(kt_fuzz_env "KARTENTISCH_DATA=${CMAKE_SOURCE_DIR}/data")
if(KT_FUZZ)
  add_custom_target(kt_fuzzers)
  set(kt_fuzz_lib kt)
elseif(KT_SANITIZED_TESTS)
  set(kt_fuzz_lib kt_san)
else()
  set(kt_fuzz_lib kt)
endif()
# The helpers the targets share, built once.
add_library(kt_fuzzsupport STATIC ${CMAKE_SOURCE_DIR}/tools/fuzz/fuzzsupport.cpp ${CMAKE_SOURCE_DIR}/tools/fuzz/gametable.cpp)
target_link_libraries(kt_fuzzsupport PUBLIC ${kt_fuzz_lib})
target_compile_options(kt_fuzzsupport PRIVATE ${KT_WARNINGS})

foreach(f IN LISTS kt_fuzz_files)
  get_filename_component(name ${f} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  get_filename_component(dir ${f} DIRECTORY)
  set(corpus ${dir}/corpus/${name})
  if(KT_FUZZ)
    set(target fuzz_${name})
    add_executable(${target} ${f})
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE kt_fuzzsupport)
    add_dependencies(kt_fuzzers ${target})
    set(work ${CMAKE_BINARY_DIR}/fuzz-corpus/${name})
    file(MAKE_DIRECTORY ${work})
    # New inputs go to the first folder; the committed seeds are only read.
    add_test(NAME fuzz.${name}
      COMMAND ${target} -max_total_time=${KT_FUZZ_SECONDS} -timeout=30 -rss_limit_mb=2560
              -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-findings/${name}- ${work} ${corpus})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz-findings)
    set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz ENVIRONMENT "${kt_fuzz_env}"
      TIMEOUT 0 RUN_SERIAL FALSE)
    # What the smoke run finds is thrown away with its folder; a crash fails it.
    set(smoke ${CMAKE_BINARY_DIR}/fuzz-smoke/${name})
    add_test(NAME fuzzsmoke.${name}
      COMMAND sh -c "rm -rf '${smoke}' && mkdir -p '${smoke}' && exec \"$0\" \"$@\" '${smoke}' '${corpus}'"
              $<TARGET_FILE:${target}> -max_total_time=${KT_FUZZ_SMOKE_SECONDS} -timeout=30 -rss_limit_mb=2560
              -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz-findings/${name}-)
    set_tests_properties(fuzzsmoke.${name} PROPERTIES LABELS smoke ENVIRONMENT "${kt_fuzz_env}" TIMEOUT 300)
  else()
    set(target replay_${name})
    add_executable(${target} ${f} ${CMAKE_SOURCE_DIR}/tools/fuzz/replay.cpp)
    target_link_libraries(${target} PRIVATE kt_fuzzsupport)
    add_test(NAME fuzzreplay.${name} COMMAND ${target} ${corpus})
    set_tests_properties(fuzzreplay.${name} PROPERTIES LABELS unit ENVIRONMENT "${kt_fuzz_env}")
  endif()
  target_compile_options(${target} PRIVATE ${KT_WARNINGS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
endforeach()
