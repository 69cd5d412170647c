# The Qt tools' tests: the widgets in process (touch events through QTest) and the programs on the
# test's Xvfb, driven with xdotool (and XTest where a drag waits on each sample).
if(TARGET xvfb_qt AND TARGET touchpoints_widget)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(DIAG_XTEST REQUIRED IMPORTED_TARGET x11 xtst)
  orvanta_tests(diag_qt_tests SOURCES touchpoints_test.cpp diagbutton_test.cpp touchlines_test.cpp bootsplash_test.cpp
                LIBS xvfb_qt fixtures touchpoints_widget diagbutton_widget touchlines_widget bootsplash_window
                     PkgConfig::DIAG_XTEST
                LABELS gui)
  add_dependencies(diag_qt_tests touchpoints touchlines diagbutton bootsplash vxfonts)
  target_compile_definitions(diag_qt_tests PRIVATE
                             TOUCHPOINTS_EXE="$<TARGET_FILE:touchpoints>" TOUCHLINES_EXE="$<TARGET_FILE:touchlines>"
                             DIAGBUTTON_EXE="$<TARGET_FILE:diagbutton>" BOOTSPLASH_EXE="$<TARGET_FILE:bootsplash>"
                             VX_FONTS_DIR="${VX_FONTS_DIR}")
endif()
