# Tests of the tag-at-cursor helpers.
vantor_add_test(test_uTagHelpers SOURCES test_uTagHelpers.cpp LIBS vantor_taghelpers)
