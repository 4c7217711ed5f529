# How every file of the project is compiled.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)

add_compile_options(
    -Wall -Wextra -Werror -Wno-missing-field-initializers
    # GCC 12 raises these falsely inside std::string and std::vector once it optimises.
    -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds
    -Wno-maybe-uninitialized
    -fPIC -fno-semantic-interposition
    # Edge positions hinge on truncation, so a*b+c must round twice on every processor.
    -ffp-contract=off)
# A library's calls to its own functions go straight to them, not through its procedure linkage
# table: no program or extension may replace a function of a library that calls it itself.
add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-Bsymbolic-functions>)
add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)

set(KEP_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize takes them")
if(KEP_SANITIZE)
    add_compile_options(-fsanitize=${KEP_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${KEP_SANITIZE})
endif()

# Clang only: every file records the paths it takes, for the fuzz targets of fuzz/.
option(KEP_FUZZ "Build the fuzz targets" OFF)
if(KEP_FUZZ)
    # The warnings are GCC's business: clang has others, and does not know some of those above.
    add_compile_options(-fsanitize=fuzzer-no-link -Wno-error -Wno-unknown-warning-option)
endif()

# These settings let checkouts in different folders share one cache, precompiled headers included.
# A header saved while a file compiles must not be cached with the object made from its old text,
# which every checkout would then be handed: so the cache keeps its check on headers' times.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        CCACHE_DEPEND=1 CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE})
endif()
