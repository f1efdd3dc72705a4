# CSS rule text, the style record, tag and attribute text and the CSS colour
# helpers with the stored colour list: GUI-free.
vantor_core_library(vantor_css
  SOURCES
    uCssText.cpp uCssText.h
    uStyle.cpp uStyle.h
    uTagText.cpp uTagText.h
    uCssColors.cpp uCssColors.h
  LIBS vantor_platform Qt6::Core)

# The small widgets over them: the CSS value combo and the colour combos.
add_library(vantor_csswidgets STATIC
  EditComboBox.cpp EditComboBox.h
  uCssColorCombo.cpp uCssColorCombo.h)
target_include_directories(vantor_csswidgets PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(vantor_csswidgets PUBLIC vantor_css Qt6::Widgets)
vantor_target_defaults(vantor_csswidgets)
