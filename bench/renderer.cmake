vantor_add_bench(bench_renderer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/renderer_bench.cpp
  LIBS vantor_renderer Qt6::Gui)
