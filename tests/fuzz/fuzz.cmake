# Replays every seed and every crash reproducer of the fuzz targets through
# their entry points in the normal build.
vantor_add_test(test_fuzzcorpus SOURCES test_fuzzcorpus.cpp LIBS vantor_fuzz_entries)
