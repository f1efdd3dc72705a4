# The command unit run on the shown document window.
vantor_app_sources(
  SOURCES uDocWindowCommands.cpp uDocWindowCommands.h
  LIBS vantor_doccommands vantor_doctext)
