# With QUORVIN_SANITIZE every target, the port libraries included, is built and
# linked with AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
if(QUORVIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # The sanitizer runtime intercepts dlopen, so the loader takes the runtime,
  # not the program, as the caller and never sees the program's RUNPATH. An
  # old-style RPATH of the program is searched for every caller.
  add_link_options(-Wl,--disable-new-dtags)
endif()
