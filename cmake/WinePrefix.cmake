# SPDX-License-Identifier: MIT
#
# A cross build for Windows runs its programs under wine (the toolchain file
# names the wine loader as CMAKE_CROSSCOMPILING_EMULATOR). They run in a wine
# prefix of the build tree's own: nothing outside the tree is touched, and
# every tree starts from the same fresh state.
set(QUORVIN_WINE_PREFIX "${PROJECT_BINARY_DIR}/wine-prefix")
set(QUORVIN_WINE_LOADER "${CMAKE_CROSSCOMPILING_EMULATOR}")
get_filename_component(wine_loader_dir "${QUORVIN_WINE_LOADER}" DIRECTORY)
find_program(QUORVIN_WINESERVER NAMES wineserver PATHS "${wine_loader_dir}" /usr/lib/wine
             NO_DEFAULT_PATH)
find_program(QUORVIN_WINESERVER NAMES wineserver)
if(NOT QUORVIN_WINESERVER)
  message(FATAL_ERROR "wineserver not found beside ${QUORVIN_WINE_LOADER}")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
  sh "${PROJECT_SOURCE_DIR}/cmake/run-under-wine.sh"
  "${QUORVIN_WINE_PREFIX}" "${QUORVIN_WINE_LOADER}" "${QUORVIN_WINESERVER}")

# How a program under wine names a file of the build tree: wine shows the
# host's root folder as drive Z:.
set(QUORVIN_EMULATED_PATH_PREFIX "Z:")

# The first start of a prefix sets it up and takes several seconds; later
# starts take a fraction of one. The build does it once, so that no test (and
# no test discovery, which runs before any test) waits for it.
set(wine_prefix_stamp "${PROJECT_BINARY_DIR}/wine-prefix.stamp")
add_custom_command(
  OUTPUT "${wine_prefix_stamp}"
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
  COMMAND "${CMAKE_COMMAND}" -E touch "${wine_prefix_stamp}"
  COMMENT "Setting up the wine prefix ${QUORVIN_WINE_PREFIX}"
  VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS "${wine_prefix_stamp}")
