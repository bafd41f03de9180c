# One line declares a module, a test program or a tool. Each takes
#   DEPENDS    the modules it uses; those they use come with them
#   LIBRARIES  third-party libraries, by the names in Libraries.cmake
#   HOT        keeps it optimised in the quick preset
# and compiles every .cpp under its folder that no nested CMakeLists.txt claims.

function(tarnwick_add_folders)
    foreach(root IN LISTS ARGN)
        file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
        foreach(list IN LISTS lists)
            cmake_path(GET list PARENT_PATH folder)
            add_subdirectory(${folder})
        endforeach()
    endforeach()
endfunction()

function(_tarnwick_sources result)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    file(GLOB_RECURSE lists CMakeLists.txt)
    list(REMOVE_ITEM lists ${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt)
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH nested)
        file(GLOB_RECURSE claimed ${nested}/*.cpp)
        list(REMOVE_ITEM sources "" ${claimed})
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(_tarnwick_name root result)
    file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR}/${root} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" name ${path})
    set(${result} ${name} PARENT_SCOPE)
endfunction()

function(_tarnwick_configure target)
    cmake_parse_arguments(ARG "HOT" "" "DEPENDS;LIBRARIES" ${ARGN})
    list(TRANSFORM ARG_LIBRARIES PREPEND third_party_)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} ${ARG_LIBRARIES} third_party_fmt)
    if(ARG_HOT)
        target_compile_options(${target} PRIVATE ${TARNWICK_HOT_FLAGS})
    else()
        target_compile_options(${target} PRIVATE ${TARNWICK_USUAL_FLAGS})
    endif()
endfunction()

# Every program of a build with the thread sanitizer carries its suppressions, so that it runs alike under CTest and
# by hand.
if(TARNWICK_SANITIZE MATCHES "thread")
    add_library(thread_sanitizer_defaults OBJECT ${PROJECT_SOURCE_DIR}/cmake/ThreadSanitizer.cpp)
endif()

function(_tarnwick_executable target)
    if(TARGET thread_sanitizer_defaults)
        target_link_libraries(${target} PRIVATE thread_sanitizer_defaults)
    endif()
endfunction()

function(_tarnwick_library target)
    _tarnwick_sources(sources)
    if(NOT sources)
        set(sources ${PROJECT_SOURCE_DIR}/cmake/HeadersOnly.cpp)
    endif()
    add_library(${target} STATIC ${sources})
    _tarnwick_configure(${target} ${ARGN})
endfunction()

function(_tarnwick_use_tests target)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${target} PRIVATE third_party_gtest)
endfunction()

# src/battle/systems becomes the library battle_systems.
function(tarnwick_module)
    _tarnwick_name(src name)
    _tarnwick_library(${name} ${ARGN})
endfunction()

# A program at the top of the build folder.
function(tarnwick_program name)
    _tarnwick_sources(sources)
    add_executable(${name} ${sources})
    _tarnwick_configure(${name} ${ARGN})
    _tarnwick_executable(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

# tests/support/scene becomes the library support_scene, included as "support/scene/...".
function(tarnwick_test_support)
    _tarnwick_name(tests name)
    _tarnwick_library(${name} ${ARGN})
    _tarnwick_use_tests(${name})
endfunction()

# tests/battle/systems becomes the program tests/bin/battle_systems_tests, and one CTest test.
function(tarnwick_tests)
    _tarnwick_name(tests name)
    _tarnwick_sources(sources)
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    _tarnwick_configure(${name}_tests ${ARGN})
    _tarnwick_executable(${name}_tests)
    _tarnwick_use_tests(${name}_tests)
    target_link_libraries(${name}_tests PRIVATE gtest_main)
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/bin)
    add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1 WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
    # Under the sanitizers a suite runs some ten times slower: the gear screen's, 110 to 130 s in the default build,
    # passed 900 s there.
    if(TARNWICK_SANITIZE)
        set_tests_properties(${name} PROPERTIES TIMEOUT 3600)
    else()
        set_tests_properties(${name} PROPERTIES TIMEOUT 900)
    endif()
endfunction()

# A libFuzzer program, in the sanitize preset only. It steers by the coverage of `source` and of the modules after
# COVER, which are instrumented for it.
function(tarnwick_fuzzer name source)
    if(NOT TARNWICK_SANITIZE MATCHES "address")
        return()
    endif()
    cmake_parse_arguments(FUZZ "" "" "COVER" ${ARGN})
    add_executable(${name} ${source})
    _tarnwick_configure(${name} ${FUZZ_UNPARSED_ARGUMENTS})
    foreach(target ${name} ${FUZZ_COVER})
        target_compile_options(${target} PRIVATE -fsanitize-coverage=inline-8bit-counters,pc-table,trace-cmp)
    endforeach()
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    add_test(NAME ${name} COMMAND ${name} -max_total_time=60 WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
endfunction()

# Adds the folder's benchmarks to tarnwick-bench. benchmarks/ecs also makes ecs_bench, which holds only its own.
function(tarnwick_benchmarks)
    _tarnwick_name(benchmarks name)
    _tarnwick_sources(sources)
    add_library(${name}_benchmarks OBJECT ${sources})
    _tarnwick_configure(${name}_benchmarks ${ARGN} HOT)
    target_include_directories(${name}_benchmarks PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    _tarnwick_benchmark_program(${name}_bench ${name}_benchmarks)
    set_target_properties(${name}_bench PROPERTIES EXCLUDE_FROM_ALL ON)
    set_property(GLOBAL APPEND PROPERTY TARNWICK_BENCHMARKS ${name}_benchmarks)
endfunction()

function(_tarnwick_benchmark_program name)
    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${ARGN} benchmark_main third_party_benchmark)
    _tarnwick_executable(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()

function(tarnwick_link_benchmarks)
    get_property(parts GLOBAL PROPERTY TARNWICK_BENCHMARKS)
    if(parts)
        _tarnwick_benchmark_program(tarnwick-bench ${parts})
    endif()
endfunction()
