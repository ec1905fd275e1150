# Precompiled headers for the heavy headers nearly every source parses: the
# standard library pieces the object model uses, glm, and for the test programs
# GoogleTest. One header is compiled per kind (game libraries, test programs)
# and reused by every other target of that kind.
#
# Only headers from outside the game go here, so a source that forgets one of
# the game's own includes still fails to build; a build without them
# (-DKESTRUN_PCH=OFF, or a compiler that cannot) is the same program.
#
# ccache caches these builds only when it may ignore the precompiled header's
# macro and time stamps (CCACHE_SLOPPINESS in CMakeLists.txt) and GCC leaves a
# mark of the header in its preprocessed output (-fpch-preprocess).
option(KESTRUN_PCH "Precompile the heavy standard and third-party headers" ON)

set(KESTRUN_PCH_HEADERS
    <algorithm>
    <cmath>
    <cstdint>
    <filesystem>
    <functional>
    <memory>
    <optional>
    <string>
    <string_view>
    <typeindex>
    <unordered_map>
    <utility>
    <vector>
    <glm/glm.hpp>
    <glm/gtc/quaternion.hpp>)
set(KESTRUN_PCH_TEST_HEADERS ${KESTRUN_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

if(KESTRUN_PCH AND KESTRUN_CCACHE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fpch-preprocess)
endif()

# kestrun_precompile(<target> LIBRARY|TEST): the first target of a kind builds
# the header, later ones reuse it.
function(kestrun_precompile target kind)
  if(NOT KESTRUN_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY KESTRUN_PCH_OWNER_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  elseif(kind STREQUAL "TEST")
    target_precompile_headers(${target} PRIVATE ${KESTRUN_PCH_TEST_HEADERS})
    set_property(GLOBAL PROPERTY KESTRUN_PCH_OWNER_${kind} ${target})
  else()
    target_precompile_headers(${target} PRIVATE ${KESTRUN_PCH_HEADERS})
    set_property(GLOBAL PROPERTY KESTRUN_PCH_OWNER_${kind} ${target})
  endif()
endfunction()
