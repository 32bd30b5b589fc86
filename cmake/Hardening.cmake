# SPDX-License-Identifier: MIT
#
# quorvin_hardening: the distribution's hardening flags for every target that
# links it (every target does, through quorvin_build_options), as dpkg-buildflags
# gives them: the flags it adds when every hardening feature is on, over those
# with every one off. On Debian 12 these are fortify (-D_FORTIFY_SOURCE=2),
# the stack protector, format security, relro and bindnow, so that the
# packages are built as the distribution builds its own. Not for a sanitizer
# build, nor for Windows; fortify needs an optimizing build.
option(QUORVIN_HARDENING "Build with the hardening flags of dpkg-buildflags, where it is found" ON)
add_library(quorvin_hardening INTERFACE)
if(NOT QUORVIN_HARDENING OR QUORVIN_SANITIZE OR WIN32)
  return()
endif()

find_program(QUORVIN_DPKG_BUILDFLAGS dpkg-buildflags
             DOC "dpkg-buildflags, which gives the distribution's hardening flags")
if(NOT QUORVIN_DPKG_BUILDFLAGS OR NOT EXISTS "${QUORVIN_DPKG_BUILDFLAGS}")
  quorvin_leave_out(hardening "the distribution's hardening flags"
    MISSING "dpkg-buildflags (QUORVIN_DPKG_BUILDFLAGS)" DEBIAN dpkg-dev)
  return()
endif()

# quorvin_hardening_flags(<variable> <CPPFLAGS|CXXFLAGS|LDFLAGS>)
function(quorvin_hardening_flags variable kind)
  foreach(features +all -all)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env "DEB_BUILD_MAINT_OPTIONS=hardening=${features}"
              "${QUORVIN_DPKG_BUILDFLAGS}" --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed (${status})")
    endif()
    separate_arguments(flags_${features} UNIX_COMMAND "${flags}")
  endforeach()
  list(REMOVE_ITEM flags_+all ${flags_-all})
  set(${variable} ${flags_+all} PARENT_SCOPE)
endfunction()

quorvin_hardening_flags(preprocessor_flags CPPFLAGS)
quorvin_hardening_flags(compiler_flags CXXFLAGS)
quorvin_hardening_flags(linker_flags LDFLAGS)
# _FORTIFY_SOURCE without optimization is only a warning that it does nothing.
target_compile_options(quorvin_hardening INTERFACE
  $<$<NOT:$<CONFIG:Debug>>:${preprocessor_flags}> ${compiler_flags})
target_link_options(quorvin_hardening INTERFACE ${linker_flags})
list(JOIN preprocessor_flags " " shown)
string(APPEND shown " ${compiler_flags} ${linker_flags}")
string(REPLACE ";" " " shown "${shown}")
message(STATUS "Hardening flags (dpkg-buildflags): ${shown}")
