# A room is a folder built as one target. Its sources are whatever lies in it.

include(GNUInstallDirs)

set(KEP_COMMON_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <filesystem> <functional> <map>
    <memory> <mutex> <numbers> <numeric> <optional> <ranges> <span> <string> <string_view> <thread>
    <unordered_map> <utility> <variant> <vector> <fmt/format.h> <fmt/printf.h>)

# kep_room(<target> SHARED|STATIC|OBJECT [FOLDER <path>] [EXCLUDE <regex>] [PIXELS]
#          [PRECOMPILE <header>...])
#
# The folder's headers can be included, by their path from the root, only from targets that link
# the room: that is what keeps includes pointing one way. PIXELS marks a room that loops over whole
# pictures, and is optimised in debug builds too.
function(kep_room target type)
    cmake_parse_arguments(PARSE_ARGV 2 arg PIXELS "FOLDER;EXCLUDE" PRECOMPILE)
    if(NOT arg_FOLDER)
        file(RELATIVE_PATH arg_FOLDER ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${arg_FOLDER}/*.cpp)
    if(arg_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${PROJECT_SOURCE_DIR}/${arg_FOLDER}/(${arg_EXCLUDE})")
    endif()
    if(NOT sources)
        set(sources ${KEP_EMPTY_SOURCE})
    endif()
    add_library(${target} ${type} ${sources})

    set(window ${PROJECT_BINARY_DIR}/include/${target})
    cmake_path(GET arg_FOLDER PARENT_PATH parent)
    file(MAKE_DIRECTORY ${window}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${arg_FOLDER} ${window}/${arg_FOLDER} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${window})

    target_precompile_headers(${target} PRIVATE ${KEP_COMMON_HEADERS} ${arg_PRECOMPILE})
    if(type STREQUAL "SHARED")
        # Installed side by side, the libraries find each other where they lie.
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
        install(TARGETS ${target} LIBRARY)
    endif()
    if(arg_PIXELS)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
    endif()
endfunction()

set(KEP_EMPTY_SOURCE ${PROJECT_BINARY_DIR}/empty.cpp)
file(CONFIGURE OUTPUT ${KEP_EMPTY_SOURCE} CONTENT "")

# kep_tests([FOLDER <path>] [EXCLUDE <regex>] [DISPLAY] LINK <target>... [PRECOMPILE <header>...])
#
# Makes one program of the *_test.cpp files of each folder from here down: tests/engine/tools
# becomes test_engine_tools, and its tests carry the label engine/tools. With DISPLAY each test runs
# on an X server of its own.
function(kep_tests)
    cmake_parse_arguments(PARSE_ARGV 0 arg DISPLAY "FOLDER;EXCLUDE" "LINK;PRECOMPILE")
    if(NOT arg_FOLDER)
        file(RELATIVE_PATH arg_FOLDER ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    string(MAKE_C_IDENTIFIER test_headers_${arg_FOLDER} headers)
    add_library(${headers} OBJECT EXCLUDE_FROM_ALL ${KEP_EMPTY_SOURCE})
    target_link_libraries(${headers} PRIVATE ${arg_LINK} GTest::gmock_main)
    target_precompile_headers(${headers} PRIVATE
        ${KEP_COMMON_HEADERS} <gmock/gmock.h> <gtest/gtest.h> ${arg_PRECOMPILE})

    # ThreadSanitizer runs a program some five to fifteen times slower, AddressSanitizer two to
    # five times, and the tests that scan with a moving stage wait as long as the scan takes.
    set(timeout 300)
    if(KEP_SANITIZE MATCHES thread)
        set(timeout 1800)
    elseif(KEP_SANITIZE)
        set(timeout 900)
    endif()

    file(GLOB_RECURSE tests CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/tests
        ${PROJECT_SOURCE_DIR}/tests/${arg_FOLDER}/*_test.cpp)
    if(arg_EXCLUDE)
        list(FILTER tests EXCLUDE REGEX "^(${arg_EXCLUDE})")
    endif()
    list(TRANSFORM tests REPLACE "/[^/]*$" "" OUTPUT_VARIABLE folders)
    list(REMOVE_DUPLICATES folders)
    foreach(folder IN LISTS folders)
        string(MAKE_C_IDENTIFIER test_${folder} program)
        file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
        add_executable(${program} ${sources})
        target_link_libraries(${program} PRIVATE ${arg_LINK} GTest::gmock_main)
        target_precompile_headers(${program} REUSE_FROM ${headers})
        if(arg_DISPLAY)
            set_target_properties(${program} PROPERTIES
                CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/with-display)
        endif()
        gtest_discover_tests(${program} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            NO_PRETTY_VALUES PROPERTIES LABELS ${folder} TIMEOUT ${timeout})
    endforeach()
endfunction()
