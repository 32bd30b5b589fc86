# SPDX-License-Identifier: MIT
#
# quorvin_warnings: the warning set; every target gets it through quorvin_build_options.
add_library(quorvin_warnings INTERFACE)
if(MSVC)
  target_compile_options(quorvin_warnings INTERFACE /W4)
  if(QUORVIN_WARNINGS_AS_ERRORS)
    target_compile_options(quorvin_warnings INTERFACE /WX)
  endif()
else()
  target_compile_options(quorvin_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual)
  if(QUORVIN_WARNINGS_AS_ERRORS)
    target_compile_options(quorvin_warnings INTERFACE -Werror)
  endif()
endif()
