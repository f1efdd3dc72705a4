# The built-in HTML renderer: reader, document model and layout (no
# widgets), and the widgets that show it.
vantor_core_library(vantor_renderer
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/uhtmlun2.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtRenderCanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ureadHTML.cpp
    ${CMAKE_CURRENT_LIST_DIR}/uhtmlsubs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TImageObj.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThtmlForm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TSection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThtmlTable.cpp
    ${CMAKE_CURRENT_LIST_DIR}/uFrameSizes.cpp
  LIBS vantor_platform vantor_css Qt6::Gui)

add_library(vantor_pavix STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FormWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uWebPavix.h
  ${CMAKE_CURRENT_LIST_DIR}/uWebPavix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uHttpFetch.h
  ${CMAKE_CURRENT_LIST_DIR}/uHttpFetch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uFramePavix.h
  ${CMAKE_CURRENT_LIST_DIR}/uFramePavix.cpp)
target_include_directories(vantor_pavix PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vantor_pavix PUBLIC vantor_renderer Qt6::Widgets Qt6::Network)
vantor_target_defaults(vantor_pavix)
