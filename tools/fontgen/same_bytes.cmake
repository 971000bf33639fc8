# cmake -DFONTGEN=<exe> -DFACE=<face> -DREFERENCE=<font file> -DWORK=<dir> -P same_bytes.cmake
# Renders the reference's font twice more and fails unless all three agree
# byte for byte.
foreach(i 1 2)
  execute_process(COMMAND ${FONTGEN} file ${FACE} 18 ${WORK}/same_bytes_${i}.bin RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "fontgen failed: ${rc}")
  endif()
endforeach()
foreach(other ${WORK}/same_bytes_2.bin ${REFERENCE})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/same_bytes_1.bin ${other} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "two renderings differ: ${WORK}/same_bytes_1.bin and ${other}")
  endif()
endforeach()
file(REMOVE ${WORK}/same_bytes_1.bin ${WORK}/same_bytes_2.bin)
