# Tests of the shared helper routines: the pure text and path routines link
# only their own library, the others the helpers, the widget ones the views.
foreach(unit uTextHelpers uPathHelpers uHash)
  vantor_add_test(test_${unit} SOURCES test_${unit}.cpp LIBS vantor_texthelpers)
endforeach()
foreach(unit uMiscHelpers uGeneralHelpers uTextOperations uSystemHelpers)
  vantor_add_test(test_${unit} SOURCES test_${unit}.cpp LIBS vantor_helpers)
endforeach()
foreach(unit uFormHelpers uWidgetUiServices)
  vantor_add_test(test_${unit} SOURCES test_${unit}.cpp LIBS vantor_views)
endforeach()
