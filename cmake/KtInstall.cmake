# `cmake --install build [--prefix P]` puts the program where Linux desktops
# find it: the executable in bin/, its data folder in share/kartentisch/data
# (found as ../share/kartentisch/data beside the executable), the desktop
# entry in share/applications and the icon in the hicolor theme.
install(TARGETS kartentisch RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION share/kartentisch/data)
install(FILES ${CMAKE_SOURCE_DIR}/data/desktop/kartentisch.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/data/desktop/kartentisch.png DESTINATION share/icons/hicolor/256x256/apps)
