# Glyph sheets, alpha companions, the symbol sheet and the width table "f.cwi",
# drawn from DejaVu (fonts-dejavu-core) with FreeType at build time.
find_package(Freetype REQUIRED)
target_link_libraries(mkfonts PRIVATE Freetype::Freetype)

# fonts-dejavu-core puts the fonts below <prefix>/share/fonts/truetype/dejavu.
find_path(KT_DEJAVU_DIR NAMES DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansCondensed-Bold.ttf
  PATHS ${CMAKE_SYSTEM_PREFIX_PATH} PATH_SUFFIXES share/fonts/truetype/dejavu NO_DEFAULT_PATH REQUIRED)
set(kt_dejavu_dir ${KT_DEJAVU_DIR})
set(kt_font_dir ${CMAKE_BINARY_DIR}/data/flexel)
set(kt_font_outputs)
foreach(f font1.bmp font1a.bmp font2.bmp font2a.bmp font3.bmp font3a.bmp font.bmp fonta.bmp f.cwi)
  list(APPEND kt_font_outputs ${kt_font_dir}/${f})
endforeach()
add_custom_command(
  OUTPUT ${kt_font_outputs}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kt_font_dir}
  COMMAND mkfonts ${kt_font_dir} ${kt_dejavu_dir}
  DEPENDS mkfonts
  COMMENT "Drawing the bitmap fonts")
add_custom_target(kt_fonts ALL DEPENDS ${kt_font_outputs})
