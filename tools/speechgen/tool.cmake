# The opponents' speech, synthesised at build time from each voice's codes.txt
# and the word list. Samples are cached by text and voice in the output folder.
set(speech_codes)
foreach(v RANGE 1 6)
  list(APPEND speech_codes ${CMAKE_SOURCE_DIR}/data/sound/${v}/codes.txt)
endforeach()
set(speech_stamp ${CMAKE_BINARY_DIR}/data/sound/speech.stamp)
add_custom_command(
  OUTPUT ${speech_stamp}
  COMMAND speechgen ${CMAKE_SOURCE_DIR}/data/sound ${CMAKE_CURRENT_LIST_DIR}/words.txt ${CMAKE_BINARY_DIR}/data/sound
  COMMAND ${CMAKE_COMMAND} -E touch ${speech_stamp}
  DEPENDS speechgen ${speech_codes} ${CMAKE_CURRENT_LIST_DIR}/words.txt
  COMMENT "Synthesising speech"
  VERBATIM)
add_custom_target(speech_data ALL DEPENDS ${speech_stamp})
