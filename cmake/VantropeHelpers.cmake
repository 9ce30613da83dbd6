# Project-wide compile settings and small helpers for the folders' CMakeLists.

set(VT_SOURCE_ROOT ${CMAKE_SOURCE_DIR})

add_library(vt_options INTERFACE)
target_include_directories(vt_options INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR})
if(MSVC)
    target_compile_options(vt_options INTERFACE /W4)
else()
    target_compile_options(vt_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                                -Wno-missing-field-initializers)
    if(VANTROPE_WERROR)
        target_compile_options(vt_options INTERFACE -Werror)
    endif()
endif()
if(WIN32)
    # Windows 7 API level; Unicode is chosen explicitly per call (the engine speaks ANSI to the player).
    target_compile_definitions(vt_options INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX
                                                    WIN32_LEAN_AND_MEAN)
endif()
if(VANTROPE_SANITIZE)
    # Optimised, so the fuzzers run many inputs a second; frame pointers keep the reports' stacks whole.
    target_compile_options(vt_options INTERFACE -O1 -fsanitize=address,undefined -fno-omit-frame-pointer
                                                -fno-sanitize-recover=undefined)
    target_link_options(vt_options INTERFACE -fsanitize=address,undefined)
endif()
if(VANTROPE_FUZZ)
    target_compile_options(vt_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# vt_library(NAME SOURCES... [LIBS ...]): a static library of the project.
function(vt_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC vt_options ${ARG_LIBS})
endfunction()

# vt_test(NAME SOURCES... [LIBS ...] [TIMEOUT seconds]): a GoogleTest program registered with ctest.
# In the Windows tree ctest runs it through Wine (CMAKE_CROSSCOMPILING_EMULATOR).
function(vt_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vt_options ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 600)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
    if(WIN32)
        # A plain ctest run (not through make test-win) sets up Wine per test; this makes it use the
        # prefix and the stand-in player of this tree's build folder, not those of the default one.
        get_filename_component(vt_build_root ${CMAKE_BINARY_DIR} DIRECTORY)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT VT_BUILD_DIR=${vt_build_root})
    endif()
endfunction()

# vt_add_subfolders(): every subfolder of the current folder that has a CMakeLists.txt joins the build,
# so that a new topic folder needs no edit of its parent.
function(vt_add_subfolders)
    file(GLOB subdirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(dir IN LISTS subdirs)
        if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
            add_subdirectory(${dir})
        endif()
    endforeach()
endfunction()

# vt_ship_stripped(TARGET): a module that ships (the engine, the stand-ins, the builder, plug-ins). In
# the mingw tree it is stripped after linking and its debug information kept beside it as FILE.debug,
# named in the module by a debug link, so a crash can still be read while the image stays small.
function(vt_ship_stripped target)
    if(NOT WIN32 OR NOT CMAKE_OBJCOPY)
        return()
    endif()
    set(file $<TARGET_FILE:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
                       COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=${file}.debug ${file}
                       VERBATIM)
endfunction()

# The third-party movie corpus lies beside the checkout (one level up from the main checkout, two
# from a worktree under wt/); tests read it in place and skip when it is absent.
set(vt_corpus_default ${CMAKE_SOURCE_DIR}/../shared/swf-corpus)
if(NOT EXISTS ${vt_corpus_default} AND EXISTS ${CMAKE_SOURCE_DIR}/../../shared/swf-corpus)
    set(vt_corpus_default ${CMAKE_SOURCE_DIR}/../../shared/swf-corpus)
endif()
get_filename_component(vt_corpus_default ${vt_corpus_default} ABSOLUTE)
set(VT_SWF_CORPUS_DIR ${vt_corpus_default} CACHE PATH "The third-party SWF corpus")
