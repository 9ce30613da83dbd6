# Dependencies are installed by scripts/deps.sh, never vendored.

# GoogleTest from the sources Debian's googletest package installs; built in each tree with that
# tree's compiler (and sanitizers), so the same tests run natively and under Wine.
set(VT_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(${VT_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/_deps/googletest EXCLUDE_FROM_ALL SYSTEM)
if(VANTROPE_SANITIZE)
    foreach(t gtest gtest_main gmock gmock_main)
        target_compile_options(${t} PRIVATE -fsanitize=address,undefined)
    endforeach()
endif()
if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
    add_library(GTest::gmock ALIAS gmock)
endif()

# The mingw programs link everything statically, zlib included, so they need no DLL of their own.
if(WIN32)
    set(ZLIB_USE_STATIC_LIBS ON)
    # Trees configured before still hold the import library in their cache.
    if(ZLIB_LIBRARY_RELEASE MATCHES "\\.dll\\.a$")
        unset(ZLIB_LIBRARY_RELEASE CACHE)
        unset(ZLIB_LIBRARY CACHE)
    endif()
endif()
find_package(ZLIB REQUIRED)
find_package(nlohmann_json 3 QUIET)
if(NOT nlohmann_json_FOUND)
    # The mingw tree searches only the mingw root; the header-only library sits in the host's. Only its
    # own folder is put on the path (through a link), since the host's /usr/include would hide mingw's C headers.
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/_deps/nlohmann_json)
    file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/_deps/nlohmann_json/nlohmann SYMBOLIC)
    add_library(nlohmann_json INTERFACE)
    target_include_directories(nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/_deps/nlohmann_json)
    add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)
endif()

# libjpeg: the host's package natively, our own cross-build (scripts/deps.sh) for mingw.
if(WIN32)
    set(VT_JPEG_ROOT ${CMAKE_SOURCE_DIR}/build/deps/libjpeg-turbo CACHE PATH "mingw libjpeg-turbo")
    add_library(vt_jpeg STATIC IMPORTED GLOBAL)
    set_target_properties(vt_jpeg PROPERTIES IMPORTED_LOCATION ${VT_JPEG_ROOT}/lib/libjpeg.a
                                             INTERFACE_INCLUDE_DIRECTORIES ${VT_JPEG_ROOT}/include)
else()
    find_package(JPEG REQUIRED)
    add_library(vt_jpeg INTERFACE)
    target_link_libraries(vt_jpeg INTERFACE JPEG::JPEG)
endif()

if(VANTROPE_BENCH AND NOT VANTROPE_SANITIZE AND NOT VANTROPE_FUZZ)
    if(WIN32)
        set(VT_BENCH_AVAILABLE OFF)
    else()
        find_package(benchmark QUIET)
        set(VT_BENCH_AVAILABLE ${benchmark_FOUND})
    endif()
endif()
