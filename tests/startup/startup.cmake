# Start-up rules, tested with real copies of the program.
vantor_add_test(test_uInitialise SOURCES test_uInitialise.cpp LIBS vantor_app TIMEOUT 600)
target_compile_definitions(test_uInitialise PRIVATE VANTOR_PROGRAM="$<TARGET_FILE:vantor>")
add_dependencies(test_uInitialise vantor)
