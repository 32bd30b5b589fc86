# SPDX-License-Identifier: MIT
#
# The decoder of an installation is found where libsigrokdecode looks by
# itself: the build tree installed into a scratch prefix, whose share/ is
# the one XDG data folder, and sigrok-cli run with no SIGROKDECODE_DIR and an
# empty data folder of the user's lists it. Its tags, by which PulseView
# sorts decoders into categories, are among those of libsigrokdecode's own
# decoders (a tag of its own would be a category of its own), and put it
# among the PC and the debugging decoders. Its description, which PulseView
# wraps to its own width, breaks no paragraph into lines.
#   cmake -DSIGROK_CLI=<sigrok-cli> -DBUILD=<build tree> -DPREFIX=<scratch>
#         -DSYSTEM_DECODERS=<libsigrokdecode's decoders> -P FoundWithoutSetting.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}/installed"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ended with ${status}:\n${output}")
endif()
file(MAKE_DIRECTORY "${PREFIX}/user-data")

# tags = ['A', 'B'] of a decoder's pd.py, as a list.
function(decoder_tags variable file)
  file(STRINGS "${file}" line REGEX "^    tags = \\[.*\\]$")
  string(REGEX REPLACE "^    tags = \\[(.*)\\]$" "\\1" line "${line}")
  string(REGEX REPLACE "'([^']*)'(, )?" "\\1;" line "${line}")
  list(REMOVE_ITEM line "")
  set(${variable} "${line}" PARENT_SCOPE)
endfunction()
decoder_tags(ours "${PREFIX}/installed/share/libsigrokdecode/decoders/quorvin/pd.py")
file(GLOB system_decoders "${SYSTEM_DECODERS}/*/pd.py")
set(known "")
foreach(decoder IN LISTS system_decoders)
  decoder_tags(tags "${decoder}")
  list(APPEND known ${tags})
endforeach()
if(NOT known)
  message(FATAL_ERROR "no tags found among the decoders in ${SYSTEM_DECODERS}")
endif()
foreach(tag IN LISTS ours)
  if(NOT tag IN_LIST known)
    message(FATAL_ERROR "the decoder's tag '${tag}' is none of libsigrokdecode's own decoders'")
  endif()
endforeach()
# The docstring of the module, which libsigrokdecode takes as the description.
file(READ "${PREFIX}/installed/share/libsigrokdecode/decoders/quorvin/__init__.py" module)
string(REGEX MATCH "'''\n(.*)\n'''" description "${module}")
if(NOT description OR CMAKE_MATCH_1 MATCHES "[^\n]\n[^\n]")
  message(FATAL_ERROR "the decoder's description is missing or breaks a paragraph into lines:\n"
    "${description}")
endif()
foreach(tag PC Debug/trace)
  if(NOT tag IN_LIST ours)
    message(FATAL_ERROR "the decoder lacks the tag '${tag}' (it has: ${ours})")
  endif()
endforeach()
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=SIGROKDECODE_DIR
          "XDG_DATA_DIRS=${PREFIX}/installed/share" "XDG_DATA_HOME=${PREFIX}/user-data"
          PYTHONDONTWRITEBYTECODE=1
          "${SIGROK_CLI}" --list-supported
  RESULT_VARIABLE status OUTPUT_VARIABLE listed ERROR_VARIABLE errors)
file(REMOVE_RECURSE "${PREFIX}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "sigrok-cli --list-supported ended with ${status}:\n${errors}")
endif()
if(NOT listed MATCHES "\n  quorvin +Quorvin flash programmer\n")
  message(FATAL_ERROR "sigrok-cli, with XDG_DATA_DIRS on the installation's share/ and no "
    "SIGROKDECODE_DIR, does not list the decoder quorvin:\n${listed}${errors}")
endif()
