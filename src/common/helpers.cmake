# Shared helper routines: text, path, URL, registry and system helpers, the
# scrambler and the hash table.
vantor_core_library(vantor_helpers
  SOURCES
    uTextFileCodec.cpp
    uTextHelpers.cpp
    uPathHelpers.cpp
    uMiscHelpers.cpp
    uGeneralHelpers.cpp
    uTextOperations.cpp
    uSystemHelpers.cpp
    uRegIniFile.cpp
    uHash.cpp
  LIBS vantor_platform vantor_settings vantor_options vantor_definitions
       Qt6::Widgets Qt6::Multimedia PkgConfig::SNDFILE)
if(TARGET Qt6::WebEngineWidgets)
  target_compile_definitions(vantor_helpers PRIVATE VANTOR_HAVE_WEBENGINE=1)
endif()
