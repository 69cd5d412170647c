# The Qt 5 tools (P1): each program's widget in a static library of its own for the tests.
find_package(Qt5 REQUIRED COMPONENTS Widgets)
set(CMAKE_AUTOMOC ON)

add_library(diag_qt STATIC common/QtDiag.cpp)
target_include_directories(diag_qt PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/common)
target_link_libraries(diag_qt PUBLIC Qt5::Widgets diag_common)

foreach(tool touchpoints:MulitPoint touchlines:LineCheck diagbutton:DiagWidget)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 name)
  list(GET tool 1 class)
  add_library(${name}_widget STATIC ${name}/${class}.cpp ${name}/${class}.h)
  target_include_directories(${name}_widget PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  target_link_libraries(${name}_widget PUBLIC diag_qt)
endforeach()
add_executable(touchpoints touchpoints/main.cpp)
target_link_libraries(touchpoints PRIVATE touchpoints_widget)
add_executable(touchlines touchlines/main.cpp)
target_link_libraries(touchlines PRIVATE touchlines_widget)
add_executable(diagbutton diagbutton/diagbutton.cpp)
target_link_libraries(diagbutton PRIVATE diagbutton_widget)

# The splash's pictures are drawn at build time and compiled in as resources.
set(_pictures ${CMAKE_CURRENT_BINARY_DIR}/splash_pictures)
add_custom_command(OUTPUT ${_pictures}/logo.png ${_pictures}/Progress_29.png
                   COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/bootsplash/make_pictures.py ${_pictures}
                   DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bootsplash/make_pictures.py
                   COMMENT "Splash pictures" VERBATIM)
# Written only when its text changes, so that a reconfigure leaves the resource steps alone.
file(CONFIGURE OUTPUT ${_pictures}/bootsplash.qrc @ONLY
     CONTENT "<RCC><qresource prefix=\"/\"><file>logo.png</file><file>Progress_29.png</file></qresource></RCC>\n")
add_custom_command(OUTPUT ${_pictures}/qrc_bootsplash.cpp
                   COMMAND Qt5::rcc --name bootsplash --output ${_pictures}/qrc_bootsplash.cpp ${_pictures}/bootsplash.qrc
                   DEPENDS ${_pictures}/bootsplash.qrc ${_pictures}/logo.png ${_pictures}/Progress_29.png
                   COMMENT "Splash resources" VERBATIM)
set(_splash_rcc ${_pictures}/qrc_bootsplash.cpp)
add_library(bootsplash_window STATIC bootsplash/MainWindow.cpp bootsplash/include/bootsplash/MainWindow.h)
target_include_directories(bootsplash_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/bootsplash/include)
target_link_libraries(bootsplash_window PUBLIC Qt5::Widgets)
add_executable(bootsplash bootsplash/main.cpp ${_splash_rcc})
target_link_libraries(bootsplash PRIVATE bootsplash_window libj4sys)

orvanta_install(touchpoints touchlines diagbutton bootsplash)
