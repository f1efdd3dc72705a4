vantor_core_library(vantor_search
  SOURCES
    uSearchBuffer.h
    uSearchIterator.cpp uSearchIterator.h
    uTextBufferSearch.cpp uTextBufferSearch.h
    uDocTransforms.cpp uDocTransforms.h
  LIBS Qt6::Core)

# Find and replace with its own dialogs: a widget library the frame links.
add_library(vantor_findreplace STATIC uFindReplace.cpp uFindReplace.h)
target_include_directories(vantor_findreplace PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(vantor_findreplace PUBLIC vantor_search Qt6::Widgets)
vantor_target_defaults(vantor_findreplace)
vantor_app_sources(LIBS vantor_findreplace)
