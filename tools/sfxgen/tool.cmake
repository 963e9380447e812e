# The effect sounds, synthesised at build time.
set(sfx_names up down over _leg _leg2 _leg3 _sel _sel2 _zieh _zieh2 _x applaus applaushigh _cleg _cleg2 _eleg poch)
set(sfx_outputs)
foreach(n IN LISTS sfx_names)
  list(APPEND sfx_outputs ${CMAKE_BINARY_DIR}/data/sound/${n}.wav)
endforeach()
add_custom_command(
  OUTPUT ${sfx_outputs}
  COMMAND sfxgen ${CMAKE_BINARY_DIR}/data/sound
  DEPENDS sfxgen
  COMMENT "Synthesising effect sounds"
  VERBATIM)
add_custom_target(sfx_data ALL DEPENDS ${sfx_outputs})
