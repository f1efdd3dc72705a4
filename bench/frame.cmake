# The program's main frame around a 20 MB page, beside a bare QScintilla editor.
vantor_add_bench(bench_frame SOURCES bench_frame.cpp LIBS vantor_app)
