# SPDX-License-Identifier: MIT
#
# quorvin_page_parts(<page> <variable>): the parts the page's examples name
# (`part: NAME` in a marker), each run by a test of its own
# (check-examples.py --part NAME) apart from the rest of the page, which
# leaves them out (--except-part NAME). A page that names a part is read
# again whenever it changes, so that the tests follow its parts.
function(quorvin_page_parts page variable)
  file(STRINGS "${page}" lines REGEX "^[ \t]*part:")
  set(parts)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*part:[ \t]*\"?([^\"]*)\"?[ \t]*$" "\\1" part "${line}")
    list(APPEND parts "${part}")
  endforeach()
  if(parts)
    list(REMOVE_DUPLICATES parts)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${page}")
  endif()
  set(${variable} "${parts}" PARENT_SCOPE)
endfunction()
