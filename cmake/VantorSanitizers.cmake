# Sanitizer builds. VANTOR_SANITIZE builds everything with AddressSanitizer
# and UndefinedBehaviorSanitizer (scripts/sanitize); VANTOR_FUZZ adds the
# coverage libFuzzer needs and builds the fuzzers under fuzz/. Both need
# clang. An undefined-behaviour report stops the program, so a test that
# meets one fails.
option(VANTOR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VANTOR_FUZZ "Build the libFuzzer targets under fuzz/ (clang, sanitizers on)" OFF)

if(VANTOR_SANITIZE OR VANTOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VANTOR_SANITIZE and VANTOR_FUZZ need clang: -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(_vantor_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_compile_options(${_vantor_sanitizers} -fno-omit-frame-pointer)
  add_link_options(${_vantor_sanitizers})
  if(VANTOR_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()
