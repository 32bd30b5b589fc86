# SPDX-License-Identifier: MIT
#
# The Windows trees keep the build's job count: each tree's build step
# stands in Ninja's console pool, of one job, so that the two never build
# side by side, and builds with `cmake --build` and no count of its own, so
# that CMAKE_BUILD_PARALLEL_LEVEL bounds it as it bounds this tree.
#   cmake -DNINJA_FILE=<build.ninja> -DSTAMPS=<stamp folder>... -P BuildsOneAtATime.cmake
file(READ "${NINJA_FILE}" ninja)
foreach(stamps IN LISTS STAMPS)
  get_filename_component(step "${stamps}" NAME)
  string(REGEX REPLACE "-stamp$" "-build" step "${step}")
  string(REGEX MATCH "\nbuild [^ \n]*/${step} [^\n]*\n(  [^\n]*\n)*" edge "${ninja}")
  if(NOT edge)
    message(SEND_ERROR "${NINJA_FILE}: no build step ${step}")
  elseif(NOT edge MATCHES "\n  pool = console\n")
    message(SEND_ERROR "${step} is in no pool of one job: the trees build side by side")
  endif()
  file(GLOB scripts "${stamps}/${step}-*.cmake")
  foreach(script IN LISTS scripts)
    file(READ "${script}" text)
    string(REGEX MATCH "\nset\\(command \"[^\"]*\"\\)" command "${text}")
    if(NOT command MATCHES ";--build;\\.\"\\)$")
      message(SEND_ERROR "${script}: ${command}: not `cmake --build` with no job count")
    endif()
  endforeach()
  if(NOT scripts)
    message(SEND_ERROR "${stamps}: no script of the step ${step}")
  endif()
endforeach()
