# The build's own rules for core libraries, checked by configuring small
# projects with cmake/Vantor.cmake.
vantor_add_test(test_corerules SOURCES test_corerules.cpp LIBS Qt6::Core)
set_property(TEST test_corerules APPEND PROPERTY ENVIRONMENT
  "VANTOR_CMAKE=${CMAKE_COMMAND};VANTOR_CMAKE_GENERATOR=${CMAKE_GENERATOR}")
