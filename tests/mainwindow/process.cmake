# The frame's start-up with real copies of the program.
vantor_add_test(test_fMainProcess SOURCES test_fMainProcess.cpp LIBS vantor_app TIMEOUT 600)
target_compile_definitions(test_fMainProcess PRIVATE VANTOR_PROGRAM="$<TARGET_FILE:vantor>")
add_dependencies(test_fMainProcess vantor)
