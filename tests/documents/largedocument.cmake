# A large page in the document window: events while colouring, bytes kept.
vantor_add_test(test_largedocument SOURCES test_largedocument.cpp LIBS vantor_app)
