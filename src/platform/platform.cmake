# The platform layer: registry store, INI files and the per-user folders.
# Other fragments of this folder add their own sources to this library.
vantor_core_library(vantor_platform
  SOURCES uRegistry.cpp uRegistry.h uIniFile.cpp uIniFile.h uFolders.cpp uFolders.h
          uTextEncoding.cpp uTextEncoding.h
  LIBS Qt6::Core PkgConfig::SQLITE3)
vantor_source_dir_definition(uFolders.cpp)
