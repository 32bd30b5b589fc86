# SPDX-License-Identifier: MIT
#
# Every source file of the tree names its licence in its first lines, so that
# a file copied out of the project still says under which terms it may be used.
#   cmake -DSOURCE_DIR=<tree> -P EverySourceFileNamesItsLicence.cmake

# The tree's own folders: not the build trees inside it, nor git's.
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(REMOVE_ITEM folders build .git)
set(patterns *.cpp *.h *.cmake *.cmake.in CMakeLists.txt *.sh *.py *.1 *.rules)
set(sources CMakeLists.txt .ci/run)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    list(TRANSFORM patterns PREPEND "${SOURCE_DIR}/${folder}/" OUTPUT_VARIABLE globs)
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" ${globs})
    list(APPEND sources ${found})
  endif()
endforeach()
set(missing "")
foreach(source IN LISTS sources)
  file(STRINGS "${SOURCE_DIR}/${source}" head LIMIT_COUNT 3)
  if(NOT head MATCHES "SPDX-License-Identifier: MIT")
    list(APPEND missing "${source}")
  endif()
endforeach()
list(LENGTH sources count)
if(missing)
  list(JOIN missing "\n  " listed)
  message(FATAL_ERROR "These files do not name their licence in their first three lines:\n  ${listed}")
endif()
message(STATUS "${count} source files, each naming its licence")
