# Replace All in the 20 MB document beside sed on the same file.
vantor_add_bench(bench_replaceall SOURCES replaceall_bench.cpp LIBS vantor_doctext Qt6::Widgets)
