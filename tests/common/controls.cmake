# Tests of the own controls: the widget-free rules and stores link their
# core, the controls themselves the views library.
foreach(unit uCommaText uControlRules uVerInfoRes uFontSets uExecFile)
  vantor_add_test(test_${unit} SOURCES test_${unit}.cpp LIBS vantor_controlrules)
endforeach()
vantor_add_test(test_controls
  SOURCES test_uPeldCombo.cpp test_uPeldEdit.cpp test_uURLHistory.cpp test_uWinSplit.cpp
          test_uPeldRuler.cpp test_fChild.cpp test_fGenericList.cpp test_fTooltip.cpp
  LIBS vantor_views Qt6::Test)
