# Tests of the shared helper routines.
foreach(unit uTextHelpers uPathHelpers uMiscHelpers uGeneralHelpers uTextOperations
             uSystemHelpers uHash)
  vantor_add_test(test_${unit} SOURCES test_${unit}.cpp LIBS vantor_helpers)
endforeach()
