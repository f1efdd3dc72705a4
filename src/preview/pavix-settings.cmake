# Preview settings that start-up needs before the main frame exists.
vantor_app_sources(SOURCES uPavix.h uPavix.cpp LIBS vantor_settings)
