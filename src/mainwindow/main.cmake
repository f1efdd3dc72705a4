# The main frame, its services and its small windows.
vantor_app_sources(
  SOURCES fMain.h fMain.cpp fSplash.h fSplash.cpp fAbout.h fAbout.cpp fWindowList.h fWindowList.cpp
          fPublishMsg.h fPublishMsg.cpp fEditMacro.h fEditMacro.cpp fListShortcuts.h fListShortcuts.cpp
          fTagProperty.h fTagProperty.cpp
          uFrameServices.h uFrameServices.cpp uMenuKeys.h
  LIBS vantor_platform vantor_options vantor_definitions vantor_mainframe vantor_spelling vantor_helpers vantor_documents)
