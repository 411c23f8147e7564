# Helpers that keep every folder's CMake file a few lines long.

set(QUENWAVE_WARNINGS -Wall -Wextra)

# quenwave_add_library(NAME folder DEPENDS lib...)
# One static library of every .cpp below src/<folder>. Adding a source needs no CMake edit.
function(quenwave_add_library name folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    if(NOT sources)
        # A folder whose first class has not been written yet still gives a linkable target.
        set(sources "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_compile_options(${name} PRIVATE ${QUENWAVE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} juce_lib)
endfunction()

# quenwave_add_test(NAME folder DEPENDS lib...)
# One GoogleTest program of every .cpp below tests/<folder>, with the shared test support.
function(quenwave_add_test name folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_compile_options(${name} PRIVATE ${QUENWAVE_WARNINGS})
    target_link_libraries(${name} PRIVATE quenwave_test_support ${ARG_DEPENDS})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${folder})
endfunction()

# quenwave_add_subfolders()
# Every folder beside the calling CMakeLists.txt that has a CMakeLists.txt of its own (one tool,
# one benchmark program, one fuzz target) is added without editing this file.
function(quenwave_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
    foreach(child IN LISTS children)
        if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
            add_subdirectory("${child}")
        endif()
    endforeach()
endfunction()
