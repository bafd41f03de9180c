# Compiler flags, the compiler cache and the precompiled header.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR CMAKE_CXX_COMPILER_VERSION VERSION_LESS 19)
    message(FATAL_ERROR "Tarnwick needs clang 19 or later: g++ 12 frees the temporaries of a co_await expression "
                        "twice. Use ./run, or: cmake --preset default")
endif()

set(TARNWICK_OPTIMISE "-O2" CACHE STRING "Optimisation level of every module that is not marked HOT")
set(TARNWICK_SANITIZE "" CACHE STRING "Sanitizers, as -fsanitize takes them")

set(TARNWICK_FLAGS -std=c++20 -pthread -fPIE -gline-tables-only -ffp-contract=off -ffunction-sections -fdata-sections
                   -D_GLIBCXX_ASSERTIONS -Wall -Wextra -Werror -Wno-missing-field-initializers
                   -Wno-deprecated-declarations)  # libstdc++ 12 trips over its own stable_sort.
add_link_options(-fuse-ld=lld-19 -pthread -Wl,--gc-sections)
if(TARNWICK_SANITIZE)
    list(APPEND TARNWICK_FLAGS -fsanitize=${TARNWICK_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${TARNWICK_SANITIZE})
endif()
add_compile_options(${TARNWICK_FLAGS})

# Paths inside the checkout are hashed relative to it, so that every checkout shares one cache.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()

if(DEFINED ENV{XDG_CACHE_HOME})
    set(TARNWICK_CACHE "$ENV{XDG_CACHE_HOME}/tarnwick")
elseif(DEFINED ENV{HOME})
    set(TARNWICK_CACHE "$ENV{HOME}/.cache/tarnwick")
else()
    set(TARNWICK_CACHE "${PROJECT_BINARY_DIR}/cache")
endif()

# Sets `result` to the flags that compile at `level` with the precompiled header. The header is built into the
# user's cache under a name hashed from everything that shapes it: CMake's own lives in the build folder, whose path
# makes a second checkout miss the compiler cache on every file.
function(tarnwick_precompile level result)
    set(source ${PROJECT_SOURCE_DIR}/cmake/Precompiled.h)
    file(READ ${source} text)
    file(REAL_PATH ${CMAKE_CXX_COMPILER} compiler)
    file(TIMESTAMP ${compiler} compilerStamp)
    string(SHA1 name "${compiler} ${compilerStamp} ${TARNWICK_FLAGS} ${level} ${text}")
    set(header ${TARNWICK_CACHE}/${name}.h)

    file(MAKE_DIRECTORY ${TARNWICK_CACHE})
    file(LOCK ${header}.lock GUARD FUNCTION)
    # An update of the system's headers makes the stored one unusable; only the compiler can tell.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${TARNWICK_FLAGS} ${level} -include-pch ${header}.pch -fsyntax-only
                            -x c++ /dev/null RESULT_VARIABLE unusable OUTPUT_QUIET ERROR_QUIET)
    if(unusable)
        file(WRITE ${header} "${text}")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${TARNWICK_FLAGS} ${level} -Xclang -fno-pch-timestamp
                                -fpch-instantiate-templates -x c++-header ${header} -o ${header}.pch
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source} ${header}.pch)
    set(${result} ${level} "SHELL:-include-pch ${header}.pch" PARENT_SCOPE)
endfunction()

tarnwick_precompile(${TARNWICK_OPTIMISE} TARNWICK_USUAL_FLAGS)
if(TARNWICK_SANITIZE)
    tarnwick_precompile(-O1 TARNWICK_HOT_FLAGS)
else()
    tarnwick_precompile(-O2 TARNWICK_HOT_FLAGS)
endif()

set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcsT <TARGET> <OBJECTS>")  # Thin: the objects are not copied.
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qsT <TARGET> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "")
