add_executable(compound_tool ${CMAKE_CURRENT_LIST_DIR}/compound_tool.cpp)
target_link_libraries(compound_tool PRIVATE vantor_compound PkgConfig::GSF)
target_compile_definitions(compound_tool PRIVATE QT_NO_KEYWORDS)
vantor_target_defaults(compound_tool)

vantor_add_test(test_uCompoundFile
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_uCompoundFile.cpp
  LIBS vantor_compound)
target_compile_definitions(test_uCompoundFile PRIVATE COMPOUND_TOOL="$<TARGET_FILE:compound_tool>")
add_dependencies(test_uCompoundFile compound_tool)
