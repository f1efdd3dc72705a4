# The main frame's logic that needs no window: the recent-files list, the
# start-up decisions and crash flags, and the command routing table.
vantor_core_library(vantor_mainframe
  SOURCES uRecentFiles.h uRecentFiles.cpp uStartupState.h uStartupState.cpp
          uCommandRouting.h uCommandRouting.cpp uMacroText.h uMacroText.cpp
          uFrameAnnounce.h uFrameAnnounce.cpp
  LIBS vantor_platform vantor_settings vantor_options vantor_definitions vantor_docfiles Qt6::Core)
