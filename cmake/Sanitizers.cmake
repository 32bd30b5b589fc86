# SPDX-License-Identifier: MIT
#
# quorvin_sanitizers: with QUORVIN_SANITIZE, AddressSanitizer and
# UndefinedBehaviorSanitizer for every target that links it (every target of
# the project does, the port libraries included, through quorvin_build_options);
# any report fails.
add_library(quorvin_sanitizers INTERFACE)
if(QUORVIN_SANITIZE)
  target_compile_options(quorvin_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(quorvin_sanitizers INTERFACE -fsanitize=address,undefined)
  # The sanitizer runtime intercepts dlopen, so the loader takes the runtime,
  # not the program, as the caller and never sees the program's RUNPATH. An
  # old-style RPATH of the program is searched for every caller.
  target_link_options(quorvin_sanitizers INTERFACE -Wl,--disable-new-dtags)
endif()
