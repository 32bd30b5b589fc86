# SPDX-License-Identifier: MIT
#
# Checks that Windows programs and DLLs need nothing newer than the oldest
# Windows they are meant for:
#   cmake -DOBJDUMP=<objdump> -DARCH=<i686|x86_64> -DALLOWED=<list file>
#         -DOLDEST=<major.minor> -DFILES=<file;...> -P CheckImports.cmake
# Every function a file imports must be in the list, under the DLL it is
# imported from, and the file's header must not ask for a newer subsystem
# version, which the loader of an older Windows refuses. Each offender is
# printed; the script fails if there is one.
cmake_minimum_required(VERSION 3.25)

foreach(setting OBJDUMP ARCH ALLOWED OLDEST FILES)
  if(NOT DEFINED ${setting})
    message(FATAL_ERROR "${setting} is not set")
  endif()
endforeach()

# The list: "<DLL> <function> [<architecture>]" a line, "#" comments. DLL
# names are compared in lower case, as Windows compares them.
file(STRINGS "${ALLOWED}" lines)
set(allowed "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
  list(LENGTH fields count)
  list(GET fields 0 dll)
  list(GET fields 1 function)
  if(count GREATER 2)
    list(GET fields 2 only)
    if(NOT only STREQUAL ARCH)
      continue()
    endif()
  endif()
  string(TOLOWER "${dll}" dll)
  list(APPEND allowed "${dll}!${function}")
endforeach()

set(offenders 0)
foreach(binary IN LISTS FILES)
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}"
                  OUTPUT_VARIABLE dump ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${binary} failed: ${errors}")
  endif()
  get_filename_component(name "${binary}" NAME)

  string(REGEX MATCH "MajorSubsystemVersion[ \t]+([0-9]+)" ignored "${dump}")
  set(major "${CMAKE_MATCH_1}")
  string(REGEX MATCH "MinorSubsystemVersion[ \t]+([0-9]+)" ignored "${dump}")
  set(minor "${CMAKE_MATCH_1}")
  if(major STREQUAL "" OR minor STREQUAL "")
    message(FATAL_ERROR "${name}: no subsystem version in the output of ${OBJDUMP} -p")
  endif()
  if("${major}.${minor}" VERSION_GREATER OLDEST)
    message("${name}: subsystem version ${major}.${minor} is newer than ${OLDEST}")
    math(EXPR offenders "${offenders} + 1")
  endif()

  # The import tables: a "DLL Name:" line, then one line per function by name
  # ("<address> <hint> <name>") or by ordinal, up to a blank line.
  string(REPLACE ";" "\\;" dump "${dump}")
  string(REPLACE "\n" ";" dump "${dump}")
  set(dll "")
  set(imports 0)
  foreach(line IN LISTS dump)
    if(line MATCHES "^[ \t]*DLL Name: (.+)$")
      string(STRIP "${CMAKE_MATCH_1}" dll)
      string(TOLOWER "${dll}" key)
    elseif(dll STREQUAL "")
      continue()
    elseif(line MATCHES "^[ \t]*$")
      set(dll "")
    elseif(line MATCHES "<none>|^[ \t]*[0-9a-fA-F]+[ \t]+[0-9]+[ \t]*$")
      # Which function an ordinal is cannot be checked against names.
      message("${name}: imports by ordinal from ${dll}: ${line}")
      math(EXPR offenders "${offenders} + 1")
    elseif(line MATCHES "^[ \t]*[0-9a-fA-F]+[ \t]+[0-9]+[ \t]+([^ \t]+)")
      math(EXPR imports "${imports} + 1")
      if(NOT "${key}!${CMAKE_MATCH_1}" IN_LIST allowed)
        message("${name}: imports ${CMAKE_MATCH_1} from ${dll}, which is not in ${ALLOWED}")
        math(EXPR offenders "${offenders} + 1")
      endif()
    endif()
  endforeach()
  if(imports EQUAL 0)
    message(FATAL_ERROR "${name}: no imports found in the output of ${OBJDUMP} -p")
  endif()
  message("${name}: ${imports} imported functions, subsystem version ${major}.${minor}")
endforeach()

if(offenders GREATER 0)
  message(FATAL_ERROR "${offenders} import(s) or header(s) need a Windows newer than ${OLDEST}")
endif()
