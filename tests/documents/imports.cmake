vantor_add_test(test_readvtx SOURCES test_readvtx.cpp LIBS vantor_imports)
vantor_add_test(test_importtext
  SOURCES test_importtext.cpp ${PROJECT_SOURCE_DIR}/src/documents/fImportText.cpp
  LIBS vantor_imports Qt6::Widgets)
target_include_directories(test_importtext PRIVATE ${PROJECT_SOURCE_DIR}/src/documents)
