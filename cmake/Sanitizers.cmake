# With QUORVIN_SANITIZE every target, the port libraries included, is built and
# linked with AddressSanitizer and UndefinedBehaviorSanitizer; any report fails.
if(QUORVIN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
