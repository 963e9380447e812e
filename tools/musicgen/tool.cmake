# The background music, synthesised and encoded to Ogg Vorbis at build time.
set(music_outputs)
foreach(n 10 11 12 13 14)
  list(APPEND music_outputs ${CMAKE_BINARY_DIR}/data/music/${n}.ogg)
endforeach()
add_custom_command(
  OUTPUT ${music_outputs}
  COMMAND musicgen ${CMAKE_BINARY_DIR}/data/music
  DEPENDS musicgen
  COMMENT "Synthesising music"
  VERBATIM)
add_custom_target(music_data ALL DEPENDS ${music_outputs})
