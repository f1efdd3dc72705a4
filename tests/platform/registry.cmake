# Registry store, INI files and folders, against real files in a temporary folder.
add_executable(registry_writer RegistryWriter.cpp)
target_link_libraries(registry_writer PRIVATE vantor_platform)
vantor_target_defaults(registry_writer)

vantor_add_test(test_uRegistry SOURCES RegistryTest.cpp LIBS vantor_platform)
add_dependencies(test_uRegistry registry_writer)
target_compile_definitions(test_uRegistry PRIVATE
  REGISTRY_WRITER="$<TARGET_FILE:registry_writer>")

vantor_add_test(test_uIniFile SOURCES IniFileTest.cpp LIBS vantor_platform)
vantor_add_test(test_uFolders SOURCES FoldersTest.cpp LIBS vantor_platform)
