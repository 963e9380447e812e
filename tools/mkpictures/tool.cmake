# The framework's pictures below data/flexel, drawn with cairo at build time.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# The card art's canvas helpers draw the rounded shapes, fills and grain here too.
target_sources(mkpictures PRIVATE ${CMAKE_SOURCE_DIR}/tools/mkcardart/canvas.cpp)
target_link_libraries(mkpictures PRIVATE PkgConfig::CAIRO)

set(kt_picture_dir ${CMAKE_BINARY_DIR}/data/flexel)
set(kt_picture_names border.bmp back.bmp load0.jpg load1.jpg titel.bmp titela.bmp titel2.bmp titel2a.bmp
    elem.bmp elema.bmp logo.bmp logoa.bmp logo2.bmp cm1.bmp detail.bmp)
foreach(n RANGE 11)
  list(APPEND kt_picture_names surface${n}.bmp surface${n}a.bmp)
endforeach()
set(kt_picture_outputs)
foreach(f IN LISTS kt_picture_names)
  list(APPEND kt_picture_outputs ${kt_picture_dir}/${f})
endforeach()
add_custom_command(
  OUTPUT ${kt_picture_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kt_picture_dir}
  COMMAND mkpictures ${kt_picture_dir}
  DEPENDS mkpictures
  COMMENT "Drawing the framework pictures")
add_custom_target(kt_pictures ALL DEPENDS ${kt_picture_outputs})

# The desktop icon, kept in the data folder beside the desktop entry.
set(kt_app_icon ${CMAKE_BINARY_DIR}/data/desktop/kartentisch.png)
add_custom_command(
  OUTPUT ${kt_app_icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/data/desktop
  COMMAND mkpictures --icon ${kt_app_icon} 256
  DEPENDS mkpictures
  COMMENT "Drawing the desktop icon")
add_custom_target(kt_app_icon ALL DEPENDS ${kt_app_icon})
