# The document window's file naming and lists that need no window.
vantor_core_library(vantor_docfiles
  SOURCES uDocFiles.cpp uDocFiles.h
  LIBS vantor_settings vantor_platform Qt6::Core)

# The document window, its file dialogs, the file commands and the
# template dialog.
vantor_app_sources(
  SOURCES
    uFileDialog.cpp uFileDialog.h
    fDoc.cpp fDoc.h
    uDocumentArea.cpp uDocumentArea.h
    uFileCommands.cpp uFileCommands.h
    uDDE.cpp uDDE.h
    fNew.cpp fNew.h
    uFrameDocuments.cpp uFrameDocuments.h
  LIBS vantor_docfiles vantor_helpers vantor_taghelpers vantor_documents vantor_imports vantor_findreplace vantor_options vantor_definitions vantor_pavix)
