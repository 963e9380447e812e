# Card sheets, backs, icons, tables and rooms below data/bilder, drawn with
# cairo at build time; the French faces come from gnome-cards-data's SVG decks
# (GPL-3+), rendered with librsvg.
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(mkcardart PRIVATE PkgConfig::RSVG PkgConfig::CAIRO)
find_path(KT_CARD_DECK_DIR NAMES anglo_modern.svgz anglo_modern_4_color.svgz
  PATHS ${CMAKE_SYSTEM_PREFIX_PATH} PATH_SUFFIXES share/aisleriot/cards NO_DEFAULT_PATH REQUIRED)

set(kt_bilder_dir ${CMAKE_BINARY_DIR}/data/bilder)
set(kt_bilder_names)
foreach(n RANGE 4)
  list(APPEND kt_bilder_names 2/kb${n}.dat 2/kbp${n}.dat)
endforeach()
foreach(n RANGE 9)
  list(APPEND kt_bilder_names 2/h${n}.jpg)
endforeach()
list(APPEND kt_bilder_names 2/ha.bmp 2/s0.jpg f11.jpg f12.jpg f13.jpg f14.jpg f21.jpg f22.jpg f23.jpg f24.jpg
  dran.jpg r1.jpg r2.jpg f110.jpg f111.jpg f112.jpg
  f115.jpg f116.jpg f118.jpg f119.jpg f120.jpg f121.jpg f122.jpg f123.jpg f124.jpg f125.jpg f126.jpg f127.jpg f128.jpg f129.jpg f130.jpg f131.jpg f132.jpg f133.jpg f134.jpg f135.jpg
  hl_tische.bmp hl_raeume.bmp hl_karten.bmp menu2.jpg logo1.jpg
  badge_doppelkopf.jpg badge_fuchs.jpg badge_karlchen.jpg badge_tout.jpg badge_mark.jpg
  badge_doppelkopfa.bmp badge_fuchsa.bmp badge_karlchena.bmp badge_touta.bmp badge_marka.bmp
  badge_suit1.jpg badge_suit2.jpg badge_suit3.jpg badge_suit4.jpg
  badge_suit1a.bmp badge_suit2a.bmp badge_suit3a.bmp badge_suit4a.bmp)
foreach(n RANGE 1 10)
  foreach(f tisch.jpg tisch2.jpg tisch3.jpg tischlm.jpg tischlm_b.jpg out.jpg boden.jpg param.txt)
    list(APPEND kt_bilder_names 2/env${n}/${f})
  endforeach()
endforeach()
set(kt_bilder_outputs)
foreach(f IN LISTS kt_bilder_names)
  list(APPEND kt_bilder_outputs ${kt_bilder_dir}/${f})
endforeach()
add_custom_command(
  OUTPUT ${kt_bilder_outputs}
  COMMAND mkcardart ${kt_bilder_dir} ${KT_CARD_DECK_DIR}
  DEPENDS mkcardart
  COMMENT "Drawing the cards, backs, tables and rooms")
add_custom_target(kt_cardart ALL DEPENDS ${kt_bilder_outputs})
target_compile_definitions(mkcardart PRIVATE KT_CARD_DECK_DIR="${KT_CARD_DECK_DIR}")
