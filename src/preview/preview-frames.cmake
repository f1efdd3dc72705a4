# The preview main frames (variants of the main frame).
vantor_app_sources(SOURCES fMainPavix.h fMainIE.h)
