# The desktop front end: window and GL renderer (SDL2, OpenGL 3.3), UI drawing
# (Dear ImGui from libimgui-dev, whose static library carries the SDL2 and
# OpenGL3 back ends), PNG output (stb) and sound out (OpenAL Soft).
# kestrun_platform exists only when every one of them is found; the game builds
# and runs headless without it. HTTPS (libcurl) is needed only by the web
# client, see below.
find_package(PkgConfig QUIET)
find_package(SDL2 QUIET CONFIG)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL QUIET COMPONENTS OpenGL EGL)
find_package(OpenAL QUIET)
find_path(KESTRUN_IMGUI_INCLUDE imgui.h PATH_SUFFIXES imgui)
find_path(KESTRUN_IMGUI_BACKENDS imgui_impl_opengl3.h PATHS ${KESTRUN_IMGUI_INCLUDE}/backends NO_DEFAULT_PATH)
find_library(KESTRUN_IMGUI_LIB NAMES imgui)
find_path(KESTRUN_STB_INCLUDE stb_image_write.h PATH_SUFFIXES stb)
find_library(KESTRUN_STB_LIB NAMES stb)

set(_kestrun_platform_missing)
foreach(_found SDL2_FOUND OpenGL_OpenGL_FOUND OPENAL_FOUND KESTRUN_IMGUI_INCLUDE KESTRUN_IMGUI_BACKENDS
        KESTRUN_IMGUI_LIB KESTRUN_STB_INCLUDE KESTRUN_STB_LIB)
  if(NOT ${_found})
    list(APPEND _kestrun_platform_missing ${_found})
  endif()
endforeach()

if(_kestrun_platform_missing)
  message(STATUS "Kestrun desktop front end off; not found: ${_kestrun_platform_missing}")
  return()
endif()

file(GLOB_RECURSE _kestrun_platform_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/*.cpp)
add_library(kestrun_platform STATIC ${_kestrun_platform_srcs})
target_include_directories(kestrun_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
# Third-party headers are system headers: their own warnings are not ours to fix.
target_include_directories(kestrun_platform SYSTEM PRIVATE ${KESTRUN_IMGUI_INCLUDE} ${KESTRUN_IMGUI_BACKENDS}
                           ${KESTRUN_STB_INCLUDE} ${OPENAL_INCLUDE_DIR})
if(TARGET SDL2::SDL2)
  set(_kestrun_sdl SDL2::SDL2)
else()
  set(_kestrun_sdl ${SDL2_LIBRARIES})
  target_include_directories(kestrun_platform SYSTEM PRIVATE ${SDL2_INCLUDE_DIRS})
endif()
# The GL entry points come straight from libOpenGL (GLVND), which dispatches to
# whichever context is current, a GLX window or an EGL offscreen surface alike.
target_compile_definitions(kestrun_platform PRIVATE GL_GLEXT_PROTOTYPES=1)
target_link_libraries(kestrun_platform PUBLIC kestrun_engine PRIVATE ${_kestrun_sdl} OpenGL::OpenGL
                      ${KESTRUN_IMGUI_LIB} ${KESTRUN_STB_LIB} ${OPENAL_LIBRARY} ${CMAKE_DL_LIBS})
# The HTTPS client behind engine/web/WebClient.h lives in src/platform/web/ and
# is the only user of libcurl. It is built against curl's headers but opens the
# library with dlopen at the first web request, so a run that never makes one
# maps neither libcurl nor the TLS libraries behind it.
file(GLOB_RECURSE _kestrun_platform_web_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/platform/web/*.cpp)
if(_kestrun_platform_web_srcs)
  find_package(CURL REQUIRED)
  target_include_directories(kestrun_platform SYSTEM PRIVATE ${CURL_INCLUDE_DIRS})
endif()
message(STATUS "Kestrun desktop front end on")

# The front end's own suite, in the style of kestrun_tests(platform_tests
# platform kestrun_platform). It is made once the whole tree has been read,
# because the program's libraries and tests/ come after this file.
function(kestrun_platform_tests)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/platform/*.cpp)
  if(NOT srcs)
    return()
  endif()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(platform_tests ${srcs} ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp)
  target_include_directories(platform_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  kestrun_link_whole(platform_tests kestrun_app)
  # The input tests push SDL events into the front end's own event pump.
  target_link_libraries(platform_tests PRIVATE kestrun_platform ${_kestrun_sdl} GTest::gtest GTest::gmock)
  if(NOT TARGET SDL2::SDL2)
    target_include_directories(platform_tests SYSTEM PRIVATE ${SDL2_INCLUDE_DIRS})
  endif()
  target_compile_definitions(platform_tests PRIVATE KESTRUN_TEST_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures"
                             KESTRUN_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
  gtest_discover_tests(platform_tests DISCOVERY_TIMEOUT 60)
endfunction()
if(KESTRUN_BUILD_TESTS)
  cmake_language(DEFER CALL kestrun_platform_tests)
endif()

# Frames per second of whole front-end frames (events, engine step, scene and
# UI drawn offscreen). Its own program: bench/CMakeLists.txt builds without the
# platform, and compiles this file there to nothing.
function(kestrun_frontend_bench)
  find_package(benchmark REQUIRED)
  add_executable(frontend_bench ${PROJECT_SOURCE_DIR}/bench/FrontEndBench.cpp)
  kestrun_link_whole(frontend_bench kestrun_host)
  target_link_libraries(frontend_bench PRIVATE kestrun_platform benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(frontend_bench PRIVATE KESTRUN_FRONTEND_BENCH=1
                             KESTRUN_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
endfunction()
if(KESTRUN_BUILD_BENCH)
  cmake_language(DEFER CALL kestrun_frontend_bench)
endif()

# The program's host hands its frames to the front end when one is linked in;
# it only needs the engine's front-end seam, so the host library itself does
# not link the platform.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/host/GameHost.cpp PROPERTIES COMPILE_DEFINITIONS
                            KESTRUN_HAVE_PLATFORM=1)
