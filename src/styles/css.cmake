# CSS text, the style record, tag and attribute text and the CSS colour
# helpers (GUI-free), and the small CSS value and colour widgets.
vantor_core_library(vantor_css
  SOURCES
    uCssText.cpp
    uStyle.cpp
    uTagText.cpp
  LIBS Qt6::Core)
