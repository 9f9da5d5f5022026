# The libFuzzer build (clang): every library is compiled with the fuzzer's coverage hooks
# and the address and undefined-behaviour sanitizers; the fuzz programs of tests/fuzz link
# the fuzzer's own main. An undefined-behaviour report stops the run like a crash.
if(TORVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TORVANE_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
