# The rules and stores behind the own controls, free of widgets: comma text,
# key filters, URL completion, ruler ticks, ramps and splitter limits, the
# program runner, the version-resource reader and the font sets.
vantor_core_library(vantor_controlrules
  SOURCES
    uCommaText.cpp uCommaText.h
    uControlRules.cpp uControlRules.h
    uExecFile.cpp uExecFile.h
    uVerInfoRes.cpp uVerInfoRes.h
    uFontSets.cpp uFontSets.h
  LIBS vantor_settings vantor_platform Qt6::Core)

# The own controls: history boxes, small controls and the embeddable page.
vantor_view_sources(
  SOURCES
    uPeldCombo.cpp uPeldCombo.h
    uPeldEdit.cpp uPeldEdit.h
    uURLHistory.cpp uURLHistory.h
    uWinSplit.cpp uWinSplit.h
    uPeldRuler.cpp uPeldRuler.h
    uGradPanel.cpp uGradPanel.h
    uMouseComboBox.cpp uMouseComboBox.h
    fChild.cpp fChild.h
    fTooltip.cpp fTooltip.h
    fGenericList.cpp fGenericList.h
  LIBS vantor_controlrules vantor_helpers vantor_uiservices)
