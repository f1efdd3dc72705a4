vantor_add_test(test_uStructuredFile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_uStructuredFile.cpp
  LIBS vantor_project)

vantor_add_test(test_uProjectFile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_uProjectFile.cpp
  LIBS vantor_project)
